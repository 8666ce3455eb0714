/*
 * Turns plain asset names into decoded models and images and keeps each result under its name. A
 * request on a miss goes from name to path, to bytes read within a size limit, to a decoder, and
 * any failure along the way leaves a problem text and a placeholder in the slot. Both the
 * on-demand getters and the threaded preload store through Keep, which decides races and reports
 * problems. One mutex guards both maps; loading touches neither map, so preload workers can decode
 * without holding it.
 */
#include "engine/assets/AssetCache.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "engine/validate/WholeFile.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxTextureBytes = 64u * 1024u * 1024u;

// The whole file, or an error when it is missing, unreadable or larger than `limit`.
bool ReadFile(const fs::path& path, std::size_t limit, std::vector<uint8_t>& bytes, std::string& error) {
    // Missing files and paths that are not regular files give the same message. The texts have no
    // subject because the callers put the file name in front.
    switch (WholeFile::Read(path.string(), limit, bytes)) {
        case WholeFile::Result::Read: return true;
        case WholeFile::Result::Missing:
        case WholeFile::Result::NotRegular: error = "does not exist"; break;
        // Shifting right by 20 turns bytes into whole megabytes: 64 * 1024 * 1024 becomes 64.
        case WholeFile::Result::TooLarge: error = "is larger than " + std::to_string(limit >> 20) + " MB"; break;
        case WholeFile::Result::Unreadable: error = "cannot be read"; break;
    }
    return false;
}

std::string Label(const fs::path& dir, const fs::path& file) { return file.lexically_relative(dir).generic_string(); }

// Returns stems, not file names, since the loaders take names without an extension. A folder that
// cannot be opened gives an empty list through `ec`. The extension match is case-sensitive.
std::vector<std::string> NamesIn(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // `unique` removes only adjacent repeats, so the sort must come first. With rock.png and
    // rock.jpg both present, "rock" is listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
}  // namespace

// Splits at the first colon, so "car:wheel:left" gives model "car" and node "wheel:left". The
// result views the caller's characters and must not outlive them.
MeshName SplitMeshName(std::string_view mesh) {
    const std::size_t colon = mesh.find(':');
    if (colon == std::string_view::npos) return {mesh, {}};
    return {mesh.substr(0, colon), mesh.substr(colon + 1)};
}

AssetCache::AssetCache(fs::path contentDir, Warn warn) : dir_(std::move(contentDir)), warn_(std::move(warn)) {
    if (!warn_) warn_ = [](const std::string& text) { Log::Warning(text); };
}

AssetCache::~AssetCache() = default;

AssetCache& AssetCache::Of(Engine& engine) {
    return engine.GetOrAddSystem<AssetCache>([] { return std::make_unique<AssetCache>(ContentPaths::Root()); });
}

// An empty path means the name was refused; callers test for that before touching the disk.
fs::path AssetCache::ModelFile(std::string_view name) const {
    return ContentPaths::IsSafeName(name) ? dir_ / "models" / (std::string(name) + ".glb") : fs::path();
}

// The .png when there is one, else the .jpg (which may not exist either).
fs::path AssetCache::TextureFile(std::string_view name) const {
    if (!ContentPaths::IsSafeName(name)) return {};
    const fs::path png = dir_ / "textures" / (std::string(name) + ".png");
    std::error_code ec;
    return fs::is_regular_file(png, ec) ? png : dir_ / "textures" / (std::string(name) + ".jpg");
}

bool AssetCache::HasModel(std::string_view name) const {
    std::error_code ec;
    const fs::path file = ModelFile(name);
    return !file.empty() && fs::is_regular_file(file, ec);
}

bool AssetCache::HasTexture(std::string_view name) const {
    std::error_code ec;
    const fs::path file = TextureFile(name);
    return !file.empty() && fs::is_regular_file(file, ec);
}

// Never returns a null asset, because Model() dereferences it unchecked. It changes no member,
// which lets Preload run it on several threads without the lock.
AssetCache::Slot<ModelAsset> AssetCache::LoadModel(std::string_view name) const {
    Slot<ModelAsset> slot;
    const fs::path file = ModelFile(name);
    std::vector<uint8_t> bytes;
    std::string error;
    std::optional<ModelAsset> model;
    if (file.empty())
        slot.problem = "model name '" + std::string(name) + "' is not a plain name";
    else if (ReadFile(file, kMaxModelBytes, bytes, error) && (model = DecodeModel(bytes, error)))
        slot.asset = std::make_unique<ModelAsset>(std::move(*model));
    else
        slot.problem = Label(dir_, file) + ": " + error;
    if (!slot.asset) slot.asset = std::make_unique<ModelAsset>(PlaceholderModel());
    return slot;
}

AssetCache::Slot<ImageAsset> AssetCache::LoadTexture(std::string_view name) const {
    Slot<ImageAsset> slot;
    const fs::path file = TextureFile(name);
    std::vector<uint8_t> bytes;
    std::string error;
    if (file.empty()) {
        slot.problem = "texture name '" + std::string(name) + "' is not a plain name";
    } else if (!ReadFile(file, kMaxTextureBytes, bytes, error)) {
        // Names both extensions, because TextureFile falls back to the .jpg path when there is no
        // .png, and naming that one alone would mislead.
        slot.problem = "textures/" + std::string(name) + ".png or .jpg: " + error;
    } else {
        ImageAsset image = DecodeImage(bytes, error);
        // A width of 0 is how a failed decode is recognised here; `error` then holds the reason.
        if (image.width > 0)
            slot.asset = std::make_unique<ImageAsset>(std::move(image));
        else
            slot.problem = Label(dir_, file) + ": " + error;
    }
    if (!slot.asset) slot.asset = std::make_unique<ImageAsset>(PlaceholderImage());
    return slot;
}

void AssetCache::Report(const std::string& problem) {
    if (!problem.empty()) warn_(problem + " (drawn as a placeholder)");
}

// A decoded slot joins the cache unless another thread's got there first; its problem is logged
// once, as it joins. Called under the lock.
template <class T>
AssetCache::Slot<T>& AssetCache::Keep(Slots<T>& slots, std::string_view name, Slot<T> slot) {
    // When the name is already present, emplace keeps the existing slot and the new one is
    // dropped, so references handed out earlier stay valid. Map nodes do not move on later inserts
    // either.
    auto [it, added] = slots.emplace(std::string(name), std::move(slot));
    // `warn_` runs with the mutex held, so a callback that asks this cache for an asset would
    // deadlock.
    if (added) Report(it->second.problem);
    return it->second;
}

// Holds the lock through a miss's read and decode, so two callers never decode the same model
// twice through here, but other lookups wait meanwhile.
const ModelAsset& AssetCache::Model(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = models_.find(name);
    if (it != models_.end()) return *it->second.asset;
    return *Keep(models_, name, LoadModel(name)).asset;
}

const ImageAsset& AssetCache::Texture(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = textures_.find(name);
    if (it != textures_.end()) return *it->second.asset;
    return *Keep(textures_, name, LoadTexture(name)).asset;
}

// Each worker takes the next undecoded name; results join the cache under the lock.
void AssetCache::Preload(std::span<const std::string> models, std::span<const std::string> textures) {
    std::atomic<std::size_t> next{0};
    const std::size_t total = models.size() + textures.size();
    auto work = [&] {
        // One counter covers both lists, models first. With 2 models and 3 textures, i = 3 is
        // textures[1].
        for (std::size_t i = next++; i < total; i = next++) {
            const bool isModel = i < models.size();
            const std::string& name = isModel ? models[i] : textures[i - models.size()];
            {
                std::lock_guard lock(mutex_);
                // Only saves work: the lock is released before decoding, so another thread may
                // still add the name first, and Keep settles that.
                if (isModel ? models_.count(name) != 0 : textures_.count(name) != 0) continue;
            }
            if (isModel) {
                Slot<ModelAsset> slot = LoadModel(name);
                std::lock_guard lock(mutex_);
                Keep(models_, name, std::move(slot));
            } else {
                Slot<ImageAsset> slot = LoadTexture(name);
                std::lock_guard lock(mutex_);
                Keep(textures_, name, std::move(slot));
            }
        }
    };
    // hardware_concurrency may return 0 when unknown, hence the floor of 1. The calling thread is
    // one of the workers, so 4 means 3 extra threads; with nothing to load no thread starts and
    // work() returns at once.
    const std::size_t threads = std::min<std::size_t>({4, std::max(1u, std::thread::hardware_concurrency()), total});
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this call's locals by reference, so they must all finish before it returns.
    for (std::thread& thread : pool) thread.join();
}

std::vector<std::string> AssetCache::CheckAll() {
    const std::vector<std::string> models = NamesIn(dir_ / "models", {".glb"});
    const std::vector<std::string> textures = NamesIn(dir_ / "textures", {".png", ".jpg"});
    Preload(models, textures);
    std::vector<std::string> problems;
    // Taken only after Preload, which locks the same non-recursive mutex. By now each listed name
    // has a slot, so the lookups below find entries instead of creating empty ones, and files that
    // failed before this call are listed too.
    std::lock_guard lock(mutex_);
    for (const std::string& name : models)
        if (!models_[name].problem.empty()) problems.push_back(models_[name].problem);
    for (const std::string& name : textures)
        if (!textures_[name].problem.empty()) problems.push_back(textures_[name].problem);
    return problems;
}

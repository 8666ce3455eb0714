#pragma once
// The models and textures of the content folder, each decoded once on first use and shared,
// immutable, until the cache goes. A file that is missing or cannot be decoded is logged once,
// naming the file, and its placeholder stands in so the game goes on.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ImageAsset.h"
#include "engine/assets/ModelAsset.h"
#include "engine/loop/EngineSystem.h"

class Engine;

// A mesh name as content writes it: "<model>" or "<model>:<node>" (node empty when not given).
struct MeshName {
    std::string_view model, node;
};
MeshName SplitMeshName(std::string_view mesh);

class AssetCache : public EngineSystem {
public:
    using Warn = std::function<void(const std::string&)>;
    // Models are content/models/<name>.glb, textures content/textures/<name>.png or .jpg.
    // `warn` receives each bad file's message once (default: the engine's log).
    explicit AssetCache(std::filesystem::path contentDir, Warn warn = {});
    ~AssetCache() override;

    // The running engine's cache, added on first use over the engine's content folder.
    static AssetCache& Of(Engine& engine);

    const ModelAsset& Model(std::string_view name);
    const ImageAsset& Texture(std::string_view name);
    // Whether a file exists for the name (decoding it or not).
    bool HasModel(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    // Decodes these on a few threads at once, so a scene's load waits for the slowest file only.
    void Preload(std::span<const std::string> models, std::span<const std::string> textures);

    // Decodes every file of content/models and content/textures; one line per problem,
    // "models/<file>: why".
    std::vector<std::string> CheckAll();

private:
    template <class T>
    struct Slot {
        std::unique_ptr<T> asset;
        std::string problem;  // empty when it decoded
    };

    std::filesystem::path ModelFile(std::string_view name) const;
    std::filesystem::path TextureFile(std::string_view name) const;
    Slot<ModelAsset> LoadModel(std::string_view name) const;
    Slot<ImageAsset> LoadTexture(std::string_view name) const;
    void Report(const std::string& problem);
    template <class T>
    using Slots = std::map<std::string, Slot<T>, std::less<>>;
    template <class T>
    Slot<T>& Keep(Slots<T>& slots, std::string_view name, Slot<T> slot);

    std::filesystem::path dir_;
    Warn warn_;
    std::mutex mutex_;
    Slots<ModelAsset> models_;
    Slots<ImageAsset> textures_;
};

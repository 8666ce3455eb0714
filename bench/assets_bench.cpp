// Decoding every shipped model and texture (on the cache's few threads, and on one), and posing the
// busiest figure for one frame: a cross-faded sample and its joint palette.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetCache.h"
#include "engine/assets/ClipRules.h"
#include "engine/content/ContentPaths.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened gives an empty vector, not an error, so a bad path shows up only
// when the decoder gets no bytes.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists the regular files directly inside a folder under the content root, in whatever order the
// file system gives. Passing `ec` makes a missing folder an empty list instead of an exception.
std::vector<fs::path> Files(const char* folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(ContentPaths::Root()) / folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

void BM_DecodeShippedAssets(benchmark::State& state) {
    std::size_t problems = 0;
    for (auto _ : state) {
        // A new cache each iteration, so no pass can reuse what an earlier one decoded.
        AssetCache cache(ContentPaths::Root(), [](const std::string&) {});
        // Overwritten, not summed: the counter shows the last pass alone.
        problems = cache.CheckAll().size();
    }
    state.counters["models"] = static_cast<double>(Files("models").size());
    state.counters["textures"] = static_cast<double>(Files("textures").size());
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_DecodeShippedAssets)->Unit(benchmark::kMillisecond);

void BM_DecodeShippedAssetsOnOneThread(benchmark::State& state) {
    // Every file is read into memory before the timed loop, so the figure is decoding without disk
    // reads.
    std::vector<std::vector<uint8_t>> models, textures;
    double bytes = 0;
    for (const fs::path& file : Files("models")) models.push_back(Bytes(file));
    for (const fs::path& file : Files("textures")) textures.push_back(Bytes(file));
    // Pointers in the list spare a copy of both sets of file contents.
    for (const auto& list : {&models, &textures})
        for (const auto& file : *list) bytes += static_cast<double>(file.size());
    for (auto _ : state) {
        std::string error;
        for (const auto& file : models) benchmark::DoNotOptimize(DecodeModel(file, error));
        for (const auto& file : textures) benchmark::DoNotOptimize(DecodeImage(file, error));
    }
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_DecodeShippedAssetsOnOneThread)->Unit(benchmark::kMillisecond);

// The shipped figure with the most joints, or the test rig when none ships yet.
ModelAsset BusiestFigure(std::string& label) {
    std::optional<ModelAsset> best;
    std::string error;
    for (const fs::path& file : Files("models")) {
        std::optional<ModelAsset> model = DecodeModel(Bytes(file), error);
        // Two clips are required because BM_PoseOneFigure plays clips 0 and 1, and a skin because
        // it builds the palette of skin 0. The `!best` test must come first, since `best` is empty
        // until a model qualifies. On a tie the earlier file stays.
        if (model && !model->skins.empty() && model->clips.size() >= 2 &&
            (!best || model->skins[0].joints.size() > best->skins[0].joints.size())) {
            best = std::move(model);
            label = file.stem().string();
        }
    }
    if (best) return std::move(*best);
    label = "test rig";
    // `value()` throws if the rig does not decode, so the caller never poses an empty model.
    return DecodeModel(Bytes(fs::path(ContentPaths::Root()) / "../tests/assets/fixtures/rig.glb"), error).value();
}

void BM_PoseOneFigure(benchmark::State& state) {
    std::string label;
    const ModelAsset model = BusiestFigure(label);
    std::vector<glm::mat4> world(model.nodes.size());
    std::array<glm::mat4, kMaxJoints> palette;
    ClipBlend blend;
    blend.Play(0, 0, 1, true);
    blend.Play(1, 1e9f, 1, true);  // cross-fading for the whole run: both clips sampled each frame
    for (auto _ : state) {
        // The order matters: advancing moves the blend's time, sampling fills `world` from it, and
        // the palette is then computed from `world`.
        blend.Advance(1.0f / 60);
        blend.Sample(model, world);
        JointPalette(model, 0, world, palette);
        benchmark::DoNotOptimize(palette.data());
    }
    state.SetLabel(label);
    state.counters["joints"] = static_cast<double>(model.skins[0].joints.size());
    state.counters["nodes"] = static_cast<double>(model.nodes.size());
}
BENCHMARK(BM_PoseOneFigure)->Unit(benchmark::kMicrosecond);
}  // namespace

// glTF binary models: any bytes give a model or a reason; a model that decodes can be posed by
// every clip, blended, and skinned without reading outside what it holds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/ModelAsset.h"
#include "engine/assets/Pose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<ModelAsset> model = DecodeModel(std::span<const std::uint8_t>(data, size), error);
    if (!model) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    std::vector<glm::mat4> world(model->nodes.size());
    std::vector<glm::mat4> palette;
    const int clips = static_cast<int>(model->clips.size());
    for (int clip = -1; clip < clips; ++clip) {
        ClipPlayback a{clip, 0.37f, 1, true};
        ClipPlayback b{clips > 0 ? 0 : -1, 1e6f, 1, false};
        AdvanceClip(a, 2.5f);
        SampleNodes(*model, a, &b, 0.5f, world);
        for (std::size_t skin = 0; skin < model->skins.size(); ++skin) {
            palette.resize(model->skins[skin].joints.size());
            JointPalette(*model, static_cast<int>(skin), world, palette);
        }
    }
    return 0;
}

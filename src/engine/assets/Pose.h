#pragma once
// Sampling a model's clips into node transforms, and the joint matrices a skinned draw needs.
// Everything writes into storage the caller owns, so a frame allocates nothing.
#include <span>

#include <glm/glm.hpp>

#include "engine/assets/ModelAsset.h"

// One clip in play. `time` is the clip's own time in seconds; it wraps when `loop`, otherwise it holds
// at the ends. `speed` is how fast AdvanceClip moves it.
struct ClipPlayback {
    int clip = -1;  // -1: the model's rest pose
    float time = 0;
    float speed = 1;
    bool loop = true;
};

void AdvanceClip(ClipPlayback& playback, float seconds);

// Model-space transform of every node (nodeWorld.size() >= model.nodes.size()). With `b`, each
// node's translation, rotation and scale are mixed from a towards b by `blend` (0: a, 1: b).
void SampleNodes(const ModelAsset& model, const ClipPlayback& a, const ClipPlayback* b, float blend,
                 std::span<glm::mat4> nodeWorld);
// out[j] = nodeWorld[joint j] * inverseBind[j]: model-space skinning matrices (out.size() >= joints).
// As glTF asks, the transform of the node that carries the skinned mesh plays no part.
void JointPalette(const ModelAsset& model, int skin, std::span<const glm::mat4> nodeWorld, std::span<glm::mat4> out);

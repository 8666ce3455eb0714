// Animation clips: each channel's key times and values, checked so sampling can trust them.
#include <algorithm>
#include <cmath>

#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
// Reads each glTF animation into a ModelClip. ReadClip walks the channels, and ReadChannel
// resolves the sampler, then reads the key times and, after them, the values, whose number is
// checked against the times. Channels that pass are appended to the clip and entered in its
// channelOf table by node and property. The nodes must have been read before ReadClips runs,
// because their number sizes that table and bounds the target nodes.
bool PathOf(const std::string& name, ChannelPath& path) {
    if (name == "translation")
        path = ChannelPath::Translation;
    else if (name == "rotation")
        path = ChannelPath::Rotation;
    else if (name == "scale")
        path = ChannelPath::Scale;
    else
        return false;  // morph weights are not played
    return true;
}

Interpolation InterpolationOf(const std::string& name) {
    if (name == "STEP") return Interpolation::Step;
    if (name == "CUBICSPLINE") return Interpolation::CubicSpline;
    // Any other name, an empty one included, is played as linear.
    return Interpolation::Linear;
}

bool ReadTimes(const tinygltf::Model& gltf, int accessor, std::vector<float>& times, std::string& error) {
    if (!ReadFloats(gltf, accessor, 1, times, error)) return false;
    // Equal neighbouring times pass; only a step backwards is refused. Times 0, 0.5, 0.5 are
    // accepted, while 0, 0.5, 0.4 fail at key 2.
    for (std::size_t k = 0; k < times.size(); ++k)
        if (!std::isfinite(times[k]) || times[k] < 0 || (k > 0 && times[k] < times[k - 1])) {
            error = "has a key time that is not finite, negative or out of order (key " + std::to_string(k) + ")";
            return false;
        }
    return true;
}

bool ReadValues(const tinygltf::Model& gltf, int accessor, ModelChannel& channel, std::string& error) {
    // The path and interpolation must already be set on the channel, since they decide how many
    // floats each key has.
    const int components = channel.path == ChannelPath::Rotation ? 4 : 3;
    std::vector<float> raw;
    if (!ReadFloats(gltf, accessor, components, raw, error)) return false;
    const std::size_t perKey = channel.interpolation == Interpolation::CubicSpline ? 3 : 1;
    // A cubic spline rotation with 2 keys needs 2 * 3 * 4 = 24 floats, a linear one 2 * 1 * 4 = 8.
    if (raw.size() != channel.times.size() * perKey * static_cast<std::size_t>(components)) {
        error = "has " + std::to_string(raw.size() / static_cast<std::size_t>(components)) + " values for " +
                std::to_string(channel.times.size()) + " keys";
        return false;
    }
    channel.values.resize(raw.size() / static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < channel.values.size(); ++i) {
        // For translations and scales w stays 0, so the four-part finite test below works for them
        // too.
        glm::vec4 value(0);
        for (int c = 0; c < components; ++c)
            value[c] = raw[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
        if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w)) {
            error = "has a non-finite value";
            return false;
        }
        channel.values[i] = value;
    }
    return true;
}

bool ReadChannel(const tinygltf::Model& gltf, const tinygltf::Animation& source, const tinygltf::AnimationChannel& in,
                 ModelChannel& channel, std::string& error) {
    if (in.sampler < 0 || static_cast<std::size_t>(in.sampler) >= source.samplers.size()) {
        error = "names sampler " + std::to_string(in.sampler) + ", which does not exist";
        return false;
    }
    const tinygltf::AnimationSampler& sampler = source.samplers[static_cast<std::size_t>(in.sampler)];
    channel.node = in.target_node;
    channel.interpolation = InterpolationOf(sampler.interpolation);
    // The order matters: ReadValues compares its count with the times that ReadTimes has just
    // filled.
    return ReadTimes(gltf, sampler.input, channel.times, error) && ReadValues(gltf, sampler.output, channel, error);
}

bool ReadClip(const tinygltf::Model& gltf, std::size_t index, ModelClip& clip, std::size_t nodes, std::string& error) {
    const tinygltf::Animation& source = gltf.animations[index];
    clip.name = source.name.empty() ? "clip" + std::to_string(index) : source.name;
    // Three slots per node, one for each ChannelPath, all starting as "not animated".
    clip.channelOf.assign(nodes * 3, -1);
    for (const tinygltf::AnimationChannel& in : source.channels) {
        ModelChannel channel;
        // Unsupported properties and channels without a target node are skipped, not treated as
        // errors, so the rest of the clip still plays.
        if (!PathOf(in.target_path, channel.path) || in.target_node < 0) continue;
        if (static_cast<std::size_t>(in.target_node) >= nodes) {
            error = "clip '" + clip.name + "' animates node " + std::to_string(in.target_node) + ", which does not exist";
            return false;
        }
        if (!ReadChannel(gltf, source, in, channel, error)) {
            // The inner messages carry no subject, so the clip's name is put in front: "clip
            // 'walk' has a non-finite value".
            error = "clip '" + clip.name + "' " + error;
            return false;
        }
        // Keeping a channel without keys out of the table spares users of channelOf an empty list,
        // and back() below needs at least one key.
        if (channel.times.empty()) continue;
        clip.duration = std::max(clip.duration, channel.times.back());
        // The index is taken before the push, so it is the slot the channel is about to fill.
        // Rotation of node 2 goes to entry 2 * 3 + 1 = 7. If two channels animate the same
        // property, the later one takes the entry.
        clip.channelOf[static_cast<std::size_t>(channel.node) * 3 + static_cast<std::size_t>(channel.path)] =
            static_cast<int>(clip.channels.size());
        clip.channels.push_back(std::move(channel));
    }
    return true;
}
}  // namespace

bool ReadClips(const tinygltf::Model& gltf, ModelAsset& model, std::string& error) {
    model.clips.resize(gltf.animations.size());
    for (std::size_t i = 0; i < gltf.animations.size(); ++i)
        if (!ReadClip(gltf, i, model.clips[i], model.nodes.size(), error)) return false;
    return true;
}
}  // namespace model_decode

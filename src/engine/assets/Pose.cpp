// Clip sampling: each node's translation, rotation and scale from its channels (step, linear with
// spherical rotations, or cubic spline), mixed between two clips, then composed parent before child.
#include "engine/assets/Pose.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
struct Local {
    glm::vec3 translation;
    glm::quat rotation;
    glm::vec3 scale;
};

// In a looping clip of 2 seconds, time 5 samples at 1 and time -0.5 at 1.5, as fmod keeps the sign
// of its input. A clip without length returns 0 before fmod could divide by zero.
float ClipTime(const ModelClip& clip, const ClipPlayback& playback) {
    const float length = clip.duration;
    if (length <= 0) return 0;
    if (!playback.loop) return std::clamp(playback.time, 0.0f, length);
    const float t = std::fmod(playback.time, length);
    return t < 0 ? t + length : t;
}

// glm's constructor takes w first, while glTF stores it last.
glm::quat AsQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// A cubic key holds three values in a row: incoming tangent, value, outgoing tangent. For k = 1
// the segment reads values 4 and 5 of its own key, then 7 and 6 of the next. Tangents are per
// second, so they are scaled by the segment's span to match u, which runs from 0 to 1.
glm::vec4 Hermite(const ModelChannel& c, std::size_t k, float u, float span) {
    const glm::vec4 p0 = c.values[k * 3 + 1], m0 = c.values[k * 3 + 2] * span;
    const glm::vec4 p1 = c.values[(k + 1) * 3 + 1], m1 = c.values[(k + 1) * 3] * span;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
}

// The channel's value at time t, as stored (rotations x, y, z, w).
glm::vec4 SampleChannel(const ModelChannel& c, float t) {
    // Expects at least one key, as the first and last times are read without a check.
    const std::size_t keys = c.times.size();
    const bool cubic = c.interpolation == Interpolation::CubicSpline;
    auto key = [&](std::size_t k) { return cubic ? c.values[k * 3 + 1] : c.values[k]; };
    // Outside the keys the end values hold. These two returns also ensure that the search below
    // finds a key on either side of t.
    if (t <= c.times.front()) return key(0);
    if (t >= c.times.back()) return key(keys - 1);
    // upper_bound finds the first key later than t, and the one before it starts the segment. With
    // keys at 0, 1 and 3, t = 1 gives k = 1 and u = 0.
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin()) - 1;
    const float span = c.times[k + 1] - c.times[k];
    const float u = span > 0 ? (t - c.times[k]) / span : 0;
    switch (c.interpolation) {
        case Interpolation::Step:
            return key(k);
        case Interpolation::CubicSpline:
            return Hermite(c, k, u, span);
        case Interpolation::Linear:
            break;
    }
    if (c.path != ChannelPath::Rotation) return glm::mix(key(k), key(k + 1), u);
    // Mixing the four numbers directly would shorten the quaternion and turn at an uneven speed;
    // slerp also takes the shorter way round.
    const glm::quat q = glm::slerp(AsQuat(key(k)), AsQuat(key(k + 1)), u);
    return {q.x, q.y, q.z, q.w};
}

// Starts from the node's rest pose and replaces only the parts the clip has a channel for. A clip
// number of -1 or past the end leaves the rest pose whole.
Local SampleLocal(const ModelAsset& model, int node, const ClipPlayback& playback) {
    const ModelNode& rest = model.nodes[static_cast<std::size_t>(node)];
    Local local{rest.translation, rest.rotation, rest.scale};
    if (playback.clip < 0 || static_cast<std::size_t>(playback.clip) >= model.clips.size()) return local;
    const ModelClip& clip = model.clips[static_cast<std::size_t>(playback.clip)];
    const float t = ClipTime(clip, playback);
    if (const int c = clip.Channel(node, ChannelPath::Translation); c >= 0)
        local.translation = glm::vec3(SampleChannel(clip.channels[static_cast<std::size_t>(c)], t));
    if (const int c = clip.Channel(node, ChannelPath::Rotation); c >= 0) {
        const glm::quat q = AsQuat(SampleChannel(clip.channels[static_cast<std::size_t>(c)], t));
        const float length = glm::length(q);
        // Stored or spline-interpolated rotations need not have unit length, and Compose would
        // turn the excess into scale. One too short to normalise leaves the rest rotation in
        // place.
        if (length > 1e-6f) local.rotation = q / length;
    }
    if (const int c = clip.Channel(node, ChannelPath::Scale); c >= 0)
        local.scale = glm::vec3(SampleChannel(clip.channels[static_cast<std::size_t>(c)], t));
    return local;
}

glm::mat4 Compose(const Local& l) {
    glm::mat4 m = glm::mat4_cast(l.rotation);
    // Scaling the columns of the rotation equals rotation times scale, so a point is scaled first,
    // then rotated, then moved.
    m[0] *= l.scale.x;
    m[1] *= l.scale.y;
    m[2] *= l.scale.z;
    m[3] = glm::vec4(l.translation, 1);
    return m;
}
}  // namespace

// Time is left unwrapped here and may run past the end or below zero; ClipTime brings it into
// range at sampling. A negative speed plays backwards.
void AdvanceClip(ClipPlayback& playback, float seconds) { playback.time += seconds * playback.speed; }

void SampleNodes(const ModelAsset& model, const ClipPlayback& a, const ClipPlayback* b, float blend,
                 std::span<glm::mat4> nodeWorld) {
    assert(nodeWorld.size() >= model.nodes.size() && "SampleNodes needs one matrix per node");
    blend = std::clamp(blend, 0.0f, 1.0f);
    // model.order must put parents before children, because a child multiplies by its parent's
    // matrix from this same call. In another order it would pick up whatever the caller's storage
    // held before.
    for (int node : model.order) {
        Local local = SampleLocal(model, node, a);
        if (b != nullptr && blend > 0) {
            const Local other = SampleLocal(model, node, *b);
            local.translation = glm::mix(local.translation, other.translation, blend);
            // The parts are mixed before composing, since blending finished matrices would shrink
            // and shear the node between two rotations.
            local.rotation = glm::slerp(local.rotation, other.rotation, blend);
            local.scale = glm::mix(local.scale, other.scale, blend);
        }
        const int parent = model.nodes[static_cast<std::size_t>(node)].parent;
        const glm::mat4 m = Compose(local);
        nodeWorld[static_cast<std::size_t>(node)] = parent < 0 ? m : nodeWorld[static_cast<std::size_t>(parent)] * m;
    }
}

void JointPalette(const ModelAsset& model, int skin, std::span<const glm::mat4> nodeWorld, std::span<glm::mat4> out) {
    // A skin number that names nothing leaves out untouched.
    if (skin < 0 || static_cast<std::size_t>(skin) >= model.skins.size()) return;
    const ModelSkin& s = model.skins[static_cast<std::size_t>(skin)];
    assert(out.size() >= s.joints.size() && "JointPalette needs one matrix per joint");
    // Where asserts are compiled out, a short span gets as many matrices as fit instead of being
    // written past its end.
    const std::size_t n = std::min(out.size(), s.joints.size());
    for (std::size_t j = 0; j < n; ++j) out[j] = nodeWorld[static_cast<std::size_t>(s.joints[j])] * s.inverseBind[j];
}

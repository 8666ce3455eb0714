// Rule evaluation and the cross-fade between the clip a figure played and the one it plays now.
#include "engine/assets/ClipRules.h"

#include <algorithm>

namespace {
bool Declares(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Reads only parameters the animator declares with the right kind, so a bad rule never logs per frame.
bool Holds(const AnimationRule& rule, const Animator& animator) {
    // Each condition is skipped when its name is empty, and when both are given both must hold.
    // The declaration checks come first so that short-circuiting keeps the getters from being
    // called for an unknown parameter.
    if (!rule.when.empty() &&
        !(Declares(animator.boolParameters, rule.when) && animator.HasParameter(rule.when) && animator.GetBool(rule.when)))
        return false;
    // The comparison is strict: a value equal to `above` fails.
    if (!rule.param.empty() && !(Declares(animator.floatParameters, rule.param) && animator.HasParameter(rule.param) &&
                                 animator.GetFloat(rule.param) > rule.above))
        return false;
    return true;
}
}  // namespace

// Order is priority: a rule without conditions hides the ones after it.
int PickClipRule(std::span<const AnimationRule> rules, const Animator& animator) {
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (Holds(rules[i], animator)) return static_cast<int>(i);
    return -1;
}

void PlayRule(ClipBlend& blend, const ModelAsset& model, const AnimationRule& rule, float animatorSpeed) {
    const int clip = model.FindClip(rule.clip);
    if (clip >= 0) blend.Play(clip, rule.fade, rule.speed * animatorSpeed, rule.loop);
}

void ClipBlend::Play(int clip, float fadeSeconds, float speed, bool loop) {
    // Asking again for the current clip updates speed and loop but leaves its position and any
    // running fade alone, so this can be called every frame.
    if (clip == current.clip) {
        current.speed = speed;
        current.loop = loop;
        return;
    }
    // A change in mid-fade drops the older clip and fades from the one that was coming in.
    previous = current;
    current = ClipPlayback{clip, 0, speed, loop};
    fadeLength = std::max(fadeSeconds, 0.0f);
    fadeTime = 0;
}

void ClipBlend::Advance(float seconds) {
    AdvanceClip(current, seconds);
    // The outgoing clip keeps moving only while the fade lasts.
    if (fadeTime < fadeLength) AdvanceClip(previous, seconds);
    fadeTime = std::min(fadeTime + seconds, fadeLength);
}

// With a 0.2 second fade, 0.05 seconds in gives 0.25. A zero length gives 1, which also avoids
// dividing by zero.
float ClipBlend::blend() const { return fadeLength > 0 ? fadeTime / fadeLength : 1.0f; }

void ClipBlend::Sample(const ModelAsset& model, std::span<glm::mat4> nodeWorld) const {
    const float weight = blend();
    if (weight >= 1)
        SampleNodes(model, current, nullptr, 0, nodeWorld);
    else
        SampleNodes(model, previous, &current, weight, nodeWorld);
}

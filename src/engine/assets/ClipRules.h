#pragma once
// Which clip a figure plays: its AnimationClips rules read against its Animator's parameters, and the
// cross-fade from the clip it played before.
#include <span>

#include "engine/assets/Pose.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"

// The first rule whose conditions hold, or -1. `when` needs a true bool parameter, `param` a float
// parameter above `above`; a rule with neither always holds. A parameter the animator lacks (or of
// the other kind) fails its rule quietly: `escape check` reports it, the frame does not.
int PickClipRule(std::span<const AnimationRule> rules, const Animator& animator);

struct ClipBlend;
// Plays the rule's clip of `model` with the rule's fade, loop and speed (times the animator's). A clip
// the model lacks changes nothing: `escape check` reports it, the frame goes on.
void PlayRule(ClipBlend& blend, const ModelAsset& model, const AnimationRule& rule, float animatorSpeed);

// The clip playing and the one it fades from. Play() with the clip already playing changes nothing.
struct ClipBlend {
    ClipPlayback current, previous;
    float fadeTime = 0, fadeLength = 0;

    void Play(int clip, float fadeSeconds, float speed, bool loop);
    void Advance(float seconds);
    // Weight of `current` against `previous`: rises from 0 to 1 over the fade.
    float blend() const;
    void Sample(const ModelAsset& model, std::span<glm::mat4> nodeWorld) const;
};

#pragma once
// Which clip of a figure's model plays, from the parameters of the Animator beside it. The rules are
// checked in order and the first that matches plays, cross-faded over its `fade`:
//   - `when` names a bool parameter that must be true (empty: no such condition);
//   - `param` names a float parameter that must be above `above` (empty: no such condition);
//   - a rule with neither is the fallback.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentType.h"

struct AnimationRule {
    std::string clip;
    std::string when;
    float above = 0;
    std::string param;
    float fade = 0.25f;  // seconds
    float speed = 1;
    bool loop = true;
    static const RecordType& Record();
};

class AnimationClips : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    std::vector<AnimationRule> rules;
};

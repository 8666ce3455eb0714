#pragma once
// A trail of footprints lit one after another in a loop, to show the player where to walk.
#include <vector>

#include "platform/Behaviour.h"
#include "world/FootStepEntity.h"

class FootStepPath : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    std::vector<Handle<FootStepEntity>> Feets;
    // Seconds of game time between two steps of the light.
    float SwitchTime = 0.2f;

    void Start() override;
    void SwitchFoot();

    int footStepIndex() const { return FootStepIndex; }

private:
    int FootStepIndex = 0;
};

#pragma once
// Makes its material's emission pulse slowly between two brightness levels, alpha included.
#include "platform/Behaviour.h"

class EmissionChange : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    // Linear brightness bounds.
    float mini = 0.15f;
    float maxi = 1;
    float TimeMultiplier = 0.5f;

    void Update() override;
    // The emission value at game time `seconds`, in gamma space.
    float ValueAt(float seconds) const;
};

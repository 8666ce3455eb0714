#pragma once
// Swings its object's local rotation between two Euler poses by a small per-frame motion, each
// request taking effect after its own delay.
#include "platform/Behaviour.h"

class PersonalTween : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Vector3 StartVector;
    Vector3 TargetVector;
    float Delay = 0;
    // Degrees per second along the straight line between the two angle triples.
    float Speed = 0.1f;
    bool SimulateInStart = false;

    void Start() override;
    void Update() override;
    void SimulateTweenBehaviour(bool IsReverseSimulation);
    Routine SimulateTween(bool IsReverseSimulation);

    bool simulating() const { return Simulate; }
    bool simulatingReverse() const { return SimulateReverse; }

private:
    bool HasReachedTarget(bool IsReverse);
    void StepTowards(Vector3 pose);

    bool Simulate = false;
    bool SimulateReverse = false;
    bool AtStart = false;
    bool AtTarget = false;
};

#pragma once
// The one place that knows the names of the enemy's animation parameters; the state machine drives
// the animation through it. Every value is written at once, without damping.
#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"

class AnimatorHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    void Awake() override;

    const Handle<Animator>& Anim() const { return _anim; }
    // Ends sitting and lying before it sets the forward speed, so a moving enemy is never left seated.
    void SetAnimatorSpeed(float F);
    void SetAnimatorTurn(float F);
    bool IsSitting();
    bool Is_Laying();
    void Toggle_Seated(bool b);
    void Toggle_Laying(bool b);
    void Toggle_Drink_And_Cough(bool b);
    void Toggle_Scared(bool b);
    void Toggle_Looking(bool b);
    void Toggle_Kick(bool b);

private:
    Handle<Animator> _anim;
    const std::string _speed = "Forward";
    const std::string _turn = "Turn";
    const std::string _Sit = "Sit";
    const std::string Laying = "Laying";
    const std::string Drink_And_Cough = "DAC";
    const std::string scared = "scared";
    const std::string Looking = "Looking";
    const std::string Kick = "Kick";
};

#pragma once
// The one place that knows the names of the enemy's animation parameters; the state machine drives
// the animation through it. Every value is written at once, without damping.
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
    // Each keeps its place in the animator, so the per-frame calls do not search the names; the three
    // every walking frame uses come first.
    const AnimatorParameter _speed{"Forward"};
    const AnimatorParameter _Sit{"Sit"};
    const AnimatorParameter Laying{"Laying"};
    const AnimatorParameter _turn{"Turn"};
    const AnimatorParameter Drink_And_Cough{"DAC"};
    const AnimatorParameter scared{"scared"};
    const AnimatorParameter Looking{"Looking"};
    const AnimatorParameter Kick{"Kick"};
};

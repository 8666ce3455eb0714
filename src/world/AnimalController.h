#pragma once
// An animal that kills the player on contact and fails the level; anything else entering its trigger
// volume puts it back to idle. Every contact repeats its effect.
#include "platform/Animator.h"
#include "platform/Behaviour.h"

class AnimalController : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<AnimalController> instance;

    // The attack camera; it is switched on by activating its object.
    SceneObject Cam;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void AttackPlayer();

    Handle<Animator> anim;
};

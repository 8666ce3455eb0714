#pragma once
// On the player: turns the trigger volumes its capsule enters and leaves into level events by a fixed
// table of tags: pick prompts, doors, fire, locked doors and traps, the trapped friend, the end point.
#include "platform/Behaviour.h"

class PlayerManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<PlayerManager> instance;

    bool level10 = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void EndPointReached();
    void OpenDoor(GameObject& door);
    void DeactivateFirstPickable();
    Routine ActiveEndFadeInPanel();
};

#pragma once
// The game state that survives scene loads: the mode and level being played and the vibration switch.
// The first instance wins; later copies take their whole object with them.
#include <string>

#include "platform/Behaviour.h"

class GameManagerScript : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<GameManagerScript> instance;

    int CurrentMode = 0;
    int CurrentLevel = 0;
    bool VibrationStats = false;

    void Awake() override;
    // Loads the named scene at once, replacing the current one.
    void ChangeScene(std::string SceneName);
};

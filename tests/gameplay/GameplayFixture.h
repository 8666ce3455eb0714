#pragma once
// A GamePlay scene built in code: the director with a twenty-level campaign catalogue, the HUD with
// its panels, the props holder and the timer, over the surviving managers of the earlier scenes.
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GamePlayHandler.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GameTimer.h"
#include "gameplay/LevelsManager.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "gameplay/UIManager.h"
#include "support/EngineFixture.h"

class GameplayFixture : public EngineFixture {
public:
    static constexpr int kLevels = 20;
    // Every level's end cinematic lasts this long; the continue button waits as long.
    static constexpr int kEndCinTime = 6;
    static constexpr int kStartCinTime = 8;

protected:
    void SetUp() override;

    // Stores the saved level, holds `heldLevel` in the game state and loads the GamePlay scene; its
    // start steps have run when this returns.
    void EnterLevel(int savedLevel, int mode = 0, int heldLevel = -1);
    // The surviving managers, as the loading scene leaves them.
    void MakeManagers();

    GameObject& Named(const std::string& name) const;
    bool Active(const std::string& name) const { return Named(name).activeInHierarchy(); }
    std::string Objective() const;
    Levels& Record(int level, int mode = 0) const;
    // Runs a handler the way a button does: inside the engine's callback boundary.
    void Press(Component& target, const char* method);
    int Plays(const std::string& clip) const;
    void ReachEndPoint();

    GameManagerScript* state = nullptr;
    GamePlayHandler* director = nullptr;
    UIManager* hud = nullptr;
    LevelsManager* props = nullptr;
    GameTimer* timer = nullptr;
    std::vector<std::string> designEvents;
    RecordingAudioOutput* audio = nullptr;
    // Set before EnterLevel to change the scene before it starts.
    std::function<void()> editScene;
};

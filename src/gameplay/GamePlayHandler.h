#pragma once
// The director of the GamePlay scene: carries the level catalogue, sets the current level up at
// scene start, re-runs parts of that set-up for the rest of the level, grants and points at the hint,
// flips the in-game sound switches, and times the start, end and death cinematics.
#include <string>
#include <vector>

#include "frontend/SoundSwitch.h"
#include "gameplay/Levels.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

class GamePlayHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<GamePlayHandler> instance;

    std::vector<Modes> GameModes;
    SceneObject Player;
    SceneObject PlayerCam;
    SceneObject PlayerControls;
    SceneObject PlayerShakeCam;  // the shake camera's object; carried for the editor
    SceneObject EndPoint;
    SceneObject ObjectivePanel;
    Handle<Text> ObjectiveText;
    int index = 0;
    SceneObject DeathCin;
    int DeathCinTime = 0;
    SceneObject ContinueBtn;
    SceneObject ContinuePanel;
    SceneObject StartCinObj;
    int StartCinTime = 0;
    SceneObject GameTimer;
    SceneObject TimerText;
    SceneObject TimerImg;
    bool lasttask = false;
    SceneObject hintObj;
    SceneObject arrow;
    SceneObject NUN;
    SceneObject DoorToUnUnlock;
    Handle<Button> EffectsButton;
    Handle<Button> MusicButton;
    SceneObject EffectButtonEnable;
    SceneObject EffectButtonDisable;
    SceneObject MusicButtonEnable;
    SceneObject MusicButtonDisable;

    void Awake() override;
    void Start() override;

    // The record being played: the held level of the held mode's catalogue.
    Levels& CurrentRecord();

    void ActiveEnv();
    void ActivePlayer();
    void ActiveObjective();
    void ActivePickables();
    void DisablePickables();
    void ActiveEndPoint();
    void ActiveTutorial();
    void ArrowActive();
    void OnClickHintObj();
    void adsCalling();
    void EffectsEnable();
    void MusicEnable();

    // Cinematics and the timed moments around them.
    void StartCinDelay();
    void EndCinDelay();
    Routine ActiveEndtCin(int index);
    void ActiveEndBtn();
    Routine ActiveContinueBtn();
    Routine ActiveDeathCin();

private:
    Routine ActiveStartCin();
    Routine ActiveLevel();
    static int SavedLevel();
    void NotePastTheCatalogue(int mode, int level);
    void SetUpCampaignLevel(int level);
    void SetUpPlayableLevel();
    void PlaceAt(GameObject& object, const SceneObject& marker);
    static void SetCollisionVolume(const SceneObject& object, bool on);
    void FlipSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, SoundSwitch which);

    bool musicStatus = true;
    bool effectStatus = true;
};

/*
 * Turns the player's trigger contacts into game effects by comparing the touched object's tag and
 * calling the UI, sound, door and level singletons. Leaving a trigger only hides the buttons that
 * entering it showed. The end point takes the longest path: it hides the level's enemies, then in
 * mode 0 starts the ending and advances the saved level. The singletons are used without a check,
 * so they must be set before the first contact.
 */
#include "world/PlayerManager.h"

#include <string>

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/LevelRules.h"
#include "gameplay/UIManager.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "world/DoorsOpen.h"

const ComponentType& PlayerManager::StaticType() {
    static const ComponentType type =
        ComponentType::Of<PlayerManager>("PlayerManager").Field<&PlayerManager::level10>("level10");
    return type;
}

void PlayerManager::Awake() { instance = this; }

void PlayerManager::OnTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (touched.CompareTag("EndPoint")) EndPointReached();
    if (touched.CompareTag("Pickup")) {
        Log::Message("Picking up Object");
        UIManager::instance->PickBtn->SetActive(true);
    }
    if (touched.CompareTag("Door")) OpenDoor(touched);
    if (touched.CompareTag("Fire")) {
        Log::Message("PlayerDied");
        SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->PlayerScream);
        UIManager::instance->OnLevelFailed.Invoke();
    }
    // A locked door only sounds; OpenDoor is reached through the "Door" tag alone.
    if (touched.CompareTag("LockDoor")) SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->DoorLocked);
    if (touched.CompareTag("Trap1")) SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->Trap1);
    if (touched.CompareTag("Trap2")) SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->Trap2);
    if (touched.CompareTag("next")) UIManager::instance->pickNext->SetActive(true);
    if (touched.CompareTag("friend")) {
        // Stays set after the contact ends: OnTriggerExit hides the button but leaves this flag
        // alone.
        level10 = true;
        UIManager::instance->pickNext->SetActive(true);
    }
}

void PlayerManager::OnTriggerExit(Collider& other) {
    GameObject& left = other.gameObject();
    if (left.CompareTag("Pickup")) {
        Log::Message("Picking up Object");
        UIManager::instance->PickBtn->SetActive(false);
    }
    if (left.CompareTag("next") || left.CompareTag("friend")) UIManager::instance->pickNext->SetActive(false);
}

// A "Door" without a DoorsOpen stays shut; the author is told which object lacks it.
void PlayerManager::OpenDoor(GameObject& door) {
    if (DoorsOpen* opener = door.GetComponent<DoorsOpen>()) {
        opener->DoorOpen();
        return;
    }
    Log::Warning("Door " + door.Path() + " touched by the player has no DoorsOpen");
}

void PlayerManager::EndPointReached() {
    GamePlayHandler& director = *GamePlayHandler::instance;
    Levels& record = director.CurrentRecord();
    // Both references are optional in a record. This comes before the mode check, so the enemies
    // vanish in other modes too.
    if (record.Nun1) record.Nun1->SetActive(false);
    if (record.ScaryNurse) record.ScaryNurse->SetActive(false);

    const GameManagerScript& state = *GameManagerScript::instance;
    // Other modes stop here, with no ending sequence and no change to the saved level.
    if (state.CurrentMode != 0) return;
    const int level = state.CurrentLevel;
    // This test does not exclude the two below, so LevelRules decides whether a level gets more
    // than one ending step. Here EndCinDelay runs from the routine after its wait, while the final
    // story level calls it at once.
    if (LevelRules::EndsWithContinue(level)) {
        UIManager::instance->EndFadeInPanel->SetActive(true);
        StartRoutine(ActiveEndFadeInPanel());
        director.ActiveEndBtn();
        Log::Message("LevelDone");
    }
    if (level == LevelRules::kFinalStoryLevel) {
        director.EndCinDelay();
        UIManager::instance->OnLevelComplete.Invoke();
    } else if (level == LevelRules::kFirstPickableHiddenAtEnd) {
        DeactivateFirstPickable();
    }
    // The stored value advances, not the held level: touching twice adds two.
    Preferences::SetInt("CurrentLevel", Preferences::GetInt("CurrentLevel", 0) + 1);
}

// Level 7 without pickables: nothing to hide, the level still ends; the author is told.
void PlayerManager::DeactivateFirstPickable() {
    std::vector<SceneObject>& pickables = GamePlayHandler::instance->CurrentRecord().Pickables;
    // The empty test has to come first, because front() on an empty vector is undefined. The
    // second test covers a list whose first entry refers to no object.
    if (pickables.empty() || !pickables.front()) {
        Log::Warning("Level 7 of mode 0 has no first pickable to hide at its end point");
        return;
    }
    pickables.front()->SetActive(false);
}

// Keeps the panel up for 1.5 seconds, then hides it before the director continues. The singletons
// are looked up after the wait, so no reference is held across it.
Routine PlayerManager::ActiveEndFadeInPanel() {
    co_await WaitSeconds(1.5);
    UIManager::instance->EndFadeInPanel->SetActive(false);
    GamePlayHandler::instance->EndCinDelay();
}

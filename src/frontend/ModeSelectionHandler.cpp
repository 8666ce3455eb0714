/*
 * Turns a press on a mode button into a stored mode number and a request for the loading scene,
 * with both buttons sharing ChooseMode. Back requests the main menu and leaves the stored mode
 * alone. Start only sets the first button pulsing.
 */
#include "frontend/ModeSelectionHandler.h"

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameManagerScript.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"

const ComponentType& ModeSelectionHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<ModeSelectionHandler>("ModeSelectionHandler")
                                          .Field<&ModeSelectionHandler::Mode1btn>("Mode1btn")
                                          .Field<&ModeSelectionHandler::Mode2btn>("Mode2btn")
                                          .Method<&ModeSelectionHandler::onClickMode1Btn>("onClickMode1Btn")
                                          .Method<&ModeSelectionHandler::onClickMode2Btn>("onClickMode2Btn")
                                          .Method<&ModeSelectionHandler::OnClickBackBtn>("OnClickBackBtn");
    return type;
}

void ModeSelectionHandler::Awake() { instance = this; }

// Real time, so the pulse keeps going whatever the time scale; it ends with the button's scene.
void ModeSelectionHandler::Start() {
    // From full size the button shrinks to 0.9 in 0.7 s and returns in another 0.7 s, so one pulse
    // lasts 1.4 s. A loop count of -1 repeats it without end.
    Tweens::Scale(Mode1btn->transform(), Vector3(0.9f, 0.9f, 0.9f), 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

// Modes are numbered from 0, so the first button stores 0 and the second 1.
void ModeSelectionHandler::onClickMode1Btn() { ChooseMode(0); }

void ModeSelectionHandler::onClickMode2Btn() { ChooseMode(1); }

void ModeSelectionHandler::OnClickBackBtn() {
    SceneManager::LoadScene("MainMenu");
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
}

// The click comes after the load request; the sound manager survives the scene change.
void ModeSelectionHandler::ChooseMode(int mode) {
    // Stored before the load is requested, so the choice is already in place for the scenes that
    // follow.
    GameManagerScript::instance->CurrentMode = mode;
    SceneManager::LoadScene("Loading");
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->PlayButtonClick);
}

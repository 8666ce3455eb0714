/*
 * Turns a trigger contact into the player's death: the player and its controls go off, the attack
 * camera and animation go on, and the failure is raised through the UI manager. Any other contact
 * only resets the two animation flags.
 */
#include "world/AnimalController.h"

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/UIManager.h"
#include "platform/Collider.h"

namespace {
constexpr float kBloodDelay = 0.5f;
}

const ComponentType& AnimalController::StaticType() {
    static const ComponentType type =
        ComponentType::Of<AnimalController>("AnimalController").Field<&AnimalController::Cam>("Cam");
    return type;
}

// With several animals the last one to wake holds this handle.
void AnimalController::Awake() { instance = this; }

// Both contact paths use this animator, so it has to sit on the animal's own object.
void AnimalController::Start() { anim = gameObject().GetComponent<Animator>(); }

void AnimalController::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) {
        AttackPlayer();
        return;
    }
    anim->SetBool("Attack", false);
    anim->SetBool("Idle", true);
}

void AnimalController::AttackPlayer() {
    GamePlayHandler& director = *GamePlayHandler::instance;
    director.Player->SetActive(false);
    director.PlayerControls->SetActive(false);
    Cam->SetActive(true);
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->PlayerScream);
    anim->SetBool("Attack", true);
    anim->SetBool("Idle", false);
    // Only the blood image is delayed, by half a second; the failure event below is raised within
    // this same call.
    UIManager::instance->Invoke("ActiveBloodImg", kBloodDelay);
    UIManager::instance->OnLevelFailed.Invoke();
}

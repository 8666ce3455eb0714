// Every component type scene files may name: the engine's and the game's.
#include "ads/AdsCalling.h"
#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "ads/NewBehaviourScript.h"
#include "analytics/AnalyticsAdsManager.h"
#include "enemy/AnimatorHandler.h"
#include "enemy/EnemyAgentBehavior.h"
#include "enemy/EnemyWayPointBehaviour.h"
#include "enemy/NurseHandler.h"
#include "enemy/Patrolling.h"
#include "enemy/States.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/LevelFailedHandler.h"
#include "frontend/LoadingHandler.h"
#include "frontend/MainMenuHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/PausePanelHandler.h"
#include "frontend/SettingsHandler.h"
#include "frontend/SettingsMenu.h"
#include "frontend/CaughtCinematic.h"
#include "frontend/Crosshair.h"
#include "frontend/KeyHelp.h"
#include "frontend/LevelEndCard.h"
#include "frontend/PlayClock.h"
#include "frontend/DoorFeedback.h"
#include "frontend/SoundManager.h"
#include "frontend/SplashHandler.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/GameTimer.h"
#include "gameplay/LevelSound.h"
#include "gameplay/LevelStage.h"
#include "gameplay/LevelsManager.h"
#include "gameplay/UIManager.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Flashlight.h"
#include "platform/Light.h"
#include "platform/Button.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/FirstPersonController.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEmitter.h"
#include "platform/NavMeshAgent.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "world/AnimalController.h"
#include "world/CarMovement.h"
#include "world/DoorBehaviour.h"
#include "world/DoorsOpen.h"
#include "world/EmissionChange.h"
#include "world/FootStepEntity.h"
#include "world/FootStepPath.h"
#include "world/PersonalTween.h"
#include "world/PlayerManager.h"
#include "world/ZebraMovement.h"
#include "world/setActiveOnAwake.h"
#include "world/toggleFloorLights.h"
#include "world/triggerDialogue.h"
#include "platform/TriggerEvent.h"
#include "app/GameSetup.h"

// Hands the registry the type description of each listed class, with one Add call per entry in the
// order of the list. The list holds addresses of static functions, and the loop at the end calls
// them one after another and passes on the references they return. MakeGame runs this on a fresh
// registry before it gives that registry to the SceneLoader, and the loader becomes the engine's
// scene source after that, so the types are in place before a scene is loaded. Nothing beyond the
// list is added, so a class missing from it is not registered here.
void RegisterGameComponents(ComponentRegistry& registry) {
    // Each entry points to a function that takes no arguments and returns a const ComponentType&.
    // That is why StaticType has to be a static member: the address of an ordinary member function
    // would not convert to this pointer type. The array's length comes from its entries, so a new
    // component needs its header included above and one line here, with no count to update. A
    // class inside a namespace is listed under its qualified name.
    const ComponentType& (*const types[])() = {
        &AdsCalling::StaticType,
        &Orvane_Studios::GoogleAdController::StaticType,
        &Orvane_Studios::MyPkgManager::StaticType,
        &NewBehaviourScript::StaticType,
        &AnalyticsAdsManager::StaticType,
        &AnimatorHandler::StaticType,
        &EnemyAgentBehavior::StaticType,
        &EnemyWayPointBehaviour::StaticType,
        &NurseHandler::StaticType,
        &Patrolling::StaticType,
        &States::StaticType,
        &AudioClipsSource::StaticType,
        &LevelCompleteHandler::StaticType,
        &LevelFailedHandler::StaticType,
        &LoadingHandler::StaticType,
        &MainMenuHandler::StaticType,
        &ModeSelectionHandler::StaticType,
        &PausePanelHandler::StaticType,
        &SettingsHandler::StaticType,
        &SettingsMenu::StaticType,
        &CaughtCinematic::StaticType,
        &Crosshair::StaticType,
        &KeyHelp::StaticType,
        &LevelEndCard::StaticType,
        &PlayClock::StaticType,
        &DoorFeedback::StaticType,
        &SoundManager::StaticType,
        &SplashHandler::StaticType,
        &GameManagerScript::StaticType,
        &GamePlayHandler::StaticType,
        &GameTimer::StaticType,
        &LevelsManager::StaticType,
        &LevelSound::StaticType,
        &LevelStage::StaticType,
        &UIManager::StaticType,
        &Animator::StaticType,
        &AudioSource::StaticType,
        &Button::StaticType,
        &CharacterController::StaticType,
        &BoxCollider::StaticType,
        &SphereCollider::StaticType,
        &CapsuleCollider::StaticType,
        &FirstPersonController::StaticType,
        &Image::StaticType,
        &MeshRenderer::StaticType,
        &Light::StaticType,
        &Environment::StaticType,
        &Flashlight::StaticType,
        &Camera::StaticType,
        &ParticleEmitter::StaticType,
        &AnimationClips::StaticType,
        &NavMeshAgent::StaticType,
        &RectTransform::StaticType,
        &Canvas::StaticType,
        &Rigidbody::StaticType,
        &Text::StaticType,
        &AnimalController::StaticType,
        &CarMovement::StaticType,
        &DoorBehaviour::StaticType,
        &DoorsOpen::StaticType,
        &EmissionChange::StaticType,
        &FootStepEntity::StaticType,
        &FootStepPath::StaticType,
        &PersonalTween::StaticType,
        &PlayerManager::StaticType,
        &ZebraMovement::StaticType,
        &setActiveOnAwake::StaticType,
        &toggleFloorLights::StaticType,
        &triggerDialogue::StaticType,
        &TriggerEvent::StaticType,
    };
    // The type functions run here and not while the array is built, because the entries are
    // addresses without call parentheses. For the first entry this amounts to
    // registry.Add(AdsCalling::StaticType()). The loop variable is a plain function pointer, so
    // copying it on each turn is cheap.
    for (auto type : types) registry.Add(type());
}

#include "enemy/EnemyAgentBehavior.h"

#include <limits>

#include "enemy/AnimatorHandler.h"
#include "enemy/Patrolling.h"
#include "enemy/States.h"
#include "gameplay/LevelsManager.h"
#include "gameplay/UIManager.h"
#include "platform/Collider.h"
#include "platform/Debug.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "world/DoorBehaviour.h"

const ComponentType& EnemyAgentBehavior::StaticType() {
    static const ComponentType type =
        ComponentType::Of<EnemyAgentBehavior>("EnemyAgentBehavior")
            .Field<&EnemyAgentBehavior::animHandler>("animHandler")
            .Field<&EnemyAgentBehavior::statesHandler>("statesHandler")
            .Field<&EnemyAgentBehavior::patrolling>("patrolling")
            .Field<&EnemyAgentBehavior::AiControl>("AiControl")
            .Field<&EnemyAgentBehavior::StartState>("StartState")
            .Field<&EnemyAgentBehavior::cameraShake>("cameraShake")
            .Field<&EnemyAgentBehavior::Target>("Target")
            .Field<&EnemyAgentBehavior::IdleSpeed>("IdleSpeed")
            .Field<&EnemyAgentBehavior::WalkSpeed>("WalkSpeed")
            .Field<&EnemyAgentBehavior::RunSpeed>("RunSpeed")
            .Field<&EnemyAgentBehavior::FrontLookDistance>("FrontLookDistance")
            .Field<&EnemyAgentBehavior::FrontLookPoint>("FrontLookPoint")
            .Field<&EnemyAgentBehavior::FrontLookLayerMask>("FrontLookLayerMask")
            .Field<&EnemyAgentBehavior::PlayerLookDistance>("PlayerLookDistance")
            .Field<&EnemyAgentBehavior::PlayerLookPoint>("PlayerLookPoint")
            .Field<&EnemyAgentBehavior::PlayerLookLayerMask>("PlayerLookLayerMask")
            .Field<&EnemyAgentBehavior::AttackDistance>("AttackDistance")
            .Field<&EnemyAgentBehavior::StartDetection>("StartDetection")
            .Field<&EnemyAgentBehavior::TargetTag>("TargetTag")
            .Field<&EnemyAgentBehavior::YLookOffset>("YLookOffset")
            .Field<&EnemyAgentBehavior::CanDetect>("CanDetect")
            .Method<&EnemyAgentBehavior::SwitchStateByNumber>("SwitchState")
            .Method<&EnemyAgentBehavior::Alert_Enemy>("Alert_Enemy")
            .Method<&EnemyAgentBehavior::ChaseState>("ChaseState")
            .Method<&EnemyAgentBehavior::AttackState>("AttackState")
            .Method<&EnemyAgentBehavior::DistanceFromTarget>("DistanceFromTarget");
    return type;
}

// The four component handles are looked up on this object, replacing whatever content stored in
// those fields. The lookup of States has to come before SwitchState, which writes through it.
void EnemyAgentBehavior::Start() {
    AiControl = gameObject().GetComponent<NavMeshAgent>();
    animHandler = gameObject().GetComponent<AnimatorHandler>();
    statesHandler = gameObject().GetComponent<States>();
    patrolling = gameObject().GetComponent<Patrolling>();
    SwitchState(StartState);
    // The navigation agent stays off until patrolling or attacking needs it; both turn it on
    // themselves.
    AiControl->SetEnabled(false);
}

void EnemyAgentBehavior::Update() {
    Transform& eye = PlayerLookPoint->transform();
    // One walk up the eye's parents gives its place and facing; turning the eye never moves it, so
    // its place serves the sight ray too.
    const Transform::Pose eyePose = eye.worldPose();
    Debug::DrawRay(eyePose.position, eyePose.rotation * Vector3::forward() * PlayerLookDistance, Color(0, 1, 0, 1));
    if (StartDetection && statesHandler->CurrentState() != AgentState::Chasing) SightCheck(eye, eyePose);
    FetchFurther();
    DoorCheck();
    RunStateAction();
}

namespace {
// Asks for the lines of a transform (it may straddle two) or of a component's first fields.
void Fetch(const void* at, int bytes) {
    const char* first = static_cast<const char*>(at);
    __builtin_prefetch(first);
    __builtin_prefetch(first + bytes - 1);
}
void Fetch(const GameObject* object) {
    if (object != nullptr) Fetch(&object->transform(), sizeof(Transform));
}
void Fetch(const Component* component) {
    if (component != nullptr) Fetch(component, 128);
}
}  // namespace

// With thousands of enemies what one update reads is no longer in the caches, and each reference
// leads to the next: the frame loop calls this while the enemy before runs, so those loads overlap
// with its update instead of queueing in this one.
void EnemyAgentBehavior::FetchAhead() const {
    Fetch(&gameObject());
    Fetch(PlayerLookPoint.Get());
    Fetch(FrontLookPoint.Get());
    Fetch(statesHandler.Get());
    Fetch(AiControl.Get());
    const Patrolling* patrol = patrolling.Get();
    const AnimatorHandler* animation = animHandler.Get();
    Fetch(patrol);
    Fetch(animation);
    if (patrol != nullptr) Fetch(patrol->currentWaypoint().Get());
    if (animation != nullptr) Fetch(animation->Anim().Get());
}

// What only the lines asked for above lead to, by now in the cache: the patrol path above the
// waypoint and the animator's values.
void EnemyAgentBehavior::FetchFurther() const {
    if (const Patrolling* patrol = patrolling.Get())
        if (const GameObject* waypoint = patrol->currentWaypoint().Get()) Fetch(waypoint->parent());
    if (const AnimatorHandler* animation = animHandler.Get())
        if (const Animator* animator = animation->Anim().Get()) animator->FetchValues();
}

void EnemyAgentBehavior::SightCheck(Transform& eye, const Transform::Pose& eyePose) {
    // Detection without a target (preset by content, or the target gone) has nothing to look at; the
    // rest of the frame (doors, the state's action) still runs, and the author is told once.
    if (!Target) {
        if (!warnedNoTarget) Log::Warning("EnemyAgentBehavior on " + gameObject().Path() + " detects without a Target");
        warnedNoTarget = true;
        return;
    }
    const Transform::Pose turned = eye.LookAt(eyePose, Target->transform().position() + Vector3::up() * YLookOffset);
    RaycastHit hit;
    if (!Physics::Raycast(turned.position, turned.rotation * Vector3::forward(), hit, PlayerLookDistance,
                          PlayerLookLayerMask))
        return;
    if (statesHandler->CurrentState() == AgentState::Attack || !CanDetect) return;
    if (hit.gameObject->CompareTag("Player")) SwitchState(AgentState::Chasing);
}

void EnemyAgentBehavior::DoorCheck() {
    const Transform::Pose front = FrontLookPoint->transform().worldPose();
    RaycastHit hit;
    if (!Physics::Raycast(front.position, front.rotation * Vector3::forward(), hit, FrontLookDistance,
                          FrontLookLayerMask))
        return;
    GameObject& door = *hit.gameObject;
    if (!door.CompareTag("Door")) return;
    DoorBehaviour* behaviour = door.GetComponent<DoorBehaviour>();
    // A "Door" without a door behaviour is left shut; the author is told once per door in view.
    if (behaviour == nullptr) {
        if (!(unopenableDoor == &door)) Log::Warning("Door " + door.Path() + " seen by " + gameObject().Path() + " has no DoorBehaviour");
        unopenableDoor = &door;
        return;
    }
    if (!behaviour->IsOpen) behaviour->Open();
}

// Runs once per Update, so each action must bear being repeated. A number outside the enum, which
// SwitchStateByNumber lets through, matches no case and does nothing.
void EnemyAgentBehavior::RunStateAction() {
    switch (statesHandler->CurrentState()) {
        case AgentState::Idle: animHandler->SetAnimatorSpeed(IdleSpeed); break;
        case AgentState::Patrolling: PatrolAction(); break;
        case AgentState::Chasing: ChaseState(); break;
        case AgentState::Attack: AttackState(); break;
        case AgentState::Sitting: animHandler->Toggle_Seated(true); break;
        case AgentState::Sitting_Sleeping: animHandler->Toggle_Laying(true); break;
        // These states have no action of their own, so the animation parameters stay as they were
        // last set.
        case AgentState::Drinking:
        case AgentState::Coughing:
        case AgentState::HeadAche: break;
    }
}

void EnemyAgentBehavior::PatrolAction() {
    if (!AiControl->enabled()) AiControl->SetEnabled(true);
    if (patrolling->CanPatrol) {
        patrolling->Patrol();
        animHandler->SetAnimatorSpeed(WalkSpeed);
    } else {
        // The idle speed is written on the next Update, when the Idle case runs; the agent stays
        // enabled.
        SwitchState(AgentState::Idle);
    }
}

// Passes through in a single call: the state is Attack afterwards, and AttackState runs on the
// following Update.
void EnemyAgentBehavior::ChaseState() {
    Log::Message("chase");
    Log::Message("attack state ");
    SwitchState(AgentState::Attack);
}

// Called on every frame spent in Attack, but it gets past the check only while the preference is 0
// or unset. A second enemy reaching Attack later finds 1 and returns. Nothing in this class sets
// it back to 0.
void EnemyAgentBehavior::AttackState() {
    Log::Message("attackstate");
    if (Preferences::GetInt("attack", 0) != 0) return;
    Log::Message("attacking");
    // Set before Attack raises OnLevelFailed, so a listener that leads back here finds the latch
    // closed.
    Preferences::SetInt("attack", 1);
    Attack();
}

// The enemy stops where it stands: it never walks to the player.
void EnemyAgentBehavior::Attack() {
    if (!AiControl->enabled()) AiControl->SetEnabled(true);
    Log::Message("Attack");
    animHandler->SetAnimatorSpeed(IdleSpeed);
    AiControl->isStopped = true;
    cameraShake->SetActive(true);
    LevelsManager::instance->hintPanel->SetActive(false);
    UIManager::instance->OnLevelFailed.Invoke();
}

// The first matching object to enter is kept as the target, since later entries are ignored once
// detection is on. Nothing here turns detection off when it leaves. If content presets
// StartDetection, this never fills in Target.
void EnemyAgentBehavior::OnTriggerEnter(Collider& other) {
    if (StartDetection || !other.CompareTag(TargetTag.c_str())) return;
    StartDetection = true;
    Target = &other.gameObject();
}

void EnemyAgentBehavior::SwitchState(AgentState state) { statesHandler->CurrentState(state); }

// Neither CanDetect nor StartDetection is consulted and no sight ray is needed, so the next state
// action leads on to the attack. It replaces any earlier target.
void EnemyAgentBehavior::Alert_Enemy(const SceneObject& target) {
    Target = target;
    SwitchState(AgentState::Chasing);
}

float EnemyAgentBehavior::DistanceFromTarget() {
    // Without a target nothing is within reach: the enemy goes back to patrolling and the distance is infinite.
    if (!Target) {
        SwitchState(AgentState::Patrolling);
        Log::Warning("DistanceFromTarget on " + gameObject().Path() + " without a target");
        return std::numeric_limits<float>::infinity();
    }
    return Vector3::Distance(transform().position(), Target->transform().position());
}

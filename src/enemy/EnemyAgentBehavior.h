#pragma once
// An enemy's per-frame brain: once the player has entered its trigger volume it looks for the player
// along a sight ray, opens closed doors its door ray meets, and runs the action of its current state.
// The first enemy of a GamePlay scene to attack fails the level; the "attack" preference is the latch.
#include <string>

#include "enemy/AgentState.h"
#include "enemy/UnityBase.h"
#include "platform/NavMeshAgent.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

class AnimatorHandler;
class Patrolling;
class States;

class EnemyAgentBehavior : public UnityBase {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    // What every frame reads comes first, so that an enemy's update touches few lines of it.
    // Player Detecting Raycasts
    SceneObject PlayerLookPoint;
    float PlayerLookDistance = 0;
    LayerMask PlayerLookLayerMask;

    // Non Player Detecting Raycasts
    SceneObject FrontLookPoint;
    float FrontLookDistance = 0;
    LayerMask FrontLookLayerMask;

    Handle<States> statesHandler;
    Handle<NavMeshAgent> AiControl;
    Handle<Patrolling> patrolling;
    Handle<AnimatorHandler> animHandler;
    SceneObject Target;
    float YLookOffset = 1;
    bool CanDetect = true;

    // Animator Values For Movements
    float IdleSpeed = 0;
    float WalkSpeed = 0.4f;
    float RunSpeed = 1;

    AgentState StartState = AgentState::Idle;
    SceneObject cameraShake;
    float AttackDistance = 0;
    std::string TargetTag = "Player";

    void Start() override;
    void Update() override;
    void FetchAhead() const override;
    void OnTriggerEnter(Collider& other) override;

    void SwitchState(AgentState state);
    void Alert_Enemy(const SceneObject& target);
    void ChaseState();
    void AttackState();
    float DistanceFromTarget();

    bool startDetection() const { return StartDetection; }

private:
    void SwitchStateByNumber(int state) { SwitchState(static_cast<AgentState>(state)); }
    void FetchFurther() const;
    void SightCheck(Transform& eye, const Transform::Pose& eyePose);
    void DoorCheck();
    void RunStateAction();
    void PatrolAction();
    void Attack();

    bool StartDetection = false;
    float CurrentSpeed = 0;
    // The last "Door" without a door behaviour that the door ray met, so the warning is not repeated each frame.
    SceneObject unopenableDoor;
    bool warnedNoTarget = false;
};

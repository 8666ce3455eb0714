#pragma once
// Walks the enemy back and forth along a path of waypoints (the path object's direct children, in
// child order) with its navigation agent, acting on each waypoint's task on arrival.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/NavMeshAgent.h"

class EnemyAgentBehavior;

class Patrolling : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<Patrolling> Instance;

    SceneObject PatrolPointsParent;
    // Arrival radius, measured in all three axes; the boundary counts as reached.
    float SwitchDistance = 0;
    bool CanPatrol = false;

    void Awake() override;
    void Start() override;

    void InitWayPoints(const SceneObject& PatrolPath);
    void ChangewayPoint(const SceneObject& patrol);
    void Patrol();
    void SwitchWayPoint();
    void StopPatrolling();
    void ResumePatrolling();

    int currentWayPointIndex() const { return CurrentWayPointIndex; }
    const SceneObject& currentWaypoint() const { return CurrentWaypoint; }

private:
    void AssignCurrentWaypoint(int Index);
    bool IsSwitchableDistance(Vector3 waypoint);
    bool ActOnTask(GameObject& reached);

    Handle<NavMeshAgent> AiControl;
    Handle<EnemyAgentBehavior> enemyController;
    std::vector<SceneObject> PatrolPoints;
    int CurrentWayPointIndex = 0;
    SceneObject CurrentWaypoint;
    bool IsGoingBack = false;
};

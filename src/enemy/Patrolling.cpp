#include "enemy/Patrolling.h"

#include <string>

#include "enemy/EnemyAgentBehavior.h"
#include "enemy/EnemyWayPointBehaviour.h"
#include "enemy/States.h"
#include "platform/Log.h"

const ComponentType& Patrolling::StaticType() {
    static const ComponentType type = ComponentType::Of<Patrolling>("Patrolling")
                                          .Field<&Patrolling::PatrolPointsParent>("PatrolPointsParent")
                                          .Field<&Patrolling::SwitchDistance>("SwitchDistance")
                                          .Field<&Patrolling::CanPatrol>("CanPatrol")
                                          .Method<&Patrolling::Patrol>("Patrol")
                                          .Method<&Patrolling::SwitchWayPoint>("SwitchWayPoint")
                                          .Method<&Patrolling::StopPatrolling>("StopPatrolling")
                                          .Method<&Patrolling::ResumePatrolling>("ResumePatrolling");
    return type;
}

void Patrolling::Awake() {
    if (!Instance) Instance = this;
}

void Patrolling::Start() {
    AiControl = gameObject().GetComponent<NavMeshAgent>();
    enemyController = gameObject().GetComponent<EnemyAgentBehavior>();
    if (PatrolPointsParent) InitWayPoints(PatrolPointsParent);
}

void Patrolling::InitWayPoints(const SceneObject& PatrolPath) {
    PatrolPoints.clear();
    for (GameObject* child : PatrolPath->children())
        if (!child->isDestroyed()) PatrolPoints.emplace_back(child);
    CanPatrol = !PatrolPoints.empty();
    if (!CanPatrol) return;
    // A new path shorter than the kept index: the index is kept in range (the last waypoint) and the author told.
    const int last = static_cast<int>(PatrolPoints.size()) - 1;
    if (CurrentWayPointIndex > last) {
        Log::Warning("Patrol path " + PatrolPath->Path() + " of " + gameObject().Path() + " has no waypoint " +
                     std::to_string(CurrentWayPointIndex) + "; continuing from waypoint " + std::to_string(last));
        CurrentWayPointIndex = last;
    }
    AssignCurrentWaypoint(CurrentWayPointIndex);
}

void Patrolling::ChangewayPoint(const SceneObject& patrol) {
    PatrolPointsParent = patrol;
    InitWayPoints(patrol);
}

// The waypoint's place is worked out once: the same place is checked and sent to the agent.
void Patrolling::Patrol() {
    Vector3 waypoint = CurrentWaypoint->transform().position();
    if (IsSwitchableDistance(waypoint)) {
        GameObject& reached = *CurrentWaypoint;
        Log::Message("wayPoint");
        SwitchWayPoint();
        if (!ActOnTask(reached)) return;
        waypoint = CurrentWaypoint->transform().position();
    }
    AiControl->SetDestination(waypoint);
    AiControl->isStopped = false;
}

// Returns whether the patrol step goes on to send the agent to the next waypoint.
bool Patrolling::ActOnTask(GameObject& reached) {
    const EnemyWayPointBehaviour* task = reached.GetComponent<EnemyWayPointBehaviour>();
    // A waypoint without its behaviour is passed through as a plain one, and the author told which.
    if (task == nullptr) {
        Log::Warning("Waypoint " + reached.Path() + " has no EnemyWayPointBehaviour; passing it as NONE");
        return true;
    }
    switch (task->TaskOnWayPoint) {
        case WayPointTask::WAIT:
            StopPatrolling();
            if (!IsInvoking("ResumePatrolling")) Invoke("ResumePatrolling", task->WaitTime);
            return false;
        case WayPointTask::STOP:
            StopPatrolling();
            return true;
        case WayPointTask::NONE:
        case WayPointTask::LOOK_FOR_SOMETHING:
            break;
    }
    return true;
}

// Back and forth: the turn at the last waypoint heads for the one before it, while the turn at the
// first keeps the first current, so it is reached twice there.
void Patrolling::SwitchWayPoint() {
    const int count = static_cast<int>(PatrolPoints.size());
    if (!IsGoingBack) {
        if (CurrentWayPointIndex + 1 < count) {
            AssignCurrentWaypoint(++CurrentWayPointIndex);
            return;
        }
        IsGoingBack = true;
    }
    if (CurrentWayPointIndex - 1 >= 0) {
        --CurrentWayPointIndex;
    } else {
        IsGoingBack = false;
        CurrentWayPointIndex = 0;
    }
    AssignCurrentWaypoint(CurrentWayPointIndex);
}

void Patrolling::StopPatrolling() {
    CanPatrol = false;
    AiControl->isStopped = true;
}

void Patrolling::ResumePatrolling() {
    // An empty path cannot be walked: patrol stays off (the enemy then idles) and the author is told.
    if (PatrolPoints.empty()) {
        Log::Warning("ResumePatrolling on " + gameObject().Path() + ": its patrol path has no waypoints");
    } else {
        CanPatrol = true;
    }
    enemyController->statesHandler->CurrentState(AgentState::Patrolling);
}

void Patrolling::AssignCurrentWaypoint(int Index) {
    const bool inRange = Index >= 0 && Index < static_cast<int>(PatrolPoints.size());
    CurrentWaypoint = inRange ? PatrolPoints[static_cast<std::size_t>(Index)] : SceneObject();
}

bool Patrolling::IsSwitchableDistance(Vector3 waypoint) {
    return Vector3::Distance(waypoint, transform().position()) <= SwitchDistance;
}

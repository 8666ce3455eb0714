#pragma once
// Sits on a waypoint of a patrol path and says what the enemy does on reaching it.
#include "enemy/WayPointTask.h"
#include "platform/Behaviour.h"

class EnemyWayPointBehaviour : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    WayPointTask TaskOnWayPoint = WayPointTask::NONE;
    // Amount of Wait on Waypoint: seconds of game time, for WAIT.
    float WaitTime = 0;
};

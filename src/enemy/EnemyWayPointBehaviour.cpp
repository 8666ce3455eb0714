/*
 * Registers the waypoint component under its class name, exposing its task and wait time as named
 * fields; the description is built once.
 */
#include "enemy/EnemyWayPointBehaviour.h"

const ComponentType& EnemyWayPointBehaviour::StaticType() {
    static const ComponentType type = ComponentType::Of<EnemyWayPointBehaviour>("EnemyWayPointBehaviour")
                                          .Field<&EnemyWayPointBehaviour::TaskOnWayPoint>("TaskOnWayPoint")
                                          .Field<&EnemyWayPointBehaviour::WaitTime>("WaitTime");
    return type;
}

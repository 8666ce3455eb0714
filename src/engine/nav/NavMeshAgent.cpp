// The navigation agent component: its content declaration, destinations and remaining distance.
#include "platform/NavMeshAgent.h"

#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
constexpr const char* kNotPlaced = "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";
}

const ComponentType& NavMeshAgent::StaticType() {
    static const ComponentType type = ComponentType::Of<NavMeshAgent>("NavMeshAgent")
                                          .Field<&NavMeshAgent::speed>("speed")
                                          .Field<&NavMeshAgent::angularSpeed>("angularSpeed")
                                          .Field<&NavMeshAgent::stoppingDistance>("stoppingDistance")
                                          .Field<&NavMeshAgent::isStopped>("isStopped")
                                          .Field<&NavMeshAgent::updateRotation>("updateRotation");
    return type;
}

void NavMeshAgent::OnEnable() {
    if (NavigationSystem* navigation = NavigationSystem::Active()) navigation->Add(*this);
}

void NavMeshAgent::OnDisable() {
    // An agent that is enabled again starts without a path and needs a new SetDestination.
    ResetPath();
    if (NavigationSystem* navigation = NavigationSystem::Active()) navigation->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // Refused without a log entry, unlike the failures below. A NaN would also make the distance
    // comparison with the current destination meaningless.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    NavigationSystem* navigation = NavigationSystem::Active();
    if (!isActiveAndEnabled() || navigation == nullptr || !navigation->hasMesh()) {
        Log::Error(kNotPlaced);
        return false;
    }
    // Asked again for where it is already going (a patrol does so every frame): keep the path.
    if (hasPath() && !partial_ && (target - destination_).SqrMagnitude() < 1e-6f) return true;
    // Reached for a new target, or when the current path is only partial: a partial path is
    // searched again on each call, even for the same target. The tolerance above is a squared
    // distance, so 1e-6 means 0.001 units.
    bool reaches = false;
    const int count = navigation->FindPath(transform().position(), target, corners_.data(), kMaxCorners, reaches);
    // A negative count is logged as an agent that is not on the mesh and leaves destination_
    // unchanged. A count of 0 is not logged: it is stored as having no path, and the call returns
    // false.
    if (count < 0) {
        Log::Error(kNotPlaced);
        return false;
    }
    destination_ = target;
    cornerCount_ = count;
    nextCorner_ = 0;
    partial_ = count > 0 && !reaches;
    return count > 0;
}

void NavMeshAgent::ResetPath() {
    cornerCount_ = 0;
    nextCorner_ = 0;
    partial_ = false;
    velocity_ = {};
}

// Moves the agent to the point found on the mesh, which may differ from the requested position. If
// none is found, both the position and the current path are left alone.
bool NavMeshAgent::Warp(Vector3 position) {
    NavigationSystem* navigation = NavigationSystem::Active();
    Vector3 onMesh;
    if (navigation == nullptr || !navigation->SamplePosition(position, 1.0f, onMesh)) return false;
    ResetPath();
    transform().SetPosition(onMesh);
    return true;
}

// Measures along the corners still ahead, not in a straight line: from (0,0,0) by (3,0,0) to
// (3,0,4) gives 3 + 4 = 7. It is also 0 without a path, so 0 alone does not prove arrival, and for
// a partial path it ends where the path does.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    float total = 0;
    Vector3 from = transform().position();
    for (int i = nextCorner_; i < cornerCount_; ++i) {
        total += Vector3::Distance(from, corners_[static_cast<std::size_t>(i)]);
        from = corners_[static_cast<std::size_t>(i)];
    }
    return total;
}

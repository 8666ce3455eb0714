#pragma once
// A character that walks the navigation mesh baked from the scene's static geometry. It moves in the
// navigation phase of the frame, along the path found when its destination was set.
// Disabled, it does not move, and SetDestination logs an error and is ignored. `isStopped` halts it on
// its path; clearing it resumes the same path.
#include <array>

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Vector3.h"

class NavMeshAgent : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    float speed = 3.5f;
    // Degrees per second the agent turns towards its direction of travel.
    float angularSpeed = 120.0f;
    // Arrival radius around the destination.
    float stoppingDistance = 0.0f;
    bool isStopped = false;
    bool updateRotation = true;

    // Finds a path from where the agent stands to the point of the mesh nearest `target`.
    // False (and no path) when the agent is disabled, off the mesh, or the target is nowhere near it.
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Places the agent on the mesh at once, dropping its path.
    bool Warp(Vector3 position);

    bool hasPath() const { return cornerCount_ > 0; }
    bool pathPending() const { return false; }
    Vector3 destination() const { return destination_; }
    // Distance left along the path; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;

    // Upper bound of path corners kept at once; longer paths are planned again on the way.
    static constexpr int kMaxCorners = 32;

private:
    friend class NavigationSystem;
    // What every frame reads comes before the corners, beside the settings above.
    int cornerCount_ = 0;
    int nextCorner_ = 0;
    bool partial_ = false;  // corners end before the destination: plan again on reaching the last
    Vector3 destination_{};
    Vector3 velocity_{};
    std::array<Vector3, kMaxCorners> corners_{};
};

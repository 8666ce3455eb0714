#pragma once
// Navigation on Detour: bakes the mesh from the scene's static geometry when a scene has loaded, finds
// paths, and moves the navigation agents in the navigation phase of the frame.
// Static geometry: solid colliders without a rigid body. Those marked as level geometry are the walkable
// surfaces; the others are obstacles whose footprint is not walkable. Props that move (doors) carry a
// kinematic rigid body so the bake leaves them out.
// Add it with engine.AddSystem(std::make_unique<NavigationSystem>()).
#include <memory>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/nav/NavMeshBuilder.h"
#include "platform/Vector3.h"

class dtNavMeshQuery;
class dtQueryFilter;
class Engine;
class NavMeshAgent;
class Transform;

class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The system of the running engine, or nullptr.
    static NavigationSystem* Active();
    // `engine`'s system, added on first use (before the first scene loads, so that scene is baked).
    static NavigationSystem& Of(Engine& engine);

    void OnSceneLoaded(Engine& engine) override;
    void OnNavigation(Engine& engine) override;

    // Bakes again from what is in the scene now; false when nothing walkable was found.
    bool Bake(Engine& engine);
    bool hasMesh() const { return mesh_ != nullptr; }
    NavBakeSettings settings;
    double lastBakeMilliseconds = 0;

    // The nearest point on the mesh within `reach` (horizontally; twice as far vertically).
    bool SamplePosition(Vector3 near, float reach, Vector3& onMesh) const;
    // Path corners from `from` to the mesh point nearest `to`, the start left out. `reachesEnd` is false
    // when the corners stop short (the target is cut off, or the path is longer than `capacity`).
    int FindPath(Vector3 from, Vector3 to, Vector3* corners, int capacity, bool& reachesEnd) const;

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

private:
    void Move(NavMeshAgent& agent, float dt);
    Vector3 Advance(NavMeshAgent& agent, Vector3 position, float budget);
    bool PlanOn(NavMeshAgent& agent, Vector3 position);
    static void Face(Transform& t, Vector3 moved, float maxDegrees);
    static void CollectGeometry(Engine& engine, NavGeometry& geometry);

    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;
    // Scratch for path searches, sized once.
    mutable std::vector<unsigned int> polys_;
    mutable std::vector<float> straight_;
    Engine* engine_ = nullptr;
    NavigationSystem* previous_ = nullptr;
};

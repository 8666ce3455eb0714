#pragma once
// Navigation on Detour: bakes the mesh from the scene's static geometry when a scene has loaded, finds
// paths, and moves the navigation agents in the navigation phase of the frame.
// Static geometry: solid colliders without a rigid body. Those marked as level geometry are the walkable
// surfaces; the others are obstacles whose footprint is not walkable. Props that move (doors) carry a
// kinematic rigid body so the bake leaves them out.
// Add it with engine.AddSystem(std::make_unique<NavigationSystem>()).
// Given a bake folder, a scene load takes its mesh from "<folder>/<scene>.navbake" when that matches the
// scene's geometry, and bakes at run time (saying so once) only when the file is missing or stale. Every
// mesh it has used is kept by geometry hash, so loading the same level again bakes and reads nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavMeshBuilder.h"
#include "platform/Vector3.h"

class dtNavMeshQuery;
class dtQueryFilter;
class Engine;
class NavMeshAgent;
class Transform;

class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(std::string bakeFolder = {});
    ~NavigationSystem() override;

    // The system of the running engine, or nullptr.
    static NavigationSystem* Active();
    // `engine`'s system, added on first use (before the first scene loads, so that scene is baked).
    static NavigationSystem& Of(Engine& engine);

    void OnSceneLoaded(Engine& engine) override;
    void OnNavigation(Engine& engine) override;

    // Bakes again from what is in the scene now; false when nothing walkable was found.
    bool Bake(Engine& engine);
    // The mesh for the scene now: from memory, from the bake folder, or baked (see above).
    bool Prepare(Engine& engine);
    // Stores every mesh made or read so far, one file per scene; false when writing failed.
    bool WriteBakes() const;
    // Scene loads so far whose mesh had to be baked (once per layout), and the layouts met.
    int bakedLoads = 0;
    int layoutCount() const { return static_cast<int>(kept_.size()); }
    bool hasMesh() const { return mesh_ != nullptr; }
    NavBakeSettings settings;
    double lastBakeMilliseconds = 0;  // time to make the current mesh, however it was made
    // Where the last scene's mesh came from.
    enum class Source { None, Memory, File, Baked };
    Source lastSource = Source::None;
    // How the stored bake compared with the scene when the mesh was made (Loaded when it matched).
    int lastFileState = 0;  // a NavBakeRead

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

    bool Use(NavMeshPtr mesh);
    struct Kept {
        std::string scene;
        NavBakeEntry entry;
    };

    std::string bakeFolder_;
    std::vector<Kept> kept_;
    std::vector<unsigned char> tile_;  // the current mesh's tile data
    std::uint64_t tileHash_ = 0;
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

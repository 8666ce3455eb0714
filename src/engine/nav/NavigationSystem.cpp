/*
 * Boxes are gathered from the scene's static colliders and turned into Detour tile data, and
 * agents then walk over the mesh made from it. Bake and Prepare differ in where the tile comes
 * from, but both leave it in tile_ and end in Use, which binds the one shared query to the mesh
 * and clears the agents' paths. Each navigation step runs Move per agent: Advance spends the
 * step's distance along the stored corners, and PlanOn calls FindPath again where a partial path
 * runs out. A null mesh_ means the query must not be used, so both query methods test it first.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/nav/NavBakeFile.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"

// The header declares polys_ without including Detour, and FindPath passes that same buffer to
// Detour as an array of dtPolyRef, so the two types must have one size.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "polygon references are kept as unsigned int");

namespace {
NavigationSystem* g_navigation = nullptr;
// Both limits can cut a long search short. FindPath then still returns the part found and reports
// that the end is not reached.
constexpr int kMaxPolys = 512;
constexpr int kMaxNodes = 4096;
// Half extents of the search boxes around a path's two ends. The start must lie within 1 m
// sideways and 2.5 m up or down of the mesh; the target is looser.
const float kStandingReach[3] = {1.0f, 2.5f, 1.0f};
const float kTargetReach[3] = {2.0f, 4.0f, 2.0f};

// Half extents of the box a collider's volume is baked as, in its object's rotated frame.
Vector3 BakedHalfExtents(const Collider& collider, Vector3 scale) {
    // A mirrored object has a negative scale, which would turn the extents inside out.
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (collider.shape()) {
        case Collider::Shape::Box: return Vector3::Scale(static_cast<const BoxCollider&>(collider).size, scale) * 0.5f;
        case Collider::Shape::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).radius * std::max(scale.x, std::max(scale.y, scale.z));
            return {r, r, r};
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            // The box encloses the capsule with its round ends. With radius 0.5, height 2,
            // direction 1 and scale (1, 2, 1), half starts as (0.5, 1, 0.5), along is 1, and
            // half.y becomes 2. A height below twice the radius counts as a sphere's.
            Vector3 half = scale * capsule.radius;
            const float along = std::max(capsule.radius, capsule.height * 0.5f);
            if (capsule.direction == 0) half.x = along * scale.x;
            else if (capsule.direction == 2) half.z = along * scale.z;
            else half.y = along * scale.y;
            return half;
        }
        case Collider::Shape::Character: break;  // moves: never baked
    }
    return {};
}

// Characters, agents and anything on a rigid body move, so they are not part of the level.
bool IsStaticSolid(const Collider& collider) {
    if (!collider.enabled() || collider.isTrigger || collider.shape() == Collider::Shape::Character) return false;
    // The walk starts at the collider's own object and climbs to the root, so colliders on the
    // children of an agent are left out too. A disabled agent component still counts.
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent())
        if (o->GetComponent<NavMeshAgent>() != nullptr) return false;
    return collider.attachedRigidbody() == nullptr;
}
}  // namespace

NavigationSystem::NavigationSystem(std::string bakeFolder)
    : bakeFolder_(std::move(bakeFolder)),
      query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      filter_(std::make_unique<dtQueryFilter>()) {
    polys_.resize(kMaxPolys);
    // Three floats per point, with one point more than an agent can hold: Detour also returns the
    // start, which FindPath drops.
    straight_.resize(3 * (NavMeshAgent::kMaxCorners + 1));
    agents_.reserve(256);
    filter_->setIncludeFlags(0xffff);
    // The newest system becomes the global one and remembers the one before, which the destructor
    // puts back if this one is still in front.
    previous_ = g_navigation;
    g_navigation = this;
    engine_ = Engine::Current();
    if (engine_ == nullptr) return;
    // Agents that were switched on before this system existed are picked up here.
    for (GameObject* object : engine_->objects())
        if (object->activeInHierarchy())
            if (auto* agent = object->GetComponent<NavMeshAgent>(); agent && agent->enabled()) Add(*agent);
}

NavigationSystem::~NavigationSystem() {
    if (g_navigation == this) g_navigation = previous_;
}

NavigationSystem* NavigationSystem::Active() {
    // A system that belongs to another engine than the current one is not handed out.
    return g_navigation != nullptr && g_navigation->engine_ == Engine::Current() ? g_navigation : nullptr;
}

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<NavigationSystem>([] { return std::make_unique<NavigationSystem>(); });
}

// ---- Baking -----------------------------------------------------------------------------------

void NavigationSystem::OnSceneLoaded(Engine& engine) {
    // Without a folder each load bakes afresh: Bake neither looks in kept_ nor adds to it.
    if (bakeFolder_.empty()) Bake(engine);
    else Prepare(engine);
}

void NavigationSystem::CollectGeometry(Engine& engine, NavGeometry& geometry) {
    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider == nullptr || !IsStaticSolid(*collider)) continue;
            const Transform& t = object->transform();
            const Vector3 half = BakedHalfExtents(*collider, t.lossyScale());
            const Vector3 centre = collider->worldCenter();
            const Quaternion rotation = t.rotation();
            float corners[8][3];
            for (int i = 0; i < 8; ++i) {
                // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
                // is binary 101, so it lies at +x, -y, +z before rotation.
                const Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
                const Vector3 world = centre + rotation * local;
                corners[i][0] = world.x;
                corners[i][1] = world.y;
                corners[i][2] = world.z;
            }
            geometry.AddBox(corners, !collider->levelGeometry);
        }
    }
}

// Takes ownership of the mesh; null clears the current one. The query holds a plain pointer to its
// mesh, so after a null or failed one it must stay unused until the next successful init. Paths
// are reset in either case, because their corners were found on the old mesh.
bool NavigationSystem::Use(NavMeshPtr mesh) {
    mesh_ = std::move(mesh);
    if (mesh_ && dtStatusFailed(query_->init(mesh_.get(), kMaxNodes))) mesh_.reset();
    for (NavMeshAgent* agent : agents_) agent->ResetPath();
    return mesh_ != nullptr;
}

bool NavigationSystem::Bake(Engine& engine) {
    const auto began = std::chrono::steady_clock::now();
    NavGeometry geometry;
    CollectGeometry(engine, geometry);
    tile_ = BakeNavTile(geometry, settings);
    tileHash_ = NavBakeHash(geometry, settings);
    const bool made = Use(NavMeshFromTile(tile_));
    // Tells how the mesh was sought, not whether it was made: a failed bake of non-empty geometry
    // also counts as Baked.
    lastSource = geometry.empty() ? Source::None : Source::Baked;
    lastBakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return made;
}

bool NavigationSystem::Prepare(Engine& engine) {
    const auto began = std::chrono::steady_clock::now();
    NavGeometry geometry;
    CollectGeometry(engine, geometry);
    // Stays at Loaded when no file is consulted, as for an empty scene or a mesh from memory.
    lastFileState = static_cast<int>(NavBakeRead::Loaded);
    if (geometry.empty()) {
        tile_.clear();
        lastSource = Source::None;
        return Use(nullptr);
    }
    const std::uint64_t hash = NavBakeHash(geometry, settings);
    const std::string scene = engine.activeSceneName();
    // The scene name must match as well as the hash. Two scenes with the same layout get an entry
    // each, so WriteBakes can put the layout in both files.
    auto kept = std::find_if(kept_.begin(), kept_.end(),
                             [&](const Kept& k) { return k.entry.hash == hash && k.scene == scene; });
    if (kept != kept_.end()) {
        lastSource = Source::Memory;
        tile_ = kept->entry.tile;
    } else {
        const std::string path = NavBakePath(bakeFolder_, scene);
        const NavBakeRead read = ReadNavBake(path, hash, tile_);
        lastFileState = static_cast<int>(read);
        if (read == NavBakeRead::Loaded) {
            lastSource = Source::File;
        } else {
            tile_ = BakeNavTile(geometry, settings);
            lastSource = Source::Baked;
            // Named within its folder: the text is the same wherever the content lives, as traces compare.
            engine.Write(LogLevel::Message, "Navigation bake " + NavBakePath("nav", scene) + " is " +
                                                NavBakeReadName(read) +
                                                ": baked at run time (tools/navbake/rebake.sh stores it)");
        }
        kept_.push_back({scene, {hash, tile_}});
    }
    tileHash_ = hash;
    NavMeshPtr mesh = NavMeshFromTile(tile_);
    // A tile baked in this same call is not tried a second time.
    if (!mesh && lastSource != Source::Baked) {  // a bake Detour refuses is made again
        tile_ = BakeNavTile(geometry, settings);
        lastSource = Source::Baked;
        mesh = NavMeshFromTile(tile_);
    }
    const bool made = Use(std::move(mesh));
    bakedLoads += lastSource == Source::Baked;
    lastBakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return made;
}

bool NavigationSystem::WriteBakes() const {
    if (bakeFolder_.empty()) return false;
    std::vector<std::string> scenes;
    for (const Kept& kept : kept_)
        if (std::find(scenes.begin(), scenes.end(), kept.scene) == scenes.end()) scenes.push_back(kept.scene);
    bool written = true;
    for (const std::string& scene : scenes) {
        std::vector<NavBakeEntry> entries;
        for (const Kept& kept : kept_)
            if (kept.scene == scene) entries.push_back(kept.entry);
        // The write stands left of the && so that it runs for the later scenes even after one has
        // failed.
        written = WriteNavBake(NavBakePath(bakeFolder_, scene), entries) && written;
    }
    return written;
}

// ---- Queries ----------------------------------------------------------------------------------

bool NavigationSystem::SamplePosition(Vector3 near, float reach, Vector3& onMesh) const {
    if (!mesh_) return false;
    const float extents[3] = {reach, reach * 2, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    const float centre[3] = {near.x, near.y, near.z};
    // Detour reports success with a zero reference when no polygon lies in the box, so both are
    // tested. onMesh is left untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, filter_.get(), &ref, nearest)) || ref == 0) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Returns -1 without a mesh or when the start is off it, 0 when the target is off it or the search
// fails, and otherwise the number of corners written. The query and the scratch buffers are
// shared, so calls must not overlap although the method is const.
int NavigationSystem::FindPath(Vector3 from, Vector3 to, Vector3* corners, int capacity, bool& reachesEnd) const {
    reachesEnd = false;
    if (!mesh_) return -1;
    const float start[3] = {from.x, from.y, from.z};
    const float target[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    query_->findNearestPoly(start, kStandingReach, filter_.get(), &startRef, startPoint);
    if (startRef == 0) return -1;
    query_->findNearestPoly(target, kTargetReach, filter_.get(), &endRef, endPoint);
    if (endRef == 0) return 0;
    dtPolyRef* polys = polys_.data();
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, startPoint, endPoint, filter_.get(), polys, &polyCount, kMaxPolys);
    if (dtStatusFailed(status) || polyCount == 0) return 0;
    // Two checks, because a search can end early in two ways: Detour flags a partial result when
    // it could not get to the end polygon, while a corridor longer than kMaxPolys is cut and so
    // ends on another polygon.
    reachesEnd = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The end point moves onto the last polygon of the corridor, so that the corners lead to a
    // place the corridor contains.
    if (!reachesEnd) query_->closestPointOnPoly(polys[polyCount - 1], endPoint, endPoint, nullptr);
    // One slot more for the start point: a capacity of 4 gives room for 5. The smaller limit keeps
    // Detour within straight_.
    const int room = std::min(capacity, NavMeshAgent::kMaxCorners) + 1;
    float* straight = straight_.data();
    int count = 0;
    query_->findStraightPath(startPoint, endPoint, polys, polyCount, straight, nullptr, nullptr, &count, room);
    // A path that fits exactly also counts as cut short, since the count alone cannot tell the two
    // apart.
    if (count == room) reachesEnd = false;  // more corners than fit: the walker plans again at the last one
    int written = 0;
    for (int i = 1; i < count; ++i) corners[written++] = {straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]};
    return written;
}

// ---- Agents -----------------------------------------------------------------------------------

void NavigationSystem::Add(NavMeshAgent& agent) {
    // An agent listed twice would be moved twice in one step.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::OnNavigation(Engine& engine) {
    const float dt = static_cast<float>(engine.scaledStep());
    // Move divides by the step, so a paused frame must end here.
    if (dt <= 0) return;
    // With thousands of agents each one's component and object are far apart in memory: ask for the
    // component a few agents ahead, and for the object's transform once that component has come.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* agent = reinterpret_cast<const char*>(agents_[i + kAhead]);
            __builtin_prefetch(agent);
            __builtin_prefetch(agent + 64);  // its path state follows the settings
        }
        // Reading gameObject() touches the component, which was asked for four turns earlier:
        // agent 12's component is requested at i = 4 and its transform at i = 8.
        if (i + kAhead / 2 < count) __builtin_prefetch(&agents_[i + kAhead / 2]->gameObject().transform());
        Move(*agents_[i], dt);
    }
}

void NavigationSystem::Move(NavMeshAgent& agent, float dt) {
    // Cleared first, so an agent that stops or has no path reports no speed.
    agent.velocity_ = {};
    if (agent.isStopped || !agent.hasPath() || !agent.isActiveAndEnabled()) return;
    Transform& t = agent.transform();
    const Vector3 start = t.position();
    const Vector3 position = Advance(agent, start, agent.speed * dt);
    t.SetPosition(position);
    agent.velocity_ = (position - start) / dt;
    if (agent.updateRotation) Face(t, position - start, agent.angularSpeed * dt);
}

// Walks `budget` metres along the agent's corners from `position`, stopping short of the destination
// by the stopping distance.
Vector3 NavigationSystem::Advance(NavMeshAgent& agent, Vector3 position, float budget) {
    // With corners 1 m and then 2 m apart, a stopping distance of 0.5 and a budget of 1.5, the
    // first turn spends 1 to reach the corner. The second finds 1.5 to travel but only 0.5 left,
    // and returns part way.
    while (budget > 0 && agent.nextCorner_ < agent.cornerCount_) {
        const bool last = agent.nextCorner_ == agent.cornerCount_ - 1;
        const Vector3 corner = agent.corners_[static_cast<std::size_t>(agent.nextCorner_)];
        // The end of a partial path is not the destination, so the agent walks right up to it
        // before planning on.
        const float stopShort = last && !agent.partial_ ? agent.stoppingDistance : 0.0f;
        const float distance = Vector3::Distance(position, corner);
        const float travel = distance - stopShort;
        if (travel > budget) return position + (corner - position) / distance * budget;
        if (travel > 0) position += (corner - position) / distance * travel;
        // Inside the stopping distance travel is negative, and subtracting it would add to the
        // budget.
        budget -= std::max(0.0f, travel);
        ++agent.nextCorner_;
        // PlanOn refills the corners and starts again at index 0, so what is left of the budget is
        // spent on the new path in the same step.
        if (last && !PlanOn(agent, position)) break;
    }
    return position;
}

// At the last corner: a path that was cut short is planned on from here; otherwise the agent arrived.
bool NavigationSystem::PlanOn(NavMeshAgent& agent, Vector3 position) {
    bool reaches = false;
    const int more = agent.partial_ ? FindPath(position, agent.destination_, agent.corners_.data(),
                                               NavMeshAgent::kMaxCorners, reaches)
                                    : 0;
    // A target that is cut off keeps giving the same nearest point. Without 5 cm of progress the
    // path is dropped, or the agent would search again without end.
    const bool progress =
        more > 0 && Vector3::Distance(position, agent.corners_[static_cast<std::size_t>(more - 1)]) > 0.05f;
    agent.cornerCount_ = progress ? more : 0;
    agent.nextCorner_ = 0;
    agent.partial_ = progress && !reaches;
    return progress;
}

// Turns towards the way it moved, at most `maxDegrees`.
void NavigationSystem::Face(Transform& t, Vector3 moved, float maxDegrees) {
    // Height is ignored so that slopes do not tilt the agent. The limit below is on the squared
    // length, so moves under 0.1 mm give no direction.
    moved.y = 0;
    if (moved.SqrMagnitude() < 1e-8f) return;
    const Quaternion facing = Quaternion::LookRotation(moved.Normalized());
    const Quaternion current = t.rotation();
    const float angle = Quaternion::Angle(current, facing);
    // The share of the turn is the limit over the angle: 6 of 90 degrees is about 0.067. An angle
    // of zero takes the first branch and is never divided by.
    t.SetRotation(angle <= maxDegrees ? facing : Quaternion::Slerp(current, facing, maxDegrees / angle));
}

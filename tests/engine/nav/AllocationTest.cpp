// Counts heap allocations, Bullet's and Detour's own included, over many frames of a level in play:
// the physics and navigation phases must allocate nothing once warmed up.
#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>

#include <new>

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Debug.h"
#include "platform/FirstPersonController.h"
#include "platform/NavMeshAgent.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {
// Bullet and Detour allocate through their own hooks: send them through operator new, which the
// shared counter sees. Installed before any test makes a world, so frees always match.
void* ThroughNew(std::size_t size) { return ::operator new(size ? size : 1); }
void ThroughDelete(void* p) { ::operator delete(p); }
void* DetourThroughNew(std::size_t size, dtAllocHint) { return ThroughNew(size); }
const bool g_hooked = [] {
    btAlignedAllocSetCustom(ThroughNew, ThroughDelete);
    dtAllocSetCustom(DetourThroughNew, ThroughDelete);
    return true;
}();
}  // namespace

namespace {
// Walks the player forward and back through the triggers, flipping every two seconds.
class Pacing : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Pacing>("Pacing");
        return type;
    }
    void Update() override {
        elapsed += Time::deltaTime();
        gameObject().GetComponent<FirstPersonController>()->input.move = {0, static_cast<int>(elapsed / 2) % 2 ? -1.0f : 1.0f};
    }
    void OnTriggerEnter(Collider&) override { ++entries; }
    void OnTriggerExit(Collider&) override { ++exits; }
    float elapsed = 0;
    int entries = 0, exits = 0;
};

// An enemy: patrols between two points, casting its sight and door rays every frame.
class Patroller : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Patroller>("Patroller");
        return type;
    }
    void Update() override {
        NavMeshAgent& agent = *gameObject().GetComponent<NavMeshAgent>();
        if (!agent.hasPath()) {
            target = 1 - target;
            ++turns;
        }
        agent.SetDestination(points[target]);
        const Vector3 eye = transform().position() + Vector3{0, 1.5f, 0};
        RaycastHit hit;
        Physics::Raycast(eye, player - eye, hit, 30, Physics::DefaultRaycastLayers);
        Physics::Raycast(eye, transform().forward(), hit, 2, Physics::DefaultRaycastLayers);
        Debug::DrawRay(eye, transform().forward() * 2, Color(0, 1, 0, 1));
    }
    Vector3 points[2], player;
    int target = 0, turns = 0;
};
}  // namespace

class PlayAllocationTest : public EngineFixture {
protected:
    GameObject& Inactive(const char* name, Vector3 position) {
        GameObject& object = Object(name, nullptr, false);
        object.transform().SetPosition(position);
        return object;
    }
    void Box(const char* name, Vector3 position, Vector3 size, bool trigger, bool level) {
        GameObject& object = Inactive(name, position);
        BoxCollider& box = Add<BoxCollider>(object);
        box.size = size;
        box.isTrigger = trigger;
        box.levelGeometry = level;
        object.SetActive(true);
    }
};

TEST_F(PlayAllocationTest, PhysicsAndNavigationAllocateNothingPerFrame) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    // The counter sees the libraries' own allocators.
    AllocationCounter::Start();
    btAlignedFree(btAlignedAlloc(64, 16));
    dtFree(dtAlloc(64, DT_ALLOC_TEMP));
    ASSERT_EQ(AllocationCounter::Stop(), 2);

    engine->AddSystem(std::make_unique<PhysicsWorld>());
    NavigationSystem& navigation = engine->AddSystem(std::make_unique<NavigationSystem>());
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false, true);
    for (int i = 0; i < 40; ++i) Box("Crate", {-18.0f + i * 0.9f, 1, 15}, {0.5f, 2, 0.5f}, false, false);
    for (int i = 0; i < 3; ++i) Box("Zone", {0, 1, -2.0f + 2 * i}, {4, 2, 0.5f}, true, false);
    for (int i = 0; i < 5; ++i) {
        GameObject& crate = Inactive("Falling", {-10.0f + i, 3, -10});
        Add<Rigidbody>(crate);
        Add<SphereCollider>(crate);
        crate.SetActive(true);
    }
    GameObject& player = Inactive("Player", {0, 1, -6});
    Add<CharacterController>(player);
    Add<FirstPersonController>(player);
    Pacing& pacing = Add<Pacing>(player);
    Object("Camera", &player);
    player.SetActive(true);
    ASSERT_TRUE(navigation.Bake(*engine));
    std::vector<Patroller*> enemies;
    for (int i = 0; i < 20; ++i) {
        GameObject& nun = Inactive("Nun", {-15.0f + i * 1.5f, 0, 8});
        Add<NavMeshAgent>(nun);
        Patroller& patrol = Add<Patroller>(nun);
        patrol.points[0] = {-15.0f + i * 1.5f, 0, 8};
        patrol.points[1] = {15.0f - i * 1.5f, 0, -14};
        patrol.player = {0, 1, 0};
        nun.SetActive(true);
        enemies.push_back(&patrol);
    }

    Step(300);  // warm-up: first paths, contact pairs, list capacities
    const int entriesBefore = pacing.entries;
    const int turnsBefore = enemies[0]->turns;
    AllocationCounter::Start();
    Step(900);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_GT(pacing.entries, entriesBefore + 6);  // the player kept crossing the triggers
    EXPECT_GE(pacing.exits, pacing.entries - 3);
    EXPECT_GT(enemies[0]->turns, turnsBefore);     // and the enemies kept patrolling
}

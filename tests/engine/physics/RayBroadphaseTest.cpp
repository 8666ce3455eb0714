// The ray tree must let a ray meet exactly the proxies Bullet's own walk meets, and must rank fixed
// leaves as that walk does, whatever the fixed set went through: rows of walls inserted in order (the
// list-like tree), coplanar floor tiles (equally near hits), proxies moved out, destroyed and settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/RayBroadphase.h"

using physics_detail::RayBroadphase;
using physics_detail::RayWalker;

namespace {
struct Met {
    const btBroadphaseProxy* proxy;
    const btDbvtNode* leaf;  // the fixed-set leaf, or nullptr from the dynamic set
    bool operator<(const Met& other) const { return proxy < other.proxy; }
};

// Set up as the engine's nearest-hit ray is, and writes down what the walk reports, in order.
class Recorder : public RayWalker {
public:
    Recorder(const btVector3& from, const btVector3& to) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* dbvt = static_cast<const btDbvtProxy*>(proxy);
        met.push_back({proxy, dbvt->stage == btDbvtBroadphase::STAGECOUNT ? dbvt->leaf : nullptr});
        return true;
    }
    void processFixed(const btDbvtProxy& proxy) override { met.push_back({&proxy, proxy.leaf}); }
    std::vector<Met> met;
};

class RayBroadphaseTest : public testing::Test {
protected:
    RayBroadphaseTest() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        world.setForceUpdateAllAabbs(false);  // as the engine's world: what sleeps keeps its box
    }
    ~RayBroadphaseTest() override {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    btCollisionObject& Box(btVector3 centre, btVector3 half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
        return *objects.back();
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) world.performDiscreteCollisionDetection();
    }

    // Every ray meets the same proxies both ways, and the fixed leaves it meets are ranked as Bullet met them.
    void ExpectSameWalks(std::mt19937& random, int rays) {
        std::uniform_real_distribution<float> place(-5, 105), height(-1, 4), length(0.5f, 150);
        std::uniform_int_distribution<int> axis(0, 5);
        for (int r = 0; r < rays; ++r) {
            btVector3 from(place(random), height(random), place(random));
            btVector3 direction(place(random) - 50, height(random) - 1.5f, place(random) - 50);
            if (r % 3 == 0) {  // along an axis: the zero components take Bullet's large inverse
                direction.setZero();
                direction[axis(random) % 3] = axis(random) < 3 ? 1 : -1;
            }
            if (r % 7 == 0) direction.setY(0);  // level with the floor tiles' tops when from is
            if (r % 11 == 0) {  // climbing so little from height 0 that its inverse is infinite
                from.setY(0);
                direction.setY(1e-40f);
            }
            const btVector3 to = from + direction.normalized() * length(random);
            Recorder bullet(from, to), ours(from, to);
            broadphase.btDbvtBroadphase::rayTest(from, to, bullet);
            broadphase.WalkRay(from, to, ours);
            std::vector<Met> expected = bullet.met, actual = ours.met;
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
            ASSERT_EQ(actual.size(), expected.size()) << "ray " << r;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                ASSERT_EQ(actual[i].proxy, expected[i].proxy) << "ray " << r;
                ASSERT_EQ(actual[i].leaf, expected[i].leaf) << "ray " << r;
            }
            for (std::size_t a = 0; a < bullet.met.size(); ++a) {
                for (std::size_t b = 0; b < bullet.met.size(); ++b) {
                    if (a == b || !bullet.met[a].leaf || !bullet.met[b].leaf) continue;
                    ASSERT_EQ(RayBroadphase::VisitedAfter(bullet.met[a].leaf, bullet.met[b].leaf), a > b) << "ray " << r;
                }
            }
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    RayBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};
}  // namespace

TEST_F(RayBroadphaseTest, RaysMeetWhatBulletsWalkMeetsInItsOrder) {
    for (int i = 0; i < 10; ++i)  // walls in order along x, then overlapping coplanar floor tiles
        Box({10.0f * static_cast<float>(i) + 7, 1, 50}, {0.1f, 1, 45});
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            Box({10.0f * static_cast<float>(i) + 5, -0.1f, 10.0f * static_cast<float>(j) + 5}, {6, 0.1f, 6});
    btCollisionObject& mover = Box({50, 1, 50}, {0.5f, 1, 0.5f});
    Settle();
    ASSERT_EQ(broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves, 0);
    auto move = [&](float z) {
        mover.getWorldTransform().setOrigin({50, 1, z});
        world.updateSingleAabb(&mover);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"settled", [] {}},
        {"the mover leaves the fixed set", [&] { move(51); }},
        {"and keeps moving", [&] {
             move(52);
             world.performDiscreteCollisionDetection();
         }},
        {"a fixed wall goes", [&] {
             world.removeCollisionObject(objects[3].get());
             objects.erase(objects.begin() + 3);
         }},
        {"a pillar comes", [&] { Box({33, 1, 33}, {1, 2, 1}); }},
        {"everything settles again, in a tree Bullet goes on reshaping", [&] {
             for (int step = 0; step < 20; ++step) world.performDiscreteCollisionDetection();
         }},
    };
    std::mt19937 random(20);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        ExpectSameWalks(random, 300);
    }
}

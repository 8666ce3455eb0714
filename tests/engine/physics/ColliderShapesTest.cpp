// Colliders are placed from poses read in one walk up the hierarchy, with the ancestors' poses kept
// over a sync pass; both must give exactly what the transforms themselves say.
#include "engine/physics/ColliderShapes.h"
#include "support/EngineFixture.h"

using physics_detail::PoseMemo;
using physics_detail::PoseOf;
using physics_detail::WorldPose;

namespace {
void ExpectSame(const WorldPose& pose, const Transform& t, const std::string& name) {
    EXPECT_EQ(pose.position, t.position()) << name;
    EXPECT_EQ(pose.rotation, t.rotation()) << name;
    EXPECT_EQ(pose.scale, t.lossyScale()) << name;
}
}  // namespace

class ColliderShapesTest : public EngineFixture {};

TEST_F(ColliderShapesTest, PosesMatchTheTransformsWithAndWithoutTheKeptAncestors) {
    GameObject& level = Object("Level");
    level.transform().SetLocalPosition({3, 0.5f, -2});
    level.transform().SetLocalEulerAngles({0, 37, 0});
    level.transform().SetLocalScale({2, 1, 0.5f});
    GameObject& room = Object("Room", &level);
    room.transform().SetLocalPosition({1, 2, 3});
    room.transform().SetLocalEulerAngles({10, -70, 5});
    GameObject& door = Object("Door", &room);
    door.transform().SetLocalPosition({0.5f, 0, 4});
    door.transform().SetLocalEulerAngles({0, 90, 0});
    door.transform().SetLocalScale({1, 3, 1});
    GameObject& reach = Object("Reach", &door);
    reach.transform().SetLocalPosition({0, 1, 0.25f});
    GameObject& lamp = Object("Lamp", &room);
    lamp.transform().SetLocalPosition({-2, 2.5f, 0});
    GameObject& stairs = Object("Stairs", &level);
    stairs.transform().SetLocalEulerAngles({45, 0, 0});
    GameObject& loose = Object("Loose");
    loose.transform().SetLocalPosition({7, 8, 9});
    const std::vector<GameObject*> order = {&reach, &door, &lamp, &stairs, &loose, &room, &level, &reach};

    PoseMemo memo;
    for (int pass = 0; pass < 2; ++pass) {
        memo.Clear();
        for (GameObject* object : order) {
            ExpectSame(PoseOf(object->transform()), object->transform(), object->name());
            ExpectSame(memo.Of(object->transform()), object->transform(), object->name() + " (kept ancestors)");
        }
        // Between passes something moves: a cleared memo must not serve the old pose.
        room.transform().SetLocalPosition({-4, 0, 1});
        door.transform().SetLocalEulerAngles({0, 15, 0});
    }
}

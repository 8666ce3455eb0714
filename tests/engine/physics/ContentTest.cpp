// Physics components and layer masks as scene files set them.
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "platform/LayerMask.h"

namespace {
// Stands in for a game script whose layer mask is filled in from a scene file.
class Looker : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Looker>("Looker").Field<&Looker::SightMask>("SightMask");
        return type;
    }
    LayerMask SightMask;
};
}  // namespace

TEST_F(PhysicsFixture, SceneFilesBuildCollidersThatRaysMeetAndSetLayerMasks) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/scenes");
    std::ofstream(dir.path() + "/scenes/GamePlay.json") << R"({"objects": [
        {"name": "Wall", "layer": 8, "position": [0, 0, 5], "components": [
            {"type": "BoxCollider", "fields": {"size": [4, 2, 0.5], "levelGeometry": true}}]},
        {"name": "Nun", "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 2}},
            {"type": "Looker", "fields": {"SightMask": 256}}]}]})";
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    // The scene names a "Looker", so its type has to be registered before the load.
    registry.Add(Looker::StaticType());
    SceneLoader loader(dir.path(), registry);
    engine->SetSceneSource(&loader);
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    RaycastHit hit;
    // 256 is 1 << 8, so the ray looks at layer 8, where the Wall is. The Wall is 0.5 thick and
    // centred at 5, which puts its near face at 4.75.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, engine->Find("Nun")->GetComponent<Looker>()->SightMask));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    // Starts outside the Nun's capsule of radius 2 and looks back at it, away from the Wall. The
    // hit also shows that the trigger collider was tied to the Rigidbody on the same object.
    EXPECT_TRUE(Physics::Raycast({0, 0, 3}, {0, 0, -1}, hit, 10));
    EXPECT_EQ(hit.rigidbody, engine->Find("Nun")->GetComponent<Rigidbody>());
}

#include "enemy/NurseHandler.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"
#include "world/DoorsOpen.h"
#include "world/GamePlayStage.h"

class NurseHandlerTest : public GamePlayStage {
protected:
    GameObject& Door(const std::string& name, float z) {
        // Created inactive, so that position, collider size and body are set before the door is
        // switched on.
        GameObject& door = Object(name, nullptr, false);
        door.SetTag("Door");
        door.transform().SetPosition({0, 0, z});
        Add<BoxCollider>(door).size = {1, 2, 0.1f};
        Add<Rigidbody>(door).isKinematic = true;  // a moving prop, as door prefabs carry
        door.SetActive(true);
        return door;
    }
};

// The ray asks again every frame while it meets the door; the door slides up out of it and stays open.
TEST_F(NurseHandlerTest, TheNursesRayKeepsOpeningTheDoorAheadUntilItNoLongerMeetsIt) {
    Add<NurseHandler>(Object("Nurse"));
    GameObject& door = Door("Door", 1.5f);
    DoorsOpen& opener = Add<DoorsOpen>(door);
    opener.OpenValue = {0, 3, 1.5f};
    Begin();
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(10);
    // Begin started one tween and each of the ten frames adds another, which gives 11.
    EXPECT_EQ(Tweens::ActiveCount(), 11);
    // The tweens overlap but share one end value, so the door settles there and none is left
    // running.
    RunSeconds(4);
    EXPECT_NEAR(Vector3::Distance(door.transform().position(), {0, 3, 1.5f}), 0, 1e-3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// What counts is the object that owns the hit collider: a leaf tagged "Door" below an untagged body.
TEST_F(NurseHandlerTest, TheDoorIsTheObjectOwningTheHitColliderNotItsBody) {
    Add<NurseHandler>(Object("Nurse"));
    GameObject& body = Object("Gate", nullptr, false);
    body.transform().SetPosition({0, 0, 1.5f});
    Add<Rigidbody>(body).isKinematic = true;
    GameObject& leaf = Object("Leaf", &body);
    leaf.SetTag("Door");
    Add<BoxCollider>(leaf).size = {1, 2, 0.1f};
    Add<DoorsOpen>(leaf).OpenValue = {0, 3, 0};
    body.SetActive(true);
    Begin();
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(NurseHandlerTest, ReachesTwoUnitsOnlyAndReportsADoorItCannotOpen) {
    Add<NurseHandler>(Object("Nurse"));
    // The near face is at z 2.45, beyond the reach of two units.
    Add<DoorsOpen>(Door("FarDoor", 2.5f)).OpenValue = {0, 3, 2.5f};
    Begin();
    Step(5);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    GameObject& bare = Door("BareDoor", 1);
    // The bare door is in reach for twenty frames, yet it is reported once.
    Step(20);
    int warnings = 0;
    for (const std::string& text : Messages(LogLevel::Warning)) warnings += text.find("has no DoorsOpen") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged("Door " + bare.Path() + " met by Nurse has no DoorsOpen", LogLevel::Warning));
}

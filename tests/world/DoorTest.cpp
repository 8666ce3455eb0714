#include <vector>

#include "platform/AudioSource.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "world/DoorBehaviour.h"
#include "world/DoorsOpen.h"
#include "world/GamePlayStage.h"
#include "world/PersonalTween.h"

class DoorTest : public GamePlayStage {
protected:
    // A door swinging from 0 to 90 degrees about Y at 45 degrees per second, half a second after each request.
    DoorBehaviour& SwingDoor() {
        GameObject& door = Object("Door");
        tween = &Add<PersonalTween>(door);
        tween->TargetVector = {0, 90, 0};
        tween->Speed = 45;
        tween->Delay = 0.5f;
        Add<AudioSource>(door);
        DoorBehaviour& behaviour = Add<DoorBehaviour>(door);
        behaviour.DoorOpeningSound = Clip("Creak");
        Begin();
        return behaviour;
    }
    // Needs tween to be set, by SwingDoor() or by the test itself.
    float Yaw() const { return tween->transform().localEulerAngles().y; }
    PersonalTween* tween = nullptr;
};

TEST_F(DoorTest, APersonalTweenDoorSwingsOpenAfterItsDelayAndBackOnClose) {
    DoorBehaviour& door = SwingDoor();
    door.Open();
    EXPECT_TRUE(door.IsOpen);  // at the request, not when the motion ends
    EXPECT_EQ(PlayedEffects("Door"), std::vector<std::string>{"Creak"});
    // Still inside the half-second delay, so the door has not moved.
    RunSeconds(0.45);
    EXPECT_FLOAT_EQ(Yaw(), 0);
    // Now 1.55 seconds after the request: 1.05 seconds of motion at 45 degrees per second is
    // 47.25.
    RunSeconds(0.1 + 1.0);
    EXPECT_NEAR(Yaw(), 47.25, 0.8);  // 63 frames of motion at 45 degrees per second
    // In total 2.25 seconds of motion would reach 101.25 degrees, so a yaw of 90 shows that the
    // swing stops at its target.
    RunSeconds(1.2);
    EXPECT_NEAR(Yaw(), 90, 1.0);
    EXPECT_FALSE(tween->simulating());

    door.Close();
    EXPECT_FALSE(door.IsOpen);
    // Half a second of delay plus two seconds of swing, with 0.2 to spare.
    RunSeconds(2.7);
    EXPECT_NEAR(Yaw(), 0, 1.0);
    EXPECT_FALSE(tween->simulatingReverse());
    EXPECT_EQ(PlayedEffects("Door"), (std::vector<std::string>{"Creak", "Creak"}));
}

// The collider may sit on the door itself or on a leaf below it; either swings with the door.
TEST_F(DoorTest, ADoorMarkedAsLevelGeometryBecomesMovableAndItsColliderSwingsWithIt) {
    struct Case {
        const char* name;
        bool onLeaf;
        float z;
    };
    std::vector<std::pair<BoxCollider*, DoorBehaviour*>> doors;
    const Case cases[] = {{"OwnCollider", false, 0}, {"LeafCollider", true, 10}};
    for (const Case& c : cases) {
        GameObject& door = Object(c.name, nullptr, false);
        door.transform().SetPosition({0, 0, c.z});
        GameObject& holder = c.onLeaf ? Object("Leaf", &door) : door;
        BoxCollider& panel = Add<BoxCollider>(holder);
        panel.size = {0.1f, 2, 1};
        panel.center = {0, 0, 0.5f};  // hinged at the object's origin
        panel.levelGeometry = true;
        door.SetActive(true);
        tween = &Add<PersonalTween>(door);
        tween->TargetVector = {0, 90, 0};
        tween->Speed = 180;
        Add<AudioSource>(door);
        doors.emplace_back(&panel, &Add<DoorBehaviour>(door));
    }
    Begin();
    for (std::size_t i = 0; i < doors.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vector3 across{-1, 0, cases[i].z + 0.5f};
        EXPECT_FALSE(doors[i].first->levelGeometry);
        EXPECT_TRUE(Physics::Raycast(across, {1, 0, 0}, 2));  // closed: across the doorway
        doors[i].second->Open();
        RunSeconds(1);
        EXPECT_FALSE(Physics::Raycast(across, {1, 0, 0}, 2));  // swung open out of the way
    }
}

TEST_F(DoorTest, ALockedDoorIgnoresOpeningSilentlyYetClosesWithSound) {
    DoorBehaviour& door = SwingDoor();
    door.CanOpen = false;
    door.Open();
    RunSeconds(2);
    EXPECT_FALSE(door.IsOpen);
    EXPECT_FLOAT_EQ(Yaw(), 0);
    EXPECT_TRUE(PlayedEffects("Door").empty());

    // The refused request left the door at 0, so it is turned by hand to give the closing
    // something to undo: 60 degrees take 1.33 seconds after the delay.
    tween->transform().SetLocalEulerAngles({0, 60, 0});
    door.Close();
    RunSeconds(2.5);
    EXPECT_NEAR(Yaw(), 0, 1.0);
    EXPECT_EQ(PlayedEffects("Door"), std::vector<std::string>{"Creak"});
}

TEST_F(DoorTest, OverlappingRequestsEachFlipAfterTheirOwnDelay) {
    DoorBehaviour& door = SwingDoor();
    door.Open();
    RunSeconds(0.25);
    door.Close();  // its flip comes last, so it decides the direction
    // At 0.55 seconds only the opening flip, due at 0.5, has happened. The closing one is due at
    // 0.25 + 0.5 = 0.75, before the next check at 0.8.
    RunSeconds(0.3);
    EXPECT_TRUE(tween->simulating());
    RunSeconds(0.25);
    EXPECT_TRUE(tween->simulatingReverse());
    EXPECT_FALSE(tween->simulating());
    EXPECT_EQ(PlayedEffects("Door").size(), 2u);
    EXPECT_TRUE(Logged("False"));
    EXPECT_TRUE(Logged("True"));
}

// The nurse's ray asks again every frame; each request starts a new 2-second tween towards the same pose.
TEST_F(DoorTest, DoorOpenStartedEveryFrameEndsAtTheOpenPose) {
    struct Row { bool rotation; Vector3 open; };
    const Row rows[] = {{true, {0, 270, 0}}, {true, {0, 90, 0}}, {false, {1.5f, 0, 2}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation ? "turn" : "slide");
        // Gives each row a fresh engine, so tweens and poses from the row before cannot leak in.
        SetUp();
        GameObject& door = Object("Door");
        DoorsOpen& opener = Add<DoorsOpen>(door);
        opener.NeedRotation = row.rotation;
        opener.OpenValue = row.open;
        Begin();
        for (int frame = 0; frame < 90; ++frame) {
            opener.DoorOpen();
            Step();
        }
        // The 90 requests span 1.5 seconds, less than one tween lasts, so they pile up instead of
        // replacing one another.
        EXPECT_GT(Tweens::ActiveCount(), 30);
        // Outlasts even the tween started by the last request.
        RunSeconds(2.1);
        const Vector3 pose = row.rotation ? door.transform().localEulerAngles() : door.transform().localPosition();
        EXPECT_NEAR(Vector3::Distance(pose, row.open), 0, 1e-2);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(DoorTest, ADoorTurnsTheShortestWayAndNeverPastItsPose) {
    GameObject& door = Object("Door");
    DoorsOpen& opener = Add<DoorsOpen>(door);
    opener.NeedRotation = true;
    opener.OpenValue = {0, 270, 0};
    Begin();
    opener.DoorOpen();
    // A quarter of the way through the two-second tween, so the yaw is caught in between.
    RunSeconds(0.5);
    const float yaw = door.transform().localEulerAngles().y;
    EXPECT_GT(yaw, 270);  // from 0 down through 359, not up through 90
    EXPECT_LT(yaw, 360);
}

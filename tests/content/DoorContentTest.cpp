// The shipped doors: pushed by the player or opened by an enemy, each swings a quarter turn from its
// own closed pose, whichever way its wall runs, and creaks.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "platform/AudioClip.h"
#include "world/DoorBehaviour.h"
#include "world/DoorsOpen.h"

namespace {
float Yaw(const GameObject& door) {
    const float yaw = door.transform().localEulerAngles().y;
    return std::fmod(yaw + 360.0f, 360.0f);
}
}  // namespace

TEST(DoorContentTest, EveryClosedDoorSwingsAQuarterTurnAndCreaks) {
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, ContentPaths::Root());
    Engine& engine = *game.engine;
    ASSERT_TRUE(engine.LoadSceneImmediately("GamePlay"));
    // A door in a wall along z (level 5) and one in a wall along x (level 8).
    for (const char* path : {"Levels/Level5/Door1", "Levels/Level8/Door1"}) {
        SCOPED_TRACE(path);
        GameObject* door = engine.Find(path);
        ASSERT_NE(door, nullptr);
        door->parent()->SetActive(true);
        engine.RunFrames(1);  // the door takes its tween and audio source as it starts
        const float closed = Yaw(*door);
        DoorBehaviour* leaf = door->GetComponent<DoorBehaviour>();
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->DoorOpeningSound.name(), "door-creak");
        leaf->Open();  // the enemy's way: its own tween
        engine.RunRealSeconds(2.5);
        EXPECT_NEAR(std::fmod(Yaw(*door) - closed + 360.0f, 360.0f), 90, 1.5) << "opened by an enemy";
        door->transform().SetLocalEulerAngles({0, closed, 0});
        door->GetComponent<DoorsOpen>()->DoorOpen();  // the player's way
        engine.RunRealSeconds(2.5);
        EXPECT_NEAR(std::fmod(Yaw(*door) - closed + 360.0f, 360.0f), 90, 1.5) << "pushed by the player";
        door->parent()->SetActive(false);
    }
}

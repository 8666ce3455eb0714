/*
 * Walks a player capsule carrying the manager into tagged trigger volumes and checks the reaction
 * to each tag on entering and leaving. The results are read from the log, the recorded sounds, the
 * HUD prompts, the outcome counters and the saved level. Table tests call SetUp for every row,
 * which rebuilds the whole stage, so objects and pointers from an earlier row must not be used
 * again.
 */
#include "world/PlayerManager.h"

#include "platform/Preferences.h"
#include "platform/Tween.h"
#include "world/DoorsOpen.h"
#include "world/GamePlayStage.h"

class PlayerManagerTest : public GamePlayStage {
protected:
    // The stage comes first because the player needs its engine. Begin comes last, so that the
    // manager and the HUD have run their first frame before any contact.
    void SetUp() override {
        GamePlayStage::SetUp();
        player = &PlayerBody({0, 0, 0});
        manager = &Add<PlayerManager>(*player);
        Begin();
    }
    // Walks the player's capsule into a fresh volume with `tag`, placed three units ahead.
    GameObject& WalkInto(const std::string& tag) {
        // One unit deep and centred three ahead, the volume starts 2.5 units away. With the
        // capsule's radius of 0.4, contact comes on the ninth step of 0.25, and the walk ends at
        // the centre.
        GameObject& volume = TriggerVolume("Volume-" + tag, tag, player->transform().position() + Vector3{0, 0, 3});
        Walk(*player, {0, 0, 0.25f}, 12);
        return volume;
    }
    // Four units on from the centre, well past the volume's far face at half a unit, so the exit
    // is sure to happen.
    void WalkOutOf() { Walk(*player, {0, 0, 0.25f}, 16); }

    GameObject* player = nullptr;
    PlayerManager* manager = nullptr;
};

TEST_F(PlayerManagerTest, EntryTableActsByTheExactTagOfTheVolumeWalkedInto) {
    struct Row {
        const char* tag;
        const char* message;    // logged, or nullptr
        std::vector<std::string> effects;  // the level-failed sound comes from the HUD's listener
        bool pick, next, failed, friendFlag;
    };
    const Row rows[] = {
        {"Pickup", "Picking up Object", {}, true, false, false, false},
        {"Fire", "PlayerDied", {"PlayerScream", "LevelFailedClip"}, false, false, true, false},
        {"LockDoor", nullptr, {"DoorLocked"}, false, false, false, false},
        {"Trap1", nullptr, {"Trap1"}, false, false, false, false},
        {"Trap2", nullptr, {"Trap2"}, false, false, false, false},
        {"next", nullptr, {}, false, true, false, false},
        {"friend", nullptr, {}, false, true, false, true},
        {"pickup", nullptr, {}, false, false, false, false},  // tags compare case-sensitively
        {"Enemy", nullptr, {}, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // Also resets the failure count, the prompts and the recorded sounds that the row is
        // checked against.
        SetUp();
        WalkInto(row.tag);
        if (row.message) {
            EXPECT_TRUE(Logged(row.message));
        }
        EXPECT_EQ(PlayedEffects(), row.effects);
        EXPECT_EQ(hud->PickBtn->activeSelf(), row.pick);
        EXPECT_EQ(hud->pickNext->activeSelf(), row.next);
        EXPECT_EQ(failures, row.failed ? 1 : 0);
        EXPECT_EQ(manager->level10, row.friendFlag);
        // That message belongs to the end point, which is not among these tags.
        EXPECT_FALSE(Logged("LevelDone"));
    }
}

TEST_F(PlayerManagerTest, ExitTableHidesThePromptsAndKeepsTheFriendFlag) {
    struct Row { const char* tag; bool pickLeftOn, nextLeftOn; };
    const Row rows[] = {{"Pickup", false, false}, {"next", false, false}, {"friend", false, false}, {"Trap1", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        SetUp();
        // Both prompts are forced on, so the checks show which ones the contact hides and which it
        // leaves alone.
        hud->PickBtn->SetActive(true);
        hud->pickNext->SetActive(true);
        WalkInto(row.tag);
        // Drops the message written on entry, so a match below can only come from leaving.
        log.clear();
        WalkOutOf();
        const std::string tag = row.tag;
        EXPECT_EQ(hud->PickBtn->activeSelf(), tag != "Pickup");
        EXPECT_EQ(hud->pickNext->activeSelf(), tag != "next" && tag != "friend");
        EXPECT_EQ(Logged("Picking up Object"), tag == "Pickup");  // leaving writes the entry's message too
        if (tag == "friend") {
            EXPECT_TRUE(manager->level10);
        }
    }
}

TEST_F(PlayerManagerTest, DoorsOpenOnContactAndADoorWithoutItIsReportedNotFatal) {
    GameObject& door = TriggerVolume("Door", "Door", {0, 0, 3});
    DoorsOpen& opener = Add<DoorsOpen>(door);
    opener.OpenValue = {0, 0, 5};
    Walk(*player, {0, 0, 0.25f}, 12);
    EXPECT_GT(Tweens::ActiveCount(), 0);
    // Longer than the two-second tween, so the door has arrived at its open position.
    RunSeconds(2.5);
    EXPECT_NEAR(door.transform().localPosition().z, 5, 1e-3);

    // Cleared so that the checks below see only what the door without an opener causes.
    log.clear();
    GameObject& bare = TriggerVolume("BareDoor", "Door", player->transform().position() + Vector3{0, 0, 3});
    Walk(*player, {0, 0, 0.25f}, 12);
    EXPECT_TRUE(Logged("Door " + bare.Path() + " touched by the player has no DoorsOpen", LogLevel::Warning));
    EXPECT_FALSE(Logged("PlayerManager", LogLevel::Error));
}

TEST_F(PlayerManagerTest, EveryFireContactScreamsAndFailsAgain) {
    WalkInto("Fire");
    WalkOutOf();
    // Sixteen steps back return the player to the centre of the same volume for a second contact.
    Walk(*player, {0, 0, -0.25f}, 16);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(PlayedEffects(), (std::vector<std::string>{"PlayerScream", "LevelFailedClip", "PlayerScream", "LevelFailedClip"}));
}

// What the end point does by mode and level: step 3 (fade, end button, "LevelDone"), step 4, and the
// saved level advancing by one from its stored value, not from the held level.
TEST_F(PlayerManagerTest, EndPointPerModeAndLevel) {
    struct Row { int mode, level; bool fade, completes, pickableHidden, advances; };
    // In mode 0, levels 0 to 12 fade, level 13 completes at once and levels 14 and 15 only advance
    // the saved value. Level 7 also hides its pickable. In mode 1 nothing happens beyond hiding
    // the nun and the nurse.
    const Row rows[] = {
        {0, 0, true, false, false, true},   {0, 6, true, false, false, true},  {0, 7, true, false, true, true},
        {0, 8, true, false, false, true},   {0, 12, true, false, false, true}, {0, 13, false, true, false, true},
        {0, 14, false, false, false, true}, {0, 15, false, false, false, true}, {1, 0, false, false, false, false},
        {1, 13, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + " level " + std::to_string(row.level));
        SetUp();
        PlayLevel(row.mode, row.level);
        Preferences::SetInt("CurrentLevel", 40);  // deliberately not the held level
        WalkInto("EndPoint");
        // These two are hidden in every row, whatever the mode or level.
        EXPECT_FALSE(nun->activeSelf());
        EXPECT_FALSE(nurse->activeSelf());
        EXPECT_EQ(hud->EndFadeInPanel->activeSelf(), row.fade);
        EXPECT_EQ(Logged("LevelDone"), row.fade);
        EXPECT_EQ(completions, row.completes ? 1 : 0);
        EXPECT_EQ(pickable->activeSelf(), !row.pickableHidden);
        EXPECT_EQ(Preferences::GetInt("CurrentLevel"), row.advances ? 41 : 40);
        // Level 13 plays the end cinematic at once; levels up to 12 after the 1.5 s fade.
        EXPECT_EQ(endCinematic->activeSelf(), row.completes);
        if (row.fade) {
            // The fade lasts 1.5 seconds, so the checks at 1.4 and 1.6 sit on either side of its
            // end.
            RunSeconds(1.4);
            EXPECT_TRUE(hud->EndFadeInPanel->activeSelf());
            RunSeconds(0.2);
            EXPECT_FALSE(hud->EndFadeInPanel->activeSelf());
            EXPECT_TRUE(endCinematic->activeSelf());
            RunSeconds(kEndCinSeconds);  // the end button's own timing, started with the fade
            EXPECT_TRUE(director->ContinueBtn->activeSelf());
        } else {
            // Waits two seconds beyond the cinematic's length to show that the button does not
            // merely come late.
            RunSeconds(kEndCinSeconds + 2);
            EXPECT_FALSE(director->ContinueBtn->activeSelf());
        }
    }
}

// Each contact advances the saved level, with no memory of an earlier one: in, out and back in
// takes it from 3 to 5.
TEST_F(PlayerManagerTest, TouchingTheEndPointTwiceAddsTwo) {
    Preferences::SetInt("CurrentLevel", 3);
    PlayLevel(0, 3);
    WalkInto("EndPoint");
    WalkOutOf();
    Walk(*player, {0, 0, -0.25f}, 16);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel"), 5);
}

TEST_F(PlayerManagerTest, LevelSevenWithoutPickablesStillEndsAndSaysWhy) {
    PlayLevel(0, 7);
    // Empties the list of this level's own record only; the other levels keep theirs.
    director->GameModes[0].GameLevels[7].Pickables.clear();
    WalkInto("EndPoint");
    EXPECT_TRUE(Logged("Level 7 of mode 0 has no first pickable", LogLevel::Warning));
    EXPECT_TRUE(Logged("LevelDone"));
    // Nothing was saved beforehand, so the count goes from 0 to 1, although the held level is 7.
    EXPECT_EQ(Preferences::GetInt("CurrentLevel"), 1);
}

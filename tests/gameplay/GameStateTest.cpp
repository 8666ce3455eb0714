// The game state that survives scenes, the catalogue's bounds, and references the scene left unset.
#include "GameplayFixture.h"

#include "platform/Preferences.h"

TEST_F(GameplayFixture, SecondGameStateLosesItsObjectAndTheFirstKeepsItsValues) {
    state->CurrentMode = 1;
    state->CurrentLevel = 6;
    GameObject& copy = engine->CreateObject("LaterManagers");
    copy.AddComponent<GameManagerScript>();
    const SceneObject copyHandle = copy;
    Step();
    EXPECT_FALSE(copyHandle);
    EXPECT_TRUE(GameManagerScript::instance == state);
    EXPECT_EQ(state->CurrentMode, 1);
    EXPECT_EQ(state->CurrentLevel, 6);
    EnterLevel(2);
    EXPECT_TRUE(GameManagerScript::instance == state);
}

TEST_F(GameplayFixture, NoStoredKeysStartsAtLevelZero) {
    Preferences::DeleteAll();
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    Step();
    EXPECT_EQ(state->CurrentLevel, 0);
    EXPECT_EQ(designEvents.front(), "Gameplay:Level_0:Started");
}

// A saved level past the catalogue plays the last record; the saved value stays as it was.
TEST_F(GameplayFixture, SavedLevelPastTheCatalogueRunsTheLastRecord) {
    EnterLevel(25);
    EXPECT_EQ(state->CurrentLevel, 25);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 25);
    EXPECT_TRUE(Logged("level 25 is past the last record of mode 0; playing record 19"));
    EXPECT_TRUE(Active("Player"));
    EXPECT_TRUE(Active("Env_0_19"));
    EXPECT_EQ(Objective(), "Objective 0_19");
    EXPECT_EQ(designEvents.front(), "Gameplay:Level_25:Started");
    EXPECT_FLOAT_EQ(timer->finalcountdown, Record(19).LevelTime);

    // Mode 1 indexes its own, shorter catalogue with the saved campaign level.
    EnterLevel(7, 1);
    EXPECT_TRUE(Logged("level 7 is past the last record of mode 1; playing record 2"));
    EXPECT_TRUE(Active("Nun_1_2"));
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 7);
}

// The saved level only grows: a negative one comes from a damaged file and is mended to 0.
TEST_F(GameplayFixture, NegativeSavedLevelPlaysAndStoresLevelZero) {
    EnterLevel(-4);
    EXPECT_EQ(state->CurrentLevel, 0);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 7), 0);
    EXPECT_TRUE(Logged("saved level -4 is below 0; playing level 0", LogLevel::Warning));
    EXPECT_EQ(designEvents.front(), "Gameplay:Level_0:Started");
    EXPECT_TRUE(Active("EndPoint"));
    EXPECT_FLOAT_EQ(timer->finalcountdown, Record(0).LevelTime);
    for (const std::string& error : Messages(LogLevel::Error)) ADD_FAILURE() << error;
}

// References used without a presence test end their callback with the engine's logged error.
TEST_F(GameplayFixture, UnsetRequiredReferenceEndsTheCallbackWithALoggedError) {
    editScene = [this] { director->EndPoint.Reset(); };
    EnterLevel(2);
    EXPECT_TRUE(Logged("MissingReferenceError in GamePlayHandler.Start: 'EndPoint'", LogLevel::Error));
    EXPECT_EQ(state->CurrentLevel, 2);
    EXPECT_FALSE(Active("Nun_0_2"));  // the rest of the step was skipped

    editScene = [this] { hud->PausePanel.Reset(); };
    EnterLevel(2);
    Press(*hud, "Pause");
    EXPECT_TRUE(Logged("MissingReferenceError in UIManager.Pause: 'PausePanel'", LogLevel::Error));
    EXPECT_FALSE(Active("PlayerControls"));
}

TEST_F(GameplayFixture, OptionalRecordObjectsAreSkipped) {
    editScene = [this] {
        Levels& record = Record(2);
        record.Nun1.Reset();
        record.ScaryNurse.Reset();
        record.CurrentEnv.Reset();
        record.footstepsTutorial.Reset();
        record.LevelObjective.clear();
        record.Pickables.clear();
        record.levelObj2.clear();
    };
    EnterLevel(2);
    for (const std::string& error : Messages(LogLevel::Error)) ADD_FAILURE() << error;
    EXPECT_FALSE(Active("ObjectivePanel"));
    EXPECT_EQ(Objective(), "");
    EXPECT_TRUE(Active("EndPoint"));
    Press(*hud, "OnClickNextTask");
    EXPECT_TRUE(Active("ObjectivePanel"));
    EXPECT_EQ(Objective(), "");
}

// The director's optional objects: the door of level 3, the hint offer and its arrow, level 0's nun.
TEST_F(GameplayFixture, OptionalDirectorObjectsAreSkipped) {
    for (const int level : {0, 3, 5}) {
        SCOPED_TRACE(level);
        log.clear();
        editScene = [this] {
            director->DoorToUnUnlock.Reset();
            director->hintObj.Reset();
            director->arrow.Reset();
            director->NUN.Reset();
            Record(5).hintObj.Reset();
        };
        EnterLevel(level, 0, level);
        RunSeconds(6.5);
        director->OnClickHintObj();
        for (const std::string& error : Messages(LogLevel::Error)) ADD_FAILURE() << error;
        EXPECT_EQ(designEvents.back(), "Gameplay:Started");
    }
}

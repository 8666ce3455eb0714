// The level catalogue and the HUD's events as scene content writes them.
#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/UIManager.h"
#include "platform/Collider.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"

using GameplayContentTest = EngineFixture;

// Takes a scene file through the registry and the loader and checks one field of each sort:
// numbers, text, nested lists, references given by object name, and an event binding.
TEST_F(GameplayContentTest, CatalogueAndLevelEventsLoadFromASceneFile) {
    TempDir content;
    std::filesystem::create_directories(content.path() + "/scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before the loader reads it.
    std::ofstream(content.path() + "/scenes/GamePlay.json") << R"({"objects": [
      {"name": "Director", "components": [{"type": "GamePlayHandler", "fields": {
        "StartCinTime": 12, "ObjectiveText": "Objective",
        "GameModes": [{"GameLevels": [
          {"LevelObjective": "Find the key", "PlayerPos": "Spawn", "EndCinTime": [6]},
          {"Pickables": ["Fuse", "Friend"], "EndCinObj": ["Fuse"], "hint": true, "LevelTime": 90.5}]}]}}]},
      {"name": "HUD", "components": [{"type": "UIManager", "fields": {
        "OnLevelComplete": [{"object": "HUD", "component": "UIManager", "method": "ActiveBloodImg"}]}}]},
      {"name": "Objective", "components": [{"type": "Text"}]},
      {"name": "Spawn", "position": [1, 2, 3]},
      {"name": "Fuse", "components": [{"type": "BoxCollider"}]},
      {"name": "Friend"}]})";
    ComponentRegistry registry;
    // The four component types the file names have to be registered before the load, so that the
    // loader can look them up.
    for (const ComponentType* type : {&GamePlayHandler::StaticType(), &UIManager::StaticType(), &Text::StaticType(),
                                      &BoxCollider::StaticType()})
        registry.Add(*type);
    SceneLoader loader(content.path(), registry);
    // The engine is handed the address of a local loader, so the loader has to outlive the load
    // below.
    engine->SetSceneSource(&loader);
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    // Turns each content error into a failure with its own text, which says more than a wrong
    // field value further down.
    for (const ContentError& error : loader.errors()) ADD_FAILURE() << error.Text();

    const GamePlayHandler& director = *engine->Find("Director")->GetComponent<GamePlayHandler>();
    ASSERT_EQ(director.GameModes.size(), 1u);
    const std::vector<Levels>& levels = director.GameModes[0].GameLevels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].LevelObjective, "Find the key");
    // "Spawn" stands after the director in the file, so this also shows that a reference may name
    // an object listed later.
    EXPECT_EQ(levels[0].PlayerPos->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(levels[0].EndCinTime, std::vector<int>{6});
    ASSERT_EQ(levels[1].Pickables.size(), 2u);
    EXPECT_EQ(levels[1].Pickables[1]->name(), "Friend");
    // "Fuse" is named in two lists of the same record; both have to lead to one object, not to two
    // copies.
    EXPECT_TRUE(levels[1].EndCinObj[0] == levels[1].Pickables[0]);
    EXPECT_TRUE(levels[1].hint);
    EXPECT_FLOAT_EQ(levels[1].LevelTime, 90.5f);
    EXPECT_EQ(director.StartCinTime, 12);
    EXPECT_TRUE(director.ObjectiveText);
    EXPECT_EQ(engine->Find("HUD")->GetComponent<UIManager>()->OnLevelComplete.bindings().size(), 1u);
}

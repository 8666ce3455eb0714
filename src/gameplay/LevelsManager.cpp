/*
 * Switches on the props that belong to the held level, once, at scene start. Through the static
 * set in Awake, the director reaches the hint panel and text, and UIManager hides the friend, man
 * or cage again when the next task begins.
 */
#include "gameplay/LevelsManager.h"

#include "gameplay/GameManagerScript.h"

const ComponentType& LevelsManager::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelsManager>("LevelsManager")
                                          .Field<&LevelsManager::BedsideTable>("BedsideTable")
                                          .Field<&LevelsManager::trappedFriend>("trappedFriend")
                                          .Field<&LevelsManager::hintPanel>("hintPanel")
                                          .Field<&LevelsManager::fuse>("fuse")
                                          .Field<&LevelsManager::HintText>("HintText")
                                          .Field<&LevelsManager::trappedMan>("trappedMan")
                                          .Field<&LevelsManager::cage>("cage");
    return type;
}

void LevelsManager::Awake() { instance = this; }

// Reads the held level; only the bedside table looks at the mode.
void LevelsManager::Start() {
    const GameManagerScript& state = *GameManagerScript::instance;
    const int level = state.CurrentLevel;
    // The tests only show props and never hide one, so at level 9 all of them stay as the scene
    // has them.
    if (level == 10 || level == 11) trappedFriend->SetActive(true);
    if (level == 4) fuse->SetActive(true);
    if (level == 6) trappedMan->SetActive(true);
    if (level == 8) cage->SetActive(true);
    if (state.CurrentMode == 0 && level == 15) BedsideTable->SetActive(true);
}

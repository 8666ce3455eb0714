#include "gameplay/LevelStage.h"

#include <algorithm>

#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "platform/Preferences.h"

const ComponentType& LevelStage::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelStage>("LevelStage");
    return type;
}

// The director loads the same saved level in its start step; a level past the catalogue plays the
// last record there too. In the second mode the record's environment is the place it is played in.
void LevelStage::Awake() {
    if (!GameManagerScript::instance || !GamePlayHandler::instance) return;
    const int mode = GameManagerScript::instance->CurrentMode;
    const auto& modes = GamePlayHandler::instance->GameModes;
    if (mode < 0 || static_cast<std::size_t>(mode) >= modes.size()) return;
    const auto& levels = modes[static_cast<std::size_t>(mode)].GameLevels;
    const int level = Preferences::GetInt("CurrentLevel", 0);
    if (levels.empty() || level < 0) return;
    const std::size_t index = std::min(static_cast<std::size_t>(level), levels.size() - 1);
    if (const SceneObject& env = levels[index].CurrentEnv) env->SetActive(true);
}

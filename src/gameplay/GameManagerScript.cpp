/*
 * Keeps one state object alive across scene loads: Awake decides which copy holds the static
 * instance, and ChangeScene hands a scene name to the loader.
 */
#include "gameplay/GameManagerScript.h"

#include "platform/SceneManager.h"

const ComponentType& GameManagerScript::StaticType() {
    static const ComponentType type = ComponentType::Of<GameManagerScript>("GameManagerScript")
                                          .Field<&GameManagerScript::CurrentMode>("CurrentMode")
                                          .Field<&GameManagerScript::CurrentLevel>("CurrentLevel")
                                          .Field<&GameManagerScript::VibrationStats>("VibrationStats")
                                          .Method<&GameManagerScript::ChangeScene>("ChangeScene");
    return type;
}

void GameManagerScript::Awake() {
    // Returning here leaves the static, and with it the held mode and level, with the earlier
    // copy.
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameManagerScript::ChangeScene(std::string SceneName) { SceneManager::LoadScene(SceneName); }

#include "app/GameSetup.h"

void RegisterGameComponents(ComponentRegistry&) {}

void InstallGameSystems(Engine&) {}

Game MakeGame(EngineOptions options, const std::string& contentRoot) {
    Game game;
    game.registry = std::make_unique<ComponentRegistry>();
    RegisterGameComponents(*game.registry);
    game.loader = std::make_unique<SceneLoader>(contentRoot, *game.registry);
    game.engine = std::make_unique<Engine>(std::move(options));
    game.engine->SetSceneSource(game.loader.get());
    InstallGameSystems(*game.engine);
    return game;
}

#include "app/GameSetup.h"

#include "engine/adnet/AdNetwork.h"
#include "engine/analytics/AnalyticsSystem.h"

void InstallGameSystems(Engine& engine, const std::string& contentRoot) {
    InstallAdNetwork(engine, contentRoot + "/resources/AdNetwork.json");
    InstallAnalytics(engine);
}

Game MakeGame(EngineOptions options, const std::string& contentRoot) {
    Game game;
    game.registry = std::make_unique<ComponentRegistry>();
    RegisterGameComponents(*game.registry);
    game.loader = std::make_unique<SceneLoader>(contentRoot, *game.registry);
    game.engine = std::make_unique<Engine>(std::move(options));
    game.engine->SetSceneSource(game.loader.get());
    InstallGameSystems(*game.engine, contentRoot);
    return game;
}

/*
 * Assembles a playable Game in dependency order: the component types go into the registry, the
 * loader is built on that registry, and the engine gets the loader as its scene source before its
 * systems are installed.
 */
#include "app/GameSetup.h"

#include "engine/adnet/AdNetwork.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/ResourceLibrary.h"
#include "engine/services/TouchControlsSystem.h"
#include "engine/services/TweenSystem.h"

// Order matters within a phase: input is read before the ad network raises its events.
void InstallGameSystems(Engine& engine, const std::string& contentRoot) {
    engine.AddSystem(std::make_unique<ResourceLibrary>(contentRoot));
    engine.AddSystem(std::make_unique<AudioSystem>(contentRoot));
    TouchControlsSystem::Of(engine);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    TweenSystem::Of(engine);
    engine.AddSystem(std::make_unique<NavigationSystem>(contentRoot + "/nav"));
    InstallAdNetwork(engine, contentRoot + "/resources/AdNetwork.json");
    InstallAnalytics(engine);
}

Game MakeGame(EngineOptions options, const std::string& contentRoot) {
    Game game;
    game.registry = std::make_unique<ComponentRegistry>();
    RegisterGameComponents(*game.registry);
    game.loader = std::make_unique<SceneLoader>(contentRoot, *game.registry);
    game.engine = std::make_unique<Engine>(std::move(options));
    // The engine gets a plain pointer while Game keeps the ownership. The loader lives on the
    // heap, so its address stays the same when the Game is moved to the caller.
    game.engine->SetSceneSource(game.loader.get());
    InstallGameSystems(*game.engine, contentRoot);
    return game;
}

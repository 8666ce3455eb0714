#pragma once
// Puts the game together: an engine with every system installed, every component type known to
// the content loader, and the loader as the source of scenes.
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/loop/Engine.h"

struct Game {
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<SceneLoader> loader;
    std::unique_ptr<Engine> engine;
};

void RegisterGameComponents(ComponentRegistry& registry);
void InstallGameSystems(Engine& engine, const std::string& contentRoot);
// The loader is made before the engine so the engine can be torn down first.
Game MakeGame(EngineOptions options, const std::string& contentRoot);

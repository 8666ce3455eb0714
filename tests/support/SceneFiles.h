#pragma once
// Scene files a test writes into a scratch content folder and loads through the real loader.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "support/EngineFixture.h"

class SceneFiles {
public:
    // Becomes the engine's source of scenes.
    explicit SceneFiles(Engine& engine);
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    // Writes `relative` (for instance "prefabs/Door.json") under the scratch content folder.
    void Write(const std::string& relative, const std::string& text);
    // Writes scenes/<scene>.json, loads it at once, and returns the problems found, as text.
    std::vector<std::string> Load(const std::string& scene, const std::string& text);
    const std::string& root() const { return dir_.path(); }
    SceneLoader& loader() { return loader_; }

    ComponentRegistry registry;

private:
    Engine& engine_;
    TempDir dir_;
    SceneLoader loader_{dir_.path(), registry};
};

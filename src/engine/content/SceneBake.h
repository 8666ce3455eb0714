#pragma once
// A scene stored as its first clean build went, "<content>/baked/<scene>.scenebake", so that a new game
// builds a level without parsing and expanding its files: the blueprint of that build, and the size
// and hash of every file it came from. A file that no longer reads the same, or a component field
// whose type changed, makes the bake stale; the scene is then built from its files as before.
// Layout (little-endian): "ESCN", format version, the source files, a string table, the component
// types and fields the blueprint names, its objects, components and fields, the field values that are
// written from JSON at every build (as one JSON list), and a checksum of everything before it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/SceneBlueprint.h"

class ComponentRegistry;

// Raised whenever the layout of the file changes, or the way files become a blueprint (prefab
// merging, what a field's value decodes to): a bake of the old rules must not pass for a new one.
inline constexpr std::uint32_t kSceneBakeVersion = 1;

enum class SceneBakeRead { Loaded, Missing, Stale, Corrupt };

// A blueprint with the names and values it points at, when they do not live in a scene's JSON.
struct StoredBlueprint {
    SceneBlueprint blueprint;
    std::vector<std::string> strings;
    nlohmann::json values;
};

std::string SceneBakePath(const std::string& contentRoot, std::string_view scene);
// `prefabs` names every prefab the scene was expanded from. Its files and the scene's are read again
// here for their hashes.
bool WriteSceneBake(const std::string& path, const std::string& contentRoot, std::string_view scene,
                    std::span<const std::string> prefabs, const SceneBlueprint& blueprint, std::string& error);
// `sceneText` is the scene's file as the caller read it, compared with the bake instead of read again.
SceneBakeRead ReadSceneBake(const std::string& path, const std::string& contentRoot, std::string_view sceneText,
                            const ComponentRegistry& registry, StoredBlueprint& out);
const char* SceneBakeReadName(SceneBakeRead read);

#pragma once
// Builds scenes from JSON scene files (content/scenes/<name>.json) and prefabs
// (content/prefabs/<name>.json); the format is described in docs/content.md.
// Bad content fails the load with every problem named by file, object path and field.
// A scene that loaded cleanly keeps its prefab-expanded description and a blueprint of its build, so
// loading it again while its file reads the same skips parsing, expansion and the checks. A scene
// baked ahead of time (SceneBake.h) starts from its stored blueprint while its files read the same.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneBake.h"
#include "engine/content/SceneBlueprint.h"
#include "engine/loop/Engine.h"
#include "platform/ComponentType.h"

class SceneLoader final : public SceneSource {
public:
    SceneLoader(std::string contentRoot, const ComponentRegistry& registry);

    bool Has(std::string_view name) const override;
    bool Build(std::string_view name, Engine& engine) override;

    // Builds a scene asleep into `engine`, collects its problems, and throws it away again.
    std::vector<ContentError> Check(std::string_view sceneName, Engine& engine);
    std::vector<ContentError> CheckPrefab(std::string_view prefabName, Engine& engine);
    // Problems of the last Build or Check.
    const std::vector<ContentError>& errors() const { return errors_; }

    // Builds a scene from its files, asleep, and stores its bake; false with the problems in errors().
    bool Bake(std::string_view sceneName, Engine& engine);
    // Whether the stored bake of a scene is present (and current), missing, stale or damaged.
    SceneBakeRead BakeState(std::string_view sceneName) const;
    // Off: scenes are always built from their files (a bake is neither read nor reported).
    void UseBakes(bool use) { useBakes_ = use; }
    enum class BuiltFrom { Files, Bake, Memory };
    // Where the last successful Build took the scene from.
    BuiltFrom lastBuiltFrom() const { return lastBuiltFrom_; }

private:
    struct PendingReference;
    struct BuildContext;
    struct FieldName;
    struct ObjectKeys;
    struct ObjectPath;
    // A scene file's text as last read, its objects with every prefab expanded, and how they were built;
    // or, for a scene read from its bake, the stored blueprint alone.
    struct ExpandedScene {
        std::string text;
        std::vector<nlohmann::json> objects;
        StoredBlueprint build;
        std::vector<std::string> prefabs;  // every prefab the objects were expanded from
        bool fromBake = false;
    };

    bool BuildGuarded(nlohmann::json& document, const std::string& file, Engine& engine,
                      ExpandedScene* keep = nullptr);
    bool BuildDocument(nlohmann::json& document, const std::string& file, Engine& engine, ExpandedScene* keep);
    bool BuildBlueprint(const SceneBlueprint& blueprint, const std::string& file, Engine& engine);
    void BuildFields(const SceneBlueprint& blueprint, const SceneBlueprint::Component& record, GameObject& object,
                     Component& component, BuildContext& context);
    bool BuildFromText(std::string_view name, const std::string& path, std::string text, const std::string& label,
                       Engine& engine);
    std::optional<bool> BuildFromBake(std::string_view name, const std::string& path, std::string& text,
                                      const std::string& label, Engine& engine);
    void BuildAsleep(std::string_view name, Engine& engine);
    bool Finish(BuildContext& context);
    nlohmann::json Expand(nlohmann::json node, const std::string& file, const ObjectPath* parent,
                          std::vector<std::string>& chain);
    bool Prefab(std::string_view name, const std::string& file, const ObjectPath& at, nlohmann::json& out);
    GameObject* BuildObject(const nlohmann::json& node, GameObject* parent, BuildContext& context,
                            std::int32_t parentRecord = -1);
    void SetTransform(const ObjectKeys& keys, GameObject& object, BuildContext& context);
    void BuildComponent(const nlohmann::json& node, GameObject& object, BuildContext& context);
    void WriteField(const FieldType& type, void* storage, const nlohmann::json& value, GameObject& owner,
                    Component& component, const FieldName& field, BuildContext& context,
                    SceneBlueprint::Field* note = nullptr);
    void ResolveReferences(BuildContext& context);
    GameObject* ResolvePath(std::string_view path, GameObject& from, Engine& engine, std::size_t firstObject) const;
    void Fail(BuildContext& context, const std::string& object, const std::string& field, const std::string& message);
    void Fail(BuildContext& context, const GameObject& object, const std::string& field, const std::string& message);
    void NoAsset(BuildContext& context, const GameObject& object, const FieldName& field, const FieldType& type,
                 const std::string& name);

    std::string root_;
    const ComponentRegistry& registry_;
    // A prefab file as first read; parsed into `document` once a second instance wants a copy.
    struct CachedPrefab {
        std::string text;
        nlohmann::json document;
        bool parsed = false;
        unsigned listedIn = 0;  // the last expansion that listed it among its scene's prefabs
    };
    std::map<std::string, CachedPrefab, std::less<>> prefabs_;
    std::map<std::string, ExpandedScene, std::less<>> scenes_;
    std::vector<ContentError> errors_;
    std::size_t expandedObjects_ = 0;
    std::vector<std::string>* listPrefabs_ = nullptr;  // the scene being expanded, when it will be kept
    unsigned expansion_ = 0;
    bool useBakes_ = true;
    bool checking_ = false;  // a check reads every scene from its files
    BuiltFrom lastBuiltFrom_ = BuiltFrom::Files;
    std::vector<std::string> bakesReported_;  // bakes already named as stale or damaged
};

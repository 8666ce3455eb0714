#pragma once
// Builds scenes from JSON scene files (content/scenes/<name>.json) and prefabs
// (content/prefabs/<name>.json); the format is described in docs/content.md.
// Bad content fails the load with every problem named by file, object path and field.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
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

private:
    struct PendingReference;
    struct BuildContext;

    bool BuildGuarded(nlohmann::json& document, const std::string& file, Engine& engine);
    bool BuildDocument(nlohmann::json& document, const std::string& file, Engine& engine);
    bool ReadFile(const std::string& path, const std::string& label, nlohmann::json& out);
    nlohmann::json Expand(nlohmann::json node, const std::string& file, const std::string& parentPath,
                          std::vector<std::string>& chain);
    const nlohmann::json* Prefab(std::string_view name, const std::string& file, const std::string& objectPath);
    GameObject* BuildObject(const nlohmann::json& node, GameObject* parent, BuildContext& context);
    void SetTransform(const nlohmann::json& node, GameObject& object, BuildContext& context);
    void BuildComponent(const nlohmann::json& node, GameObject& object, BuildContext& context);
    void WriteField(const FieldType& type, void* storage, const nlohmann::json& value, GameObject& owner,
                    Component& component, const std::string& field, BuildContext& context);
    void ResolveReferences(BuildContext& context);
    GameObject* ResolvePath(std::string_view path, GameObject& from, Engine& engine, std::size_t firstObject) const;
    void Fail(BuildContext& context, const std::string& object, const std::string& field, const std::string& message);

    std::string root_;
    const ComponentRegistry& registry_;
    std::map<std::string, nlohmann::json, std::less<>> prefabs_;
    std::vector<ContentError> errors_;
    std::size_t expandedObjects_ = 0;
};

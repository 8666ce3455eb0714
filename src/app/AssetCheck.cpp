/*
 * Finds assets that scene objects and prefabs ask for but the content folder cannot supply, and
 * adds each finding as a line of text to a shared content report. Two readers, one for live
 * objects from built scenes and one for prefab JSON, reduce what they find to the same plain
 * record, so a single checker applies the texture, mesh, node and clip rules to both. Prefabs have
 * to go first: the checker remembers their problems and uses them to hold back the same problem
 * when a scene instance shows it again.
 */
#include "app/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/assets/AssetCache.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/Texture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
bool IsBuiltInShape(std::string_view mesh) {
    // The comparison is exact, so "cube" counts as a model name rather than a shape.
    for (const char* shape : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"})
        if (mesh == shape) return true;
    return false;
}

// What one object asks of the assets, gathered from a built scene object or a prefab's JSON.
struct ObjectAssets {
    std::string file, path;
    // True when the object itself has a MeshRenderer. It can be false while `mesh` is set, because
    // an object with clips may borrow the mesh name of a child.
    bool drawn = false;
    std::string mesh, mainTexture, normalMap;
    bool hasClips = false, hasAnimator = false, fromPrefab = false;
    std::vector<AnimationRule> rules;
    std::vector<std::string> bools, floats;
};

// Holds references to the cache and the report, so both must outlive it. One instance has to see
// the prefabs and the scenes, since the list of prefab problems lives here.
class Checker {
public:
    Checker(AssetCache& cache, ContentReport& report) : cache_(cache), report_(report) {}

    void Check(const ObjectAssets& object) {
        if (object.drawn) CheckRenderer(object);
        if (object.hasClips) CheckRules(object);
    }

private:
    void Problem(const ObjectAssets& object, const std::string& field, const std::string& message) {
        if (object.fromPrefab)
            prefabProblems_.push_back({object.path, field + ": " + message});
        else if (FoundInPrefab(object.path, field + ": " + message))
            return;  // the prefab's file is named already
        // The finished line is the key for duplicates: two objects with the same path in the same
        // file and the same problem give one entry.
        const std::string text = object.file + ": " + object.path + ": " + field + ": " + message;
        if (seen_.insert(text).second) report_.problems.push_back(text);
    }

    // A scene object built from a prefab shows the prefab's mistake under the scene's path, with the
    // instance's own name in place of the prefab's root: the same problem at the same place below it.
    bool FoundInPrefab(const std::string& path, const std::string& problem) const {
        for (const auto& [prefabPath, prefabProblem] : prefabProblems_) {
            if (prefabProblem != problem) continue;
            // A path without a slash is the prefab's root. An instance may carry another name
            // there, so the problem text alone decides the match.
            const std::size_t slash = prefabPath.find('/');
            if (slash == std::string::npos) return true;
            const std::string below = prefabPath.substr(slash);
            // For a prefab path "Enemy/Body" the part below the root is "/Body", so the scene path
            // "Level/Enemy2/Body" matches. The size test asks for at least one character in front
            // of that part, which stands for the instance's name.
            if (path.size() > below.size() && path.compare(path.size() - below.size(), below.size(), below) == 0)
                return true;
        }
        return false;
    }

    void CheckTexture(const ObjectAssets& object, const char* field, const std::string& name) {
        // An empty name means that no texture was asked for, which is not a problem.
        if (!name.empty() && !cache_.HasTexture(name))
            Problem(object, field, "no texture '" + name + "' (textures/" + name + ".png or .jpg)");
    }

    // The model the object draws, or null (a built-in shape, or a model already reported).
    const ModelAsset* DrawnModel(const ObjectAssets& object) {
        // The part after the model name is dropped here, so a mesh naming one node still yields
        // the whole model, whose clips the rules are checked against.
        if (object.mesh.empty() || IsBuiltInShape(object.mesh)) return nullptr;
        const std::string_view name = SplitMeshName(object.mesh).model;
        if (!cache_.HasModel(name)) return nullptr;
        const ModelAsset& model = cache_.Model(name);
        return model.placeholder ? nullptr : &model;
    }

    void CheckRenderer(const ObjectAssets& object) {
        CheckTexture(object, "MeshRenderer.mainTexture", object.mainTexture);
        CheckTexture(object, "MeshRenderer.normalMap", object.normalMap);
        if (object.mesh.empty() || IsBuiltInShape(object.mesh)) return;
        const MeshName name = SplitMeshName(object.mesh);
        const std::string model(name.model), node(name.node);
        if (!cache_.HasModel(model))
            return Problem(object, "MeshRenderer.mesh", "no model '" + model + "' (models/" + model + ".glb)");
        const ModelAsset* asset = DrawnModel(object);
        // Shapes and missing models have been dealt with above, so null here means a placeholder.
        // An empty node name leaves no node to look up.
        if (asset == nullptr || node.empty()) return;
        const int index = asset->FindNode(node);
        if (index < 0)
            Problem(object, "MeshRenderer.mesh", "model '" + model + "' has no node '" + node + "'");
        else if (!DrawsSomething(*asset, index))
            Problem(object, "MeshRenderer.mesh", "node '" + node + "' of model '" + model + "' has no mesh to draw");
    }

    // Whether the node or any node below it carries a mesh (walked without recursion: trees may be deep).
    static bool DrawsSomething(const ModelAsset& model, int node) {
        // The stack holds indices into `model.nodes`. If node 2 has no mesh and its children are 5
        // and 6, the stack goes from {2} to {5, 6}, and 6 is looked at next. The walk relies on
        // the nodes forming a tree, as it keeps no record of those visited.
        std::vector<int> open = {node};
        while (!open.empty()) {
            const ModelNode& n = model.nodes[static_cast<std::size_t>(open.back())];
            open.pop_back();
            // Mesh 0 is a valid index, so the test is against negative values rather than zero.
            if (n.mesh >= 0) return true;
            open.insert(open.end(), n.children.begin(), n.children.end());
        }
        return false;
    }

    void CheckRules(const ObjectAssets& object) {
        const ModelAsset* model = DrawnModel(object);
        // A prefab may leave the figure's model to its instances; the scenes check those.
        if (object.fromPrefab && model == nullptr) return;
        if (!object.fromPrefab && !object.hasAnimator) Problem(object, "AnimationClips", "needs an Animator beside it");
        for (std::size_t i = 0; i < object.rules.size(); ++i) {
            const AnimationRule& rule = object.rules[i];
            const std::string field = "AnimationClips.rules[" + std::to_string(i) + "].";
            if (model == nullptr)
                Problem(object, field + "clip", "the object draws no model, so it has no clip '" + rule.clip + "'");
            else if (model->FindClip(rule.clip) < 0)
                Problem(object, field + "clip", "model '" + object.mesh + "' has no clip '" + rule.clip + "'");
            // Prefab records carry neither the conditions of a rule nor the Animator's parameters,
            // so those are compared for scene objects. Without an Animator the parameter lists are
            // empty, and every named parameter would repeat the problem reported above.
            if (object.fromPrefab || !object.hasAnimator) continue;
            // An empty `when` or `param` means that the rule names no parameter, so there is
            // nothing to look up.
            if (!rule.when.empty() && std::find(object.bools.begin(), object.bools.end(), rule.when) == object.bools.end())
                Problem(object, field + "when", "'" + rule.when + "' is not a bool parameter of the Animator");
            if (!rule.param.empty() &&
                std::find(object.floats.begin(), object.floats.end(), rule.param) == object.floats.end())
                Problem(object, field + "param", "'" + rule.param + "' is not a float parameter of the Animator");
        }
    }

    AssetCache& cache_;
    ContentReport& report_;
    std::set<std::string> seen_;
    std::vector<std::pair<std::string, std::string>> prefabProblems_;  // object path, "field: message"
};

// Reads the texture's name through the component's type information. An unknown field gives an
// empty name, which the texture check passes over. The cast requires that the named field really
// is a Texture.
std::string TextureField(MeshRenderer& renderer, const char* field) {
    const ComponentType& type = renderer.Type();
    const FieldInfo* info = type.FindField(field);
    return info == nullptr ? "" : static_cast<const Texture*>(type.FieldAddress(renderer, *info))->name();
}

ObjectAssets FromObject(const GameObject& object, const std::string& file) {
    ObjectAssets assets{file, object.Path()};
    if (auto* renderer = object.GetComponent<MeshRenderer>()) {
        assets.drawn = true;
        assets.mesh = renderer->mesh;
        assets.mainTexture = TextureField(*renderer, "mainTexture");
        assets.normalMap = TextureField(*renderer, "normalMap");
    }
    if (auto* clips = object.GetComponent<AnimationClips>()) {
        assets.hasClips = true;
        assets.rules = clips->rules;
        // The clips may sit on a parent whose child draws the figure. The child's mesh is taken
        // for the clip check, but `drawn` stays false so that the renderer check does not report
        // the child's mesh under the parent's path.
        if (!assets.drawn)
            if (auto* child = object.GetComponentInChildren<MeshRenderer>(true)) assets.mesh = child->mesh;
    }
    if (auto* animator = object.GetComponent<Animator>()) {
        assets.hasAnimator = true;
        assets.bools = animator->boolParameters;
        assets.floats = animator->floatParameters;
    }
    return assets;
}

// Builds each scene asleep, as the content check does, and looks at what its objects draw.
void CheckScenes(Game& game, Checker& checker) {
    Engine& engine = *game.engine;
    for (const std::string& scene : engine.buildList()) {
        if (!game.loader->Has(scene)) continue;
        const bool wasBuilding = engine.building();
        engine.SetBuilding(true);
        // Objects already in the engine lie below this index. It limits both the check and the
        // discard to what this scene adds.
        const std::size_t first = engine.objects().size();
        if (game.loader->Build(scene, engine))
            for (std::size_t i = first; i < engine.objects().size(); ++i)
                checker.Check(FromObject(*engine.objects()[i], "scenes/" + scene + ".json"));
        // Runs after a failed build too, so objects from a half-built scene do not stay behind for
        // the next one.
        engine.DiscardObjectsFrom(first);
        engine.SetBuilding(wasBuilding);
    }
}

// A value of another type reads as empty, the same as a missing key, so malformed fields do not
// throw here.
std::string Text(const json& fields, const char* key) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : "";
}

// `component` must be a JSON object, because `value` throws on anything else; the caller tests
// this first.
void ReadComponent(const json& component, ObjectAssets& assets) {
    const std::string type = Text(component, "type");
    const json fields = component.value("fields", json::object());
    if (!fields.is_object()) return;
    if (type == "MeshRenderer") {
        assets.drawn = true;
        assets.mesh = Text(fields, "mesh");
        assets.mainTexture = Text(fields, "mainTexture");
        assets.normalMap = Text(fields, "normalMap");
    } else if (type == "AnimationClips" && fields.contains("rules") && fields["rules"].is_array()) {
        assets.hasClips = true;
        // Only the clip name is kept.
        for (const json& rule : fields["rules"])
            if (rule.is_object()) assets.rules.push_back({.clip = Text(rule, "clip")});
    }
}

// A prefab's own objects as its file writes them; nested prefab instances are checked in their file.
void CheckPrefabObject(const json& node, const std::string& file, const std::string& parent, Checker& checker) {
    // Stopping at a nested instance also leaves out anything written beneath it in this file.
    if (!node.is_object() || node.contains("prefab")) return;
    // Builds slash-joined paths such as "Enemy" and then "Enemy/Body", the form that the match
    // against scene paths cuts at its first slash.
    ObjectAssets assets{file, parent.empty() ? Text(node, "name") : parent + "/" + Text(node, "name")};
    assets.fromPrefab = true;
    if (node.contains("components") && node["components"].is_array())
        for (const json& component : node["components"])
            if (component.is_object()) ReadComponent(component, assets);
    checker.Check(assets);
    if (node.contains("children") && node["children"].is_array())
        for (const json& child : node["children"]) CheckPrefabObject(child, file, assets.path, checker);
}

void CheckPrefabs(const std::string& root, Checker& checker) {
    // With the error code, a missing prefabs folder gives an empty loop instead of an exception.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/prefabs", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report's order the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path);
        // The last argument turns parse exceptions off: a broken file yields a discarded value,
        // which is skipped below.
        const json document = json::parse(in, nullptr, false);
        const std::string file = "prefabs/" + path.lexically_relative(root + "/prefabs").generic_string();
        if (!document.is_discarded()) CheckPrefabObject(document, file, "", checker);
    }
}

// Looks at the folder itself and not at its subfolders. Extensions include the dot and match by
// exact case, and a missing folder counts as 0.
int CountFiles(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        for (const char* extension : extensions) count += entry.path().extension() == extension ? 1 : 0;
    return count;
}
}  // namespace

void CheckAssets(const std::string& contentRoot, Game& game, ContentReport& report) {
    AssetCache cache(contentRoot, [](const std::string&) {});  // CheckAll lists each problem once
    for (std::string& problem : cache.CheckAll()) report.problems.push_back(std::move(problem));
    report.models = CountFiles(contentRoot + "/models", {".glb"});
    report.textures = CountFiles(contentRoot + "/textures", {".png", ".jpg"});
    // The checker shares the cache that has just been checked in full, and appends its findings
    // after the cache's own.
    Checker checker(cache, report);
    CheckPrefabs(contentRoot, checker);
    CheckScenes(game, checker);
}

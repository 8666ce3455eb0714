#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/validate/JsonCheck.h"

#include "engine/content/ContentPaths.h"
#include "platform/ComponentType.h"

using nlohmann::json;

struct SceneLoader::PendingReference {
    enum class Kind { Object, Component, Event } kind;
    const FieldType* type;
    void* storage;
    std::string path;
    GameObject* owner;
    std::string field;
    std::string componentName;
    std::string methodName;
    json argument;
};

struct SceneLoader::BuildContext {
    std::string file;
    Engine& engine;
    std::size_t firstObject;
    std::vector<PendingReference> pending;
    bool failed = false;
};

namespace {
constexpr std::size_t kMaxExpandedObjects = 200'000;  // the largest level has a few thousand
constexpr std::size_t kMaxPrefabNesting = 64;

const char* JsonKind(const json& value) { return JsonCheck::Kind(value); }

std::string StringAt(const json& node, const char* key) {
    if (!node.is_object()) return {};
    auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

enum class Numbers { Fit, WrongShape, OutOfRange };

// A list of `minSize` to `maxSize` numbers that each fit a float.
Numbers FloatList(const json& value, std::size_t minSize, std::size_t maxSize, float* out) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return Numbers::WrongShape;
    for (const json& item : value)
        if (!item.is_number()) return Numbers::WrongShape;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::optional<float> number = JsonCheck::Float(value[i]);
        if (!number) return Numbers::OutOfRange;
        out[i] = *number;
    }
    return Numbers::Fit;
}

bool Allowed(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* allowed : keys)
        if (key == allowed) return true;
    return false;
}

void MergeInto(json& base, json&& over);

void MergeComponents(json& base, json&& over) {
    std::vector<bool> used(base.size(), false);
    for (json& component : over) {
        const std::string type = StringAt(component, "type");
        bool merged = false;
        for (std::size_t i = 0; i < base.size() && !merged; ++i) {
            if (used[i] || type.empty() || StringAt(base[i], "type") != type) continue;
            used[i] = merged = true;
            for (auto& [key, value] : component.items()) {
                if (key == "fields" && value.is_object() && base[i].contains("fields") && base[i]["fields"].is_object())
                    for (auto& [field, fieldValue] : value.items()) base[i]["fields"][field] = std::move(fieldValue);
                else base[i][key] = std::move(value);
            }
        }
        if (!merged) base.push_back(std::move(component));
    }
}

void MergeChildren(json& base, json&& over) {
    for (json& child : over) {
        const std::string name = StringAt(child, "name");
        bool merged = false;
        if (!name.empty() && !child.contains("prefab"))
            for (json& existing : base)
                if (!merged && existing.is_object() && StringAt(existing, "name") == name) {
                    MergeInto(existing, std::move(child));
                    merged = true;
                }
        if (!merged) base.push_back(std::move(child));
    }
}

// An instance's keys override its prefab's; components match by type, children by name.
void MergeInto(json& base, json&& over) {
    if (!base.is_object() || !over.is_object()) return;
    for (auto& [key, value] : over.items()) {
        if (key == "prefab") continue;
        if (key == "components" && value.is_array() && base.contains(key) && base[key].is_array())
            MergeComponents(base[key], std::move(value));
        else if (key == "children" && value.is_array() && base.contains(key) && base[key].is_array())
            MergeChildren(base[key], std::move(value));
        else base[key] = std::move(value);
    }
}

// What a prefab instance that could not be expanded becomes: its error is already listed, so the
// builder skips it instead of adding "needs a name" for it.
json Dropped() { return json(json::value_t::discarded); }

std::string Chain(const std::vector<std::string>& prefabs, const std::string& last) {
    std::string text;
    for (const std::string& name : prefabs) text += name + " -> ";
    return text + last;
}
}  // namespace

SceneLoader::SceneLoader(std::string contentRoot, const ComponentRegistry& registry)
    : root_(std::move(contentRoot)), registry_(registry) {}

bool SceneLoader::Has(std::string_view name) const {
    const auto path = ContentPaths::Resolve(root_, "scenes", name, ".json");
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

bool SceneLoader::ReadFile(const std::string& path, const std::string& label, json& out) {
    std::string error;
    if (JsonCheck::ReadJsonFile(path, out, error)) return true;
    errors_.push_back({label, "", "", error});
    return false;
}

bool SceneLoader::Build(std::string_view name, Engine& engine) {
    errors_.clear();
    const std::string label = "scenes/" + std::string(name) + ".json";
    const auto path = ContentPaths::Resolve(root_, "scenes", name, ".json");
    json document;
    bool built = false;
    if (!path) errors_.push_back({label, "", "", "is not a plain scene name inside the content folder"});
    else if (ReadFile(*path, label, document)) built = BuildGuarded(document, label, engine);
    for (const ContentError& error : errors_) engine.Write(LogLevel::Error, "Content error: " + error.Text());
    return built && errors_.empty();
}

std::vector<ContentError> SceneLoader::Check(std::string_view sceneName, Engine& engine) {
    const bool wasBuilding = engine.building();
    engine.SetBuilding(true);
    const std::size_t first = engine.objects().size();
    Build(sceneName, engine);
    engine.DiscardObjectsFrom(first);
    engine.SetBuilding(wasBuilding);
    return errors_;
}

std::vector<ContentError> SceneLoader::CheckPrefab(std::string_view prefabName, Engine& engine) {
    errors_.clear();
    json document = {{"objects", json::array({json{{"prefab", std::string(prefabName)}}})}};
    const bool wasBuilding = engine.building();
    engine.SetBuilding(true);
    const std::size_t first = engine.objects().size();
    BuildGuarded(document, "prefabs/" + std::string(prefabName) + ".json", engine);
    engine.DiscardObjectsFrom(first);
    engine.SetBuilding(wasBuilding);
    return errors_;
}

// The checks above should leave nothing to throw; should one slip through, the load fails with a
// message instead of taking the process down.
bool SceneLoader::BuildGuarded(json& document, const std::string& file, Engine& engine) {
    const std::size_t first = engine.objects().size();
    try {
        return BuildDocument(document, file, engine);
    } catch (const std::exception& failure) {
        engine.DiscardObjectsFrom(first);
        errors_.push_back({file, "", "", std::string("could not be loaded: ") + failure.what()});
        return false;
    }
}

bool SceneLoader::BuildDocument(json& document, const std::string& file, Engine& engine) {
    BuildContext context{file, engine, engine.objects().size(), {}};
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        Fail(context, "", "objects", "a scene file is an object with a list \"objects\"");
        return false;
    }
    for (auto& [key, value] : document.items())
        if (!Allowed(key, {"objects", "comment"})) Fail(context, "", key, "unknown key");
    expandedObjects_ = 0;
    std::vector<std::string> chain;
    for (json& node : document["objects"]) {
        const json expanded = Expand(std::move(node), file, "", chain);
        if (!expanded.is_discarded()) BuildObject(expanded, nullptr, context);
    }
    if (!errors_.empty()) context.failed = true;
    ResolveReferences(context);
    if (context.failed) engine.DiscardObjectsFrom(context.firstObject);
    return !context.failed;
}

const json* SceneLoader::Prefab(std::string_view name, const std::string& file, const std::string& objectPath) {
    auto cached = prefabs_.find(name);
    if (cached != prefabs_.end()) return &cached->second;
    const auto path = ContentPaths::Resolve(root_, "prefabs", name, ".json");
    json document;
    if (!path) {
        errors_.push_back({file, objectPath, "prefab", "'" + std::string(name) + "' is not a plain prefab name"});
        return nullptr;
    }
    if (!ReadFile(*path, "prefabs/" + std::string(name) + ".json", document)) return nullptr;
    return &prefabs_.emplace(std::string(name), std::move(document)).first->second;
}

// Replaces prefab instances by their prefab with the instance's keys merged over it. The node is
// moved through, never copied, so deep nesting costs memory in proportion to the file; `chain` holds
// the prefabs being expanded, so a prefab that contains itself is named instead of followed.
json SceneLoader::Expand(json node, const std::string& file, const std::string& parentPath,
                         std::vector<std::string>& chain) {
    if (!node.is_object()) return node;
    std::string name = StringAt(node, "name");
    if (name.empty()) name = StringAt(node, "prefab");
    const std::string objectPath = (parentPath.empty() ? "" : parentPath + "/") + (name.empty() ? "?" : name);
    if (++expandedObjects_ > kMaxExpandedObjects) {
        if (expandedObjects_ == kMaxExpandedObjects + 1)
            errors_.push_back({file, objectPath, "prefab",
                               "prefabs expand to more than " + std::to_string(kMaxExpandedObjects) + " objects"});
        return Dropped();
    }
    if (node.contains("prefab")) {
        const json& nameValue = node["prefab"];
        if (!nameValue.is_string()) {
            errors_.push_back({file, objectPath, "prefab", std::string("expected a prefab name, got ") + JsonKind(nameValue)});
            return Dropped();
        }
        const std::string prefab = nameValue.get<std::string>();
        if (std::find(chain.begin(), chain.end(), prefab) != chain.end()) {
            errors_.push_back({file, objectPath, "prefab", "prefab cycle: " + Chain(chain, prefab)});
            return Dropped();
        }
        if (chain.size() >= kMaxPrefabNesting) {
            errors_.push_back({file, objectPath, "prefab", "prefabs nest more than " +
                                                               std::to_string(kMaxPrefabNesting) + " deep"});
            return Dropped();
        }
        const json* base = Prefab(prefab, file, objectPath);
        if (base == nullptr) return Dropped();
        chain.push_back(prefab);
        json result = Expand(*base, "prefabs/" + prefab + ".json", parentPath, chain);
        chain.pop_back();
        MergeInto(result, std::move(node));
        node = std::move(result);
        if (!node.is_object()) return node;
    }
    auto children = node.find("children");
    if (children != node.end() && children->is_array())
        for (json& child : *children) child = Expand(std::move(child), file, objectPath, chain);
    return node;
}

void SceneLoader::Fail(BuildContext& context, const std::string& object, const std::string& field,
                       const std::string& message) {
    context.failed = true;
    errors_.push_back({context.file, object, field, message});
}

GameObject* SceneLoader::BuildObject(const json& node, GameObject* parent, BuildContext& context) {
    const std::string parentPath = parent ? parent->Path() + "/" : "";
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        Fail(context, parentPath + "?", "name", "every object needs a name");
        return nullptr;
    }
    GameObject& object = context.engine.CreateObject(node["name"].get<std::string>(), parent);
    const std::string path = object.Path();
    for (auto& [key, value] : node.items()) {
        if (!Allowed(key, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
                           "comment"}))
            Fail(context, path, key, "unknown key");
    }
    if (node.contains("tag")) {
        if (node["tag"].is_string()) object.SetTag(node["tag"].get<std::string>());
        else Fail(context, path, "tag", std::string("expected a string, got ") + JsonKind(node["tag"]));
    }
    if (node.contains("layer")) {
        const std::optional<int> layer = JsonCheck::Int32(node["layer"]);
        if (layer && *layer >= 0 && *layer < 32) object.SetLayer(*layer);
        else Fail(context, path, "layer", "expected a layer number from 0 to 31");
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean()) object.SetActive(node["active"].get<bool>());
        else Fail(context, path, "active", std::string("expected a boolean, got ") + JsonKind(node["active"]));
    }
    SetTransform(node, object, context);
    if (node.contains("components")) {
        if (!node["components"].is_array()) Fail(context, path, "components", "expected a list");
        else
            for (const json& component : node["components"]) BuildComponent(component, object, context);
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) Fail(context, path, "children", "expected a list");
        else
            for (const json& child : node["children"])
                if (!child.is_discarded()) BuildObject(child, &object, context);
    }
    return &object;
}

void SceneLoader::SetTransform(const json& node, GameObject& object, BuildContext& context) {
    const std::string path = object.Path();
    Transform& transform = object.transform();
    float v[3];
    auto vector = [&](const char* key, const char* shape) -> bool {
        const Numbers fit = FloatList(node[key], 3, 3, v);
        if (fit == Numbers::WrongShape) Fail(context, path, key, shape);
        if (fit == Numbers::OutOfRange) Fail(context, path, key, "a number is out of range for a float");
        return fit == Numbers::Fit;
    };
    if (node.contains("position") && vector("position", "expected [x, y, z]"))
        transform.SetLocalPosition({v[0], v[1], v[2]});
    if (node.contains("rotation") && vector("rotation", "expected Euler angles [x, y, z] in degrees"))
        transform.SetLocalEulerAngles({v[0], v[1], v[2]});
    if (node.contains("scale")) {
        const json& scale = node["scale"];
        if (scale.is_number()) {
            const std::optional<float> uniform = JsonCheck::Float(scale);
            if (uniform) transform.SetLocalScale(Vector3::one() * *uniform);
            else Fail(context, path, "scale", "a number is out of range for a float");
        } else if (scale.is_array()) {
            if (vector("scale", "expected a number or [x, y, z]")) transform.SetLocalScale({v[0], v[1], v[2]});
        } else {
            Fail(context, path, "scale", "expected a number or [x, y, z]");
        }
    }
}

void SceneLoader::BuildComponent(const json& node, GameObject& object, BuildContext& context) {
    const std::string path = object.Path();
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        Fail(context, path, "components", "every component needs a \"type\"");
        return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr) {
        Fail(context, path, typeName, "unknown component '" + typeName + "'");
        return;
    }
    std::unique_ptr<Component> made = type->Create();
    if (!made) {
        Fail(context, path, typeName, "component '" + typeName + "' cannot be placed by content");
        return;
    }
    Component& component = object.Attach(std::move(made));
    for (auto& [key, value] : node.items()) {
        if (key == "type" || key == "comment") continue;
        if (key == "enabled") {
            if (value.is_boolean()) component.SetEnabled(value.get<bool>());
            else Fail(context, path, typeName + ".enabled", "expected a boolean");
        } else if (key != "fields") {
            Fail(context, path, typeName + "." + key, "unknown key (fields go inside \"fields\")");
        }
    }
    if (!node.contains("fields")) return;
    if (!node["fields"].is_object()) {
        Fail(context, path, typeName + ".fields", "expected an object");
        return;
    }
    for (auto& [fieldName, value] : node["fields"].items()) {
        const FieldInfo* field = type->FindField(fieldName);
        if (field == nullptr) {
            Fail(context, path, typeName + "." + fieldName, "unknown field of " + typeName);
            continue;
        }
        WriteField(*field->type, type->FieldAddress(component, *field), value, object, component,
                   typeName + "." + fieldName, context);
    }
}

void SceneLoader::WriteField(const FieldType& type, void* storage, const json& value, GameObject& owner,
                             Component& component, const std::string& field, BuildContext& context) {
    const std::string path = owner.Path();
    auto wrong = [&](const char* expected) {
        Fail(context, path, field, std::string("expected ") + expected + ", got " + JsonKind(value));
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (value.is_boolean()) *static_cast<bool*>(storage) = value.get<bool>();
            else wrong("a boolean");
            return;
        case FieldKind::Int:
            if (!value.is_number_integer()) wrong("an integer");
            else if (const std::optional<int> number = JsonCheck::Int32(value)) *static_cast<int*>(storage) = *number;
            else Fail(context, path, field, "integer out of the 32-bit range");
            return;
        case FieldKind::Float:
            if (!value.is_number()) wrong("a number");
            else if (const std::optional<float> number = JsonCheck::Float(value)) *static_cast<float*>(storage) = *number;
            else Fail(context, path, field, "a number is out of range for a float");
            return;
        case FieldKind::String:
            if (value.is_string()) *static_cast<std::string*>(storage) = value.get<std::string>();
            else wrong("a string");
            return;
        case FieldKind::Vector3:
        case FieldKind::Color: {
            const bool isColor = type.kind == FieldKind::Color;
            float v[4] = {0, 0, 0, 1};
            const Numbers fit = FloatList(value, 3, isColor ? 4 : 3, v);
            if (fit == Numbers::WrongShape) wrong(isColor ? "[r, g, b] or [r, g, b, a]" : "[x, y, z]");
            else if (fit == Numbers::OutOfRange) Fail(context, path, field, "a number is out of range for a float");
            else if (isColor) *static_cast<Color*>(storage) = Color(v[0], v[1], v[2], v[3]);
            else *static_cast<Vector3*>(storage) = Vector3(v[0], v[1], v[2]);
            return;
        }
        case FieldKind::Enum: {
            int number = -1;
            if (value.is_number_integer()) number = JsonCheck::Int32(value).value_or(-1);
            else if (value.is_string() && type.enumNames)
                for (std::size_t i = 0; i < type.enumNames->size(); ++i)
                    if (value.get<std::string>() == (*type.enumNames)[i]) number = static_cast<int>(i);
            if (number < 0) wrong(type.enumNames ? "one of the enumeration's names or numbers" : "a number");
            else *static_cast<int*>(storage) = number;
            return;
        }
        case FieldKind::Object:
        case FieldKind::Component:
            if (value.is_null()) return;
            if (!value.is_string()) return wrong("an object path or null");
            context.pending.push_back({type.kind == FieldKind::Object ? PendingReference::Kind::Object
                                                                        : PendingReference::Kind::Component,
                                       &type, storage, value.get<std::string>(), &owner, field, {}, {}, {}});
            return;
        case FieldKind::Record: {
            if (!value.is_object()) return wrong("an object");
            const RecordType& record = *type.record();
            for (auto& [key, item] : value.items()) {
                const FieldInfo* inner = record.FindField(key);
                if (inner == nullptr) Fail(context, path, field + "." + key, std::string("unknown field of ") + record.name);
                else WriteField(*inner->type, inner->address(storage), item, owner, component, field + "." + key, context);
            }
            return;
        }
        case FieldKind::List:
            if (!value.is_array()) return wrong("a list");
            type.listResize(storage, value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                WriteField(*type.element, type.listAt(storage, i), value[i], owner, component,
                           field + "[" + std::to_string(i) + "]", context);
            return;
        case FieldKind::Asset:
            if (value.is_null()) return;
            if (!value.is_string()) return wrong("a resource name or null");
            if (!ContentPaths::IsSafeName(value.get<std::string>()) || !type.assignAsset(storage, value.get<std::string>()))
                Fail(context, path, field, "no " + std::string(type.typeName) + " named '" + value.get<std::string>() + "'");
            return;
        case FieldKind::Event:
            if (!value.is_array()) return wrong("a list of listeners");
            for (const json& listener : value) {
                if (!listener.is_object() || !listener.contains("object") || !listener["object"].is_string() ||
                    !listener.contains("component") || !listener["component"].is_string() ||
                    !listener.contains("method") || !listener["method"].is_string()) {
                    Fail(context, path, field, "a listener is {\"object\", \"component\", \"method\"[, \"argument\"]}");
                    continue;
                }
                context.pending.push_back({PendingReference::Kind::Event, &type, storage,
                                           listener["object"].get<std::string>(), &owner, field,
                                           listener["component"].get<std::string>(),
                                           listener["method"].get<std::string>(), listener.value("argument", json())});
            }
            return;
    }
}

GameObject* SceneLoader::ResolvePath(std::string_view path, GameObject& from, Engine& engine, std::size_t) const {
    const bool relative = path == "." || path.rfind("./", 0) == 0 || path == ".." || path.rfind("../", 0) == 0;
    if (!relative) return engine.Find(path);
    GameObject* current = &from;
    while (current != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") current = current->parent();
        else if (part != "." && !part.empty()) current = current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

namespace {
bool ToArgument(ArgumentKind kind, const json& value, MethodArgument& out) {
    out.kind = kind;
    switch (kind) {
        case ArgumentKind::None: return value.is_null();
        case ArgumentKind::Bool: out.b = value.is_boolean() && value.get<bool>(); return value.is_boolean();
        case ArgumentKind::Int: {
            const std::optional<int> number = JsonCheck::Int32(value);
            out.i = number.value_or(0);
            return number.has_value();
        }
        case ArgumentKind::Float: {
            const std::optional<float> number = JsonCheck::Float(value);
            out.f = number.value_or(0);
            return number.has_value();
        }
        case ArgumentKind::String: out.s = value.is_string() ? value.get<std::string>() : ""; return value.is_string();
        case ArgumentKind::Object: return value.is_string();  // a path, resolved with the other references
    }
    return false;
}
}  // namespace

void SceneLoader::ResolveReferences(BuildContext& context) {
    for (const PendingReference& reference : context.pending) {
        const std::string ownerPath = reference.owner->Path();
        GameObject* target = ResolvePath(reference.path, *reference.owner, context.engine, context.firstObject);
        if (target == nullptr) {
            Fail(context, ownerPath, reference.field, "reference '" + reference.path + "' resolves to nothing");
            continue;
        }
        if (reference.kind == PendingReference::Kind::Object) {
            reference.type->assignObject(reference.storage, target);
            continue;
        }
        if (reference.kind == PendingReference::Kind::Component) {
            bool assigned = false;
            for (const auto& component : target->components())
                if (!assigned && reference.type->assignComponent(reference.storage, component.get())) assigned = true;
            if (!assigned)
                Fail(context, ownerPath, reference.field,
                     "'" + reference.path + "' has no component of the type this field holds");
            continue;
        }
        Component* listener = nullptr;
        for (const auto& component : target->components())
            if (listener == nullptr && reference.componentName == component->Type().name()) listener = component.get();
        if (listener == nullptr) {
            Fail(context, ownerPath, reference.field,
                 "'" + reference.path + "' has no component '" + reference.componentName + "'");
            continue;
        }
        const MethodInfo* method = listener->Type().FindMethod(reference.methodName);
        if (method == nullptr) {
            Fail(context, ownerPath, reference.field,
                 "handler '" + reference.methodName + "' is not declared by " + reference.componentName);
            continue;
        }
        MethodArgument argument;
        if (!ToArgument(method->argument, reference.argument, argument)) {
            Fail(context, ownerPath, reference.field, "handler '" + reference.methodName + "' takes " +
                                                          (method->argument == ArgumentKind::None ? "no argument"
                                                                                                  : "a different argument"));
            continue;
        }
        if (argument.kind == ArgumentKind::Object) {
            argument.o = ResolvePath(reference.argument.get<std::string>(), *reference.owner, context.engine, context.firstObject);
            if (!argument.o) {
                Fail(context, ownerPath, reference.field, "argument '" + reference.argument.get<std::string>() + "' resolves to nothing");
                continue;
            }
        }
        reference.type->bindEvent(reference.storage, *listener, *method, argument);
    }
}

/*
 * Turns a named scene into engine objects from the first source that fits: a blueprint kept in
 * memory for the same text, a bake on disk, or the JSON files. The JSON route expands prefabs,
 * creates objects, components and fields, and notes a blueprint on the way; the other two replay
 * such a blueprint. References between objects wait in a list until the objects exist. Errors
 * gather in one list that the steps share, and an error in it makes the build discard the objects
 * it created. The replay has to make the same calls in the same order as the JSON route, so the
 * two must change together.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/validate/JsonCheck.h"

#include "engine/content/ContentJson.h"
#include "engine/content/ContentPaths.h"
#include "platform/ComponentType.h"

using nlohmann::json;

// A reference held back until the objects of the build exist, because its path may name one that
// is built later. `storage` is the address of the field to fill and must stay valid until then.
// For an event, `path` names the listener's object, and the last three members say which component
// and method to call and with what; the other kinds leave them empty.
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

// A field as messages name it ("Probe.stops[0].wait"). Put together only for a message: a level
// writes thousands of fields and names none of them when it is sound.
struct SceneLoader::FieldName {
    // Links and parts are borrowed from the callers' stack frames and from the JSON, so a
    // FieldName is good for the length of the call it is passed to. Whatever outlives that call,
    // such as a pending reference, takes the finished Text() instead.
    const FieldName* outer = nullptr;
    std::string_view part;  // a field's name, or nothing for an element of the outer list
    std::size_t index = 0;
    bool element = false;

    std::string Text() const {
        if (outer == nullptr) return std::string(part);
        if (element) return outer->Text() + "[" + std::to_string(index) + "]";
        return outer->Text() + "." + std::string(part);
    }
};

// Where an object of the file being expanded sits ("A/Ping/In"), as messages name it. Put together
// only for a message, like FieldName.
struct SceneLoader::ObjectPath {
    const ObjectPath* parent = nullptr;
    std::string_view name;  // empty for an object with neither a name nor a prefab

    std::string Text() const {
        std::string part = name.empty() ? "?" : std::string(name);
        return parent == nullptr ? part : parent->Text() + "/" + part;
    }
};

namespace {
// Whether `key` is the word `word`: a length check and an inline compare. Comparing with a C string
// measured its length and called memcmp, for each of the tens of thousands of keys a level load reads.
template <std::size_t N>
bool Is(std::string_view key, const char (&word)[N]) {
    // N counts the terminating zero of the literal: for "tag" it is 4, so a key of 3 characters is
    // compared over 3 bytes. The length test comes first, which keeps memcmp from reading past a
    // shorter key.
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}
}  // namespace

// The members of an object node that the builder reads, found in the pass over its keys that names
// the unknown ones: looking each up again cost more than the rest of checking an object.
struct SceneLoader::ObjectKeys {
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;

    // False for a key an object may not have.
    bool Take(std::string_view key, const json& value) {
        // "name" and "comment" are accepted without a slot: the builder has read the name before
        // this pass, and a comment is not used. "prefab" is not accepted, as Expand has replaced
        // each node that had one by the time an object is built.
        const json** slot = Is(key, "tag")          ? &tag
                            : Is(key, "layer")      ? &layer
                            : Is(key, "active")     ? &active
                            : Is(key, "position")   ? &position
                            : Is(key, "rotation")   ? &rotation
                            : Is(key, "scale")      ? &scale
                            : Is(key, "components") ? &components
                            : Is(key, "children")   ? &children
                                                    : nullptr;
        if (slot != nullptr) *slot = &value;
        return slot != nullptr || Is(key, "name") || Is(key, "comment");
    }
};

// What one build carries along. `firstObject` is the number of objects the engine held at the
// start, so that a failed build can discard its own objects and leave the earlier ones alone.
struct SceneLoader::BuildContext {
    std::string file;
    Engine& engine;
    std::size_t firstObject;
    std::vector<PendingReference> pending;
    bool failed = false;
    SceneBlueprint* record = nullptr;  // notes down the build, for building the same file again
};

namespace {
constexpr std::size_t kMaxExpandedObjects = 200'000;  // the largest level has a few thousand
constexpr std::size_t kMaxPrefabNesting = 64;

const char* JsonKind(const json& value) { return JsonCheck::Kind(value); }

// The member `key` of an object, or null when `node` is not one or lacks it: one lookup where
// contains-then-index takes two, and a level looks up a few keys on each of thousands of nodes.
const json* Member(const json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    const json::object_t& members = node.get_ref<const json::object_t&>();
    const auto found = members.find(key);
    return found != members.end() ? &found->second : nullptr;
}

// An empty result stands for a node that is no object, a missing member, a value that is no string
// and an empty string alike. Callers therefore read empty as "has none".
std::string StringAt(const json& node, std::string_view key) {
    const json* value = Member(node, key);
    return value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : std::string();
}

enum class Numbers { Fit, WrongShape, OutOfRange };

// A list of `minSize` to `maxSize` numbers that each fit a float.
Numbers FloatList(const json& value, std::size_t minSize, std::size_t maxSize, float* out) {
    // The shape is settled for the whole list before a number is converted, so a list with both a
    // string and a huge number counts as the wrong shape. Entries of `out` past the end of the
    // list keep what they held: a colour of three numbers relies on that for its alpha.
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

bool Allowed(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (const std::string_view allowed : keys)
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
                // Fields are merged one level deep: {"speed": 1, "size": 4} under {"speed": 2}
                // becomes {"speed": 2, "size": 4}. A field that is itself a list or a record is
                // replaced whole. When the base has no "fields" object, the instance's is taken
                // over as it is by the assignment below.
                if (Is(key, "fields") && value.is_object()) {
                    const auto fields = base[i].find(std::string_view("fields"));
                    if (fields != base[i].end() && fields->is_object()) {
                        for (auto& [field, fieldValue] : value.items()) (*fields)[field] = std::move(fieldValue);
                        continue;
                    }
                }
                base[i][key] = std::move(value);
            }
        }
        if (!merged) base.push_back(std::move(component));
    }
}

void MergeChildren(json& base, json&& over) {
    for (json& child : over) {
        const std::string name = StringAt(child, "name");
        bool merged = false;
        // A child that is a prefab instance is appended, even when its name matches. Merging would
        // drop its "prefab" key, whereas an appended child still has it when Expand goes through
        // the children afterwards.
        if (!name.empty() && Member(child, "prefab") == nullptr)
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
        // The instance's "prefab" has done its work by now. Carried over, it would reach the
        // builder as an unknown key.
        if (Is(key, "prefab")) continue;
        // A key the base lacks is created here as null, which is no list, so it falls through to
        // the plain assignment. Other values are replaced whole: an instance's "position" of [0,
        // 2, 0] takes the place of all three numbers.
        json& slot = base[key];
        if (Is(key, "components") && value.is_array() && slot.is_array()) MergeComponents(slot, std::move(value));
        else if (Is(key, "children") && value.is_array() && slot.is_array()) MergeChildren(slot, std::move(value));
        else slot = std::move(value);
    }
}

// What a prefab instance that could not be expanded becomes: its error is already listed, so the
// builder skips it instead of adding "needs a name" for it.
json Dropped() { return json(json::value_t::discarded); }

// For the open prefabs A and B and the last name A this gives "A -> B -> A".
std::string Chain(const std::vector<std::string>& prefabs, const std::string& last) {
    std::string text;
    for (const std::string& name : prefabs) text += name + " -> ";
    return text + last;
}

// The checks should leave nothing to throw; should one slip through, the load fails with a message
// instead of taking the process down.
template <class Build>
bool Contained(std::vector<ContentError>& errors, const std::string& file, Engine& engine, Build&& build) {
    // Counted before the build starts. An exception skips Finish, which otherwise discards the
    // objects of a failed build, so the same clearing is done in the handler.
    const std::size_t first = engine.objects().size();
    try {
        return build();
    } catch (const std::exception& failure) {
        engine.DiscardObjectsFrom(first);
        errors.push_back({file, "", "", std::string("could not be loaded: ") + failure.what()});
        return false;
    }
}
}  // namespace

SceneLoader::SceneLoader(std::string contentRoot, const ComponentRegistry& registry)
    : root_(std::move(contentRoot)), registry_(registry) {}

bool SceneLoader::Has(std::string_view name) const {
    const auto path = ContentPaths::Resolve(root_, "scenes", name, ".json");
    // With an error code the check answers false on a file system error instead of throwing. A
    // true result says that the file is there, not that it parses or builds.
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// The scene's file is read at each call, also when its blueprint is in memory, because its text
// decides whether that blueprint still fits. Errors are logged here and not where they arise, so
// the callers that go around this method, such as CheckPrefab, return them without logging.
bool SceneLoader::Build(std::string_view name, Engine& engine) {
    errors_.clear();
    const std::string label = "scenes/" + std::string(name) + ".json";
    const auto path = ContentPaths::Resolve(root_, "scenes", name, ".json");
    std::string text;
    std::string error;
    bool built = false;
    if (!path) errors_.push_back({label, "", "", "is not a plain scene name inside the content folder"});
    else if (!JsonCheck::ReadFile(*path, text, error)) errors_.push_back({label, "", "", error});
    else built = BuildFromText(name, *path, std::move(text), label, engine);
    for (const ContentError& error : errors_) engine.Write(LogLevel::Error, "Content error: " + error.Text());
    return built && errors_.empty();
}

// The text is the key: a file that changed since it was expanded is parsed and expanded anew. Prefabs
// are read once per loader either way, so the expanded objects are what a fresh expansion would give.
bool SceneLoader::BuildFromText(std::string_view name, const std::string& path, std::string text,
                                const std::string& label, Engine& engine) {
    auto cached = scenes_.find(path);
    // A replay skips the checks that a blueprint's first build passed. For one built from files in
    // this loader that is enough; one from a bake was checked in some earlier run, so a checking
    // build passes it over and goes through the files.
    if (cached != scenes_.end() && cached->second.text == text && !(checking_ && cached->second.fromBake)) {
        lastBuiltFrom_ = BuiltFrom::Memory;
        const SceneBlueprint& blueprint = cached->second.build.blueprint;
        return Contained(errors_, label, engine, [&] { return BuildBlueprint(blueprint, label, engine); });
    }
    // The old entry goes before the new build starts. Should that build fail, the next call finds
    // nothing here and tries again, and a blueprint of the former text is not left behind.
    if (cached != scenes_.end()) scenes_.erase(cached);
    // `text` is passed by reference and moved from only when a bake is loaded, which returns from
    // here. When there is no result it is still whole for the parser below.
    if (useBakes_ && !checking_)
        if (const std::optional<bool> built = BuildFromBake(name, path, text, label, engine)) return *built;
    lastBuiltFrom_ = BuiltFrom::Files;
    json document;
    std::string error;
    if (!ContentJson::Parse(text, document, error)) {
        errors_.push_back({label, "", "", error});
        return false;
    }
    // The blueprint points into the expanded objects, whose contents stay where they are when moved.
    ExpandedScene kept;
    const bool built = BuildGuarded(document, label, engine, &kept);
    // Only a build without errors is kept, so a blueprint in memory from this route has passed the
    // checks in full. The text is moved in last, after parsing has finished with it.
    if (built && errors_.empty()) {
        kept.text = std::move(text);
        scenes_.insert_or_assign(path, std::move(kept));
    }
    return built;
}

// Nothing when the scene has no bake that fits its files; the scene is then built from them.
std::optional<bool> SceneLoader::BuildFromBake(std::string_view name, const std::string& path, std::string& text,
                                               const std::string& label, Engine& engine) {
    ExpandedScene kept;
    const SceneBakeRead read = ReadSceneBake(SceneBakePath(root_, name), root_, text, registry_, kept.build);
    // Anything a refused bake may have left in `kept` goes with it on return; the cache is reached
    // only past this test.
    if (read != SceneBakeRead::Loaded) {
        // A content folder without bakes is an author's working copy; a bake that no longer fits is told once.
        if (read != SceneBakeRead::Missing &&
            std::find(bakesReported_.begin(), bakesReported_.end(), name) == bakesReported_.end()) {
            bakesReported_.emplace_back(name);
            engine.Write(LogLevel::Message, "baked/" + std::string(name) + ".scenebake is " + SceneBakeReadName(read) +
                                                "; " + label + " is built from its files");
        }
        return std::nullopt;
    }
    kept.text = std::move(text);
    kept.fromBake = true;
    // The reference is taken from the map's entry, since `kept` has been moved from. The blueprint
    // points into the strings and values stored beside it, so all three have to live in the same
    // entry for as long as it is used.
    const SceneBlueprint& blueprint = scenes_.insert_or_assign(path, std::move(kept)).first->second.build.blueprint;
    lastBuiltFrom_ = BuiltFrom::Bake;
    return Contained(errors_, label, engine, [&] { return BuildBlueprint(blueprint, label, engine); });
}

// Builds the scene for its errors and its blueprint alone, and leaves the engine with the objects
// it had. The discard comes before the engine's building flag is put back, so the objects are gone
// before building counts as over. Both flags return to their former values, not to false, which
// lets this run inside another build.
void SceneLoader::BuildAsleep(std::string_view name, Engine& engine) {
    const bool wasBuilding = engine.building();
    const bool wasChecking = checking_;
    engine.SetBuilding(true);
    checking_ = true;
    const std::size_t first = engine.objects().size();
    Build(name, engine);
    engine.DiscardObjectsFrom(first);
    engine.SetBuilding(wasBuilding);
    checking_ = wasChecking;
}

std::vector<ContentError> SceneLoader::Check(std::string_view sceneName, Engine& engine) {
    BuildAsleep(sceneName, engine);
    return errors_;
}

bool SceneLoader::Bake(std::string_view sceneName, Engine& engine) {
    const std::optional<std::string> path = ContentPaths::Resolve(root_, "scenes", sceneName, ".json");
    // Without an entry in memory, and with bakes passed over while checking, the build below has
    // to expand the files. That is what fills the list of prefabs whose hashes the bake stores.
    if (path) scenes_.erase(*path);
    BuildAsleep(sceneName, engine);
    // This return also covers a name that did not resolve, as Build lists an error for it; past it
    // `path` holds a value. A build without errors has stored its entry, so the lookup below finds
    // one.
    if (!errors_.empty()) return false;
    const ExpandedScene& scene = scenes_.at(*path);
    std::string error;
    if (WriteSceneBake(SceneBakePath(root_, sceneName), root_, sceneName, scene.prefabs, scene.build.blueprint, error))
        return true;
    errors_.push_back({"baked/" + std::string(sceneName) + ".scenebake", "", "", error});
    return false;
}

// A scene whose name does not resolve or whose file cannot be read counts as Missing too. The bake
// is read in full just for the verdict, and its blueprint is dropped; the cache and the error list
// are not touched.
SceneBakeRead SceneLoader::BakeState(std::string_view sceneName) const {
    const std::optional<std::string> path = ContentPaths::Resolve(root_, "scenes", sceneName, ".json");
    std::string text, error;
    if (!path || !JsonCheck::ReadFile(*path, text, error)) return SceneBakeRead::Missing;
    StoredBlueprint ignored;
    return ReadSceneBake(SceneBakePath(root_, sceneName), root_, text, registry_, ignored);
}

std::vector<ContentError> SceneLoader::CheckPrefab(std::string_view prefabName, Engine& engine) {
    errors_.clear();
    // The prefab is wrapped in a scene of one instance, {"objects": [{"prefab": "Lamp"}]} for
    // "Lamp", and so meets the same checks as in a level. The instance adds no name, so the root
    // object in the prefab's own file has to bring one. Nothing is recorded or cached for this
    // document.
    json document = {{"objects", json::array({json{{"prefab", std::string(prefabName)}}})}};
    const bool wasBuilding = engine.building();
    engine.SetBuilding(true);
    const std::size_t first = engine.objects().size();
    BuildGuarded(document, "prefabs/" + std::string(prefabName) + ".json", engine);
    engine.DiscardObjectsFrom(first);
    engine.SetBuilding(wasBuilding);
    return errors_;
}

bool SceneLoader::BuildGuarded(json& document, const std::string& file, Engine& engine, ExpandedScene* keep) {
    return Contained(errors_, file, engine, [&] { return BuildDocument(document, file, engine, keep); });
}

// `keep`, when given, receives each object as expanded and the blueprint of the build.
bool SceneLoader::BuildDocument(json& document, const std::string& file, Engine& engine, ExpandedScene* keep) {
    BuildContext context{file, engine, engine.objects().size(), {}};
    if (keep != nullptr) context.record = &keep->build.blueprint;
    listPrefabs_ = keep != nullptr ? &keep->prefabs : nullptr;
    // A new number for each document lets Prefab tell whether a prefab is already on this
    // document's list, without searching the list.
    ++expansion_;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        Fail(context, "", "objects", "a scene file is an object with a list \"objects\"");
        // Finish is not needed on this way out: no object has been created and no reference is
        // waiting.
        return false;
    }
    for (auto& [key, value] : document.items())
        if (!Allowed(key, {"objects", "comment"})) Fail(context, "", key, "unknown key");
    // The limit on expanded objects applies to one document, not to the loader's lifetime.
    expandedObjects_ = 0;
    std::vector<std::string> chain;
    for (json& node : document["objects"]) {
        json expanded = Expand(std::move(node), file, nullptr, chain);
        if (!expanded.is_discarded()) BuildObject(expanded, nullptr, context);
        // Kept after it was built, dropped ones included. The blueprint now points at strings and
        // values inside this object, so it must live as long as the blueprint does.
        if (keep != nullptr) keep->objects.push_back(std::move(expanded));
    }
    return Finish(context);
}

// The same calls in the same order as the build that made the blueprint, less the checks it passed.
bool SceneLoader::BuildBlueprint(const SceneBlueprint& blueprint, const std::string& file, Engine& engine) {
    BuildContext context{file, engine, engine.objects().size(), {}};
    // Maps a record's index to the object made for it. A parent's record comes before those of its
    // children: with the parents -1, 0, 1 the third object finds the second in made[1], which is
    // filled by then.
    std::vector<GameObject*> made(blueprint.objects.size(), nullptr);
    for (std::size_t i = 0; i < blueprint.objects.size(); ++i) {
        const SceneBlueprint::Object& record = blueprint.objects[i];
        GameObject* parent = record.parent >= 0 ? made[static_cast<std::size_t>(record.parent)] : nullptr;
        GameObject& object = engine.CreateObject(*record.name, parent);
        made[i] = &object;
        if (record.tag != nullptr) object.SetTag(*record.tag);
        // Negative means the file said nothing, and the object keeps the layer it was created
        // with. Zero is a real layer, and for `active` it is a real false, hence the tests against
        // zero and not for truth.
        if (record.layer >= 0) object.SetLayer(record.layer);
        if (record.active >= 0) object.SetActive(record.active != 0);
        Transform& transform = object.transform();
        if (record.hasPosition) transform.SetLocalPosition(record.position);
        if (record.hasRotation) transform.SetLocalEulerAngles(record.eulerAngles);
        if (record.hasScale) transform.SetLocalScale(record.scale);
        for (std::uint32_t c = 0; c < record.componentCount; ++c) {
            const SceneBlueprint::Component& part = blueprint.components[record.firstComponent + c];
            std::unique_ptr<Component> created = part.type->Create();
            if (!created) {  // a type that content could place when the scene was baked
                Fail(context, object, part.type->name(),
                     "component '" + std::string(part.type->name()) + "' cannot be placed by content");
                // The component's fields are skipped, but the loop goes on to the next component.
                // Fail has marked the build, so Finish discards the objects in the end.
                continue;
            }
            Component& component = object.Attach(std::move(created));
            if (part.enabled >= 0) component.SetEnabled(part.enabled != 0);
            BuildFields(blueprint, part, object, component, context);
        }
    }
    return Finish(context);
}

void SceneLoader::BuildFields(const SceneBlueprint& blueprint, const SceneBlueprint::Component& record,
                              GameObject& object, Component& component, BuildContext& context) {
    const FieldName typePart{nullptr, record.type->name()};
    for (std::uint32_t f = 0; f < record.fieldCount; ++f) {
        const SceneBlueprint::Field& field = blueprint.fields[record.firstField + f];
        void* storage = record.type->FieldAddress(component, *field.info);
        const FieldType& type = *field.info->type;
        const FieldName name{&typePart, field.info->name};
        // Three ways to fill a field: a plain value is stored as decoded, an asset is bound by its
        // recorded name, and the rest goes through WriteField and its JSON again. The last covers
        // lists, records, events and references, and an asset given as null, which is not recorded
        // as an asset. References met there join the pending list just as in the first build.
        if (field.plain) SceneBlueprint::Store(type.kind, storage, field.decoded);
        else if (!field.asset) WriteField(type, storage, *field.value, object, component, name, context);
        else if (!type.assignAsset(storage, *field.decoded.text)) NoAsset(context, object, name, type, *field.decoded.text);
    }
}

bool SceneLoader::Finish(BuildContext& context) {
    // Expand and Prefab put their errors straight into the list without touching the context. This
    // line makes such an error fail the build as well.
    if (!errors_.empty()) context.failed = true;
    // References are resolved even when the build has failed, so that broken ones are listed in
    // the same run. It has to come before the discard, because the pending entries point into
    // objects of this build.
    ResolveReferences(context);
    if (context.failed) context.engine.DiscardObjectsFrom(context.firstObject);
    return !context.failed;
}

// A fresh document of a prefab for one instance to expand. Each file is read once per loader. Most
// prefabs (every level among them) have a single instance, which takes the parsed document itself;
// a second instance parses the text as first read again, once, and later ones copy that document.
bool SceneLoader::Prefab(std::string_view name, const std::string& file, const ObjectPath& at, json& out) {
    auto refused = [&](const std::string& error) {
        errors_.push_back({"prefabs/" + std::string(name) + ".json", "", "", error});
        return false;
    };
    // Puts the prefab on the list of the current expansion at most once, however many instances it
    // has. There is no list when nothing is kept, as for CheckPrefab.
    auto list = [&](CachedPrefab& prefab) {
        if (listPrefabs_ == nullptr || prefab.listedIn == expansion_) return;
        prefab.listedIn = expansion_;
        listPrefabs_->emplace_back(name);
    };
    std::string error;
    if (auto cached = prefabs_.find(name); cached != prefabs_.end()) {
        CachedPrefab& prefab = cached->second;
        list(prefab);
        // A cached prefab starts as text with `parsed` false, because the first instance took the
        // parsed document away. The second instance fills `document` from that text, and from the
        // third on it is there to copy.
        if (!prefab.parsed) {
            if (!ContentJson::Parse(prefab.text, prefab.document, error)) return refused(error);
            prefab.parsed = true;
            // Swapping with a temporary gives the memory back, which clear() would not have to do.
            std::string().swap(prefab.text);
        }
        // Has to be a copy: Expand moves its nodes apart, and the next instance needs the document
        // whole.
        out = prefab.document;
        return true;
    }
    const auto path = ContentPaths::Resolve(root_, "prefabs", name, ".json");
    if (!path) {
        errors_.push_back({file, at.Text(), "prefab", "'" + std::string(name) + "' is not a plain prefab name"});
        return false;
    }
    std::string text;
    if (!JsonCheck::ReadFile(*path, text, error) || !ContentJson::Parse(text, out, error)) return refused(error);
    // The document went to the caller in `out`, so the entry keeps the text and an empty document.
    // It is added only after both reading and parsing have succeeded.
    list(prefabs_.emplace(std::string(name), CachedPrefab{std::move(text), json(), false}).first->second);
    return true;
}

// Replaces prefab instances by their prefab with the instance's keys merged over it. The node is
// moved through, never copied, so deep nesting costs memory in proportion to the file; `chain` holds
// the prefabs being expanded, so a prefab that contains itself is named instead of followed.
json SceneLoader::Expand(json node, const std::string& file, const ObjectPath* parent, std::vector<std::string>& chain) {
    // A node that is no object passes through unchanged, and the builder then reports that it
    // needs a name. A dropped instance takes this way too and stays marked.
    if (!node.is_object()) return node;
    // The name is copied because `here` views it while `node` is moved and replaced below. An
    // instance without a name goes by its prefab's name, in messages only.
    std::string name = StringAt(node, "name");
    if (name.empty()) name = StringAt(node, "prefab");
    const ObjectPath here{parent, name};
    if (++expandedObjects_ > kMaxExpandedObjects) {
        // Reported once, at the first object over the limit: object 200,000 is expanded, 200,001
        // is dropped with a message, and later ones are dropped silently.
        if (expandedObjects_ == kMaxExpandedObjects + 1)
            errors_.push_back({file, here.Text(), "prefab",
                               "prefabs expand to more than " + std::to_string(kMaxExpandedObjects) + " objects"});
        return Dropped();
    }
    if (const json* prefabValue = Member(node, "prefab")) {
        const json& nameValue = *prefabValue;
        if (!nameValue.is_string()) {
            errors_.push_back({file, here.Text(), "prefab", std::string("expected a prefab name, got ") + JsonKind(nameValue)});
            return Dropped();
        }
        const std::string prefab = nameValue.get<std::string>();
        // Only the prefabs now open are in the chain, so two instances of one prefab side by side
        // are no cycle. The test precedes reading, which is what ends the recursion for a prefab
        // that contains itself.
        if (std::find(chain.begin(), chain.end(), prefab) != chain.end()) {
            errors_.push_back({file, here.Text(), "prefab", "prefab cycle: " + Chain(chain, prefab)});
            return Dropped();
        }
        if (chain.size() >= kMaxPrefabNesting) {
            errors_.push_back({file, here.Text(), "prefab", "prefabs nest more than " +
                                                               std::to_string(kMaxPrefabNesting) + " deep"});
            return Dropped();
        }
        json base;
        if (!Prefab(prefab, file, here, base)) return Dropped();
        chain.push_back(prefab);
        // The prefab's root stands in the place of the instance, so it gets the instance's parent
        // and not `here`, which would add a level to the paths in messages. The file changes to
        // the prefab's, because errors inside it belong there.
        json result = Expand(std::move(base), "prefabs/" + prefab + ".json", parent, chain);
        // Closed before the instance's own children are expanded below. An instance of "Lamp" may
        // therefore carry another "Lamp" as a child in the scene file without being taken for a
        // cycle.
        chain.pop_back();
        // The merge comes after the prefab is fully expanded, nested prefabs included, so an
        // instance can override children that came from a prefab further in. A dropped result is
        // no object, the merge leaves it alone, and it is returned below.
        MergeInto(result, std::move(node));
        node = std::move(result);
        if (!node.is_object()) return node;
    }
    // Looked up by view: a C string key is measured again at every comparison down the tree.
    auto children = node.find(std::string_view("children"));
    // Runs over the merged list, so children appended by the instance are expanded here. Those of
    // the prefab were expanded already and have no "prefab" left; the second visit leaves them as
    // they are but counts them toward the limit again.
    if (children != node.end() && children->is_array())
        for (json& child : *children) child = Expand(std::move(child), file, &here, chain);
    return node;
}

// Records the error and marks the build as failed without stopping it. The caller decides whether
// to skip a key, a component or the whole object.
void SceneLoader::Fail(BuildContext& context, const std::string& object, const std::string& field,
                       const std::string& message) {
    context.failed = true;
    errors_.push_back({context.file, object, field, message});
}

void SceneLoader::Fail(BuildContext& context, const GameObject& object, const std::string& field,
                       const std::string& message) {
    Fail(context, object.Path(), field, message);
}

void SceneLoader::NoAsset(BuildContext& context, const GameObject& object, const FieldName& field, const FieldType& type,
                          const std::string& name) {
    Fail(context, object, field.Text(), "no " + std::string(type.typeName) + " named '" + name + "'");
}

// Creates one object, then its components, then its children, depth first, and returns null when
// the node has no usable name. In that case its children are not visited either. `parentRecord` is
// the index of the parent's record in the blueprint, and -1 for a root.
GameObject* SceneLoader::BuildObject(const json& node, GameObject* parent, BuildContext& context,
                                     std::int32_t parentRecord) {
    const json* nameValue = Member(node, "name");
    if (nameValue == nullptr || !nameValue->is_string()) {
        Fail(context, (parent ? parent->Path() + "/" : "") + "?", "name", "every object needs a name");
        return nullptr;
    }
    const std::string& name = nameValue->get_ref<const std::string&>();
    GameObject& object = context.engine.CreateObject(name, parent);
    SceneBlueprint* blueprint = context.record;
    const auto self = blueprint ? static_cast<std::int32_t>(blueprint->objects.size()) : -1;
    // The record points at the name inside the node's JSON, with no copy made. It is added before
    // the children are built, so a parent's index is smaller than its children's, as the replay
    // requires.
    if (blueprint != nullptr) blueprint->objects.push_back({&name, parentRecord});
    // Looks the record up by index at each use. A pointer held across the building of children
    // could dangle, as their records make the vector grow.
    auto noted = [&]() -> SceneBlueprint::Object* {
        return blueprint ? &blueprint->objects[static_cast<std::size_t>(self)] : nullptr;
    };
    ObjectKeys keys;
    for (auto& [key, value] : node.items())
        if (!keys.Take(key, value)) Fail(context, object, key, "unknown key");
    if (const json* tag = keys.tag) {
        if (tag->is_string()) {
            object.SetTag(tag->get_ref<const std::string&>());
            if (noted()) noted()->tag = &tag->get_ref<const std::string&>();
        } else Fail(context, object, "tag", std::string("expected a string, got ") + JsonKind(*tag));
    }
    if (const json* layerValue = keys.layer) {
        const std::optional<int> layer = JsonCheck::Int32(*layerValue);
        // Layers run from 0 to 31, so 32 and -1 are refused and the object keeps the layer it had.
        if (layer && *layer >= 0 && *layer < 32) {
            object.SetLayer(*layer);
            if (noted()) noted()->layer = *layer;
        } else Fail(context, object, "layer", "expected a layer number from 0 to 31");
    }
    if (const json* active = keys.active) {
        if (active->is_boolean()) {
            object.SetActive(active->get<bool>());
            if (noted()) noted()->active = active->get<bool>() ? 1 : 0;
        } else Fail(context, object, "active", std::string("expected a boolean, got ") + JsonKind(*active));
    }
    SetTransform(keys, object, context);
    // An object's components lie side by side in the shared array: with 5 recorded so far and 2
    // added by this object, it notes first 5 and count 2. The count has to be taken before the
    // children are built, as they append theirs to the same array. Components that could not be
    // created are not recorded and do not count.
    if (noted()) noted()->firstComponent = static_cast<std::uint32_t>(blueprint->components.size());
    if (const json* components = keys.components) {
        if (!components->is_array()) Fail(context, object, "components", "expected a list");
        else
            for (const json& component : *components) BuildComponent(component, object, context);
    }
    if (noted())
        noted()->componentCount = static_cast<std::uint32_t>(blueprint->components.size()) - noted()->firstComponent;
    if (const json* children = keys.children) {
        if (!children->is_array()) Fail(context, object, "children", "expected a list");
        else
            for (const json& child : *children)
                if (!child.is_discarded()) BuildObject(child, &object, context, self);
    }
    return &object;
}

void SceneLoader::SetTransform(const ObjectKeys& keys, GameObject& object, BuildContext& context) {
    Transform& transform = object.transform();
    float v[3];
    // Fills the shared `v` and returns true only when all three numbers fit. The callers touch the
    // transform and the record on true alone, so a refused value leaves both as they were.
    auto vector = [&](const char* key, const json& value, const char* shape) -> bool {
        const Numbers fit = FloatList(value, 3, 3, v);
        if (fit == Numbers::WrongShape) Fail(context, object, key, shape);
        if (fit == Numbers::OutOfRange) Fail(context, object, key, "a number is out of range for a float");
        return fit == Numbers::Fit;
    };
    // The last record is this object's, because its children are not built until later. The
    // pointer holds throughout this method, where no record is added.
    SceneBlueprint::Object* noted = context.record ? &context.record->objects.back() : nullptr;
    const json* position = keys.position;
    if (position != nullptr && vector("position", *position, "expected [x, y, z]")) {
        transform.SetLocalPosition({v[0], v[1], v[2]});
        if (noted) {
            noted->hasPosition = true;
            noted->position = {v[0], v[1], v[2]};
        }
    }
    const json* rotation = keys.rotation;
    if (rotation != nullptr && vector("rotation", *rotation, "expected Euler angles [x, y, z] in degrees")) {
        transform.SetLocalEulerAngles({v[0], v[1], v[2]});
        if (noted) {
            noted->hasRotation = true;
            noted->eulerAngles = {v[0], v[1], v[2]};
        }
    }
    auto scaleTo = [&](Vector3 scale) {
        transform.SetLocalScale(scale);
        if (noted) {
            noted->hasScale = true;
            noted->scale = scale;
        }
    };
    if (const json* scaleValue = keys.scale) {
        const json& scale = *scaleValue;
        if (scale.is_number()) {
            const std::optional<float> uniform = JsonCheck::Float(scale);
            // A single number scales all axes alike: 2 becomes (2, 2, 2). The record keeps the
            // vector, so a replay does not need to know which form the file used.
            if (uniform) scaleTo(Vector3::one() * *uniform);
            else Fail(context, object, "scale", "a number is out of range for a float");
        } else if (scale.is_array()) {
            if (vector("scale", scale, "expected a number or [x, y, z]")) scaleTo({v[0], v[1], v[2]});
        } else {
            Fail(context, object, "scale", "expected a number or [x, y, z]");
        }
    }
}

// A component that is unknown or cannot be created is reported and left out, and the object's
// other components are still built. The record is added only once the component is attached, so
// the blueprint names none that the build did not make.
void SceneLoader::BuildComponent(const json& node, GameObject& object, BuildContext& context) {
    const json* typeValue = Member(node, "type");
    if (typeValue == nullptr || !typeValue->is_string()) {
        Fail(context, object, "components", "every component needs a \"type\"");
        return;
    }
    const std::string& typeName = typeValue->get_ref<const std::string&>();
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr) {
        Fail(context, object, typeName, "unknown component '" + typeName + "'");
        return;
    }
    std::unique_ptr<Component> made = type->Create();
    if (!made) {
        Fail(context, object, typeName, "component '" + typeName + "' cannot be placed by content");
        return;
    }
    Component& component = object.Attach(std::move(made));
    SceneBlueprint* blueprint = context.record;
    // Starts with no fields, at the present end of the field array. The count grows with each
    // field recorded below, and back() stays this component, since writing fields adds no
    // components.
    if (blueprint != nullptr)
        blueprint->components.push_back({type, -1, static_cast<std::uint32_t>(blueprint->fields.size()), 0});
    const json* fields = nullptr;
    for (auto& [key, value] : node.items()) {
        const std::string_view keyName = key;
        if (Is(keyName, "type") || Is(keyName, "comment")) continue;
        if (Is(keyName, "fields")) {
            // Set aside until the loop is over, so that "enabled" is applied before the fields
            // wherever the two stand in the file. BuildBlueprint keeps the same order.
            fields = &value;
            continue;
        }
        if (Is(keyName, "enabled")) {
            if (value.is_boolean()) {
                component.SetEnabled(value.get<bool>());
                if (blueprint != nullptr) blueprint->components.back().enabled = value.get<bool>() ? 1 : 0;
            } else Fail(context, object, typeName + ".enabled", "expected a boolean");
        } else {
            Fail(context, object, typeName + "." + key, "unknown key (fields go inside \"fields\")");
        }
    }
    if (fields == nullptr) return;
    if (!fields->is_object()) {
        Fail(context, object, typeName + ".fields", "expected an object");
        return;
    }
    for (auto& [fieldName, value] : fields->items()) {
        const FieldInfo* field = type->FindField(fieldName);
        if (field == nullptr) {
            Fail(context, object, typeName + "." + fieldName, "unknown field of " + typeName);
            continue;
        }
        const FieldName typePart{nullptr, typeName};
        // Begins with the JSON value and neither flag set, which means "write it from JSON again".
        // WriteField improves on that for plain values and for assets that were bound. The note is
        // added even after a refused value, which does no harm, as a build with errors is not
        // kept.
        SceneBlueprint::Field note{field, &value};
        WriteField(*field->type, type->FieldAddress(component, *field), value, object, component,
                   FieldName{&typePart, fieldName}, context, blueprint != nullptr ? &note : nullptr);
        if (blueprint != nullptr) {
            blueprint->fields.push_back(note);
            ++blueprint->components.back().fieldCount;
        }
    }
}

// `note`, when given, receives a plain value as decoded, so that a blueprint stores it without JSON.
void SceneLoader::WriteField(const FieldType& type, void* storage, const json& value, GameObject& owner,
                             Component& component, const FieldName& field, BuildContext& context,
                             SceneBlueprint::Field* note) {
    auto wrong = [&](const char* expected) {
        Fail(context, owner, field.Text(), std::string("expected ") + expected + ", got " + JsonKind(value));
    };
    SceneBlueprint::Plain plain;
    // Writes the decoded value and notes it in one step, so that what a replay stores is what this
    // build stored. A value that was refused does not get here and leaves the field untouched.
    auto store = [&] {
        SceneBlueprint::Store(type.kind, storage, plain);
        if (note != nullptr) {
            note->plain = true;
            note->decoded = plain;
        }
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return wrong("a boolean");
            plain.whole = value.get<bool>() ? 1 : 0;
            return store();
        case FieldKind::Int:
            // Tests the JSON type before the range, so the two faults get different messages. A
            // number written as 2.0 is a float to the JSON library and is refused here.
            if (!value.is_number_integer()) wrong("an integer");
            else if (const std::optional<int> number = JsonCheck::Int32(value)) {
                plain.whole = *number;
                store();
            } else {
                Fail(context, owner, field.Text(), "integer out of the 32-bit range");
            }
            return;
        case FieldKind::Float:
            if (!value.is_number()) wrong("a number");
            else if (const std::optional<float> number = JsonCheck::Float(value)) {
                plain.numbers[0] = *number;
                store();
            } else {
                Fail(context, owner, field.Text(), "a number is out of range for a float");
            }
            return;
        case FieldKind::String:
            if (!value.is_string()) return wrong("a string");
            // Points into the JSON, which has to outlive the note; Store copies the text into the
            // field.
            plain.text = &value.get_ref<const std::string&>();
            return store();
        case FieldKind::Vector3:
        case FieldKind::Color: {
            const bool isColor = type.kind == FieldKind::Color;
            // A colour of three numbers leaves the fourth at the default of 1 that Plain starts
            // with: [1, 0.5, 0] is stored as (1, 0.5, 0, 1).
            const Numbers fit = FloatList(value, 3, isColor ? 4 : 3, plain.numbers);
            if (fit == Numbers::WrongShape) wrong(isColor ? "[r, g, b] or [r, g, b, a]" : "[x, y, z]");
            else if (fit == Numbers::OutOfRange) Fail(context, owner, field.Text(), "a number is out of range for a float");
            else store();
            return;
        }
        case FieldKind::Enum: {
            // -1 stands for no match, so negative numbers are refused together with unknown names.
            // A name becomes its position in the list: with the names Idle, Walk and Run, "Run" is
            // stored as 2.
            int number = -1;
            if (value.is_number_integer()) number = JsonCheck::Int32(value).value_or(-1);
            else if (value.is_string() && type.enumNames)
                for (std::size_t i = 0; i < type.enumNames->size(); ++i)
                    if (value.get<std::string>() == (*type.enumNames)[i]) number = static_cast<int>(i);
            if (number < 0) return wrong(type.enumNames ? "one of the enumeration's names or numbers" : "a number");
            plain.whole = number;
            return store();
        }
        case FieldKind::Object:
        case FieldKind::Component:
            // Null leaves the field as the component set it up, and nothing is queued.
            if (value.is_null()) return;
            if (!value.is_string()) return wrong("an object path or null");
            context.pending.push_back({type.kind == FieldKind::Object ? PendingReference::Kind::Object
                                                                        : PendingReference::Kind::Component,
                                       &type, storage, value.get<std::string>(), &owner, field.Text(), {}, {}, {}});
            return;
        case FieldKind::Record: {
            if (!value.is_object()) return wrong("an object");
            const RecordType& record = *type.record();
            // Fields the file does not mention keep their values. Inner fields are written without
            // a note, so a blueprint holds the record as one JSON value and a replay comes through
            // here again; the same goes for lists.
            for (auto& [key, item] : value.items()) {
                const FieldInfo* inner = record.FindField(key);
                const FieldName innerName{&field, key};
                if (inner == nullptr) Fail(context, owner, innerName.Text(), std::string("unknown field of ") + record.name);
                else WriteField(*inner->type, inner->address(storage), item, owner, component, innerName, context);
            }
            return;
        }
        case FieldKind::List:
            if (!value.is_array()) return wrong("a list");
            // The list gets its final size before an element is written. An element may queue a
            // reference that keeps its address, and resizing later could move it.
            type.listResize(storage, value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                WriteField(*type.element, type.listAt(storage, i), value[i], owner, component,
                           FieldName{&field, {}, i, true}, context);
            return;
        case FieldKind::Asset: {
            if (value.is_null()) return;
            if (!value.is_string()) return wrong("a resource name or null");
            const std::string& name = value.get_ref<const std::string&>();
            // The name is checked first, so one that fails the check does not reach assignAsset.
            // Both failures give the same message, and a name is noted only after it was bound.
            if (!ContentPaths::IsSafeName(name) || !type.assignAsset(storage, name)) return NoAsset(context, owner, field, type, name);
            if (note != nullptr) {
                note->asset = true;
                note->decoded.text = &name;
            }
            return;
        }
        case FieldKind::Event:
            if (!value.is_array()) return wrong("a list of listeners");
            for (const json& listener : value) {
                // Each member is tested with contains first, because indexing a const object by a
                // key it lacks is undefined. A malformed listener is reported and skipped, and the
                // others are still queued.
                if (!listener.is_object() || !listener.contains("object") || !listener["object"].is_string() ||
                    !listener.contains("component") || !listener["component"].is_string() ||
                    !listener.contains("method") || !listener["method"].is_string()) {
                    Fail(context, owner, field.Text(), "a listener is {\"object\", \"component\", \"method\"[, \"argument\"]}");
                    continue;
                }
                context.pending.push_back({PendingReference::Kind::Event, &type, storage,
                                           listener["object"].get<std::string>(), &owner, field.Text(),
                                           listener["component"].get<std::string>(),
                                           listener["method"].get<std::string>(), listener.value("argument", json())});
            }
            return;
    }
}

GameObject* SceneLoader::ResolvePath(std::string_view path, GameObject& from, Engine& engine, std::size_t) const {
    // Only a first part of exactly "." or ".." makes a path relative, so ".lamp" goes to
    // engine.Find as it is. rfind with position 0 tests for a prefix.
    const bool relative = path == "." || path.rfind("./", 0) == 0 || path == ".." || path.rfind("../", 0) == 0;
    if (!relative) return engine.Find(path);
    GameObject* current = &from;
    // Goes down one part at a time: from A/B, "../C/D" steps to A, then C, then D. Empty parts are
    // skipped, so a doubled or trailing slash changes nothing. Stepping above a root, or to a
    // child that is not there, gives null and ends the walk.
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
// Answers whether the JSON value suits the method's argument kind, with no conversion between
// kinds: a string "1" is no Bool. For an Object only the string is checked here; the caller
// resolves the path, as that takes the owner and the engine.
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

// Runs after the objects are built, so the order of objects in the file does not matter to a path.
// Entries are taken in the order they were queued, which binds an event's listeners in file order.
// One that fails is reported and skipped, and the rest go on.
void SceneLoader::ResolveReferences(BuildContext& context) {
    for (const PendingReference& reference : context.pending) {
        GameObject* target = ResolvePath(reference.path, *reference.owner, context.engine, context.firstObject);
        if (target == nullptr) {
            Fail(context, *reference.owner, reference.field, "reference '" + reference.path + "' resolves to nothing");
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
                Fail(context, *reference.owner, reference.field,
                     "'" + reference.path + "' has no component of the type this field holds");
            continue;
        }
        Component* listener = nullptr;
        for (const auto& component : target->components())
            if (listener == nullptr && reference.componentName == component->Type().name()) listener = component.get();
        if (listener == nullptr) {
            Fail(context, *reference.owner, reference.field,
                 "'" + reference.path + "' has no component '" + reference.componentName + "'");
            continue;
        }
        const MethodInfo* method = listener->Type().FindMethod(reference.methodName);
        if (method == nullptr) {
            Fail(context, *reference.owner, reference.field,
                 "handler '" + reference.methodName + "' is not declared by " + reference.componentName);
            continue;
        }
        MethodArgument argument;
        if (!ToArgument(method->argument, reference.argument, argument)) {
            Fail(context, *reference.owner, reference.field, "handler '" + reference.methodName + "' takes " +
                                                          (method->argument == ArgumentKind::None ? "no argument"
                                                                                                  : "a different argument"));
            continue;
        }
        if (argument.kind == ArgumentKind::Object) {
            // The path starts from the object that owns the event field, not from the listener:
            // "." as an argument means the owner.
            argument.o = ResolvePath(reference.argument.get<std::string>(), *reference.owner, context.engine, context.firstObject);
            if (!argument.o) {
                Fail(context, *reference.owner, reference.field, "argument '" + reference.argument.get<std::string>() + "' resolves to nothing");
                continue;
            }
        }
        // Reached only when object, component, method and argument have all been found to fit, so
        // a listener that failed a step is not bound at all.
        reference.type->bindEvent(reference.storage, *listener, *method, argument);
    }
}

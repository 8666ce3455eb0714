// inspect and expect: what a script can see of the running game, written into the trace or checked.
//   {"do": "inspect", "object": "Canvas/HUD/Timer", "component": "Text", "field": "text"}
//   {"do": "expect", "field": "timeScale", "value": 0}
//   {"do": "expect", "object": "Nun", "component": "Animator", "parameter": "Sit", "value": true}
//   {"do": "expect", "object": "Lamp", "component": "MeshRenderer", "property": "_EmissionColor",
//    "value": [1, 1, 1, 1], "tolerance": 0.01}
#include <cmath>
#include <optional>
#include <string>

#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "engine/loop/Engine.h"
#include "engine/services/TweenSystem.h"
#include "platform/Animator.h"
#include "platform/ComponentType.h"
#include "platform/MeshRenderer.h"
#include "platform/TextFormat.h"
#include "platform/TouchControls.h"

using nlohmann::json;

namespace {
// Floats as the engine writes them (7 significant digits), so traces read like the game's own log.
json Number(float value) {
    // The value goes out as text and back in as a double, so 0.1f is reported as 0.1 and not as
    // 0.10000000149, which is what widening the float directly would give.
    const double shown = std::stod(TextFormat::Float(value));
    // Whole values become JSON integers, so 3.0f is written as 3 rather than 3.0. The 1e15 bound
    // keeps the cast within the range of long long, and infinities and NaN skip it because casting
    // them would be undefined.
    if (std::isfinite(shown) && shown == std::floor(shown) && std::fabs(shown) < 1e15) return static_cast<long long>(shown);
    return shown;
}
json Of(Vector3 v) { return json::array({Number(v.x), Number(v.y), Number(v.z)}); }
json Of(Color c) { return json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)}); }

// A set value means the read succeeded, even when that value is JSON null. Without a value,
// problem says why; both empty is a third state, used by ReadMaterial to let ReadComponent carry
// on looking.
struct Reading {
    std::optional<json> value;
    std::string problem;
};
Reading Missing(std::string problem) { return {std::nullopt, std::move(problem)}; }

// The whole game's state, for a query without an object.
Reading ReadGame(const std::string& field, Engine& engine) {
    if (field == "timeScale") return {Number(engine.timeScale()), {}};
    if (field == "cursorLocked") return {TouchControls::cursorLocked(), {}};
    if (field == "scene") return {engine.activeSceneName(), {}};
    if (field == "tweens") {
        // With no current tween system the answer is 0, not a problem, so a script can query the
        // count either way.
        const TweenSystem* tweens = TweenSystem::Current();
        return {tweens ? tweens->activeCount() : 0, {}};
    }
    return Missing("\"" + field + "\" is not timeScale, cursorLocked, scene or tweens");
}

// The object's own state and its transform.
Reading ReadObject(const std::string& field, GameObject& object) {
    const Transform& t = object.transform();
    if (field == "active") return {object.activeInHierarchy(), {}};
    if (field == "activeSelf") return {object.activeSelf(), {}};
    if (field == "name") return {object.name(), {}};
    if (field == "tag") return {object.tag(), {}};
    if (field == "layer") return {object.layer(), {}};
    if (field == "position") return {Of(t.position()), {}};
    if (field == "localPosition") return {Of(t.localPosition()), {}};
    if (field == "eulerAngles") return {Of(t.eulerAngles()), {}};
    if (field == "localEulerAngles") return {Of(t.localEulerAngles()), {}};
    if (field == "localScale") return {Of(t.localScale()), {}};
    return Missing("\"" + field + "\" is not a property of an object (active, activeSelf, name, tag, layer, "
                   "position, localPosition, eulerAngles, localEulerAngles, localScale)");
}

// An empty reference reads as JSON null. That is still a successful read, unlike nullopt, so it
// can be traced and compared with null.
json ObjectPath(const GameObject* object) { return object ? json(object->Path()) : json(); }

// Declared ahead because ReadList and ReadStorage call each other, which is how lists of lists are
// read.
std::optional<json> ReadStorage(const FieldType& type, void* storage);

std::optional<json> ReadList(const FieldType& type, void* storage) {
    json out = json::array();
    for (std::size_t i = 0; i < type.listSize(storage); ++i) {
        std::optional<json> element = ReadStorage(*type.element, type.listAt(storage, i));
        // One unreadable element makes the whole list unreadable, so no partial list is reported.
        // An empty list never asks about its element type and reads as [].
        if (!element) return std::nullopt;
        out.push_back(*element);
    }
    return out;
}

// A declared field, read through the component's field table.
std::optional<json> ReadStorage(const FieldType& type, void* storage) {
    // The casts are unchecked: storage must point at a value of exactly the type that kind stands
    // for. Callers keep this by taking the type and the address from the same field or list.
    switch (type.kind) {
        case FieldKind::Bool: return json(*static_cast<bool*>(storage));
        case FieldKind::Int: return json(*static_cast<int*>(storage));
        case FieldKind::Float: return Number(*static_cast<float*>(storage));
        case FieldKind::String: return json(*static_cast<std::string*>(storage));
        case FieldKind::Vector3: return Of(*static_cast<Vector3*>(storage));
        case FieldKind::Color: return Of(*static_cast<Color*>(storage));
        case FieldKind::Enum: {
            const int value = *static_cast<int*>(storage);
            const auto* names = type.enumNames;
            // An enum reads as its name where the table has one, so expect must give the name and
            // not the index. With three names, 0 to 2 give names, while 3 or -1 come out as the
            // bare number.
            if (names != nullptr && value >= 0 && static_cast<std::size_t>(value) < names->size())
                return json((*names)[static_cast<std::size_t>(value)]);
            return json(value);
        }
        case FieldKind::Object: return ObjectPath(static_cast<Handle<GameObject>*>(storage)->Get());
        // A component reference is shown as the path of the object holding it, so two components
        // on one object read the same.
        case FieldKind::Component: {
            Component* target = static_cast<Handle<Component>*>(storage)->Get();
            return target ? ObjectPath(&target->gameObject()) : json();
        }
        case FieldKind::List: return ReadList(type, storage);
        // These kinds give no value, which ReadComponent reports as "cannot be inspected".
        case FieldKind::Record:
        case FieldKind::Asset:
        case FieldKind::Event: return std::nullopt;
    }
    return std::nullopt;
}

// The name is looked up in the animator's own lists first, so a misspelt one is a problem and not
// whatever the getter would return. A name in both lists is read as a bool.
Reading ReadAnimator(const std::string& parameter, const Animator& animator) {
    for (const std::string& name : animator.boolParameters)
        if (name == parameter) return {animator.GetBool(parameter), {}};
    for (const std::string& name : animator.floatParameters)
        if (name == parameter) return {Number(animator.GetFloat(parameter)), {}};
    return Missing("the animator has no parameter '" + parameter + "'");
}

// The renderer's own material, as it is now (not the content's starting values).
Reading ReadMaterial(const DriverAction& action, const MeshRenderer& renderer) {
    const Material& material = renderer.material();
    // A property takes precedence: when it is given, field is not looked at, and an unknown
    // property ends the query with a problem.
    if (action.arguments.contains("property")) {
        const std::string property = action.arguments["property"].get<std::string>();
        if (!material.HasProperty(property)) return Missing("the material has no colour '" + property + "'");
        return {Of(material.GetColor(property)), {}};
    }
    const std::string field = action.arguments.value("field", "");
    if (field == "color") return {Of(material.color()), {}};
    if (field == "mainTexture") return {material.mainTexture().name(), {}};
    return Missing("");  // not a material field: the declared fields are tried next
}

Reading ReadComponent(const DriverAction& action, Component& component) {
    if (auto* animator = dynamic_cast<Animator*>(&component); animator && action.arguments.contains("parameter"))
        return ReadAnimator(action.arguments["parameter"].get<std::string>(), *animator);
    if (auto* renderer = dynamic_cast<MeshRenderer*>(&component)) {
        Reading material = ReadMaterial(action, *renderer);
        // Only a reading with neither value nor problem falls through to the declared fields. So
        // "color" and "mainTexture" on a renderer always mean its material, even if a declared
        // field shares the name.
        if (material.value || !material.problem.empty()) return material;
    }
    const std::string field = action.arguments.value("field", "");
    // Answered before the field table is searched, so no declared field needs to exist for it.
    if (field == "enabled") return {component.enabled(), {}};
    const FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr) return Missing(std::string(component.Type().name()) + " has no field '" + field + "'");
    std::optional<json> value = ReadStorage(*info->type, component.Type().FieldAddress(component, *info));
    if (!value) return Missing(std::string(component.Type().name()) + "." + field + " cannot be inspected");
    return {*value, {}};
}

Reading Read(const DriverAction& action, Engine& engine) {
    const json& a = action.arguments;
    if (!a.contains("field") && !a.contains("parameter") && !a.contains("property"))
        return Missing("needs a \"field\", a \"parameter\" or a \"property\"");
    // Without an object the query is about the game, and any component named is ignored.
    if (!a.contains("object")) return ReadGame(a.value("field", ""), engine);
    const std::string path = a["object"].get<std::string>();
    GameObject* object = engine.Find(path);
    if (object == nullptr) return Missing("no object at \"object\" '" + path + "'");
    if (!a.contains("component")) return ReadObject(a.value("field", ""), *object);
    const std::string type = a["component"].get<std::string>();
    // The first component whose type name equals the text exactly is read; a second one of the
    // same type on the object can't be reached.
    for (const auto& component : object->components())
        if (type == component->Type().name()) return ReadComponent(action, *component);
    return Missing("'" + object->Path() + "' has no " + type);
}

// Numbers match within the tolerance, lists element by element, anything else exactly.
bool Matches(const json& found, const json& expected, double tolerance) {
    // The bound is inclusive and integers mix with floats: with tolerance 0.01, a found 0.995
    // matches an expected 1, and 0.98 does not.
    if (found.is_number() && expected.is_number())
        return std::fabs(found.get<double>() - expected.get<double>()) <= tolerance;
    if (found.is_array() && expected.is_array()) {
        // A colour reads as four numbers, so expecting [1, 1, 1] fails whatever the tolerance.
        if (found.size() != expected.size()) return false;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (!Matches(found[i], expected[i], tolerance)) return false;
        return true;
    }
    // Covers strings, booleans, null and mixed kinds; true does not equal 1 here.
    return found == expected;
}

// What was looked at, for the trace line.
json Query(const DriverAction& action) {
    // Copies only the keys the script gave; Inspect and Expect then add their results to the same
    // object.
    json fields = json::object();
    for (const char* key : {"object", "component", "field", "parameter", "property"})
        if (action.arguments.contains(key)) fields[key] = action.arguments[key];
    return fields;
}

// Invalid UTF-8 is replaced, since dump would otherwise throw while a failure message is being
// built.
std::string Shown(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// An unreadable query is reported through Problem and leaves no inspect record. The driver may
// have no trace, in which case a successful read has no output.
void Inspect(HeadlessDriver& driver, const DriverAction& action, Engine& engine) {
    const Reading reading = Read(action, engine);
    if (!reading.value) return driver.Problem(action, reading.problem);
    json fields = Query(action);
    fields["value"] = *reading.value;
    if (driver.trace() != nullptr) driver.trace()->Record("inspect", std::move(fields));
}

void Expect(HeadlessDriver& driver, const DriverAction& action, Engine& engine) {
    const Reading reading = Read(action, engine);
    // An expectation that cannot be checked fails the run like one that does not hold.
    if (!reading.value) return driver.Fail(action, reading.problem, engine);
    // The key must be present: indexing a const json object with a missing key is undefined
    // behaviour.
    const json& expected = action.arguments["value"];
    const bool ok = Matches(*reading.value, expected, action.arguments.value("tolerance", 1e-4));
    json fields = Query(action);
    fields["value"] = *reading.value;
    fields["expected"] = expected;
    fields["ok"] = ok;
    // Recorded before Fail is called, so a mismatch also leaves its trace line, with ok set to
    // false.
    if (driver.trace() != nullptr) driver.trace()->Record("expect", std::move(fields));
    if (!ok) driver.Fail(action, "expected " + Shown(expected) + ", found " + Shown(*reading.value), engine);
}
}  // namespace

// Both handlers capture the driver by reference, so it must stay alive and in place for as long as
// they can be called.
void RegisterInspectActions(HeadlessDriver& driver) {
    using T = DriverArgType;
    const DriverArgs query = {{"object", T::Path, false},
                              {"component", T::String, false},
                              {"field", T::String, false},
                              {"parameter", T::String, false},
                              {"property", T::String, false}};
    DriverArgs expect = query;
    // Registered without the false that the other arguments carry, because Expect reads it
    // unconditionally; tolerance has a default of 1e-4 there.
    expect.push_back({"value", T::Any});
    expect.push_back({"tolerance", T::Number, false});
    driver.Register("inspect", [&driver](const DriverAction& a, Engine& e) { Inspect(driver, a, e); }, query);
    driver.Register("expect", [&driver](const DriverAction& a, Engine& e) { Expect(driver, a, e); }, expect);
}

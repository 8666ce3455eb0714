// The engine side of the classes scripts use: objects, components, behaviours and events.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"
#include "platform/EditableEvent.h"
#include "platform/GameObject.h"

namespace detail {
// The answer comes from a table kept per thread, so no lock is needed. Types are compared by
// value, because one type can have more than one type_info object. GameObject is answered before
// the search and never enters the table.
const char* HandleTypeName(const std::type_info& type) {
    if (type == typeid(GameObject)) return "SceneObject";
    // Demangled names are kept for the life of the process; there are few distinct types.
    static thread_local std::vector<std::pair<const std::type_info*, std::string>> names;
    for (auto& [info, name] : names)
        if (*info == type) return name.c_str();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails the raw type name is stored instead, so the lookup still yields a
    // name. The demangled buffer comes from malloc and is released with free, which accepts null.
    names.emplace_back(&type, status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return names.back().second.c_str();
}
}  // namespace detail

// ---- GameObject ------------------------------------------------------------------------------

void GameObject::SetActive(bool active) {
    // Setting the value the object already has returns here, so listeners hear about real changes
    // only.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // On an object that is not live yet, or is already dead, the flag is recorded and nobody is
    // told.
    if (!live_ || dead_) return;
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // Listeners run before the engine handles the change, and activeSelf_ already holds the new
    // value when they do.
    for (auto& listener : engine->activationListeners) listener(*this, active);
    engine->OnActivationChanged(*this);
}

// Moves the object from one parent's child list to another's; a null parent makes it a root.
// Asking for the current parent, or for the object itself, changes nothing.
void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // The pose has to be read while the old parent is still linked, so that it can be set again
    // under the new one.
    const Vector3 worldPosition = transform_.position();
    const Quaternion worldRotation = transform_.rotation();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // The remaining siblings keep their order, which matters to code that picks the first
        // child or the first match by name.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    // Position and rotation are put back, scale is not. Without the flag the transform is not
    // written at all.
    if (keepWorldPosition) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    // A new parent can change whether the object counts as active, so the engine is told. The
    // activation listeners are not called here, unlike in SetActive.
    if (live_ && !dead_)
        if (Engine* engine = Engine::Current()) engine->OnActivationChanged(*this);
}

// Looks at direct children and compares the whole name, so a slash has no special meaning.
// Inactive children are found, dead ones are skipped, and the first match wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : children_)
        if (child->name_ == name && !child->dead_) return child;
    return nullptr;
}

// Precondition: an engine is current.
GameObject& GameObject::AddChild(std::string name) { return Engine::Current()->CreateObject(std::move(name), this); }

// A text with a slash is looked up by the engine as a path; any other is compared with the names
// of live, active objects, and the first match in the engine's order wins.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = engine->Find(nameOrPath);
        // An inactive object at the path gives null; the search does not go on to another one.
        return found != nullptr && found->activeInHierarchy() ? found : nullptr;
    }
    for (GameObject* object : engine->objects())
        if (!object->dead_ && object->activeInHierarchy_ && object->name_ == nameOrPath) return object;
    return nullptr;
}

// Builds the path from the root down by recursion: "Lamp" under "Hall" under "Level" gives
// "Level/Hall/Lamp". Siblings with equal names share a path.
std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // The reference is taken before the move empties the pointer. It stays good when components_
    // grows, because the component itself does not move. The pointer must not be null.
    Component& added = *component;
    components_.push_back(std::move(component));
    if (Engine* engine = Engine::Current()) engine->OnComponentAttached(*this, added);
    return added;
}

// ---- Component -------------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // The flag is stored before the engine is told, so code reached from there sees the new value.
    // Without a live owner the change is stored silently.
    enabled_ = value;
    if (owner_ != nullptr && owner_->live_)
        if (Engine* engine = Engine::Current()) engine->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ != nullptr && owner_->activeInHierarchy(); }

bool Component::CompareTag(const char* tag) const { return owner_ != nullptr && owner_->CompareTag(tag); }

// ---- Behaviour -------------------------------------------------------------------------------

void StartRoutineByName(Component& owner, Routine routine) {
    // A component that is not a Behaviour cannot own a routine, so the routine is dropped without
    // a message.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&owner)) behaviour->StartRoutine(std::move(routine));
}

void Behaviour::StartRoutine(Routine routine) {
    if (Engine* engine = Engine::Current()) engine->routines().Start(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopOwnedBy(*this);
}

// Without a current engine the request is dropped silently, while a refused rate is logged. A rate
// of 0.000001 is refused; 0.5 repeats.
void Behaviour::InvokeRepeating(std::string_view method, float firstDelay, float rate) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // A rate of 0 means once; a negative or vanishingly small rate would spin, so it is refused.
    if (rate < 0 || (rate > 0 && rate < 1e-5f)) {
        engine->Write(LogLevel::Error, std::string("InvokeRepeating of ") + Type().name() + "." + std::string(method) +
                                           ": repeat rate " + std::to_string(rate) + " is not allowed");
        return;
    }
    engine->invokes().Schedule(*this, method, firstDelay, rate, rate > 0);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->invokes().IsPending(*this, method);
}

bool Behaviour::IsInvoking() const {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->invokes().IsPending(*this);
}

void Behaviour::CancelInvoke() {
    if (Engine* engine = Engine::Current()) engine->invokes().CancelAll(*this);
}

void Behaviour::Destroy(const SceneObject& object) { Destroy(object.Require()); }

void Behaviour::Destroy(GameObject& object) {
    if (Engine* engine = Engine::Current()) engine->QueueDestroy(object);
}

void Behaviour::Destroy(Component& component) {
    if (Engine* engine = Engine::Current()) engine->QueueDestroy(component);
}

void Behaviour::DontDestroyOnLoad(GameObject& object) {
    if (Engine* engine = Engine::Current()) engine->MarkPersistent(object);
}

// ---- EditableEvent ---------------------------------------------------------------------------

void EditableEvent::Bind(Component& target, const MethodInfo& method, MethodArgument argument) {
    // The method is kept as a pointer, so the MethodInfo must outlive this event. The target is
    // kept as a handle, which lets Invoke notice that it is gone.
    bindings_.push_back({Handle<Component>(&target), &method, std::move(argument)});
}

// Runs the bound methods first, then the plain listeners, both in the order they are stored. A
// destroyed target costs its own binding only; the rest still run.
void EditableEvent::Invoke() const {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& binding = bindings_[i];
        Component* target = binding.target.Get();
        if (target == nullptr) {
            engine->Write(LogLevel::Error, std::string("Event listener ") + binding.method->name +
                                               " skipped: its target has been destroyed");
            continue;
        }
        engine->Guarded(target, binding.method->name, [&] { binding.method->invoke(*target, binding.argument); });
    }
    // The size is read again on each pass, so a listener added by another is called within the
    // same Invoke. The copy below stays valid if that addition makes the list reallocate.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const Delegate<void()> listener = listeners_[i];  // a listener may add listeners
        engine->Guarded(nullptr, "event listener", [&] { listener(); });
    }
}

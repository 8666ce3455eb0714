/*
 * Owns the game's objects and components, switches scenes, and drives each frame through fixed
 * phases. RunFrame advances the clocks, then goes through input, scene switch, Start, physics,
 * Update, tweens, invokes, routines, navigation, LateUpdate, rendering and end of frame. Callbacks
 * may create, disable or destroy things in mid-phase, so progress is kept in flags on each
 * component, and what is destroyed stays allocated until CompactLists frees it. Queued destruction
 * waits for the end of the frame, and a requested scene load for a later frame.
 */
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Behaviour.h"
#include "platform/ComponentType.h"

namespace detail {
EntityTable* g_entities = nullptr;
}

namespace {
// Flags in a behaviour's update order: held by the update list; its class asks for what its Update
// reads a few behaviours ahead of it.
constexpr std::uint32_t kListed = 1u << 31;
constexpr std::uint32_t kFetchesAhead = 1u << 30;
// The low 30 bits hold the attachment number. Order comparisons mask with this, since the flags
// above would otherwise outweigh any number.
constexpr std::uint32_t kOrder = ~(kListed | kFetchesAhead);
std::uint32_t g_nextSerial = 1;

std::string PreferencesPath(const EngineOptions& options) {
    return options.dataDir.empty() ? std::string() : options.dataDir + "/preferences.json";
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed) {
    entities_.serial = g_nextSerial++;
    if (options_.logSink) logListeners.push_back(options_.logSink);
    entities_.slots.reserve(4096);
    // The table and engine that were current are kept so the destructor can put them back. Engines
    // that overlap must therefore be destroyed in the reverse order of their creation.
    previousTable_ = detail::g_entities;
    previousEngine_ = current_;
    detail::g_entities = &entities_;
    current_ = this;
    preferences_ = std::make_unique<PreferenceStore>(PreferencesPath(options_),
                                                     [this](const std::string& text) { Write(LogLevel::Warning, text); });
    if (options_.openAddresses) urlOpener_ = std::make_unique<DesktopUrlOpener>();
    else urlOpener_ = std::make_unique<RecordingUrlOpener>();
    behaviours_.reserve(1024);
    updaters_.reserve(1024);
    lateUpdaters_.reserve(64);
    pendingStart_.reserve(1024);
    objectOrder_.reserve(1024);
}

Engine::~Engine() {
    preferences_->Save();
    routines_.StopAll();
    // Only roots are passed to DestroyNow, which takes their children along. While the counter is
    // up, deactivations skip the routine clean-up, and SweepAfterDestruction does it once for them
    // all.
    ++bulkDestruction_;
    for (GameObject* object : objectOrder_)
        if (object->parent_ == nullptr && !object->dead_) DestroyNow(*object);
    --bulkDestruction_;
    SweepAfterDestruction();
    CompactLists();
    // Listeners usually belong to systems; nothing may call them once those are gone.
    logListeners.clear();
    sceneLoadedListeners.clear();
    activationListeners.clear();
    addressListeners.clear();
    preferences_->onWrite = nullptr;
    systems_.clear();
    detail::g_entities = previousTable_;
    current_ = previousEngine_;
}


// ---- Entities ------------------------------------------------------------------------------

void Engine::RegisterEntity(SceneEntity& entity) {
    std::uint32_t index;
    if (!entities_.freeSlots.empty()) {
        index = entities_.freeSlots.back();
        entities_.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entities_.slots.size());
        entities_.slots.push_back({});
    }
    detail::EntitySlot& slot = entities_.slots[index];
    slot.entity = &entity;
    entity.slotIndex = index;
    // A reused slot carries the generation raised by its last release, so an index and generation
    // kept from the former owner no longer match: released at 5, the slot serves its next owner at
    // 6.
    entity.slotGeneration = slot.generation;
}

void Engine::ReleaseEntity(SceneEntity& entity) {
    // Zero marks an entity that holds no slot, so a second release cannot put the same index on
    // the free list twice.
    if (entity.slotGeneration == 0) return;
    detail::EntitySlot& slot = entities_.slots[entity.slotIndex];
    slot.entity = nullptr;
    ++slot.generation;
    ++entities_.releases;
    entities_.freeSlots.push_back(entity.slotIndex);
    entity.slotGeneration = 0;
}

// ---- Objects -------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& object = *owned;
    RegisterEntity(object);
    ownedObjects_.push_back(std::move(owned));
    objectOrder_.push_back(&object);
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    }
    // During a scene build an object stays neither live nor active, and components attached to it
    // do not wake; BringSceneAlive switches the finished set on. Outside a build it is live at
    // once and takes its activity from its parent.
    if (!building_) {
        object.live_ = true;
        object.activeInHierarchy_ = object.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    }
    return object;
}

GameObject* Engine::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Inactive roots count too. For "Player/PlayerCam", a root named Player without that child
    // does not end the search: a later root of the same name gets its turn.
    for (GameObject* object : objectOrder_) {
        if (object->parent_ != nullptr || object->dead_ || object->name_ != rootName) continue;
        if (slash == std::string_view::npos) return object;
        GameObject* current = object;
        std::string_view rest = path.substr(slash + 1);
        while (current != nullptr && !rest.empty()) {
            const std::size_t next = rest.find('/');
            current = current->FindChild(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (current != nullptr) return current;
    }
    return nullptr;
}

void Engine::QueueDestroy(GameObject& object) {
    if (object.destroyQueued_ || object.dead_) return;
    object.destroyQueued_ = true;
    destroyObjects_.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    if (component.destroyQueued_ || component.dead_) return;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
}

void Engine::MarkPersistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_ != nullptr) root = root->parent_;
    // The mark goes on the root because SwitchScene tests only roots; marking a child thus keeps
    // its whole tree across scene changes.
    root->persistent_ = true;
}

// ---- Lifecycle -----------------------------------------------------------------------------

void Engine::OnComponentAttached(GameObject& object, Component& component) {
    component.owner_ = &object;
    RegisterEntity(component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviours_.push_back(behaviour);
        if (component.Type().updates()) {
            const bool fetches = component.Type().fetchesAhead();
            // Numbers start at 1, so an order of 0 means a class without Update. The behaviour
            // enters the update list only when RefreshUpdatable first finds it updatable.
            behaviour->updateOrder_ = ++nextUpdateOrder_ | (fetches ? kFetchesAhead : 0);
            anyFetchesAhead_ = anyFetchesAhead_ || fetches;
        }
        if (component.Type().lateUpdates()) lateUpdaters_.push_back(behaviour);
    }
    if (object.live_ && object.activeInHierarchy_) AwakeAndEnable(component);
}

void Engine::AwakeAndEnable(Component& component) {
    if (!component.awoken_) {
        // Set before the call, so an Awake that switches its own object off and on does not run a
        // second time.
        component.awoken_ = true;
        Guarded(&component, "Awake", [&] { component.Awake(); });
    }
    // Awake may have disabled, deactivated or destroyed the component, or had it enabled through a
    // nested call, so all of that is tested again before OnEnable.
    if (component.dead_ || component.destroyQueued_ || !component.enabled_ || component.enableCalled_ ||
        !component.owner_->activeInHierarchy_)
        return RefreshUpdatable(component);
    component.enableCalled_ = true;
    Guarded(&component, "OnEnable", [&] { component.OnEnable(); });
    // The pendingStart_ flag stops a component switched off and on before its Start from being
    // queued twice. PhaseStart casts to Behaviour on the strength of the type test here.
    if (!component.started_ && !component.pendingStart_ && dynamic_cast<Behaviour*>(&component)) {
        component.pendingStart_ = true;
        pendingStart_.push_back(&component);
    }
    RefreshUpdatable(component);
}

void Engine::CallDisable(Component& component) {
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        Guarded(&component, "OnDisable", [&] { component.OnDisable(); });
    }
    RefreshUpdatable(component);
}

void Engine::RefreshUpdatable(Component& component) {
    const bool updatable = component.enableCalled_ && component.started_ && !component.dead_ &&
                           component.owner_->activeInHierarchy_;
    // Only a change goes further, which keeps staleUpdaters_ equal to the number of listed entries
    // that are not updatable. An entry switched off stays in the list and is merely counted, so
    // switching it on again before a prune costs no insertion.
    if (updatable == component.updatable_) return;
    component.updatable_ = updatable;
    if (!component.Type().updates()) return;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour == nullptr || behaviour->updateOrder_ == 0) return;
    if ((behaviour->updateOrder_ & kListed) == 0) {
        if (updatable) ListUpdater(*behaviour);
    } else if (!updatable) {
        ++staleUpdaters_;
    } else {
        --staleUpdaters_;
    }
}

// Keeps attachment order; an entry placed at or before the one being updated moves the phase on by one.
void Engine::ListUpdater(Behaviour& behaviour) {
    const std::uint32_t order = behaviour.updateOrder_ & kOrder;
    behaviour.updateOrder_ |= kListed;
    updatersChanged_ = updating_;
    if (updaters_.empty() || (updaters_.back()->updateOrder_ & kOrder) < order) {
        updaters_.push_back(&behaviour);
        return;
    }
    const auto at = std::upper_bound(updaters_.begin(), updaters_.end(), order,
                                     [](std::uint32_t o, const Behaviour* b) { return o < (b->updateOrder_ & kOrder); });
    const auto index = static_cast<std::size_t>(at - updaters_.begin());
    updaters_.insert(at, &behaviour);
    // With the cursor at 5, an entry inserted at 3 pushes the running behaviour to 6. Without this
    // step the loop would go on at 6 and update it twice in one frame.
    if (updating_ && index <= updateCursor_) ++updateCursor_;
}

// Drops entries that are no longer updatable. While the update phase runs (a scene loaded from an
// Update), the cursor follows its entry, or the entry before it when its own entry went.
void Engine::PruneUpdaters() {
    std::size_t kept = 0;
    std::size_t cursor = updateCursor_;
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Behaviour* behaviour = updaters_[i];
        // Take A, B, C with B running and A gone: B is kept at 0 and the loop goes on at 1, with
        // C. If B went too, the cursor wraps, and the loop's increment brings it to 0, where C now
        // stands.
        if (i == updateCursor_) cursor = behaviour->updatable_ ? kept : kept - 1;  // wraps to "before the first"
        if (behaviour->updatable_) updaters_[kept++] = updaters_[i];
        else behaviour->updateOrder_ &= ~kListed;
    }
    updaters_.resize(kept);
    staleUpdaters_ = 0;
    if (updating_) {
        updatersChanged_ = true;
        updateCursor_ = cursor;
    }
}

void Engine::OnEnabledChanged(Component& component) {
    if (component.dead_) return;
    if (!component.owner_->activeInHierarchy_) return RefreshUpdatable(component);
    if (component.enabled_) AwakeAndEnable(component);
    else CallDisable(component);
}

void Engine::OnActivationChanged(GameObject& object) {
    if (object.dead_) return;
    const bool shouldBeActive = object.activeSelf_ && (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    if (shouldBeActive == object.activeInHierarchy_) return;
    if (shouldBeActive) {
        Activate(object);
    } else {
        Deactivate(object);
        if (bulkDestruction_ == 0) routines_.StopInactive();
    }
}

void Engine::Activate(GameObject& object) {
    object.activeInHierarchy_ = true;
    // Components wake before children, and both loops stop once a callback switches this object
    // off again. They go by index because a callback may add components or children while they
    // run.
    for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i)
        AwakeAndEnable(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size() && object.activeInHierarchy_; ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.dead_) Activate(child);
    }
}

void Engine::Deactivate(GameObject& object) {
    // Cleared first, so a component enabled from one of the OnDisable calls below stays off:
    // OnEnabledChanged finds its object inactive.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) CallDisable(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

void Engine::BroadcastApplicationPause(bool paused) {
    // The count is fixed first, so behaviours attached by a handler are not told of this change.
    // Disabled behaviours are told, as long as they have been woken.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour == nullptr || behaviour->dead_ || !behaviour->awoken_) continue;
        Guarded(behaviour, "OnApplicationPause", [&] { behaviour->OnApplicationPause(paused); });
    }
}

void Engine::ReportCallbackError(Component* script, const char* method, std::exception_ptr error) {
    const std::string where = std::string(script ? script->Type().name() : "engine") + "." + method;
    try {
        // Rethrowing lets the catch clauses sort the stored exception by type. For a script type
        // Door, its Update and a field named target, the line begins "MissingReferenceError in
        // Door.Update: 'target' of type".
        std::rethrow_exception(error);
    } catch (const MissingReferenceError& missing) {
        std::string field = script ? script->Type().FieldNameAt(*script, missing.reference()) : std::string();
        const std::string reference = field.empty() ? std::string("a reference") : "'" + field + "'";
        Write(LogLevel::Error, "MissingReferenceError in " + where + ": " + reference + " of type " +
                                   missing.typeName() + " is not set or has been destroyed");
    } catch (const std::exception& other) {
        Write(LogLevel::Error, "Error in " + where + ": " + other.what());
    } catch (...) {
        Write(LogLevel::Error, "Unknown error in " + where);
    }
}

// ---- Destruction ---------------------------------------------------------------------------

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children_) CollectSubtree(*child, out);
}

void Engine::DestroyNow(GameObject& object) {
    if (object.dead_) return;
    // The order matters: OnDisable through the active subtree, then OnDestroy for the components
    // that were awake, and only then the dead flags and slot releases. The dying entities thus
    // still hold their slots while their callbacks run.
    if (object.activeInHierarchy_) {
        ++bulkDestruction_;
        Deactivate(object);
        --bulkDestruction_;
    }
    scratchSubtree_.clear();
    CollectSubtree(object, scratchSubtree_);
    for (std::size_t i = 0; i < scratchSubtree_.size(); ++i)
        for (auto& component : scratchSubtree_[i]->components_)
            if (component->awoken_ && !component->dead_) {
                Component* c = component.get();
                Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
    // OnDestroy may have destroyed more; collect again before releasing.
    scratchSubtree_.clear();
    CollectSubtree(object, scratchSubtree_);
    for (GameObject* dying : scratchSubtree_) {
        for (auto& component : dying->components_) {
            component->dead_ = true;
            RefreshUpdatable(*component);
            ReleaseEntity(*component);
        }
        dying->dead_ = true;
        ReleaseEntity(*dying);
    }
    if (object.parent_ != nullptr && !object.parent_->dead_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    }
    listsDirty_ = true;
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.dead_) return;
    CallDisable(component);
    if (component.awoken_) Guarded(&component, "OnDestroy", [&] { component.OnDestroy(); });
    component.dead_ = true;
    RefreshUpdatable(component);
    ReleaseEntity(component);
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Ownership moves to the graveyard instead of ending here, because behaviours_,
        // pendingStart_ and other lists may still hold raw pointers to the component, whose dead_
        // flag CompactLists has yet to read.
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    listsDirty_ = true;
}

void Engine::DiscardObjectsFrom(std::size_t firstObject) {
    for (std::size_t i = firstObject; i < objectOrder_.size(); ++i) {
        GameObject& object = *objectOrder_[i];
        // Only objects that never came alive are dropped, without OnDisable or OnDestroy; live
        // ones in the range are passed over.
        if (object.live_ || object.dead_) continue;
        for (auto& component : object.components_) {
            component->dead_ = true;
            ReleaseEntity(*component);
        }
        if (object.parent_ != nullptr && !object.parent_->dead_ && object.parent_->live_) {
            auto& siblings = object.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        }
        object.dead_ = true;
        ReleaseEntity(object);
    }
    listsDirty_ = true;
    CompactLists();
}

void Engine::SweepAfterDestruction() {
    routines_.StopInactive();
    invokes_.CancelDead();
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto deadBehaviour = [](const Behaviour* b) { return b->dead_; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), deadBehaviour), behaviours_.end());
    PruneUpdaters();
    lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), deadBehaviour), lateUpdaters_.end());
    auto deadComponent = [](const Component* c) { return c->dead_; };
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), deadComponent), pendingStart_.end());
    auto deadObject = [](const GameObject* o) { return o->dead_; };
    objectOrder_.erase(std::remove_if(objectOrder_.begin(), objectOrder_.end(), deadObject), objectOrder_.end());
    destroyObjects_.erase(std::remove_if(destroyObjects_.begin(), destroyObjects_.end(), deadObject), destroyObjects_.end());
    destroyComponents_.erase(std::remove_if(destroyComponents_.begin(), destroyComponents_.end(), deadComponent),
                             destroyComponents_.end());
    // Memory is freed last: the filters above read dead_ through raw pointers into these objects,
    // so freeing them earlier would have the lists test released memory.
    ownedObjects_.erase(std::remove_if(ownedObjects_.begin(), ownedObjects_.end(), [](const auto& o) { return o->dead_; }),
                        ownedObjects_.end());
    componentGraveyard_.clear();
}

GameObject::~GameObject() = default;

// ---- Scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneFactory factory) { factories_[std::move(name)] = std::move(factory); }

int Engine::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < options_.buildList.size(); ++i)
        if (options_.buildList[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::activeSceneName() const {
    return activeScene_ >= 0 ? options_.buildList[static_cast<std::size_t>(activeScene_)] : std::string();
}

void Engine::RequestLoad(int sceneIndex) {
    if (asyncLoad_) asyncLoad_.reset();  // a load at once overrides a background load in flight
    pendingScene_ = sceneIndex;
    pendingSceneFrame_ = frame_;
}

SceneLoad Engine::RequestLoadAsync(int sceneIndex) {
    // Nothing is loaded in the background. The shared state is marked loaded at the end of a
    // frame, and PhaseSceneSwitch builds the scene in one go in a later frame, once
    // allowActivation is true. Asked for in frame 10, the switch comes in frame 11 at the
    // earliest. A second request before then drops the first.
    asyncLoad_ = std::make_shared<detail::SceneLoadState>();
    asyncLoad_->sceneIndex = sceneIndex;
    asyncLoad_->startedFrame = frame_;
    return SceneLoad(asyncLoad_);
}

bool Engine::LoadSceneImmediately(std::string_view name) {
    const int index = SceneIndex(name);
    if (index < 0) {
        Write(LogLevel::Error, "Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return SwitchScene(index);
}

bool Engine::BuildScene(int sceneIndex) {
    const std::string& name = options_.buildList[static_cast<std::size_t>(sceneIndex)];
    auto factory = factories_.find(name);
    if (factory != factories_.end()) {
        factory->second(*this);
        return true;
    }
    if (sceneSource_ != nullptr && sceneSource_->Has(name)) return sceneSource_->Build(name, *this);
    Write(LogLevel::Error, "Scene '" + name + "' has no content to build it from");
    return false;
}

bool Engine::SwitchScene(int sceneIndex) {
    ++bulkDestruction_;
    for (std::size_t i = 0; i < objectOrder_.size(); ++i) {
        GameObject* object = objectOrder_[i];
        if (object->parent_ == nullptr && !object->persistent_ && !object->dead_) DestroyNow(*object);
    }
    --bulkDestruction_;
    SweepAfterDestruction();
    CompactLists();

    // With the dead entries compacted away, this count is the index of the first object the build
    // adds. Taken before CompactLists it would be too high, and some new objects would never be
    // brought alive.
    const std::size_t firstObject = objectOrder_.size();
    building_ = true;
    const bool built = BuildScene(sceneIndex);
    building_ = false;
    // A failed build still goes through the rest: what it made is brought alive, the scene becomes
    // the active one, and systems and listeners are told.
    BringSceneAlive(firstObject);
    activeScene_ = sceneIndex;
    if (!built) Write(LogLevel::Error, "Scene '" + activeSceneName() + "' was only partly built");
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*this);
    const std::string name = activeSceneName();
    for (auto& listener : sceneLoadedListeners) listener(name);
    return built;
}

void Engine::BringSceneAlive(std::size_t firstObject) {
    const std::size_t end = objectOrder_.size();
    // The whole new set is marked live before the first Awake, so an Awake that activates or
    // extends an object further along finds it ready. Objects these callbacks create fall beyond
    // `end` and are handled by CreateObject and OnComponentAttached.
    for (std::size_t i = firstObject; i < end; ++i) objectOrder_[i]->live_ = true;
    for (std::size_t i = firstObject; i < end; ++i) {
        GameObject& object = *objectOrder_[i];
        const bool rootOfNewObjects = object.parent_ == nullptr;
        if (rootOfNewObjects && object.activeSelf_ && !object.dead_ && !object.activeInHierarchy_) Activate(object);
    }
}

// ---- Frame ---------------------------------------------------------------------------------

void Engine::SetNextRealStep(double seconds) { nextRealStep_ = std::min(seconds, 1.0 / 3.0); }

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) RunFrame();
}

void Engine::RunRealSeconds(double seconds) {
    // The slack absorbs rounding. Sixty steps of 1/60 s may add up to slightly under 1, and
    // without it a run of one second could take a 61st frame.
    const double target = realTime_ + seconds - 1e-9;
    while (realTime_ < target && !quitRequested) RunFrame();
}

void Engine::RunFrame() {
    ++frame_;
    realStep_ = options_.headless || nextRealStep_ <= 0 ? options_.fixedRealStep : nextRealStep_;
    // At a time scale of 0 the frame still runs, but game time stands still while real time moves
    // on. A change of scale during the frame first affects the next frame's step.
    scaledStep_ = realStep_ * timeScale_;
    realTime_ += realStep_;
    gameTime_ += scaledStep_;

    // Systems are walked by index: services add theirs on first use, which may be mid-phase.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);
    PhaseSceneSwitch();
    PhaseStart();

    physicsAccumulator_ += scaledStep_;
    // Whole steps are taken and the rest carried over: 2.5 steps' worth of time gives 2 now and
    // leaves 0.5 for later. The small addition saves a step that rounding left just short of
    // whole, and the max below then keeps the remainder from going negative.
    physicsSteps_ = static_cast<int>(std::floor(physicsAccumulator_ / kFixedStep + 1e-6));
    if (physicsSteps_ > kMaxPhysicsSteps) {
        physicsSteps_ = kMaxPhysicsSteps;
        // Beyond the cap the backlog is thrown away, so after a stall physics falls behind once
        // instead of owing steps to later frames.
        physicsAccumulator_ = 0;
    } else {
        physicsAccumulator_ = std::max(0.0, physicsAccumulator_ - physicsSteps_ * kFixedStep);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysics(*this);

    PhaseUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnTweens(*this);
    invokes_.RunDue();
    routines_.ResumeDue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnNavigation(*this);
    PhaseLateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
    PhaseEndOfFrame();
}

void Engine::PhaseSceneSwitch() {
    // A load asked for in this frame's input phase (a button, the driver) happens in the next frame.
    if (pendingScene_ >= 0 && pendingSceneFrame_ < frame_) {
        const int index = pendingScene_;
        pendingScene_ = -1;
        SwitchScene(index);
        return;
    }
    if (asyncLoad_ && asyncLoad_->loaded && asyncLoad_->allowActivation) {
        // Taken out before the switch, so an Awake in the new scene can request another load
        // without overwriting this one, and holders of this state see done only once the scene is
        // up.
        auto load = std::move(asyncLoad_);
        SwitchScene(load->sceneIndex);
        load->done = true;
    }
}

void Engine::PhaseStart() {
    // The count is fixed, so behaviours that a Start enables wait for the next frame. One that is
    // disabled when its turn comes keeps its place in the list and gets its Start after being
    // enabled again.
    const std::size_t count = pendingStart_.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = pendingStart_[i];
        if (component->dead_ || !component->enableCalled_) continue;
        component->started_ = true;
        component->pendingStart_ = false;
        anyStarted = true;
        auto* behaviour = static_cast<Behaviour*>(component);
        Guarded(behaviour, "Start", [behaviour] { behaviour->Start(); });
        RefreshUpdatable(*component);
    }
    if (anyStarted)
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](const Component* c) { return c->started_; }),
                            pendingStart_.end());
}

void Engine::PhaseUpdate() {
    // Stale entries are tolerated until they make up an eighth of the list: of 800 entries, 99 are
    // merely skipped, while 100 bring on a prune of the whole list.
    if (staleUpdaters_ > 0 && staleUpdaters_ * 8 >= updaters_.size()) PruneUpdaters();
    updating_ = true;
    // Testing each behaviour for the flag cost plain updates about a quarter of their time: a process
    // that never made a fetching script runs the loop without the test.
    if (anyFetchesAhead_) RunUpdaters<true>();
    else RunUpdaters<false>();
    updating_ = false;
}

template <bool kFetching>
void Engine::RunUpdaters() {
    std::size_t count = updaters_.size();
    // Behaviours of different classes live in different slabs: ask for one a few places ahead while
    // this one runs.
    constexpr std::size_t kAhead = 12;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(updaters_[i + kAhead]);
        Behaviour* behaviour = updaters_[i];
        if constexpr (kFetching)
            if ((behaviour->updateOrder_ & kFetchesAhead) != 0) FetchAheadAfter(i, count);
        if (!behaviour->isUpdatable()) continue;
        // The cursor is published for the call: an Update that lists or prunes behaviours moves it.
        updateCursor_ = i;
        Guarded(behaviour, "Update", [behaviour] { behaviour->Update(); });
        // An insertion or prune during the call leaves the local index and count out of date, so
        // both are taken anew.
        if (updatersChanged_) {
            updatersChanged_ = false;
            i = updateCursor_;
            count = updaters_.size();
        }
    }
}

// A script of a class that fetches ahead asks, before its Update, the next such script among the
// few after it to fetch what its own Update will read: a frame of thousands of them then waits on
// memory for one at a time instead of for each reference of each in turn. Other behaviours pay
// nothing but the flag test.
void Engine::FetchAheadAfter(std::size_t i, std::size_t count) const {
    constexpr std::size_t kLooks = 4;
    for (std::size_t j = i + 1; j < count && j <= i + kLooks; ++j) {
        const Behaviour* next = updaters_[j];
        if ((next->updateOrder_ & kFetchesAhead) == 0) continue;
        next->FetchAhead();
        return;
    }
}

void Engine::PhaseLateUpdate() {
    const std::size_t count = lateUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = lateUpdaters_[i];
        if (behaviour->isUpdatable()) Guarded(behaviour, "LateUpdate", [behaviour] { behaviour->LateUpdate(); });
    }
}

void Engine::PhaseEndOfFrame() {
    // Destruction callbacks may queue more destruction; carry that out in the same pass.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i) DestroyComponentNow(*destroyComponents_[i]);
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i) DestroyNow(*destroyObjects_[i]);
    // Starts from zero again: components done in the first loop return at once through dead_, and
    // their memory lasts until CompactLists below.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i) DestroyComponentNow(*destroyComponents_[i]);
    const bool destroyed = !destroyObjects_.empty() || !destroyComponents_.empty();
    destroyObjects_.clear();
    destroyComponents_.clear();
    if (destroyed) SweepAfterDestruction();
    CompactLists();

    if (asyncLoad_ && !asyncLoad_->loaded && frame_ >= asyncLoad_->startedFrame) asyncLoad_->loaded = true;
    preferences_->SaveIfDue();
    // Systems come last, so a trace that flushes here also writes out what the destruction and
    // preference save above put in it.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame(*this);
}

// ---- Services ------------------------------------------------------------------------------

void Engine::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text), frame_, gameTime_};
    // A listener that itself logs would call Write again without end, so nested entries go to
    // stderr, where plain messages are left out. The same path serves when nobody listens.
    if (logListeners.empty() || reportingLog_) {
        if (level != LogLevel::Message) std::fprintf(stderr, "%s\n", entry.text.c_str());
        return;
    }
    reportingLog_ = true;
    for (auto& listener : logListeners) listener(entry);
    reportingLog_ = false;
}

void Engine::Quit() {
    // This is only a flag: the current frame finishes, and RunFrames and RunRealSeconds stop
    // before the next one.
    quitRequested = true;
    preferences_->Save();
}

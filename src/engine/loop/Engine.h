#pragma once
// The running game world: owns the scene objects, runs the frame in its fixed phase order, and backs
// the static facades (time, log, preferences, scenes, application) that scripts call.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/loop/InvokeQueue.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/loop/UrlOpener.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

class Behaviour;

struct EngineOptions {
    bool headless = true;
    // Real seconds per frame in headless mode.
    double fixedRealStep = 1.0 / 60.0;
    std::uint32_t seed = 1;
    // Where preferences and other saved data live; empty keeps preferences in memory only.
    std::string dataDir;
    std::vector<std::string> buildList = {"Loading", "MainMenu", "GamePlay"};
    std::string applicationIdentifier = ESCAPE_APP_ID;
    std::string applicationVersion = ESCAPE_APP_VERSION;
    // Headless runs record addresses instead of opening them.
    bool openAddresses = false;
    // A log sink attached before anything is loaded (preferences may warn during construction).
    std::function<void(const LogEntry&)> logSink;

    // Options for a run whose log nobody reads (checks that report on their own, benchmarks, fuzzers).
    static EngineOptions Quiet() {
        EngineOptions options;
        options.logSink = [](const LogEntry&) {};
        return options;
    }
};

// Builds one scene into the engine, by name. The content loader is one; tests register factories.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Has(std::string_view name) const = 0;
    // Returns false (after logging why) when the scene could not be built.
    virtual bool Build(std::string_view name, Engine& engine) = 0;
};

namespace detail {
struct SceneLoadState {
    int sceneIndex = -1;
    int startedFrame = 0;
    bool loaded = false;
    bool done = false;
    bool allowActivation = true;
};
}  // namespace detail

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the facades use: the most recently constructed one still alive.
    static Engine* Current() { return current_; }
    const EngineOptions& options() const { return options_; }

    // ---- Objects -------------------------------------------------------------------------
    // At runtime an object is live at once; while a scene is being built it comes alive with it.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Find(std::string_view path) const;
    const std::vector<GameObject*>& objects() const { return objectOrder_; }
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void MarkPersistent(GameObject& object);

    // ---- Systems ---------------------------------------------------------------------------
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systems_.push_back(std::move(system));
        return added;
    }
    // The engine's system of type T, made by `make` (returning a unique_ptr<T>) when there is none yet.
    template <class T, class Make>
    T& GetOrAddSystem(Make&& make) {
        if (T* system = GetSystem<T>()) return *system;
        return AddSystem(make());
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& system : systems_)
            if (auto* match = dynamic_cast<T*>(system.get())) return match;
        return nullptr;
    }

    // ---- Scenes ----------------------------------------------------------------------------
    using SceneFactory = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneFactory factory);
    void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
    int SceneIndex(std::string_view name) const;
    const std::vector<std::string>& buildList() const { return options_.buildList; }
    void RequestLoad(int sceneIndex);
    SceneLoad RequestLoadAsync(int sceneIndex);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    // Builds a scene right now, outside the frame (start-up and tests).
    bool LoadSceneImmediately(std::string_view name);
    // While building, new objects and components stay asleep (no creation or enable callbacks).
    bool building() const { return building_; }
    void SetBuilding(bool building) { building_ = building; }
    // Throws away objects made since `firstObject` while building (a scene file that failed).
    void DiscardObjectsFrom(std::size_t firstObject);
    // Listeners told after every scene switch (the trace, the renderer).
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners;
    // Told when SetActive changes an object's own active state (not each descendant's).
    std::vector<std::function<void(GameObject&, bool)>> activationListeners;
    // Told of every address handed on by Application::OpenURL.
    std::vector<std::function<void(std::string_view)>> addressListeners;

    // ---- Frame -----------------------------------------------------------------------------
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until `seconds` of real time have passed, or until quit.
    void RunRealSeconds(double seconds);
    // Windowed mode feeds the measured real step of the next frame here (capped at 1/3 s).
    void SetNextRealStep(double seconds);

    int frameCount() const { return frame_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    double scaledStep() const { return scaledStep_; }
    double realStep() const { return realStep_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static constexpr double kFixedStep = 0.02;
    static constexpr int kMaxPhysicsSteps = 8;
    // Fixed physics steps due this frame (none while the time scale is 0).
    int physicsSteps() const { return physicsSteps_; }

    // ---- Lifecycle plumbing (used by GameObject, Component and Behaviour) --------------------
    void OnActivationChanged(GameObject& object);
    void OnComponentAttached(GameObject& object, Component& component);
    void OnEnabledChanged(Component& component);
    // Runs `call` as one callback: a missing reference or other error is logged and contained.
    template <class F>
    void Guarded(Component* script, const char* method, F&& call) {
        try {
            call();
        } catch (...) {
            ReportCallbackError(script, method, std::current_exception());
        }
    }
    void ReportCallbackError(Component* script, const char* method, std::exception_ptr error);
    void BroadcastApplicationPause(bool paused);

    RoutineScheduler& routines() { return routines_; }
    InvokeQueue& invokes() { return invokes_; }

    // ---- Services ----------------------------------------------------------------------------
    void Write(LogLevel level, std::string_view text);
    std::vector<std::function<void(const LogEntry&)>> logListeners;
    PreferenceStore& preferences() { return *preferences_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }
    std::mt19937& random() { return random_; }
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool cursorLocked = true;
    bool quitRequested = false;
    void Quit();

private:
    // The engine whose frame runs: scripts reach it through the facades, many times a frame.
    inline static Engine* current_ = nullptr;
    void RegisterEntity(SceneEntity& entity);
    void ReleaseEntity(SceneEntity& entity);
    void PhaseSceneSwitch();
    void PhaseStart();
    void PhaseUpdate();
    template <bool kFetching>
    void RunUpdaters();
    void FetchAheadAfter(std::size_t i, std::size_t count) const;
    void PhaseLateUpdate();
    void PhaseEndOfFrame();
    bool SwitchScene(int sceneIndex);
    bool BuildScene(int sceneIndex);
    void BringSceneAlive(std::size_t firstObject);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void AwakeAndEnable(Component& component);
    void CallDisable(Component& component);
    void RefreshUpdatable(Component& component);
    void ListUpdater(Behaviour& behaviour);
    void PruneUpdaters();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void SweepAfterDestruction();
    void CompactLists();

    EngineOptions options_;
    detail::EntityTable entities_;
    detail::EntityTable* previousTable_ = nullptr;
    Engine* previousEngine_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> ownedObjects_;
    std::vector<GameObject*> objectOrder_;
    std::vector<Behaviour*> behaviours_;
    // Behaviours whose class overrides Update and that were updatable when listed, in attachment order.
    // Ones that stop being updatable stay listed (skipped) until the list is pruned, so disabling is free.
    std::vector<Behaviour*> updaters_;
    std::size_t staleUpdaters_ = 0;
    std::size_t updateCursor_ = 0;  // the entry being updated while the update phase runs
    bool updating_ = false;
    bool updatersChanged_ = false;  // the list changed under the update phase
    std::uint32_t nextUpdateOrder_ = 0;
    bool anyFetchesAhead_ = false;  // a behaviour of a class that fetches ahead was ever attached
    std::vector<Behaviour*> lateUpdaters_;  // ... and LateUpdate
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<GameObject*> scratchSubtree_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool listsDirty_ = false;
    bool building_ = false;
    int bulkDestruction_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::string, SceneFactory, std::less<>> factories_;
    SceneSource* sceneSource_ = nullptr;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int pendingSceneFrame_ = 0;  // the frame that asked: the switch waits for a later one
    std::shared_ptr<detail::SceneLoadState> asyncLoad_;

    int frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    double scaledStep_ = 0;
    double realStep_ = 0;
    double nextRealStep_ = 0;
    double physicsAccumulator_ = 0;
    int physicsSteps_ = 0;
    float timeScale_ = 1;

    RoutineScheduler routines_{*this};
    InvokeQueue invokes_{*this};
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::mt19937 random_;
    bool reportingLog_ = false;
};

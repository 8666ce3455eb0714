/*
 * Adds the game's own actions to the headless driver and writes what the game does into the trace.
 * RegisterGameActions ties script verbs to the helpers above it, which find the player or a target
 * object, act on it and report a problem when they can't. Some verbs work in pairs through shared
 * state: move_to starts a walk that wait_arrived finishes, and enter stores the position that
 * leave restores. TraceGameServices hooks into sound, ads and analytics, so their events land in
 * the same trace as the presses and walks.
 */
#include "app/GameActions.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/FirstPersonController.h"
#include "platform/TextFormat.h"

using nlohmann::json;

namespace {
// Passes every sound on to the real output and writes it into the trace.
class TracedAudioOutput final : public AudioOutput {
public:
    // Takes ownership of the wrapped output, which must not be null because the calls below use it
    // untested. The trace is only referenced and has to outlive this object.
    TracedAudioOutput(std::unique_ptr<AudioOutput> inner, Trace& trace) : inner_(std::move(inner)), trace_(trace) {}
    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override {
        Record("play", source, &clip, volume, loop);
        inner_->Play(source, clip, volume, loop);
    }
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override {
        Record("once", source, &clip, volume, false);
        inner_->PlayOneShot(source, clip, volume);
    }
    void Stop(const AudioSource& source) override {
        Record("stop", source, nullptr, 0, false);
        inner_->Stop(source);
    }
    // Volume changes are passed on without a trace line.
    void SetVolume(const AudioSource& source, float volume) override { inner_->SetVolume(source, volume); }

private:
    void Record(const char* what, const AudioSource& source, const AudioClip* clip, float volume, bool loop) {
        json fields = {{"do", what}, {"source", source.gameObject().Path()}};
        // A stop has no clip, so its line carries just the action and the source.
        if (clip != nullptr) {
            fields["clip"] = clip->name();
            fields["volume"] = TextFormat::Float(volume);
            fields["loop"] = loop;
        }
        trace_.Record("sound", std::move(fields));
    }
    std::unique_ptr<AudioOutput> inner_;
    Trace& trace_;
};

// Returns the first live, active object that is tagged "Player" and also has a controller; a
// tagged object without one is passed over. It is looked up anew at each use rather than kept, so
// a pointer can't go stale when the scene changes.
FirstPersonController* Player(Engine& engine) {
    for (GameObject* object : engine.objects())
        if (!object->isDestroyed() && object->activeInHierarchy() && object->CompareTag("Player"))
            if (auto* controller = object->GetComponent<FirstPersonController>()) return controller;
    return nullptr;
}

void Press(HeadlessDriver& driver, Trace& trace, const DriverAction& action, Engine& engine) {
    GameObject* object = driver.Target(action, engine);
    if (object == nullptr) return;
    Button* button = object->GetComponent<Button>();
    if (button == nullptr) return driver.Problem(action, "'" + object->Path() + "' has no Button");
    // The line is written whether or not the button took the press, so a refused press shows in
    // the trace as taken = false.
    const bool taken = button->Press();
    trace.Record("button", {{"object", object->Path()}, {"taken", taken}});
}

// A walk under way: where it should end, for the line written when it does.
struct Walk {
    Vector3 goal;
    std::string target;
    bool walking = false;
};

// The length of the way the player is about to walk, along the navigation mesh.
float PathLength(Vector3 from, Vector3 to) {
    NavigationSystem* navigation = NavigationSystem::Active();
    if (navigation == nullptr || !navigation->hasMesh()) return (to - from).Magnitude();
    std::array<Vector3, 64> corners;
    bool reaches = false;
    const int count = navigation->FindPath(from, to, corners.data(), static_cast<int>(corners.size()), reaches);
    float length = 0;
    // The first piece runs from the start to corner 0. For a start at (0,0,0) and corners (0,0,0),
    // (3,0,0) and (3,0,4) the pieces are 0, 3 and 4, giving 7.
    for (int i = 0; i < count; ++i) length += (corners[static_cast<std::size_t>(i)] - (i == 0 ? from : corners[static_cast<std::size_t>(i - 1)])).Magnitude();
    return length;
}

// Starts a walk and returns at once; wait_arrived is what waits for its end. A new walk overwrites
// the record of the one before.
void MoveTo(HeadlessDriver& driver, Trace& trace, const DriverAction& action, Engine& engine, Walk& walk) {
    GameObject* target = driver.Target(action, engine);
    FirstPersonController* player = Player(engine);
    if (target == nullptr) return;
    if (player == nullptr) return driver.Problem(action, "there is no active player (tag \"Player\")");
    // Read before the walk starts, so the length is measured from where the player stood.
    const Vector3 from = player->transform().position();
    walk = {target->transform().position(), target->Path(), true};
    if (!player->MoveTo(walk.goal)) {
        // Clearing the flag keeps a following wait_arrived from writing an arrival for a walk that
        // never began.
        walk.walking = false;
        return driver.Problem(action, "no path leads to '" + target->Path() + "'");
    }
    trace.Record("walk", {{"target", walk.target}, {"length", TextFormat::Float(PathLength(from, walk.goal))}});
}

// Says where a walk ended: short of its goal means something stood in the way.
bool Arrived(Trace& trace, Engine& engine, Walk& walk) {
    FirstPersonController* player = Player(engine);
    if (player != nullptr && player->isWalking()) return false;
    if (walk.walking && player != nullptr) {
        const Vector3 at = player->transform().position();
        // Height is left out, because a target's origin may sit above or below the player's. With
        // 3 m left along x and 4 m along z, the walk is 5 m short; ReadAutoplayTrace notes
        // anything above 0.5 on a level still open.
        const Vector3 left{walk.goal.x - at.x, 0, walk.goal.z - at.z};
        trace.Record("arrived", {{"target", walk.target}, {"short", TextFormat::Float(left.Magnitude())},
                                 {"at", json::array({TextFormat::Float(at.x), TextFormat::Float(at.z)})}});
    }
    // Cleared after the line is written, so a second wait without a new walk passes at once and
    // adds no second line.
    walk.walking = false;
    return true;
}

// Where a trigger's volume is: the centre of its first trigger collider (which may sit off the
// object's origin, or on a child), else the object's position.
Vector3 TriggerCentre(GameObject& trigger) {
    std::vector<Collider*> colliders;
    trigger.GetComponentsInChildren(colliders);
    // Solid and disabled colliders are skipped.
    for (Collider* collider : colliders)
        if (collider->isTrigger && collider->enabled()) return collider->worldCenter();
    return trigger.transform().position();
}

// Puts the player at the trigger's centre (or back where it stood), so the physics sees it enter or leave.
void EnterOrLeave(HeadlessDriver& driver, const DriverAction& action, Engine& engine, bool enter, Vector3& saved) {
    FirstPersonController* player = Player(engine);
    if (player == nullptr) return driver.Problem(action, "there is no active player (tag \"Player\")");
    Transform& body = player->transform();
    if (!enter) {
        body.SetPosition(saved);
        return;
    }
    GameObject* trigger = driver.Target(action, engine);
    if (trigger == nullptr) return;
    // The position has to be stored before the player is moved, or leave would put it back inside
    // the trigger.
    saved = body.position();
    body.SetPosition(TriggerCentre(*trigger));
}

// Runs the given function on the ad network, or reports a problem if the engine has none. The
// function is called before this returns, so callers may capture their locals by reference.
template <class F>
void WithAdNetwork(HeadlessDriver& driver, const DriverAction& action, Engine& engine, F&& f) {
    AdNetwork* network = engine.GetSystem<AdNetwork>();
    if (network == nullptr) return driver.Problem(action, "there is no ad network");
    f(*network);
}
}  // namespace

// The registered functions keep plain pointers to the driver and the trace, so both must live as
// long as the actions can run.
void RegisterGameActions(HeadlessDriver& driver, Trace& trace) {
    using T = DriverArgType;
    const DriverArgs target = {{"target", T::Path}};
    const DriverArgs unit = {{"unit", T::String}};
    HeadlessDriver* d = &driver;
    Trace* t = &trace;
    // Both values are shared pointers because the functions using them outlive this call: enter
    // and leave hold the same position, and move_to and wait_arrived the same walk.
    auto saved = std::make_shared<Vector3>();
    auto walk = std::make_shared<Walk>();
    driver.Register("press", [d, t](const DriverAction& a, Engine& e) { Press(*d, *t, a, e); }, target);
    driver.Register("move_to", [d, t, walk](const DriverAction& a, Engine& e) { MoveTo(*d, *t, a, e, *walk); }, target);
    driver.RegisterWait("wait_arrived", [t, walk](const DriverAction&, Engine& e) { return Arrived(*t, e, *walk); });
    driver.Register("enter", [d, saved](const DriverAction& a, Engine& e) { EnterOrLeave(*d, a, e, true, *saved); }, target);
    driver.Register("leave", [d, saved](const DriverAction& a, Engine& e) { EnterOrLeave(*d, a, e, false, *saved); });
    driver.Register("ad_close", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) {
            if (!n.CloseFullScreenAd()) d->Problem(a, "no full-screen ad is showing");
        });
    });
    driver.Register("ad_reward", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) {
            if (!n.EarnReward()) d->Problem(a, "no rewarded ad is showing");
        });
    });
    // The message may be left out and is then passed on as an empty string.
    driver.Register("ad_fail", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) { n.MakeUnitFail(a.arguments.value("unit", ""), a.arguments.value("message", "")); });
    }, {{"unit", T::String}, {"message", T::String, false}});
    driver.Register("ad_fill", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) { n.MakeUnitFill(a.arguments.value("unit", "")); });
    }, unit);
    driver.Register("ad_clear", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) { n.ClearUnitOverride(a.arguments.value("unit", "")); });
    }, unit);
    driver.Register("banner_tap", [d](const DriverAction& a, Engine& e) {
        WithAdNetwork(*d, a, e, [&](AdNetwork& n) { n.OpenBanner(a.arguments.value("unit", "")); });
    }, unit);
    // Without an ad network this stays false and reports no problem, unlike the ad actions above.
    driver.RegisterWait("wait_ad", [](const DriverAction&, Engine& e) {
        AdNetwork* network = e.GetSystem<AdNetwork>();
        return network != nullptr && network->showingFullScreen() != nullptr;
    });
}

// Call it once per engine: a second call would wrap the sound output again and add the listeners
// again, doubling the lines. The listeners hold the trace by reference, so it must outlive them.
void TraceGameServices(Engine& engine, Trace& trace) {
    AudioSystem& audio = AudioSystem::Of(engine);
    audio.SetOutput(std::make_unique<TracedAudioOutput>(audio.TakeOutput(), trace));
    if (AdNetwork* network = engine.GetSystem<AdNetwork>())
        network->traceListeners.push_back([&trace](const AdTraceEntry& entry) {
            json fields = {{"do", entry.action}, {"format", AdFormatName(entry.format)}, {"unit", entry.unit}};
            if (!entry.detail.empty()) fields["detail"] = entry.detail;
            trace.Record("ad", std::move(fields));
        });
    // ReadAutoplayTrace depends on these lines: an event such as "Gameplay:Level_3:Started" opens
    // level 3 in its report, and the matching ":Completed" closes it.
    if (AnalyticsSystem* analytics = engine.GetSystem<AnalyticsSystem>())
        analytics->eventListeners.push_back([&trace](const AnalyticsEventRecord& event) {
            trace.Record("analytics", {{"event", event.id}});
        });
}

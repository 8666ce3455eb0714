// `escape demo`: a headless tour of the engine: a routine across a paused clock, a delayed call,
// a background scene load held and released, and a preference that persists between runs.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/TextFormat.h"
#include "platform/Time.h"

namespace {
// Runs the tour from the "Loading" scene. `Start` sets off two independent strands, the delayed
// `Announce` at about 0.5 s and the routine `Sequence`, which makes its first move at 1 s.
class DemoDirector : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        // The method is registered under the name "Announce" because `Invoke` in `Start` refers to
        // it by that text; the two must stay the same.
        static const ComponentType type =
            ComponentType::Of<DemoDirector>("DemoDirector").Method<&DemoDirector::Announce>("Announce");
        return type;
    }
    void Start() override {
        // The default of 0 makes the first run in a data directory report itself as run 1.
        const int runs = Preferences::GetInt("demo_runs", 0) + 1;
        Preferences::SetInt("demo_runs", runs);
        Log::Message("Demo started (run " + std::to_string(runs) + " in this data directory)");
        Invoke("Announce", 0.5f);
        StartRoutine(Sequence());
    }
    void Announce() { Log::Message("Delayed call at t=" + TextFormat::Float(Time::time())); }
    Routine Sequence() {
        co_await WaitSeconds(1);
        Log::Message("Routine resumed after 1 s; pausing the game clock");
        Time::SetTimeScale(0);
        // This wait has to be in real time: with the time scale at 0 the game clock stands still,
        // and a wait measured on it would not end.
        co_await WaitRealSeconds(0.5);
        Time::SetTimeScale(1);
        Log::Message("Resumed after 0.5 s of real time; loading MainMenu in the background");
        SceneLoad load = SceneManager::LoadSceneAsync("MainMenu");
        // Set before the routine first yields, so that the scene can't take over until the
        // progress has been logged a frame later.
        load.SetAllowSceneActivation(false);
        co_await NextFrame();
        Log::Message("Load progress " + TextFormat::Float(load.progress()) + ", releasing it");
        load.SetAllowSceneActivation(true);
    }
};

}  // namespace

int RunDemo(const CommandLine& line) {
    EngineOptions options;
    options.dataDir = ResolveDataDir(line);
    options.logSink = [](const LogEntry& entry) {
        const char* level = entry.level == LogLevel::Error ? "error" : entry.level == LogLevel::Warning ? "warning" : "log";
        std::printf("[frame %4d  t=%7.3f] %-7s %s\n", entry.frame, entry.gameTime, level, entry.text.c_str());
    };
    Engine engine(options);
    engine.sceneLoadedListeners.push_back([](const std::string& name) { std::printf("scene: %s\n", name.c_str()); });
    // The scenes are built in code, so the demo needs no content files. They are registered before
    // the load below, which asks for "Loading" by name.
    engine.RegisterScene("Loading", [](Engine& e) { e.CreateObject("Director").AddComponent<DemoDirector>(); });
    engine.RegisterScene("MainMenu", [](Engine& e) { e.CreateObject("Menu"); });
    engine.RegisterScene("GamePlay", [](Engine& e) { e.CreateObject("Level"); });
    engine.LoadSceneImmediately("Loading");
    // Three real seconds leave room for the whole sequence, which reaches its scene load at about
    // 1.5 s. The half second of pause is missing from the game clock, so the line below shows
    // roughly 2.5 s of game time against 3 s of real time.
    engine.RunRealSeconds(3);
    std::printf("Ran %d frames; game time %.3f s, real time %.3f s\n", engine.frameCount(), engine.gameTime(),
                engine.realTime());
    return 0;
}

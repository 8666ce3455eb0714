// The static facades scripts call, backed by the engine that is running. Without one they are
// harmless: reads give defaults, writes go nowhere, the log goes to stderr.
#include <cstdio>

#include "engine/loop/Engine.h"
#include "engine/validate/TextEscape.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace {
// Looked up afresh on every call and never cached here, so each facade function must handle null
// itself. A new facade needs its own answer for that case.
Engine* E() { return Engine::Current(); }

// A string_view need not end in a zero byte, so the stderr branch passes its length through %.*s,
// which takes that length as an int.
void WriteLog(LogLevel level, std::string_view text) {
    if (Engine* engine = E()) engine->Write(level, text);
    else std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}
}  // namespace

// ---- Time ------------------------------------------------------------------------------------

namespace Time {
// Narrowing to float costs precision as the clock grows: past 16384 seconds neighbouring floats
// lie about 0.002 s apart. Code that subtracts times late in a long session should use
// timeAsDouble.
float time() { return E() ? static_cast<float>(E()->gameTime()) : 0.0f; }
float unscaledTime() { return E() ? static_cast<float>(E()->realTime()) : 0.0f; }
double timeAsDouble() { return E() ? E()->gameTime() : 0.0; }
double unscaledTimeAsDouble() { return E() ? E()->realTime() : 0.0; }
float deltaTime() { return E() ? static_cast<float>(E()->scaledStep()) : 0.0f; }
float unscaledDeltaTime() { return E() ? static_cast<float>(E()->realStep()) : 0.0f; }
// A constant of the Engine class, so unlike the other readings it is the same with or without a
// running engine and ignores the time scale.
float fixedDeltaTime() { return static_cast<float>(Engine::kFixedStep); }
float timeScale() { return E() ? E()->timeScale() : 1.0f; }
void SetTimeScale(float scale) {
    if (E()) E()->SetTimeScale(scale);
}
int frameCount() { return E() ? E()->frameCount() : 0; }
}  // namespace Time

// ---- Log -------------------------------------------------------------------------------------

namespace Log {
void Message(std::string_view text) { WriteLog(LogLevel::Message, text); }
void Warning(std::string_view text) { WriteLog(LogLevel::Warning, text); }
void Error(std::string_view text) { WriteLog(LogLevel::Error, text); }
}  // namespace Log

// ---- Preferences -----------------------------------------------------------------------------

namespace Preferences {
int GetInt(std::string_view key, int fallback) { return E() ? E()->preferences().GetInt(key, fallback) : fallback; }
float GetFloat(std::string_view key, float fallback) {
    return E() ? E()->preferences().GetFloat(key, fallback) : fallback;
}
// Returns an owned string, so the result stays valid after the buffer behind `fallback` is gone.
std::string GetString(std::string_view key, std::string_view fallback) {
    return E() ? E()->preferences().GetString(key, fallback) : std::string(fallback);
}
void SetInt(std::string_view key, int value) {
    if (E()) E()->preferences().Set(key, value);
}
void SetFloat(std::string_view key, float value) {
    if (E()) E()->preferences().Set(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    if (E()) E()->preferences().Set(key, std::string(value));
}
bool HasKey(std::string_view key) { return E() && E()->preferences().Has(key); }
void DeleteKey(std::string_view key) {
    if (E()) E()->preferences().Delete(key);
}
void DeleteAll() {
    if (E()) E()->preferences().DeleteAll();
}
void Save() {
    if (E()) E()->preferences().Save();
}
}  // namespace Preferences

// ---- Application -----------------------------------------------------------------------------

namespace Application {
// Classifies the address before anything else sees it: a refused one reaches neither the listeners
// nor the opener. True means the request was accepted, which for a market address is only a log
// line and the listener calls.
bool OpenURL(std::string_view address) {
    Engine* engine = E();
    if (engine == nullptr) return false;
    switch (ClassifyAddress(address)) {
        case AddressKind::Refused:
            engine->Write(LogLevel::Warning, "OpenURL refused '" + EscapeControl(address) +
                                                 "': only http, https and market addresses are opened");
            return false;
        case AddressKind::Market:
            // No app store exists on a desktop: say what would have opened.
            engine->Write(LogLevel::Message, "Store page requested: " + EscapeControl(address));
            for (auto& listener : engine->addressListeners) listener(address);
            return true;
        case AddressKind::Web:
            // Listeners run before the attempt, so they hear of an address even when opening it
            // then fails. They get the address as given, while the log gets it escaped.
            for (auto& listener : engine->addressListeners) listener(address);
            // Declared without braces, which compiles only because this is the last case: a label
            // added below would jump past the initialization.
            std::string failure;
            if (engine->urlOpener().Open(address, failure)) return true;
            engine->Write(LogLevel::Warning, "OpenURL failed for '" + EscapeControl(address) + "': " + EscapeControl(failure));
            return false;
    }
    // Every case above returns, so this is reached only by a value outside the three kinds.
    return false;
}
void Quit() {
    if (E()) E()->Quit();
}
bool quitRequested() { return E() && E()->quitRequested; }
std::string identifier() { return E() ? E()->options().applicationIdentifier : std::string(); }
std::string version() { return E() ? E()->options().applicationVersion : std::string(); }
NetworkReachability internetReachability() {
    return E() ? E()->reachability : NetworkReachability::NotReachable;
}
void SetInternetReachability(NetworkReachability reachability) {
    if (E()) E()->reachability = reachability;
}
bool cursorLocked() { return E() && E()->cursorLocked; }
void SetCursorLocked(bool locked) {
    if (E()) E()->cursorLocked = locked;
}
}  // namespace Application

// ---- Random ----------------------------------------------------------------------------------

namespace Random {
// The first call fetches the engine's generator and the second draws from it, keeping the low 32
// bits. The 0 given without an engine makes value() 0 and both Range functions return min.
std::uint32_t NextUInt() { return E() ? static_cast<std::uint32_t>(E()->random()()) : 0u; }
// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result is
// 16777215/16777216, so 1 never comes out; converting all 32 bits could round up to it.
float value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
// Reversed bounds work too: Range(5, 1) with a value of 0.5 gives 3. Rounding can yield max
// itself, as Range(1, 2) does for the largest value.
float Range(float min, float max) { return min + (max - min) * value(); }
int Range(int min, int max) {
    // Also keeps the modulo below from dividing by zero. An empty or reversed range returns
    // without drawing, so the random sequence does not advance.
    if (max <= min) return min;
    // max is excluded: for Range(3, 7) a draw of 10 gives 3 + 10 % 4 = 5.
    return min + static_cast<int>(NextUInt() % static_cast<std::uint32_t>(max - min));
}
}  // namespace Random

// ---- Scenes ----------------------------------------------------------------------------------

namespace {
// Both overloads log their own failure and return a negative index, so callers only test the sign.
int ResolveScene(Engine& engine, std::string_view name) {
    const int index = engine.SceneIndex(name);
    if (index < 0)
        engine.Write(LogLevel::Error, "Scene '" + std::string(name) +
                                          "' couldn't be loaded because it is not in the build list");
    return index;
}
int ResolveScene(Engine& engine, int index) {
    if (index < 0 || index >= static_cast<int>(engine.buildList().size())) {
        engine.Write(LogLevel::Error, "Scene with build index " + std::to_string(index) +
                                          " couldn't be loaded because it is not in the build list");
        return -1;
    }
    return index;
}
// The key's type picks the ResolveScene overload. Both overloads must stay declared above the
// templates, since a lookup for an int key finds only what is already visible here.
template <class Key>
void Load(Key key) {
    Engine* engine = E();
    if (engine == nullptr) return;
    const int index = ResolveScene(*engine, key);
    if (index >= 0) engine->RequestLoad(index);
}
template <class Key>
SceneLoad LoadAsync(Key key) {
    Engine* engine = E();
    if (engine == nullptr) return {};
    const int index = ResolveScene(*engine, key);
    return index >= 0 ? engine->RequestLoadAsync(index) : SceneLoad();
}
}  // namespace

namespace SceneManager {
void LoadScene(std::string_view name) { Load(name); }
void LoadScene(int buildIndex) { Load(buildIndex); }
SceneLoad LoadSceneAsync(std::string_view name) { return LoadAsync(name); }
SceneLoad LoadSceneAsync(int buildIndex) { return LoadAsync(buildIndex); }
std::string ActiveSceneName() { return E() ? E()->activeSceneName() : std::string(); }
// -1 cannot be mistaken for a scene, as build indices start at 0.
int ActiveSceneIndex() { return E() ? E()->activeSceneIndex() : -1; }
int SceneCountInBuildSettings() { return E() ? static_cast<int>(E()->buildList().size()) : 0; }
}  // namespace SceneManager

// Moves in steps: 0 until loaded, 0.9 while loaded but not done, then 1. `done` is tested first,
// so it wins whatever `loaded` says.
float SceneLoad::progress() const {
    if (!state_) return 0.0f;
    if (state_->done) return 1.0f;
    return state_->loaded ? 0.9f : 0.0f;
}
// A handle without state never becomes done, so a loop that waits on this alone would not end
// after a failed LoadSceneAsync.
bool SceneLoad::isDone() const { return state_ && state_->done; }
bool SceneLoad::allowSceneActivation() const { return state_ && state_->allowActivation; }
void SceneLoad::SetAllowSceneActivation(bool allow) {
    if (state_) state_->allowActivation = allow;
}

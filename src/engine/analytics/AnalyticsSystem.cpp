/*
 * Checks analytics events, copies the accepted ones to any listeners and hands them to the local
 * store, whose own thread writes them out. Both public event calls do their own validation and
 * then meet in Store, so listeners and database see the same accepted events. Initialize settles
 * the keys and build once, but events are accepted whether or not it has run. Problems met while
 * writing come back through OnEndOfFrame, which logs them from the frame loop.
 */
#include "engine/analytics/AnalyticsSystem.h"

#include <cstdlib>

#include "engine/analytics/DesignEventId.h"
#include "engine/loop/Engine.h"

namespace {
// The setting wins over the environment. getenv returns null for an unset variable, and a
// std::string must not be built from null, hence the check.
std::string FromEnvironmentIfEmpty(const std::string& value, const char* variable) {
    if (!value.empty()) return value;
    const char* set = std::getenv(variable);
    return set ? std::string(set) : std::string();
}

// Identifiers come from content; keep a bad one on one printable log line.
std::string Printable(std::string_view text) {
    // Only the first 200 bytes are kept, with "..." marking the cut. A control byte becomes a
    // two-digit hex escape: a newline, 0x0a, gives the digits 0 and a.
    std::string out;
    for (char c : text.substr(0, 200)) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the < 0x20 test and
        // index kHex out of range; the cast lets UTF-8 text through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}
}  // namespace

AnalyticsSystem::AnalyticsSystem(Engine& engine, const std::string& databasePath)
    : engine_(engine),
      store_(std::make_unique<AnalyticsStore>(databasePath,
                                              [&engine](const std::string& text) { engine.Write(LogLevel::Warning, text); })) {}

AnalyticsSystem& InstallAnalytics(Engine& engine) {
    return engine.AddSystem(
        std::make_unique<AnalyticsSystem>(engine, AnalyticsDatabasePath(engine.options().dataDir)));
}

void AnalyticsSystem::Initialize() {
    // The game initialises more than once at start-up; only the first call counts.
    if (initialized_) return;
    // Set before the settings are read, so later changes to the keys or build in the settings have
    // no effect on this session.
    initialized_ = true;
    // Only the first platform entry is used; with none, every field starts empty and the fallbacks
    // below apply. A missing key is warned about but does not stop the initialisation.
    const AnalyticsPlatformKeys entry = settings_.platforms.empty() ? AnalyticsPlatformKeys{} : settings_.platforms[0];
    gameKey_ = FromEnvironmentIfEmpty(entry.gameKey, kAnalyticsGameKeyVariable);
    secretKey_ = FromEnvironmentIfEmpty(entry.secretKey, kAnalyticsSecretKeyVariable);
    build_ = entry.build.empty() ? engine_.options().applicationVersion : entry.build;
    store_->SetSessionKeys(gameKey_, build_);
    if (gameKey_.empty())
        engine_.Write(LogLevel::Warning, std::string("Analytics has no game key: set it in the settings or in ") +
                                             kAnalyticsGameKeyVariable);
    if (secretKey_.empty())
        engine_.Write(LogLevel::Warning, std::string("Analytics has no secret key: set it in the settings or in ") +
                                             kAnalyticsSecretKeyVariable);
    engine_.Write(LogLevel::Message, "Analytics session " + std::to_string(store_->sessionNumber()) +
                                         " initialised for build " + build_);
}

void AnalyticsSystem::NewDesignEvent(std::string_view eventId) {
    if (std::string problem = DesignEventIdProblem(eventId); !problem.empty()) {
        engine_.Write(LogLevel::Warning,
                      "Analytics design event '" + Printable(eventId) + "' dropped: " + problem);
        return;
    }
    Store(AnalyticsEventKind::Design, eventId, ProgressionStatus::Undefined);
}

void AnalyticsSystem::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    // Unlike design identifiers, the progression text is not checked for length or characters.
    if (status == ProgressionStatus::Undefined || progression.empty()) {
        engine_.Write(LogLevel::Warning, "Analytics progression event '" + Printable(progression) +
                                             "' dropped: it needs a status and a text");
        return;
    }
    Store(AnalyticsEventKind::Progression, progression, status);
}

void AnalyticsSystem::Store(AnalyticsEventKind kind, std::string_view id, ProgressionStatus status) {
    StoredAnalyticsEvent event;
    event.kind = kind;
    event.id = std::string(id);
    event.status = static_cast<int>(status);
    event.sessionTime = engine_.realTime();
    if (!eventListeners.empty()) {
        // The record holds its own copy of the id, and listeners run before the event is moved
        // into the store, which leaves event.id unspecified.
        const AnalyticsEventRecord record{kind, event.id, status, store_->sessionNumber()};
        for (auto& listener : eventListeners) listener(record);
    }
    store_->Append(std::move(event));
}

void AnalyticsSystem::OnEndOfFrame(Engine& engine) {
    for (const std::string& problem : store_->TakeProblems()) engine.Write(LogLevel::Warning, problem);
}

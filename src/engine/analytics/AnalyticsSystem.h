#pragma once
// The analytics service behind Analytics::Get(): checks each event, stamps it with the session, the
// time and the user id, and keeps it in the local store. A session starts when the system is made,
// that is when the game starts. The secret key is held in memory only: never logged or stored.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsStore.h"
#include "engine/loop/EngineSystem.h"
#include "platform/AnalyticsSdk.h"

class Engine;

// What the trace sees of an accepted event.
struct AnalyticsEventRecord {
    AnalyticsEventKind kind;
    std::string id;
    ProgressionStatus status;
    int session;
};

class AnalyticsSystem final : public EngineSystem, public AnalyticsService {
public:
    // `databasePath` empty keeps the store in memory.
    AnalyticsSystem(Engine& engine, const std::string& databasePath);

    void Initialize() override;
    bool initialized() const override { return initialized_; }
    void NewDesignEvent(std::string_view eventId) override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    AnalyticsSettings& settings() override { return settings_; }

    // Logs what the background writer ran into.
    void OnEndOfFrame(Engine& engine) override;

    AnalyticsStore& store() { return *store_; }
    const std::string& gameKey() const { return gameKey_; }
    const std::string& build() const { return build_; }
    bool hasSecretKey() const { return !secretKey_.empty(); }

    std::vector<std::function<void(const AnalyticsEventRecord&)>> eventListeners;

private:
    void Store(AnalyticsEventKind kind, std::string_view id, ProgressionStatus status);

    Engine& engine_;
    AnalyticsSettings settings_;
    std::unique_ptr<AnalyticsStore> store_;
    bool initialized_ = false;
    std::string gameKey_;
    std::string secretKey_;
    std::string build_;
};

// Adds the service to the engine, its store in the engine's data directory (memory when it has none).
AnalyticsSystem& InstallAnalytics(Engine& engine);

// Keys left empty in the settings come from these environment variables.
inline constexpr const char* kAnalyticsGameKeyVariable = "ESCAPE_ANALYTICS_GAME_KEY";
inline constexpr const char* kAnalyticsSecretKeyVariable = "ESCAPE_ANALYTICS_SECRET_KEY";

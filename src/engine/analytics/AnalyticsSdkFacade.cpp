// Analytics::Get(): the running engine's analytics service, or a null one that drops everything.
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/loop/Engine.h"

namespace {
// Accepts every call and records nothing, so callers need no check for a running engine. The
// settings are a real object because settings() must return a reference.
class NullAnalyticsService final : public AnalyticsService {
public:
    void Initialize() override {}
    bool initialized() const override { return false; }
    void NewDesignEvent(std::string_view) override {}
    void NewProgressionEvent(ProgressionStatus, std::string_view) override {}
    AnalyticsSettings& settings() override { return settings_; }

private:
    AnalyticsSettings settings_;
};
}  // namespace

namespace Analytics {
// Chosen anew on each call, so a reference kept from before the engine started would still lead to
// the null service.
AnalyticsService& Get() {
    static NullAnalyticsService none;
    Engine* engine = Engine::Current();
    AnalyticsSystem* system = engine ? engine->GetSystem<AnalyticsSystem>() : nullptr;
    return system ? static_cast<AnalyticsService&>(*system) : static_cast<AnalyticsService&>(none);
}
AnalyticsSettings& Settings() { return Get().settings(); }
}  // namespace Analytics

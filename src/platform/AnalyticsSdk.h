#pragma once
// The analytics SDK as scripts see it. Analytics::Get() is the running engine's local store; without
// one it is a null service that drops everything.
#include <string_view>

#include "platform/AnalyticsSdkSettings.h"

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Takes the keys of the settings' first platform entry. A second call is accepted and changes nothing.
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    // Identifiers are checked as the service does; an invalid one is dropped with a warning naming it.
    virtual void NewDesignEvent(std::string_view eventId) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
    virtual AnalyticsSettings& settings() = 0;
};

namespace Analytics {
AnalyticsService& Get();
// Shorthand for Get().settings().
AnalyticsSettings& Settings();
}  // namespace Analytics

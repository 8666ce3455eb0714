// `escape analytics`: the report of what the local analytics store holds.
#include <cstdio>

#include "app/Commands.h"
#include "engine/analytics/AnalyticsReport.h"
#include "engine/analytics/AnalyticsStore.h"

int RunAnalyticsReport(const CommandLine& line) {
    // A fresh data folder has no store yet: that is an empty report, not a failure.
    std::printf("%s", AnalyticsReport(AnalyticsDatabasePath(ResolveDataDir(line))).c_str());
    return 0;
}

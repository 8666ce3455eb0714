// `escape analytics`: the report of what the local analytics store holds.
#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "engine/analytics/AnalyticsReport.h"
#include "engine/analytics/AnalyticsStore.h"

int RunAnalyticsReport(const CommandLine& line) {
    const std::string path = AnalyticsDatabasePath(ResolveDataDir(line));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "escape: no analytics recorded yet (%s does not exist)\n", path.c_str());
        return 1;
    }
    std::printf("%s", AnalyticsReport(path).c_str());
    return 0;
}

#pragma once
// The text `escape analytics` prints: per level how often it was started, completed, failed and
// left for the menu; the menu clicks; the sessions.
#include <string>

#include "engine/analytics/AnalyticsStore.h"

// Reads the store at `databasePath` (see AnalyticsDatabasePath) without changing it.
std::string AnalyticsReport(const std::string& databasePath);

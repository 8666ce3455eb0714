/*
 * Records two short sessions into one temporary data directory and compares the text report built
 * from the resulting database. Each call of Session runs and destroys its own engine, so the
 * report is read after both have ended. Fixed parts are compared exactly and the session times by
 * pattern. A second test covers a database that doesn't exist.
 */
#include "engine/analytics/AnalyticsReport.h"

#include <regex>

#include "engine/analytics/AnalyticsSystem.h"
#include "support/EngineFixture.h"

namespace {
void Session(const std::string& dataDir, const std::vector<std::string>& design,
             const std::vector<std::string>& failed) {
    EngineOptions options;
    options.dataDir = dataDir;
    Engine engine(options);
    AnalyticsSystem& analytics = InstallAnalytics(engine);
    for (const std::string& id : design) analytics.NewDesignEvent(id);
    for (const std::string& text : failed) analytics.NewProgressionEvent(ProgressionStatus::Fail, text);
    // Adds one event to each session that counts in the totals but not in the level table.
    analytics.NewProgressionEvent(ProgressionStatus::Start, "LevelStart_ 0");
}
}  // namespace

TEST(AnalyticsReport, CountsLevelsMenuClicksAndSessions) {
    TempDir dir;
    // This session has 13 design events, one failure and the start event, 15 in all; the next has
    // 4 + 2 + 1 = 7, which gives the 22 in the report.
    Session(dir.path(),
            {"SplashScreen:Started", "MainMenu:Started", "MainMenu:Clicked:StartBtn", "Gameplay:Started",
             "Gameplay:Level_0:Started", "Gameplay:Level_0:Completed", "Gameplay:Level_1:Requested",
             "Gameplay:Level_1:Started", "Gameplay:Level_1:HomeBtnClicked", "MainMenu:Clicked:StartBtn",
             "Gameplay:Level_1:Started", "MainMenu:Clicked:SettingsBtn", "MainMenu:Opened:RateUs"},
            {"LevelFail_ 1"});
    Session(dir.path(), {"MainMenu:Clicked:StartBtn", "Gameplay:Level_12:Started", "Gameplay:Level_12:Completed",
                         "Gameplay:Level_2:Started"},
            {"LevelFail_ 2", "LevelFail_ x"});

    const std::string report = AnalyticsReport(AnalyticsDatabasePath(dir.path()));
    const std::size_t sessions = report.rfind("\nSessions\n");
    ASSERT_NE(sessions, std::string::npos) << report;
    // Takes the text after the first line up to the "Sessions" heading. Level 1 shows 2 starts
    // because "Requested" isn't one, "LevelFail_ x" has no number and enters no row, and levels
    // sort by number, so 12 follows 2.
    EXPECT_EQ(report.substr(report.find('\n') + 1, sessions + 1 - report.find('\n') - 1),
              "Sessions: 2  Users: 1  Events: 22\n"
              "\n"
              "Levels       started  completed  failed  left for menu\n"
              "  Level 0          1          1       0              0\n"
              "  Level 1          2          0       1              1\n"
              "  Level 2          1          0       1              0\n"
              "  Level 12         1          1       0              0\n"
              "\n"
              "Menu clicks\n"
              "  MainMenu:Clicked:StartBtn                     3\n"
              "  MainMenu:Clicked:SettingsBtn                  1\n"
              "  MainMenu:Opened:RateUs                        1\n"
              "\n")
        << report;
    // Start times change from run to run, so only their shape is checked. The build shows as "-"
    // because none was set.
    const std::regex sessionLines(
        "\nSessions\n"
        "  #1    \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC  build - +15 events\n"
        "  #2    \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC  build - +7 events\n");
    EXPECT_TRUE(std::regex_match(report.substr(sessions), sessionLines)) << report.substr(sessions);
}

TEST(AnalyticsReport, SaysSoWhenNothingWasRecorded) {
    TempDir dir;
    EXPECT_EQ(AnalyticsReport(dir.path() + "/analytics.db"), "No analytics recorded yet at " + dir.path() + "/analytics.db\n");
}

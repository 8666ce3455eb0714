/*
 * Checks the text report by recording events with a real engine and comparing what is printed.
 * Session plays one whole engine run over a data directory and destroys the engine before it
 * returns, so the report is built from what reached the database. Repeated runs on one directory
 * add sessions of the same user. The last test rewrites the tables through SQLite to plant bad
 * values among good rows.
 */
#include "engine/analytics/AnalyticsReport.h"

#include <sqlite3.h>

#include <regex>

#include "engine/analytics/AnalyticsSystem.h"
#include "support/EngineFixture.h"

namespace {
// Nothing here flushes the store, so the events must be in the file by the time the engine is
// destroyed at the closing brace.
void Session(const std::string& dataDir, const std::vector<std::string>& design,
             const std::vector<std::string>& failed) {
    EngineOptions options;
    options.dataDir = dataDir;
    Engine engine(options);
    AnalyticsSystem& analytics = InstallAnalytics(engine);
    for (const std::string& id : design) analytics.NewDesignEvent(id);
    for (const std::string& text : failed) analytics.NewProgressionEvent(ProgressionStatus::Fail, text);
    // One more event per run: 13 design events, one failure and this start make 15 in the first
    // test's first session. The started column counts design events, so Level 0 still shows 1
    // after two of these.
    analytics.NewProgressionEvent(ProgressionStatus::Start, "LevelStart_ 0");
}
}  // namespace

TEST(AnalyticsReport, CountsLevelsMenuClicksAndSessions) {
    TempDir dir;
    Session(dir.path(),
            {"SplashScreen:Started", "MainMenu:Started", "MainMenu:Clicked:StartBtn", "Gameplay:Started",
             "Gameplay:Level_0:Started", "Gameplay:Level_0:Completed", "Gameplay:Level_1:Requested",
             "Gameplay:Level_1:Started", "Gameplay:Level_1:HomeBtnClicked", "MainMenu:Clicked:StartBtn",
             "Gameplay:Level_1:Started", "MainMenu:Clicked:SettingsBtn", "MainMenu:Opened:RateUs"},
            {"LevelFail_ 1"});
    // Level 12 checks that levels sort by number, since as text it would come before Level 2.
    // "LevelFail_ x" has no level number: it counts towards the 22 events but adds to no level
    // row.
    Session(dir.path(), {"MainMenu:Clicked:StartBtn", "Gameplay:Level_12:Started", "Gameplay:Level_12:Completed",
                         "Gameplay:Level_2:Started"},
            {"LevelFail_ 2", "LevelFail_ x"});

    const std::string report = AnalyticsReport(AnalyticsDatabasePath(dir.path()));
    const std::size_t sessions = report.rfind("\nSessions\n");
    ASSERT_NE(sessions, std::string::npos) << report;
    // The slice skips the first line and ends just before the word Sessions, because the session
    // rows hold clock times that need a pattern.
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
    const std::regex sessionLines(
        "\nSessions\n"
        "  #1    \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC  build - +15 events\n"
        "  #2    \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC  build - +7 events\n");
    EXPECT_TRUE(std::regex_match(report.substr(sessions), sessionLines)) << report.substr(sessions);
}

TEST(AnalyticsReport, SaysSoWhenNothingWasRecorded) {
    TempDir dir;
    // No engine has run in this directory, so there is no database file to read.
    EXPECT_EQ(AnalyticsReport(dir.path() + "/analytics.db"), "No analytics recorded yet at " + dir.path() + "/analytics.db\n");
}

TEST(AnalyticsReport, RowsWithNullOrWrongTypedValuesAreSkippedAndCounted) {
    TempDir dir;
    Session(dir.path(), {"Gameplay:Level_3:Started"}, {});
    const std::string path = AnalyticsDatabasePath(dir.path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Apart from id, the new events table declares no column types, so SQLite keeps each value as
    // given. INSERT with SELECT * matches columns by position, so the list must follow the order
    // of the original table.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE damaged AS SELECT * FROM events;"
                           "DROP TABLE events;"
                           "CREATE TABLE events(id INTEGER PRIMARY KEY, session, user_id, time, session_time, kind, event_id, status);"
                           "INSERT INTO events SELECT * FROM damaged;"
                           "INSERT INTO events(session, user_id, time, session_time, kind, event_id, status) VALUES"
                           " (1, 'u', 0, 0, NULL, 'Gameplay:Level_3:Started', 0),"
                           " (1, 'u', 0, 0, 'design', X'00ff', 0),"
                           " (1, 'u', 0, 0, 'progression', 'LevelFail_ 3', 'three');"
                           "INSERT INTO sessions(number, user_id, started_at) VALUES(NULL, 'u', 'yesterday');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string report = AnalyticsReport(path);
    // Three bad events (null kind, blob event_id, text status) and one bad session row make 4.
    EXPECT_NE(report.find("Skipped 4 damaged rows"), std::string::npos) << report;
    EXPECT_NE(report.find("Events: 2"), std::string::npos) << report;  // the level start and the progression start
    EXPECT_NE(report.find("  Level 3          1          0       0"), std::string::npos) << report;
}

/*
 * Tests what the analytics store leaves on disk, by sending events through an engine or a bare
 * store and querying the SQLite file over a separate connection. The fixture keeps one temporary
 * directory per test, and Restart brings up another engine on it, so sessions, users and damaged
 * files can be followed across runs. Before the file is read, events are flushed or the engine is
 * destroyed; the durability test waits instead. Two tests fork, and there the parent opens the
 * database only after the children have ended.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/analytics/AnalyticsSystem.h"
#include "support/EngineFixture.h"

namespace {
// Rows of `sql` as "a|b|c" lines, read straight from the file.
std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Without the CREATE flag a missing file is an error and is not made by the query. A failed
    // open and a failed prepare both give an empty list, the same as a query that matches nothing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                // SQLite converts numbers to text here, so integers can be compared as strings. A
                // null pointer stands for SQL NULL.
                const unsigned char* text = sqlite3_column_text(s, i);
                if (i > 0) row += '|';
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(s);
    }
    // Closed even after a failed open, since SQLite can hand back a handle that still has to be
    // released.
    sqlite3_close(db);
    return rows;
}

// A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class AnalyticsStoreTest : public EngineFixture {
protected:
    void SetUp() override { Restart(); }
    void Restart() {
        EngineOptions options;
        options.dataDir = dir.path();
        MakeEngine(options);
        // Taken again for each new engine, because the pointer from the previous one is no longer
        // valid.
        analytics = &InstallAnalytics(*engine);
    }
    std::string db() const { return AnalyticsDatabasePath(dir.path()); }

    TempDir dir;
    AnalyticsSystem* analytics = nullptr;
};
}  // namespace

TEST_F(AnalyticsStoreTest, KeepsValidEventsWithSessionTimeAndUserAndDropsInvalidOnesWithAWarning) {
    // Whole seconds only, so the range check below allows one second before it, and 60 after it
    // for a slow run.
    const double before = static_cast<double>(std::time(nullptr));
    Analytics::Get().NewDesignEvent("MainMenu:Clicked:StartBtn");
    Analytics::Get().NewDesignEvent("MainMenu:Clicked/Start");
    Analytics::Get().NewDesignEvent("Two\nLines");
    Analytics::Get().NewProgressionEvent(ProgressionStatus::Complete, "LevelComplete_ 7");
    Analytics::Get().NewProgressionEvent(ProgressionStatus::Undefined, "LevelStart_ 1");
    // Rows reads through its own connection and sees only what has been committed to the file.
    analytics->store().Flush();

    EXPECT_TRUE(Logged("'MainMenu:Clicked/Start' dropped", LogLevel::Warning));
    EXPECT_TRUE(Logged("'Two\\x0aLines' dropped", LogLevel::Warning));  // kept on one log line
    EXPECT_TRUE(Logged("'LevelStart_ 1' dropped", LogLevel::Warning));
    // Five events went in and two remain: the slash, the line break and the Undefined status each
    // cost one. Design rows carry status 0, and Complete is stored as 2.
    EXPECT_EQ(Rows(db(), "SELECT session, kind, event_id, status FROM events ORDER BY id"),
              (std::vector<std::string>{"1|design|MainMenu:Clicked:StartBtn|0", "1|progression|LevelComplete_ 7|2"}));
    const auto users = Rows(db(), "SELECT DISTINCT user_id FROM events");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], analytics->store().userId());
    EXPECT_EQ(users[0].size(), 36u);
    const auto times = Rows(db(), "SELECT MIN(time) >= " + std::to_string(before - 1) + " AND MAX(time) <= " +
                                      std::to_string(before + 60) + " FROM events");
    EXPECT_EQ(times, std::vector<std::string>{"1"});
}

TEST_F(AnalyticsStoreTest, EachStartIsANewSessionOfTheSameUser) {
    const std::string user = analytics->store().userId();
    Analytics::Get().NewDesignEvent("MainMenu:Started");
    // The first event is not flushed by the test, yet it must be in the file under session 1 after
    // this restart.
    Restart();
    Analytics::Get().NewDesignEvent("MainMenu:Started");
    analytics->store().Flush();
    EXPECT_EQ(analytics->store().sessionNumber(), 2);
    EXPECT_EQ(analytics->store().userId(), user);
    EXPECT_EQ(Rows(db(), "SELECT session, user_id FROM events ORDER BY id"),
              (std::vector<std::string>{"1|" + user, "2|" + user}));
}

TEST_F(AnalyticsStoreTest, InitialisationTakesTheFirstKeysOnlyAndNeverLetsTheSecretOut) {
    const std::string secret = "s3cret-from-environment";
    // The secret comes from the environment while the game key and build come from the settings,
    // so both sources are covered. It has to be set before the first Initialize, which fixes the
    // keys.
    setenv(kAnalyticsSecretKeyVariable, secret.c_str(), 1);
    AnalyticsSettings& settings = Analytics::Settings();
    settings.AddPlatform(AnalyticsPlatform::Android);
    settings.UpdateGameKey(0, "game-key-1");
    settings.UpdateBuild(0, "1.4");
    Analytics::Get().Initialize();
    settings.UpdateGameKey(0, "game-key-2");
    settings.UpdateSecretKey(0, "another-secret");
    Analytics::Get().Initialize();  // accepted, changes nothing
    // The environment belongs to the whole process; a secret left here would stop the missing key
    // warning that the next test expects.
    unsetenv(kAnalyticsSecretKeyVariable);
    Analytics::Get().NewDesignEvent("MainMenu:Started");
    analytics->store().Flush();

    EXPECT_TRUE(Analytics::Get().initialized());
    EXPECT_EQ(analytics->gameKey(), "game-key-1");
    EXPECT_EQ(analytics->build(), "1.4");
    EXPECT_TRUE(analytics->hasSecretKey());
    EXPECT_FALSE(Logged("Analytics has no secret key"));
    // A single row shows that the second Initialize neither replaced the stored keys nor added a
    // session.
    EXPECT_EQ(Rows(db(), "SELECT game_key, build FROM sessions"), std::vector<std::string>{"game-key-1|1.4"});
    for (const LogEntry& entry : log) {
        EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("another-secret"), std::string::npos) << entry.text;
    }
    // In write-ahead mode SQLite keeps recent pages in the -wal file, so the main file alone would
    // not show everything written.
    for (const char* suffix : {"", "-wal"}) EXPECT_EQ(FileText(db() + suffix).find(secret), std::string::npos);
}

TEST_F(AnalyticsStoreTest, MissingKeysAreWarnedAboutByName) {
    Analytics::Get().Initialize();
    EXPECT_TRUE(Logged(std::string("no game key: set it in the settings or in ") + kAnalyticsGameKeyVariable,
                       LogLevel::Warning));
    EXPECT_TRUE(Logged(std::string("no secret key: set it in the settings or in ") + kAnalyticsSecretKeyVariable,
                       LogLevel::Warning));
}

TEST_F(AnalyticsStoreTest, ADamagedStoreIsKeptAsideAndANewOneStarted) {
    // The engine goes first so that the database is closed before its files are removed. The -wal
    // and -shm files go too, or SQLite could pair them with the new main file.
    engine.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db() + suffix).c_str());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Restart opens it.
    std::ofstream(db()) << "this is not a database, but it is long enough to look like a file header....";
    Restart();
    Analytics::Get().NewDesignEvent("MainMenu:Started");
    analytics->store().Flush();
    EXPECT_TRUE(Logged("kept it as '" + db() + ".corrupt'", LogLevel::Warning));
    EXPECT_EQ(FileText(db() + ".corrupt").substr(0, 8), "this is ");
    EXPECT_EQ(Rows(db(), "SELECT event_id FROM events"), std::vector<std::string>{"MainMenu:Started"});
}

TEST_F(AnalyticsStoreTest, AFirstRunMakesTheDataDirectory) {
    EngineOptions options;
    // Neither of the two nested directories exists yet.
    options.dataDir = dir.path() + "/first/run";
    MakeEngine(options);
    InstallAnalytics(*engine).NewDesignEvent("MainMenu:Started");
    // Takes the place of Flush: destroying the engine has to save the pending event.
    engine.reset();
    EXPECT_EQ(Rows(AnalyticsDatabasePath(options.dataDir), "SELECT event_id FROM events"),
              std::vector<std::string>{"MainMenu:Started"});
    EXPECT_FALSE(Logged("could not be opened"));
}

TEST(AnalyticsFacade, WithoutAServiceEventsGoNowhere) {
    // InstallAnalytics is not called, so the facade has to accept calls with no system behind it.
    Engine engine;
    Analytics::Get().NewDesignEvent("MainMenu:Started");
    Analytics::Get().Initialize();
    EXPECT_FALSE(Analytics::Get().initialized());
    EXPECT_EQ(engine.GetSystem<AnalyticsSystem>(), nullptr);
}

// The child stores events and then stalls without another frame; it is killed a second later.
TEST(AnalyticsDurability, EventsSurviveAKilledProcess) {
    TempDir dir;
    // The child writes one byte to this pipe once all 500 events are handed over, so the parent
    // does not kill it too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends the child by itself if the parent fails an assertion and never kills it.
        alarm(20);
        close(ready[0]);
        EngineOptions options;
        options.dataDir = dir.path();
        Engine engine(options);
        AnalyticsSystem& analytics = InstallAnalytics(engine);
        // Frames run only before the events, so saving them cannot depend on a later frame.
        engine.RunFrames(3);
        for (int i = 0; i < 500; ++i) analytics.NewDesignEvent("Gameplay:Level_" + std::to_string(i % 20) + ":Started");
        if (write(ready[1], "x", 1) != 1) _exit(2);
        // Never leaving this loop keeps the engine's destructor from running and saving the events
        // on the way out.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // SIGKILL cannot be caught, so the child gets no chance to clean up.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Rows(AnalyticsDatabasePath(dir.path()), "SELECT COUNT(*) FROM events"), std::vector<std::string>{"500"});
}

namespace {
// Creates the file if it is missing. A failed ASSERT returns from this helper only, and the
// calling test goes on.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}
}  // namespace

// Stores the game did not leave as it wrote them: each gives a working store, and what was there is
// kept under a name of its own.
TEST_F(AnalyticsStoreTest, DamagedForeignOrNullStoresAreHandledWithoutLosingEvents) {
    // A null setup means plain text is written in place of a database. An empty warning means the
    // store is repaired where it is, so nothing is set aside and the log is not checked.
    struct Case { const char* setup; const char* warning; const char* keptAs; };
    const Case cases[] = {
        {"CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); INSERT INTO meta VALUES('user_id', NULL);", "", ""},
        {"CREATE TABLE meta(key TEXT PRIMARY KEY, value); INSERT INTO meta VALUES('user_id', 42);", "", ""},
        {"CREATE TABLE events(x INTEGER); INSERT INTO events VALUES(1);", "holds tables of another program", ".foreign"},
        {nullptr, "was damaged", ".corrupt"},
        {nullptr, "was damaged", ".corrupt.1"},  // a second damaged store keeps the first copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        engine.reset();
        // Only the live files are removed. Copies set aside by earlier cases stay, which is why
        // the order matters: the fifth case finds .corrupt taken and must use .corrupt.1.
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db() + suffix).c_str());
        if (c.setup) Sql(db(), c.setup);
        else std::ofstream(db()) << "not a database, but long enough to look like a file header...............";
        // Otherwise the fourth case's warning would still be in the log during the fifth.
        log.clear();
        Restart();
        Analytics::Get().NewDesignEvent("MainMenu:Started");
        analytics->store().Flush();
        if (*c.warning) {
            EXPECT_TRUE(Logged(std::string(c.warning) + "; kept it as '" + db() + c.keptAs + "'", LogLevel::Warning));
        }
        const std::string user = analytics->store().userId();
        // In the first two cases the stored id is NULL or 42, so a new 36-character id must
        // replace it, both in meta and on the event.
        EXPECT_EQ(user.size(), 36u);
        EXPECT_EQ(Rows(db(), "SELECT user_id FROM events"), std::vector<std::string>{user});
        EXPECT_EQ(Rows(db(), "SELECT value FROM meta WHERE key = 'user_id'"), std::vector<std::string>{user});
    }
    EXPECT_EQ(FileText(db() + ".corrupt").substr(0, 4), "not ");
    EXPECT_EQ(Rows(db() + ".foreign", "SELECT x FROM events"), std::vector<std::string>{"1"});
}

// Several games on one data folder at once: every event they saved names a user id that was saved.
TEST(AnalyticsConcurrency, InstancesOnOneFolderSaveEveryEventUnderASavedUserId) {
    TempDir dir;
    const std::string path = AnalyticsDatabasePath(dir.path());
    constexpr int kInstances = 6, kEvents = 400;
    std::vector<pid_t> children;
    for (int i = 0; i < kInstances; ++i) {
        // Each store is opened after the fork, since a SQLite connection must not be carried into
        // a child process. All six may then try to create the same file and user id at once.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            int problems = 0;
            {
                AnalyticsStore store(path, [&](const std::string&) { ++problems; });
                for (int n = 0; n < kEvents; ++n) {
                    store.Append({AnalyticsEventKind::Design, "Gameplay:Level_" + std::to_string(n % 9) + ":Started"});
                    // Flushes at n = 0, 50 and so on up to 350, so that the processes' writes
                    // interleave. The last 49 events are left to the Flush after the loop.
                    if (n % 50 == 0) store.Flush();
                }
                store.Flush();
                problems += static_cast<int>(store.TakeProblems().size());
            }
            // _exit runs no destructors, so the store sits in an inner block that closes it first.
            // It also keeps the child from going on into the rest of the test run.
            _exit(problems == 0 ? 0 : 3);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // 6 instances with 400 events each make 2400, so one lost or doubled event shows up.
    EXPECT_EQ(Rows(path, "SELECT COUNT(*) FROM events"), std::vector<std::string>{std::to_string(kInstances * kEvents)});
    EXPECT_EQ(Rows(path, "SELECT COUNT(*) FROM events WHERE user_id NOT IN (SELECT value FROM meta WHERE key = 'user_id')"),
              std::vector<std::string>{"0"});
    // Each instance must get a session row of its own, even when several start together.
    EXPECT_EQ(Rows(path, "SELECT COUNT(*) FROM sessions"), std::vector<std::string>{std::to_string(kInstances)});
    EXPECT_EQ(Rows(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

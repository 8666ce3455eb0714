#pragma once
// The local analytics database (SQLite, write-ahead log). Events are appended to a memory batch and
// a background writer commits the batch in one transaction at least every quarter second, so an
// event is on disk well within a second even if the process is killed or the frame loop stalls.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;

enum class AnalyticsEventKind { Design, Progression };

struct StoredAnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Design;
    std::string id;  // the design identifier or the progression text
    int status = 0;  // the progression status; 0 for design events
    double time = 0;         // seconds since 1970, UTC
    double sessionTime = 0;  // seconds of real time since the game started
};

// `<dataDir>/analytics.db`; empty for an in-memory store.
std::string AnalyticsDatabasePath(const std::string& dataDir);

class AnalyticsStore {
public:
    // Opens (or creates) the database and starts a session. An empty path keeps it in memory. When the
    // file cannot be opened, `problem` says why and the store falls back to memory.
    explicit AnalyticsStore(const std::string& path, std::function<void(const std::string&)> problem = {});
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    void Append(StoredAnalyticsEvent event);
    // Blocks until everything appended so far is committed.
    void Flush();
    // Records the keys the session was initialised with (never the secret key).
    void SetSessionKeys(const std::string& gameKey, const std::string& build);

    int sessionNumber() const { return session_; }
    const std::string& userId() const { return userId_; }
    // Problems the writer met since the last call (for the main thread to log).
    std::vector<std::string> TakeProblems();

private:
    bool RetryWhileBusy(const char* sql);
    bool Open(const std::string& path);
    bool ReopenAfterSettingAside(const std::string& path, bool foreign);
    bool SchemaIsOurs();
    void Close();
    std::string LastError() const;
    void Report(const std::string& text);
    bool LoadOrCreateUserId();
    bool InsertSession();
    bool SaveIdentity();
    void StartSession();
    void WriterLoop();
    void WriteBatch(std::vector<StoredAnalyticsEvent>& batch);
    void InsertBatch(std::vector<StoredAnalyticsEvent>& batch);
    void Problem(std::string text);

    sqlite3* db_ = nullptr;
    std::mutex dbMutex_;  // one statement sequence on the connection at a time
    std::string userId_;
    int session_ = 0;
    bool identitySaved_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<StoredAnalyticsEvent> batch_;
    std::uint64_t appended_ = 0;
    std::uint64_t committed_ = 0;
    bool flushRequested_ = false;
    bool stopping_ = false;
    std::vector<std::string> problems_;
    std::function<void(const std::string&)> openProblem_;
    std::thread writer_;
};

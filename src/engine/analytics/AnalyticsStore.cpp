#include "engine/analytics/AnalyticsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/validate/KeepAside.h"
#include "engine/validate/TextEscape.h"

namespace {
constexpr auto kCommitInterval = std::chrono::milliseconds(250);
constexpr int kBusyTimeoutMs = 10000;
constexpr int kStartRetryMs = 20;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sessions(number INTEGER PRIMARY KEY, user_id TEXT NOT NULL,"
    " started_at REAL NOT NULL, game_key TEXT NOT NULL DEFAULT '', build TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session INTEGER NOT NULL,"
    " user_id TEXT NOT NULL, time REAL NOT NULL, session_time REAL NOT NULL, kind TEXT NOT NULL,"
    " event_id TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0);";

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A random version-4 identifier; generated once per data directory.
std::string NewUserId() {
    std::random_device device;
    std::uint32_t words[4];
    for (auto& word : words) word = device();
    // Sets the version digit to 4 and, on the next line, the two variant bits to 10. For example
    // 0x12345678 becomes 0x12344678, printed as "1234-4678", and the fourth group starts with 8,
    // 9, a or b.
    words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;
    words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xffffu,
                  words[2] >> 16, words[2] & 0xffffu, words[3]);
    return text;
}

// A prepared statement that finalises itself.
class Statement {
public:
    // If preparing fails the statement stays null. Stepping it then returns an error, not
    // SQLITE_DONE, so the callers' checks on the step also cover a failed prepare.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    void Text(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the
        // statement is stepped.
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

std::string AnalyticsDatabasePath(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : dataDir + "/analytics.db";
}

AnalyticsStore::AnalyticsStore(const std::string& path, std::function<void(const std::string&)> problem)
    : openProblem_(std::move(problem)) {
    if (!Open(path) && !ReopenAfterSettingAside(path, false)) {
        Report("Analytics store '" + path + "' could not be opened (" + LastError() +
               "); events are kept in memory only");
        Close();
        Open({});
    } else if (!path.empty() && !SchemaIsOurs()) {
        if (!ReopenAfterSettingAside(path, true)) {
            Report("Analytics store '" + path + "' holds other tables and could not be moved aside; events are kept in memory only");
            Close();
            Open({});
        }
    }
    StartSession();
    batch_.reserve(4096);
    writer_ = std::thread([this] { WriterLoop(); });
}

AnalyticsStore::~AnalyticsStore() {
    {
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The writer saves what is left in the batch before it ends, and the connection must stay open
    // until then.
    writer_.join();
    sqlite3_close(db_);
}

std::string AnalyticsStore::LastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

void AnalyticsStore::Close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

void AnalyticsStore::Report(const std::string& text) {
    if (openProblem_) openProblem_(EscapeControl(text, 2048));
}

// A file that is not a database (or is damaged), or a database of someone else's tables, is kept
// aside under a numbered name for inspection and a new one started; any other failure (a busy or
// unwritable file) leaves the file alone.
bool AnalyticsStore::ReopenAfterSettingAside(const std::string& path, bool foreign) {
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
    if (path.empty() || (!foreign && code != SQLITE_NOTADB && code != SQLITE_CORRUPT)) return false;
    Close();
    const std::string aside = KeepAside(path, AsideMode::Move, foreign ? ".foreign" : ".corrupt");
    if (aside.empty()) return false;
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    Report("Analytics store '" + path + (foreign ? "' holds tables of another program" : "' was damaged") +
           "; kept it as '" + aside + "' and started a new one");
    return Open(path);
}

// Tables of the same names but other columns would refuse every insert.
bool AnalyticsStore::SchemaIsOurs() {
    const std::pair<const char*, std::vector<std::string>> tables[] = {
        {"meta", {"key", "value"}},
        {"sessions", {"number", "user_id", "started_at", "game_key", "build"}},
        {"events", {"id", "session", "user_id", "time", "session_time", "kind", "event_id", "status"}}};
    for (const auto& [table, columns] : tables) {
        Statement info(db_, (std::string("PRAGMA table_info(") + table + ")").c_str());
        std::vector<std::string> found;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(info.get(), 1);
            if (name) found.emplace_back(reinterpret_cast<const char*>(name));
        }
        for (const std::string& column : columns)
            if (std::find(found.begin(), found.end(), column) == found.end()) return false;
    }
    return true;
}

bool AnalyticsStore::Open(const std::string& path) {
    // On a first run the data directory may not exist yet (preferences make it only when they save).
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    // Other instances on the same data folder take turns through SQLite's locks; waiting this long
    // for one to finish its commit is better than losing a batch.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // With the write-ahead log a committed transaction survives the process being killed.
    if (!path.empty() && !RetryWhileBusy("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) return false;
    return RetryWhileBusy(kSchema);
}

// Two instances switching a new file to the write-ahead log are both told "busy" at once, without
// the busy timeout being consulted, so the start-up steps are tried again for a while.
bool AnalyticsStore::RetryWhileBusy(const char* sql) {
    for (int attempt = 0;; ++attempt) {
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) return true;
        if ((code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED) return false;
        if (attempt * kStartRetryMs >= kBusyTimeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartRetryMs));
    }
}

// The user id is read, and made when missing (or damaged), in one write transaction, so two
// instances starting at once agree on it, and it is saved before any event names it.
bool AnalyticsStore::LoadOrCreateUserId() {
    Statement read(db_, "SELECT value FROM meta WHERE key = 'user_id' AND typeof(value) = 'text' AND value != ''");
    if (sqlite3_step(read.get()) == SQLITE_ROW) {
        userId_ = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
        return true;
    }
    userId_ = NewUserId();
    Statement write(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('user_id', ?1)");
    write.Text(1, userId_);
    return sqlite3_step(write.get()) == SQLITE_DONE;
}

bool AnalyticsStore::InsertSession() {
    Statement insert(db_, "INSERT INTO sessions(user_id, started_at) VALUES(?1, ?2)");
    insert.Text(1, userId_);
    sqlite3_bind_double(insert.get(), 2, Now());
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
    session_ = static_cast<int>(sqlite3_last_insert_rowid(db_));
    return true;
}

// The user id and the session row go in together; if the database is too busy even for that, the
// first batch of events tries again before writing any event.
void AnalyticsStore::StartSession() {
    std::lock_guard lock(dbMutex_);
    identitySaved_ = SaveIdentity();
    if (!identitySaved_) Problem("Analytics store: the user id and session could not be saved yet (" + LastError() + ")");
}

bool AnalyticsStore::SaveIdentity() {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (userId_.empty()) userId_ = NewUserId();
        return false;
    }
    if (LoadOrCreateUserId() && InsertSession() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void AnalyticsStore::SetSessionKeys(const std::string& gameKey, const std::string& build) {
    // Keeps the update out of the writer's open transaction; inside it, a rollback of the events
    // would undo the keys as well.
    std::lock_guard lock(dbMutex_);
    Statement update(db_, "UPDATE sessions SET game_key = ?1, build = ?2 WHERE number = ?3");
    update.Text(1, gameKey);
    update.Text(2, build);
    sqlite3_bind_int(update.get(), 3, session_);
    if (sqlite3_step(update.get()) != SQLITE_DONE) Problem("Analytics store: the session keys could not be saved");
}

void AnalyticsStore::Append(StoredAnalyticsEvent event) {
    // Overwrites any time the caller set. It is the wall-clock time of the call, not of the later
    // write.
    event.time = Now();
    std::lock_guard lock(mutex_);
    batch_.push_back(std::move(event));
    ++appended_;
}

void AnalyticsStore::Flush() {
    std::unique_lock lock(mutex_);
    // Waits only for events appended so far: with 120 appended it returns once `committed_`
    // reaches 120, even if others keep adding. A failed write also advances the count, so
    // returning does not prove the events were saved; TakeProblems tells.
    const std::uint64_t target = appended_;
    flushRequested_ = true;
    wake_.notify_all();
    written_.wait(lock, [&] { return committed_ >= target; });
}

std::vector<std::string> AnalyticsStore::TakeProblems() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // Empties the list while taking it, so each problem is handed out once.
    out.swap(problems_);
    return out;
}

void AnalyticsStore::Problem(std::string text) {
    std::lock_guard lock(mutex_);
    problems_.push_back(EscapeControl(text, 2048));
}

void AnalyticsStore::WriterLoop() {
    std::vector<StoredAnalyticsEvent> writing;
    writing.reserve(4096);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait_for(lock, kCommitInterval, [&] { return stopping_ || flushRequested_; });
        // Cleared before the batch is taken, so a Flush that arrives during the write sets it
        // again and the next wait ends at once.
        flushRequested_ = false;
        const bool stop = stopping_;
        // Swapping trades the full vector for the empty one, so both keep their capacity. `upTo`
        // is read under the same lock and therefore covers exactly the events taken so far.
        writing.swap(batch_);
        const std::uint64_t upTo = appended_;
        // Released during the write so that Append does not wait for the disk, and because
        // WriteBatch may call Problem, which takes this mutex.
        lock.unlock();
        if (!writing.empty()) WriteBatch(writing);
        writing.clear();
        lock.lock();
        committed_ = upTo;
        written_.notify_all();
        // Events may have been added during the last write; if so, go round once more. The wait
        // then returns immediately, since `stopping_` stays set.
        if (stop && batch_.empty()) return;
    }
}

// One transaction per batch: a few thousand rows commit in a millisecond or two.
void AnalyticsStore::WriteBatch(std::vector<StoredAnalyticsEvent>& batch) {
    std::lock_guard db(dbMutex_);
    if (!identitySaved_ && !(identitySaved_ = SaveIdentity())) {
        Problem("Analytics store: " + std::to_string(batch.size()) +
                " events could not be saved (the user id could not be saved: " + LastError() + ")");
        return;
    }
    for (int attempt = 0; attempt < 3; ++attempt)
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return InsertBatch(batch);
    Problem("Analytics store: " + std::to_string(batch.size()) + " events could not be saved (" + LastError() + ")");
}

void AnalyticsStore::InsertBatch(std::vector<StoredAnalyticsEvent>& batch) {
    Statement insert(db_,
                     "INSERT INTO events(session, user_id, time, session_time, kind, event_id, status)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_stmt* s = insert.get();
    bool ok = s != nullptr;
    for (const StoredAnalyticsEvent& event : batch) {
        if (!ok) break;
        sqlite3_bind_int(s, 1, session_);
        sqlite3_bind_text(s, 2, userId_.data(), static_cast<int>(userId_.size()), SQLITE_STATIC);
        sqlite3_bind_double(s, 3, event.time);
        sqlite3_bind_double(s, 4, event.sessionTime);
        sqlite3_bind_text(s, 5, event.kind == AnalyticsEventKind::Design ? "design" : "progression", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, event.id.data(), static_cast<int>(event.id.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 7, event.status);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    const std::string reason = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Problem("Analytics store: " + std::to_string(batch.size()) + " events could not be saved (" + reason + ")");
}

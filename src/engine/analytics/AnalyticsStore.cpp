/*
 * Stores analytics events in SQLite without making the caller wait for the disk. Append only adds
 * to a batch in memory; a writer thread takes the batch at least every 250 milliseconds, or at
 * once on Flush or destruction, and commits it as one transaction. `mutex_` guards the batch,
 * counters, flags and problem list, and `dbMutex_` the connection once the writer runs. Problem
 * takes `mutex_`, sometimes while `dbMutex_` is held, so never take `dbMutex_` while holding
 * `mutex_`.
 */
#include "engine/analytics/AnalyticsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {
constexpr auto kCommitInterval = std::chrono::milliseconds(250);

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
    if (!Open(path) && !ReopenAfterSettingAside(path)) {
        // The message must be built before Close, which discards the connection that holds the
        // error.
        Report("Analytics store '" + path + "' could not be opened (" + LastError() +
               "); events are kept in memory only");
        Close();
        Open({});
    }
    // The order matters: the session row needs the user id, and both use the connection without a
    // lock, which is possible only because the writer has not started yet.
    LoadOrCreateUserId();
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

// Calls back immediately, for trouble while opening. Later errors can arise on the writer thread,
// so they go through Problem and wait for TakeProblems.
void AnalyticsStore::Report(const std::string& text) {
    if (openProblem_) openProblem_(text);
}

// A file that is not a database (or is damaged) is kept aside for inspection and a new one started;
// any other failure (a busy or unwritable file) leaves the file alone.
bool AnalyticsStore::ReopenAfterSettingAside(const std::string& path) {
    // Read first, since Close drops the connection that knows the code.
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
    if (path.empty() || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)) return false;
    Close();
    const std::string aside = path + ".corrupt";
    if (std::rename(path.c_str(), aside.c_str()) != 0) return false;
    // The log may hold committed transactions that are not yet in the main file, so it moves along
    // with it. It must not stay behind to be taken for the new database's log. Either side file
    // may be absent, so these results are ignored.
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    Report("Analytics store '" + path + "' was damaged; kept it as '" + aside + "' and started a new one");
    return Open(path);
}

bool AnalyticsStore::Open(const std::string& path) {
    // On a first run the data directory may not exist yet (preferences make it only when they save).
    if (!path.empty()) {
        std::error_code ignored;
        // An error here is ignored because the open that follows fails too if the directory is
        // really missing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite barely looks at the file here; one that is not a database typically shows itself at
    // the first statement below. An empty path opens a database in memory, which vanishes when
    // closed.
    if (sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    if (!path.empty()) {
        // With the write-ahead log a committed transaction survives the process being killed.
        if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    }
    return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void AnalyticsStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Problem(std::string("Analytics store: ") + (error ? error : "unknown error"));
        sqlite3_free(error);
    }
}

void AnalyticsStore::LoadOrCreateUserId() {
    Statement read(db_, "SELECT value FROM meta WHERE key = 'user_id'");
    if (sqlite3_step(read.get()) == SQLITE_ROW) {
        // Copied into the member at once, as the column text dies with the statement.
        userId_ = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
        return;
    }
    userId_ = NewUserId();
    Statement write(db_, "INSERT INTO meta(key, value) VALUES('user_id', ?1)");
    write.Text(1, userId_);
    if (sqlite3_step(write.get()) != SQLITE_DONE) Problem("Analytics store: the user id could not be saved");
}

void AnalyticsStore::StartSession() {
    Statement insert(db_, "INSERT INTO sessions(user_id, started_at) VALUES(?1, ?2)");
    insert.Text(1, userId_);
    sqlite3_bind_double(insert.get(), 2, Now());
    if (sqlite3_step(insert.get()) != SQLITE_DONE) Problem("Analytics store: the session could not be saved");
    // `number` is the table's integer primary key and so equals the row id. Read it right after
    // the insert, because any further insert on this connection would replace it.
    session_ = static_cast<int>(sqlite3_last_insert_rowid(db_));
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
    problems_.push_back(std::move(text));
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
    Exec("BEGIN");
    Statement insert(db_,
                     "INSERT INTO events(session, user_id, time, session_time, kind, event_id, status)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_stmt* s = insert.get();
    bool ok = s != nullptr;
    for (const StoredAnalyticsEvent& event : batch) {
        if (!ok) break;
        sqlite3_bind_int(s, 1, session_);
        // SQLITE_STATIC avoids a copy per row; the strings belong to the batch and the store, and
        // both outlive the step.
        sqlite3_bind_text(s, 2, userId_.data(), static_cast<int>(userId_.size()), SQLITE_STATIC);
        sqlite3_bind_double(s, 3, event.time);
        sqlite3_bind_double(s, 4, event.sessionTime);
        sqlite3_bind_text(s, 5, event.kind == AnalyticsEventKind::Design ? "design" : "progression", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, event.id.data(), static_cast<int>(event.id.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 7, event.status);
        ok = sqlite3_step(s) == SQLITE_DONE;
        // The statement must be reset before it can be bound and stepped for the next event.
        sqlite3_reset(s);
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    // Taken before the rollback, which would replace the message. The batch is saved whole or not
    // at all, and WriterLoop clears it either way, so failed events are reported but not retried.
    const std::string reason = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Problem("Analytics store: " + std::to_string(batch.size()) + " events could not be saved (" + reason + ")");
}

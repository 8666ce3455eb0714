/*
 * Reads an analytics SQLite database and renders it as plain text. AnalyticsReport opens the
 * store, ReadEvents and ReadSessions fill one Tally, and Render turns that into the tables. Events
 * arrive already grouped with a count, so the Count functions add whole groups and pick levels and
 * menu clicks out of the event text. Rows whose column types fail the checks are added to
 * `skipped` and shown as a separate total.
 */
#include "engine/analytics/AnalyticsReport.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/validate/TextEscape.h"

namespace {
struct LevelCounts {
    long started = 0;
    long completed = 0;
    long failed = 0;
    long leftForMenu = 0;
};

// Filled by position in ReadSessions, so the member order must match the braces there.
struct Session {
    long number;
    double startedAt;
    std::string build;
    long events;
};

struct Tally {
    // Ordered by level number, which is also the order Render prints.
    std::map<long, LevelCounts> levels;
    std::vector<std::pair<std::string, long>> menuClicks;
    std::vector<Session> sessions;
    long events = 0;
    long users = 0;
    long skipped = 0;  // rows with NULL or wrong-typed columns, left out of every count
};

// Accepts only text that is a number from end to end: "12" gives 12, while "12a", " 12", empty
// text and a value too large for long give nothing.
std::optional<long> Number(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
    return value;
}

// "Gameplay:Level_<n>:<what>" gives the level and what happened to it.
void CountLevelDesign(Tally& tally, std::string_view id, long count) {
    // substr clips to the length of the id, so an id shorter than the prefix simply compares
    // unequal.
    constexpr std::string_view kPrefix = "Gameplay:Level_";
    if (id.substr(0, kPrefix.size()) != kPrefix) return;
    id.remove_prefix(kPrefix.size());
    // For "Gameplay:Level_12:Started" the rest is "12:Started": the colon is at 2, the level is 12
    // and `what` is "Started".
    const std::size_t colon = id.find(':');
    if (colon == std::string_view::npos) return;
    const std::optional<long> level = Number(id.substr(0, colon));
    if (!level) return;
    const std::string_view what = id.substr(colon + 1);
    // Looking the level up creates its row, so a level appears in the report even when `what` is
    // none of the names below.
    LevelCounts& counts = tally.levels[*level];
    if (what == "Started") counts.started += count;
    else if (what == "Completed") counts.completed += count;
    else if (what == "Failed") counts.failed += count;
    else if (what == "HomeBtnClicked") counts.leftForMenu += count;
}

// A failed level is reported as a fail progression whose text ends with the level label.
void CountProgression(Tally& tally, std::string_view text, int status, long count) {
    constexpr int kFail = 3;
    constexpr std::string_view kPrefix = "LevelFail_";
    if (status != kFail || text.substr(0, kPrefix.size()) != kPrefix) return;
    // Spaces between the prefix and the number are dropped, so "LevelFail_ 7" counts for level 7;
    // text after the number makes Number refuse it.
    text.remove_prefix(kPrefix.size());
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (const std::optional<long> level = Number(text)) tally.levels[*level].failed += count;
}

void CountMenu(Tally& tally, std::string_view id, long count) {
    // 17 and 16 are the lengths of the two prefixes and must change with them.
    if (id.substr(0, 17) == "MainMenu:Clicked:" || id.substr(0, 16) == "MainMenu:Opened:")
        tally.menuClicks.emplace_back(std::string(id), count);
}

// Copies the text because SQLite's pointer is good only until the next step or finalize. NULL
// becomes an empty string.
std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool ReadEvents(sqlite3* db, Tally& tally) {
    sqlite3_stmt* s = nullptr;
    // The fifth column is 1 when the types are right. It is part of the grouping because SQLite
    // treats 3 and 3.0 as equal, and a group must not mix good rows with damaged ones.
    const char* sql =
        "SELECT kind, event_id, status, COUNT(*),"
        " typeof(kind) = 'text' AND typeof(event_id) = 'text' AND typeof(status) = 'integer'"
        " FROM events GROUP BY 1, 2, 3, 5";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (sqlite3_column_int(s, 4) == 0) {
            // One result row stands for a whole group, so its COUNT(*) is added and not 1.
            tally.skipped += static_cast<long>(sqlite3_column_int64(s, 3));
            continue;
        }
        const std::string kind = Column(s, 0);
        const std::string id = Column(s, 1);
        const long count = static_cast<long>(sqlite3_column_int64(s, 3));
        tally.events += count;
        if (kind == "design") {
            CountLevelDesign(tally, id, count);
            CountMenu(tally, id, count);
        } else {
            CountProgression(tally, id, sqlite3_column_int(s, 2), count);
        }
    }
    sqlite3_finalize(s);
    // Most clicked first, with ties in order of id, so that the same data gives the same report.
    std::sort(tally.menuClicks.begin(), tally.menuClicks.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return true;
}

bool ReadSessions(sqlite3* db, Tally& tally) {
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT s.number, s.started_at, s.build, (SELECT COUNT(*) FROM events e WHERE e.session = s.number)"
        " FROM sessions s ORDER BY s.number";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The start time may be an integer or a real; ruling out NULL, text and blob leaves just
        // those two.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || sqlite3_column_type(s, 1) == SQLITE_NULL ||
            sqlite3_column_type(s, 1) == SQLITE_TEXT || sqlite3_column_type(s, 1) == SQLITE_BLOB) {
            ++tally.skipped;
            continue;
        }
        tally.sessions.push_back({static_cast<long>(sqlite3_column_int64(s, 0)), sqlite3_column_double(s, 1),
                                  Column(s, 2), static_cast<long>(sqlite3_column_int64(s, 3))});
    }
    sqlite3_finalize(s);
    // COUNT(DISTINCT ...) leaves NULL out. When preparing fails SQLite sets the statement to null,
    // so there is nothing to finalize on that path.
    if (sqlite3_prepare_v2(db, "SELECT COUNT(DISTINCT user_id) FROM sessions", -1, &s, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_step(s) == SQLITE_ROW) tally.users = static_cast<long>(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    return true;
}

std::string Utc(double seconds) {
    // The fraction of a second is dropped; 0.9 prints as 1970-01-01 00:00:00 UTC.
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// The attribute makes the compiler check the arguments against the format, which it does not do
// for a plain variadic function.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
    // Longer text is cut to 511 characters; the newline is added afterwards, so a cut line still
    // ends properly.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

std::string Render(const std::string& path, const Tally& tally) {
    std::string out = "Analytics store: " + path + "\n";
    out += Line("Sessions: %zu  Users: %ld  Events: %ld", tally.sessions.size(), tally.users, tally.events);
    if (tally.skipped > 0) out += Line("Skipped %ld damaged rows (NULL or wrong-typed values)", tally.skipped);
    // The column widths repeat those of the level rows below (7, 9, 6 and 13), so change both
    // together.
    out += "\nLevels       started  completed  failed  left for menu\n";
    if (tally.levels.empty()) out += "  (none)\n";
    for (const auto& [level, c] : tally.levels)
        out += Line("  Level %-4ld %7ld  %9ld  %6ld  %13ld", level, c.started, c.completed, c.failed, c.leftForMenu);
    out += "\nMenu clicks\n";
    if (tally.menuClicks.empty()) out += "  (none)\n";
    for (const auto& [id, count] : tally.menuClicks) out += Line("  %-40s %6ld", id.c_str(), count);
    out += "\nSessions\n";
    if (tally.sessions.empty()) out += "  (none)\n";
    // The temporary strings behind the c_str() calls live until the full statement ends, which
    // covers the call to Line.
    for (const Session& s : tally.sessions)
        out += Line("  #%-4ld %s  build %-10s %6ld events", s.number, Utc(s.startedAt).c_str(),
                    s.build.empty() ? "-" : EscapeControl(s.build, 40).c_str(), s.events);
    return out;
}
}  // namespace

std::string AnalyticsReport(const std::string& databasePath) {
    // Has to be handled before opening, because SQLite takes an empty name as a request for a
    // private temporary database.
    if (databasePath.empty()) return "No analytics store: the game keeps analytics in memory without a data directory\n";
    sqlite3* db = nullptr;
    // Read-write without create: a missing store is reported, and the write-ahead log of a game that
    // was killed is recovered before reading.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that must be closed; closing null does nothing.
        sqlite3_close(db);
        return "No analytics recorded yet at " + databasePath + "\n";
    }
    // Waits up to 10 seconds for a lock held by another connection, such as a running game
    // committing a batch.
    sqlite3_busy_timeout(db, 10000);
    Tally tally;
    // Stops at the first failure, so the error text read below belongs to the step that failed.
    const bool ok = ReadEvents(db, tally) && ReadSessions(db, tally);
    std::string text = ok ? Render(databasePath, tally)
                          : "The analytics store " + databasePath + " could not be read: " + sqlite3_errmsg(db) + "\n";
    // Closed only after `text` is built, since the error message belongs to the connection.
    sqlite3_close(db);
    return text;
}

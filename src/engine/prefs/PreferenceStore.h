#pragma once
// Preferences kept in one JSON file in the data directory. Writes are atomic (a temporary file of the
// process's own, flushed, renamed); a damaged file is kept aside under a numbered name, never silently
// overwritten, and one unreadable entry costs only itself. Non-finite floats are refused when set.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Warn = std::function<void(const std::string&)>;

    // An empty path keeps everything in memory.
    PreferenceStore(std::string path, Warn warn);
    ~PreferenceStore();

    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void Set(std::string_view key, Value value);
    bool Has(std::string_view key) const;
    void Delete(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed; returns false (after a warning) if the write failed.
    bool Save();
    // Saves once a change is older than the coalescing interval (called every frame).
    void SaveIfDue();
    bool dirty() const { return dirty_; }
    // Counts the changes made to the values since the store was read, so a reader can tell cheaply that
    // nothing changed since it last looked.
    std::uint64_t changes() const { return changes_; }
    const std::string& path() const { return path_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    // Told of every write (the trace records them).
    std::function<void(const std::string& key, const Value& value)> onWrite;

    static constexpr std::chrono::milliseconds kSaveDelay{500};

private:
    void Load();
    void Warning(const std::string& text) const;

    std::string path_;
    Warn warn_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::uint64_t changes_ = 0;
    std::chrono::steady_clock::time_point dirtySince_{};
};

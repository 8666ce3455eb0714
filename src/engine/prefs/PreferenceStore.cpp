/*
 * Holds typed preferences in a sorted map and mirrors them to a JSON file. The constructor loads
 * the file; after that reads come from memory, and changes only mark the store dirty with the time
 * of the first unsaved one. SaveIfDue, called regularly, turns that mark into a Save once the
 * delay has passed, and the destructor saves whatever is left. With an empty path neither loading
 * nor saving touches the disk.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The type is stored beside the value, as in {"volume": {"float": 0.5}}, so an int 1 and a float 1
// stay distinct after a reload.
json ToJson(const PreferenceStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) return json{{"int", *i}};
    if (auto* f = std::get_if<float>(&value)) return json{{"float", *f}};
    return json{{"string", std::get<std::string>(value)}};
}

bool FromJson(const json& node, PreferenceStore::Value& out) {
    if (!node.is_object() || node.size() != 1) return false;
    if (node.contains("int") && node["int"].is_number_integer()) { out = node["int"].get<int>(); return true; }
    // Accepts a whole number too, so a hand-edited {"float": 3} still loads, whereas "int" takes
    // integers only.
    if (node.contains("float") && node["float"].is_number()) { out = node["float"].get<float>(); return true; }
    if (node.contains("string") && node["string"].is_string()) { out = node["string"].get<std::string>(); return true; }
    return false;
}

// Writes `text` to `path` through a temporary file so a crash never leaves half a file.
bool WriteAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    // write may take only part of the text, so the loop carries on from where it stopped. On
    // failure the temporary file goes and the file at `path` is untouched.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) { ::close(fd); ::unlink(temporary.c_str()); return false; }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // an incomplete file.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
}  // namespace

PreferenceStore::PreferenceStore(std::string path, Warn warn) : path_(std::move(path)), warn_(std::move(warn)) {
    if (!path_.empty()) Load();
}

PreferenceStore::~PreferenceStore() { Save(); }

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object test below.
    json document = json::parse(text.str(), nullptr, false);
    bool valid = in.good() || in.eof();
    valid = valid && document.is_object();
    std::map<std::string, Value, std::less<>> loaded;
    if (valid) {
        for (auto& [key, node] : document.items()) {
            Value value;
            // One bad entry rejects the whole file. Entries gather in `loaded`, so values_ never
            // holds half a file.
            if (!FromJson(node, value)) { valid = false; break; }
            loaded.emplace(key, std::move(value));
        }
    }
    if (valid) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the unreadable file for the player (or us) to inspect, and start from defaults.
    std::string aside = path_ + ".corrupt";
    // Looks for a free name (.corrupt, .corrupt.1, .corrupt.2) so that earlier copies survive.
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt." + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (warn_) warn_("Preferences file '" + path_ + "' is unreadable; kept as '" + aside + "', using defaults");
}

// A key stored with another type counts as missing: there is no conversion, so GetInt on a stored
// float 2 returns the fallback. The other getters work the same way.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void PreferenceStore::Set(std::string_view key, Value value) {
    // Runs before the equality test, so setting a value to what it already is gets reported too.
    if (onWrite) onWrite(std::string(key), value);
    auto it = values_.find(key);
    // Variants compare type as well as value, so replacing int 1 with float 1 is a change.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    // Only the first unsaved change starts the clock, so steady writes cannot put off the save:
    // changes at 0 and 400 ms are both due at 500 ms.
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
}

bool PreferenceStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) {
        dirty_ = false;
        return true;
    }
    json document = json::object();
    for (const auto& [key, value] : values_) document[key] = ToJson(value);
    std::error_code ec;
    // The error is ignored here because a missing directory makes the write below fail, and that
    // is reported.
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (!WriteAtomically(path_, document.dump(2) + "\n")) {
        if (warn_) warn_("Could not save preferences to '" + path_ + "'");
        dirtySince_ = std::chrono::steady_clock::now();  // retry after the delay, not every frame
        return false;
    }
    dirty_ = false;
    return true;
}

void PreferenceStore::SaveIfDue() {
    if (dirty_ && std::chrono::steady_clock::now() - dirtySince_ >= kSaveDelay) Save();
}

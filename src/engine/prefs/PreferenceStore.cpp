/*
 * Keeps typed preferences in a map and mirrors them to one JSON file, in which every value is
 * wrapped in an object naming its kind. The constructor loads the file, the setters and deleters
 * only alter the map and mark it dirty, and SaveIfDue or the destructor leads to Save, which
 * writes the whole map again. dirty_ and dirtySince_ are shared by all of these: the first unsaved
 * change starts the clock, and only a Save that did not fail clears the flag. Problems with the
 * file or with a value go to the warning callback and are not thrown.
 */
#include "engine/prefs/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/validate/JsonCheck.h"
#include "engine/validate/KeepAside.h"
#include "engine/validate/ReplaceFile.h"
#include "engine/validate/TextEscape.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The kind is written beside the value because JSON alone would not tell an int from a float
// reliably: the int 3 becomes {"int": 3} and the float 3 becomes {"float": 3.0}, so each comes
// back as the alternative it was.
json ToJson(const PreferenceStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) return json{{"int", *i}};
    if (auto* f = std::get_if<float>(&value)) return json{{"float", *f}};
    return json{{"string", std::get<std::string>(value)}};
}

// Why an entry cannot be read, or empty when `out` holds its value.
std::string FromJson(const json& node, PreferenceStore::Value& out) {
    // Exactly one member is required, which makes begin() below both valid and unambiguous.
    if (!node.is_object() || node.size() != 1) return "is not {\"int\"|\"float\"|\"string\": value}";
    const std::string& kind = node.begin().key();
    const json& value = node.begin().value();
    if (kind == "int") {
        // A number written with a fraction, such as 3.0, counts as a float in the JSON library and
        // is refused here even though its value is whole.
        if (!value.is_number_integer()) return std::string("int holds ") + JsonCheck::Kind(value);
        const std::optional<int> number = JsonCheck::Int32(value);
        if (!number) return "int is out of the 32-bit range";
        out = *number;
        return {};
    }
    if (kind == "float") {
        // Wider than the int case on purpose: {"float": 2} typed by hand without a decimal point
        // is still a number and is accepted.
        if (!value.is_number()) return std::string("float holds ") + JsonCheck::Kind(value);
        const std::optional<float> number = JsonCheck::Float(value);
        if (!number) return "float is out of range";
        out = *number;
        return {};
    }
    if (kind == "string") {
        if (!value.is_string()) return std::string("string holds ") + JsonCheck::Kind(value);
        out = value.get<std::string>();
        return {};
    }
    return "has an unknown kind";
}

}  // namespace

// Both members are set before the body runs, which Load relies on, since it reads path_ and may
// warn.
PreferenceStore::PreferenceStore(std::string path, Warn warn) : path_(std::move(path)), warn_(std::move(warn)) {
    if (!path_.empty()) Load();
}

// Writes changes still younger than kSaveDelay, which SaveIfDue has not picked up yet.
PreferenceStore::~PreferenceStore() { Save(); }

// Calling an empty std::function throws, so a store made without a callback drops its warnings
// here.
void PreferenceStore::Warning(const std::string& text) const {
    if (warn_) warn_(text);
}

// Every readable entry is kept; a file with unreadable parts is copied aside first, so nothing the
// player had is lost even when the next save drops what could not be read.
void PreferenceStore::Load() {
    std::error_code ec;
    // A file that does not exist is the normal first run: no warning, and the map stays empty.
    if (!fs::exists(path_, ec)) return;
    std::string text, error;
    json document;
    const bool parsed = JsonCheck::ReadFile(path_, text, error) && JsonCheck::Parse(text, document, error);
    // Valid JSON such as [1, 2] parses without an error text, so the reason for the warning at the
    // end is supplied here.
    if (parsed && !document.is_object()) error = "is not an object";
    std::vector<std::string> badKeys;
    if (parsed && document.is_object()) {
        for (auto& [key, node] : document.items()) {
            Value value;
            const std::string why = FromJson(node, value);
            if (why.empty()) values_.emplace(key, std::move(value));
            else badKeys.push_back("'" + EscapeControl(key, 64) + "' " + why);
        }
        // An empty object also ends here, as a valid file with no preferences.
        if (badKeys.empty()) return;
    }
    const std::string shown = "'" + EscapeControl(path_) + "'";
    if (!badKeys.empty()) {
        // Copied and not moved, because the file is still in use: its good entries are already in
        // values_, and the original stays in place until a later save replaces it.
        const std::string aside = KeepAside(path_, AsideMode::Copy);
        std::string list;
        for (const std::string& bad : badKeys) list += (list.empty() ? "" : ", ") + bad;
        Warning("Preferences file " + shown + " has unreadable entries (" + list + "); " +
                (aside.empty() ? "could not keep a copy" : "kept a copy as '" + EscapeControl(aside) + "'") +
                ", the other entries are used");
        return;
    }
    // Nothing in it can be read: move it aside for the player (or us) to inspect, and start from defaults.
    const std::string aside = KeepAside(path_, AsideMode::Move);
    Warning("Preferences file " + shown + " " + EscapeControl(error) + "; " +
            (aside.empty() ? "it could not be moved aside" : "kept as '" + EscapeControl(aside) + "'") +
            ", using defaults");
}

// The getters never convert between kinds. A key holding the float 2.0 gives GetInt its fallback,
// just as a missing key does.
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
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        // Saved, it would make the file unreadable; the old value stays.
        Warning("Preference '" + EscapeControl(key, 64) + "' not set: " + (std::isnan(*f) ? "NaN" : "an infinite value") +
                " is not a number that can be saved");
        return;
    }
    // Runs before the comparison below, so the listener also hears of writes that leave the value
    // as it was, and before the moves, which would empty a string value.
    if (onWrite) onWrite(std::string(key), value);
    auto it = values_.find(key);
    // Variants are equal only when they hold the same kind, so replacing the int 1 with the float
    // 1 counts as a change and is saved.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    // Only the first unsaved change sets the time. With changes at 0 ms and 400 ms, both are due
    // at 500 ms; restarting the clock on each would let a steady stream of writes put the save off
    // forever.
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
    ++changes_;
}

bool PreferenceStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
    ++changes_;
}

// Clearing an empty store is no change, so it neither causes a write nor moves the counter that
// readers compare.
void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    if (!dirty_) dirtySince_ = std::chrono::steady_clock::now();
    dirty_ = true;
    ++changes_;
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) {
        // For a store in memory only, this drops the flag so that SaveIfDue does not come back on
        // every call.
        dirty_ = false;
        return true;
    }
    json document = json::object();
    for (const auto& [key, value] : values_) document[key] = ToJson(value);
    std::error_code ec;
    // The result is not checked, since a bare file name has an empty parent path; whether the
    // write below succeeds is what counts.
    fs::create_directories(fs::path(path_).parent_path(), ec);
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character. The
    // default handler would throw, and Save also runs from the destructor, where an exception ends
    // the program.
    if (!ReplaceFile(path_, document.dump(2, ' ', false, json::error_handler_t::replace) + "\n")) {
        Warning("Could not save preferences to '" + EscapeControl(path_) + "': " + std::strerror(errno));
        dirtySince_ = std::chrono::steady_clock::now();  // retry after the delay, not every frame
        return false;
    }
    dirty_ = false;
    return true;
}

void PreferenceStore::SaveIfDue() {
    if (dirty_ && std::chrono::steady_clock::now() - dirtySince_ >= kSaveDelay) Save();
}

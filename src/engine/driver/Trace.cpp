/*
 * Listens to the engine's events and turns each into one line of JSON, kept in memory and also
 * written to a file when one is open. The constructor hooks the listeners, which end in Record,
 * and Record stamps the frame, game time and kind on the fields it gets. The listeners hold this
 * object's address, so they must not be called after it is gone.
 */
#include "engine/driver/Trace.h"

#include "engine/loop/Engine.h"
#include "platform/TextFormat.h"

using nlohmann::json;

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "message";
}

json PreferenceValue(const PreferenceStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return TextFormat::Float(*f);
    return std::get<std::string>(value);
}
}  // namespace

Trace::Trace(Engine& engine, const std::string& path) : engine_(engine), path_(path) {
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "w");
    engine_.logListeners.push_back([this](const LogEntry& entry) {
        Record("log", {{"level", LevelName(entry.level)}, {"text", entry.text}});
    });
    engine_.sceneLoadedListeners.push_back([this](const std::string& name) { Record("scene", {{"name", name}}); });
    engine_.activationListeners.push_back([this](GameObject& object, bool active) {
        Record(active ? "activate" : "deactivate", {{"object", object.Path()}});
    });
    engine_.addressListeners.push_back([this](std::string_view address) { Record("open", {{"address", address}}); });
    // onWrite is a single slot, not a list, so this replaces a callback set earlier; the
    // destructor empties it again.
    engine_.preferences().onWrite = [this](const std::string& key, const PreferenceStore::Value& value) {
        Record("pref", {{"key", key}, {"value", PreferenceValue(value)}});
    };
}

Trace::~Trace() {
    engine_.preferences().onWrite = nullptr;
    if (file_ != nullptr) std::fclose(file_);
}

void Trace::Record(const char* kind, json fields) {
    json line = {{"frame", engine_.frameCount()},
                 {"time", TextFormat::Float(static_cast<float>(engine_.gameTime()))},
                 {"kind", kind}};
    // Copied after the stamps, so a field named "frame", "time" or "kind" would replace the stamp.
    for (auto& [key, value] : fields.items()) line[key] = value;
    std::string text = line.dump();
    if (file_ != nullptr) {
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
    }
    lines_.push_back(std::move(text));
}

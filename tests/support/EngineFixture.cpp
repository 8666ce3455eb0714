/*
 * Builds the engine for each test, routes its log into a vector that the query helpers search, and
 * manages a scratch folder on disk.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

void EngineFixture::MakeEngine(EngineOptions options) {
    // Destroying the old engine first keeps two from existing at once. The log is not cleared
    // here, so earlier entries stay.
    engine.reset();
    // Replaces whatever sink the caller put in the options.
    options.logSink = [this](const LogEntry& entry) { log.push_back(entry); };
    engine = std::make_unique<Engine>(std::move(options));
}

GameObject& EngineFixture::Object(const std::string& name, GameObject* parent, bool active) {
    GameObject& object = engine->CreateObject(name, parent);
    if (!active) object.SetActive(false);
    return object;
}

bool EngineFixture::Logged(const std::string& fragment, LogLevel level) const {
    for (const LogEntry& entry : log)
        if (entry.level == level && entry.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool EngineFixture::Logged(const std::string& fragment) const {
    for (const LogEntry& entry : log)
        if (entry.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::string> EngineFixture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& entry : log)
        if (entry.level == level) out.push_back(entry.text);
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "escape-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters, hence the mutable local string.
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

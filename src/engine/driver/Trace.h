#pragma once
// The headless run's record of everything observable, one JSON object a line, in frame order:
// log lines, scene changes, objects activated, preferences written, addresses opened, and whatever
// other systems (buttons, sounds, ads, analytics) report through Record().
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/EngineSystem.h"

class Engine;

// Owned by the engine (AddSystem), so it lives exactly as long as the listeners it installs.
class Trace final : public EngineSystem {
public:
    // An empty path keeps the lines in memory only.
    explicit Trace(Engine& engine, const std::string& path = "");
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Adds "frame", "time" (game) and "real" to `fields` and writes the line.
    void Record(const char* kind, nlohmann::json fields);
    const std::vector<std::string>& lines() const { return lines_; }
    bool ok() const { return file_ != nullptr || path_.empty(); }

private:
    Engine& engine_;
    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<std::string> lines_;
};

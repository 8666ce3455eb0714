#pragma once
// The headless run's record of everything observable, one JSON object a line, in frame order:
// log lines, scene changes, objects activated, preferences written, addresses opened, and whatever
// other systems (buttons, sounds, ads, analytics) report through Record().
// Lines written to a file are buffered and written out at the end of each frame; if the process dies
// of a fatal signal, what is buffered is written out first, so a crash never loses what was seen.
#include <atomic>
#include <cstddef>
#include <memory>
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
    bool ok() const { return fd_ >= 0 || path_.empty(); }

    void OnEndOfFrame(Engine&) override { Flush(); }
    // Writes out the buffered lines.
    void Flush();

    // Writes the buffered lines of the trace being written, with async-signal-safe calls only.
    static void FlushFromSignal();

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    void Append(const std::string& line);

    Engine& engine_;
    std::string path_;
    int fd_ = -1;
    // Fixed, so a signal handler can read it while a line is being added; `used_` counts only the
    // lines added in full.
    std::unique_ptr<char[]> buffer_;
    std::atomic<std::size_t> used_{0};
    std::vector<std::string> lines_;
};

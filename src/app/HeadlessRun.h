#pragma once
// One headless run of the game from "Loading": the command line's and the tests' way in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

class Engine;

struct HeadlessRunOptions {
    std::string contentRoot;
    std::string dataDir;  // empty: nothing is saved
    std::uint32_t seed = 1;
    // Game seconds to run; 0: until the script quits (60 s without a script).
    double seconds = 0;
    nlohmann::json script;  // null: no script
    std::string scriptName = "script";  // the file it came from, for messages
    std::string tracePath;  // empty: the trace is kept in memory only
    std::function<void(const LogEntry&)> log;
    // Runs once the game is put together, before its first scene (a screenshot installs its renderer).
    std::function<void(Engine&)> prepare;
    // Runs after the last frame, with the game still there (a screenshot draws it).
    std::function<void(Engine&)> finish;
};

struct HeadlessRunResult {
    int exitCode = 0;  // 0 ran; 1 the game could not start or a script wait timed out; 2 bad script or trace
    std::vector<std::string> problems;
    std::vector<std::string> trace;
    int frames = 0;
    double gameTime = 0;
    double realTime = 0;
};

HeadlessRunResult RunHeadless(const HeadlessRunOptions& options);

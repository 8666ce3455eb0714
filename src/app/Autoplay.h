#pragma once
// Autoplay: the campaign of the first mode played headless as a player would, from a driver script
// written from the level scene's own catalogue and route hints.
//
// Route hints: a root object "Routes" may hold `L<n>` objects for the levels that need them, each with
// `ToFirst`, `ToSecond` and `ToEnd` children whose own children are walked in order before heading
// for the level's first thing, its second thing and its way out.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AutoplayLevel {
    int level = 0;
    bool completed = false;
    double startedAt = -1;    // game time of ":Started"
    double completedAt = -1;  // game time of the completion
};

struct AutoplayReport {
    std::vector<AutoplayLevel> levels;  // in the order they were started
    int completed = 0;
    int failedLevel = -1;  // the level that could not be finished, or -1
};

// The number of levels of the first mode in the shipped catalogue; 0 when the scene cannot be read.
int CampaignLevelCount(const std::string& contentRoot);

// The driver script that plays levels `first` to `last` from launch. With `first` > 0 the saved
// level is set first. Problems reading the content are appended to `problems`.
nlohmann::json AutoplayScript(const std::string& contentRoot, int first, int last, std::vector<std::string>& problems);

// Reads the levels started and completed, in order, from a run's trace lines. `last` is the level
// the run was meant to end on; a level started and never completed is the failed one.
AutoplayReport ReadAutoplayTrace(const std::vector<std::string>& lines, int last);

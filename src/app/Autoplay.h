#pragma once
// Autoplay: the campaign of the first mode played headless as a player would, from a driver script
// written from the level scene's own catalogue and route hints.
//
// The catalogue is read from the GamePlay scene as the loader builds it. Route hints: a level's
// environment may hold a `Route` object with `ToFirst`, `ToSecond` and `ToEnd` children whose own
// children are walked in order before heading for the level's first thing, its second thing and its
// way out.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AutoplayLevel {
    int level = 0;
    bool completed = false;
    double startedAt = -1;    // game time of ":Started"
    double completedAt = -1;  // game time of the completion
    double routeLength = 0;   // metres walked along the navigation mesh
    bool caught = false;      // an enemy saw the player before the level was done
    std::vector<std::string> why;  // what went wrong on the way, when it did
};

struct CampaignLevel {
    std::string environment;               // the record's CurrentEnv, as a path
    std::vector<std::string> pickables;    // paths, in the record's order
    std::map<std::string, std::vector<std::string>> routes;  // stage -> points, in order
};

struct Campaign {
    std::vector<CampaignLevel> levels;  // the first mode's records, in catalogue order
};

// The first mode's catalogue as the GamePlay scene loads it; problems loading it go to `problems`.
Campaign ReadCampaign(const std::string& contentRoot, std::vector<std::string>& problems);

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

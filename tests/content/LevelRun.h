#pragma once
// Plays the shipped GamePlay scene headless from a given saved level and returns the trace as JSON.
// A small loading scene stands in for the shipped one: it creates the objects that survive scene
// loads (game state, sounds, analytics, the ad facade) and nothing else, so a run goes straight to
// the level, in either mode. Launch runs the shipped content as it is, from its own loading scene.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

struct LevelTrace {
    std::vector<nlohmann::json> lines;
    int exitCode = 0;

    // Index of the first line at or after `from` holding every field of `fields`; -1 when none does.
    int Find(const nlohmann::json& fields, int from = 0) const;
    double TimeAt(int index) const;
    std::string Dump() const;
};

class LevelRun {
public:
    LevelRun();
    // Saves `level` as the level to play, enters GamePlay in `mode`, runs `actions`, then quits.
    LevelTrace Play(int level, const nlohmann::json& actions, int mode = 0);
    // Runs `actions` on the shipped content from launch, through the shipped loading scene and menu.
    LevelTrace Launch(const nlohmann::json& actions);

private:
    LevelTrace Run(const std::string& contentRoot, nlohmann::json script);

    TempDir content_;
    TempDir data_;
};

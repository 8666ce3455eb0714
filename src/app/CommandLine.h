#pragma once
// The `escape` command line.
//   escape [--headless] [--script FILE] [--trace FILE] [--seconds T] [--seed N] [--data-dir DIR] [--summary]
//   escape --record FILE    plays in the window and writes its input as a driver script
//   escape check            checks all shipped content
//   escape analytics        reports what the local analytics store holds
//   escape demo             the game's headless tour, with a summary
//   escape --screenshot FILE --at SECONDS [--script FILE]   draws the game offscreen into a PNG
//   escape autoplay [--level N]  plays the first mode's campaign headless
#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    std::string command = "play";
    bool headless = false;
    std::string script;
    std::string trace;
    std::string record;  // the windowed session's input, written as a driver script
    double seconds = 0;  // 0: until the script quits (or 60 s without one)
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    int level = -1;  // autoplay: the one level to play, or -1 for the whole campaign
    bool summary = false;  // print a readable summary of the trace at the end
    bool help = false;
    bool version = false;
    std::string screenshot;  // the PNG to write; the game runs drawn offscreen until --at
    double at = -1;          // game seconds at which the screenshot is taken
};

// Returns an empty string, or what is wrong with the arguments.
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);
std::string UsageText();
// --data-dir, else ESCAPE_DATA_DIR, else $XDG_DATA_HOME/escape, else ~/.local/share/escape.
std::string ResolveDataDir(const CommandLine& line);

// `escape demo`: the game's own headless tour (content/scripts/demo.json): the splash, the main menu,
// level 0 walked to its end and on into level 1, then a readable summary. It plays on a fresh save
// unless --data-dir names one, so a player's progress is never touched.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/Commands.h"

namespace fs = std::filesystem;

int RunDemo(const CommandLine& line) {
    CommandLine tour = line;
    tour.command = "play";
    tour.headless = true;
    tour.summary = true;
    if (tour.script.empty()) tour.script = line.contentDir + "/scripts/demo.json";
    std::error_code error;
    fs::path fresh;
    if (tour.dataDir.empty()) {
        fresh = fs::temp_directory_path(error) / ("escape-demo-" + std::to_string(::getpid()));
        fs::create_directories(fresh, error);
        tour.dataDir = fresh.string();
    }
    const int code = RunGame(tour);
    if (!fresh.empty()) fs::remove_all(fresh, error);
    return code;
}

// `escape demo`: the game's own headless tour (content/scripts/demo.json): the splash, the main menu,
// level 0 walked to its end and on into level 1, then a readable summary. It plays on a fresh save
// unless --data-dir names one, so a player's progress is never touched.
#include <string>

#include "app/Commands.h"
#include "app/ScratchDataDir.h"

int RunDemo(const CommandLine& line) {
    CommandLine tour = line;
    tour.command = "play";
    tour.headless = true;
    tour.summary = true;
    if (tour.script.empty()) tour.script = line.contentDir + "/scripts/demo.json";
    const ScratchDataDir data(line.dataDir, "demo");
    tour.dataDir = data.path();
    return RunGame(tour);
}

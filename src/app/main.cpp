// The `escape` executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"

// Parses the arguments without the program name, then hands over to one command, whose return
// value becomes the exit code. A parse error exits with 2. Help and version win over any command,
// and a command not matched below runs the game.
int main(int argc, char** argv) {
    CommandLine line;
    const std::string error = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    if (!error.empty()) {
        std::fprintf(stderr, "escape: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (line.help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    if (line.version) {
        std::printf("escape %s\n", ESCAPE_APP_VERSION);
        return 0;
    }
    if (line.command == "check") return RunCheck(line);
    if (line.command == "demo") return RunDemo(line);
    if (line.command == "autoplay") return RunAutoplay(line);
    if (line.command == "analytics") return RunAnalyticsReport(line);
    return RunGame(line);
}

// The `escape` executable.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "engine/content/ContentPaths.h"

namespace {
// The analytics report is the one command that still runs when no content folder can be found.
bool NeedsContent(const std::string& command) { return command != "analytics"; }

std::string ContentLine() {
    const std::optional<std::string> found = ContentPaths::Find();
    return found ? "content: " + *found + "\n" : "content: none found\n";
}

// Every command that plays or checks content runs from one folder, found once; none found is an
// error that names where it looked, never a silent stand-in.
bool ChooseContent(CommandLine& line) {
    if (!line.contentDir.empty()) ContentPaths::SetOverride(line.contentDir);
    const std::optional<std::string> found = ContentPaths::Find();
    if (!found) {
        std::fprintf(stderr, "escape: no game content found; looked in:\n");
        for (const std::string& dir : ContentPaths::Candidates()) std::fprintf(stderr, "  %s\n", dir.c_str());
        std::fprintf(stderr, "set ESCAPE_CONTENT_DIR or pass --content-dir DIR\n");
        return false;
    }
    // The folder found is stored in both places, so commands reading the command line and code
    // asking ContentPaths agree on it.
    line.contentDir = *found;
    ContentPaths::SetOverride(*found);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    // The program's own name is skipped. A parse error ends with 2, while absent content ends with
    // 1, so a calling script can tell them apart.
    const std::string error = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    if (!error.empty()) {
        std::fprintf(stderr, "escape: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    // Set before help and version are handled, because both print the content folder and return
    // without reaching ChooseContent.
    if (!line.contentDir.empty()) ContentPaths::SetOverride(line.contentDir);
    if (line.help) {
        std::printf("%s%s", UsageText().c_str(), ContentLine().c_str());
        return 0;
    }
    if (line.version) {
        std::printf("escape %s\n%s", ESCAPE_APP_VERSION, ContentLine().c_str());
        return 0;
    }
    // For analytics the left side is false, so ChooseContent is not called and its error never
    // printed.
    if (NeedsContent(line.command) && !ChooseContent(line)) return 1;
    if (line.command == "check") return RunCheck(line);
    if (line.command == "demo") return RunDemo(line);
    if (line.command == "autoplay") return RunAutoplay(line);
    if (line.command == "analytics") return RunAnalyticsReport(line);
    // Whatever command matched none of the above plays the game.
    return RunGame(line);
}

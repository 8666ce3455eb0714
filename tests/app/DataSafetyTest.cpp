// Runs that only show the game never write to the player's save: a screenshot and the demo use a
// scratch data folder unless one is named on the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "engine/content/ContentPaths.h"
#include "support/EngineFixture.h"

namespace {
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.push_back(entry.path().filename());
    return names;
}

TEST(DataSafetyTest, ScreenshotsAndTheDemoLeaveThePlayersSaveAlone) {
    TempDir player, output;
    setenv("ESCAPE_DATA_DIR", player.path().c_str(), 1);
    const std::vector<std::vector<std::string>> commands = {
        {"--screenshot", output.path() + "/shot.png", "--at", "0.2"},
        {"demo"},
    };
    for (const auto& args : commands) {
        CommandLine line;
        ASSERT_EQ(ParseCommandLine(args, line), "") << args.front();
        line.contentDir = ContentPaths::Root();
        ASSERT_EQ(ResolveDataDir(line), player.path());
        EXPECT_EQ(args.front() == "demo" ? RunDemo(line) : RunGame(line), 0) << args.front();
        EXPECT_EQ(Entries(player.path()), std::vector<std::string>{}) << args.front();
    }
    unsetenv("ESCAPE_DATA_DIR");
}
}  // namespace

// The screenshot flags on the command line: a file and a time go together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
struct FlagsCase {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
};

TEST(ScreenshotFlagsTest, AFileNeedsATimeAndATimeNeedsAFile) {
    // Zero is the lowest time accepted. A bad time is reported as such, before the pairing of the
    // flags matters.
    const FlagsCase cases[] = {
        {{"--screenshot", "a.png", "--at", "2.5"}, ""},
        {{"--screenshot", "a.png", "--at", "0", "--script", "s.json"}, ""},
        {{"--screenshot", "a.png"}, "--screenshot needs --at SECONDS"},
        {{"--at", "3"}, "--at goes with --screenshot FILE"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at needs a number of seconds"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at needs a number of seconds"},
        {{"--screenshot"}, "--screenshot needs a file"},
    };
    for (const FlagsCase& c : cases) {
        CommandLine line;
        EXPECT_EQ(ParseCommandLine(c.args, line), c.error) << c.args.front() << " ...";
        // A rejected line is not looked at further, so what a failed parse leaves in it is not
        // fixed here.
        if (c.error.empty()) {
            // The accepted cases share this file name; a new one with another name would fail
            // here.
            EXPECT_EQ(line.screenshot, "a.png");
            EXPECT_GE(line.at, 0);
        }
    }
}
}  // namespace

/*
 * Pins down ParseCommandLine, which fills a CommandLine and returns an empty string on success or
 * the message to show on failure. Argument lists are passed without a program name in front. The
 * last test carries its parsed line on into RunAnalyticsReport, to check the exit code and the
 * printed text as well.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "support/EngineFixture.h"

TEST(CommandLine, ReadsTheHeadlessRunOptions) {
    CommandLine line;
    // Asserted rather than expected, because the field checks below mean nothing after a failed
    // parse.
    ASSERT_EQ(ParseCommandLine({"--headless", "--script", "s.json", "--trace", "t.jsonl", "--seconds", "12.5", "--seed",
                                "42", "--data-dir", "/tmp/x"},
                               line),
              "");
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.script, "s.json");
    EXPECT_EQ(line.trace, "t.jsonl");
    EXPECT_EQ(line.seconds, 12.5);
    EXPECT_EQ(line.seed, 42u);
    EXPECT_EQ(ResolveDataDir(line), "/tmp/x");
    CommandLine check;
    ASSERT_EQ(ParseCommandLine({"check"}, check), "");
    EXPECT_EQ(check.command, "check");
    CommandLine autoplay;
    ASSERT_EQ(ParseCommandLine({"autoplay", "--level", "7"}, autoplay), "");
    EXPECT_EQ(autoplay.command, "autoplay");
    EXPECT_EQ(autoplay.level, 7);
    // -1 marks a level that was not given. It cannot be typed in, since the parser refuses
    // "--level -1".
    EXPECT_EQ(line.level, -1) << "without --level autoplay plays the whole campaign";
}

TEST(CommandLine, RejectsBadArgumentsWithTheirName) {
    struct Case { std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{"--seconds", "soon"}, "--seconds needs a number of seconds"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--script"}, "--script needs a file"},
        {{"--fly"}, "unknown argument '--fly'"},
        {{"autoplay", "--level", "2.5"}, "--level needs a level number"},
        {{"autoplay", "--level", "-1"}, "--level needs a level number"},
        {{"dance"}, "unknown command 'dance'"},
    };
    for (const Case& c : cases) {
        // A new line for each case, so values stored before one refusal cannot carry over into the
        // next.
        CommandLine line;
        EXPECT_EQ(ParseCommandLine(c.args, line), c.error);
    }
}

// A fresh data folder holds no analytics store yet: an empty report, and a normal exit.
TEST(CommandLine, AnalyticsOnAFreshDataFolderReportsNothingAndSucceeds) {
    TempDir data;
    CommandLine line;
    ASSERT_EQ(ParseCommandLine({"analytics", "--data-dir", data.path()}, line), "");
    // Capturing has to start before the report prints; GetCapturedStdout then ends it and hands
    // back the text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunAnalyticsReport(line), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("No analytics recorded yet"), std::string::npos);
}

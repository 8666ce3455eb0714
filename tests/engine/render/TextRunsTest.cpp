// Size markup and line breaks split a UI text into the runs drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextCache.h"

namespace {
// Feeds a table of marked-up texts to SplitTextRuns with a base size of 20 and compares the text,
// size and line-break flag of the runs with three parallel lists, which must be equally long
// within a row.
struct RunsCase {
    const char* text;
    std::vector<std::string> runs;
    std::vector<float> sizes;
    std::vector<bool> breaks;
};

TEST(TextRunsTest, SizeMarkupAndLineBreaks) {
    const RunsCase cases[] = {
        {"plain", {"plain"}, {20}, {false}},
        {"<size=35>46%</size>", {"46%"}, {35}, {false}},
        {"Level <size=40>3</size> done", {"Level ", "3", " done"}, {20, 40, 20}, {false, false, false}},
        {"a\nb", {"a", "b"}, {20, 20}, {false, true}},
        {"<size=30>a<size=10>b</size>c</size>", {"a", "b", "c"}, {30, 10, 30}, {false, false, false}},
        {"<size=x>kept</size>", {"<size=x>kept"}, {20}, {false}},
        {"stray</size> close", {"stray", " close"}, {20, 20}, {false, false}},
    };
    // Shared by the rows, so a call must replace the runs of the row before it; appended ones
    // would fail the count check.
    std::vector<TextRun> runs;
    for (const RunsCase& c : cases) {
        SplitTextRuns(c.text, 20, runs);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(std::string(runs[i].text), c.runs[i]) << c.text;
            EXPECT_EQ(runs[i].size, c.sizes[i]) << c.text;
            EXPECT_EQ(runs[i].lineBreak, c.breaks[i]) << c.text;
        }
    }
}
}  // namespace

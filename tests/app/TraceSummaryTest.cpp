/*
 * Feeds trace lines to SummarizeTrace and compares the complete text it returns, listed moments
 * and closing totals alike.
 */
#include <gtest/gtest.h>

#include "app/TraceSummary.h"

TEST(TraceSummary, KeepsTheMomentsThatMatterAndCountsEveryKind) {
    // The banner request and the quiet message are not listed but still counted, which gives 2 ad
    // and 2 log in the totals. The text that is not JSON is skipped without a count.
    const std::vector<std::string> lines = {
        R"({"frame":1,"kind":"scene","name":"Loading","time":"0"})",
        R"({"frame":2,"kind":"log","level":"message","text":"quiet","time":"0.01"})",
        R"({"frame":3,"kind":"ad","do":"request","format":"banner","unit":"u1","time":"0.05"})",
        R"({"frame":9,"kind":"ad","do":"show","format":"interstitial","unit":"u2","time":"0.15"})",
        R"({"frame":40,"kind":"button","object":"Canvas/Play","taken":true,"time":"0.6666667"})",
        R"({"frame":41,"kind":"analytics","event":"MainMenu:Clicked:StartBtn","time":"0.6833333"})",
        R"({"frame":42,"kind":"log","level":"warning","text":"no clip","time":"0.7"})",
        "not json",
    };
    const std::string summary = SummarizeTrace(lines);
    // The exact comparison also fixes the layout: frame numbers right-aligned, times padded to
    // nine characters, and totals in alphabetical order of kind.
    EXPECT_EQ(summary,
              "frame      1  t=0         scene Loading\n"
              "frame      9  t=0.15      ad show interstitial u2\n"
              "frame     40  t=0.6666667 pressed Canvas/Play\n"
              "frame     41  t=0.6833333 analytics MainMenu:Clicked:StartBtn\n"
              "frame     42  t=0.7       warning: no clip\n"
              "trace: 2 ad 1 analytics 1 button 2 log 1 scene\n");
}

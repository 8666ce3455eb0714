/*
 * Checks how a JSON document is laid over an AdNetworkRules value that already holds the defaults.
 * Each parsing test starts from Defaults(), passes it to ParseAdNetworkRules by reference and then
 * looks at the result, the error text and the rules. The last test goes through LoadAdNetworkRules
 * instead, where a file that can't be read ends in a warning and usable defaults.
 */
#include "engine/adnet/AdNetworkRules.h"

#include <fstream>

#include "support/EngineFixture.h"

TEST(AdNetworkRules, TheShippedFileParsesAndKeepsThePublishedTestUnits) {
    std::ifstream file(DefaultAdNetworkRulesPath());
    ASSERT_TRUE(file) << DefaultAdNetworkRulesPath();
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string error;
    ASSERT_TRUE(ParseAdNetworkRules(text, rules, error)) << error;
    for (const char* unit : {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                             "ca-app-pub-3940256099942544/5224354917"})
        EXPECT_TRUE(rules.IsTestUnit(unit)) << unit;
    // Lifetimes are in seconds: 4 * 3600 = 14400.
    EXPECT_DOUBLE_EQ(rules.appOpenLifetime, 4 * 3600.0);
}

TEST(AdNetworkRules, ReadsUnitsAndRewardTiming) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string error;
    // The general timing is "never" while unit "u" asks for "afterClose", so the two lookups below
    // tell the levels apart: "u" gets its own value and the unlisted "other" falls back to the
    // general one.
    ASSERT_TRUE(ParseAdNetworkRules(R"({"formats": {"rewarded": {"latency": 2, "fillRate": 0.25}},
        "units": {"u": {"fillRate": 0, "message": "Gone", "rewardTiming": "afterClose"}},
        "reward": {"type": "Coins", "amount": 5, "timing": "never"}})",
                                    rules, error))
        << error;
    EXPECT_DOUBLE_EQ(rules.format(AdFormat::Rewarded).latency, 2);
    EXPECT_DOUBLE_EQ(rules.format(AdFormat::Rewarded).fillRate, 0.25);
    EXPECT_EQ(rules.unit("u")->message, "Gone");
    EXPECT_EQ(rules.RewardTimingFor("u"), RewardTiming::AfterClose);
    EXPECT_EQ(rules.RewardTimingFor("other"), RewardTiming::Never);
    EXPECT_EQ(rules.reward.type, "Coins");
}

TEST(AdNetworkRules, ABadDocumentChangesNothing) {
    // Each entry breaks one rule: not JSON, root not an object, unknown format name, fill rate
    // above 1, negative latency, unknown timing word, latency of the wrong type.
    const char* bad[] = {
        "not json",
        "[]",
        R"({"formats": {"video": {}}})",
        R"({"formats": {"banner": {"fillRate": 1.5}}})",
        R"({"formats": {"banner": {"latency": -1}}})",
        R"({"units": {"u": {"rewardTiming": "sometimes"}}})",
        R"({"formats": {"banner": {"latency": "slow"}}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        AdNetworkRules rules = AdNetworkRules::Defaults();
        std::string error;
        EXPECT_FALSE(ParseAdNetworkRules(text, rules, error));
        EXPECT_FALSE(error.empty());
        EXPECT_DOUBLE_EQ(rules.format(AdFormat::Banner).latency, AdNetworkRules::Defaults().format(AdFormat::Banner).latency);
    }
}

TEST_F(EngineFixture, AMissingRulesFileGivesTheDefaultsWithAWarning) {
    const AdNetworkRules rules = LoadAdNetworkRules("/nonexistent/AdNetwork.json");
    EXPECT_TRUE(Logged("/nonexistent/AdNetwork.json", LogLevel::Warning));
    EXPECT_TRUE(rules.IsTestUnit("ca-app-pub-3940256099942544/1033173712"));
}

/*
 * Checks how the simulated ad network's rules are read from JSON. Parsing writes into a rules
 * object that already holds the defaults, and on failure it returns false, names the faulty field
 * in an error text and leaves the rules as they were. The tests cover the shipped file, overrides
 * for a format and a unit, a table of bad documents, and a missing file, where loading falls back
 * to the defaults with a warning.
 */
#include "engine/adnet/AdNetworkRules.h"

#include <fstream>

#include "support/EngineFixture.h"

TEST(AdNetworkRules, TheShippedFileParsesAndKeepsThePublishedTestUnits) {
    std::ifstream file(DefaultAdNetworkRulesPath());
    ASSERT_TRUE(file) << DefaultAdNetworkRulesPath();
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Parsing starts from the defaults, so whatever a document does not mention keeps its default
    // value.
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string error;
    ASSERT_TRUE(ParseAdNetworkRules(text, rules, error)) << error;
    for (const char* unit : {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                             "ca-app-pub-3940256099942544/5224354917"})
        EXPECT_TRUE(rules.IsTestUnit(unit)) << unit;
    // Documents give this lifetime in hours and the rules hold seconds, so four hours become
    // 14400.
    EXPECT_DOUBLE_EQ(rules.appOpenLifetime, 4 * 3600.0);
}

TEST(AdNetworkRules, ReadsUnitsAndRewardTiming) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string error;
    ASSERT_TRUE(ParseAdNetworkRules(R"({"formats": {"rewarded": {"latency": 2, "fillRate": 0.25}},
        "units": {"u": {"fillRate": 0, "message": "Gone", "rewardTiming": "afterClose"}},
        "reward": {"type": "Coins", "amount": 5, "timing": "never"}})",
                                    rules, error))
        << error;
    EXPECT_DOUBLE_EQ(rules.format(AdFormat::Rewarded).latency, 2);
    EXPECT_DOUBLE_EQ(rules.format(AdFormat::Rewarded).fillRate, 0.25);
    // unit() returns a pointer, followed here without a check because the document lists "u".
    EXPECT_EQ(rules.unit("u")->message, "Gone");
    // "u" has its own timing, and that wins. "other" has no entry and takes the timing of the
    // general reward section, which is never.
    EXPECT_EQ(rules.RewardTimingFor("u"), RewardTiming::AfterClose);
    EXPECT_EQ(rules.RewardTimingFor("other"), RewardTiming::Never);
    EXPECT_EQ(rules.reward.type, "Coins");
}

TEST(AdNetworkRules, ABadDocumentChangesNothingAndNamesTheField) {
    // message is a part of the expected error and not the whole of it, so the wording around it
    // may change.
    struct Case { std::string text; const char* message; };
    // The rows cover documents that are no object, unknown names, wrong types and numbers out of
    // range. Errors give the path to the value, with list positions counted from 0: in ["a", 1]
    // the fault is testUnits[1]. The last row nests 100000 lists, far beyond the limit of 256
    // levels, and must come back as an ordinary error.
    const Case bad[] = {
        {"not json", "is not valid JSON"},
        {"[]", "the document is not an object"},
        {R"({"formats": {"video": {}}})", "formats: unknown ad format 'video'"},
        {R"({"formats": {"banner": {"fillRate": 1.5}}})", "formats.banner.fillRate: must be within 0 and 1"},
        {R"({"formats": {"banner": {"latency": -1}}})", "formats.banner.latency: must be from 0 to 86400 seconds"},
        {R"({"formats": {"banner": {"latency": "slow"}}})", "formats.banner.latency: expected a number, got a string"},
        {R"({"formats": []})", "formats: expected an object, got a list"},
        {R"({"units": [{"fillRate": 0}]})", "units: expected an object, got a list"},
        {R"({"units": {"u": 5}})", "units.u: expected an object, got an integer"},
        {R"({"units": {"u": {"rewardTiming": "sometimes"}}})", "units.u.rewardTiming: 'sometimes' is not beforeClose"},
        {R"({"units": {"u": {"rewardTiming": 1}}})", "units.u.rewardTiming: expected a string, got an integer"},
        {R"({"units": {"u": {"message": ["x"]}}})", "units.u.message: expected a string, got a list"},
        {R"({"testUnits": "ca-app-pub-1"})", "testUnits: expected a list, got a string"},
        {R"({"testUnits": ["a", 1]})", "testUnits[1]: expected a string, got an integer"},
        {R"({"initializeLatency": 1e300})", "initializeLatency: must be from 0 to 86400 seconds"},
        {R"({"appOpenLifetimeHours": -4})", "appOpenLifetimeHours: must be from 0 to 8784 hours"},
        {R"({"reward": {"amount": -1}})", "reward.amount: must be from 0 to 1e9"},
        {R"({"reward": {"type": 3}})", "reward.type: expected a string, got an integer"},
        {R"({"paid": {"value": 1e300}})", "paid.value: must be from 0 to 1e15"},
        {R"({"paid": {"value": -5}})", "paid.value: must be from 0 to 1e15"},
        {R"({"paid": 1200})", "paid: expected an object, got an integer"},
        {R"({"messages": {"noFill": null}})", "messages.noFill: expected a string, got null"},
        {R"({"formats": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "deeper than 256 levels"},
    };
    for (const Case& c : bad) {
        // The trace is cut to 80 characters because the deeply nested document is over 200000
        // characters long.
        SCOPED_TRACE(c.text.substr(0, 80));
        AdNetworkRules rules = AdNetworkRules::Defaults();
        std::string error;
        EXPECT_FALSE(ParseAdNetworkRules(c.text, rules, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Two values stand for the whole here: the banner latency must equal that of fresh
        // defaults, and the paid value must still be 0 after documents that tried to change it.
        EXPECT_DOUBLE_EQ(rules.format(AdFormat::Banner).latency, AdNetworkRules::Defaults().format(AdFormat::Banner).latency);
        EXPECT_EQ(rules.paid.value, 0);
    }
}

// Uses the engine fixture directly because the warning goes to the engine's log, which Logged
// searches.
TEST_F(EngineFixture, AMissingRulesFileGivesTheDefaultsWithAWarning) {
    const AdNetworkRules rules = LoadAdNetworkRules("/nonexistent/AdNetwork.json");
    EXPECT_TRUE(Logged("/nonexistent/AdNetwork.json", LogLevel::Warning));
    // The test units are part of the built-in defaults, so they are known even without a file.
    EXPECT_TRUE(rules.IsTestUnit("ca-app-pub-3940256099942544/1033173712"));
}

/*
 * Checks where the ad controller takes its unit ids from, by writing an "AdEditor" resource as
 * JSON into the fixture's own content folder and then bringing the ad object to life. The resource
 * has to be written before that object exists, because the ids are picked up as it starts. The
 * table test reads the outcome from the requests in the network trace; the other tests read the
 * controller's fields after one step.
 */
#include <filesystem>
#include <fstream>

#include "ads/AdsEd.h"
#include "ads/AdsFixture.h"
#include "engine/services/ResourceLibrary.h"

using Orvane_Studios::GoogleAdController;

namespace {
// The fragment has no braces and no "isTest", so a test can put it into an object of its own. None
// of its ids equals the names the fixture presets, such as "banner1", so an id seen later shows
// its source.
const char* kConfiguredUnits = R"("appOpenAd": "open", "bannerHigh": "bH", "bannerMid": "bM", "bannerLow": "bL",
    "bigBannerHigh": "rH", "bigBannerMid": "rM", "bigBannerLow": "rL",
    "interstitialHigh": "iH", "interstitialMid": "iM", "interstitialLow": "iL", "rewarded": "rw")";
}  // namespace

class AdsEdTest : public AdsFixture {
protected:
    // A content folder holding "AdEditor" with `json` as its text (none when empty).
    void UseResource(const std::string& json) {
        std::filesystem::create_directories(content.path() + "/resources");
        const std::string file = content.path() + "/resources/AdEditor.json";
        // The content folder outlives the engines made in a loop, so without this removal the "no
        // resource" case would still find the file of the case before it.
        std::filesystem::remove(file);
        if (!json.empty()) std::ofstream(file) << json;
    }
    std::vector<std::string> StartUpRequests() const {
        std::vector<std::string> out;
        for (const AdTraceEntry& entry : trace)
            if (entry.action == "request") out.push_back(entry.unit);
        // Start-up can leave three requests or more than four. A missing app-open request becomes
        // an empty string in fourth place, as the last two cases expect, and later requests are
        // cut off.
        out.resize(4);
        return out;
    }
};

TEST_F(AdsEdTest, TheTestSwitchDecidesBetweenConfiguredAndPublishedTestUnits) {
    const std::string testBanner = GoogleAdController::kTestBannerUnit;
    const std::string testInter = GoogleAdController::kTestInterstitialUnit;
    const std::string testRewarded = GoogleAdController::kTestRewardedUnit;
    struct Case {
        const char* name;
        std::string json;
        // In the first two cases this is the opposite of the expected value, which proves that the
        // resource overrides it. In the last two it equals the expected value, because without a
        // usable resource the preset stays.
        bool presetTestAds;
        bool testAds;
        std::vector<std::string> requests;  // banner 1, interstitial 1, rewarded, app-open
    };
    const Case cases[] = {
        {"configured", std::string(R"({"type": "AdsEd", "fields": {"isTest": false, )") + kConfiguredUnits + "}}",
         true, false, {"bH", "iH", "rw", "open"}},
        {"test switch", std::string(R"({"type": "AdsEd", "fields": {"isTest": true, )") + kConfiguredUnits + "}}",
         false, true, {testBanner, testInter, testRewarded, "open"}},
        {"no resource", "", true, true, {testBanner, testInter, testRewarded, ""}},
        {"another kind", R"({"type": "Other", "fields": {}})", false, false, {"banner1", "inter1", "rewarded", ""}},
    };
    for (const Case& c : cases) {
        // The network and the resource library belong to the engine, so both have to be installed
        // again after a new one is made.
        MakeEngine();
        trace.clear();
        Install(AdNetworkRules::Defaults());
        UseResource(c.json);
        MakeAdObject(false, c.presetTestAds);
        RunSeconds(1);
        EXPECT_EQ(controller->enableTestAds, c.testAds) << c.name;
        EXPECT_EQ(StartUpRequests(), c.requests) << c.name;
    }
}

TEST_F(AdsEdTest, EachTierTakesItsHighMidOrLowUnit) {
    UseResource(std::string(R"({"type": "AdsEd", "fields": {)") + kConfiguredUnits + "}}");
    MakeAdObject();
    Step();
    const std::string actual[] = {controller->bannerId1,      controller->bannerId2,      controller->bannerId3,
                                    controller->rectId1,        controller->rectId2,        controller->rectId3,
                                    controller->intersitialId1, controller->intersitialId2, controller->intersitialId3,
                                    controller->rewardedId,     controller->appOpenId()};
    // The order has to match the list above, since the two are compared by index.
    const std::string configured[] = {"bH", "bM", "bL", "rH", "rM", "rL", "iH", "iM", "iL", "rw", "open"};
    for (std::size_t i = 0; i < std::size(configured); ++i) EXPECT_EQ(actual[i], configured[i]) << i;
    EXPECT_EQ(AdsEd::Instance(), AdsEd::Load());
}

// One controller for the life of the program: a second one removes itself and leaves the first in place.
TEST_F(AdsEdTest, ASecondControllerRemovesItselfAndLeavesTheFirstInPlace) {
    UseResource(std::string(R"({"type": "AdsEd", "fields": {)") + kConfiguredUnits + "}}");
    MakeAdObject();
    Step();
    GameObject& other = Object("Second controller");
    Add<GoogleAdController>(other);
    Step();
    EXPECT_EQ(GoogleAdController::Instance.Get(), controller);
    EXPECT_EQ(other.GetComponent<GoogleAdController>(), nullptr);
    // The first controller still holds its configured id after the second has come and gone.
    EXPECT_EQ(controller->bannerId1, "bH");
}

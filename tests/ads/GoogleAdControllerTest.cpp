/*
 * Drives the ad controller against the simulated network and judges it by its visible effects: the
 * traced requests and shows, the banners on screen, the log and the facade's flags. A test chooses
 * which units fail, lets time run so that loads and failures come in, and then calls the
 * controller. Outcomes reach the controller on a later frame, so checks on them come after a step
 * or a run of seconds. A trace size saved before a call marks where the effects of that call
 * begin.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/AdsFixture.h"
#include "platform/Preferences.h"

using Orvane_Studios::GoogleAdController;

class GoogleAdControllerTest : public AdsFixture {
protected:
    // The configuration names the same units as the fixture's object, and an app-open unit of its own.
    void SetUp() override {
        // The base set-up makes the engine and the library for this folder. The file may follow
        // it, because it has to exist only by the time an ad object comes alive.
        AdsFixture::SetUp();
        std::filesystem::create_directories(content.path() + "/resources");
        std::ofstream(content.path() + "/resources/AdEditor.json")
            << R"({"type": "AdsEd", "fields": {"isTest": false, "appOpenAd": "open", "bannerHigh": "banner1",
                  "bannerMid": "banner2", "bannerLow": "banner3", "bigBannerHigh": "rect1", "bigBannerMid": "rect2",
                  "bigBannerLow": "rect3", "interstitialHigh": "inter1", "interstitialMid": "inter2",
                  "interstitialLow": "inter3", "rewarded": "rewarded"}})";
    }
    // A fresh run whose listed units fail every load.
    void Restart(const std::vector<std::string>& failing, AdNetworkRules rules = AdNetworkRules::Defaults()) {
        // Install adds its systems to the current engine and replaces the network pointer, so it
        // has to come after this call and before the failures are set.
        MakeEngine();
        trace.clear();
        Install(std::move(rules));
        // Failures are set before the ad object is made, so that the very first requests already
        // meet them. No frame is run here; the caller decides how far start-up gets.
        for (const std::string& unit : failing) network->MakeUnitFail(unit);
        MakeAdObject();
    }
};

TEST_F(GoogleAdControllerTest, StartUpInitialisesThenRequestsBannerInterstitialRewardedAndAppOpenInThatOrder) {
    StartUp();
    std::vector<std::string> requested;
    for (const AdTraceEntry& entry : trace)
        if (entry.action == "request") requested.push_back(entry.unit);
    // The comparison below reads four elements, so a shorter list has to end the test here.
    ASSERT_GE(requested.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(requested.begin(), requested.begin() + 4),
              (std::vector<std::string>{"banner1", "inter1", "rewarded", "open"}));
    EXPECT_EQ(trace.front().action, "initialize");
    EXPECT_EQ(GoogleAdController::Instance.Get(), controller);
}

TEST_F(GoogleAdControllerTest, BannerTiersFallThroughOnFailureAndTheFacadeKeepsTheLatestOutcome) {
    struct Case {
        std::vector<std::string> failing;
        std::vector<std::string> visible;
        bool facadeFlag;
    };
    // The number of failing tiers gives the tier that is shown: with "banner1" and "banner2"
    // failing, the third request succeeds, "banner3" is visible and the flag ends true. With all
    // three failing, the last outcome is a failure and the flag ends false.
    const Case cases[] = {
        {{}, {"banner1"}, true},
        {{"banner1"}, {"banner2"}, true},
        {{"banner1", "banner2"}, {"banner3"}, true},
        {{"banner1", "banner2", "banner3"}, {}, false},
    };
    for (const Case& c : cases) {
        Restart(c.failing);
        // A tier is requested after the one before it has failed, so the wait has to cover three
        // outcomes in a row.
        RunSeconds(3);
        EXPECT_EQ(VisibleUnits(), c.visible) << c.failing.size();
        EXPECT_EQ(facade->isAdmobBannerLoaded, c.facadeFlag) << c.failing.size();
        // Each failed tier is asked for once, without retrying.
        for (const std::string& unit : c.failing) EXPECT_EQ(Traced("request", unit).size(), 1u) << unit;
    }
}

TEST_F(GoogleAdControllerTest, AFailedTierOneFallsBackToAStandardBannerAtTheTop) {
    Restart({"banner1"});
    RunSeconds(2);
    controller->RequestBannerAd("bottomleft", "smart");
    EXPECT_EQ(controller->bannerView(1)->position(), AdPosition::BottomLeft);
    EXPECT_EQ(controller->bannerView(1)->size(), AdSize::SmartBanner());
    // Tier 1 fails again during this second. The place and size asked for above applied to tier 1
    // alone; the fallback uses its own.
    RunSeconds(1);
    EXPECT_EQ(controller->bannerView(2)->position(), AdPosition::Top);
    EXPECT_EQ(controller->bannerView(2)->size(), AdSize::Banner());
}

TEST_F(GoogleAdControllerTest, PositionWordsAreExactAndAnythingElseIsTheTopCentre) {
    struct Case {
        const char* word;
        AdPosition position;
    };
    // Matching is case-sensitive: "bottom" gives the bottom, while "Bottom" matches no word and
    // ends at the top, like the empty string.
    const Case cases[] = {{"center", AdPosition::Center},     {"bottomright", AdPosition::BottomRight},
                          {"bottom", AdPosition::Bottom},     {"bottomleft", AdPosition::BottomLeft},
                          {"topleft", AdPosition::TopLeft},   {"topright", AdPosition::TopRight},
                          {"top", AdPosition::Top},           {"Bottom", AdPosition::Top},
                          {"", AdPosition::Top}};
    StartUp();
    for (const Case& c : cases) {
        controller->RequestBannerAd(c.word, "banner");
        // The view exists as soon as the request returns, so its position can be read without
        // waiting for a load.
        EXPECT_EQ(controller->bannerView(1)->position(), c.position) << c.word;
    }
}

TEST_F(GoogleAdControllerTest, ANewTierOneBannerShowsBesideAnOlderFallbackUntilBannersAreHidden) {
    Restart({"banner1"});
    RunSeconds(2);
    ASSERT_EQ(VisibleUnits(), std::vector<std::string>{"banner2"});
    // From here "banner1" can load again, while the "banner2" view from start-up is still on
    // screen.
    network->ClearUnitOverride("banner1");
    controller->RequestBannerAd("top", "banner");
    RunSeconds(1);
    // The older view comes first in the list, and the tier 1 load has not hidden it.
    EXPECT_EQ(VisibleUnits(), (std::vector<std::string>{"banner2", "banner1"}));
    EXPECT_TRUE(Logged("Banner 1 Open"));

    controller->HideAdmobBanner();
    EXPECT_TRUE(VisibleUnits().empty());
    EXPECT_TRUE(Logged("Banner Hide"));
    // Hiding keeps the loaded flags, so showing brings tier 1 back.
    controller->ShowAdmobBanner();
    // Tier 2 was also on screen before the hide but does not come back, so showing picks a single
    // tier.
    EXPECT_EQ(VisibleUnits(), std::vector<std::string>{"banner1"});
}

TEST_F(GoogleAdControllerTest, RectangleTiersFallThroughAtTheBottomLeft) {
    struct Case {
        std::vector<std::string> failing;
        int shownTier;  // 0: none
    };
    const Case cases[] = {{{}, 1}, {{"rect1"}, 2}, {{"rect1", "rect2"}, 3}, {{"rect1", "rect2", "rect3"}, 0}};
    for (const Case& c : cases) {
        Restart(c.failing);
        RunSeconds(2);
        controller->RequestRectAd("center");
        RunSeconds(2);
        EXPECT_EQ(facade->isAdmobRectLoaded, c.shownTier != 0) << c.shownTier;
        for (int tier = 1; tier <= 3; ++tier) {
            const auto& view = controller->rectView(tier);
            // A view exists for each tier that was requested, whether its load succeeded or not.
            // With no failure the bound is max(1, 0) = 1, so just tier 1 has a view; with all
            // three failing it is max(0, 3) = 3, so three views exist although none is shown.
            ASSERT_EQ(view != nullptr, tier <= std::max(c.shownTier, static_cast<int>(c.failing.size())));
            if (!view) continue;
            EXPECT_EQ(view->size(), AdSize::MediumRectangle());
            // The caller's position reaches tier 1 alone, and "center" is used because it differs
            // from the fallback's fixed place.
            EXPECT_EQ(view->position(), tier == 1 ? AdPosition::Center : AdPosition::BottomLeft);
            // Views whose load failed are kept but stay off screen.
            EXPECT_EQ(view->visible(), tier == c.shownTier) << tier;
        }
    }
}

TEST_F(GoogleAdControllerTest, InterstitialTiersFallThroughAndAClosedAdIsSoughtFromTierOneAgain) {
    struct Case {
        std::vector<std::string> failing;
        const char* shown;
    };
    const Case cases[] = {{{}, "inter1"}, {{"inter1"}, "inter2"}, {{"inter1", "inter2"}, "inter3"}};
    for (const Case& c : cases) {
        Restart(c.failing);
        RunSeconds(3);
        // The search stops at the first success, so a single tier is loaded: two failures leave
        // tier 3 loaded and tiers 1 and 2 empty.
        for (int tier = 1; tier <= 3; ++tier)
            EXPECT_EQ(controller->isInterstitialLoaded(tier), tier == static_cast<int>(c.failing.size()) + 1) << tier;
        const std::size_t before = trace.size();
        controller->ShowInterstitialAd();
        EXPECT_EQ(Traced("show", c.shown, before).size(), 1u) << c.shown;
        EXPECT_EQ(trace.size(), before + 1) << c.shown;  // nothing else is shown or requested
        RunSeconds(0.5);
        ASSERT_TRUE(network->CloseFullScreenAd());
        // The mark is taken after the close and before the step. The close event is handled during
        // the step, so the new request has to appear behind this mark, and it starts at "inter1"
        // even when a lower tier was shown.
        const std::size_t closed = trace.size();
        Step();
        EXPECT_EQ(Traced("request", "inter1", closed).size(), 1u) << c.shown;
    }
}

TEST_F(GoogleAdControllerTest, WithNothingLoadedAnInterstitialIsRetriedFiveRealSecondsLaterEvenWhenPaused) {
    // A time scale of 0 stops game time. The retry has to come after the same delay in both
    // passes, which shows that it counts real time.
    for (float timeScale : {1.0f, 0.0f}) {
        Restart({"inter1", "inter2", "inter3"});
        RunSeconds(3);
        // The scale is changed only after the start-up requests have failed, so that both passes
        // begin from the same state.
        engine->SetTimeScale(timeScale);
        const std::size_t before = trace.size();
        const double askedAt = engine->realTime();
        controller->ShowInterstitialAd();
        RunSeconds(4.9);
        EXPECT_TRUE(Traced("request", "inter1", before).empty()) << timeScale;
        // The two waits enclose the deadline: nothing by 4.9 seconds, one request by 5.1.
        RunSeconds(0.2);
        const auto retried = Traced("request", "inter1", before);
        ASSERT_EQ(retried.size(), 1u) << timeScale;
        // The retry runs on a frame, so it may come up to one frame of 1/60 second late; the small
        // extra term absorbs rounding.
        EXPECT_NEAR(retried[0].realTime - askedAt, 5.0, 1.0 / 60 + 1e-6) << timeScale;
        // The retry asks for a new ad but does not carry out the show that was requested earlier.
        EXPECT_TRUE(Traced("show", "inter1", before).empty());
    }
}

TEST_F(GoogleAdControllerTest, RemovedAdsSilenceExactlyTheGatedOperations) {
    struct Case {
        const char* name;
        void (*call)(GoogleAdController&);
        bool gated;
    };
    // The gate is not symmetrical for rectangles: with ads removed, ShowAdmobRect still acts while
    // HideAdmobRect does nothing. Rewarded and app-open calls are not gated.
    const Case cases[] = {
        {"RequestBannerAd", [](GoogleAdController& c) { c.RequestBannerAd("top", "banner"); }, true},
        {"ShowAdmobBanner", [](GoogleAdController& c) { c.ShowAdmobBanner(); }, true},
        {"HideAdmobBanner", [](GoogleAdController& c) { c.HideAdmobBanner(); }, true},
        {"RequestRectAd", [](GoogleAdController& c) { c.RequestRectAd("bottomleft"); }, true},
        {"ShowAdmobRect", [](GoogleAdController& c) { c.ShowAdmobRect(); }, false},
        {"HideAdmobRect", [](GoogleAdController& c) { c.HideAdmobRect(); }, true},
        {"RequestInterstitialAd", [](GoogleAdController& c) { c.RequestInterstitialAd(); }, true},
        {"ShowInterstitialAd", [](GoogleAdController& c) { c.ShowInterstitialAd(); }, true},
        {"RequestAndLoadRewardedAd", [](GoogleAdController& c) { c.RequestAndLoadRewardedAd(); }, false},
        {"ShowAdmobRewardedAd", [](GoogleAdController& c) { c.ShowAdmobRewardedAd(); }, false},
        {"LoadAppOpen", [](GoogleAdController& c) { c.LoadAppOpen(); }, false},
        {"AppOpenShow", [](GoogleAdController& c) { c.AppOpenShow(); }, false},
    };
    for (const Case& c : cases) {
        // The pass with 0 proves that the operation leaves a trace entry at all. Without it,
        // silence in the pass with 1 would say nothing about the gate.
        for (int removed : {0, 1}) {
            Restart({});
            RunSeconds(2);
            controller->RequestRectAd("bottomleft");
            RunSeconds(1);
            // Hidden, so that a show has something to do (a view on screen is shown only once).
            controller->HideAdmobBanner();
            controller->HideAdmobRect();
            // This has to follow the preparation above, because the rectangle request and both
            // hides are gated themselves and would do nothing once ads are removed.
            Preferences::SetInt("RemoveAds", removed);
            const std::size_t before = trace.size();
            c.call(*controller);
            const bool acted = trace.size() > before;
            EXPECT_EQ(acted, removed == 0 || !c.gated) << c.name << " with RemoveAds " << removed;
        }
    }
}

TEST_F(GoogleAdControllerTest, AFallbackUnderWayStillLoadsAfterAdsAreRemoved) {
    Restart({"banner1"});
    RunSeconds(0.25);  // tier 1 requested, its failure not yet in
    // These two checks fix the moment: tier 1 is under way and its failure is still to come.
    // Otherwise the fallback might already have started before ads were removed.
    ASSERT_EQ(Traced("request", "banner1").size(), 1u);
    ASSERT_TRUE(Traced("failed", "banner1").empty());
    Preferences::SetInt("RemoveAds", 1);
    RunSeconds(2);
    // The preference stops new banner requests from outside, but not the step from a failed tier
    // to the next.
    EXPECT_EQ(VisibleUnits(), std::vector<std::string>{"banner2"});
}

TEST_F(GoogleAdControllerTest, AppOpenLoadFailureIsLoggedAndNothingShowsOrIsRetried) {
    Restart({});
    // Restart runs no frame, so the failure is still in place before the app-open load can finish.
    network->MakeUnitFail("open", "no inventory");
    RunSeconds(2);
    EXPECT_TRUE(Logged("Failed to load the ad. (reason: no inventory)"));
    const std::size_t before = trace.size();
    // With no ad loaded, this adds neither a show nor a request to the trace, at once or in the
    // two seconds that follow.
    controller->AppOpenShow();
    RunSeconds(2);
    EXPECT_EQ(trace.size(), before);
}

TEST_F(GoogleAdControllerTest, AppOpenShowsOnceLogsEachEventAndIsReplacedWhenDismissed) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    // Values of the test's own, so that finding them in the log proves they came from the event.
    rules.paid = {"EUR", 1234567};
    Restart({}, rules);
    RunSeconds(2);
    controller->AppOpenShow();
    Step();
    EXPECT_TRUE(controller->showingAppOpen());
    const std::vector<std::string> messages = Messages(LogLevel::Message);
    for (const char* expected : {"Displayed app open ad", "Recorded ad impression",
                                 "Received paid event. (currency: EUR, value: 1234567"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;

    const std::size_t before = trace.size();
    controller->AppOpenShow();  // already on screen
    EXPECT_EQ(trace.size(), before);

    network->CloseFullScreenAd();
    Step();
    EXPECT_TRUE(Logged("Closed app open ad"));
    EXPECT_FALSE(controller->showingAppOpen());
    // The mark was taken while the ad was on screen, so this one request is the replacement made
    // on dismissal.
    EXPECT_EQ(Traced("request", "open", before).size(), 1u);
}

TEST_F(GoogleAdControllerTest, AnEventRaisedOffTheMainThreadReachesTheControllerOnTheMainThreadNextFrame) {
    // As "rect1" fails, the network never reports it as loaded. The tier 1 flag checked at the end
    // can therefore come only from the event raised by hand.
    Restart({"rect1"});
    RunSeconds(2);
    controller->RequestRectAd("bottomleft");
    std::shared_ptr<BannerView> view = controller->rectView(1);
    // The thread holds its own shared pointer, which keeps the view alive while the event is
    // raised.
    std::thread sdkThread([view] { view->OnAdLoaded.Raise(); });
    // Joining first means the event has been raised in full before the flag is read. A false flag
    // then shows that the handler is waiting for the main thread, not that the other thread was
    // slow.
    sdkThread.join();
    EXPECT_FALSE(facade->isAdmobRectLoaded);  // nothing touched from the other thread
    Step();
    EXPECT_TRUE(facade->isAdmobRectLoaded);
    EXPECT_TRUE(controller->isRectLoaded(1));
}

TEST_F(GoogleAdControllerTest, WithoutTheFacadeALoadedHandlerEndsWithAMissingReferenceError) {
    GameObject& object = Object("Controller only");
    controller = &Add<GoogleAdController>(object);
    controller->bannerId1 = "banner1";
    RunSeconds(2);
    EXPECT_TRUE(Logged("MissingReferenceError", LogLevel::Error));
    EXPECT_TRUE(VisibleUnits().size() == 1);  // the SDK shows a loaded view by itself
    // The handler writes this line after it has used the facade, so the error cuts it off.
    EXPECT_FALSE(Logged("Banner 1 Open"));
}

TEST_F(GoogleAdControllerTest, AnAppOpenAdThatCannotPresentIsLoggedAndReplaced) {
    Restart({});
    RunSeconds(2);
    controller->ShowInterstitialAd();  // covers the screen
    Step();
    const std::size_t before = trace.size();
    controller->AppOpenShow();
    // The refusal is delivered as an event, so the log line, the cleared state and the new request
    // are there only after this step.
    Step();
    EXPECT_TRUE(Logged("Failed to present the ad (reason: Another full-screen ad is already showing.)"));
    EXPECT_FALSE(controller->showingAppOpen());
    EXPECT_EQ(Traced("request", "open", before).size(), 1u);
    // The replaced ad is the one a later request shows.
    network->CloseFullScreenAd();
    // The interstitial has to be gone before another full-screen ad can present, and the
    // replacement needs time to load.
    RunSeconds(1);
    const std::size_t later = trace.size();
    controller->AppOpenShow();
    EXPECT_EQ(Traced("show", "open", later).size(), 1u);
}

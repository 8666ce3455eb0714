/*
 * Drives the simulated ad network through the public ad SDK and checks which events come, in what
 * order and at which frame. The fixture adds an AdNetwork with fixed rules to the engine and
 * gathers two records: the network's own trace, and a list of the events heard by the ad handlers
 * and a pause listener. A test asks for an ad, lets real time pass until the answer is due, shows
 * it and then acts as the player by closing or tapping it through the network. Answers arrive with
 * later frames, so a check on events usually follows a Step or RunSeconds. The last test uses the
 * SDK with no network installed.
 */
#include "engine/adnet/AdNetwork.h"

#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {
const std::string kTestBanner = "ca-app-pub-3940256099942544/6300978111";
const std::string kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
// Where PauseListener writes. It is a global because the engine creates the listener and has no
// way to hand it the fixture. Install must set it before the listener is added, as it is used
// without a check.
std::vector<std::string>* g_seen = nullptr;

// Hears the pause the network reports while a full-screen ad covers the game.
class PauseListener : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<PauseListener>("PauseListener");
        return type;
    }
    // Writes into the same list as the ad handlers, so a test can check where pause and resume
    // fall among the ad's events.
    void OnApplicationPause(bool paused) override { g_seen->push_back(paused ? "pause" : "resume"); }
};

// Each pair is a latency in seconds and a fill rate, in the order banner, interstitial, rewarded,
// app-open. A fill rate of 1 makes every load succeed, so chance plays no part unless a test
// lowers it.
AdNetworkRules Rules() {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    rules.formats = {{{0.3, 1.0}, {0.6, 1.0}, {0.8, 1.0}, {0.5, 1.0}}};
    rules.paid = {"USD", 1200};
    return rules;
}

class AdNetworkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Install(Rules());
    }
    // The engine owns the network and the fixture keeps a plain pointer to it. That pointer is
    // good for as long as this engine lives, so a new engine needs a new Install.
    void Install(AdNetworkRules rules) {
        network = &engine->AddSystem(std::make_unique<AdNetwork>(*engine, std::move(rules)));
        network->traceListeners.push_back([this](const AdTraceEntry& entry) { trace.push_back(ToString(entry)); });
        g_seen = &seen;
        Add<PauseListener>(Object("Listener"));
    }
    // Starts over with a new engine, since rules are handed to the network when it is created. The
    // lists are cleared after the engine is replaced, so nothing the old one still reported can
    // stay in them.
    void Reinstall(AdNetworkRules rules, EngineOptions options = {}) {
        MakeEngine(std::move(options));
        trace.clear();
        seen.clear();
        Install(std::move(rules));
    }
    void Note(const std::string& what) { seen.push_back(what); }
    // Loads an interstitial of `unit` and returns what it reported.
    std::string LoadOnce(const std::string& unit) {
        seen.clear();
        // The ad has to be held for the whole wait, because one that nobody keeps reports nothing.
        auto ad = Interstitial(unit);
        ad->LoadAd({});
        // One second is longer than the 0.6 that an interstitial takes to answer.
        RunSeconds(1);
        // A load should report exactly once. Any other number gives a text that matches no
        // expected result, and so fails the test.
        return seen.size() == 1 ? seen[0] : "unexpected: " + std::to_string(seen.size()) + " events";
    }

    // Creates an ad whose events are all noted as text. The handlers do not keep the ad alive, so
    // the caller must hold the pointer for as long as it expects events.
    std::shared_ptr<InterstitialAd> Interstitial(const std::string& unit) {
        auto ad = AdSdk::Get().CreateInterstitialAd(unit);
        ad->OnAdLoaded += [this] { Note("loaded"); };
        ad->OnAdFailedToLoad += [this](const AdError& e) { Note("failed: " + e.message); };
        ad->OnAdOpening += [this] { Note("opening"); };
        ad->OnAdClosed += [this] { Note("closed"); };
        ad->OnAdFailedToShow += [this](const AdError& e) { Note("failed to show: " + e.message); };
        return ad;
    }
    std::shared_ptr<RewardedAd> Rewarded(const std::string& unit) {
        auto ad = AdSdk::Get().CreateRewardedAd(unit);
        ad->OnAdLoaded += [this] { Note("loaded"); };
        ad->OnAdFailedToLoad += [this](const AdError& e) { Note("failed: " + e.message); };
        ad->OnAdOpening += [this] { Note("opening"); };
        ad->OnUserEarnedReward += [this](const AdReward& r) {
            // The amount is cut to a whole number, so the default reward reads "Reward 1".
            Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
        ad->OnAdClosed += [this] { Note("closed"); };
        ad->OnAdFailedToShow += [this](const AdError& e) { Note("failed to show: " + e.message); };
        return ad;
    }
    std::shared_ptr<BannerView> Banner(const std::string& unit) {
        auto view = AdSdk::Get().CreateBannerView(unit, AdSize::Banner(), AdPosition::Top);
        view->OnAdLoaded += [this] { Note("loaded"); };
        view->OnAdFailedToLoad += [this](const AdError& e) { Note("failed: " + e.message); };
        view->OnAdOpening += [this] { Note("opening"); };
        return view;
    }
    // Loads an app-open ad and keeps what the completion hands back.
    void LoadAppOpen(const std::string& unit) {
        // Unlike the other formats, an app-open ad is handed over when loading completes, so its
        // handlers can be attached only then.
        AdSdk::Get().LoadAppOpenAd(unit, AdOrientation::Landscape, AdRequest{},
                                   [this](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                                       // On an error the callback leaves before it touches ad, and
                                       // appOpen keeps what it held before.
                                       if (error) return Note("load error: " + error->message);
                                       Note("app open loaded");
                                       // Keeps the ad beyond the callback, so the test can show it
                                       // later.
                                       appOpen = ad;
                                       ad->OnAdPresented += [this] { Note("presented"); };
                                       ad->OnAdImpressionRecorded += [this] { Note("impression"); };
                                       ad->OnAdPaid += [this](const AdValue& v) {
                                           Note("paid " + v.currencyCode + " " + std::to_string(v.value));
                                       };
                                       ad->OnAdFailedToPresent += [this](const AdError& e) {
                                           Note("failed to present: " + e.message);
                                       };
                                       ad->OnAdDismissed += [this] { Note("dismissed"); };
                                   });
    }

    AdNetwork* network = nullptr;
    std::vector<std::string> trace;
    std::vector<std::string> seen;
    std::shared_ptr<AppOpenAd> appOpen;
};

using Strings = std::vector<std::string>;
}  // namespace

TEST_F(AdNetworkTest, EachFormatAnswersAfterItsLatencyAtAFrameBoundary) {
    struct Case {
        const char* name;
        double latency;
        std::function<void()> load;
    };
    // Keeps the ads alive after the load functions return. Without it the ad would be released at
    // the end of the lambda and its answer would not come.
    std::vector<std::shared_ptr<AdObject>> held;
    const std::vector<Case> cases = {
        {"banner", 0.3, [&] { auto v = Banner("b"); v->LoadAd({}); held.push_back(v); }},
        {"interstitial", 0.6, [&] { auto a = Interstitial("i"); a->LoadAd({}); held.push_back(a); }},
        {"rewarded", 0.8, [&] { auto a = Rewarded("r"); a->LoadAd({}); held.push_back(a); }},
        {"app-open", 0.5, [&] { LoadAppOpen("o"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        const double asked = engine->realTime();
        c.load();
        while (seen.empty() && engine->realTime() < asked + 5) Step();
        // Also catches the case where the five-second limit ran out with no answer.
        ASSERT_EQ(seen.size(), 1u);
        const double waited = engine->realTime() - asked;
        EXPECT_GE(waited, c.latency - 1e-9);
        // The answer comes at the first frame at or after the latency, so it is late by less than
        // one frame. The 1e-9 allows for rounding in the summed times.
        EXPECT_LT(waited, c.latency + engine->options().fixedRealStep + 1e-9);
    }
}

TEST_F(AdNetworkTest, LatencyCountsRealTimeSoAPausedGameStillGetsItsAds) {
    engine->SetTimeScale(0);
    auto ad = Interstitial("i");
    ad->LoadAd({});
    // Game time stands still, but 0.7 seconds of real time pass the interstitial's latency of 0.6.
    RunSeconds(0.7);
    EXPECT_EQ(seen, Strings{"loaded"});
}

TEST_F(AdNetworkTest, FillRulesDriverFirstThenTestUnitsThenUnitThenFormat) {
    AdNetworkRules rules = Rules();
    // With the format's own rate at 0, a load that succeeds must owe it to a rule that comes
    // before the format's.
    rules.formats[static_cast<int>(AdFormat::Interstitial)].fillRate = 0;
    rules.units["steady"].fillRate = 1;
    rules.units["broken"].fillRate = 0;
    // A unit's own message takes the place of the general "No fill." text.
    rules.units["broken"].message = "Unit disabled";
    Reinstall(rules);
    struct Case {
        std::string unit;
        std::function<void()> driver;
        std::string expected;
    };
    // The rows run in order on one network, and what a driver sets lasts into later rows. "broken"
    // fails by its rule, loads once the driver makes it fill, and fails again when that override
    // is cleared.
    const std::vector<Case> cases = {
        {"plain", [] {}, "failed: No fill."},
        {"steady", [] {}, "loaded"},
        {"broken", [] {}, "failed: Unit disabled"},
        {kTestInterstitial, [] {}, "loaded"},
        {kTestInterstitial, [&] { network->MakeUnitFail(kTestInterstitial, "Driver says no"); }, "failed: Driver says no"},
        {"broken", [&] { network->MakeUnitFill("broken"); }, "loaded"},
        {"broken", [&] { network->ClearUnitOverride("broken"); }, "failed: Unit disabled"},
        // An empty unit is a malformed request, even where the rules or the driver would fill it.
        {"", [&] { network->MakeUnitFill(""); }, "failed: Invalid request: the ad unit ID is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit + " -> " + c.expected);
        c.driver();
        EXPECT_EQ(LoadOnce(c.unit), c.expected);
    }
    // The trace marks a test unit as such. It has been growing through all the rows, so the entry
    // is searched for and not expected at a fixed place.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "ad loaded interstitial " + kTestInterstitial + " (test ad)"),
              trace.end());
}

TEST_F(AdNetworkTest, FillRateIsDrawnFromTheSeededGenerator) {
    AdNetworkRules rules = Rules();
    rules.formats[static_cast<int>(AdFormat::Interstitial)].fillRate = 0.5;
    // Every call begins with a new engine and therefore a newly seeded generator, then writes 200
    // loads as a string of 1s and 0s.
    auto outcomes = [&] {
        Reinstall(rules);
        std::string filled;
        for (int i = 0; i < 200; ++i) filled += LoadOnce("coin") == "loaded" ? '1' : '0';
        return filled;
    };
    const std::string first = outcomes();
    const long fills = std::count(first.begin(), first.end(), '1');
    // At a rate of 0.5, 200 loads give 100 fills on average with a standard deviation of about 7.
    // Limits 40 away catch a rate that is ignored without depending on the seed.
    EXPECT_GT(fills, 60);
    EXPECT_LT(fills, 140);
    // The whole sequence must repeat, not just the number of fills.
    EXPECT_EQ(outcomes(), first);
}

TEST_F(AdNetworkTest, EveryLoadFailsWhileTheNetworkIsUnreachable) {
    const std::string offline = "failed: " + network->rules().messages.offline;
    engine->reachability = NetworkReachability::NotReachable;
    auto banner = Banner(kTestBanner);
    banner->LoadAd({});
    auto interstitial = Interstitial(kTestInterstitial);
    interstitial->LoadAd({});
    auto rewarded = Rewarded("r");
    rewarded->LoadAd({});
    LoadAppOpen("o");
    RunSeconds(1);
    // The failures arrive by latency and not in the order of the requests: banner 0.3, app-open
    // 0.5, interstitial 0.6, rewarded 0.8. The test units fail as well, so being offline outranks
    // their guaranteed fill.
    EXPECT_EQ(seen, (Strings{offline, "load error: " + network->rules().messages.offline, offline, offline}));
    EXPECT_FALSE(banner->visible());

    // Losing the network while a request is on its way fails it too.
    engine->reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    seen.clear();
    interstitial->LoadAd({});
    Step();
    engine->reachability = NetworkReachability::NotReachable;
    // The request left while the network was reachable. It still fails, so being reachable at the
    // moment of asking is not enough.
    RunSeconds(1);
    EXPECT_EQ(seen, Strings{offline});
}

TEST_F(AdNetworkTest, BannerShowsAsSoonAsItLoadsAndOpensWhenTapped) {
    auto view = Banner("b");
    view->LoadAd({});
    EXPECT_FALSE(view->visible());
    RunSeconds(0.5);
    EXPECT_TRUE(view->visible());
    view->Show();  // already on screen: one show for one load
    // Acts as the player's tap and returns how many banners were opened: one while it is visible,
    // none once it is hidden.
    EXPECT_EQ(network->OpenBanner("b"), 1);
    view->Hide();
    EXPECT_EQ(network->OpenBanner("b"), 0);
    Step();
    view->Show();
    view->Destroy();
    Step();
    // Showing, hiding and destroying a banner raise no events of their own. They appear in the
    // trace below, where the Show after Hide counts as a new one.
    EXPECT_EQ(seen, (Strings{"loaded", "opening"}));
    EXPECT_EQ(trace, (Strings{"ad request banner b", "ad loaded banner b", "ad show banner b", "ad opened banner b",
                              "ad hide banner b", "ad show banner b", "ad destroy banner b"}));
}

TEST_F(AdNetworkTest, InterstitialCoversTheGameUntilClosed) {
    auto ad = Interstitial("i");
    ad->LoadAd({});
    RunSeconds(1);
    ad->Show();
    // The ad stays up however long it is left alone, until the driver closes it.
    RunSeconds(10);
    EXPECT_EQ(network->showingFullScreen(), ad.get());
    EXPECT_TRUE(network->CloseFullScreenAd());
    // Nothing covers the game any more, so a second close has nothing to do and says so.
    EXPECT_FALSE(network->CloseFullScreenAd());
    Step();
    // The game is paused after the ad opens and resumes before the ad reports that it closed, so a
    // close handler runs in a game that is already going again.
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "pause", "resume", "closed"}));
    EXPECT_EQ(trace, (Strings{"ad request interstitial i", "ad loaded interstitial i", "ad show interstitial i",
                              "ad close interstitial i"}));
}

TEST_F(AdNetworkTest, RewardedEarnsJustBeforeClosingByDefault) {
    auto ad = Rewarded("r");
    ad->LoadAd({});
    RunSeconds(1);
    ad->Show();
    Step();
    network->CloseFullScreenAd();
    Step();
    // The reward comes while the game is still paused, before resume and closed.
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "pause", "reward Reward 1", "resume", "closed"}));
    EXPECT_EQ(trace.back(), "ad close rewarded r");
    EXPECT_EQ(trace[trace.size() - 2], "ad reward rewarded r (Reward 1)");
}

TEST_F(AdNetworkTest, AppOpenPresentsWithImpressionAndPaidValueThenIsDismissed) {
    LoadAppOpen("o");
    RunSeconds(1);
    ASSERT_TRUE(appOpen);
    appOpen->Show();
    Step();
    network->CloseFullScreenAd();
    Step();
    // One Show raises three events, all of them before the game is paused. The paid text carries
    // the currency and value set in Rules().
    EXPECT_EQ(seen, (Strings{"app open loaded", "presented", "impression", "paid USD 1200", "pause", "resume",
                             "dismissed"}));
}

TEST_F(AdNetworkTest, FullScreenAdShowsOncePerLoad) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AdObject>()> make;
    };
    // The cases hold ads by their common base type, so Show and LoadAd are reached by casting to
    // each kind. A format added to the cases must be added in both lambdas, or these calls would
    // do nothing for it.
    auto show = [](AdObject& ad) {
        if (auto* i = dynamic_cast<InterstitialAd*>(&ad)) i->Show();
        if (auto* r = dynamic_cast<RewardedAd*>(&ad)) r->Show();
    };
    auto load = [](AdObject& ad) {
        if (auto* i = dynamic_cast<InterstitialAd*>(&ad)) i->LoadAd({});
        if (auto* r = dynamic_cast<RewardedAd*>(&ad)) r->LoadAd({});
    };
    const std::vector<Case> cases = {{"interstitial", [&] { return Interstitial("i"); }},
                                     {"rewarded", [&] { return Rewarded("r"); }}};
    // The reference stays good because no case installs a new network.
    const AdFailureMessages& messages = network->rules().messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<AdObject> ad = c.make();
        seen.clear();
        show(*ad);  // before any load
        Step();
        EXPECT_EQ(seen, Strings{"failed to show: " + messages.notLoaded});
        load(*ad);
        RunSeconds(1);
        show(*ad);
        Step();
        network->CloseFullScreenAd();
        Step();
        seen.clear();
        show(*ad);  // the same load again
        Step();
        EXPECT_EQ(seen, Strings{"failed to show: " + messages.alreadyShown});
        // Showing uses up the load, so the ad counts as not loaded even though its load had
        // succeeded.
        EXPECT_FALSE(ad->IsLoaded());
        load(*ad);  // a new load may be shown again
        RunSeconds(1);
        EXPECT_TRUE(ad->IsLoaded());
    }
}

TEST_F(AdNetworkTest, OnlyOneFullScreenAdAtATime) {
    auto first = Interstitial("i");
    auto second = Interstitial("j");
    first->LoadAd({});
    second->LoadAd({});
    RunSeconds(1);
    first->Show();
    second->Show();
    Step();
    // The second ad is refused while the first is up, and its failure arrives after the pause.
    EXPECT_EQ(seen, (Strings{"loaded", "loaded", "opening", "pause",
                             "failed to show: " + network->rules().messages.anotherShowing}));
    // Being refused does not use up the load, so the second ad can still be shown later.
    EXPECT_TRUE(second->IsLoaded());
}

TEST_F(AdNetworkTest, RewardTimingComesFromTheRules) {
    struct Case {
        const char* name;
        RewardTiming timing;
        bool driverEarns;
        Strings expected;
    };
    // In the third row the rules would also reward at closing, but the driver has done so already,
    // and the list must hold a single reward.
    const std::vector<Case> cases = {
        {"after close", RewardTiming::AfterClose, false, {"resume", "closed", "reward Reward 1"}},
        {"never", RewardTiming::Never, false, {"resume", "closed"}},
        {"driver earns during the ad", RewardTiming::BeforeClose, true, {"reward Reward 1", "resume", "closed"}},
        {"driver earns though the rules never do", RewardTiming::Never, true, {"reward Reward 1", "resume", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkRules rules = Rules();
        rules.units["r"].rewardTiming = c.timing;
        Reinstall(rules);
        auto ad = Rewarded("r");
        ad->LoadAd({});
        RunSeconds(1);
        ad->Show();
        Step();
        // Drops loaded, opening and pause, so the expected lists start from the moment the ad is
        // on screen.
        seen.clear();
        if (c.driverEarns) {
            EXPECT_TRUE(network->EarnReward());
            EXPECT_FALSE(network->EarnReward());  // at most once
            Step();
        }
        network->CloseFullScreenAd();
        // A whole second passes, and not one frame, so a reward that follows the closing has time
        // to arrive, and an unwanted one would be seen.
        RunSeconds(1);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(AdNetworkTest, AppOpenAdExpiresFourHoursAfterLoading) {
    EngineOptions options;
    // Four hours are 14400 seconds, which is 24 frames of 600 seconds.
    options.fixedRealStep = 600;  // ten minutes a frame
    struct Case {
        int framesAfterLoad;
        std::string expected;
    };
    // After 23 frames the ad is 13800 seconds old and still shows. After 24 it has reached the
    // limit exactly, and that already counts as expired.
    const std::vector<Case> cases = {{23, "presented"}, {24, "failed to present: The ad has expired."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesAfterLoad);
        Reinstall(Rules(), options);
        LoadAppOpen("o");
        // A single frame of 600 seconds is far longer than the load's latency, so the ad is there
        // after one step.
        Step();
        ASSERT_TRUE(appOpen);
        Step(c.framesAfterLoad);
        seen.clear();
        appOpen->Show();
        Step();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0], c.expected);
        // Holds for both rows: the ad has either been used up by showing or has expired.
        EXPECT_EQ(appOpen->IsLoaded(), false);
        // Lets go of the ad before the next row, whose check that an ad arrived would otherwise
        // pass on this old one.
        appOpen.reset();
    }
}

TEST_F(AdNetworkTest, InitialisationAndTheMainThreadExecutorRunAtLaterFrames) {
    AdSdk::Get().Initialize([this](const AdInitializationStatus&) {
        Note("initialised");
        // Work handed to the executor waits for a later frame even when it is handed over from a
        // callback, so "handed on" is noted before "continuation".
        AdSdk::Get().RunOnMainThread([this] { Note("continuation"); });
        Note("handed on");
    });
    Step();
    EXPECT_TRUE(seen.empty());
    while (seen.empty() && engine->realTime() < 1) Step();
    // Initialising has a latency of its own, which Rules() leaves at its default. The callback
    // must not come before 0.1 seconds have passed.
    EXPECT_GE(engine->realTime(), 0.1 - 1e-6);
    EXPECT_EQ(seen, (Strings{"initialised", "handed on"}));
    Step();
    EXPECT_EQ(seen, (Strings{"initialised", "handed on", "continuation"}));
}

TEST_F(AdNetworkTest, DestroyedOrReleasedAdsRaiseNothing) {
    auto destroyed = Interstitial("i");
    destroyed->LoadAd({});
    destroyed->Destroy();
    // The returned pointer is a temporary, so the ad is released at the end of this statement with
    // its request still under way.
    Interstitial("j")->LoadAd({});  // nobody keeps it
    RunSeconds(1);
    EXPECT_TRUE(seen.empty());
    // Both requests are traced, but neither gets an answer. Destroy leaves an entry, while merely
    // letting go of an ad does not.
    EXPECT_EQ(trace, (Strings{"ad request interstitial i", "ad destroy interstitial i", "ad request interstitial j"}));
}

TEST_F(AdNetworkTest, DestroyingTheAdOnScreenUncoversTheGame) {
    auto ad = Interstitial("i");
    ad->LoadAd({});
    RunSeconds(1);
    ad->Show();
    Step();
    ad->Destroy();
    Step();
    EXPECT_EQ(network->showingFullScreen(), nullptr);
    // The game resumes as it does after a normal close, but the destroyed ad raises no closed
    // event.
    EXPECT_EQ(seen, (Strings{"loaded", "opening", "pause", "resume"}));
}

TEST_F(AdNetworkTest, AHandlerErrorIsLoggedAndLaterEventsStillArrive) {
    auto broken = Interstitial("i");
    // Added after the handler that notes "loaded", so the broken ad is still noted before the
    // throw, and the list below holds two entries.
    broken->OnAdLoaded += [] { throw std::runtime_error("handler broke"); };
    broken->LoadAd({});
    auto next = Interstitial("j");
    next->LoadAd({});
    RunSeconds(1);
    EXPECT_TRUE(Logged("handler broke", LogLevel::Error));
    EXPECT_EQ(seen, (Strings{"loaded", "loaded"}));
}

TEST_F(AdNetworkTest, FramesWithRequestsOnTheirWayAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    AdNetworkRules rules = Rules();
    // Keeps this request waiting for 1000 seconds, well past the end of the test, so the measured
    // frames have one pending.
    rules.units["slow"].latency = 1000;
    Reinstall(rules);
    auto banner = Banner("b");
    banner->LoadAd({});
    auto slow = Interstitial("slow");
    slow->LoadAd({});
    // Lets the banner load and be shown first, so that work done once is over before counting
    // starts.
    RunSeconds(1);
    AllocationCounter::Start();
    // Three hundred frames, so even an allocation that happens now and then has a chance to be
    // counted.
    Step(300);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

TEST(AdSdkWithoutNetwork, IsANullServiceThatRaisesNothing) {
    // An engine without an AdNetwork. The SDK still hands out ads that accept every call made
    // here, so game code needs no check for a network.
    Engine engine;
    bool called = false;
    AdSdk::Get().Initialize([&](const AdInitializationStatus&) { called = true; });
    auto ad = AdSdk::Get().CreateInterstitialAd("i");
    ad->OnAdLoaded += [&] { called = true; };
    ad->LoadAd({});
    ad->Show();
    // Gives a late answer 120 frames to turn up before the checks.
    engine.RunFrames(120);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ad->IsLoaded());
}

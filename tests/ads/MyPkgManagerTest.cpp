/*
 * Checks the facade the game calls for ads: what it passes to the controller, what it does offline
 * or without a controller, and how it hands a reward to the caller's notifier. A reward passes on
 * only while GiveReward_AfterAd is set; passing it on clears the flag, and closing a rewarded ad
 * sets it. The order of the earned and close events therefore decides which ad pays out. The
 * reward tests count what arrives in the shared counter `hints`.
 */
#include "ads/AdsFixture.h"
#include "gameplay/MyGlobalValues.h"
#include "platform/Application.h"
#include "platform/Preferences.h"

using Orvane_Studios::MyGlobalValues;
using Orvane_Studios::MyPkgManager;

namespace {
// The notifier keeps the pointer and may be called long after this returns, so the counter has to
// outlive it. The tests pass a member of the fixture.
MyPkgManager::RewardUserDelegate Counting(int* count) {
    MyPkgManager::RewardUserDelegate notifier;
    notifier.Add({count, "count"}, [count] { ++*count; });
    return notifier;
}
}  // namespace

class MyPkgManagerTest : public AdsFixture {
protected:
    void Restart(AdNetworkRules rules, bool giveRewardAfterAd) {
        MakeEngine();
        trace.clear();
        Install(std::move(rules));
        MakeAdObject(giveRewardAfterAd);
        // Gives the start-up loads time to finish, so that a rewarded ad is ready to show.
        RunSeconds(2);
    }
    // Shows the rewarded ad with the counting notifier and lets the player close it.
    void WatchRewardedAd() {
        facade->ShowAdmobRewardedWithDelegat(Counting(&hints));
        RunSeconds(0.2);
        ASSERT_TRUE(network->CloseFullScreenAd());
        // Leaves time for a reward that arrives after the close and for the replacement ad to
        // load, so this helper can be called twice in a row.
        RunSeconds(2);
    }
    void GoOffline() { Application::SetInternetReachability(NetworkReachability::NotReachable); }

    int hints = 0;
};

TEST_F(MyPkgManagerTest, EachRewardedAdPassesItsRewardOnOnceInEitherEventOrder) {
    struct Case {
        RewardTiming timing;
        bool startValue;
        int afterFirst;
        int afterSecond;
    };
    const Case cases[] = {
        // Earned before the close: the first ad needs the flag from the scene.
        {RewardTiming::BeforeClose, false, 0, 1},
        {RewardTiming::BeforeClose, true, 1, 2},
        // Closed first: the close arms the flag and the earned reward that follows passes on.
        {RewardTiming::AfterClose, false, 1, 2},
        {RewardTiming::AfterClose, true, 1, 2},
        // Closed without a reward: nothing passes on, but the next ad is armed.
        {RewardTiming::Never, false, 0, 0},
    };
    for (const Case& c : cases) {
        AdNetworkRules rules = AdNetworkRules::Defaults();
        rules.rewardTiming = c.timing;
        Restart(rules, c.startValue);
        // Restart does not reset the counter.
        hints = 0;
        // In the first case the first reward finds the flag down and is dropped, and the close
        // then sets it. The second reward passes on, which gives 0 and then 1. With the reward
        // after the close, the flag is already set when the first reward comes, which gives 1 and
        // then 2.
        WatchRewardedAd();
        EXPECT_EQ(hints, c.afterFirst) << static_cast<int>(c.timing) << c.startValue;
        WatchRewardedAd();
        EXPECT_EQ(hints, c.afterSecond) << static_cast<int>(c.timing) << c.startValue;
        // Whatever the order, the latest close leaves the next ad armed unless its reward came after.
        EXPECT_EQ(facade->GiveReward_AfterAd, c.timing != RewardTiming::AfterClose);
    }
}

TEST_F(MyPkgManagerTest, ASecondEarnedEventPassesNothingOnButIsStillLogged) {
    Restart(AdNetworkRules::Defaults(), true);
    // Offline, the call below stores the notifier without showing an ad, so the only earned events
    // are the two made by hand.
    GoOffline();
    facade->ShowAdmobRewardedWithDelegat(Counting(&hints));  // stored, nothing shown
    facade->AdmobRewardedComplete();
    // The first call passed the reward on and cleared the flag, so this one finds it down; the log
    // line is written either way.
    facade->AdmobRewardedComplete();
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(facade->GiveReward_AfterAd);
    const std::vector<std::string> messages = Messages(LogLevel::Message);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Reward By Admob"), 2);
}

TEST_F(MyPkgManagerTest, WithoutNetworkTheNotifierIsKeptForARewardEarnedLater) {
    Restart(AdNetworkRules::Defaults(), true);
    ASSERT_TRUE(facade->CheckIfAdmobRewardedReady());
    GoOffline();
    const std::size_t before = trace.size();
    facade->ShowAdmobRewardedWithDelegat(Counting(&hints));
    EXPECT_TRUE(Traced("show", "rewarded", before).empty());
    EXPECT_TRUE(facade->rewardedLoaded());  // a show request without network changes nothing
    // Ready means both loaded and online: the ad is still loaded, but the network is gone.
    EXPECT_FALSE(facade->CheckIfAdmobRewardedReady());

    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // This call brings no notifier. It shows the ad, and the reward goes to the notifier stored by
    // the offline call above.
    facade->ShowAdmobRewardedVideo("skiplvl");
    EXPECT_EQ(MyGlobalValues::rewardType, "skiplvl");
    // The loaded mark is dropped as soon as the ad is shown, before it is closed.
    EXPECT_FALSE(facade->rewardedLoaded());
    RunSeconds(0.2);
    network->CloseFullScreenAd();
    RunSeconds(0.2);
    EXPECT_EQ(hints, 1);
}

TEST_F(MyPkgManagerTest, WithoutNetworkEveryAdOperationIsSilentButTheRewardTypeIsStored) {
    Restart(AdNetworkRules::Defaults(), false);
    GoOffline();
    const std::size_t before = trace.size();
    facade->ShowAdmobBanner();
    facade->HideAdmobBanner();
    facade->ShowAdmobRect();
    facade->HideAdmobRect();
    facade->ShowAdmobInterstitial();
    facade->ShowAdmobAppOpen();
    facade->ShowAdmobRewardedVideo("doublecoin");
    // Longer than the five-second interstitial retry, so a delayed request would also show up in
    // the trace.
    RunSeconds(6);
    EXPECT_EQ(trace.size(), before);
    EXPECT_FALSE(Logged("2A"));
    EXPECT_EQ(MyGlobalValues::rewardType, "doublecoin");
}

TEST_F(MyPkgManagerTest, FacadeRequestsReachTheControllerWithTheirFixedPositions) {
    Restart(AdNetworkRules::Defaults(), false);
    facade->ShowAdmobBanner();
    EXPECT_TRUE(Logged("2A"));
    // The facade call takes no position or size, so these values are its own; the view can be
    // checked before it loads.
    EXPECT_EQ(controller->bannerView(1)->position(), AdPosition::Top);
    EXPECT_EQ(controller->bannerView(1)->size(), AdSize::Banner());
    facade->ShowAdmobRect();
    EXPECT_EQ(controller->rectView(1)->position(), AdPosition::BottomLeft);
    const std::size_t before = trace.size();
    facade->ShowAdmobInterstitial();
    EXPECT_EQ(Traced("show", "inter1", before).size(), 1u);
}

TEST_F(MyPkgManagerTest, WithoutAControllerOnlyTheBannerOperationsAndTheRewardLetTheirErrorsPass) {
    struct Case {
        const char* name;
        void (*call)(MyPkgManager&);
        bool errorLogged;
    };
    const Case cases[] = {
        {"ShowAdmobBanner", [](MyPkgManager& f) { f.ShowAdmobBanner(); }, true},
        {"HideAdmobBanner", [](MyPkgManager& f) { f.HideAdmobBanner(); }, true},
        {"ShowAdmobRect", [](MyPkgManager& f) { f.ShowAdmobRect(); }, false},
        {"HideAdmobRect", [](MyPkgManager& f) { f.HideAdmobRect(); }, false},
        {"ShowAdmobInterstitial", [](MyPkgManager& f) { f.ShowAdmobInterstitial(); }, false},
        {"ShowAdmobAppOpen", [](MyPkgManager& f) { f.ShowAdmobAppOpen(); }, false},
        {"ShowAdmobRewardedVideo", [](MyPkgManager& f) { f.ShowAdmobRewardedVideo("skiplvl"); }, false},
        // A notifier whose target is gone fails inside the reward step.
        {"AdmobRewardedComplete",
         [](MyPkgManager& f) {
             MyPkgManager::RewardUserDelegate notifier;
             // The empty handle makes the notifier fail when it is called, not when it is added.
             notifier.Add({nullptr, "gone"}, [gone = SceneObject()] { gone->SetActive(true); });
             // Offline, the next call only stores the notifier and does not reach for the
             // controller, so the error can come only from the reward step.
             Application::SetInternetReachability(NetworkReachability::NotReachable);
             f.ShowAdmobRewardedWithDelegat(notifier);
             // Without the flag the notifier would not be called and nothing would fail.
             f.GiveReward_AfterAd = true;
             f.AdmobRewardedComplete();
         },
         true},
    };
    for (const Case& c : cases) {
        MakeEngine();
        // The same kind of error is expected in several cases, so entries from an earlier one must
        // not be left to match.
        log.clear();
        MyPkgManager& alone = Add<MyPkgManager>(Object("Facade only"));
        Step();
        // Guarded turns an error that leaves the call into a log entry with the component and the
        // name given here, which is the text searched for below.
        engine->Guarded(&alone, c.name, [&] { c.call(alone); });
        EXPECT_EQ(Logged("MissingReferenceError in MyPkgManager." + std::string(c.name), LogLevel::Error),
                  c.errorLogged)
            << c.name;
    }
}

TEST_F(MyPkgManagerTest, RemovingAdsHidesTheViewsWhenOnlineAndIsStoredForGood) {
    for (bool online : {true, false}) {
        Restart(AdNetworkRules::Defaults(), false);
        facade->ShowAdmobRect();
        RunSeconds(1);
        // The two views are the banner from start-up and the rectangle just requested. A RemoveAds
        // value left from the first pass would have silenced both requests, so this also shows
        // that the second pass starts without it.
        ASSERT_EQ(VisibleUnits().size(), 2u);
        if (!online) GoOffline();
        facade->RemoveAds();
        EXPECT_EQ(Preferences::GetInt("RemoveAds", 0), 1);
        // Offline, the views are not hidden although the preference has been stored.
        EXPECT_EQ(VisibleUnits().size(), online ? 0u : 2u) << online;
        // Every later hide is gated, so views left on screen stay.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        facade->HideAdmobBanner();
        EXPECT_EQ(VisibleUnits().size(), online ? 0u : 2u) << online;
    }
}

TEST_F(MyPkgManagerTest, RemovingAdsIsStoredEvenWhenHidingTheBannerFails) {
    MyPkgManager& alone = Add<MyPkgManager>(Object("Facade only"));
    Step();
    engine->Guarded(&alone, "RemoveAds", [&] { alone.RemoveAds(); });
    EXPECT_TRUE(Logged("MissingReferenceError in MyPkgManager.RemoveAds", LogLevel::Error));
    // With no controller, hiding the banner ends the call with an error, yet the preference is
    // there. Storing it must not depend on the hide succeeding.
    EXPECT_EQ(Preferences::GetInt("RemoveAds", 0), 1);
}

TEST_F(MyPkgManagerTest, RateusOpensTheStorePageOfTheApplication) {
    Add<MyPkgManager>(Object("Facade")).Rateus();
    EXPECT_TRUE(Logged("Store page requested: market://details?id=com.escape.game"));
}

TEST_F(MyPkgManagerTest, ALaterFacadeRemovesOnlyItselfAndNeverSubscribes) {
    Restart(AdNetworkRules::Defaults(), true);
    // The loading scene made again brings a facade and a controller on an object of its own.
    GameObject& second = Object("Second ads");
    Add<MyPkgManager>(second);
    Add<Orvane_Studios::GoogleAdController>(second);
    RunSeconds(1);
    EXPECT_EQ(MyPkgManager::Instance.Get(), facade);
    EXPECT_EQ(second.GetComponent<MyPkgManager>(), nullptr);
    // The copy removes its component and leaves the object it sits on alone.
    EXPECT_FALSE(second.isDestroyed());
    // One controller for the life of the program: the copy goes before it initialises or requests.
    EXPECT_EQ(Orvane_Studios::GoogleAdController::Instance.Get(), controller);
    EXPECT_EQ(second.GetComponent<Orvane_Studios::GoogleAdController>(), nullptr);
    int initialised = 0;
    // The comparison adds 1 for an initialisation and 0 for anything else; a second controller
    // that got as far as initialising would make the sum 2.
    for (const AdTraceEntry& entry : trace) initialised += entry.action == "initialize";
    EXPECT_EQ(initialised, 1);
    // One subscription only: one reward reaches the notifier once.
    WatchRewardedAd();
    EXPECT_EQ(hints, 1);
}

TEST_F(MyPkgManagerTest, WhileDisabledTheFacadeNeitherRecordsLoadsNorPassesRewardsOn) {
    Restart(AdNetworkRules::Defaults(), true);
    EXPECT_TRUE(facade->rewardedLoaded());
    facade->SetEnabled(false);  // unsubscribes
    // Direct calls still work while the facade is disabled: the ad is shown and the notifier
    // stored, but the events that follow are not heard.
    facade->ShowAdmobRewardedWithDelegat(Counting(&hints));
    RunSeconds(0.2);
    network->CloseFullScreenAd();
    // Long enough for a replacement ad to load. The loaded mark was dropped by the show and stays
    // down because that load is not recorded.
    RunSeconds(2);
    EXPECT_FALSE(facade->rewardedLoaded());
    // The flag was set from the start, so a reward that had been heard would have been counted.
    EXPECT_EQ(hints, 0);
}

/*
 * Checks how ad requests pass from the scene's AdsCalling to the persistent facade, and how an
 * earned reward comes back to the director or to a receiver. The fixture supplies the engine, a
 * network the tests can drive, a trace of its requests and a log. Tests that start the facade
 * first note the trace's size, so that they look only at later entries. The reward type is static
 * and outlives a test, so those that change it put "doublecoins" back.
 */
#include "ads/AdsCalling.h"
#include "ads/AdsFixture.h"
#include "ads/NewBehaviourScript.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/LevelsManager.h"
#include "gameplay/MyGlobalValues.h"
#include "platform/Text.h"

using Orvane_Studios::MyGlobalValues;
using Orvane_Studios::MyPkgManager;

class AdsCallingTest : public AdsFixture {};

TEST_F(AdsCallingTest, WithoutTheFacadeEveryRequestIsDroppedQuietly) {
    AdsCalling& calling = Add<AdsCalling>(Object("Ads calling"));
    EXPECT_EQ(AdsCalling::instance.Get(), &calling);  // claimed on creation, before any start step
    Step();
    // Each call goes through Guarded, which logs an error raised inside it, so the empty error log
    // below shows that none of them failed.
    for (auto call : {&AdsCalling::showBanner, &AdsCalling::hideBanner, &AdsCalling::ShowBannerRect,
                      &AdsCalling::hideBannerRect, &AdsCalling::ShowadmobInterstitial, &AdsCalling::ShowRewardedAdmon,
                      &AdsCalling::showUnityInter, &AdsCalling::showunityRewarded, &AdsCalling::ShowAppOpen})
        engine->Guarded(&calling, "call", [&] { (calling.*call)(); });
    EXPECT_TRUE(Messages(LogLevel::Error).empty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(AdsCallingTest, RequestsAreForwardedToThePersistentFacade) {
    StartUp();
    AdsCalling& calling = Add<AdsCalling>(Object("Ads calling"));
    // Taken after start-up, so requests the facade makes on its own account are not counted.
    const std::size_t before = trace.size();
    calling.showBanner();
    EXPECT_EQ(Traced("request", "banner1", before).size(), 1u);
    EXPECT_TRUE(Logged("2A"));
    calling.ShowBannerRect();
    EXPECT_EQ(Traced("request", "rect1", before).size(), 1u);
    calling.ShowadmobInterstitial();
    EXPECT_EQ(Traced("show", "inter1", before).size(), 1u);
}

TEST_F(AdsCallingTest, ASecondAdsCallingInTheSceneRemovesItself) {
    AdsCalling& first = Add<AdsCalling>(Object("First"));
    GameObject& other = Object("Second");
    Add<AdsCalling>(other);
    Step();
    EXPECT_EQ(AdsCalling::instance.Get(), &first);
    // Only the component has gone; its object is still there to be asked.
    EXPECT_EQ(other.GetComponent<AdsCalling>(), nullptr);
}

TEST_F(AdsCallingTest, TheRewardedHintReachesTheDirectorOnce) {
    MakeAdObject(true);
    Add<GameManagerScript>(Object("Game state"));
    LevelsManager& props = Add<LevelsManager>(Object("Props"));
    // Disabled so that it merely holds the hint panel and text for the director to fill.
    props.SetEnabled(false);
    GameObject& panel = Object("Hint panel", nullptr, false);
    props.hintPanel = &panel;
    props.HintText = &Add<Text>(Object("Hint text"));
    GameObject& hintObj = Object("Hint object", nullptr, false);
    GamePlayHandler& director = Add<GamePlayHandler>(Object("Director"));
    director.SetEnabled(false);  // only its hint handler is under test
    Levels level;
    level.hintText = "Look behind the bed";
    level.hintObj = &hintObj;
    // One mode with one level, so the hint can only come from this record.
    director.GameModes = {Modes{{level}}};
    Add<AdsCalling>(Object("Ads calling"));
    RunSeconds(2);
    // The director chooses its branch by whether a rectangle has loaded, so one is requested here
    // and given a second to arrive.
    facade->ShowAdmobRect();
    RunSeconds(1);

    director.adsCalling();  // a rectangle has loaded: the rewarded branch
    RunSeconds(0.2);
    ASSERT_NE(network->showingFullScreen(), nullptr);
    // The hint is checked only after the ad has closed and two steps have passed, as the reward is
    // handed over after the ad.
    network->CloseFullScreenAd();
    Step(2);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(hintObj.activeSelf());
    EXPECT_EQ(props.HintText->text(), "Look behind the bed");
    EXPECT_TRUE(facade->GiveReward_AfterAd);  // the close arms the next one

    // Hidden by hand, so that a second delivery would show as the panel coming back.
    panel.SetActive(false);
    facade->GiveReward_AfterAd = false;
    facade->AdmobRewardedComplete();  // a second earned event for the same ad
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AdsCallingTest, WithoutTheDirectorTheRewardedRequestEndsBeforeStoringAnything) {
    StartUp();
    AdsCalling& calling = Add<AdsCalling>(Object("Ads calling"));
    const std::size_t before = trace.size();
    engine->Guarded(&calling, "ShowRewardedAdmon", [&] { calling.ShowRewardedAdmon(); });
    EXPECT_TRUE(Logged("MissingReferenceError in AdsCalling.ShowRewardedAdmon", LogLevel::Error));
    // The error has to come before the request: had the order been reversed, the trace would hold
    // a rewarded show.
    EXPECT_TRUE(Traced("show", "rewarded", before).empty());
}

TEST_F(AdsCallingTest, TheRewardReceiverNamesTheRewardOfItsType) {
    struct Case {
        const char* rewardType;
        const char* message;  // nullptr: nothing
    };
    // The last type differs from the first by one letter and must give nothing, so a match on the
    // beginning of the word would fail here. The space before the second message is part of what
    // is expected.
    const Case cases[] = {{"doublecoin", "double coin"}, {"skiplvl", " coin"}, {"doublecoins", nullptr}};
    for (const Case& c : cases) {
        // A new engine and an empty log for each case, so that the messages compared come from
        // this case's receiver.
        MakeEngine();
        log.clear();
        NewBehaviourScript& receiver = Add<NewBehaviourScript>(Object("Receiver"));
        MyGlobalValues::rewardType = c.rewardType;
        MyPkgManager::GiveEarnedReward->Invoke("network");
        const std::vector<std::string> messages = Messages(LogLevel::Message);
        if (c.message) EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.rewardType;
        else EXPECT_TRUE(messages.empty()) << c.rewardType;

        receiver.SetEnabled(false);  // unsubscribes
        log.clear();
        // The same event again: silence now shows that disabling removed the subscription.
        MyPkgManager::GiveEarnedReward->Invoke("network");
        EXPECT_TRUE(Messages(LogLevel::Message).empty());
    }
    MyGlobalValues::rewardType = "doublecoins";
}

TEST_F(AdsCallingTest, ShowRewardedOnlyNamesTheRewardWhenTheFacadeLives) {
    NewBehaviourScript& receiver = Add<NewBehaviourScript>(Object("Receiver"));
    MyGlobalValues::rewardType = "doublecoins";
    // The receiver is asked before and after the facade exists, with nothing else changed, so the
    // difference in the reward type is due to the facade alone.
    receiver.ShowRewarded();
    EXPECT_EQ(MyGlobalValues::rewardType, "doublecoins");
    MakeAdObject();
    receiver.ShowRewarded();
    EXPECT_EQ(MyGlobalValues::rewardType, "doublecoin");
    EXPECT_TRUE(Traced("show", "rewarded").empty());  // it shows no ad
    MyGlobalValues::rewardType = "doublecoins";
}

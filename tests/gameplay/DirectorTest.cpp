// The director's level-specific extras: the hint and its ad, the in-game sound switches, the props.
#include "GameplayFixture.h"

#include "ads/MyPkgManager.h"
#include "frontend/SoundManager.h"
#include "platform/Text.h"

TEST_F(GameplayFixture, HintLevelShowsTheOfferAtOnceAndTheArrowSixSecondsLater) {
    EnterLevel(5);
    EXPECT_TRUE(Active("HintOffer"));
    EXPECT_FALSE(Active("Arrow"));
    // 5.9 s and then 0.2 s more bracket the six-second mark, so the arrow may come neither early
    // nor more than about a tenth of a second late.
    RunSeconds(5.9);
    EXPECT_FALSE(Active("Arrow"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("Arrow"));
}

TEST_F(GameplayFixture, HintAdGrantsTheHintOnlyWhenARectangleHasLoaded) {
    EnterLevel(5);
    Orvane_Studios::MyPkgManager& facade = *Orvane_Studios::MyPkgManager::Instance;
    facade.GiveReward_AfterAd = true;
    // No rectangle: an interstitial is asked for and a later reward has no notifier to reach.
    Press(*director, "adsCalling");
    // The reward is completed although no rectangle was loaded, to show that the completion alone
    // does not open the hint.
    facade.AdmobRewardedComplete();
    EXPECT_FALSE(Active("HintPanel"));

    // This flag is the only thing changed between the two attempts, so it accounts for the
    // different result.
    facade.isAdmobRectLoaded = true;
    Press(*director, "adsCalling");
    facade.AdmobRewardedComplete();
    EXPECT_TRUE(Active("HintObj_0_5"));
    EXPECT_TRUE(Active("HintPanel"));
    EXPECT_EQ(props->HintText->text(), "Look under the bed");
}

TEST_F(GameplayFixture, TaskButtonsHideTheHint) {
    EnterLevel(5);
    // Opens the hint directly, without going through the ad.
    director->OnClickHintObj();
    Press(*hud, "OnClickNextTask");
    for (const char* hidden : {"HintObj_0_5", "HudHint", "HudHintPanel"}) EXPECT_FALSE(Active(hidden)) << hidden;
    // The hint is opened again because the task button has just hidden it; otherwise the check
    // after the pick button would pass without that button doing anything.
    director->OnClickHintObj();
    Press(*hud, "OnClickPickBtn");
    EXPECT_FALSE(Active("HintObj_0_5"));
}

TEST_F(GameplayFixture, InGameSoundSwitchesFlipTheirFacesAndTheSoundManager) {
    EnterLevel(2);
    SoundManager& sound = *SoundManager::Instance;
    Press(*director, "EffectsEnable");
    EXPECT_FALSE(Active("EffectsOn"));
    EXPECT_TRUE(Active("EffectsOff"));
    EXPECT_FALSE(sound.EffectsEnabled());
    EXPECT_TRUE(sound.MusicEnabled());
    // The log text joins the label and the value without a space, so the match has to be written
    // the same way.
    EXPECT_TRUE(Logged("Effects StatusFalse"));
    Press(*director, "EffectsEnable");
    EXPECT_TRUE(Active("EffectsOn"));
    EXPECT_TRUE(sound.EffectsEnabled());
    Press(*director, "MusicEnable");
    EXPECT_FALSE(sound.MusicEnabled());
    EXPECT_TRUE(Active("MusicOff"));
    EXPECT_TRUE(Logged("Music StatusFalse"));
}

// The sound manager outlives the scene: the switches start from what it plays, so one press undoes it.
TEST_F(GameplayFixture, InGameSoundSwitchesStartFromTheSoundManager) {
    // Set before EnterLevel so that the music is already off when the level's switches take their
    // first state.
    editScene = [] { SoundManager::Instance->SetMusicEnabled(false); };
    EnterLevel(2);
    EXPECT_TRUE(Active("MusicOff"));
    EXPECT_FALSE(Active("MusicOn"));
    EXPECT_TRUE(Active("EffectsOn"));
    Press(*director, "MusicEnable");
    EXPECT_TRUE(SoundManager::Instance->MusicEnabled());
    EXPECT_TRUE(Active("MusicOn"));
}

TEST_F(GameplayFixture, SoundSwitchWithoutFacesFlipsOnlyItsOwnFlag) {
    editScene = [this] {
        director->MusicButtonEnable.Reset();
        director->MusicButtonDisable.Reset();
    };
    EnterLevel(2);
    // The number of presses is odd on purpose: had they reached the manager, three flips from on
    // would leave the music off. The click sound still plays for each press.
    Press(*director, "MusicEnable");
    Press(*director, "MusicEnable");
    Press(*director, "MusicEnable");
    EXPECT_TRUE(SoundManager::Instance->MusicEnabled());
    EXPECT_FALSE(Logged("Music Status"));
    EXPECT_EQ(Plays("GenericButtonClip"), 3);
}

TEST_F(GameplayFixture, PropsOfTheHeldLevel) {
    struct Case {
        int level, mode;
        std::vector<std::string> shown;
    };
    // Some props depend on the mode as well as the level: the bedside table appears on level 15 in
    // mode 0 but not in mode 1. Level 2 shows none of the five.
    const Case cases[] = {{4, 0, {"fuse"}},          {6, 1, {"trappedMan"}},  {8, 0, {"cage"}},
                          {10, 0, {"trappedFriend"}}, {11, 1, {"trappedFriend"}}, {15, 0, {"BedsideTable"}},
                          {15, 1, {}},                {2, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode);
        EnterLevel(c.level, c.mode);
        // Every prop is checked in every case, so one that is wrongly shown fails just as one that
        // is missing does.
        for (const char* prop : {"fuse", "trappedMan", "cage", "trappedFriend", "BedsideTable"}) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), prop) != c.shown.end();
            EXPECT_EQ(Active(prop), expected) << prop;
        }
    }
}

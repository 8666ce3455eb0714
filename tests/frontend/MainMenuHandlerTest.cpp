/*
 * Drives the main menu's handlers by their content names and compares the ordered list of steps
 * the fixture records: analytics events, sounds, ads, opened addresses and objects switched on or
 * off. A test opens the menu, may arrange panels without recording, presses a handler and looks at
 * what was added to the list. Effects that take time are checked by running the engine for a
 * stretch and sampling scales, fills or further steps before and after the expected moment. The
 * sound manager and game state are shared objects that outlive a menu, so tables that need a clean
 * start call Restart for each row.
 */
#include "FrontendFixture.h"
#include "frontend/SoundManager.h"
#include "gameplay/Constants.h"
#include "gameplay/GameManagerScript.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Preferences.h"
#include "platform/Time.h"

using Steps = std::vector<std::string>;

class MainMenuHandlerTest : public FrontendFixture {
protected:
    // Presses a handler and returns the steps it took at once.
    Steps PressNow(Component& target, const char* method) {
        // Remembering the length first leaves out the steps of opening the menu and of earlier
        // presses. No frame runs between press and return, so delayed effects are not in the
        // result.
        const std::size_t mark = steps.size();
        Press(target, method);
        return StepsSince(mark);
    }
    Steps PressNow(Component& target, const char* method, int argument) {
        const std::size_t mark = steps.size();
        Press(target, method, argument);
        return StepsSince(mark);
    }
    bool MenuErrors() const { return Logged("MainMenuHandler", LogLevel::Error); }
    // Recording is off during the change, so the test's own preparation does not show up among the
    // expected steps. It must be on again afterwards, or the handler's own switching would be
    // missed.
    void Arrange(const char* object, bool active) {
        recordActivation = false;
        Find(object).SetActive(active);
        recordActivation = true;
    }
};

TEST_F(MainMenuHandlerTest, StartRestoresTimeReportsPlaysMusicAndAsksForTheBanner) {
    // Sets up the state a paused game could leave behind, stopped time and a locked cursor, which
    // the menu has to undo when it starts.
    Time::SetTimeScale(0);
    Application::SetCursorLocked(true);
    OpenMainMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Application::cursorLocked());
    // Fatal on purpose: the next line takes begin() + 3, which would run past the end of a shorter
    // list.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(Steps(steps.begin(), steps.begin() + 3), (Steps{"event MainMenu:Started", "sound menu music", "banner"}));
}

TEST_F(MainMenuHandlerTest, EveryHandlerTakesItsStepsInOrder) {
    const std::string click = "sound generic click";
    struct Case {
        const char* handler;
        const char* openBefore;  // a panel already showing when the button is pressed
        Steps expected;
        const char* popsIn;  // the panel that grows to full size
    };
    // The order within a row matters as much as its contents: settings shows its panel before the
    // click, the other opening handlers after it. Closing handlers such as OnClickNo ask for an
    // interstitial both before the click and after the panel goes. OnClickBack has no "off
    // Settings", because that panel closes only after its shrink.
    const Case cases[] = {
        {"OnClickSettings", nullptr, {"event MainMenu:Clicked:SettingsBtn", "on Settings", click}, nullptr},
        {"OnClickBack", "Settings", {"event MainMenu:Clicked:SettingsClosed", "interstitial", click}, nullptr},
        {"OnClickExit", nullptr, {"event MainMenu:Clicked:GameExitBtn", click, "on Exit"}, "Exit"},
        {"OnClickNo", "Exit", {"interstitial", click, "off Exit", "interstitial"}, nullptr},
        {"OnClickRateUs", nullptr, {"event MainMenu:Clicked:RateUsBtn", click, "on RateUs"}, "RateUs"},
        {"RateUs_Yes", "RateUs",
         {"event MainMenu:Opened:RateUs", click, "open https://example.org/rate", "off RateUs"}, nullptr},
        {"rateusno", "RateUs", {click, "off RateUs", "interstitial"}, nullptr},
        {"OnClickMoreGames", nullptr, {"event MainMenu:Clicked:MoreGamesBtn", click, "on MoreGames"}, "MoreGames"},
        {"OnClickmoreApps", "MoreGames",
         {"event MainMenu:Opened:MoreApps", click, "open https://example.org/more", "off MoreGames"}, nullptr},
        {"Moregameno", "MoreGames", {"interstitial", click, "off MoreGames", "interstitial"}, nullptr},
        {"OnClickPrivacyPolicy", nullptr, {"event MainMenu:Clicked:PrivacyPolicyBtn", click, "on Privacy"}, "Privacy"},
        {"PrivacyPolicy_Yes", "Privacy",
         {"event MainMenu:Opened:PrivacyPolicy", click, "open https://example.org/privacy", "off Privacy"}, nullptr},
        {"privacyno", "Privacy", {"interstitial", click, "off Privacy", "interstitial"}, nullptr},
        {"ShowInterstitiasl", nullptr, {"interstitial"}, nullptr},
    };
    for (const Case& c : cases) {
        // A new engine per row, so panels, tweens and steps of the previous handler cannot leak
        // in.
        Restart();
        MainMenuHandler& menu = OpenMainMenu();
        if (c.openBefore) Arrange(c.openBefore, true);
        EXPECT_EQ(PressNow(menu, c.handler), c.expected) << c.handler;
        if (c.popsIn == nullptr) continue;
        // The panel starts from nothing at the press, is partway after 0.1 s and must be at full
        // size after 0.22 s.
        EXPECT_EQ(ScaleOf(c.popsIn), 0.0f) << c.handler;
        RunSeconds(0.1);
        EXPECT_GT(ScaleOf(c.popsIn), 0.0f) << c.handler;
        EXPECT_LT(ScaleOf(c.popsIn), 1.0f) << c.handler;
        RunSeconds(0.12);
        EXPECT_EQ(ScaleOf(c.popsIn), 1.0f) << c.handler;
    }
}

TEST_F(MainMenuHandlerTest, PlayAsksForTheGameplaySceneThroughLoadingAndStillClicks) {
    MainMenuHandler& menu = OpenMainMenu();
    EXPECT_EQ(PressNow(menu, "OnClickPlay"),
              (Steps{"event MainMenu:Clicked:StartBtn", "interstitial", "sound play click"}));
    // The press stores the destination here and loads "Loading" instead of the destination itself.
    // The scene changes only with the next step.
    EXPECT_EQ(Constants::currentScene, scene::Gameplay);
    Step();
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(MainMenuHandlerTest, ExitYesClicksAndQuits) {
    MainMenuHandler& menu = OpenMainMenu();
    Arrange("Exit", true);
    EXPECT_EQ(PressNow(menu, "OnClickYes"), (Steps{"sound generic click"}));
    // Quitting is only asked for at this point, so the test can go on reading state.
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuHandlerTest, LinksFromContentOpenOnlyWebAndStoreAddresses) {
    MainMenuHandler& menu = OpenMainMenu();
    menu.RateUsAndroid = "javascript:alert(1)";
    Arrange("RateUs", true);
    // A refused address takes away only the "open" step: the event, the click and the closing of
    // the panel still happen, and the address is named in a warning.
    EXPECT_EQ(PressNow(menu, "RateUs_Yes"), (Steps{"event MainMenu:Opened:RateUs", "sound generic click", "off RateUs"}));
    EXPECT_TRUE(Logged("javascript:alert(1)", LogLevel::Warning));
    // A store address is accepted, and shows up as a logged store page request.
    menu.RateUsAndroid = "market://details?id=com.escape.game";
    Arrange("RateUs", true);
    Press(menu, "RateUs_Yes");
    EXPECT_TRUE(Logged("Store page requested: market://details?id=com.escape.game"));
}

TEST_F(MainMenuHandlerTest, EffectsSwitchClicksFirstThenSilencesEffects) {
    MainMenuHandler& menu = OpenMainMenu();
    // The click comes before the effects go silent, so the press that turns them off can still be
    // heard.
    EXPECT_EQ(PressNow(menu, "EffectsEnable"), (Steps{"sound generic click", "off EffectOn", "on EffectOff"}));
    EXPECT_FALSE(menu.effectStatus);
    EXPECT_FALSE(SoundManager::Instance->EffectsEnabled());
    EXPECT_EQ(Messages(LogLevel::Message).back(), "Effects StatusFalse");
    // Effects are off now: the click of the second press is not heard.
    EXPECT_EQ(PressNow(menu, "EffectsEnable"), (Steps{"on EffectOn", "off EffectOff"}));
    EXPECT_TRUE(SoundManager::Instance->EffectsEnabled());
    EXPECT_EQ(Messages(LogLevel::Message).back(), "Effects StatusTrue");
}

// The sound manager outlives the menu: a menu loaded again shows the switch as the player left it.
TEST_F(MainMenuHandlerTest, EffectsSwitchIsShownAsLeftWhenTheMenuComesBack) {
    // Opening the menu again replaces its scene, so the handler returned by the first call must
    // not be used after this line.
    Press(OpenMainMenu(), "EffectsEnable");
    MainMenuHandler& again = OpenMainMenu();
    EXPECT_FALSE(again.effectStatus);
    EXPECT_FALSE(Find("EffectOn").activeSelf());
    EXPECT_TRUE(Find("EffectOff").activeSelf());
    // A single press has to turn the effects back on, which works only if the new menu took over
    // the stored state and not a default of "on".
    Press(again, "EffectsEnable");
    EXPECT_TRUE(SoundManager::Instance->EffectsEnabled());
}

TEST_F(MainMenuHandlerTest, MusicSwitchWithoutIndicatorsFlipsOnlyItsOwnState) {
    MainMenuHandler& menu = OpenMainMenu();
    EXPECT_EQ(PressNow(menu, "MusicEnable"), (Steps{"sound generic click"}));
    EXPECT_FALSE(menu.musicStatus);
    // Unlike the effects switch, this press leaves the shared sound manager as it was: only the
    // handler's own flag changes, and no status message is logged.
    EXPECT_TRUE(SoundManager::Instance->MusicEnabled());
    EXPECT_FALSE(Logged("Music Status"));
}

TEST_F(MainMenuHandlerTest, VibrationSwitchFlipsTheGameStateWithoutAClick) {
    MainMenuHandler& menu = OpenMainMenu();
    // The rows depend on each other: vibration starts off, the first press turns it on and the
    // second off again. The message "False" belongs to the press that turns it on, so it carries
    // the value from before the flip.
    struct Case { bool after; Steps expected; bool logsFalse; };
    const Case cases[] = {
        {true, {"off VibrationOff", "on VibrationOn"}, true},
        {false, {"on VibrationOff", "off VibrationOn"}, false},
    };
    for (const Case& c : cases) {
        const std::size_t messages = Messages(LogLevel::Message).size();
        EXPECT_EQ(PressNow(menu, "CheckVibration"), c.expected);
        EXPECT_EQ(GameManagerScript::instance->VibrationStats, c.after);
        const auto now = Messages(LogLevel::Message);
        // Comparing the counts keeps the first press's "False" from being taken for a new message
        // in the second row.
        EXPECT_EQ(now.size() > messages && now.back() == "False", c.logsFalse);
    }
}

TEST_F(MainMenuHandlerTest, ModeImagesArePassedInOrderAndTheThirdLeavesTheMenu) {
    MainMenuHandler& menu = OpenMainMenu();
    struct Case { int m; Steps atPress; Steps atFull; };
    const Case cases[] = {
        {0, {"on Mode0Fill", "interstitial"}, {"interstitial", "off Mode0", "interstitial", "on Mode1"}},
        {1, {"on Mode1Fill", "interstitial"}, {"off Mode1", "on Mode2"}},
        // ... and the loading scene has begun.
        {2, {"on Mode2Fill", "interstitial"}, {"off Mode2", "interstitial", "on Mode2", "on LoadingPanel"}},
    };
    // The order of the rows is fixed, since each press ends by showing the image that the next one
    // uses.
    for (const Case& c : cases) {
        EXPECT_EQ(PressNow(menu, "ModeSelect", c.m), c.atPress) << c.m;
        const std::size_t mark = steps.size();
        RunSeconds(0.9);
        EXPECT_TRUE(StepsSince(mark).empty()) << c.m;  // twenty steps of 0.05 s: one second
        // Together with the 0.9 s before, 1.1 s have passed, just beyond the second that a fill
        // takes.
        RunSeconds(0.2);
        EXPECT_EQ(StepsSince(mark), c.atFull) << c.m;
        if (c.m == 2) break;  // the menu is gone with its scene
        EXPECT_EQ(menu.loading[static_cast<std::size_t>(c.m)]->fillAmount(), 1.0f);
        // The filled image keeps its full bar, while the next one has not begun to fill.
        EXPECT_EQ(menu.loading[static_cast<std::size_t>(c.m) + 1]->fillAmount(), 0.0f);
    }
    // The play button was never pressed: the loading scene brings the main menu back.
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_EQ(Constants::currentScene, scene::MainMenu);
    // The fixture gives the loading bar 1 s by default, so 1.2 s is enough to get through it.
    RunSeconds(1.2);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(MainMenuHandlerTest, ModeImagePressedTwiceFillsOnceAndAsksTwice) {
    MainMenuHandler& menu = OpenMainMenu();
    // Puts the menu where it stands after the first mode, with the second image showing.
    Arrange("Mode0", false);
    Arrange("Mode1", true);
    EXPECT_EQ(PressNow(menu, "ModeSelect", 1), (Steps{"on Mode1Fill", "interstitial"}));
    // The fill is already running, so the second press does not switch it on again, yet it still
    // asks for an interstitial.
    EXPECT_EQ(PressNow(menu, "ModeSelect", 1), (Steps{"interstitial"}));
    const std::size_t mark = steps.size();
    RunSeconds(1.2);
    // One closing and one opening: a second fill running alongside would have added its steps here
    // as well.
    EXPECT_EQ(StepsSince(mark), (Steps{"off Mode1", "on Mode2"}));
}

TEST_F(MainMenuHandlerTest, ModeIndexOutsideTheImagesIsRefused) {
    MainMenuHandler& menu = OpenMainMenu();
    // With images 0 to 2, these are the nearest indices on either side. The refusal comes before
    // anything else, so not even an interstitial is asked for.
    for (int m : {-1, 3}) {
        EXPECT_TRUE(PressNow(menu, "ModeSelect", m).empty()) << m;
        EXPECT_TRUE(Logged("there is no mode image " + std::to_string(m), LogLevel::Warning));
    }
    EXPECT_FALSE(MenuErrors());
}

TEST_F(MainMenuHandlerTest, SettingsCloseBeforeTheSideButtonsGrowBack) {
    MainMenuHandler& menu = OpenMainMenu();
    const char* sides[] = {"SideSettings", "SideRate", "SideMore", "SidePrivacy", "SideExit"};
    Press(menu, "OnClickSettings");
    // Long enough for the panel to pop in, but well short of the 0.7 s that the side buttons need;
    // the next wait brings the total to 0.75 s.
    RunSeconds(0.25);
    EXPECT_EQ(ScaleOf("Settings/Mini"), 1.0f);
    for (const char* side : sides) EXPECT_GT(ScaleOf(side), 0.0f) << side;  // 0.7 s to shrink
    RunSeconds(0.5);
    for (const char* side : sides) EXPECT_EQ(ScaleOf(side), 0.0f) << side;

    Press(menu, "OnClickBack");
    // The panel is still shrinking at 0.15 s, and the side buttons have to wait at zero until it
    // is gone.
    RunSeconds(0.15);
    EXPECT_TRUE(Find("Settings").activeSelf());
    EXPECT_GT(ScaleOf("Settings/Mini"), 0.0f);
    for (const char* side : sides) EXPECT_EQ(ScaleOf(side), 0.0f) << side;
    // At 0.25 s the panel is switched off and the side buttons have begun to grow, so the growth
    // starts from the end of the closing and not from the press.
    RunSeconds(0.1);
    EXPECT_FALSE(Find("Settings").activeSelf());
    for (const char* side : sides) EXPECT_GT(ScaleOf(side), 0.0f) << side;
    RunSeconds(0.7);
    for (const char* side : sides) EXPECT_EQ(ScaleOf(side), 1.0f) << side;
}

TEST_F(MainMenuHandlerTest, ForgottenSharedObjectIsNamedOnceAndTheMenuGoesOn) {
    struct Case { const char* missing; const char* handler; Steps expected; };
    // The handler loses only the step that belongs to the missing object and keeps the others in
    // order. Without the game state, CheckVibration takes no step at all, not even on its
    // indicators.
    const Case cases[] = {
        {"AnalyticsAdsManager", "OnClickPlay", {"interstitial", "sound play click"}},
        {"AdsCalling", "OnClickPlay", {"event MainMenu:Clicked:StartBtn", "sound play click"}},
        {"SoundManager", "OnClickPlay", {"event MainMenu:Clicked:StartBtn", "interstitial"}},
        {"GameManagerScript", "CheckVibration", {}},
    };
    for (const Case& c : cases) {
        Restart();
        // Has to be set before the menu is opened, so that the shared objects are made without
        // this one.
        leaveOut = c.missing;
        MainMenuHandler& menu = OpenMainMenu();
        // Counts the warnings that name the missing object; each comparison adds 0 or 1. The log
        // is read anew on each call, so the same lambda serves before and after the presses.
        auto warnings = [&] {
            int n = 0;
            for (const std::string& text : Messages(LogLevel::Warning)) n += text.find(c.missing) != std::string::npos;
            return n;
        };
        EXPECT_EQ(warnings(), 1) << c.missing;  // told when the menu starts
        EXPECT_EQ(PressNow(menu, c.handler), c.expected) << c.missing;
        // The second press shows that the warning is not repeated with use: the count stays at the
        // one given when the menu started.
        Press(menu, c.handler);
        EXPECT_EQ(warnings(), 1) << c.missing;
        EXPECT_FALSE(MenuErrors()) << c.missing;
        if (std::string(c.handler) == "OnClickPlay") {
            Step();
            EXPECT_EQ(Scene(), "Loading") << c.missing;
        }
        leaveOut.clear();
    }
}

TEST_F(MainMenuHandlerTest, SettingsPanelWithoutItsHandlerIsALoggedMissingReference) {
    MainMenuHandler& menu = OpenMainMenu();
    // Points the field at an existing object that lacks the SettingsHandler component, so the
    // lookup of the component fails and not that of the panel.
    menu.SettingsPanel = Find("Exit");
    Press(menu, "OnClickSettings");
    EXPECT_TRUE(Logged("MainMenuHandler.OnClickSettings", LogLevel::Error));
    EXPECT_TRUE(Logged("SettingsHandler", LogLevel::Error));
    // The error ends only that one press; the same menu still answers the next.
    EXPECT_EQ(PressNow(menu, "ShowInterstitiasl"), (Steps{"interstitial"}));
}

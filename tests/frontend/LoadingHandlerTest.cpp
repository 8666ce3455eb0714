/*
 * Checks the timing of the loading scene and of the splash bar on the simulated clock. Tests
 * choose the durations in loadingSetup, set the scene to go to next, load "Loading" and run frames
 * up to moments just before and just after something is due. Run stamps each recorded step with
 * the engine's time, and TimeOf turns a stamp into seconds since the scene began.
 * Constants::currentScene decides the kind of pass: with the splash value it is a first launch
 * with its event and app-open ad, with the gameplay value a plain load.
 */
#include <cmath>
#include <regex>

#include "FrontendFixture.h"
#include "frontend/SplashHandler.h"
#include "gameplay/Constants.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Time.h"

class LoadingHandlerTest : public FrontendFixture {
protected:
    // Real seconds from the loading scene's start to the first step named `step`, or -1.
    double TimeOf(const std::string& step, double start) const {
        // Bounded by stepTimes, since steps recorded outside Run have no time until the next Run.
        for (std::size_t i = 0; i < stepTimes.size(); ++i)
            if (steps[i] == step) return stepTimes[i] - start;
        return -1;
    }
    // Runs frames, noting when each step appeared.
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one frame too many.
        const double end = engine->realTime() + seconds - 1e-9;
        while (engine->realTime() < end) {
            Step();
            while (stepTimes.size() < steps.size()) stepTimes.push_back(engine->realTime());
        }
    }
    // Runs parallel to `steps`: entry i is the time at the end of the frame in which step i was
    // seen. Clear it after a Restart before using TimeOf.
    std::vector<double> stepTimes;
};

TEST_F(LoadingHandlerTest, FirstLaunchIsTheSplashAndLaterPassesAreNot) {
    // The bar takes 3 s. The ad wait is the image time less 0.3 s, here 2 - 0.3 = 1.7 s, so the ad
    // comes well before the bar is full.
    loadingSetup = {3, 2, 0.2f, 0};
    Boot();
    ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    const double start = engine->realTime();
    Run(2.9);
    EXPECT_EQ(Scene(), "Loading");  // held until the bar is full
    Run(0.2);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(Constants::currentScene, scene::MainMenu);
    EXPECT_EQ(CountSteps("event SplashScreen:Started"), 1);
    ASSERT_EQ(CountSteps("app-open"), 1);
    const double adAt = TimeOf("app-open", start);
    EXPECT_GE(adAt, 1.7 - 1e-6);
    EXPECT_LE(adAt, 1.7 + 2.0 / 60);

    // Play sets the gameplay scene as the next one; the pass through "Loading" is a plain load now.
    Constants::currentScene = scene::Gameplay;
    // Takes effect in a later frame, unlike LoadSceneImmediately, so Run has to carry it out.
    SceneManager::LoadScene("Loading");
    Run(3.5);
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(CountSteps("event SplashScreen:Started"), 1);
    EXPECT_EQ(CountSteps("app-open"), 1);
}

TEST_F(LoadingHandlerTest, BarFasterThanTheAdWaitMeansNoAdAndAShortWaitMeansTheNextFrame) {
    struct Case { float barTime; float imageTime; int ads; };
    // A 0.5 s bar is full before the 1.7 s wait ends, so no ad is shown. Image times of 0.2 and
    // 0.3 leave a wait of zero or less.
    for (const Case c : {Case{0.5f, 2, 0}, Case{3, 0.2f, 1}, Case{3, 0.3f, 1}}) {
        // Only a fresh start is a first launch, so each case needs its own.
        Restart();
        stepTimes.clear();
        loadingSetup = {c.barTime, c.imageTime, 0.2f, 0};
        Boot();
        ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
        const double start = engine->realTime();
        Run(3.5);
        EXPECT_EQ(Scene(), "MainMenu") << c.imageTime;
        EXPECT_EQ(CountSteps("app-open"), c.ads) << c.imageTime;
        // An empty wait ends in the frame after the start.
        if (c.ads == 1) {
            EXPECT_NEAR(TimeOf("app-open", start), 2.0 / 60, 1e-6) << c.imageTime;
        }
    }
}

TEST_F(LoadingHandlerTest, PercentageRunsInWholeNumbersInsideItsSizeMarkup) {
    Constants::currentScene = scene::Gameplay;
    // 1.3 s is about 78 frames, or 1.28 percent a frame. Values such as 2.56 tell rounding (3)
    // from cutting (2).
    loadingSetup = {1.3f, 5, 0.2f, 0};
    ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    Text& text = *Find("LoadingPanel/Percent").GetComponent<Text>();
    const Image& bar = *Find("LoadingPanel/Bar").GetComponent<Image>();
    const std::regex markup("<size=35>([0-9]+)%</size>");
    int last = -1;
    int shown = 0;
    // The time limit ends the loop if the scene never changes.
    while (Scene() == "Loading" && engine->realTime() < 3) {
        Step();
        // `text` and `bar` belong to the loading scene and must not be touched once it has gone.
        if (Scene() != "Loading") break;
        if (text.text().empty()) continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text.text(), match, markup)) << text.text();
        const int value = std::stoi(match[1]);
        EXPECT_EQ(value, std::lround(bar.fillAmount() * 100.0f)) << text.text();  // rounded, not cut
        EXPECT_GE(value, last);
        EXPECT_LE(value, 100);
        last = value;
        ++shown;
    }
    EXPECT_EQ(last, 100);
    // Shows that the loop really sampled most of the 78 or so frames.
    EXPECT_GT(shown, 60);
    EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(LoadingHandlerTest, TimeScaleZeroIsLiftedAndAFasterOneKept) {
    struct Case { float entered; float after; };
    for (const Case c : {Case{0, 1}, Case{2, 2}}) {
        Restart();
        Constants::currentScene = scene::Gameplay;
        Time::SetTimeScale(c.entered);
        ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
        Run(0.75);  // the bar takes 1 s of game time
        EXPECT_EQ(Time::timeScale(), c.after);
        // At scale 2 the bar needs 0.5 s of real time and is done by 0.75 s. At scale 1 it needs
        // the full second, which the next Run passes.
        EXPECT_EQ(Scene(), c.entered == 2 ? "GamePlay" : "Loading") << c.entered;
        Run(0.5);
        EXPECT_EQ(Scene(), "GamePlay") << c.entered;
    }
}

TEST_F(LoadingHandlerTest, ImagesFadeInOneAfterAnother) {
    Constants::currentScene = scene::Gameplay;
    // The 5 s bar keeps the scene alive beyond the last check at 1.75 s.
    loadingSetup = {5, 0.5f, 0.2f, 3};
    ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    Step();
    EXPECT_TRUE(Find("LoadingPanel").activeSelf());
    EXPECT_LT(Find("LoadingPanel/Bar").GetComponent<Image>()->fillAmount(), 0.01f);  // from 0, not the authored 0.3
    auto alpha = [&](int i) { return Find("LoadingPanel/Image" + std::to_string(i)).GetComponent<Image>()->alpha(); };
    // Image i starts at (i + 1) x 0.5 s and is fully shown 0.2 s later.
    const double checks[][4] = {{0.45, 0, 0, 0}, {0.75, 1, 0, 0}, {1.25, 1, 1, 0}, {1.75, 1, 1, 1}};
    // One frame has already run, and the check times count from the scene's start, so each Run
    // covers only the difference.
    double now = 1.0 / 60;
    for (const auto& check : checks) {
        Run(check[0] - now);
        now = check[0];
        // Column 0 of a check is its time, so image i is in column i + 1.
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(alpha(i), static_cast<float>(check[i + 1])) << now << " image " << i;
    }
}

class SplashHandlerTest : public FrontendFixture {
protected:
    // Fills in the references before any frame has run, so the handler finds them when it starts.
    SplashHandler& Splash(float filltime) {
        GameObject& splashPanel = Object("SplashPanel");
        GameObject& menuPanel = Object("MenuPanel", nullptr, false);
        GameObject& menuHandler = Object("MenuHandler", nullptr, false);
        Image& bar = Object("SplashBar").AddComponent<Image>();
        SplashHandler& splash = Object("Splash").AddComponent<SplashHandler>();
        splash.Splash_Panel = splashPanel;
        splash.MainMenuPanel = menuPanel;
        splash.MaiunMenu_Handler = menuHandler;
        splash.loading_slider = bar;
        splash.filltime = filltime;
        return splash;
    }
};

TEST_F(SplashHandlerTest, FullBarReleasesTheGameplaySceneLoadedBehindIt) {
    Time::SetTimeScale(0);
    // filltime is a rate, not a duration: at 2 per second the bar is at 0.9 after 0.45 s and full
    // after 0.5 s.
    SplashHandler& splash = Splash(2);
    Step();
    EXPECT_TRUE(splash.is_loading);
    RunSeconds(0.45);  // entered at time scale 0: the first frame adds nothing
    EXPECT_EQ(Scene(), "");
    // The tolerance is a little over one frame of filling, 2 / 60 = 0.033.
    EXPECT_NEAR(Find("SplashBar").GetComponent<Image>()->fillAmount(), 0.9f, 0.04f);
    RunSeconds(0.2);
    EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(SplashHandlerTest, NoFillRateKeepsTheSplashForGood) {
    Splash(0);
    RunSeconds(3);
    EXPECT_EQ(Scene(), "");
    EXPECT_TRUE(Find("SplashPanel").activeSelf());
    EXPECT_FALSE(Find("MenuPanel").activeSelf());
    EXPECT_EQ(Find("SplashBar").GetComponent<Image>()->fillAmount(), 0.0f);
}

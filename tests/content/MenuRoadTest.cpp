// The front-end roads through the shipped Loading and MainMenu scenes, driven headless and read
// back from the trace: launch, the menu, the mode selection, removed ads, failing ad tiers, no
// network, and the same run twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "engine/content/ContentPaths.h"
#include "support/EngineFixture.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// One run's trace, held twice: `lines` parsed for field searches, `raw` as the text that came
// back. Dump joins the raw text, so comparing two dumps also catches differences that parsing
// would hide, such as key order.
struct MenuTrace {
    std::vector<json> lines;
    std::vector<std::string> raw;
    int exitCode = 0;

    // Index of the first line at or after `from` holding every field of `fields`; -1 when none does.
    int Find(const json& fields, int from = 0) const {
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            bool all = true;
            // The line may hold other fields besides, so a pattern without a format matches ads of
            // any format. contains() guards the lookup, as indexing a const json object with a
            // missing key is undefined.
            for (const auto& [key, value] : fields.items()) all = all && lines[i].contains(key) && lines[i][key] == value;
            if (all) return i;
        }
        return -1;
    }
    int Count(const json& fields) const {
        int count = 0;
        // Each search restarts one line past the last match, or it would find the same line for
        // ever. With matches at 3 and 7 the searches start at 0, 4 and 8, the last gives -1 and
        // the count is 2.
        for (int at = Find(fields); at >= 0; at = Find(fields, at + 1)) ++count;
        return count;
    }
    double TimeAt(int index) const { return std::stod(lines.at(index).at("time").get<std::string>()); }
    std::string Dump() const {
        std::string text;
        for (const std::string& line : raw) text += line + "\n";
        return text;
    }
};

// Nothing is added to the script, so it must end the run itself, by a quit action or a button that
// quits. Bad JSON, in the script or in a trace line, throws and fails the test.
MenuTrace Play(const std::string& contentRoot, const std::string& dataDir, const char* script) {
    HeadlessRunOptions options;
    options.contentRoot = contentRoot;
    options.dataDir = dataDir;
    options.script = json::parse(script);
    options.log = [](const LogEntry&) {};
    const HeadlessRunResult result = RunHeadless(options);
    MenuTrace trace;
    trace.exitCode = result.exitCode;
    trace.raw = result.trace;
    for (const std::string& line : result.trace) trace.lines.push_back(json::parse(line));
    return trace;
}

// These builders give partial patterns for Find, Count and ExpectInOrder: a field left out is not
// checked. Ad picks by format, whatever the unit, and AdUnit by unit, whatever the format.
json Scene(const char* name) { return {{"kind", "scene"}, {"name", name}}; }
json Event(const char* id) { return {{"kind", "analytics"}, {"event", id}}; }
json Ad(const char* what, const char* format) { return {{"kind", "ad"}, {"do", what}, {"format", format}}; }
json AdUnit(const char* what, const char* unit) { return {{"kind", "ad"}, {"do", what}, {"unit", unit}}; }
json Pressed(const char* object) { return {{"kind", "button"}, {"object", object}, {"taken", true}}; }
json Errors() { return {{"kind", "log"}, {"level", "error"}}; }

// Each expectation is found after the one before it.
void ExpectInOrder(const MenuTrace& trace, const std::vector<json>& expected) {
    int at = 0;
    for (const json& fields : expected) {
        const int found = trace.Find(fields, at);
        // A fatal assertion leaves only this helper, not the calling test, so the checks after the
        // call still run.
        ASSERT_GE(found, 0) << "missing after line " << at << ": " << fields.dump() << "\n" << trace.Dump();
        // The next search starts on the matched line itself, so one line may meet two neighbouring
        // expectations if it holds the fields of both. Lines in between are ignored.
        at = found;
    }
}

// Launch, close the app-open ad of the splash, reach the menu, play.
constexpr const char* kLaunchAndPlay = R"({"actions": [
  {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "MainMenu", "timeout": 10},
  {"wait": 1, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
  {"do": "wait_scene", "scene": "GamePlay", "timeout": 15},
  {"wait": 0.5, "do": "quit"}]})";

// GoogleTest builds a new fixture for each test, so runs share saved data only when one test
// passes the same directory twice. `content` is the shipped directory itself; a test that edits
// content must copy it first.
class MenuRoadTest : public ::testing::Test {
protected:
    std::string content = ContentPaths::Root();
    TempDir data;
};
}  // namespace

// Checks the scenes without playing them. The problems are gathered in one string, so a failure
// prints all of them for that scene together.
TEST(MenuContentTest, ShippedLoadingAndMainMenuPassTheCheck) {
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, ContentPaths::Root());
    for (const char* scene : {"Loading", "MainMenu"}) {
        std::string problems;
        for (const ContentError& error : game.loader->Check(scene, *game.engine)) problems += error.Text() + "\n";
        EXPECT_EQ(problems, "") << scene;
    }
}

// The splash belongs to each launch: once per run, and again on the next launch with the same data.
TEST_F(MenuRoadTest, FirstLaunchShowsTheSplashOnceThenTheMenu) {
    for (int launch = 0; launch < 2; ++launch) {
        const MenuTrace trace = Play(content, data.path(), kLaunchAndPlay);
        ASSERT_EQ(trace.exitCode, 0) << "launch " << launch << "\n" << trace.Dump();
        EXPECT_EQ(trace.Find(Errors()), -1) << trace.Dump();
        ExpectInOrder(trace, {Scene("Loading"), Event("SplashScreen:Started"), Ad("request", "app-open"),
                              Ad("show", "app-open"), Scene("MainMenu"), Event("MainMenu:Started"),
                              {{"kind", "sound"}, {"do", "play"}, {"clip", "menu-music"}, {"loop", true}},
                              Ad("request", "banner"), Event("MainMenu:Clicked:StartBtn"),
                              {{"kind", "sound"}, {"clip", "button-play"}}, Pressed("Canvas/MainMenu/PlayBtn"),
                              Scene("Loading"), Scene("GamePlay")});
        // The ordered search proves only that a splash came; the counts prove that passing through
        // Loading a second time brings no other.
        EXPECT_EQ(trace.Count(Event("SplashScreen:Started")), 1) << "launch " << launch;
        EXPECT_EQ(trace.Count(Ad("show", "app-open")), 1) << "launch " << launch;
        // The sample units serve while the configuration's test switch is on; the app-open unit is its own.
        EXPECT_GE(trace.Find(AdUnit("request", "ca-app-pub-3940256099942544/6300978111")), 0);
        EXPECT_GE(trace.Find(AdUnit("request", "ca-app-pub-3940256099942544/9257395921")), 0);
    }
}

TEST_F(MenuRoadTest, AModeButtonStoresItsModeAndGoesOnThroughLoading) {
    // Only the campaign (mode 0) opens its first level on the start cinematic.
    const struct {
        const char* button;
        bool campaign;
    } cases[] = {{"Canvas/ModeSelection/Mode1Btn", true}, {"Canvas/ModeSelection/Mode2Btn", false}};
    for (const auto& c : cases) {
        TempDir fresh;
        const std::string script = std::string(R"({"actions": [
          {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"}, {"do": "wait_scene", "scene": "MainMenu"},
          {"do": "press", "target": ")") + c.button + R"("},
          {"do": "wait_scene", "scene": "Loading"}, {"do": "wait_scene", "scene": "MainMenu", "timeout": 10},
          {"do": "press", "target": "Canvas/MainMenu/PlayBtn"},
          {"do": "wait_scene", "scene": "GamePlay", "timeout": 15}, {"wait": 1, "do": "quit"}]})";
        const MenuTrace trace = Play(content, fresh.path(), script.c_str());
        ASSERT_EQ(trace.exitCode, 0) << c.button << "\n" << trace.Dump();
        // Before the first play the loading scene still leads back to the menu.
        ExpectInOrder(trace, {Scene("MainMenu"), {{"kind", "sound"}, {"clip", "button-play"}}, Pressed(c.button),
                              Scene("Loading"), Scene("MainMenu"), Scene("Loading"), Scene("GamePlay")});
        const int cinematic = trace.Find({{"kind", "activate"}, {"object", "Levels/Level0/StartCin"}});
        EXPECT_EQ(cinematic >= 0, c.campaign) << c.button;
    }
}

// Every menu button is bound to a live handler: the panels open, the links go out, the mode images
// fill one after the other into Loading, and the exit panel's yes ends the run.
TEST_F(MenuRoadTest, TheMenuButtonsReachTheirPanelsLinksAndModeImages) {
    // The script has no quit action: the press on the exit panel's YesBtn has to end the run. The
    // log action after it is a probe, reached only if the run goes on for another second.
    const MenuTrace trace = Play(content, data.path(), R"({"actions": [
      {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"}, {"do": "wait_scene", "scene": "MainMenu"},
      {"wait": 0.5, "do": "press", "target": "Canvas/MainMenu/SideButtons/SettingsBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/SettingsPanel/Mini/VibrationBtn"},
      {"do": "press", "target": "Canvas/SettingsPanel/Mini/BackBtn"},
      {"wait": 1, "do": "press", "target": "Canvas/MainMenu/SideButtons/RateUsBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/RateUsPanel/Box/YesBtn"},
      {"do": "press", "target": "Canvas/MainMenu/SideButtons/MoreAppsBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/MoreGamesPanel/Box/YesBtn"},
      {"do": "press", "target": "Canvas/MainMenu/SideButtons/PrivacyPolicyBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/PrivacyPanel/Box/YesBtn"},
      {"do": "press", "target": "Canvas/MainMenu/ModeImages/Mode0"},
      {"wait": 1.5, "do": "press", "target": "Canvas/MainMenu/ModeImages/Mode1"},
      {"wait": 1.5, "do": "press", "target": "Canvas/MainMenu/ModeImages/Mode2"},
      {"do": "wait_scene", "scene": "Loading"}, {"do": "wait_scene", "scene": "MainMenu", "timeout": 10},
      {"wait": 0.5, "do": "press", "target": "Canvas/MainMenu/SideButtons/ExitBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/ExitPanel/Box/YesBtn"},
      {"wait": 1, "do": "log", "text": "still running"}]})");
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    EXPECT_EQ(trace.Find(Errors()), -1) << trace.Dump();
    auto opened = [](const char* address) { return json{{"kind", "open"}, {"address", address}}; };
    auto shown = [](const char* object) { return json{{"kind", "activate"}, {"object", object}}; };
    ExpectInOrder(trace, {shown("Canvas/SettingsPanel"), shown("Canvas/SettingsPanel/Mini/VibrationBtn/On"),
                          {{"kind", "deactivate"}, {"object", "Canvas/SettingsPanel"}}, shown("Canvas/RateUsPanel"),
                          opened("https://escape-game.example/rate"), shown("Canvas/MoreGamesPanel"),
                          opened("https://escape-game.example/more-games"), shown("Canvas/PrivacyPanel"),
                          opened("https://escape-game.example/privacy"), shown("Canvas/MainMenu/ModeImages/Mode1"),
                          shown("Canvas/MainMenu/ModeImages/Mode2"), Scene("Loading"), Scene("MainMenu"),
                          shown("Canvas/ExitPanel")});
    EXPECT_EQ(trace.Find({{"kind", "log"}, {"text", "still running"}}), -1) << "the exit panel's yes quits";
}

TEST_F(MenuRoadTest, RemovedAdsAskForNoBannerRectangleOrInterstitial) {
    // The 6 s waits outlast the 5 s after which an interstitial is sought again, so a request made
    // late would still fall inside the run.
    const MenuTrace trace = Play(content, data.path(), R"({"actions": [
      {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"}, {"do": "wait_scene", "scene": "MainMenu"},
      {"wait": 1, "do": "call", "object": "MyPkgManager", "component": "MyPkgManager", "method": "RemoveAds"},
      {"do": "press", "target": "Canvas/MainMenu/SideButtons/ExitBtn"},
      {"wait": 0.5, "do": "press", "target": "Canvas/ExitPanel/Box/NoBtn"},
      {"wait": 6, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
      {"do": "wait_scene", "scene": "GamePlay", "timeout": 15}, {"wait": 6, "do": "quit"}]})");
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    // The menu may have asked for ads before the removal, so the stored preference marks the line
    // from which none may follow.
    const int removed = trace.Find({{"kind", "pref"}, {"key", "RemoveAds"}, {"value", 1}});
    ASSERT_GE(removed, 0) << trace.Dump();
    ASSERT_GE(trace.Find(Scene("GamePlay"), removed), 0) << trace.Dump();
    for (const char* format : {"banner", "interstitial"})
        EXPECT_EQ(trace.Find(Ad("request", format), removed), -1) << format << "\n" << trace.Dump();
    // An interstitial loaded before the removal would need no new request, so showing one is ruled
    // out separately.
    EXPECT_EQ(trace.Find(Ad("show", "interstitial"), removed), -1) << trace.Dump();
}

// With the configured units in use, failing tiers fall through to the next; an interstitial asked for
// with no tier loaded is sought again 5 s of real time later.
TEST_F(MenuRoadTest, FailingAdTiersFallThroughAndInterstitialsAreRetried) {
    // The configuration is edited in a copy, as the fixture's `content` is the shipped directory
    // that other tests read too.
    TempDir ownContent;
    fs::copy(content, ownContent.path(), fs::copy_options::recursive);
    const fs::path editor = fs::path(ownContent.path()) / "resources" / "AdEditor.json";
    // The temporary input stream closes at the end of this statement, before the same file is
    // opened for writing and thereby emptied.
    json config = json::parse(std::ifstream(editor));
    config["fields"]["isTest"] = false;
    std::ofstream(editor) << config.dump();

    // The low banner tier is left to succeed, so the banner chain ends in a show, while all three
    // interstitial tiers fail and leave nothing loaded when the menu asks for one.
    const MenuTrace trace = Play(ownContent.path(), data.path(), R"({"actions": [
      {"do": "ad_fail", "unit": "escape-banner-high"}, {"do": "ad_fail", "unit": "escape-banner-mid"},
      {"do": "ad_fail", "unit": "escape-interstitial-high"}, {"do": "ad_fail", "unit": "escape-interstitial-mid"},
      {"do": "ad_fail", "unit": "escape-interstitial-low"},
      {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"}, {"do": "wait_scene", "scene": "MainMenu"},
      {"wait": 1, "do": "call", "object": "MainMenuHandler", "component": "MainMenuHandler", "method": "ShowInterstitiasl"},
      {"wait": 6, "do": "quit"}]})");
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {AdUnit("request", "escape-banner-high"), AdUnit("failed", "escape-banner-high"),
                          AdUnit("request", "escape-banner-mid"), AdUnit("failed", "escape-banner-mid"),
                          AdUnit("request", "escape-banner-low"), AdUnit("show", "escape-banner-low")});
    ExpectInOrder(trace, {AdUnit("request", "escape-interstitial-high"), AdUnit("failed", "escape-interstitial-high"),
                          AdUnit("request", "escape-interstitial-mid"), AdUnit("failed", "escape-interstitial-mid"),
                          AdUnit("request", "escape-interstitial-low"), AdUnit("failed", "escape-interstitial-low")});
    const int asked = trace.Find({{"kind", "action"}, {"do", "call"}});
    // The high tier was already requested once earlier in the run, so the search begins at the
    // call to find the retry instead.
    const int retried = trace.Find(AdUnit("request", "escape-interstitial-high"), asked);
    ASSERT_GE(retried, 0) << trace.Dump();
    // Trace times are in seconds: a call at 4.00 accepts a retry from 8.95 to 9.05.
    EXPECT_NEAR(trace.TimeAt(retried) - trace.TimeAt(asked), 5, 0.05);
}

TEST_F(MenuRoadTest, OfflineEveryAdLoadFailsAndTheGameGoesOn) {
    // The network goes down as the first action. There is no wait_ad or ad_close here, as no
    // splash ad loads that could be closed.
    const MenuTrace trace = Play(content, data.path(), R"({"actions": [
      {"do": "network", "state": "offline"}, {"do": "wait_scene", "scene": "MainMenu", "timeout": 10},
      {"wait": 1, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
      {"do": "wait_scene", "scene": "GamePlay", "timeout": 15}, {"wait": 1, "do": "quit"}]})");
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    EXPECT_EQ(trace.Find(Errors()), -1) << trace.Dump();
    ExpectInOrder(trace, {Ad("failed", "banner"), Scene("MainMenu"), Event("MainMenu:Started"),
                          Pressed("Canvas/MainMenu/PlayBtn"), Scene("GamePlay")});
    // No format is given, so these two checks rule out every kind of ad.
    EXPECT_EQ(trace.Find({{"kind", "ad"}, {"do", "loaded"}}), -1) << trace.Dump();
    EXPECT_EQ(trace.Find({{"kind", "ad"}, {"do", "show"}}), -1) << trace.Dump();
}

TEST_F(MenuRoadTest, TheSameScriptGivesTheSameTraceTwice) {
    TempDir other;
    // The second run gets its own directory so that both start without saved data; sharing one
    // would let the first run's saves change the second.
    const MenuTrace first = Play(content, data.path(), kLaunchAndPlay);
    const MenuTrace second = Play(content, other.path(), kLaunchAndPlay);
    // Two runs that stopped early in the same way would also be equal, so one must be seen to
    // reach GamePlay.
    ASSERT_GE(first.Find(Scene("GamePlay")), 0) << first.Dump();
    EXPECT_EQ(first.Dump(), second.Dump());
}

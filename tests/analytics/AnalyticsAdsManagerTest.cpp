/*
 * Runs an AnalyticsAdsManager component against a newly installed AnalyticsSystem and checks what
 * arrives there: initialisation, events, platform settings and log lines. The fixture subscribes
 * to the system's listeners and copies the records into a vector, which the tests compare with
 * what they sent. A test configures a component through Manager and then steps the engine so that
 * its start-up runs. Tests that need a second engine call MakeEngine and then Install, because the
 * system and its listener belong to one engine. The secret key variable is process-wide, so the
 * fixture clears it around the tests.
 */
#include <cstdlib>

#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using Orvane_Studios::MyPkgManager;

class AnalyticsAdsManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A value inherited from the shell would count as a secret key, and the test for a missing
        // key would then find none missing.
        unsetenv(kAnalyticsSecretKeyVariable);
        Install();
    }
    void TearDown() override {
        // setenv outlives the test that called it, so the variable is removed here, also after an
        // ASSERT has ended the test body early.
        unsetenv(kAnalyticsSecretKeyVariable);
        EngineFixture::TearDown();
    }
    // Must follow MakeEngine, since the pointer and the listener are tied to the engine they were
    // made for. Emptying the events first keeps records of the previous engine out of the next
    // comparison.
    void Install() {
        events.clear();
        // The engine owns the system; the fixture keeps a borrowed pointer that is good only as
        // long as that engine.
        analytics = &engine->AddSystem(std::make_unique<AnalyticsSystem>(*engine, ""));
        analytics->eventListeners.push_back([this](const AnalyticsEventRecord& record) { events.push_back(record); });
    }
    // The fields are written after Add and before the caller's first Step, so start-up sees them.
    // The defaults give a complete pair of keys, and a test spells out only what it varies.
    AnalyticsAdsManager& Manager(bool integrated, const std::string& gameKey = "game-key",
                                 const std::string& secretKey = "secret-key") {
        AnalyticsAdsManager& manager = Add<AnalyticsAdsManager>(Object("Analytics"));
        manager.GameAnalyticsIntegrated = integrated;
        manager.GAGameKey = gameKey;
        manager.GASecretKey = secretKey;
        return manager;
    }
    // Keeps arrival order, so one comparison checks number, order and text together. Kind and
    // status are not covered.
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (const AnalyticsEventRecord& record : events) out.push_back(record.id);
        return out;
    }

    AnalyticsSystem* analytics = nullptr;
    std::vector<AnalyticsEventRecord> events;
};

TEST_F(AnalyticsAdsManagerTest, StartInitialisesTheSdkOnlyWhenIntegratedButAlwaysMarksItselfInitialised) {
    for (bool integrated : {true, false}) {
        // A second manager beside a living one is destroyed, so both passes get an engine of their
        // own.
        MakeEngine();
        Install();
        AnalyticsAdsManager& manager = Manager(integrated);
        Step();
        // The two flags differ when integrated is false: the system reports false while the
        // manager reports true. The manager's flag therefore does not tell whether the SDK runs.
        EXPECT_EQ(analytics->initialized(), integrated);
        EXPECT_TRUE(manager.initialized());
    }
}

TEST_F(AnalyticsAdsManagerTest, EveryDesignIdentifierOfTheGameIsForwardedUnchangedAndAcceptedByTheService) {
    const char* ids[] = {"SplashScreen:Started",
                         "MainMenu:Started",
                         "MainMenu:Clicked:StartBtn",
                         "MainMenu:Clicked:SettingsBtn",
                         "MainMenu:Clicked:SettingsClosed",
                         "MainMenu:Clicked:RateUsBtn",
                         "MainMenu:Opened:RateUs",
                         "MainMenu:Clicked:PrivacyPolicyBtn",
                         "MainMenu:Opened:PrivacyPolicy",
                         "MainMenu:Clicked:MoreGamesBtn",
                         "MainMenu:Opened:MoreApps",
                         "MainMenu:Clicked:GameExitBtn",
                         "Gameplay:Started",
                         "Gameplay:Level_0:Started",
                         "Gameplay:Level_12:Completed",
                         "Gameplay:Level_19:Requested",
                         "Gameplay:Level_7:HomeBtnClicked"};
    // Integration is off, so forwarding design events must not depend on it.
    AnalyticsAdsManager& manager = Manager(false);
    Step();
    for (const char* id : ids) manager.SendDesignEvent(id);
    manager.SendDesignEvent("");  // dropped silently
    // Eighteen calls were made and seventeen records are expected, in the order sent.
    EXPECT_EQ(Ids(), std::vector<std::string>(std::begin(ids), std::end(ids)));
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}

TEST_F(AnalyticsAdsManagerTest, ProgressionTextsHaveASpaceAfterTheUnderscoreAndTheLabelIsKept) {
    struct Case {
        // A member pointer lets one loop drive the three operations. They take a std::string by
        // value, so the label converts at the call.
        void (MyPkgManager::*operation)(std::string);
        const char* label;
        ProgressionStatus status;
        const char* text;
    };
    const Case cases[] = {{&MyPkgManager::levelstrt, "3", ProgressionStatus::Start, "LevelStart_ 3"},
                          {&MyPkgManager::levelComplete, "7", ProgressionStatus::Complete, "LevelComplete_ 7"},
                          {&MyPkgManager::levelFailed, "5", ProgressionStatus::Fail, "LevelFail_ 5"}};
    MyPkgManager& facade = Add<MyPkgManager>(Object("Ads"));
    for (const Case& c : cases) {
        events.clear();
        (facade.*c.operation)(c.label);
        // Stops here on an empty vector, because the checks below index element 0.
        ASSERT_EQ(events.size(), 1u) << c.text;
        EXPECT_EQ(events[0].kind, AnalyticsEventKind::Progression);
        EXPECT_EQ(events[0].status, c.status);
        EXPECT_EQ(events[0].id, c.text);
        // The preference holds the bare label: "3" is stored as "3" while the event text reads
        // "LevelStart_ 3".
        EXPECT_EQ(Preferences::GetString("level"), c.label);
    }
}

TEST_F(AnalyticsAdsManagerTest, KeysAreCheckedOnlyWhenTheSdkIsIntegrated) {
    struct Case {
        bool integrated;
        const char* gameKey;
        const char* secretKey;
        const char* secretSetting;  // nullptr: not set
        bool complete;
    };
    // With integration off, empty keys pass. With it on, a missing game key fails, while a missing
    // secret key is made good by a non-empty setting; an empty setting counts as none.
    const Case cases[] = {{false, "", "", nullptr, true},       {true, "g", "s", nullptr, true},
                          {true, "", "s", nullptr, false},      {true, "g", "", nullptr, false},
                          {true, "g", "", "from-setting", true}, {true, "g", "", "", false}};
    for (const Case& c : cases) {
        // The final 1 overwrites an existing value. Without it the last case would still read
        // "from-setting" and come out complete.
        if (c.secretSetting) setenv(kAnalyticsSecretKeyVariable, c.secretSetting, 1);
        else unsetenv(kAnalyticsSecretKeyVariable);
        // No Step has run, so the check has to work on a manager that has not started.
        EXPECT_EQ(Manager(c.integrated, c.gameKey, c.secretKey).CheckNullValues(), c.complete)
            << c.integrated << " '" << c.gameKey << "' '" << c.secretKey << "'";
    }
}

TEST_F(AnalyticsAdsManagerTest, PopulatingWithAMissingKeyOnlyWritesTheError) {
    AnalyticsAdsManager& manager = Manager(true, "game-key", "");
    // Put in beforehand so that the count at the end would show the entry being cleared.
    analytics->settings().AddPlatform(AnalyticsPlatform::Android);
    log.clear();
    manager.PopulateAll();
    EXPECT_EQ(Messages(LogLevel::Error),
              std::vector<std::string>{"Please check if the required values are filled properly and try again!"});
    EXPECT_TRUE(Messages(LogLevel::Message).empty());
    EXPECT_EQ(analytics->settings().platforms.size(), 1u);
}

TEST_F(AnalyticsAdsManagerTest, PopulatingWritesThePlatformKeysAndVersionAtEntryZero) {
    struct Case {
        Platform platform;
        AnalyticsPlatform expected;
        bool managerObjectInScene;
    };
    const Case cases[] = {{Platform::iOS, AnalyticsPlatform::IPhone, false},
                          {Platform::Android, AnalyticsPlatform::Android, true}};
    for (const Case& c : cases) {
        MakeEngine();
        Install();
        log.clear();
        // Two entries go in, Android first, and one must remain. In the iOS case entry 0 has to
        // become IPhone, so a leftover Android entry would fail.
        analytics->settings().AddPlatform(AnalyticsPlatform::Android);
        analytics->settings().AddPlatform(AnalyticsPlatform::IPhone);
        if (c.managerObjectInScene) Object("GameAnalytics");
        AnalyticsAdsManager& manager = Manager(true, "game-key", "secret-key");
        manager.PlatformType = c.platform;
        manager.PopulateAll();
        const auto& platforms = analytics->settings().platforms;
        ASSERT_EQ(platforms.size(), 1u);
        EXPECT_EQ(platforms[0].platform, c.expected);
        EXPECT_EQ(platforms[0].gameKey, "game-key");
        EXPECT_EQ(platforms[0].secretKey, "secret-key");
        EXPECT_EQ(platforms[0].build, "0.1.0");
        // The prefab message is expected exactly when no object named "GameAnalytics" was there
        // before.
        EXPECT_EQ(Logged("Game Analytics prefab placed in the scene!"), !c.managerObjectInScene);
        EXPECT_TRUE(Logged("Game Analytics settings updated!"));
    }
}

TEST_F(AnalyticsAdsManagerTest, WithoutTheSdkPopulatingChangesNothingButEventsStillFlow) {
    AnalyticsAdsManager& manager = Manager(false, "", "");
    analytics->settings().AddPlatform(AnalyticsPlatform::Android);
    manager.PopulateAll();
    manager.InitializeGameAnalytics();
    manager.SendDesignEvent("MainMenu:Started");
    EXPECT_EQ(analytics->settings().platforms.size(), 1u);
    EXPECT_FALSE(analytics->initialized());
    // Both success texts of the populating test begin with these words.
    EXPECT_FALSE(Logged("Game Analytics"));
    EXPECT_EQ(Ids(), std::vector<std::string>{"MainMenu:Started"});
}

TEST_F(AnalyticsAdsManagerTest, TheSecretKeyNeverReachesTheLogAndCanComeFromTheSetting) {
    const std::string secret = "content-secret-1234";
    AnalyticsAdsManager& manager = Manager(true, "game-key", secret);
    manager.PopulateAll();
    manager.InitializeGameAnalytics();
    manager.SendDesignEvent("MainMenu:Started");
    for (const LogEntry& entry : log) EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;

    // Left out of content, the key comes from the SDK's setting and the game never holds it.
    MakeEngine();
    Install();
    // Set after Install has built the system, so the key must be read later than construction.
    setenv(kAnalyticsSecretKeyVariable, "setting-secret-5678", 1);
    AnalyticsAdsManager& keyless = Manager(true, "game-key", "");
    keyless.PopulateAll();
    // Populating succeeds on the strength of the setting, yet the key is not copied into the
    // settings entry. at() throws if there is no entry, where [] would be undefined.
    EXPECT_TRUE(analytics->settings().platforms.at(0).secretKey.empty());
    Step();
    EXPECT_TRUE(analytics->hasSecretKey());
    for (const LogEntry& entry : log) EXPECT_EQ(entry.text.find("setting-secret"), std::string::npos) << entry.text;
}

TEST_F(AnalyticsAdsManagerTest, ALaterAnalyticsObjectIsDestroyedAtOnceAndSendsNothing) {
    AnalyticsAdsManager& first = Manager(true);
    // Lets the first manager register itself before the second one is added.
    Step();
    GameObject& later = Object("Later analytics");
    Add<AnalyticsAdsManager>(later).GameAnalyticsIntegrated = true;
    Step();
    EXPECT_EQ(AnalyticsAdsManager::instance.Get(), &first);
    // The whole object is gone, not just its component.
    EXPECT_EQ(engine->Find("Later analytics"), nullptr);
    AnalyticsAdsManager::instance->SendDesignEvent("Gameplay:Started");
    EXPECT_EQ(Ids(), std::vector<std::string>{"Gameplay:Started"});
}

TEST_F(AnalyticsAdsManagerTest, HidingTheGameStopsGameTimeAndShowingItRestartsIt) {
    AnalyticsAdsManager& manager = Manager(false);
    // The handler is found by its name at run time, so renaming it compiles and fails on the next
    // line.
    const MethodInfo* handler = manager.Type().FindMethod("OnHideUnity");
    ASSERT_NE(handler, nullptr);
    MethodArgument shown;
    shown.kind = ArgumentKind::Bool;
    // Hiding comes first: if time already ran at 1, showing first could pass with a handler that
    // did nothing.
    for (bool isGameShown : {false, true}) {
        shown.b = isGameShown;
        handler->invoke(manager, shown);
        EXPECT_EQ(Time::timeScale(), isGameShown ? 1.0f : 0.0f);
    }
}

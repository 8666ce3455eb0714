/*
 * Checks the application calls that reach outside the game or change its state. Addresses go
 * through OpenURL to an opener that records instead of launching anything, so both the answer and
 * the effect can be compared. The second test sets state and reads it back, ending with a quit
 * that stops the frame loop.
 */
#include "support/EngineFixture.h"

#include "platform/Application.h"

TEST_F(EngineFixture, OnlyWebAndMarketAddressesAreOpened) {
    // `accepted` is what OpenURL returns and `opened` is whether the address reached the opener.
    // They differ for the market address, which is accepted but only logged.
    struct Case { const char* address; bool accepted; bool opened; };
    const Case cases[] = {
        {"https://example.org/privacy", true, true},
        {"http://example.org", true, true},
        {"HTTPS://EXAMPLE.ORG", true, true},
        {"market://details?id=com.escape.game", true, false},  // logged: no store on a desktop
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"https://example.org/a b", false, false},
        {"https://example.org/\n--help", false, false},
        {"; rm -rf ~", false, false},
        {"", false, false},
    };
    // A cast to a reference throws if the engine holds another kind of opener, so the test fails
    // here before any address is handed to it.
    auto& opener = dynamic_cast<RecordingUrlOpener&>(engine->urlOpener());
    for (const Case& c : cases) {
        opener.opened.clear();
        EXPECT_EQ(Application::OpenURL(c.address), c.accepted) << c.address;
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
    EXPECT_TRUE(Logged("Store page requested: market://details?id=com.escape.game"));
    EXPECT_TRUE(Logged("file:///etc/passwd", LogLevel::Warning));
}

TEST_F(EngineFixture, ApplicationStateIsSettable) {
    EXPECT_EQ(Application::identifier(), "com.escape.game");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetCursorLocked(false);
    EXPECT_FALSE(Application::cursorLocked());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    const int before = engine->frameCount();
    Step(5);
    EXPECT_EQ(engine->frameCount(), before);  // a quit game runs no more frames
}

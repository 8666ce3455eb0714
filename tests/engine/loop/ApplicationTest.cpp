/*
 * Tests the application-wide state and the path an address takes from Application::OpenURL to the
 * program that opens it. The fixture's engine starts with a recording opener, so the acceptance
 * rules are checked without launching anything; other tests use DesktopUrlOpener to start real
 * child processes. These cover the environment and arguments handed over, the reaping of the
 * child, and the reason logged when a start fails.
 */
#include "support/EngineFixture.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/loop/UrlOpener.h"
#include "platform/Application.h"

TEST_F(EngineFixture, OnlyWebAndMarketAddressesAreOpened) {
    struct Case { const char* address; bool accepted; bool opened; };
    // Accepted and opened differ for the market address: OpenURL returns true and logs the
    // request, but the opener is not called. The upper-case row shows that the scheme is matched
    // without regard to case.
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
    // A cast to a reference throws if the fixture installs another kind of opener, so the test
    // cannot go on with a null recorder.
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

TEST(UrlOpener, TheOpenerSeesOnlyTheEnvironmentItNeeds) {
    const char* environment[] = {"PATH=/usr/bin", "HOME=/home/p", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0",
                                 "XAUTHORITY=/x", "XDG_RUNTIME_DIR=/run/user/1", "DBUS_SESSION_BUS_ADDRESS=unix:path=/b",
                                 "LANG=C.UTF-8", "LC_ALL=C", "BROWSER=firefox",
                                 "ESCAPE_ANALYTICS_SECRET_KEY=s3cret", "ESCAPE_ANALYTICS_GAME_KEY=g", "LD_PRELOAD=/evil.so",
                                 "PATHX=1", "XDG", "HOMEWARD=1", nullptr};
    // Names are compared whole, up to the "=": PATHX and HOMEWARD are dropped though they begin
    // like kept names, and so is XDG, which has no "=". Kept entries stay in their original order.
    EXPECT_EQ(OpenerEnvironment(environment),
              (std::vector<std::string>{"PATH=/usr/bin", "HOME=/home/p", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0",
                                        "XAUTHORITY=/x", "XDG_RUNTIME_DIR=/run/user/1",
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=/b", "LANG=C.UTF-8", "LC_ALL=C",
                                        "BROWSER=firefox"}));
}

namespace {
// WNOWAIT leaves an exited child waitable, so asking does not reap it and spoil the result. With
// WNOHANG the call also succeeds when no child has exited, leaving the process id at 0, which is
// why that field is cleared first and tested.
bool HasUnreapedChild() {
    siginfo_t info{};
    info.si_pid = 0;
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}
}  // namespace

// A stand-in opener records what it was given: the address as one argument, no secret in its
// environment, and it is reaped once it exits.
TEST(UrlOpener, TheDesktopOpenerPassesTheAddressAloneAndReapsItsChild) {
    TempDir dir;
    const std::string script = dir.path() + "/opener", seen = dir.path() + "/seen";
    // The script writes to a ".part" file and renames it when complete, so once the final name
    // exists its content is whole. The temporary stream closes at the end of the statement, before
    // the script is run.
    std::ofstream(script) << "#!/bin/sh\n{ printf '%s\\n' \"$#\" \"$1\"; env; } > '" << seen << ".part'\nmv '" << seen
                          << ".part' '" << seen << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("ESCAPE_ANALYTICS_SECRET_KEY", "s3cret-value", 1);
    DesktopUrlOpener opener(script);
    std::string failure;
    // A shell would treat the "&" and "$(id)" specially, so finding them unchanged shows that the
    // address was passed directly as an argument.
    const bool opened = opener.Open("https://example.org/?a=1&b=$(id)", failure);
    // Cleared before the assertion, which may leave the test early and would otherwise let the
    // variable reach later tests.
    unsetenv("ESCAPE_ANALYTICS_SECRET_KEY");
    ASSERT_TRUE(opened) << failure;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Takes the first two lines, the argument count and the first argument. If the file is missing
    // the text is empty, the positions wrap round to 0 and the comparison fails without throwing.
    EXPECT_EQ(text.substr(0, text.find("\n", text.find('\n') + 1) + 1), "1\nhttps://example.org/?a=1&b=$(id)\n");
    EXPECT_EQ(text.find("s3cret-value"), std::string::npos);
    // Shows that the environment really was captured; without it, the missing secret could just
    // mean an empty listing.
    EXPECT_NE(text.find("PATH="), std::string::npos);
    while (HasUnreapedChild() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(HasUnreapedChild());
}

TEST_F(EngineFixture, AnOpenerThatCannotStartIsAFailureWithItsReason) {
    engine->SetUrlOpener(std::make_unique<DesktopUrlOpener>("/nonexistent/opener"));
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_TRUE(Logged("OpenURL failed for 'https://example.org': could not start /nonexistent/opener: No such file",
                       LogLevel::Warning));
    engine->SetUrlOpener(std::make_unique<DesktopUrlOpener>("true"));
    // The program "true" starts normally, so the length alone causes this failure: 200000 bytes
    // exceed the 131072 Linux usually allows for a single argument.
    EXPECT_FALSE(Application::OpenURL("https://example.org/" + std::string(200000, 'a')));
    EXPECT_TRUE(Logged("Argument list too long", LogLevel::Warning));
}

TEST_F(EngineFixture, RefusedAddressesAreLoggedOnOneLineWithControlCharactersEscaped) {
    EXPECT_FALSE(Application::OpenURL("x\n[frame 1] error Forged line\x1b[2J"));
    EXPECT_TRUE(Logged("OpenURL refused 'x\\n[frame 1] error Forged line\\x1b[2J'", LogLevel::Warning));
    // Goes through the whole log, so a raw newline or escape character in another entry would be
    // caught too.
    for (const LogEntry& entry : log)
        for (char c : entry.text) EXPECT_FALSE(c == '\n' || c == '\x1b') << entry.text;
}

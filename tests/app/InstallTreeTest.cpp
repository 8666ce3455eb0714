/*
 * Installs the built program into a temporary prefix and runs the installed binary through a
 * shell, checking the files laid out, the content it finds and how it fails without any. The
 * install happens once for the whole suite, and its prefix and result are shared. Each test
 * therefore asserts first that the install succeeded, showing its output if not.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
// The code stays -1 when the command could not be started, and is set to -1 when it did not exit
// normally.
struct Output {
    int code = -1;
    std::string text;
};

// Runs a shell command from "/", away from the source tree, with no content folder in the environment.
Output RunFromRoot(const std::string& command) {
    Output out;
    // The shell splits the command at spaces, which is why callers put paths in quotes. Error
    // output is joined to normal output, so messages can be searched for in one text.
    FILE* pipe = ::popen(("cd / && env -u ESCAPE_CONTENT_DIR " + command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out.text += buffer.data();
    // pclose waits for the command and returns a wait status, from which the exit code has to be
    // unpacked.
    const int status = ::pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempDir();
        install_ = RunFromRoot("cmake --install '" + std::string(ESCAPE_BINARY_DIR) + "' --prefix '" + prefix_->path() + "'");
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    static std::string Escape() { return prefix_->path() + "/bin/escape"; }
    static TempDir* prefix_;
    static Output install_;
};
TempDir* InstallTree::prefix_ = nullptr;
Output InstallTree::install_;
}  // namespace

TEST_F(InstallTree, LaysOutTheBinaryContentAndDesktopFiles) {
    ASSERT_EQ(install_.code, 0) << install_.text;
    for (const char* path : {"bin/escape", "share/escape/scenes/Loading.json", "share/escape/sounds/pick.wav",
                             "share/applications/escape.desktop", "share/metainfo/com.escape.game.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix_->path() + "/" + path)) << path;
}

TEST_F(InstallTree, TheInstalledBinaryPlaysAndChecksItsOwnContent) {
    ASSERT_EQ(install_.code, 0) << install_.text;
    const Output version = RunFromRoot("'" + Escape() + "' --version");
    EXPECT_EQ(version.code, 0);
    // The content must be the installed copy, found although the command runs from "/".
    EXPECT_NE(version.text.find("content: " + prefix_->path() + "/share/escape"), std::string::npos)
        << version.text;
    const Output check = RunFromRoot("'" + Escape() + "' check");
    EXPECT_EQ(check.code, 0) << check.text;
    EXPECT_NE(check.text.find(prefix_->path()), std::string::npos) << check.text;
    const Output tour = RunFromRoot("'" + Escape() + "' demo");
    EXPECT_EQ(tour.code, 0) << tour.text;
    EXPECT_NE(tour.text.find("ran "), std::string::npos) << tour.text;
}

TEST_F(InstallTree, ABinaryWithoutContentSaysWhereItLookedAndFails) {
    ASSERT_EQ(install_.code, 0) << install_.text;
    TempDir lone;
    fs::create_directories(lone.path() + "/bin");
    // Only the binary is copied, so there is no share/escape folder next to its bin folder.
    fs::copy_file(Escape(), lone.path() + "/bin/escape");
    // The empty entry starts the game itself; each way in has to fail with the same message.
    for (const char* command : {"", " check", " demo", " autoplay"}) {
        const Output run = RunFromRoot("'" + lone.path() + "/bin/escape'" + command + " --headless");
        EXPECT_EQ(run.code, 1) << command << ": " << run.text;
        EXPECT_NE(run.text.find("no game content found"), std::string::npos) << run.text;
        // The folder named follows the binary's new place, not the prefix it was installed to.
        EXPECT_NE(run.text.find(lone.path() + "/share/escape"), std::string::npos) << run.text;
    }
}

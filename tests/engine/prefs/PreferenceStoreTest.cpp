/*
 * Stores preferences, replaces the engine by a new one on the same directory and checks what comes
 * back. Other tests read the file directly, to see that changes are written without a call to Save
 * and that a damaged file is put aside. Each test gets its own temporary directory.
 */
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Preferences.h"

class PreferenceStoreTest : public EngineFixture {
protected:
    // Also makes the first engine of a test, the one that ties the store to the temporary
    // directory. Anything set earlier can reach the new engine only through the files there.
    void Restart() {
        EngineOptions options;
        options.dataDir = dir.path();
        MakeEngine(options);
    }
    std::string File() const { return dir.path() + "/preferences.json"; }
    TempDir dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartOfTheEngine) {
    Restart();
    Preferences::SetInt("CurrentLevel", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("sounds_settings_key", "False");
    // Save was not called, so the values must survive without it. The defaults asked for below
    // differ from the stored values and would give a loss away.
    Restart();
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1), 0.25f);
    EXPECT_EQ(Preferences::GetString("sounds_settings_key", "True"), "False");
}

TEST_F(PreferenceStoreTest, AKeyStoredAsAnotherTypeReadsAsTheDefault) {
    Restart();
    Preferences::SetString("attack", "1");
    // The text "1" is not converted to a number; the caller's default comes back.
    EXPECT_EQ(Preferences::GetInt("attack", 42), 42);
    EXPECT_EQ(Preferences::GetFloat("attack", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(Preferences::HasKey("attack"));
    Preferences::DeleteKey("attack");
    EXPECT_FALSE(Preferences::HasKey("attack"));
}

TEST_F(PreferenceStoreTest, ChangesReachTheDiskWithinASecondWithoutAnExplicitSave) {
    Restart();
    Preferences::SetInt("LevelsCompletedMode1", 3);
    // Real time counts here, so the loop keeps stepping the engine and sleeps briefly between
    // frames. It may also end by running out of time, hence the check after it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!std::filesystem::exists(File()) && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(File()));
    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LevelsCompletedMode1"), std::string::npos);
}

TEST_F(PreferenceStoreTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
    {
        // The inner scope closes the stream, so the text is on disk before the engine reads it.
        std::ofstream out(File());
        out << "{\"CurrentLevel\": {\"int\": 4}, broken";
    }
    Restart();
    // Even the entry before the damage is not rescued: the answer is 0, not 4.
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 0);
    EXPECT_TRUE(Logged("preferences.json", LogLevel::Warning));
    EXPECT_TRUE(std::filesystem::exists(File() + ".corrupt"));
    std::ifstream kept(File() + ".corrupt");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("broken"), std::string::npos);

    Preferences::SetInt("CurrentLevel", 2);
    Preferences::Save();
    Restart();
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 2);
    EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));
}

/*
 * Checks how preferences are stored, reloaded and recovered, mostly through the static Preferences
 * calls of an engine whose data folder is temporary. Replacing the engine over the same folder
 * makes the next reads come from the file, so a test plants or damages that file first and
 * restarts afterwards. Warnings are looked up in the fixture's log. One test skips the engine and
 * opens several PreferenceStore objects on the same path from different threads.
 */
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <atomic>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"

#include "platform/Preferences.h"

// GoogleTest makes a new fixture object for each test, so each one gets its own folder and no file
// is carried over from another.
class PreferenceStoreTest : public EngineFixture {
protected:
    // Replaces the running engine with one on the same folder. Values set earlier can only come
    // back through the file.
    void Restart() {
        EngineOptions options;
        options.dataDir = dir.path();
        MakeEngine(options);
    }
    std::string File() const { return dir.path() + "/preferences.json"; }
    TempDir dir;
};

// No Save is called before the second Restart, so replacing the engine has to write pending
// changes. The defaults passed to the reads differ from the stored values, so a lost value can't
// pass unnoticed.
TEST_F(PreferenceStoreTest, ValuesSurviveARestartOfTheEngine) {
    Restart();
    Preferences::SetInt("CurrentLevel", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("sounds_settings_key", "False");
    Restart();
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1), 0.25f);
    EXPECT_EQ(Preferences::GetString("sounds_settings_key", "True"), "False");
}

TEST_F(PreferenceStoreTest, AKeyStoredAsAnotherTypeReadsAsTheDefault) {
    Restart();
    Preferences::SetString("attack", "1");
    // The text "1" is not converted to a number: the read gives the default 42, and the key stays
    // stored, as HasKey shows below.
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Each pass runs a frame and then sleeps 20 ms of real time, so the wait is at most about 50
    // passes and ends as soon as the file appears.
    while (!std::filesystem::exists(File()) && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An assertion that stops the test here keeps the read below from running on a file that
    // doesn't exist.
    ASSERT_TRUE(std::filesystem::exists(File()));
    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LevelsCompletedMode1"), std::string::npos);
}

TEST_F(PreferenceStoreTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
    {
        // The inner scope closes the stream, so the text is on disk before the engine loads it.
        // The entry for CurrentLevel looks complete, yet the read gives 0: nothing is salvaged
        // from a file that doesn't parse as a whole.
        std::ofstream out(File());
        out << "{\"CurrentLevel\": {\"int\": 4}, broken";
    }
    Restart();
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

namespace {
// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a missing copy
// shows up as a failed comparison.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// Each unreadable entry costs only itself; the file as it was is kept for inspection.
TEST_F(PreferenceStoreTest, BadEntriesAreRefusedOneByOneAndTheRestKept) {
    // The unnamed stream closes at the end of this statement, before Restart reads the file. The
    // two whole numbers lie just outside 32 bits: 4294967308 is 2^32 + 12 and would wrap to 12,
    // and -2147483649 is one below the lowest int. 1e300 fits a double but not a float.
    std::ofstream(File()) << R"({"CurrentLevel": {"int": 4}, "volume": {"float": 0.5}, "name": {"string": "x"},
        "big": {"int": 4294967308}, "low": {"int": -2147483649}, "nan": {"float": null}, "huge": {"float": 1e300},
        "typed": {"int": "3"}, "shape": 5, "two": {"int": 1, "float": 2}, "kind": {"double": 1}})";
    Restart();
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 0), 0.5f);
    EXPECT_EQ(Preferences::GetString("name", ""), "x");
    for (const char* key : {"big", "low", "nan", "huge", "typed", "shape", "two", "kind"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
        EXPECT_TRUE(Logged(std::string("'") + key + "'", LogLevel::Warning)) << key;
    }
    EXPECT_TRUE(Logged("'big' int is out of the 32-bit range", LogLevel::Warning));
    EXPECT_TRUE(Logged("'huge' float is out of range", LogLevel::Warning));
    EXPECT_NE(Slurp(File() + ".corrupt").find("4294967308"), std::string::npos);
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
    // From the second pass on, the text is planted while the previous engine still runs. Nothing
    // was set in that engine, so it must leave the file alone when it is replaced.
    for (const char* text : {"first broken", "second broken", "third broken"}) {
        std::ofstream(File()) << text;
        Restart();
    }
    EXPECT_EQ(Slurp(File() + ".corrupt"), "first broken");
    EXPECT_EQ(Slurp(File() + ".corrupt.1"), "second broken");
    EXPECT_EQ(Slurp(File() + ".corrupt.2"), "third broken");
    EXPECT_TRUE(Logged("kept as '" + File() + ".corrupt.2'", LogLevel::Warning));
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
    Restart();
    Preferences::SetFloat("volume", 0.75f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        Preferences::SetFloat("volume", bad);
    // JSON has no form for NaN or infinity, so they are turned away when set, before they can
    // reach the file.
    EXPECT_TRUE(Logged("Preference 'volume' not set", LogLevel::Warning));
    Preferences::SetInt("CurrentLevel", 3);
    Preferences::Save();
    Restart();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 3);
}

// A link planted where a temporary file might go is never followed, and the save still lands.
TEST_F(PreferenceStoreTest, ASaveNeverWritesThroughAPlantedLink) {
    const std::string victim = dir.path() + "/victim.txt";
    std::ofstream(victim) << "keep me";
    std::filesystem::create_symlink(victim, File() + ".tmp");
    Restart();
    Preferences::SetInt("CurrentLevel", 5);
    Preferences::Save();
    EXPECT_EQ(Slurp(victim), "keep me");
    Restart();
    EXPECT_EQ(Preferences::GetInt("CurrentLevel", 0), 5);
    // Counts leftovers whose name has something after ".tmp.". The planted link ends in ".tmp"
    // without a further dot, so it isn't counted.
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        temporaries += entry.path().filename().string().find(".tmp.") != std::string::npos;
    EXPECT_EQ(temporaries, 0u);
}

// Instances saving at once each use their own temporary file, so every save lands whole.
TEST_F(PreferenceStoreTest, ConcurrentSavesNeverFailOrLeaveAHalfFile) {
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        savers.emplace_back([&, t] {
            PreferenceStore store(File(), [](const std::string&) {});
            for (int i = 0; i < 50; ++i) {
                store.Set("writer" + std::to_string(t), i);
                if (!store.Save()) ++failures;
            }
        });
    for (std::thread& saver : savers) saver.join();
    EXPECT_EQ(failures.load(), 0);
    // Any complaint while loading becomes a test failure here. Which store saved last is not
    // known, so only a non-empty result is checked.
    const PreferenceStore reread(File(), [](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_FALSE(reread.values().empty());
}

// A save that fails in a folder whose name is not UTF-8 is a warning whose text is still valid UTF-8,
// so the run's trace (JSON lines) can record it instead of the run aborting.
TEST_F(PreferenceStoreTest, AFailedSaveUnderANonUtf8FolderIsReportedAsText) {
    // The byte 0xe9 followed by a slash is not valid UTF-8. An ordinary file stands at this path,
    // so no folder can be made beneath it and the save has to fail.
    const std::string blocker = dir.path() + "/caf\xe9";
    std::ofstream(blocker) << "a file where the data folder should be";
    EngineOptions options;
    options.dataDir = blocker + "/data";
    MakeEngine(options);
    Preferences::SetInt("CurrentLevel", 2);
    Preferences::Save();
    EXPECT_TRUE(Logged("Could not save preferences to '" + dir.path() + "/caf\\xe9/data/preferences.json'", LogLevel::Warning));
    // nlohmann::json throws from dump when a string is not valid UTF-8, so the log text must carry
    // the byte escaped, as the four characters \xe9.
    for (const LogEntry& entry : log) EXPECT_NO_THROW(nlohmann::json(entry.text).dump()) << entry.text;
}

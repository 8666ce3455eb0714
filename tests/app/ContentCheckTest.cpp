/*
 * Runs CheckContent over the shipped content, which must give no problems, and over a scratch copy
 * damaged on purpose, where each damage must give exactly one. A report keeps problems apart from
 * notes: a missing bake is only noted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/ContentCheck.h"
#include "engine/content/ContentPaths.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
// Matches part of a message, so a test can pin the file and the reason without the rest of the
// text.
bool Mentions(const ContentReport& report, const std::string& fragment) {
    for (const std::string& problem : report.problems)
        if (problem.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(ContentCheck, ShippedContentIsClean) {
    const ContentReport report = CheckContent(ContentPaths::Root());
    for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
    // Only notes about bakes count as failures here; other notes may appear.
    for (const std::string& note : report.notes)
        if (note.find(".scenebake") != std::string::npos) ADD_FAILURE() << note;
    EXPECT_EQ(report.scenes, 3);
    EXPECT_GT(report.prefabs, 0);
    EXPECT_GT(report.resources, 0);
}

TEST(ContentCheck, ListsEveryBrokenFileOfACopy) {
    TempDir copy;
    for (const char* folder : {"scenes", "prefabs", "resources", "sounds", "models", "textures"})
        if (fs::exists(ContentPaths::Root() + "/" + folder))
            fs::copy(ContentPaths::Root() + "/" + folder, copy.path() + "/" + folder, fs::copy_options::recursive);
    // One scene of the three goes, which leaves two to be noted below for their missing bakes.
    fs::remove(copy.path() + "/scenes/MainMenu.json");
    std::ofstream(copy.path() + "/resources/Broken.json") << "{ not json";
    std::ofstream(copy.path() + "/prefabs/Ghost.json") << R"({"name": "Ghost", "components": [{"type": "Phantom"}]})";
    const ContentReport report = CheckContent(copy.path());
    EXPECT_TRUE(Mentions(report, "scenes/MainMenu.json: missing"));
    EXPECT_TRUE(Mentions(report, "resources/Broken.json: is not valid JSON"));
    EXPECT_TRUE(Mentions(report, "prefabs/Ghost.json: Ghost: Phantom: unknown component 'Phantom'"));
    // Three damages, three problems: none is listed twice or sets off another.
    EXPECT_EQ(report.problems.size(), 3u);
    // The copy has no bakes: each scene is noted, and still loads from its files.
    EXPECT_EQ(std::count_if(report.notes.begin(), report.notes.end(),
                            [](const std::string& note) { return note.find("scenebake: missing") != std::string::npos; }),
              2);
    // Clips are checked against the copy's own sounds folder.
    fs::remove_all(copy.path() + "/sounds");
    // Checked afresh, because `report` was made while the sounds were still there.
    EXPECT_TRUE(Mentions(CheckContent(copy.path()), "AudioClipsSource.GenericButtonClip: no AudioClip named"));
}

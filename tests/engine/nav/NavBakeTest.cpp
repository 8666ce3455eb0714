/*
 * Tests when a level's navigation mesh is baked afresh and when it comes from memory or from a
 * bake file on disk. Load puts up a new engine over the same scratch folder, so a file written by
 * one engine is found by the next. The scene builder reads wallX at each load, so changing it
 * gives another geometry without registering the scene again. The tests change wallX or the file's
 * bytes, load once more, and then check lastSource, the log and the path round the wall.
 */
#include <filesystem>
#include <fstream>

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Collider.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

// The level scene: a 20 m floor and a wall across it at `wallX`, with a bake folder in a scratch dir.
class NavBakeTest : public EngineFixture {
protected:
    void Load() {
        MakeEngine();
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        navigation = &engine->AddSystem(std::make_unique<NavigationSystem>(folder()));
        engine->RegisterScene("GamePlay", [this](Engine& e) {
            Box(e, {0, -0.5f, 0}, {20, 1, 20}).levelGeometry = true;
            Box(e, {wallX, 1, 0}, {12, 2, 0.5f});
        });
        ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    }
    static BoxCollider& Box(Engine& e, Vector3 position, Vector3 size) {
        GameObject& object = e.CreateObject("Box");
        object.transform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    std::string folder() const { return dir.path() + "/nav"; }
    std::string file() const { return folder() + "/GamePlay.navbake"; }
    // Counts over the whole test, since the log outlives an engine that Load replaces.
    int BakeNotes() const {
        int notes = 0;
        for (const std::string& text : Messages(LogLevel::Message)) notes += text.starts_with("Navigation bake");
        return notes;
    }
    // Corners of the way round the wall, which any mesh of this level must give alike.
    std::vector<Vector3> Way() const {
        Vector3 corners[16];
        bool reaches = false;
        const int count = navigation->FindPath({0, 0, -5}, {0, 0, 5}, corners, 16, reaches);
        // A negative count would give the vector a range running backwards, so it is taken as no
        // corners.
        return std::vector<Vector3>(corners, corners + std::max(count, 0));
    }
    TempDir dir;
    float wallX = 0;
    NavigationSystem* navigation = nullptr;
};

TEST_F(NavBakeTest, AStoredBakeIsUsedUntilTheGeometryChanges) {
    Load();
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::Baked);
    EXPECT_TRUE(Logged("GamePlay.navbake is missing", LogLevel::Message));
    const std::vector<Vector3> baked = Way();
    ASSERT_GE(baked.size(), 2u);  // round the wall's end
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::Memory);
    EXPECT_EQ(BakeNotes(), 1);  // said once, however often the level loads
    wallX = -3;  // a second layout of the same scene, as each level is
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::Baked);
    // Both layouts go into the one file: the loads below find wallX 0 and then -3 in it.
    ASSERT_TRUE(navigation->WriteBakes());
    wallX = 0;

    Load();
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::File);
    EXPECT_EQ(BakeNotes(), 2);  // the first engine's notes only
    const std::vector<Vector3> loaded = Way();
    ASSERT_EQ(loaded.size(), baked.size());
    // Exact equality, with no tolerance: a mesh read back must give the very corners the fresh
    // bake gave.
    for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(Vector3::Distance(loaded[i], baked[i]), 0.0f) << i;
    wallX = -3;
    Load();
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::File);

    wallX = 3;
    Load();
    EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::Baked);
    EXPECT_TRUE(Logged("GamePlay.navbake is stale", LogLevel::Message));
}

TEST_F(NavBakeTest, ADamagedBakeIsBakedAgain) {
    Load();
    ASSERT_TRUE(navigation->WriteBakes());
    const std::uintmax_t size = fs::file_size(file());
    // With cut at zero the byte at offset is overwritten, otherwise cut bytes go from the end.
    // Offset 11 is the last byte of the count: stored low byte first, a count of 1 becomes about
    // 2.13 billion.
    struct Damage { const char* what; std::uintmax_t offset; int cut; };
    // Header: magic, version, count (12 bytes); the entry: hash, size, checksum, tile.
    const Damage damages[] = {
        {"magic", 0, 0}, {"count", 11, 0}, {"tile size", 23, 0}, {"tile byte", size - 9, 0}, {"cut short", 0, 40}};
    for (const Damage& damage : damages) {
        Load();
        // Puts a whole file back after the previous round's damage, so size and the offsets hold
        // for each case.
        ASSERT_TRUE(navigation->WriteBakes());
        if (damage.cut > 0) {
            fs::resize_file(file(), size - static_cast<std::uintmax_t>(damage.cut));
        } else {
            // Opened for reading as well because out alone would empty the file. The scope closes
            // it, which flushes the byte before the next load.
            std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(damage.offset));
            f.put('\x7f');
        }
        Load();
        EXPECT_EQ(navigation->lastSource, NavigationSystem::Source::Baked) << damage.what;
        EXPECT_TRUE(Logged("GamePlay.navbake is damaged", LogLevel::Message)) << damage.what;
        EXPECT_GE(Way().size(), 2u) << damage.what;
    }
}

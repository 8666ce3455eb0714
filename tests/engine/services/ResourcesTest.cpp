// Typed resources by name: read once, the right kind only, names kept inside the content folder.
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

#include "engine/services/ResourceLibrary.h"
#include "platform/Resources.h"

namespace {
// Writes JSON files into a temporary content folder and loads them as typed structs through
// Resources, with a ResourceLibrary added to the engine for that folder. A struct names its kind
// in kResourceType and lists its loadable fields in Record; the file's type must match the one
// asked for. Failed loads are checked by a null result and by the warning text.
struct UnitConfig {
    static constexpr const char* kResourceType = "UnitConfig";
    static const RecordType& Record() {
        static const RecordType type = RecordType::Of<UnitConfig>("UnitConfig")
                                           .Field<&UnitConfig::bannerId>("bannerId")
                                           .Field<&UnitConfig::testMode>("testMode")
                                           .Field<&UnitConfig::tiers>("tiers");
        return type;
    }
    std::string bannerId = "unset";
    bool testMode = false;
    std::vector<std::string> tiers;
};

// A second kind of resource, needed to show that a file of one type is refused when another is
// asked for.
struct Palette {
    static constexpr const char* kResourceType = "Palette";
    static const RecordType& Record() {
        static const RecordType type = RecordType::Of<Palette>("Palette").Field<&Palette::tint>("tint");
        return type;
    }
    Color tint;
};

class ResourcesFixture : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the engine it provides is used below.
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir.path() + "/resources");
        // The library gets the content root, while the files lie in its resources folder.
        engine->AddSystem(std::make_unique<ResourceLibrary>(dir.path()));
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() + "/resources/" + name + ".json") << text;
    }
    TempDir dir;
};

TEST_F(ResourcesFixture, LoadsTheFieldsOfATypedResourceOnce) {
    Write("AdEditor", R"({"type": "UnitConfig", "fields": {"bannerId": "b-1", "testMode": true, "tiers": ["x", "y"]}})");
    const UnitConfig* config = Resources::Load<UnitConfig>("AdEditor");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->bannerId, "b-1");
    EXPECT_TRUE(config->testMode);
    EXPECT_EQ(config->tiers, (std::vector<std::string>{"x", "y"}));
    // With the file gone, the second load can only succeed from what the first one kept, and the
    // equal pointers show that it is the same object.
    std::filesystem::remove(dir.path() + "/resources/AdEditor.json");
    EXPECT_EQ(Resources::Load<UnitConfig>("AdEditor"), config);
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}

TEST_F(ResourcesFixture, MissingWrongKindMalformedOrUnsafeGivesNoneAndAWarningNamingIt) {
    Write("Colours", R"({"type": "Palette", "fields": {"tint": [1, 0, 0, 1]}})");
    Write("Broken", R"({"type": "UnitConfig", "fields": {"bannerId": 7}})");
    Write("Unknown", R"({"type": "UnitConfig", "fields": {"banner": "x"}})");
    Write("NotJson", "{ type: ");
    // This file does exist one level above resources, so the refusal of ../outside must come from
    // its name and not from a missing file.
    std::ofstream(dir.path() + "/outside.json") << R"({"type": "UnitConfig", "fields": {}})";
    const std::pair<const char*, const char*> cases[] = {
        {"AdEditor", "does not exist"},       {"Colours", "is a Palette, not a UnitConfig"},
        {"Broken", "bannerId"},               {"Unknown", "unknown field 'banner'"},
        {"NotJson", "not a resource file"},   {"../outside", "not a valid resource name"},
        {"/etc/passwd", "not a valid resource name"},
    };
    for (const auto& [name, why] : cases) {
        // Without this, a warning from an earlier row could satisfy a later one.
        log.clear();
        EXPECT_EQ(Resources::Load<UnitConfig>(name), nullptr) << name;
        std::string quoted = "'";
        quoted.append(name).append("'");
        EXPECT_TRUE(Logged(quoted, LogLevel::Warning)) << name;
        EXPECT_TRUE(Logged(why, LogLevel::Warning)) << name << ": " << (log.empty() ? "" : log.back().text);
    }
    // A resource refused for one type still loads as its own.
    const Palette* palette = Resources::Load<Palette>("Colours");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->tint, (Color{1, 0, 0, 1}));
}
}  // namespace

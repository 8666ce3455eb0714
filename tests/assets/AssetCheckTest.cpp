// `escape check` on a copy of the content with broken assets and references: each problem is listed,
// naming the file, the object and the field, and the check fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "GlbFile.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "engine/content/ContentPaths.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Makes the parent folders first, because opening a stream does not create them. The stream is a
// temporary, so the file is closed and complete when the statement ends.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Builds a MeshRenderer entry from a mesh name and optional extra fields. The name may be a shape
// such as "Cube", a model such as "rig", or a model and one of its nodes, as in "rig:Hinge".
json Renderer(const char* mesh, json more = json::object()) {
    more["mesh"] = mesh;
    return {{"type", "MeshRenderer"}, {"fields", more}};
}

// nlohmann makes a brace list an object only if each element is a pair starting with a string, so
// one level of braces gives a rule and the next gives the array of rules.
json Clips(json rules) { return {{"type", "AnimationClips"}, {"fields", {{"rules", rules}}}}; }

// The shipped scenes and prefabs, the rig fixture, a truncated model, one with too many joints, and
// a few objects added to the Loading scene that name things that are not there.
void MakeContent(const std::string& root) {
    for (const char* folder : {"scenes", "prefabs", "resources", "sounds", "models", "textures"})
        if (fs::exists(ContentPaths::Root() + "/" + folder))
            fs::copy(ContentPaths::Root() + "/" + folder, root + "/" + folder, fs::copy_options::recursive);
    const std::vector<uint8_t> rig = FixtureBytes();
    Write(root + "/models/rig.glb", rig);
    // Cut after 600 bytes, so the lengths written at the front promise more than the file holds.
    Write(root + "/models/broken.glb", std::vector<uint8_t>(rig.begin(), rig.begin() + 600));
    GlbFile many = GlbFile::Split(rig);
    // One joint above the limit of 64. Each entry is node 0, so the number of joints is what is
    // wrong, and Join rewrites the lengths to keep the container itself valid.
    many.document["skins"][0]["joints"] = std::vector<int>(65, 0);
    Write(root + "/models/many.glb", many.Join());
    {
        // A good texture: the fixture's embedded picture.
        const GlbFile file = GlbFile::Split(rig);
        // The image names a buffer view, and the view gives the place and length of the PNG bytes
        // within the binary chunk, not within the whole file.
        const json& view = file.document["bufferViews"][file.document["images"][0]["bufferView"].get<std::size_t>()];
        const auto at = file.bin.begin() + view["byteOffset"].get<long>();
        Write(root + "/textures/test_plaster.png", std::vector<uint8_t>(at, at + view["byteLength"].get<long>()));
    }
    std::ifstream in(root + "/scenes/Loading.json");
    json scene = json::parse(in);
    // Closed here because the same path is opened again below to write the changed scene.
    in.close();
    json& objects = scene["objects"];
    // The main texture was written above and the normal map was not, so this object adds one
    // problem and not two.
    objects.push_back(
        {{"name", "Wall"},
         {"components", {Renderer("Cube", {{"mainTexture", "test_plaster"}, {"normalMap", "test_plaster_n"}})}}});
    objects.push_back({{"name", "Door"}, {"components", {Renderer("rig:Hinge")}}});
    objects.push_back({{"name", "Crate"}, {"components", {Renderer("wardrobe")}}});
    // Rule 0 is good: the clip exists and "Walk" is declared. Rule 1 names a missing clip and rule
    // 2 a parameter the Animator does not declare, hence rules[1] and rules[2] in the expected
    // messages.
    objects.push_back(
        {{"name", "Nun"},
         {"components",
          {Renderer("rig"),
           {{"type", "Animator"}, {"fields", {{"boolParameters", {"Walk"}}}}},
           Clips({{{"clip", "bend"}, {"when", "Walk"}}, {{"clip", "dance"}}, {{"clip", "sway"}, {"param", "Speed"}}})}}});
    // A prefab's mistake is named in the prefab's file, not again at each scene object made from it.
    objects.push_back({{"prefab", "people/figure"}, {"name", "Visitor"}});
    std::ofstream(root + "/scenes/Loading.json") << scene.dump(1);
    fs::create_directories(root + "/prefabs/people");
    std::ofstream(root + "/prefabs/people/figure.json")
        << json{{"name", "Figure"},
                {"components", {Renderer("rig:Tip", {{"mainTexture", "none"}}), Clips({{{"clip", "bend"}}})}}}
               .dump();
}
}  // namespace

TEST(AssetCheck, NamesEveryBadModelTextureAndClip) {
    TempDir content;
    // The shipped content gives the base counts, so the test need not change when models or
    // textures are added to the game.
    const ContentReport shipped = CheckContent(ContentPaths::Root());
    MakeContent(content.path());
    const ContentReport report = CheckContent(content.path());
    // The prefab's bad mesh and texture are expected under the prefab's own file. Its missing
    // Animator is expected at the scene's Visitor instead, the object that ends up with clips and
    // nothing to drive them.
    const std::vector<std::string> expected = {
        "models/broken.glb: is not a valid glTF binary",
        "models/many.glb: skin 0 'Rig' has 65 joints (at most 64)",
        "scenes/Loading.json: Wall: MeshRenderer.normalMap: no texture 'test_plaster_n'",
        "scenes/Loading.json: Door: MeshRenderer.mesh: model 'rig' has no node 'Hinge'",
        "scenes/Loading.json: Crate: MeshRenderer.mesh: no model 'wardrobe' (models/wardrobe.glb)",
        "scenes/Loading.json: Nun: AnimationClips.rules[1].clip: model 'rig' has no clip 'dance'",
        "scenes/Loading.json: Nun: AnimationClips.rules[2].param: 'Speed' is not a float parameter of the Animator",
        "prefabs/people/figure.json: Figure: MeshRenderer.mainTexture: no texture 'none'",
        "prefabs/people/figure.json: Figure: MeshRenderer.mesh: node 'Tip' of model 'rig' has no mesh to draw",
        "scenes/Loading.json: Visitor: AnimationClips: needs an Animator beside it",
    };
    for (const std::string& fragment : expected) {
        bool found = false;
        for (const std::string& problem : report.problems) found = found || problem.find(fragment) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << fragment;
    }
    // With each fragment found, equal counts show that nothing else was reported, such as a
    // prefab's mistake repeated for the scene.
    EXPECT_EQ(report.problems.size(), expected.size()) << ::testing::PrintToString(report.problems);
    // The three added models are rig, broken and many: a model that fails its check is still
    // counted.
    EXPECT_EQ(report.models, shipped.models + 3);
    EXPECT_EQ(report.textures, shipped.textures + 1);
    CommandLine line;
    line.contentDir = content.path();
    // The command turns the problems into exit code 1, which a calling script can test.
    EXPECT_EQ(RunCheck(line), 1);
}

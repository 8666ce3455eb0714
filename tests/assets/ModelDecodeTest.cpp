// The model loader on the committed rig: what it reads, and the damaged files it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "GlbFile.h"
#include "engine/assets/ModelAsset.h"

namespace {
// A failed decode is recorded with the loader's message, yet an empty model still comes back
// because EXPECT_TRUE doesn't stop the test. Callers therefore assert on sizes before they index
// into it.
ModelAsset DecodeFixture() {
    std::string error;
    std::optional<ModelAsset> model = DecodeModel(FixtureBytes(), error);
    EXPECT_TRUE(model) << error;
    return model ? std::move(*model) : ModelAsset{};
}
}  // namespace

TEST(ModelDecode, ReadsTheRigsTreeSkinClipsAndMaterial) {
    const ModelAsset model = DecodeFixture();
    ASSERT_EQ(model.nodes.size(), 3u);
    // Roots are listed as node indices, and node 1 is absent because it hangs under Root.
    EXPECT_EQ(model.roots, (std::vector<int>{0, 2}));
    EXPECT_EQ(model.nodes[1].parent, model.FindNode("Root"));
    EXPECT_EQ(model.nodes[1].translation, glm::vec3(0, 1, 0));
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].joints.size(), 2u);
    // The first index picks the second joint's matrix. glm stores columns, so [3] is the
    // translation, and -1 in y cancels the joint's rest height of 1.
    EXPECT_FLOAT_EQ(model.skins[0].inverseBind[1][3].y, -1.0f);
    // These two must stop the test on failure: a -1 cast to std::size_t below would index far
    // outside the clips.
    ASSERT_GE(model.FindClip("bend"), 0);
    ASSERT_GE(model.FindClip("sway"), 0);
    EXPECT_FLOAT_EQ(model.clips[static_cast<std::size_t>(model.FindClip("bend"))].duration, 1.0f);
    EXPECT_FLOAT_EQ(model.clips[static_cast<std::size_t>(model.FindClip("sway"))].duration, 2.0f);
    EXPECT_EQ(model.FindClip("walk"), -1);

    ASSERT_EQ(model.materials.size(), 1u);
    const ModelMaterial& material = model.materials[0];
    EXPECT_EQ(material.baseColor, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(material.roughness, 0.3f);
    EXPECT_EQ(material.emissive, glm::vec3(0.1f, 0, 0));
    EXPECT_TRUE(material.transparent);
    // The material refers to its picture by index into the model's images, so this has to hold
    // before images[0] is read.
    ASSERT_EQ(material.baseImage, 0);
    const ImageAsset& picture = model.images[0];
    // Pixels are tightly packed at four bytes each, so the eight bytes compared below are the
    // first two pixels of the top row.
    ASSERT_EQ(picture.width * picture.height * 4, static_cast<int>(picture.rgba.size()));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ((std::vector<uint8_t>(picture.rgba.begin(), picture.rgba.begin() + 8)),
              (std::vector<uint8_t>{20, 40, 60, 255, 200, 100, 50, 255}));
}

TEST(ModelDecode, MeshGetsWeightsIndicesAndMadeTangents) {
    const ModelAsset model = DecodeFixture();
    ASSERT_EQ(model.meshes.size(), 1u);
    const ModelPrimitive& column = model.meshes[0].primitives.at(0);
    EXPECT_EQ(column.vertices.size(), 6u);
    EXPECT_EQ(column.indices.size(), 12u);
    EXPECT_EQ(column.boundsMax, glm::vec3(0.1f, 2, 0));
    const ModelVertex& middle = column.vertices[2];
    EXPECT_EQ(middle.joints, glm::u16vec4(0, 1, 0, 0));
    // The first two influences carry the whole weight, leaving nothing for the two unused joint
    // slots.
    EXPECT_FLOAT_EQ(middle.weights.x + middle.weights.y, 1.0f);
    // A skinned vertex left without weights follows the first joint rather than collapse to the origin.
    GlbFile file = GlbFile::Split(FixtureBytes());
    // A glTF attribute holds an accessor index, not data; ElementOffset turns that index and an
    // element number into a byte position in the binary chunk.
    const int weights = file.document["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"].get<int>();
    // Sixteen bytes are the four float weights of vertex 0; the other vertices keep theirs.
    std::memset(file.bin.data() + file.ElementOffset(weights, 0), 0, 16);
    std::string error;
    EXPECT_EQ(DecodeModel(file.Join(), error).value().meshes[0].primitives[0].vertices[0].weights, glm::vec4(1, 0, 0, 0));
    // The file has no tangents: they follow +U (x here), at right angles to the normal.
    for (const ModelVertex& vertex : column.vertices) {
        EXPECT_NEAR(vertex.tangent.x, 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::vec3(vertex.tangent), vertex.normal), 0.0f, 1e-5f);
        // The fourth component is only the handedness sign of the bitangent, so either 1 or -1 is
        // accepted.
        EXPECT_EQ(std::abs(vertex.tangent.w), 1.0f);
    }
}

TEST(ModelDecode, RefusesDamagedFilesSayingWhy) {
    using Damage = std::function<void(GlbFile&)>;
    // Overwrites the second key time of the first animation's first sampler. NaN needs its own
    // case beside -1, since every ordered comparison with NaN is false and a plain "earlier than
    // the last key" check would let it through.
    auto setTime = [](GlbFile& f, float value) {
        const int times = f.document["animations"][0]["samplers"][0]["input"].get<int>();
        std::memcpy(f.bin.data() + f.ElementOffset(times, 1), &value, 4);
    };
    // The expected error is a fragment, so the wording around it may change. Each edit aims at one
    // check: a stride of 252 is the largest glTF allows, so it is refused for where it leads, not
    // for its own value. Cutting the skin to one joint leaves vertices that still name joint 1.
    const struct {
        const char* what;
        Damage damage;
        const char* error;
    } cases[] = {
        {"too many joints", [](GlbFile& f) { f.document["skins"][0]["joints"] = std::vector<int>(65, 0); },
         "has 65 joints (at most 64)"},
        {"NaN key time", [&](GlbFile& f) { setTime(f, std::numeric_limits<float>::quiet_NaN()); }, "key time"},
        {"key times backwards", [&](GlbFile& f) { setTime(f, -1.0f); }, "key time"},
        {"node cycle", [](GlbFile& f) { f.document["nodes"][1]["children"] = {0}; }, "cycle"},
        {"two parents", [](GlbFile& f) { f.document["nodes"][2]["children"] = {1}; }, "bad child 1"},
        {"count past the buffer", [](GlbFile& f) { f.document["accessors"][0]["count"] = 1000; }, "runs past the end"},
        {"stride past the buffer", [](GlbFile& f) { f.document["bufferViews"][0]["byteStride"] = 252; },
         "runs past the end"},
        {"view past the buffer", [](GlbFile& f) { f.document["bufferViews"][1]["byteLength"] = 1 << 20; },
         "past the end of its buffer"},
        {"index past the vertices",
         [](GlbFile& f) {
             const int indices = f.document["meshes"][0]["primitives"][0]["indices"].get<int>();
             // The mesh has 6 vertices, so valid indices run from 0 to 5. The type must stay 16
             // bits wide to match the two bytes copied over the first index.
             const uint16_t far = 60;
             std::memcpy(f.bin.data() + f.ElementOffset(indices, 0), &far, 2);
         },
         "beyond its 6 vertices"},
        {"joint beyond the skin", [](GlbFile& f) { f.document["skins"][0]["joints"] = {0}; }, "skins a vertex with joint 1"},
        {"picture not decodable",
         [](GlbFile& f) {
             const std::size_t view = f.document["images"][0]["bufferView"].get<std::size_t>();
             // The second byte of the encoded picture belongs to the signature in both PNG and
             // JPEG, so changing it makes the format unrecognisable while the buffer layout stays
             // valid.
             f.bin[f.document["bufferViews"][view]["byteOffset"].get<std::size_t>() + 1] = 'X';
         },
         "image 0 'checks' is not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh split of the fixture, so damage never carries over to the
        // next one.
        GlbFile file = GlbFile::Split(FixtureBytes());
        c.damage(file);
        std::string error;
        EXPECT_FALSE(DecodeModel(file.Join(), error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ModelDecode, RefusesTruncatedAndOversizedFiles) {
    const std::vector<uint8_t> whole = FixtureBytes();
    // The lengths cover no data at all, the 12-byte GLB header alone, a cut in the middle, and a
    // file missing just its last four bytes, whose header still declares the full length.
    for (std::size_t keep : {std::size_t{0}, std::size_t{12}, whole.size() / 2, whole.size() - 4}) {
        std::string error;
        EXPECT_FALSE(DecodeModel(std::span(whole.data(), keep), error)) << keep;
        EXPECT_NE(error.find("is not a valid glTF binary"), std::string::npos) << error;
    }
    // One byte over the limit. The real file is copied to the front so that the buffer opens with
    // a genuine header and the size is what gets it refused.
    std::vector<uint8_t> huge(kMaxModelBytes + 1, 0);
    std::memcpy(huge.data(), whole.data(), whole.size());
    std::string error;
    EXPECT_FALSE(DecodeModel(huge, error));
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
}

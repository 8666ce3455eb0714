// Picture decoding and the cache's placeholders: good PNG and JPEG files come out as RGBA8, broken
// ones are refused, and the cache draws a broken or missing file as the checker, naming it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "GlbFile.h"
#include "engine/assets/AssetCache.h"
#include "support/EngineFixture.h"

namespace {
// A small gradient, `channels` per pixel.
std::vector<uint8_t> Gradient(int width, int height, int channels) {
    // A fourth channel is alpha, fixed at 128. The others rise by 16 per column, 8 per row and 40
    // per channel, and wrap past 255. Within the first 8x8 pixels nothing wraps: the highest value
    // is 7*16 + 7*8 + 2*40 = 248.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels.push_back(static_cast<uint8_t>(c == 3 ? 128 : x * 16 + y * 8 + c * 40));
    return pixels;
}

std::vector<uint8_t> Encode(bool jpeg, int width, int height, int channels) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> pixels = Gradient(width, height, channels);
    // The stb writers hand over the encoded file through this callback, possibly in several
    // pieces, so each piece is appended. `context` is the address of `out`. Having no capture, the
    // lambda converts to the plain function pointer they take.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                            bytes + size);
    };
    if (jpeg)
        stbi_write_jpg_to_func(sink, &out, width, height, channels, pixels.data(), 95);
    else
        stbi_write_png_to_func(sink, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}
}  // namespace

TEST(ImageDecode, PngAndJpegBecomeRgba) {
    // PNG keeps pixels exactly, so its tolerance is 0; JPEG is lossy and may be off by 12. The
    // cases with one and three channels also check the widening to RGBA.
    const struct {
        bool jpeg;
        int channels, tolerance;
    } cases[] = {{false, 4, 0}, {false, 1, 0}, {false, 3, 0}, {true, 3, 12}};
    for (const auto& c : cases) {
        std::string error;
        const ImageAsset image = DecodeImage(Encode(c.jpeg, 16, 8, c.channels), error);
        ASSERT_EQ(image.width, 16) << error;
        ASSERT_EQ(image.height, 8);
        ASSERT_EQ(image.rgba.size(), 16u * 8u * 4u);
        EXPECT_FALSE(image.placeholder);
        const std::vector<uint8_t> source = Gradient(16, 8, c.channels);
        // Pixel (5, 3): first row in the file is the first row out.
        const std::size_t at = (3 * 16 + 5);
        // The first channel of pixel 53 is 5*16 + 3*8 = 104. It is compared with red in the
        // output, at byte 53*4 = 212; a one-channel picture has its grey there.
        const int grey = source[at * static_cast<std::size_t>(c.channels)];
        EXPECT_NEAR(image.rgba[at * 4], grey, c.tolerance) << c.jpeg << c.channels;
        // Alpha comes through only if the source had it; otherwise the pixel is opaque.
        EXPECT_EQ(image.rgba[at * 4 + 3], c.channels == 4 ? 128 : 255);
    }
}

TEST(ImageDecode, RefusesBrokenPictures) {
    // Three kinds of damage follow: a PNG cut halfway through, one cut at 24 bytes, just after the
    // width and height in its header, and bytes that do not start like a picture at all.
    const std::vector<uint8_t> png = Encode(false, 32, 32, 4);
    const std::vector<uint8_t> halfPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<uint8_t> header(png.begin(), png.begin() + 24);
    const std::vector<uint8_t> noise(300, 0x5a);
    for (const std::vector<uint8_t>* bytes : {&halfPng, &header, &noise}) {
        std::string error;
        const ImageAsset image = DecodeImage(*bytes, error);
        // A refused picture has no size and no pixels, and the reason is in `error`.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_EQ(DecodeImage({}, error).width, 0);
    EXPECT_EQ(error, "is empty");
    // A JPEG (after fill bytes) whose Huffman table lists far more than 256 codes: the decoder would
    // write past its tables, so it never sees the file.
    const std::vector<uint8_t> tables = {0xff, 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x03, 0x11, 0x01, 0xff,
                                         0xc4, 0x00, 0x19, 0x00, 0x00, 0x02, 0xff, 0xff, 0xd8, 0xff,
                                         0xe0, 0x00, 0x03, 0x11, 0x56, 0x08, 0x40, 0xc8, 0x40};
    EXPECT_EQ(DecodeImage(tables, error).width, 0);
    EXPECT_NE(error.find("a Huffman table lists more than 256 codes"), std::string::npos) << error;
}

TEST(ImageDecode, PlaceholderIsAMagentaChecker) {
    const ImageAsset image = PlaceholderImage();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    EXPECT_TRUE(image.placeholder);
    // Rows are 64 pixels of four bytes, so pixel (8, 0) starts at byte 32 and (8, 8) at byte 2080.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &image.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
        return std::vector<uint8_t>(p, p + 4);
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(pixel(8, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    // Squares are 8 pixels wide: one step right changes the colour, and a further step down
    // changes it back.
    EXPECT_EQ(pixel(8, 8), pixel(0, 0));
}

TEST(AssetCache, BrokenOrMissingFilesDrawAsPlaceholdersNamedOnce) {
    TempDir content;
    const std::vector<uint8_t> png = Encode(false, 8, 8, 4);
    // 40 bytes keep the PNG's whole header, 33 bytes with the signature, but none of its pixel
    // data.
    Write(content.path() + "/textures/plaster.png", std::vector<uint8_t>(png.begin(), png.begin() + 40));
    Write(content.path() + "/textures/wood.jpg", Encode(true, 8, 8, 3));
    Write(content.path() + "/models/rig.glb", FixtureBytes());
    const std::vector<uint8_t> rig = FixtureBytes();
    Write(content.path() + "/models/half.glb", std::vector<uint8_t>(rig.begin(), rig.begin() + 1000));
    std::vector<std::string> warnings;
    // `warnings` is declared before the cache that writes to it through the callback, so it is
    // destroyed after it.
    AssetCache cache(content.path(), [&](const std::string& text) { warnings.push_back(text); });

    EXPECT_TRUE(cache.Texture("plaster").placeholder);
    // Asked for again to show that the failure is remembered: the placeholder comes back without a
    // second warning.
    EXPECT_TRUE(cache.Texture("plaster").placeholder);
    EXPECT_TRUE(cache.Texture("stone").placeholder);
    EXPECT_FALSE(cache.Texture("wood").placeholder);  // no .png: the .jpg is read
    EXPECT_EQ(cache.Texture("wood").width, 8);
    EXPECT_TRUE(cache.Model("half").placeholder);
    EXPECT_FALSE(cache.Model("half").meshes.empty());  // something to draw in its place
    // The same address both times: the second request gets the stored model, not a newly loaded
    // one.
    EXPECT_EQ(&cache.Model("rig"), &cache.Model("rig"));
    EXPECT_FALSE(cache.Model("rig").placeholder);
    // Refused for the form of the name, as the last warning shows, not because a file is missing.
    EXPECT_TRUE(cache.Model("../rig").placeholder);

    // Six requests for four bad names give four warnings, in the order the names were first asked
    // for. The good texture and model add none.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("textures/plaster.png: cannot be decoded"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("textures/stone.png or .jpg: does not exist"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("models/half.glb: is not a valid glTF binary"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("'../rig' is not a plain name"), std::string::npos) << warnings[3];
}

// PNG and JPEG decoding. stb_image is compiled here, static, with only the two formats we ship, so
// it never clashes with another copy and offers no other format's decoder to a hostile file.
#include "engine/assets/ImageAsset.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The packaged decoder reads Huffman tables that a damaged JPEG never defined out of memory it does not
// clear, and indexes with whatever it finds there. Every allocation it makes is zeroed, so an
// undefined table is an empty one and a scan over it reads inside its table.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS kMaxImageSide
#include <stb_image.h>

namespace {
// Whether every Huffman table of a JPEG lists at most 256 codes. The stb_image we build against writes
// past its tables when one lists more, so such a file is refused before it reaches the decoder. The
// decoder reads a table wherever the bytes FF C4 come (between segments or not), so every such place
// is read as it would read it, with bytes past the end read as 0.
bool JpegTablesFit(std::span<const uint8_t> b) {
    auto byte = [&](std::size_t at) -> std::size_t { return at < b.size() ? b[at] : 0; };
    for (std::size_t marker = 0; marker + 1 < b.size(); ++marker) {
        if (b[marker] != 0xFF || b[marker + 1] != 0xC4) continue;
        long left = static_cast<long>(byte(marker + 2) << 8 | byte(marker + 3)) - 2;
        for (std::size_t table = marker + 4; left > 0 && table < b.size();) {
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i) codes += byte(table + i);
            if (codes > 256) return false;
            table += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return true;
}

// Whether a PNG's image data chunks are ones the decoder can take safely. It copies an empty first
// chunk from a buffer it has not made yet (a null pointer), and it grows its buffer to a chunk's stated
// length before finding that the file ends sooner (up to gigabytes), so a file with an empty first data
// chunk, which no encoder writes, or a data chunk running past the end is refused.
bool PngDataChunksFit(std::span<const uint8_t> b) {
    auto word = [&](std::size_t at) {
        return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
               static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
    };
    bool first = true;
    for (std::size_t chunk = 8; chunk + 8 <= b.size();) {
        const std::size_t length = word(chunk);
        const bool data = std::memcmp(&b[chunk + 4], "IDAT", 4) == 0;
        if (data && ((first && length == 0) || length > b.size() - chunk - 8)) return false;
        if (data) first = false;
        if (length > b.size()) return true;  // the decoder stops at a chunk that runs past the file
        chunk += 12 + length;
    }
    return true;
}
}  // namespace

ImageAsset DecodeImage(std::span<const uint8_t> bytes, std::string& error) {
    ImageAsset image;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = bytes.empty() ? "is empty" : "is too large";
        return image;
    }
    // The decoder takes any file opening with FF (fill bytes before its start marker) as a JPEG.
    if (bytes[0] == 0xFF && !JpegTablesFit(bytes)) {
        error = "is a damaged JPEG picture (a Huffman table lists more than 256 codes)";
        return image;
    }
    if (bytes[0] == 0x89 && !PngDataChunksFit(bytes)) {
        error = "is a damaged PNG picture (an image data chunk is empty or runs past the end of the file)";
        return image;
    }
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        error = std::string("is not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return image;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = "is " + std::to_string(width) + "x" + std::to_string(height) + " (at most " + std::to_string(kMaxImageSide) +
                " a side)";
        return image;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

ImageAsset PlaceholderImage() {
    constexpr int kSide = 64, kSquare = 8;
    ImageAsset image;
    image.width = image.height = kSide;
    image.placeholder = true;
    image.rgba.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            uint8_t* pixel = &image.rgba[static_cast<std::size_t>(y * kSide + x) * 4];
            pixel[0] = magenta ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = magenta ? 255 : 0;
            pixel[3] = 255;
        }
    return image;
}

// PNG and JPEG decoding. stb_image is compiled here, static, with only the two formats we ship, so
// it never clashes with another copy and offers no other format's decoder to a hostile file.
#include "engine/assets/ImageAsset.h"

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS kMaxImageSide
#include <stb_image.h>

ImageAsset DecodeImage(std::span<const uint8_t> bytes, std::string& error) {
    ImageAsset image;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = bytes.empty() ? "is empty" : "is too large";
        return image;
    }
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        error = std::string("is not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return image;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = "is " + std::to_string(width) + "x" + std::to_string(height) + " (at most " +
                std::to_string(kMaxImageSide) + " a side)";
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

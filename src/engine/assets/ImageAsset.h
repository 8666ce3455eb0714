#pragma once
// A decoded picture: RGBA8, four bytes a pixel, rows tightly packed with the image's top row first
// (glTF's UVs address it as stored; a renderer may build its mipmaps straight from it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ImageAsset {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool placeholder = false;  // stands in for a picture that could not be read
};

// The largest side we accept; a bigger picture is refused before any pixel is decoded.
inline constexpr int kMaxImageSide = 8192;

// PNG or JPEG. On failure the result is empty (width 0) and `error` says why.
ImageAsset DecodeImage(std::span<const uint8_t> bytes, std::string& error);
// 64x64 magenta and black squares: loud on screen, so a missing picture is noticed.
ImageAsset PlaceholderImage();

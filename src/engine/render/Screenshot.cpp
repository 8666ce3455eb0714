/*
 * Copies the framebuffer's pixels into a top-down RGB picture, looks up single pixels in it and
 * saves it as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

void Picture::At(int x, int y, int& r, int& g, int& b) const {
    // Three bytes a pixel, rows without padding: in a picture 10 wide, (2, 1) starts at byte 36.
    // The coordinates are not checked, so they must lie inside the picture.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    r = rgb[at];
    g = rgb[at + 1];
    b = rgb[at + 2];
}

// Read as RGBA, the one format every OpenGL (ES included) reads back, then kept as RGB rows from the top.
Picture ReadFramebuffer(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgb.resize(w * h * 3);
    // OpenGL returns the bottom row first, so rows are swapped end for end: with h = 3, row 0
    // comes from row 2. Alpha is dropped.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                picture.rgb[(y * w + x) * 3 + c] = bottomUp[((h - 1 - y) * w + x) * 4 + c];
    return picture;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "nothing was drawn";
        return false;
    }
    // The last argument is the row stride in bytes, matching the unpadded rows; stb returns 0 on
    // failure.
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

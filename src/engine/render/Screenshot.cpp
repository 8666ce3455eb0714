/*
 * Copies the framebuffer into a Picture, flipping it to rows from the top, and encodes it as PNG
 * with stb_image_write. The library's implementation is compiled here through its macro, so
 * defining that macro in a second source file would give duplicate symbols.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

void Picture::At(int x, int y, int& r, int& g, int& b) const {
    // No range check: x and y must lie inside the picture. At width 4, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 3 = 27.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    r = rgb[at];
    g = rgb[at + 1];
    b = rgb[at + 2];
}

Picture ReadFramebuffer(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // The default alignment of 4 pads rows: at width 5 a row of 15 bytes would take 16 and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgb.resize(bottomUp.size());
    // OpenGL's first row is the bottom one: with height 3, y = 0 takes row 2.
    for (int y = 0; y < height; ++y)
        std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
                  bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - y)),
                  picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    return picture;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "nothing was drawn";
        return false;
    }
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

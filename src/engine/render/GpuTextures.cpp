/*
 * Uploads pictures as GL textures and hands out their names, with built-in fallbacks for absent
 * ones. Named looks up a content name, then passes the cached asset to Image, which looks it up
 * again by address, so a model's own pictures share the same path. Each upload is recorded in
 * owned_, the list the destructor frees; the maps only refer to those textures. The GL context
 * must be current throughout.
 */
#include "engine/render/GpuTextures.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/assets/AssetCache.h"
#include "engine/assets/ImageAsset.h"
#include "engine/render/GlProgram.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

GpuTextures::GpuTextures(AssetCache& assets) : assets_(assets) {
    // One mip level a sample instead of two halves the texture cost on the CPU.
    minFilter_ = gl::SoftwareRenderer() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    // White leaves a colour it is multiplied with unchanged; (128, 128, 255) is roughly (0, 0, 1)
    // in the usual c * 2 - 1 coding of normals.
    const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
    white_ = Upload(1, 1, white, false, false);
    flatNormal_ = Upload(1, 1, flat, false, false);
    const ImageAsset checker = PlaceholderImage();
    placeholder_ = Upload(checker.width, checker.height, checker.rgba.data(), true, true);
    // Software GL samples every tap on the CPU: anisotropy there costs more than it shows.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && !gl::SoftwareRenderer()) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy_);
        anisotropy_ = std::min(anisotropy_, 8.0f);
    }
}

GpuTextures::~GpuTextures() {
    if (!owned_.empty()) glDeleteTextures(static_cast<GLsizei>(owned_.size()), owned_.data());
}

// Leaves the new texture bound on the active unit, so drawing code must bind its own afterwards.
unsigned GpuTextures::Upload(int width, int height, const uint8_t* rgba, bool colour, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding; a larger alignment left by other code could make GL skip
    // bytes between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, colour ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter_);
        if (anisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    } else {
        // GL's default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    owned_.push_back(texture);
    return texture;
}

unsigned GpuTextures::Image(const ImageAsset& image, bool colour) {
    // A missing normal map leaves the surface flat; a missing picture shows as the checker.
    if (image.placeholder || image.rgba.empty()) return colour ? placeholder_ : flatNormal_;
    // The key is the address, so an image must stay alive and in place while this object does.
    if (auto found = images_.find(&image); found != images_.end()) return found->second;
    const unsigned texture = Upload(image.width, image.height, image.rgba.data(), colour, true);
    images_.emplace(&image, texture);
    return texture;
}

unsigned GpuTextures::Named(std::string_view name, bool colour) {
    if (name.empty()) return colour ? white_ : flatNormal_;
    // The suffix separates the two uses, because a missing file gives the checker as a colour but
    // the flat normal otherwise.
    const std::string key = std::string(name) + (colour ? "" : "#n");
    if (auto found = named_.find(key); found != named_.end()) return found->second;
    const unsigned texture = Image(assets_.Texture(name), colour);
    named_.emplace(key, texture);
    return texture;
}

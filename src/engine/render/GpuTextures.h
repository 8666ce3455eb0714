#pragma once
// Textures on the GPU, each uploaded once (when the scene that uses it is built) with mipmaps,
// repeating, and anisotropic filtering where the driver offers it cheaply. A name without a picture
// gets the magenta checker, so what is missing shows on screen; the cache logs the file once.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AssetCache;
struct ImageAsset;

class GpuTextures {
public:
    explicit GpuTextures(AssetCache& assets);
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // Colour pictures are stored as sRGB (the shader lights in linear light); normal maps are not.
    unsigned Named(std::string_view name, bool colour);
    // A model's own picture, keyed by the model and its image index.
    unsigned Image(const ImageAsset& image, bool colour);
    unsigned white() const { return white_; }
    unsigned flatNormal() const { return flatNormal_; }
    unsigned placeholder() const { return placeholder_; }

private:
    unsigned Upload(int width, int height, const uint8_t* rgba, bool colour, bool mipmaps);

    AssetCache& assets_;
    std::unordered_map<std::string, unsigned> named_;
    std::unordered_map<const ImageAsset*, unsigned> images_;
    std::vector<unsigned> owned_;
    unsigned white_ = 0, flatNormal_ = 0, placeholder_ = 0;
    float anisotropy_ = 0;
    int minFilter_ = 0;
};

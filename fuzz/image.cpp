// PNG and JPEG textures: any bytes give a picture whose pixels fill its size exactly, or a reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/ImageAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const ImageAsset image = DecodeImage(std::span<const std::uint8_t>(data, size), error);
    if (image.width == 0) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (image.width < 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}

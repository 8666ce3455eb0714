// The WAV reader: any bytes give a clip or a reason, never a read past the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    AudioClipData clip;
    DecodeWav(bytes, clip);
    return 0;
}

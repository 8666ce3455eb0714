#include "engine/audio/WavReader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Format {
    int encoding = 0;  // 1 integer PCM, 3 float
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512. Floats are
// clamped to -1..1 after NaN is turned into 0, so 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t Sample(const unsigned char* p, const Format& f) {
    if (f.bits == 8) return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    if (f.bits == 16) return static_cast<std::int16_t>(U16(p));
    float v;
    std::memcpy(&v, p, sizeof v);
    if (!(v == v)) v = 0;
    v = v < -1 ? -1 : (v > 1 ? 1 : v);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// Walks 16-bit little-endian samples in place, for a list to be filled from them in one pass.
class Samples16 {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::int16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::int16_t;

    explicit Samples16(const unsigned char* at) : at_(at) {}
    std::int16_t operator*() const { return static_cast<std::int16_t>(U16(at_)); }
    Samples16& operator++() {
        at_ += 2;
        return *this;
    }
    Samples16& operator--() {
        at_ -= 2;
        return *this;
    }
    Samples16& operator+=(difference_type n) {
        at_ += 2 * n;
        return *this;
    }
    difference_type operator-(const Samples16& other) const { return (at_ - other.at_) / 2; }
    bool operator==(const Samples16& other) const { return at_ == other.at_; }

private:
    const unsigned char* at_;
};

std::string CheckFormat(const Format& f) {
    const bool integer = f.encoding == 1 && (f.bits == 8 || f.bits == 16);
    const bool floating = f.encoding == 3 && f.bits == 32;
    if (!integer && !floating) return "unsupported sample format";
    if (f.channels < 1 || f.channels > 8 || f.frequency < 1000 || f.frequency > 384000) return "bad channel count or rate";
    return {};
}
}  // namespace

std::string DecodeWav(std::span<const unsigned char> bytes, AudioClipData& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    Format format;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks are walked with every length checked against what is left of the file.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t left = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= left) {
            format = {U16(chunk + 8), U16(chunk + 10), static_cast<int>(U32(chunk + 12)), U16(chunk + 22)};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size <= left ? size : left;  // a truncated file keeps what it has
        }
        if (size > left) break;
        at += 8 + size + (size & 1);
    }
    if (format.encoding == 0) return "no format chunk";
    if (std::string error = CheckFormat(format); !error.empty()) return error;
    if (data == nullptr) return "no sample data";
    const std::size_t width = static_cast<std::size_t>(format.bits / 8);
    const std::size_t count = dataSize / width / static_cast<std::size_t>(format.channels) * static_cast<std::size_t>(format.channels);
    out.channels = format.channels;
    out.frequency = format.frequency;
    // Music is most of the bytes a level loads: 16-bit samples are taken in one pass, straight into
    // place, where sizing the list first would have zeroed it all only to overwrite it.
    if (format.bits == 16) {
        out.samples.assign(Samples16(data), Samples16(data + count * width));
        return {};
    }
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) out.samples[i] = Sample(data + i * width, format);
    return {};
}

#pragma once
// A 64-bit FNV-style hash of bytes: stable across runs and machines, which is all a key for a stored
// bake needs. Eight bytes a step, so hashing a level's files or geometry at every load costs little.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct ContentHasher {
    std::uint64_t value = 1469598103934665603ull;

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            value = (value ^ word) * 1099511628211ull;
            value ^= value >> 29;
        }
        for (; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

inline std::uint64_t ContentHash(std::string_view text) {
    ContentHasher hasher;
    hasher.Bytes(text.data(), text.size());
    return hasher.value;
}

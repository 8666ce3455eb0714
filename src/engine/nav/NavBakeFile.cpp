/*
 * Stores baked navigation tiles in one binary file per scene and finds them again by hash.
 * NavBakeHash turns geometry and settings into the key; WriteNavBake lays out header and entries
 * in memory and replaces the file in one call. ReadNavBake walks the entries in the same field
 * order until a hash matches, then checks that tile. The layout exists in both functions, so a
 * change to one needs the same change in the other and a new kNavBakeVersion.
 */
#include "engine/nav/NavBakeFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/validate/ContentHash.h"
#include "engine/validate/ReplaceFile.h"

namespace {
constexpr char kMagic[4] = {'E', 'N', 'A', 'V'};
constexpr std::size_t kHeaderSize = 4 + 4 + 4;
// Hash, tile size and checksum: 16 bytes before each tile.
constexpr std::size_t kEntryHeaderSize = 8 + 4 + 4;
constexpr std::uint32_t kMaxEntries = 4096;
// Far beyond any level's tile; a larger size field means a damaged file.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// The content hash, with a list's length before its items.
struct Hasher : ContentHasher {
    template <class T>
    void Values(const std::vector<T>& values) {
        // The length keeps neighbouring lists apart. Without it, moving indices from the end of
        // walkable to the start of obstacles would leave the hash unchanged.
        const std::uint64_t count = values.size();
        Bytes(&count, sizeof count);
        Bytes(values.data(), values.size() * sizeof(T));
    }
};

std::uint32_t Checksum(std::span<const unsigned char> tile) {
    Hasher hasher;
    hasher.Bytes(tile.data(), tile.size());
    // Folds the upper half into the lower, so all 64 bits count: 0x0000000100000002 becomes 3.
    return static_cast<std::uint32_t>(hasher.value ^ (hasher.value >> 32));
}

// Writes the low byte first whatever the machine's byte order, and moves the caller's pointer on:
// 0x0102 in 4 bytes becomes 02 01 00 00. Get reverses it.
void Put(unsigned char*& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
}
std::uint64_t Get(const unsigned char*& in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(*in++) << (8 * i);
    return value;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
}  // namespace

std::uint64_t NavBakeHash(const NavGeometry& geometry, const NavBakeSettings& settings) {
    Hasher hasher;
    hasher.Bytes(&kNavBakeVersion, sizeof kNavBakeVersion);
    // A setting that affects the bake has to be in this list; otherwise changing it would still
    // match tiles baked with the old value.
    const float numbers[] = {settings.cellSize,    settings.cellHeight, settings.agentHeight,
                             settings.agentRadius, settings.agentClimb, settings.maxSlope};
    hasher.Bytes(numbers, sizeof numbers);
    hasher.Values(geometry.vertices);
    hasher.Values(geometry.walkable);
    hasher.Values(geometry.obstacles);
    return hasher.value;
}

std::string NavBakePath(const std::string& folder, const std::string& scene) { return folder + "/" + scene + ".navbake"; }

// Fills tile only for Loaded. A matching tile that fails its check is cleared, and the other
// results leave the caller's vector as it was. Reading stops at the first match, so later entries
// are not examined.
NavBakeRead ReadNavBake(const std::string& path, std::uint64_t hash, std::vector<unsigned char>& tile) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return NavBakeRead::Missing;
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file.get()) != kHeaderSize || std::memcmp(header, kMagic, 4) != 0)
        return NavBakeRead::Corrupt;
    const unsigned char* in = header + 4;
    const auto version = static_cast<std::uint32_t>(Get(in, 4));
    const auto count = static_cast<std::uint32_t>(Get(in, 4));
    // Tested before the count, because the fields that follow may mean something else in another
    // version.
    if (version != kNavBakeVersion) return NavBakeRead::Stale;
    if (count > kMaxEntries) return NavBakeRead::Corrupt;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char entry[kEntryHeaderSize];
        if (std::fread(entry, 1, kEntryHeaderSize, file.get()) != kEntryHeaderSize) return NavBakeRead::Corrupt;
        in = entry;
        const std::uint64_t storedHash = Get(in, 8);
        const auto size = static_cast<std::uint32_t>(Get(in, 4));
        const auto checksum = static_cast<std::uint32_t>(Get(in, 4));
        // Checked before the resize, so a damaged size cannot ask for a huge allocation.
        if (size == 0 || size > kMaxTileBytes) return NavBakeRead::Corrupt;
        if (storedHash != hash) {
            // Other layouts' tiles are stepped over unread, so their checksums are not tested.
            if (std::fseek(file.get(), static_cast<long>(size), SEEK_CUR) != 0) return NavBakeRead::Corrupt;
            continue;
        }
        tile.resize(size);
        if (std::fread(tile.data(), 1, size, file.get()) != size || Checksum(tile) != checksum) {
            tile.clear();
            return NavBakeRead::Corrupt;
        }
        return NavBakeRead::Loaded;
    }
    // Every entry skipped: the file must end here, or it is not one we wrote.
    return std::fgetc(file.get()) == EOF ? NavBakeRead::Stale : NavBakeRead::Corrupt;
}

bool WriteNavBake(const std::string& path, std::span<const NavBakeEntry> entries) {
    std::string bytes(kMagic, 4);
    auto put = [&](std::uint64_t value, int size) {
        unsigned char field[8];
        unsigned char* out = field;
        Put(out, value, size);
        bytes.append(reinterpret_cast<const char*>(field), static_cast<std::size_t>(size));
    };
    put(kNavBakeVersion, 4);
    put(entries.size(), 4);
    for (const NavBakeEntry& entry : entries) {
        put(entry.hash, 8);
        put(entry.tile.size(), 4);
        put(Checksum(entry.tile), 4);
        bytes.append(reinterpret_cast<const char*>(entry.tile.data()), entry.tile.size());
    }
    std::error_code ignored;
    // A failure here is not reported by itself; the result comes from ReplaceFile.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return ReplaceFile(path, bytes);
}

const char* NavBakeReadName(NavBakeRead read) {
    switch (read) {
        case NavBakeRead::Loaded: return "present";
        case NavBakeRead::Missing: return "missing";
        case NavBakeRead::Stale: return "stale";
        case NavBakeRead::Corrupt: return "damaged";
    }
    return "missing";
}

/*
 * Takes a binary glTF file apart into its JSON document and binary chunk, and joins the two again
 * with fresh lengths after a test has edited them. Split expects a complete file with the JSON
 * chunk first.
 */
#include "GlbFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FixturePath() { return std::string(ESCAPE_ASSET_FIXTURES) + "/rig.glb"; }
std::vector<uint8_t> FixtureBytes() { return ReadBytes(FixturePath()); }

namespace {
// Copied with memcpy because the offset need not be aligned. The host's byte order is used, so it
// has to be little-endian like the format.
uint32_t Word(const std::vector<uint8_t>& bytes, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}
}  // namespace

GlbFile GlbFile::Split(const std::vector<uint8_t>& glb) {
    GlbFile file;
    // The file header takes 12 bytes, then come the chunk's length at 12, its type at 16 and its
    // data at 20.
    const uint32_t jsonLength = Word(glb, 12);
    file.document = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLength);
    const std::size_t binAt = 20 + jsonLength;
    // The binary chunk is optional; without one `bin` stays empty.
    if (binAt + 8 <= glb.size())
        file.bin.assign(glb.begin() + static_cast<long>(binAt) + 8,
                        glb.begin() + static_cast<long>(binAt + 8 + Word(glb, binAt)));
    return file;
}

std::vector<uint8_t> GlbFile::Join() const {
    // Chunks must end on a multiple of four, and JSON allows trailing spaces: 101 bytes become
    // 104.
    std::string text = document.dump();
    while (text.size() % 4) text += ' ';
    std::vector<uint8_t> out = {'g', 'l', 'T', 'F'};
    PutWord(out, 2);
    PutWord(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    PutWord(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    PutWord(out, static_cast<uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

std::size_t GlbFile::ElementOffset(int accessor, std::size_t index) const {
    const nlohmann::json& a = document["accessors"][static_cast<std::size_t>(accessor)];
    const nlohmann::json& view = document["bufferViews"][a["bufferView"].get<std::size_t>()];
    // Components are taken as four bytes wide, so element 2 of a VEC3 lies 24 bytes in.
    const std::size_t components = a["type"] == "SCALAR" ? 1 : a["type"] == "VEC3" ? 3 : a["type"] == "VEC4" ? 4 : 16;
    return view["byteOffset"].get<std::size_t>() + a.value("byteOffset", std::size_t{0}) + index * components * 4;
}

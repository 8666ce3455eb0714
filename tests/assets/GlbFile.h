#pragma once
// The loader tests' fixture, and a way to take a .glb apart and put it back together so a test can
// damage one thing in it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

std::vector<uint8_t> ReadBytes(const std::string& path);
std::vector<uint8_t> FixtureBytes();  // tests/assets/fixtures/rig.glb
std::string FixturePath();

struct GlbFile {
    nlohmann::json document;
    std::vector<uint8_t> bin;
    static GlbFile Split(const std::vector<uint8_t>& glb);
    std::vector<uint8_t> Join() const;
    // Byte offset in `bin` of element `index` of an accessor (tightly packed views only).
    std::size_t ElementOffset(int accessor, std::size_t index) const;
};

#pragma once
// A scene's navigation meshes baked ahead of time and stored beside the content, "<folder>/<scene>.navbake".
// A scene may be laid out several ways (each level of the campaign is one), so the file holds one mesh
// per layout: "ENAV", format version, count, then per mesh the hash of its geometry and build settings,
// its tile size and checksum (all little-endian) and the Detour tile data.
// A layout whose hash is not in the file is stale; the game bakes it at run time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

// Raised whenever the bake itself changes (its Recast parameters or the file layout).
inline constexpr std::uint32_t kNavBakeVersion = 2;

struct NavBakeEntry {
    std::uint64_t hash = 0;
    std::vector<unsigned char> tile;
};

enum class NavBakeRead { Loaded, Missing, Stale, Corrupt };

std::uint64_t NavBakeHash(const NavGeometry& geometry, const NavBakeSettings& settings);
std::string NavBakePath(const std::string& folder, const std::string& scene);
NavBakeRead ReadNavBake(const std::string& path, std::uint64_t hash, std::vector<unsigned char>& tile);
bool WriteNavBake(const std::string& path, std::span<const NavBakeEntry> entries);
const char* NavBakeReadName(NavBakeRead read);

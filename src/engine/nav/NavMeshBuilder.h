#pragma once
// Bakes a Detour navigation mesh from triangles with Recast. Walkable geometry is kept where its slope
// and the room above it allow an agent; obstacle geometry is never walkable, and the floor beneath it
// has no room above, so it drops out too.
#include <memory>
#include <span>
#include <vector>

class dtNavMesh;

struct NavBakeSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f;
};

// Triangles in world space, three vertex indices each.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> walkable;    // surfaces agents may stand on
    std::vector<int> obstacles;   // solid things standing on them
    void AddBox(const float corners[8][3], bool obstacle);
    bool empty() const { return walkable.empty(); }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when there is nothing walkable or Recast fails.
NavMeshPtr BakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);
// The same bake as Detour tile data, the form a bake is stored in; empty when it fails.
std::vector<unsigned char> BakeNavTile(const NavGeometry& geometry, const NavBakeSettings& settings);
// A mesh over a copy of `tile`; null when Detour refuses the data.
NavMeshPtr NavMeshFromTile(std::span<const unsigned char> tile);

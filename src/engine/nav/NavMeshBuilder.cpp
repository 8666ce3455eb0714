/*
 * Turns triangles into a Detour navigation mesh with Recast. BakeNavTile rasterizes the geometry
 * into a heightfield, filters it, and derives regions, contours, polygons and height detail, which
 * ToDetour packs into one block of bytes. NavMeshFromTile makes a usable mesh from such a block,
 * whether just baked or loaded from elsewhere, and BakeNavMesh joins the two. A failed step yields
 * an empty tile, which in turn yields a null mesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace {
// Polygon flag every walkable polygon carries; queries include it.
constexpr unsigned short kWalkFlag = 1;

// The free function is part of the type, so the deleter holds no state and each Recast object is
// released by its matching function, on early returns too.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Box faces as corner indices (corner bit 0: +x, bit 1: +y, bit 2: +z), wound so Recast sees them outward.
constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

struct Grid {
    rcConfig config{};
    // Built with false, which turns off Recast's logging and timers.
    rcContext context{false};
};

bool Rasterize(Grid& grid, const NavGeometry& geometry, rcHeightfield& solid, const NavBakeSettings& settings) {
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const float* vertices = geometry.vertices.data();
    // Walkable surfaces first: an obstacle merged onto a floor span must keep the obstacle's top unwalkable.
    const int walkable = static_cast<int>(geometry.walkable.size() / 3);
    // Triangles start as unwalkable, and the marking call raises those within maxSlope. Steeper
    // ones are still rasterized, so they block the way without being ground.
    std::vector<unsigned char> areas(static_cast<std::size_t>(walkable), RC_NULL_AREA);
    rcMarkWalkableTriangles(&grid.context, settings.maxSlope, vertices, vertexCount, geometry.walkable.data(), walkable,
                            areas.data());
    if (!rcRasterizeTriangles(&grid.context, vertices, vertexCount, geometry.walkable.data(), areas.data(), walkable,
                              solid, grid.config.walkableClimb))
        return false;
    const int obstacles = static_cast<int>(geometry.obstacles.size() / 3);
    // Obstacles skip the slope marking, so even their flat tops stay unwalkable.
    areas.assign(static_cast<std::size_t>(obstacles), RC_NULL_AREA);
    return obstacles == 0 || rcRasterizeTriangles(&grid.context, vertices, vertexCount, geometry.obstacles.data(),
                                                  areas.data(), obstacles, solid, grid.config.walkableClimb);
}

std::vector<unsigned char> ToDetour(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, const Grid& grid,
                                    const NavBakeSettings& settings) {
    // Queries select polygons by flag, so one left at 0 would not be found by a filter that
    // includes kWalkFlag.
    for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Agent sizes go to Detour in world units, not in the rounded cell counts that the Recast
    // config holds.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = grid.config.cs;
    params.ch = grid.config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    // The bytes are copied so that the caller gets an ordinary vector; Detour's own buffer must go
    // back through dtFree.
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return tile;
}
}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Adds 8 vertices and 12 triangles, two per face. Corners must come in the bit order kFaces
// expects, or the faces are wound wrongly.
void NavGeometry::AddBox(const float corners[8][3], bool obstacle) {
    // Taken before the corners are added, so it is the index of the first new one. For a second
    // box it is 8, and face {0, 4, 6, 2} becomes triangles 8, 12, 14 and 8, 14, 10.
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) vertices.insert(vertices.end(), corners[i], corners[i] + 3);
    std::vector<int>& into = obstacle ? obstacles : walkable;
    for (const auto& face : kFaces) {
        into.insert(into.end(), {base + face[0], base + face[1], base + face[2]});
        into.insert(into.end(), {base + face[0], base + face[2], base + face[3]});
    }
}

NavMeshPtr NavMeshFromTile(std::span<const unsigned char> tile) {
    if (tile.empty()) return nullptr;
    // Detour keeps and frees its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (data == nullptr) return nullptr;
    std::memcpy(data, tile.data(), tile.size());
    NavMeshPtr navMesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds. After a failure it is
    // still ours and is freed here.
    if (!navMesh || dtStatusFailed(navMesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return navMesh;
}

NavMeshPtr BakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings) {
    return NavMeshFromTile(BakeNavTile(geometry, settings));
}

std::vector<unsigned char> BakeNavTile(const NavGeometry& geometry, const NavBakeSettings& settings) {
    if (geometry.empty()) return {};
    Grid grid;
    rcConfig& c = grid.config;
    c.cs = settings.cellSize;
    c.ch = settings.cellHeight;
    c.walkableSlopeAngle = settings.maxSlope;
    // Height and radius round up and climb rounds down, so the agent is never taken as smaller or
    // more able than it is. With 0.5 cells, a height of 1.7 gives 4 and a climb of 0.7 gives 1.
    c.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / c.cs));
    // Given in world units and converted to cells: 12 units at a cell size of 0.25 is 48.
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Areas count cells, so their real size follows cellSize: at 0.25, 64 cells are 4 square units
    // and the 400 below are 25. Smaller isolated regions are dropped, and those under the merge
    // limit are joined to neighbours where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon.
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch * 1;
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), c.bmin, c.bmax);
    // Needs the bounds from the call above and the cell size; the heightfield is created from this
    // width and height.
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&grid.context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return {};
    if (!Rasterize(grid, geometry, *solid, settings)) return {};
    // This pass can make spans walkable again, so it runs before the ledge filter, whose result it
    // would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&grid.context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&grid.context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&grid.context, c.walkableHeight, *solid);

    Compact compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&grid.context, c.walkableHeight, c.walkableClimb, *solid, *compact))
        return {};
    // The compact form holds all that later steps use, so the larger heightfield is released
    // early.
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so a path can treat the agent as a point
    // without its body entering walls.
    if (!rcErodeWalkableArea(&grid.context, c.walkableRadius, *compact)) return {};
    // rcBuildRegions grows its regions from this distance field, so it has to come first.
    if (!rcBuildDistanceField(&grid.context, *compact)) return {};
    if (!rcBuildRegions(&grid.context, *compact, 0, c.minRegionArea, c.mergeRegionArea)) return {};

    Contours contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&grid.context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours))
        return {};
    PolyMesh mesh(rcAllocPolyMesh());
    // A mesh without polygons counts as failure, for example when erosion leaves no floor.
    if (!mesh || !rcBuildPolyMesh(&grid.context, *contours, c.maxVertsPerPoly, *mesh) || mesh->npolys == 0) return {};
    DetailMesh detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield, which must therefore live until this call.
    if (!detail || !rcBuildPolyMeshDetail(&grid.context, *mesh, *compact, c.detailSampleDist, c.detailSampleMaxError,
                                          *detail))
        return {};
    return ToDetour(*mesh, *detail, grid, settings);
}

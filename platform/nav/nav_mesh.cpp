/*
 * Turns scene triangles into a Detour navigation mesh with Recast and answers route queries on it.
 * Bake runs strictly in order: triangles become voxels, voxels are filtered and eroded, regions
 * are traced into polygons, and the polygons are packed into one Detour tile that the returned
 * object owns. FindPath then snaps both ends onto the mesh, searches a corridor of polygons and
 * pulls it tight into corner points. Queries are const yet write to buffers and a remembered end
 * kept in Impl, so one mesh can serve only one query at a time.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/nav_geometry.h"

namespace carpark {

namespace {

constexpr unsigned short kWalkFlag = 1;
// A corridor with more polygons than this is cut off before the goal, which FindPath reports as no
// route.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Search nodes per query. When they run out Detour returns a partial corridor, which FindPath also
// treats as no route.
constexpr int kQueryNodes = 4096;
// Bigger bakes get coarser voxels instead of running out of memory or of one tile's vertices.
constexpr double kMaxCells = 4.0e6;
// How far off the mesh an end of a query may lie and still be snapped onto it.
constexpr float kReach[3] = {1.0f, 1.0f, 1.0f};

// Recast's intermediate results, freed together whatever step fails.
struct BakeScratch {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Relies on x, y and z lying one after another as floats. The pointer lasts only as long as the
// vector passed in.
const float* Raw(const Vector3& v) { return &v.x; }

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    float cellSize = 0;
    int polygons = 0;
    // Scratch for queries, kept to spare an allocation per query.
    mutable std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

    // The query points into the mesh, so it goes first. Either may still be null when Bake gives
    // up halfway.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Returns 0 both when the lookup fails and when no polygon lies within reach, so callers test
    // only the result. The reach is a half extent: 1 on an axis searches from 1 below the point to
    // 1 above it.
    dtPolyRef Nearest(Vector3 p, float* onMesh, const float* reach = kReach) const {
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(Raw(p), reach, &filter, &ref, onMesh))) return 0;
        return ref;
    }

    // A route's end is mostly the same point search after search (a parking spot) and a baked
    // mesh never changes: the last end's polygon is looked up once.
    struct KeptEnd {
        bool has = false;
        Vector3 at, reach, onMesh;
        dtPolyRef ref = 0;
    };
    mutable KeptEnd end;

    dtPolyRef NearestEnd(Vector3 p, float* onMesh, Vector3 reach) const {
        // Compares bits, not values: 0 and -0 count as different, which costs just one more
        // lookup.
        auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        if (!end.has || !same(p, end.at) || !same(reach, end.reach)) {
            // A miss is kept too, so asking again for the same goal off the mesh does not repeat
            // the search.
            end.ref = Nearest(p, &end.onMesh.x, Raw(reach));
            end.at = p;
            end.reach = reach;
            end.has = true;
        }
        if (end.ref) std::memcpy(onMesh, &end.onMesh, sizeof end.onMesh);
        return end.ref;
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const { return impl_->polygons; }
float NavMesh::cellSize() const { return impl_->cellSize; }

std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& s, std::string* error) {
    // Gives the reason, if the caller wants one, and the null result in one step; scratch and
    // half-built parts are freed by their destructors.
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!geometry.HasGround()) return fail("nothing in the scene is marked walkable");

    const float* verts = geometry.vertices.data();
    const int nverts = static_cast<int>(geometry.vertices.size() / 3);
    rcConfig cfg{};
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest ground for the clearance test
    // The ground plan of the whole bounding box, blocking shapes included, so one far-off object
    // can coarsen the bake.
    double area = static_cast<double>(cfg.bmax[0] - cfg.bmin[0]) * (cfg.bmax[2] - cfg.bmin[2]);
    // With the default 0.2 the limit is reached at 160,000 square metres. A plan of 1000 by 1000
    // metres gives sqrt(1,000,000 / 4,000,000) = 0.5 instead.
    cfg.cs = std::max(s.cellSize, static_cast<float>(std::sqrt(area / kMaxCells)));
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Sizes become whole voxels, rounded to the strict side: height and radius up, climb down. The
    // defaults give 20 voxels of height, 4 of climb and, from 0.5 / 0.2 = 2.5, a radius of 3, so
    // 0.6 metres are kept clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count voxel columns, so they grow with the cell size: at 0.2 metres, 64 columns
    // cover 2.56 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Logging and timers are off; failures are told only through the error text.
    rcContext ctx(false);
    BakeScratch b;
    // Ground triangles are walkable, everything else solid: where a blocking shape stands on
    // the ground its voxels cover it, and the erosion keeps the agent's radius clear of it.
    std::vector<unsigned char> areas(geometry.ground.size());
    std::transform(geometry.ground.begin(), geometry.ground.end(), areas.begin(),
                   [](unsigned char g) { return g ? RC_WALKABLE_AREA : RC_NULL_AREA; });
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), geometry.triangleCount(),
                              *b.solid, cfg.walkableClimb))
        return fail("the ground could not be rasterised");
    // Must come before the ledge filter, since it can mark spans walkable again that the ledge
    // filter has to reject.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    // Each step reads what the one before it wrote, and the first failure stops the chain. Erosion
    // comes before the regions so that they are grown only on ground the agent's centre may
    // occupy.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&ctx, *b.compact) ||
        !rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours) ||
        !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return fail("the navigation mesh could not be built");
    if (b.polys->npolys == 0) return fail("no ground is left once what blocks is carved out");
    // Detour refuses this many vertices as well; testing here gives the caller the precise reason.
    if (b.polys->nverts >= 0xffff) return fail("the navigation mesh has too many vertices for one tile");
    // The query filter accepts only polygons that carry kWalkFlag, so without this step no end
    // would be found on the mesh.
    for (int i = 0; i < b.polys->npolys; ++i) b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = b.polys->verts;
    params.vertCount = b.polys->nverts;
    params.polys = b.polys->polys;
    params.polyAreas = b.polys->areas;
    params.polyFlags = b.polys->flags;
    params.polyCount = b.polys->npolys;
    params.nvp = b.polys->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // In world units here, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    // Polygon vertices are voxel offsets from this corner, so the bounds and the cell sizes below
    // must be those the polygons were built with.
    rcVcopy(params.bmin, b.polys->bmin);
    rcVcopy(params.bmax, b.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the navigation mesh data could not be made");

    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it with the tile.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh owns the data only once it took the tile
        return fail("the navigation mesh could not be loaded");
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes)))
        return fail("the navigation query could not be set up");
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    // The size really used, which may be coarser than the one asked for.
    impl->cellSize = cfg.cs;
    impl->polygons = b.polys->npolys;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    return FindPath(from, to, {kReach[0], kReach[1], kReach[2]}, corners);
}

// Clears the corners first, so each false return leaves none. A negative or non-finite reach is
// refused; zero is allowed.
bool NavMesh::FindPath(Vector3 from, Vector3 to, Vector3 reach, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!IsFinite(reach) || reach.x < 0 || reach.y < 0 || reach.z < 0) return false;
    Vector3 start, end;
    dtPolyRef startRef = impl_->Nearest(from, &start.x, Raw(reach));
    dtPolyRef endRef = impl_->NearestEnd(to, &end.x, reach);
    if (!startRef || !endRef) return false;

    int count = 0;
    dtStatus st = impl_->query->findPath(startRef, endRef, Raw(start), Raw(end), &impl_->filter, impl_->path.data(),
                                         &count, kMaxPathPolys);
    // A partial route ends short of the goal: the goal cannot be reached from here.
    if (dtStatusFailed(st) || count == 0 || impl_->path[count - 1] != endRef) return false;

    int n = 0;
    // Works from the snapped points, so the first corner is the start as found on the mesh, which
    // can differ from `from`.
    st = impl_->query->findStraightPath(Raw(start), Raw(end), impl_->path.data(), count, impl_->corners.data(), nullptr,
                                        nullptr, &n, kMaxCorners);
    if (dtStatusFailed(st) || n == 0) return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.push_back({impl_->corners[3 * i], impl_->corners[3 * i + 1], impl_->corners[3 * i + 2]});
    return true;
}

}  // namespace carpark

/*
 * Turns the still colliders of a scene into one triangle list for navigation, each triangle
 * flagged as ground or not. FromScene picks the colliders and sizes them in local units; the Add
 * methods place the corners in the world through the object's transform and append them. Vertices
 * are flat x, y, z floats, triangles are three vertex indices, and ground holds one flag per
 * triangle, so these lists must grow together.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/nav/nav_carve.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"

namespace carpark {

bool NavGeometry::HasGround() const { return std::find(ground.begin(), ground.end(), 1) != ground.end(); }

// Returns the new vertex's index: when the list grows from 6 floats to 9, that is 9 / 3 - 1 = 2.
int NavGeometry::AddVertex(Vector3 p) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    return static_cast<int>(vertices.size() / 3) - 1;
}

void NavGeometry::AddTriangle(int a, int b, int c, bool isGround) {
    triangles.insert(triangles.end(), {a, b, c});
    ground.push_back(isGround ? 1 : 0);
}

void NavGeometry::AddBox(const Transform& t, Vector3 center, Vector3 size, bool walkable, float maxSlopeDegrees) {
    Vector3 h = size / 2;
    int first = static_cast<int>(vertices.size() / 3);
    // The bits of i choose the corner: 5 is 1 + 4, so +x, -y, +z. The face table below relies on
    // this numbering.
    for (int i = 0; i < 8; ++i)
        AddVertex(t.TransformPoint(center + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}));
    // Each face by its outward axis and its four corners (bit 1 x, bit 2 y, bit 4 z).
    struct Face {
        Vector3 axis;
        int c[4];
    };
    // The corners do not turn the same way seen from outside on every face, so ground is decided
    // by the axis and not by the triangles' winding.
    static constexpr Face kFaces[] = {
        {{-1, 0, 0}, {0, 2, 6, 4}}, {{1, 0, 0}, {1, 3, 7, 5}},  {{0, -1, 0}, {0, 1, 5, 4}},
        {{0, 1, 0}, {2, 3, 7, 6}},  {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 5, 7, 6}},
    };
    float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);
    for (const Face& f : kFaces) {
        // Whichever face points up after rotation can be ground, not just the local top. At a 45
        // degree limit minUp is about 0.707: a box tilted by 30 degrees passes with 0.866, one
        // tilted by 60 fails with 0.5.
        bool isGround = walkable && (t.Rotation() * f.axis).y >= minUp;
        AddTriangle(first + f.c[0], first + f.c[1], first + f.c[2], isGround);
        AddTriangle(first + f.c[0], first + f.c[2], first + f.c[3], isGround);
    }
}

// The rectangle is ground whatever its tilt, since no slope limit is applied here.
void NavGeometry::AddGroundRect(const Transform& t, Vector3 center, Vector2 size) {
    float hx = size.x / 2, hz = size.y / 2;
    int a = AddVertex(t.TransformPoint(center + Vector3{-hx, 0, -hz}));
    int b = AddVertex(t.TransformPoint(center + Vector3{hx, 0, -hz}));
    int c = AddVertex(t.TransformPoint(center + Vector3{hx, 0, hz}));
    int d = AddVertex(t.TransformPoint(center + Vector3{-hx, 0, hz}));
    AddTriangle(a, b, c, true);
    AddTriangle(a, c, d, true);
}

void NavGeometry::AddPrism(const Transform& t, const std::vector<Vector2>& outline, float bottom, float top) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    const int first = static_cast<int>(vertices.size() / 3);
    for (Vector2 c : outline) {
        AddVertex(t.TransformPoint({c.x, bottom, c.y}));
        AddVertex(t.TransformPoint({c.x, top, c.y}));
    }
    // Corners were added in low, high pairs, so corner 2 has its low vertex at first + 4 and its
    // high one at first + 5.
    auto low = [first](int i) { return first + 2 * i; };
    auto high = [first](int i) { return first + 2 * i + 1; };
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        AddTriangle(low(i), low(j), high(j), false);
        AddTriangle(low(i), high(j), high(i), false);
    }
    // Both caps are fans from corner 0, which fill the outline properly only when it is convex.
    // Four corners give (0, 1, 2) and (0, 2, 3) in each cap.
    for (int i = 1; i + 1 < n; ++i) {
        AddTriangle(low(0), low(i), low(i + 1), false);
        AddTriangle(high(0), high(i), high(i + 1), false);
    }
}

namespace {

// A collider that stands still and blocks: not a trigger, not part of a body, and live.
bool IsStaticSolid(const Collider& c) { return c.isActiveAndEnabled() && !c.isTrigger() && !c.attachedRigidbody(); }

float LargestScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

NavGeometry NavGeometry::FromScene(const Engine& engine, float maxSlopeDegrees) {
    NavGeometry g;
    auto add = [&](const Collider& c, Vector3 size) {
        bool walkable = c.object().Get<NavWalkable>() != nullptr;
        g.AddBox(c.transform(), c.center(), size, walkable, maxSlopeDegrees);
    };
    for (const BoxCollider* c : engine.FindAll<BoxCollider>())
        if (IsStaticSolid(*c)) add(*c, c->size());
    for (const SphereCollider* c : engine.FindAll<SphereCollider>())
        if (IsStaticSolid(*c)) {
            // The box of the sphere as the physics scales it (by the largest axis), in local units.
            float d = 2 * c->radius() * LargestScale(c->transform());
            Vector3 s = c->transform().LossyScale();
            // Dividing by the scale cancels the one TransformPoint applies. Radius 0.5 under scale
            // (1, 2, 4) gives d = 4 and local sizes 4, 2, 1, which come out as 4 on each axis. A
            // zero scale is flat anyway and must not be divided by.
            auto local = [d](float scale) { return scale != 0 ? d / std::fabs(scale) : 0.0f; };
            add(*c, {local(s.x), local(s.y), local(s.z)});
        }
    for (const CapsuleCollider* c : engine.FindAll<CapsuleCollider>())
        if (IsStaticSolid(*c)) {
            Vector3 size{2 * c->radius(), 2 * c->radius(), 2 * c->radius()};
            // A capsule is never shorter than its two end caps: radius 0.5 with height 0.6 still
            // gives a length of 1.
            float length = std::max(c->height(), 2 * c->radius());
            (c->direction() == 0 ? size.x : c->direction() == 2 ? size.z : size.y) = length;
            add(*c, size);
        }
    // Planes without a NavWalkable add nothing, because the rectangle's centre and size come from
    // that component.
    for (const PlaneCollider* c : engine.FindAll<PlaneCollider>())
        if (IsStaticSolid(*c))
            if (const NavWalkable* w = c->object().Get<NavWalkable>())
                g.AddGroundRect(c->transform(), w->planeCenter, w->planeSize);  // a plane ignores its centre
    for (const NavCarve* carve : engine.FindAll<NavCarve>())
        if (carve->isActiveAndEnabled())
            for (const NavCarve::Area& a : carve->areas) g.AddPrism(carve->transform(), a.outline, a.bottom, a.top);
    return g;
}

}  // namespace carpark

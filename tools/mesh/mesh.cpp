// Placement, merging and measuring of triangle meshes.
#include "mesh/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cardan::mesh {

// Only the origin is set; the axes keep their unit defaults, so every point moves by `by`.
Transform Transform::shift(const Vec3& by) {
    Transform t;
    t.origin = by;
    return t;
}

Transform Transform::turn(Axis axis, double angleDeg) {
    // Quarter turns are exact, so parts turned by 90 or 180 degrees keep round coordinates
    // and the generated files do not depend on the last bit of sin and cos.
    double c = 0, s = 0;
    const double quarter = angleDeg / 90.0;
    if (quarter == std::round(quarter)) {
        // The double modulo keeps q in 0..3 for negative turns: -90 gives quarter -1, then -1 % 4
        // = -1, +4 = 3, so cos 0 and sin -1.
        const int q = ((static_cast<int>(std::round(quarter)) % 4) + 4) % 4;
        constexpr double cosTable[4] = {1, 0, -1, 0};
        constexpr double sinTable[4] = {0, 1, 0, -1};
        c = cosTable[q];
        s = sinTable[q];
    } else {
        const double rad = angleDeg * 3.14159265358979323846 / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Transform t;
    // Each case fills the two axes the turn moves, and the axis turned about keeps its default.
    // For Z at 90 degrees, axisX becomes (0, 1, 0) and axisY becomes (-1, 0, 0), so +x goes to +y.
    switch (axis) {
    case Axis::X:
        t.axisY = {0, c, s};
        t.axisZ = {0, -s, c};
        break;
    case Axis::Y:
        t.axisZ = {s, 0, c};
        t.axisX = {c, 0, -s};
        break;
    case Axis::Z:
        t.axisX = {c, s, 0};
        t.axisY = {-s, c, 0};
        break;
    }
    return t;
}

Transform Transform::then(const Transform& next) const {
    Transform t;
    // Axes are directions, so next's shift is taken off again after applying it. Only the origin
    // carries the shift, and applying the result equals applying this placement and then `next`.
    t.axisX = next.applyToPoint(axisX) - next.origin;
    t.axisY = next.applyToPoint(axisY) - next.origin;
    t.axisZ = next.applyToPoint(axisZ) - next.origin;
    t.origin = next.applyToPoint(origin);
    return t;
}

std::uint32_t Mesh::addVertex(const Vec3& p) {
    vertices.push_back(p);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    triangles.push_back({a, b, c});
}

void Mesh::append(const Mesh& part) {
    // Part indices are offset by the vertex count before the copy. With 8 vertices here, a part
    // triangle {0, 1, 2} becomes {8, 9, 10}.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    for (const TriangleIndices& t : part.triangles)
        triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

void Mesh::flip() {
    for (TriangleIndices& t : triangles)
        std::swap(t[1], t[2]);
}

Mesh Mesh::placed(const Transform& t) const {
    Mesh out = *this;
    for (Vec3& v : out.vertices)
        v = t.applyToPoint(v);
    return out;
}

Bounds Mesh::bounds() const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starting at +inf and -inf lets the first vertex set both corners; an empty mesh keeps min
    // above max.
    Bounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const Vec3& v : vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

double Mesh::signedVolume() const {
    // Divergence theorem: each facet spans a tetrahedron with the origin.
    double sixTimes = 0;
    for (const TriangleIndices& t : triangles)
        sixTimes += vertices[t[0]].dot(vertices[t[1]].cross(vertices[t[2]]));
    return sixTimes / 6.0;
}

Mesh merged(std::initializer_list<Mesh> parts) {
    Mesh out;
    for (const Mesh& part : parts)
        out.append(part);
    return out;
}

} // namespace cardan::mesh

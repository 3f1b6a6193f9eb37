// Lathe and prism constructions of the model parts, and the flat faces they extrude:
// fans for star-shaped sections and rings round bolt holes and cross bores.
#include "mesh/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_set>

namespace cardan::mesh {

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

double cross2(Point2 o, Point2 a, Point2 b) {
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// Closed solids come out of the constructions below with a winding fixed by the order of
// the profile; turning them outward here spares every caller the bookkeeping.
Mesh outward(Mesh m) {
    if (m.signedVolume() < 0)
        m.flip();
    return m;
}

Point2 onCircle(Point2 centre, double radius, double angle) {
    return {centre.u + radius * std::cos(angle), centre.v + radius * std::sin(angle)};
}

} // namespace

std::uint32_t Face2::addPoint(Point2 p) {
    points.push_back(p);
    return static_cast<std::uint32_t>(points.size() - 1);
}

void Face2::fillStar(const std::vector<std::uint32_t>& loop, Point2 centre) {
    const std::uint32_t c = addPoint(centre);
    for (std::size_t i = 0; i < loop.size(); ++i)
        triangles.push_back({c, loop[i], loop[(i + 1) % loop.size()]});
}

void Face2::fillAroundHole(const std::vector<std::uint32_t>& loop, Point2 centre, double radius,
                           int segments) {
    // Both the loop and the hole are walked round the hole centre together, always taking
    // the next corner with the smaller angle; each step closes one triangle. This needs
    // every loop corner to be seen from the centre, which holds for the convex ear outlines
    // and for the flange sectors round their bolt holes.
    const std::size_t m = loop.size();
    std::vector<double> loopAngle(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Point2 p = points[loop[i]];
        const double a = std::atan2(p.v - centre.v, p.u - centre.u);
        if (i == 0) {
            loopAngle[i] = a;
        } else {
            double step = std::remainder(a - loopAngle[i - 1], kTwoPi);
            if (step < 0)
                step += kTwoPi;
            loopAngle[i] = loopAngle[i - 1] + step;
        }
    }
    const double start = loopAngle[0];
    std::vector<std::uint32_t> hole(static_cast<std::size_t>(segments));
    for (int j = 0; j < segments; ++j)
        hole[j] = addPoint(onCircle(centre, radius, start + kTwoPi * j / segments));

    std::size_t i = 0, j = 0;
    const auto k = static_cast<std::size_t>(segments);
    while (i < m || j < k) {
        const double nextLoop = i + 1 < m ? loopAngle[i + 1] : start + kTwoPi;
        const double nextHole = start + kTwoPi * static_cast<double>(j + 1) / segments;
        if (i < m && (j >= k || nextLoop <= nextHole)) {
            triangles.push_back({loop[i], loop[(i + 1) % m], hole[j % k]});
            ++i;
        } else {
            triangles.push_back({loop[i % m], hole[(j + 1) % k], hole[j]});
            ++j;
        }
    }
}

double Face2::area() const {
    double sum = 0;
    for (const TriangleIndices& t : triangles)
        sum += cross2(points[t[0]], points[t[1]], points[t[2]]) / 2;
    return sum;
}

Vec3 fromAxial(Axis axis, double along, double u, double v) {
    switch (axis) {
    case Axis::X:
        return {along, u, v};
    case Axis::Y:
        return {v, along, u};
    case Axis::Z:
        return {u, v, along};
    }
    return {};
}

Mesh extrude(const Face2& face, Axis axis, double from, double to) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    Mesh m;
    const auto n = static_cast<std::uint32_t>(face.points.size());
    for (const Point2& p : face.points)
        m.addVertex(fromAxial(axis, lo, p.u, p.v));
    for (const Point2& p : face.points)
        m.addVertex(fromAxial(axis, hi, p.u, p.v));
    for (const TriangleIndices& t : face.triangles) {
        m.addTriangle(t[0] + n, t[1] + n, t[2] + n); // the face seen from +w
        m.addTriangle(t[0], t[2], t[1]);             // and its back at the low end
    }
    // Walls stand on the open edges of the face: directed edges without their reverse.
    auto key = [](std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    };
    std::unordered_set<std::uint64_t> edges;
    for (const TriangleIndices& t : face.triangles)
        for (int e = 0; e < 3; ++e)
            edges.insert(key(t[e], t[(e + 1) % 3]));
    for (const TriangleIndices& t : face.triangles)
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = t[e], b = t[(e + 1) % 3];
            if (edges.count(key(b, a)))
                continue;
            // The face lies left of a->b, so (a, b, b') faces away from it.
            m.addTriangle(a, b, b + n);
            m.addTriangle(a, b + n, a + n);
        }
    return outward(std::move(m));
}

Mesh revolve(const std::vector<Point2>& profile, Axis axis, int segments) {
    Mesh m;
    std::vector<std::uint32_t> first(profile.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const Point2 p = profile[i];
        if (p.v < 0)
            throw std::invalid_argument("revolve: negative radius in the profile");
        if (p.v == 0) {
            first[i] = m.addVertex(fromAxial(axis, p.u, 0, 0));
            continue;
        }
        for (int j = 0; j < segments; ++j) {
            const double a = kTwoPi * j / segments;
            const std::uint32_t index =
                m.addVertex(fromAxial(axis, p.u, p.v * std::cos(a), p.v * std::sin(a)));
            if (j == 0)
                first[i] = index;
        }
    }
    auto at = [&](std::size_t i, int j) {
        return profile[i].v == 0 ? first[i] : first[i] + static_cast<std::uint32_t>(j % segments);
    };
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const std::size_t next = (i + 1) % profile.size();
        const bool poleHere = profile[i].v == 0, poleNext = profile[next].v == 0;
        if (poleHere && poleNext)
            continue; // an edge along the axis sweeps nothing
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = at(i, j), b = at(next, j), c = at(next, j + 1),
                                d = at(i, j + 1);
            if (poleHere) {
                m.addTriangle(a, b, c);
            } else if (poleNext) {
                m.addTriangle(a, b, d);
            } else {
                m.addTriangle(a, b, c);
                m.addTriangle(a, c, d);
            }
        }
    }
    return outward(std::move(m));
}

Mesh cylinder(Axis axis, double radius, double from, double to, int segments) {
    return revolve({{from, 0}, {from, radius}, {to, radius}, {to, 0}}, axis, segments);
}

Mesh tube(Axis axis, double outerRadius, double innerRadius, double from, double to, int segments) {
    return revolve({{from, innerRadius}, {from, outerRadius}, {to, outerRadius}, {to, innerRadius}},
                   axis, segments);
}

Mesh frustum(Axis axis, double r0, double r1, double from, double to, int segments) {
    return revolve({{from, 0}, {from, r0}, {to, r1}, {to, 0}}, axis, segments);
}

Mesh box(const Vec3& min, const Vec3& max) {
    Face2 face;
    face.addPoint({min.x, min.y});
    face.addPoint({max.x, min.y});
    face.addPoint({max.x, max.y});
    face.addPoint({min.x, max.y});
    face.triangles = {{0, 1, 2}, {0, 2, 3}};
    return extrude(face, Axis::Z, min.z, max.z);
}

Mesh discWithHoles(Axis axis, double outerRadius, double innerRadius, const BoltCircle& bolts,
                   double from, double to, int segments) {
    if (bolts.holeCount <= 0)
        return innerRadius > 0 ? tube(axis, outerRadius, innerRadius, from, to, segments)
                               : cylinder(axis, outerRadius, from, to, segments);
    // One sector per bolt hole; the sectors share the points on their common edges, so
    // the face closes without cracks. Sector edges lie half-way between the holes.
    const int holes = bolts.holeCount;
    const int perSector = std::max(2, (segments + holes - 1) / holes);
    const int rim = holes * perSector;
    const double firstEdge = -kTwoPi / (2.0 * holes);
    Face2 face;
    std::vector<std::uint32_t> outer(rim), inner(rim);
    for (int k = 0; k < rim; ++k) {
        const double a = firstEdge + kTwoPi * k / rim;
        outer[k] = face.addPoint(onCircle({}, outerRadius, a));
        if (innerRadius > 0)
            inner[k] = face.addPoint(onCircle({}, innerRadius, a));
    }
    const std::uint32_t centre = innerRadius > 0 ? 0 : face.addPoint({0, 0});
    const int holeSegments = std::max(8, segments / 3);
    for (int s = 0; s < holes; ++s) {
        std::vector<std::uint32_t> loop;
        if (innerRadius > 0) {
            for (int k = (s + 1) * perSector; k >= s * perSector; --k)
                loop.push_back(inner[k % rim]);
        } else {
            loop.push_back(centre);
        }
        for (int k = s * perSector; k <= (s + 1) * perSector; ++k)
            loop.push_back(outer[k % rim]);
        face.fillAroundHole(loop, onCircle({}, bolts.pitchRadius, kTwoPi * s / holes),
                            bolts.holeRadius, holeSegments);
    }
    return extrude(face, axis, from, to);
}

Mesh plateWithHole(Axis axis, const std::vector<Point2>& loop, Point2 holeCentre, double holeRadius,
                   double from, double to, int segments) {
    Face2 face;
    std::vector<std::uint32_t> indices;
    for (const Point2& p : loop)
        indices.push_back(face.addPoint(p));
    face.fillAroundHole(indices, holeCentre, holeRadius, segments);
    return extrude(face, axis, from, to);
}

Mesh starPrism(Axis axis, const std::vector<double>& radii, double from, double to) {
    Face2 face;
    std::vector<std::uint32_t> loop;
    const auto n = static_cast<double>(radii.size());
    for (std::size_t i = 0; i < radii.size(); ++i)
        loop.push_back(face.addPoint(onCircle({}, radii[i], kTwoPi * static_cast<double>(i) / n)));
    face.fillStar(loop, {0, 0});
    return extrude(face, axis, from, to);
}

std::vector<double> toothedSection(int teeth, double rootRadius, double tipRadius) {
    // Two corners on the tip land and two in the gap make a square-ish tooth.
    std::vector<double> radii;
    for (int t = 0; t < teeth; ++t)
        for (double r : {rootRadius, tipRadius, tipRadius, rootRadius})
            radii.push_back(r);
    return radii;
}

std::vector<Point2> earOutline(double rootU, double endU, double width, int segments) {
    const double half = width / 2;
    const double length = std::abs(endU - rootU);
    const double direction = endU >= rootU ? 1.0 : -1.0;
    // Drawn rising along +u, counter-clockwise, then mirrored when the ear points to -u.
    std::vector<Point2> local{{0, -half}};
    for (int i = 0; i <= segments; ++i) {
        const double a = -kTwoPi / 4 + (kTwoPi / 2) * i / segments;
        local.push_back({length + half * std::cos(a), half * std::sin(a)});
    }
    local.push_back({0, half});
    std::vector<Point2> outline;
    for (const Point2& p : local)
        outline.push_back({rootU + direction * p.u, p.v});
    if (direction < 0)
        std::reverse(outline.begin(), outline.end());
    return outline;
}

} // namespace cardan::mesh

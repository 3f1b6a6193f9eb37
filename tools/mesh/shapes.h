// Building blocks of the models: solids of revolution from a lathe profile, prisms
// extruded from a flat face (plates with bolt holes, yoke ears, splined and ribbed
// sections), and the everyday shapes made from them. Every solid comes out closed and
// wound outward. Lengths in millimetres; `segments` is the count of facets round a circle.
#pragma once

#include "mesh/mesh.h"

#include <vector>

namespace cardan::mesh {

inline constexpr int kRoundSegments = 48;

struct Point2 {
    double u = 0, v = 0;
};

// A flat face in the (u, v) plane, triangulated counter-clockwise seen from +w.
class Face2 {
  public:
    std::vector<Point2> points;
    std::vector<TriangleIndices> triangles;

    std::uint32_t addPoint(Point2 p);
    // Fills a loop (indices into `points`, counter-clockwise) that every one of its points
    // can see from `centre`, by a fan from a new point at the centre.
    void fillStar(const std::vector<std::uint32_t>& loop, Point2 centre);
    // Fills the ring between such a loop and a round hole of `radius` about `centre`;
    // the hole gets `segments` sides. Adjacent rings that share loop points join without
    // seams, which is how a flange face with several bolt holes is built.
    void fillAroundHole(const std::vector<std::uint32_t>& loop, Point2 centre, double radius,
                        int segments);
    // Sum of the triangle areas (each positive when the face is well built).
    double area() const;
};

// The axial direction and the two directions of the cross-section, in right-handed
// order: along X the section is (Y, Z), along Y it is (Z, X), along Z it is (X, Y).
Vec3 fromAxial(Axis axis, double along, double u, double v);

// A prism: the face moved along `axis` from `from` to `to`, with walls on its open edges.
Mesh extrude(const Face2& face, Axis axis, double from, double to);

// A solid of revolution about `axis`: the profile is a closed loop of (along, radius)
// points with radius >= 0; points on the axis become the poles of the solid.
Mesh revolve(const std::vector<Point2>& profile, Axis axis, int segments = kRoundSegments);

Mesh cylinder(Axis axis, double radius, double from, double to, int segments = kRoundSegments);
Mesh tube(Axis axis, double outerRadius, double innerRadius, double from, double to,
          int segments = kRoundSegments);
// A truncated cone, radius r0 at `from` and r1 at `to`.
Mesh frustum(Axis axis, double r0, double r1, double from, double to,
             int segments = kRoundSegments);
Mesh box(const Vec3& min, const Vec3& max);

// A round plate across `axis` with `holeCount` bolt holes on a pitch circle; with
// innerRadius > 0 it also has a central bore. The holes sit at the middle of equal
// sectors, the first on the +u direction of the section.
struct BoltCircle {
    int holeCount = 0;
    double pitchRadius = 0;
    double holeRadius = 0;
};
Mesh discWithHoles(Axis axis, double outerRadius, double innerRadius, const BoltCircle& bolts,
                   double from, double to, int segments = kRoundSegments);

// A flat plate of outline `loop` (section coordinates, counter-clockwise, seen whole from
// the hole centre) with one round hole: a yoke ear with its cross bore.
Mesh plateWithHole(Axis axis, const std::vector<Point2>& loop, Point2 holeCentre, double holeRadius,
                   double from, double to, int segments = kRoundSegments);

// A prism of a star-shaped section given by radius as a function of the angle round the
// axis: splines, cooling ribs, toothed rings. `radii` holds one radius per section corner.
Mesh starPrism(Axis axis, const std::vector<double>& radii, double from, double to);

// Radii for a toothed section: `teeth` teeth between rootRadius and tipRadius, each
// flank and land one corner of the outline.
std::vector<double> toothedSection(int teeth, double rootRadius, double tipRadius);

// Outline of a yoke ear in section coordinates: a strip of `width` rising along +u from
// `rootU` and ending in a half round about (endU, 0).
std::vector<Point2> earOutline(double rootU, double endU, double width, int segments = 16);

} // namespace cardan::mesh

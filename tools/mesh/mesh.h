// Triangle meshes of the installed models, in millimetres: an indexed vertex list and
// triangles wound counter-clockwise when seen from outside, so that the right-hand normal
// of every facet points out of the part. Parts are drawn in place and placed by transforms.
#pragma once

#include "layout/vec3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cardan::mesh {

enum class Axis { X, Y, Z };

// A rigid placement: rotation (the images of the unit axes) followed by a shift. Only
// proper rotations are offered, so a placed part keeps its outward winding.
struct Transform {
    Vec3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1}, origin{};

    static Transform shift(const Vec3& by);
    // Right-handed turn about a coordinate axis through the origin.
    static Transform turn(Axis axis, double angleDeg);
    // This placement followed by `next`.
    Transform then(const Transform& next) const;

    Vec3 applyToPoint(const Vec3& p) const {
        return origin + axisX * p.x + axisY * p.y + axisZ * p.z;
    }
};

struct Bounds {
    Vec3 min, max;
};

using TriangleIndices = std::array<std::uint32_t, 3>;

class Mesh {
  public:
    std::vector<Vec3> vertices;
    std::vector<TriangleIndices> triangles;

    std::uint32_t addVertex(const Vec3& p);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void append(const Mesh& part);
    // Turns every triangle inside out (used when a construction came out wound inward).
    void flip();

    Mesh placed(const Transform& t) const;
    Mesh shifted(const Vec3& by) const { return placed(Transform::shift(by)); }
    Mesh turned(Axis axis, double angleDeg) const {
        return placed(Transform::turn(axis, angleDeg));
    }

    bool empty() const { return triangles.empty(); }
    Bounds bounds() const;
    // Volume enclosed by the surface; positive when the triangles face outward. For parts
    // merged without a boolean union the overlaps are counted twice.
    double signedVolume() const;
};

// Several parts as one mesh (closed shells side by side, overlaps not removed: the models
// are for looking at, and every shell stays closed on its own).
Mesh merged(std::initializer_list<Mesh> parts);

} // namespace cardan::mesh

// Checks of generated model geometry: closed and consistently wound surfaces (every edge
// met once in each direction), outward facing (positive enclosed volume), facet normals
// that agree with the winding, and bounds, for meshes and for STL files read back.
#pragma once

#include "mesh/mesh.h"
#include "mesh/stl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace cardan::fixtures {

struct SurfaceReport {
    std::size_t triangles = 0;
    std::size_t unbalancedEdges = 0; // edges not met equally often in both directions
    std::size_t badNormals = 0;      // normals not of unit length or against the winding
    double volume = 0;
    mesh::Bounds bounds{};
};

// Welds corners by their exact coordinates, as a reader of the file would see them.
class SurfaceChecker {
  public:
    void add(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3* normal) {
        const std::size_t ia = index(a), ib = index(b), ic = index(c);
        ++edges_[{ia, ib}];
        ++edges_[{ib, ic}];
        ++edges_[{ic, ia}];
        ++report_.triangles;
        report_.volume += a.dot(b.cross(c)) / 6.0;
        const Vec3 winding = (b - a).cross(c - a);
        if (winding.length() == 0)
            ++report_.badNormals;
        if (normal &&
            (std::abs(normal->length() - 1) > 1e-4 || normal->dot(winding.normalized()) < 0.99))
            ++report_.badNormals;
        for (const Vec3* p : {&a, &b, &c})
            grow(*p);
    }

    SurfaceReport finish() {
        for (const auto& [edge, count] : edges_) {
            const auto reverse = edges_.find({edge.second, edge.first});
            if (reverse == edges_.end() || reverse->second != count)
                ++report_.unbalancedEdges;
        }
        return report_;
    }

  private:
    std::size_t index(const Vec3& p) {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        const auto [it, added] = points_.emplace(key, points_.size());
        return it->second;
    }
    void grow(const Vec3& p) {
        auto& b = report_.bounds;
        if (!started_) {
            b.min = b.max = p;
            started_ = true;
            return;
        }
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }

    std::map<std::tuple<double, double, double>, std::size_t> points_;
    std::map<std::pair<std::size_t, std::size_t>, int> edges_;
    SurfaceReport report_;
    bool started_ = false;
};

inline SurfaceReport checkSurface(const mesh::Mesh& m) {
    SurfaceChecker checker;
    for (const mesh::TriangleIndices& t : m.triangles)
        checker.add(m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]], nullptr);
    return checker.finish();
}

inline Vec3 toVec(const std::array<float, 3>& f) {
    return {f[0], f[1], f[2]};
}

inline SurfaceReport checkSurface(const mesh::StlFile& file) {
    SurfaceChecker checker;
    for (const mesh::StlFacet& f : file.facets) {
        const Vec3 normal = toVec(f.normal);
        checker.add(toVec(f.corners[0]), toVec(f.corners[1]), toVec(f.corners[2]), &normal);
    }
    return checker.finish();
}

} // namespace cardan::fixtures

// Small model files the 3D view tests write for themselves: axis-aligned boxes as binary
// STL, ASCII STL and VRML 2.0, twelve triangles per box, so that a test knows exactly how
// many faces a file holds and where it stands.
#pragma once

#include "layout/vec3.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cardan::boxes {

// The two corners are opposite corners of the box. trianglesOf winds each face outward when min is
// below max on every axis.
struct Box {
    Vec3 min, max;
};

using Triangle = std::array<Vec3, 3>;

inline std::vector<Triangle> trianglesOf(const Box& b) {
    const Vec3 c[8] = {{b.min.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.min.z},
                       {b.max.x, b.max.y, b.min.z}, {b.min.x, b.max.y, b.min.z},
                       {b.min.x, b.min.y, b.max.z}, {b.max.x, b.min.y, b.max.z},
                       {b.max.x, b.max.y, b.max.z}, {b.min.x, b.max.y, b.max.z}};
    // Quads follow the corner numbering above. For example, the bottom face 0,3,2,1 at z = min
    // gets a normal along -z.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    std::vector<Triangle> out;
    // Each quad is split along its diagonal from q[0] to q[2], giving 6 × 2 = 12 triangles per
    // box.
    for (const auto& q : quads) {
        out.push_back({c[q[0]], c[q[1]], c[q[2]]});
        out.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
    return out;
}

// Triangles are appended in box order, so n boxes give 12n triangles.
inline std::vector<Triangle> trianglesOf(const std::vector<Box>& boxes) {
    std::vector<Triangle> all;
    for (const Box& b : boxes)
        for (const Triangle& t : trianglesOf(b))
            all.push_back(t);
    return all;
}

inline void putFloat(std::string& out, float v) {
    char bytes[4];
    std::memcpy(bytes, &v, 4); // the test machines are little-endian, as the format
    out.append(bytes, 4);
}

// The layout is an 80-byte header, a little-endian uint32 count, and 50 bytes per triangle: 12
// floats plus a 2-byte attribute. Worked: one box gives 84 + 12 × 50 = 684 bytes. Because the
// count is a separate argument, a test can write a header that disagrees with the triangles that
// follow.
inline std::string binaryStl(const std::vector<Triangle>& triangles, std::uint32_t countInHeader) {
    std::string out(80, ' ');
    // "box models" is exactly 10 characters, so the header stays 80 bytes long.
    out.replace(0, 10, "box models");
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((countInHeader >> (8 * i)) & 0xFF));
    for (const Triangle& t : triangles) {
        // The normal is written as zeros.
        for (int i = 0; i < 3; ++i)
            putFloat(out, 0);
        for (const Vec3& p : t) {
            putFloat(out, float(p.x));
            putFloat(out, float(p.y));
            putFloat(out, float(p.z));
        }
        out.append(2, '\0');
    }
    return out;
}

inline std::string binaryStl(const std::vector<Box>& boxes) {
    const auto triangles = trianglesOf(boxes);
    // The header count here always matches the triangles written.
    return binaryStl(triangles, static_cast<std::uint32_t>(triangles.size()));
}

inline std::string asciiStl(const std::vector<Box>& boxes) {
    std::ostringstream out;
    out << "solid boxes\n";
    for (const Triangle& t : trianglesOf(boxes)) {
        out << "  facet normal 0 0 0\n    outer loop\n";
        for (const Vec3& p : t)
            out << "      vertex " << p.x << ' ' << p.y << ' ' << p.z << '\n';
        out << "    endloop\n  endfacet\n";
    }
    out << "endsolid boxes\n";
    return out.str();
}

// A box as a VRML IndexedFaceSet, moved by a Transform so that the reader must apply it.
inline std::string vrmlBox(const Box& box, const Vec3& translation) {
    // The translation goes into the Transform and not into the points, so the coordinates alone
    // leave the box where the Box places it.
    std::ostringstream out;
    out << "#VRML V2.0 utf8\n"
        << "Transform { translation " << translation.x << ' ' << translation.y << ' '
        << translation.z << "\n  children [ Shape {\n"
        << "    appearance Appearance { material Material { diffuseColor 0.8 0.2 0.2 } }\n"
        << "    geometry IndexedFaceSet { coord Coordinate { point [\n";
    const auto triangles = trianglesOf(box);
    // No point is shared between triangles, so one box gives 36 points, and face i uses indices
    // 3i, 3i+1 and 3i+2.
    for (const Triangle& t : triangles)
        for (const Vec3& p : t)
            out << "      " << p.x << ' ' << p.y << ' ' << p.z << ",\n";
    out << "    ] }\n    coordIndex [\n";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        out << "      " << 3 * i << ' ' << 3 * i + 1 << ' ' << 3 * i + 2 << " -1\n";
    out << "    ] } } ] }\n";
    return out.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    // Missing parent directories are created first. The temporary stream is flushed and closed at
    // the end of the statement.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace cardan::boxes

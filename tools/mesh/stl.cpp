// Writing and reading binary STL byte by byte in little-endian order, so that the files
// are the same on every machine that builds them.
#include "mesh/stl.h"

#include <cstdint>
#include <cstring>

namespace cardan::mesh {

namespace {

// Appends the four bytes of v lowest first, whatever the host byte order; e.g. 0x01020304 goes out
// as the bytes 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes the float's raw bit pattern through putU32; memcpy moves the bits without reinterpreting
// a pointer.
void putFloat(std::string& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}

// Inverse of putU32: reads four bytes from `at`, lowest first. The caller must keep at + 4 within
// the view.
std::uint32_t getU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// Rebuilds the float from the bits getU32 returns, mirroring putFloat.
float getFloat(std::string_view in, std::size_t at) {
    const std::uint32_t bits = getU32(in, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

std::string toBinaryStl(const Mesh& mesh, std::string_view title) {
    std::string out;
    // Reserves the exact final size: 80-byte header, 4-byte count and 50 bytes per facet.
    out.reserve(84 + 50 * mesh.triangles.size());
    std::string header = "Cardan layout model: ";
    header += title;
    if (header.size() > 80) {
        // Cut at a character boundary: UTF-8 continuation bytes are 10xxxxxx.
        std::size_t cut = 80;
        // header[cut] is the first byte dropped; while it continues a character, the cut moves
        // back. E.g. a two-byte letter at 79 and 80 gives cut 79, so the whole letter goes.
        while (cut > 0 && (static_cast<unsigned char>(header[cut]) & 0xC0) == 0x80)
            --cut;
        header.resize(cut);
    }
    // Pads a shorter header with spaces to exactly 80 bytes.
    header.resize(80, ' ');
    out += header;
    putU32(out, static_cast<std::uint32_t>(mesh.triangles.size()));
    for (const TriangleIndices& t : mesh.triangles) {
        const Vec3 &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
        // The normal is the cross product of edges ab and ac, so it faces the side from which a,
        // b, c run counter-clockwise.
        const Vec3 n = (b - a).cross(c - a).normalized();
        for (double v : {n.x, n.y, n.z})
            putFloat(out, static_cast<float>(v));
        for (const Vec3* p : {&a, &b, &c})
            for (double v : {p->x, p->y, p->z})
                putFloat(out, static_cast<float>(v));
        // Two zero bytes complete the 50-byte facet: 12 floats make 48.
        out.push_back('\0');
        out.push_back('\0');
    }
    return out;
}

std::optional<StlFile> parseBinaryStl(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<StlFile> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 84)
        return fail("shorter than the 84-byte STL header");
    const std::uint32_t count = getU32(bytes, 80);
    // Computed in 64 bits so a large count cannot wrap; e.g. 2 facets expect 184 bytes.
    const std::uint64_t expected = 84 + 50ULL * count;
    // An exact match rejects both truncated files and trailing bytes.
    if (bytes.size() != expected)
        return fail("size " + std::to_string(bytes.size()) + " does not match " +
                    std::to_string(count) + " facets (" + std::to_string(expected) + " bytes)");
    StlFile file;
    file.header = std::string(bytes.substr(0, 80));
    file.facets.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The normal sits at at..at+11 and corner c at at+12+12c; the two attribute bytes are
        // skipped.
        const std::size_t at = 84 + 50 * static_cast<std::size_t>(i);
        StlFacet& f = file.facets[i];
        for (int k = 0; k < 3; ++k)
            f.normal[k] = getFloat(bytes, at + 4 * k);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                f.corners[c][k] = getFloat(bytes, at + 12 + 12 * c + 4 * k);
    }
    return file;
}

} // namespace cardan::mesh

// Writes the VRML 2.0 text of coloured model parts. Numbers go through std::to_chars,
// which ignores the process locale: a Russian locale must not turn points into commas.
#include "mesh/vrml.h"

#include <charconv>

namespace cardan::mesh {

namespace {

void putNumber(std::string& out, double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // "-0.000" reads the same as "0.000"; writing the latter keeps the files tidy.
    if (text.find_first_not_of("-0.") == std::string_view::npos)
        text = text.substr(text.front() == '-' ? 1 : 0);
    out += text;
}

void putShape(std::string& out, const ColouredPart& part) {
    out += "Shape {\n  appearance Appearance {\n    material Material { diffuseColor ";
    putNumber(out, part.colour.r, 3);
    out += ' ';
    putNumber(out, part.colour.g, 3);
    out += ' ';
    putNumber(out, part.colour.b, 3);
    out += " specularColor 0.2 0.2 0.2 shininess 0.25 }\n  }\n";
    out += "  geometry IndexedFaceSet {\n    solid TRUE\n    ccw TRUE\n    convex TRUE\n"
           "    creaseAngle 0.5\n    coord Coordinate {\n      point [\n";
    for (const Vec3& v : part.mesh.vertices) {
        out += "        ";
        putNumber(out, v.x, 3);
        out += ' ';
        putNumber(out, v.y, 3);
        out += ' ';
        putNumber(out, v.z, 3);
        out += ",\n";
    }
    out += "      ]\n    }\n    coordIndex [\n";
    for (const TriangleIndices& t : part.mesh.triangles) {
        out += "      ";
        for (std::uint32_t i : t) {
            out += std::to_string(i);
            out += ", ";
        }
        out += "-1,\n";
    }
    out += "    ]\n  }\n}\n";
}

} // namespace

std::string toVrml(std::string_view title, const std::vector<ColouredPart>& parts) {
    std::string out = "#VRML V2.0 utf8\n# ";
    out += title;
    out += "\n# Millimetres, in the frame of the scene object that loads this file.\n";
    for (const ColouredPart& part : parts)
        putShape(out, part);
    return out;
}

} // namespace cardan::mesh

// A strict reader of the VRML 2.0 subset the models use, for checking the files: the
// header line, balanced nodes and fields, and in every Shape an IndexedFaceSet whose
// coordinates come in threes and whose faces are index triples ended by -1 that point at
// existing coordinates. Anything else it does not know makes it fail with a reason.
#pragma once

#include "mesh/mesh.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::fixtures {

// diffuseColor stays empty unless the Material gives one. When it is set, it holds three values,
// each between 0 and 1.
struct VrmlShape {
    mesh::Mesh mesh;
    std::vector<double> diffuseColor;
};

// error_ keeps the first reason recorded since construction. read() resets text_ and pos_ but not
// error_.
class VrmlReader {
  public:
    // The shapes of the file, or nullopt with `error` set.
    std::optional<std::vector<VrmlShape>> read(std::string_view text) {
        // text_ is a view into the caller's text, which must stay alive while read runs.
        text_ = text;
        pos_ = 0;
        const std::string_view header = "#VRML V2.0 utf8";
        // The header must be followed by a newline or by the end of the text. For example, "#VRML
        // V2.0 utf8 " with a trailing space fails.
        if (text.substr(0, header.size()) != header ||
            (text.size() > header.size() && text[header.size()] != '\n'))
            return fail("first line is not \"#VRML V2.0 utf8\"");
        std::vector<VrmlShape> shapes;
        // next() returns an empty token only at the end of the text. Every top-level token before
        // that must be Shape.
        while (true) {
            const std::string token = next();
            if (token.empty())
                break;
            if (token != "Shape")
                return fail("top-level node " + token + " where a Shape was expected");
            VrmlShape shape;
            if (!readShape(shape))
                return std::nullopt;
            shapes.push_back(std::move(shape));
        }
        if (shapes.empty())
            return fail("no Shape in the file");
        return shapes;
    }

    const std::string& error() const { return error_; }

  private:
    // Only the first reason is kept, together with the byte offset reached. Returning nullopt lets
    // read() pass the result straight back.
    std::nullopt_t fail(const std::string& why) {
        if (error_.empty())
            error_ = why + " (at byte " + std::to_string(pos_) + ")";
        return std::nullopt;
    }
    // This is the bool form of fail. Chains joined by || and && stop at the first false, so no
    // later read runs after an error.
    bool failed(const std::string& why) {
        fail(why);
        return false;
    }

    // Words, numbers and the brackets; commas are white space and # starts a comment.
    std::string next() {
        // A comment runs to the end of its line, and commas are skipped like spaces. For example,
        // "1,2" reads as two tokens.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
                ++pos_;
            } else {
                break;
            }
        }
        // The empty string stands for the end of the text, which is why callers treat "" as an
        // unexpected end.
        if (pos_ >= text_.size())
            return {};
        const char c = text_[pos_];
        // Brackets are returned as single-character tokens even when written against a word, so
        // "[0" gives "[" and then "0".
        if (c == '{' || c == '}' || c == '[' || c == ']') {
            ++pos_;
            return std::string(1, c);
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char d = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(d)) || d == ',' || d == '#' || d == '{' ||
                d == '}' || d == '[' || d == ']')
                break;
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    bool expect(const std::string& wanted) {
        const std::string token = next();
        // Returns true on a match. Otherwise it records the token found, which is empty at the end
        // of the text.
        return token == wanted || failed("expected " + wanted + ", found \"" + token + "\"");
    }

    bool number(const std::string& token, double& value) {
        if (token.empty())
            return failed("unexpected end of file");
        char* end = nullptr;
        // The whole token must be consumed. "1e3" gives 1000, while "1.5x" stops at the x and
        // fails.
        value = std::strtod(token.c_str(), &end);
        return *end == '\0' || failed("not a number: \"" + token + "\"");
    }

    bool numbers(std::size_t count, std::vector<double>& out) {
        for (std::size_t i = 0; i < count; ++i) {
            double v = 0;
            if (!number(next(), v))
                return false;
            out.push_back(v);
        }
        return true;
    }

    // The list may hold any count of numbers. If the text ends before "]", number receives "" and
    // fails.
    bool numberList(std::vector<double>& out) {
        if (!expect("["))
            return false;
        while (true) {
            const std::string token = next();
            if (token == "]")
                return true;
            double v = 0;
            if (!number(token, v))
                return false;
            out.push_back(v);
        }
    }

    // The value is checked but not kept.
    bool boolean() {
        const std::string token = next();
        return token == "TRUE" || token == "FALSE" || failed("not a boolean: " + token);
    }

    // Fields may come in any order. The closing brace is accepted only after at least one geometry
    // has been read.
    bool readShape(VrmlShape& shape) {
        if (!expect("{"))
            return false;
        bool haveGeometry = false;
        while (true) {
            const std::string field = next();
            if (field == "}")
                return haveGeometry || failed("Shape without geometry");
            if (field == "appearance") {
                // The appearance must be exactly "Appearance { material Material { ... } }", with
                // no other field inside.
                if (!expect("Appearance") || !expect("{") || !expect("material") ||
                    !expect("Material") || !readMaterial(shape) || !expect("}"))
                    return false;
            } else if (field == "geometry") {
                if (!expect("IndexedFaceSet") || !readFaceSet(shape.mesh))
                    return false;
                haveGeometry = true;
            } else {
                return failed("unknown Shape field " + field);
            }
        }
    }

    bool readMaterial(VrmlShape& shape) {
        if (!expect("{"))
            return false;
        while (true) {
            const std::string field = next();
            if (field == "}")
                return true;
            std::vector<double> values;
            // Each colour field takes three numbers between 0 and 1. Only diffuseColor is kept,
            // and a later one replaces an earlier one.
            if (field == "diffuseColor" || field == "specularColor" || field == "emissiveColor") {
                if (!numbers(3, values))
                    return false;
                for (double v : values)
                    if (v < 0 || v > 1)
                        return failed("colour component out of 0..1");
                if (field == "diffuseColor")
                    shape.diffuseColor = values;
            } else if (field == "shininess" || field == "transparency" ||
                       field == "ambientIntensity") {
                if (!numbers(1, values))
                    return false;
            } else {
                return failed("unknown Material field " + field);
            }
        }
    }

    bool readFaceSet(mesh::Mesh& m) {
        if (!expect("{"))
            return false;
        // Points and indices are gathered first, so coord and coordIndex may come in either order.
        // Both are checked only after the closing brace.
        std::vector<double> points, indices;
        while (true) {
            const std::string field = next();
            if (field == "}")
                break;
            if (field == "solid" || field == "ccw" || field == "convex") {
                if (!boolean())
                    return false;
            } else if (field == "creaseAngle") {
                std::vector<double> v;
                if (!numbers(1, v))
                    return false;
            } else if (field == "coord") {
                if (!expect("Coordinate") || !expect("{") || !expect("point") ||
                    !numberList(points) || !expect("}"))
                    return false;
            } else if (field == "coordIndex") {
                if (!numberList(indices))
                    return false;
            } else {
                return failed("unknown IndexedFaceSet field " + field);
            }
        }
        // The point list is flat x, y, z values, so a list of seven numbers fails.
        if (points.empty() || points.size() % 3 != 0)
            return failed("point list is empty or not in threes");
        for (std::size_t i = 0; i < points.size(); i += 3)
            m.addVertex({points[i], points[i + 1], points[i + 2]});
        std::vector<std::uint32_t> face;
        // Worked: "0 1 2 -1 3 4 5 -1" gives two triangles, while "0 1 2 3 -1" fails with a face of
        // 4 corners.
        for (double v : indices) {
            if (v == -1) {
                if (face.size() != 3)
                    return failed("face with " + std::to_string(face.size()) + " corners");
                m.addTriangle(face[0], face[1], face[2]);
                face.clear();
                continue;
            }
            // The v < 0 test comes first, so the cast never sees a negative value. A fractional
            // index such as 2.5 differs from its cast of 2 and fails, as does any index at or
            // above the vertex count.
            if (v < 0 || v != static_cast<std::uint32_t>(v) || v >= m.vertices.size())
                return failed("coordinate index out of range");
            face.push_back(static_cast<std::uint32_t>(v));
        }
        // A face still open at the end, or a list with no triangles at all, fails.
        return (face.empty() && !m.triangles.empty()) ||
               failed("last face not ended by -1, or no faces");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace cardan::fixtures

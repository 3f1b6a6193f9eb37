// The mesh building blocks: every solid closed and facing outward with the volume it
// should have, flange faces without folds round their holes, exact quarter turns, and
// the STL and VRML writers read back by strict readers.
#include "mesh/shapes.h"
#include "mesh/stl.h"
#include "mesh/vrml.h"
#include "mesh_checks.h"
#include "vrml_reader.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace cardan;
using namespace cardan::mesh;
using fixtures::checkSurface;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Area of a regular polygon of n sides inscribed in a circle of radius r.
double polygonArea(double r, int n) {
    // The polygon splits into n triangles with their apex at the centre, each of area ½ r²
    // sin(2π/n). For example, n = 4 and r = 1 give 0.5·4·1·1 = 2, the area of the square with
    // diagonal 2.
    return 0.5 * n * r * r * std::sin(2 * kPi / n);
}

struct SolidCase {
    const char* name;
    std::function<Mesh()> make;
    // Expected volumes use polygon areas, not circle areas, so the tight relative tolerance in the
    // test can hold.
    double volume; // of the faceted solid
};

// GoogleTest calls this to print a failing parameter, so failures show the case name instead of a
// dump of raw bytes.
void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.name;
}

class Solids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solids, AreClosedOutwardAndOfTheirVolume) {
    const SolidCase& c = GetParam();
    const Mesh m = c.make();
    const fixtures::SurfaceReport report = checkSurface(m);
    EXPECT_EQ(report.unbalancedEdges, 0u) << "open or inconsistently wound edges";
    EXPECT_EQ(report.badNormals, 0u) << "degenerate facets";
    // The tolerance is relative: one millionth of the expected volume.
    EXPECT_NEAR(m.signedVolume(), c.volume, 1e-6 * c.volume);
}

// Expected volumes below use the same rim segment count as the shape builders, so a change to
// kRoundSegments moves both sides together.
const int n = kRoundSegments;
// Holes get a third of the segments of the rim, and at least eight.
const int holeSides = 16;

// The last lambda turns each case's name into the test name, so every name must be unique and a
// valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Mesh, Solids,
    ::testing::Values(
        SolidCase{"cylinder", [] { return cylinder(Axis::X, 50, -10, 90); },
                  polygonArea(50, n) * 100},
        SolidCase{"cylinderFromHighToLow", [] { return cylinder(Axis::Y, 20, 30, -10); },
                  polygonArea(20, n) * 40},
        SolidCase{"tube", [] { return tube(Axis::Z, 45, 40, -600, 0); },
                  (polygonArea(45, n) - polygonArea(40, n)) * 600},
        SolidCase{"frustum", [] { return frustum(Axis::X, 30, 10, 0, 60, 4); },
                  // a square pyramid frustum: h/3 (A0 + A1 + sqrt(A0 A1))
                  60.0 / 3 * (1800 + 200 + std::sqrt(1800.0 * 200))},
        SolidCase{"box",
                  [] {
                      // The edges are 5, 7 and 9 long, the differences of the two corners, hence
                      // 5·7·9.
                      return box({-1, -2, -3}, {4, 5, 6});
                  },
                  5.0 * 7 * 9},
        SolidCase{"discWithSixHoles",
                  [] {
                      // The expected volume takes a disc of 75, less six holes of 5.5 with
                      // holeSides sides each, over a thickness of 12.
                      return discWithHoles(Axis::X, 75, 0, {6, 65, 5.5}, 0, -12);
                  },
                  (polygonArea(75, n) - 6 * polygonArea(5.5, holeSides)) * 12},
        SolidCase{"ringWithTwelveHoles",
                  [] {
                      // With 96 rim sides, a third gives 32-sided holes, which is the count the
                      // expected volume uses. The thickness is 45.
                      return discWithHoles(Axis::X, 270, 215, {12, 245, 6}, -45, 0, 96);
                  },
                  (polygonArea(270, 96) - polygonArea(215, 96) - 12 * polygonArea(6, 32)) * 45},
        SolidCase{
            "earWithBore",
            [] {
                // The plate runs from 36 to 50, so the strip-plus-half-round area is multiplied by
                // 14.
                return plateWithHole(Axis::Z, earOutline(-11, -100, 56), {-100, 0}, 15, 36, 50);
            },
            // strip 89 x 56, half of a 32-gon of radius 28, less the 48-gon bore
            (89 * 56 + polygonArea(28, 32) / 2 - polygonArea(15, n)) * 14},
        SolidCase{"hexagonPrism",
                  [] { return starPrism(Axis::Y, std::vector<double>(6, 10), 0, 5); },
                  polygonArea(10, 6) * 5}),
    [](const ::testing::TestParamInfo<SolidCase>& info) { return std::string(info.param.name); });

// The test builds a 30° sector of an annulus from 215 to 270, punches a 16-gon of radius 6 at
// (245, 0), and then checks every triangle's orientation and the total area.
TEST(Face, RingAroundHoleCoversTheLoopLessTheHoleWithoutFolds) {
    // An annular flange sector: its inner arc is concave seen from the bolt hole, the case
    // where a careless triangulation folds over.
    Face2 face;
    std::vector<std::uint32_t> loop;
    // half is 15°, so the arcs run from -15° to +15° in five steps of 7.5°.
    const double half = kPi / 12;
    // The inner arc is walked from +15° down to -15° and the outer arc back up, which gives a
    // counter-clockwise loop.
    for (int k = 4; k >= 0; --k)
        loop.push_back(face.addPoint(
            {215 * std::cos(-half + k * half / 2), 215 * std::sin(-half + k * half / 2)}));
    for (int k = 0; k <= 4; ++k)
        loop.push_back(face.addPoint(
            {270 * std::cos(-half + k * half / 2), 270 * std::sin(-half + k * half / 2)}));
    // The shoelace sum is positive for a counter-clockwise loop and equals the sector area.
    double loopArea = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point2 a = face.points[loop[i]], b = face.points[loop[(i + 1) % loop.size()]];
        loopArea += (a.u * b.v - b.u * a.v) / 2;
    }
    face.fillAroundHole(loop, {245, 0}, 6, 16);

    for (const TriangleIndices& t : face.triangles) {
        const Point2 a = face.points[t[0]], b = face.points[t[1]], c = face.points[t[2]];
        // Twice the signed area must be positive. A zero or negative value means a degenerate
        // triangle or one turned over.
        EXPECT_GT((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u), 0) << "folded triangle";
    }
    EXPECT_NEAR(face.area(), loopArea - polygonArea(6, 16), 1e-9 * loopArea);
}

TEST(Transform, QuarterTurnsAreExactAndKeepPartsOutward) {
    struct Case {
        Axis axis;
        Vec3 from, to;
    };
    for (const Case& c : {Case{Axis::X, {0, 1, 0}, {0, 0, 1}}, Case{Axis::Y, {0, 0, 1}, {1, 0, 0}},
                          Case{Axis::Z, {1, 0, 0}, {0, 1, 0}}}) {
        // EXPECT_EQ, not EXPECT_NEAR: a quarter turn must give exact 0 and 1 entries, with no
        // cos(90°) residue. Each case is a right-handed turn, for example +X to +Y about Z. A turn
        // of -270 must land on the same point.
        EXPECT_EQ(Transform::turn(c.axis, 90).applyToPoint(c.from), c.to);
        EXPECT_EQ(Transform::turn(c.axis, -270).applyToPoint(c.from), c.to);
    }
    const Mesh ear = plateWithHole(Axis::Z, earOutline(0, 50, 20), {50, 0}, 5, 0, 8);
    // A turn through any angle, 33° included, must leave the signed volume unchanged, so no
    // rotation mirrors a part inside out.
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z})
        for (double angle : {90.0, 180.0, 33.0})
            EXPECT_NEAR(ear.turned(axis, angle).signedVolume(), ear.signedVolume(), 1e-6);
}

TEST(Transform, ThenAppliesTheFirstPlacementFirst) {
    // then() applies the receiver first. Here (1,0,0) turns to (0,1,0) and is then shifted to
    // (10,1,0).
    const Transform t = Transform::turn(Axis::Z, 90).then(Transform::shift({10, 0, 0}));
    EXPECT_EQ(t.applyToPoint({1, 0, 0}), Vec3(10, 1, 0));
    // In the other order, (1,0,0) is shifted to (11,0,0) and then turned to (0,11,0).
    const Transform u = Transform::shift({10, 0, 0}).then(Transform::turn(Axis::Z, 90));
    EXPECT_EQ(u.applyToPoint({1, 0, 0}), Vec3(0, 11, 0));
}

TEST(Stl, WritesWhatTheStrictReaderReadsBack) {
    const Mesh part = merged({cylinder(Axis::X, 45, -600, -80), box({-5, -5, -5}, {5, 5, 5})});
    // The title mixes Cyrillic with a long tail, so it cannot fit the 80-byte header and must be
    // cut between multibyte characters.
    const std::string bytes = toBinaryStl(part, "КВ тест: a title longer than the header can take "
                                                "so that it is cut at a character boundary");
    // The file holds 80 header bytes and a 4-byte facet count, then 50 bytes for each facet:
    // twelve 4-byte floats plus a 2-byte attribute.
    ASSERT_EQ(bytes.size(), 84 + 50 * part.triangles.size());
    // Readers that sniff the format take a file starting with "solid" for ASCII STL.
    EXPECT_NE(bytes.substr(0, 5), "solid") << "would be taken for text STL";

    std::string error;
    const auto file = parseBinaryStl(bytes, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->facets.size(), part.triangles.size());
    const fixtures::SurfaceReport report = checkSurface(*file);
    EXPECT_EQ(report.unbalancedEdges, 0u);
    EXPECT_EQ(report.badNormals, 0u);
    EXPECT_GT(report.volume, 0);
    // The cylinder reaches -600 and the box reaches +5. Both values are exactly representable as
    // floats, so the bounds are compared exactly.
    EXPECT_EQ(report.bounds.min.x, -600);
    EXPECT_EQ(report.bounds.max.x, 5);
    // The header is cut whole characters at a time: valid UTF-8 up to its padding.
    const std::string header = file->header;
    EXPECT_EQ(header.size(), 80u);
    for (std::size_t i = 0; i < header.size();) {
        const auto lead = static_cast<unsigned char>(header[i]);
        // The byte length of a character comes from its lead byte: below 0x80 is one byte, 0xF0
        // and up is four, 0xE0 and up is three, and anything else is two.
        const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A sequence that would run past byte 80 means the header split a character.
        ASSERT_LE(i + len, header.size()) << "a character cut in two";
        i += len;
    }
}

TEST(Stl, ReaderRefusesSizesThatDisagreeWithTheFacetCount) {
    const std::string bytes = toBinaryStl(box({0, 0, 0}, {1, 1, 1}), "box");
    std::string error;
    for (const std::string& damaged :
         {bytes.substr(0, bytes.size() - 1), bytes + '\0', bytes.substr(0, 83)}) {
        EXPECT_FALSE(parseBinaryStl(damaged, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Vrml, WritesShapesTheStrictReaderAccepts) {
    const Mesh a = cylinder(Axis::X, 72, 115, 150);
    const Mesh b = box({-1, -1, -1}, {1, 1, 1});
    const std::string text = toVrml("test", {{a, {0.3, 0.32, 0.35}}, {b, {1, 0, 0}}});
    fixtures::VrmlReader reader;
    const auto shapes = reader.read(text);
    ASSERT_TRUE(shapes) << reader.error();
    ASSERT_EQ(shapes->size(), 2u);
    // The triangle indices must come back exactly as written, not re-ordered or re-welded.
    EXPECT_EQ((*shapes)[0].mesh.triangles, a.triangles);
    EXPECT_EQ((*shapes)[0].diffuseColor, (std::vector<double>{0.3, 0.32, 0.35}));
    EXPECT_EQ(checkSurface((*shapes)[0].mesh).unbalancedEdges, 0u);
    EXPECT_GT((*shapes)[1].mesh.signedVolume(), 0);
    // The cylinder spans 115 to 150, so its top X must read back as exactly 150.
    EXPECT_EQ((*shapes)[0].mesh.bounds().max.x, 150);
}

TEST(Vrml, ReaderRefusesBrokenFiles) {
    const std::string good = toVrml("t", {{box({0, 0, 0}, {1, 1, 1}), {0.5, 0.5, 0.5}}});
    struct Case {
        const char* what;
        std::string text;
    };
    std::string outOfRange = good;
    // The +19 skips the 19 characters of the searched text, so the first character of the first
    // index becomes '9', out of range for this box.
    outOfRange.replace(outOfRange.find("coordIndex [\n      ") + 19, 1, "9");
    const Case cases[] = {
        {"no header", good.substr(good.find('\n') + 1)},
        {"VRML 1", "#VRML V1.0 ascii\n" + good.substr(good.find('\n') + 1)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"index out of range", outOfRange},
    };
    for (const Case& c : cases) {
        fixtures::VrmlReader reader;
        EXPECT_FALSE(reader.read(c.text)) << c.what;
    }
}

} // namespace

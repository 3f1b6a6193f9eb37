// The program's own binary STL reader against VTK's merging reader: on every installed
// model and on generated files that probe the merging (a closed mesh, duplicate and
// collapsed facets, plus and minus zero, corners shared by none, files read in two halves
// that share points) both give the same points in the same order and the same triangles;
// damaged files are refused with the messages the view shows.
#include "box_models.h"
#include "mesh/shapes.h"
#include "mesh/stl.h"
#include "models/installed_models.h"
#include "temp_dir.h"
#include "view3d/model_geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace cardan;
using boxes::Triangle;
using view3d::GeometryLists;
using view3d::ModelGeometry;
using view3d::StlReader;

namespace {

const boxes::Box kBox{{0, 0, 0}, {100, 50, 20}};

// Points as a sorted list, and each triangle as its corners' coordinates in the order the
// file gives them, sorted: equal for two readings that differ only in point numbering.
using Corners = std::array<std::array<float, 3>, 3>;

std::vector<std::array<float, 3>> sortedPoints(const ModelGeometry& g) {
    auto points = g.points;
    std::sort(points.begin(), points.end());
    return points;
}

std::vector<Corners> sortedTriangles(const ModelGeometry& g) {
    std::vector<Corners> triangles;
    for (const auto& t : g.triangles)
        triangles.push_back({g.points.at(t[0]), g.points.at(t[1]), g.points.at(t[2])});
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::string fileWith(const std::vector<Triangle>& triangles) {
    return boxes::binaryStl(triangles, static_cast<std::uint32_t>(triangles.size()));
}

// A torus of 2·ring·round facets: closed, every corner shared by six facets.
std::string closedMesh(int ring, int round) {
    std::vector<mesh::Point2> profile;
    for (int i = 0; i < ring; ++i) {
        const double a = 2 * 3.14159265358979 * i / ring;
        profile.push_back({200 + 60 * std::cos(a), 150 + 60 * std::sin(a)});
    }
    return mesh::toBinaryStl(mesh::revolve(profile, mesh::Axis::X, round), "torus");
}

std::string withDuplicates() {
    auto triangles = boxes::trianglesOf(kBox);
    const auto copy = triangles;
    triangles.insert(triangles.end(), copy.begin(), copy.end());
    triangles.push_back(copy[3]);
    return fileWith(triangles);
}

// The same corner written with +0 and with -0: one point to both readers.
std::string signedZeros() {
    return fileWith({{Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{0, 10, 0}},
                     {Vec3{-0.0, 0, -0.0}, Vec3{0, 10, 0}, Vec3{0, 0, 10}},
                     {Vec3{-0.0, -0.0, -0.0}, Vec3{0, 0, 10}, Vec3{10, 0, 0}}});
}

// Facets whose corners coincide are dropped, their points kept.
std::string collapsedFacets() {
    auto triangles = boxes::trianglesOf(kBox);
    triangles.push_back({Vec3{1, 2, 3}, Vec3{1, 2, 3}, Vec3{4, 5, 6}});
    triangles.push_back({Vec3{7, 7, 7}, Vec3{7, 7, 7}, Vec3{7, 7, 7}});
    triangles.push_back({Vec3{0, 0, 0}, Vec3{9, 9, 9}, Vec3{0, 0, 0}});
    return fileWith(triangles);
}

// Every corner a point of its own, close neighbours differing in the last bit, then all
// the facets again: the table grows several times past its first guess, and must keep every
// point apart and still find the points it held before it grew.
std::string unsharedCorners() {
    std::vector<Triangle> triangles;
    for (int i = 0; i < 20000; ++i) {
        const float x = 1000.0f + static_cast<float>(i) * 0.001f;
        const double next = std::nextafter(x, 2000.0f);
        triangles.push_back({Vec3{x, 0, 0}, Vec3{next, 0, 0}, Vec3{x, 1, double(i)}});
    }
    const auto once = triangles;
    triangles.insert(triangles.end(), once.begin(), once.end());
    return fileWith(triangles);
}

// A facet's second corner written over with its first, or one coordinate of it replaced,
// in a binary file's bytes.
std::string withFacetCollapsed(std::string bytes, std::size_t facet) {
    const std::size_t corners = 84 + 50 * facet + 12;
    std::memcpy(&bytes[corners + 12], &bytes[corners], 12);
    return bytes;
}

std::string withCoordinate(std::string bytes, std::size_t facet, float value) {
    std::memcpy(&bytes[84 + 50 * facet + 12 + 4 * 4], &value, 4); // the second corner's Y
    return bytes;
}

// A file large enough to be read in two halves, whose halves share points: the second's
// facets are numbered on from the first's points, and, when facets of the first collapse,
// its triangles move down to follow the first's.
constexpr std::size_t kHalvedFacets = 2 * 120 * 250;

std::string collapsedBeforeTheMiddle() {
    std::string bytes = closedMesh(120, 250);
    for (std::size_t facet : {std::size_t(0), std::size_t(7), kHalvedFacets / 2 - 1})
        bytes = withFacetCollapsed(bytes, facet);
    return bytes;
}

// The torus's second half first, then the whole torus: the first half has points the
// second meets in another order, and the second half meets points of its own only at the
// seam.
std::string halvesInAnotherOrder() {
    const std::string torus = closedMesh(120, 250);
    const std::string facets = torus.substr(84);
    std::string bytes = torus.substr(0, 84) + facets.substr(facets.size() / 2) + facets;
    const auto count = static_cast<std::uint32_t>(kHalvedFacets + kHalvedFacets / 2);
    std::memcpy(&bytes[80], &count, 4);
    return bytes;
}

std::string headerBeginningWithSolid() {
    std::string bytes = boxes::binaryStl({kBox});
    bytes.replace(0, 10, "solid part");
    return bytes;
}

struct SoundFile {
    std::string name;
    std::function<std::string()> bytes;
};

void PrintTo(const SoundFile& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SoundFile> soundFiles() {
    std::vector<SoundFile> files{
        {"closed_mesh", [] { return closedMesh(120, 250); }},
        {"duplicate_triangles", withDuplicates},
        {"signed_zeros", signedZeros},
        {"collapsed_facets", collapsedFacets},
        {"unshared_corners", unsharedCorners},
        {"collapsed_before_the_middle", collapsedBeforeTheMiddle},
        {"halves_in_another_order", halvesInAnotherOrder},
        {"header_beginning_with_solid", headerBeginningWithSolid},
        {"ascii",
         [] {
             return boxes::asciiStl({kBox, {{200, 0, 0}, {260, 40, 40}}});
         }},
    };
    for (const models::ModelFile& model : models::installedModelFiles()) {
        std::string extension = std::filesystem::path(model.relativePath).extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".stl")
            continue;
        std::string name = "installed_" + model.relativePath;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        files.push_back({name, model.bytes});
    }
    return files;
}

// The ASCII file of two boxes as CAD programs also write it: the solid's name in Russian,
// in UTF-8 or in the Windows code page, the keywords in upper or mixed case.
const std::string kTwoBoxesAscii = boxes::asciiStl({kBox, {{200, 0, 0}, {260, 40, 40}}});

std::string renamed(std::string text, const std::string& solid, const std::string& endsolid) {
    text.replace(0, text.find('\n'), solid);
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1; // the closing line
    text.replace(last, text.size() - 1 - last, endsolid);
    return text;
}

std::string upperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const std::string kRussianUtf8 = "Карданный вал ЛиАЗ-5292 (сборка, редакция 2)";
// "Карданный вал" in the Windows code page.
const std::string kRussianCp1251 = "\xCA\xE0\xF0\xE4\xE0\xED\xED\xFB\xE9 \xE2\xE0\xEB";

std::vector<SoundFile> asciiVariants() {
    return {
        {"name_in_utf8",
         [] {
             return renamed(kTwoBoxesAscii, "solid " + kRussianUtf8, "endsolid " + kRussianUtf8);
         }},
        {"name_in_cp1251",
         [] {
             return renamed(kTwoBoxesAscii, "solid " + kRussianCp1251,
                            "endsolid " + kRussianCp1251);
         }},
        {"long_russian_name",
         [] {
             std::string name;
             for (int i = 0; i < 20; ++i)
                 name += kRussianUtf8 + " ";
             return renamed(kTwoBoxesAscii, "solid " + name, "endsolid " + name);
         }},
        {"upper_case", [] { return upperCase(kTwoBoxesAscii); }},
        {"upper_case_with_russian_name",
         [] {
             return renamed(upperCase(kTwoBoxesAscii), "SOLID " + kRussianUtf8,
                            "ENDSOLID " + kRussianUtf8);
         }},
        {"mixed_case_keyword_no_name", [] { return renamed(kTwoBoxesAscii, "Solid", "EndSolid"); }},
        {"blanks_before_the_keyword",
         [] { return renamed(kTwoBoxesAscii, " \t solid\tдеталь", "endsolid деталь"); }},
    };
}

class SoundStl : public ::testing::TestWithParam<SoundFile> {};

TEST_P(SoundStl, ReadsAsVtksMergingReaderDoes) {
    fixtures::TempDir dir;
    const auto file = dir / "model.stl";
    boxes::writeFile(file, GetParam().bytes());

    const ModelGeometry ours = view3d::readStlGeometry(file, StlReader::Own);
    const ModelGeometry vtk = view3d::readStlGeometry(file, StlReader::VtkMerging);
    ASSERT_EQ(ours.message, "");
    ASSERT_EQ(vtk.message, "");
    ASSERT_GT(ours.triangleCount, 0u);
    EXPECT_EQ(ours.pointCount, vtk.pointCount);
    EXPECT_EQ(ours.triangleCount, vtk.triangleCount);
    // The same points in the same order, and the same triangles in the file's order.
    EXPECT_TRUE(ours.points == vtk.points) << "the points differ";
    EXPECT_TRUE(ours.triangles == vtk.triangles) << "the triangles differ";
}

INSTANTIATE_TEST_SUITE_P(Files, SoundStl, ::testing::ValuesIn(soundFiles()),
                         [](const auto& info) { return info.param.name; });

// A valid ASCII file however its solid is named and its keywords are written: read as the
// same file with a plain name and lower-case keywords reads.
class AsciiStlVariant : public ::testing::TestWithParam<SoundFile> {};

TEST_P(AsciiStlVariant, ReadsAsThePlainFileDoes) {
    fixtures::TempDir dir;
    const auto plain = dir / "plain.stl";
    const auto variant = dir / "Вал.stl";
    boxes::writeFile(plain, kTwoBoxesAscii);
    boxes::writeFile(variant, GetParam().bytes());

    const ModelGeometry expected = view3d::readStlGeometry(plain, StlReader::VtkMerging);
    const ModelGeometry ours = view3d::readStlGeometry(variant, StlReader::Own);
    ASSERT_TRUE(expected.isDone()) << expected.message;
    ASSERT_TRUE(ours.isDone()) << ours.message;
    ASSERT_EQ(ours.triangleCount, 24u);
    EXPECT_EQ(ours.pointCount, expected.pointCount);
    EXPECT_TRUE(sortedPoints(ours) == sortedPoints(expected)) << "the points differ";
    EXPECT_TRUE(sortedTriangles(ours) == sortedTriangles(expected)) << "the triangles differ";
}

INSTANTIATE_TEST_SUITE_P(Files, AsciiStlVariant, ::testing::ValuesIn(asciiVariants()),
                         [](const auto& info) { return info.param.name; });

TEST(OwnStlReader, MergesAClosedMeshIntoItsVertices) {
    // Two facets per quad of a 40 x 30 grid on the torus, one point per grid node.
    fixtures::TempDir dir;
    boxes::writeFile(dir / "torus.stl", closedMesh(40, 30));
    const ModelGeometry ours =
        view3d::readStlGeometry(dir / "torus.stl", StlReader::Own, GeometryLists::CountsOnly);
    EXPECT_EQ(ours.message, "");
    EXPECT_EQ(ours.pointCount, 40u * 30u);
    EXPECT_EQ(ours.triangleCount, 2u * 40u * 30u);
}

// Whichever run ends first takes over the later half of what the other has still to read
// and adds it to the other's: a second run starting far from the middle makes the one with
// less to read end first, so the first run is taken over from as surely as the second.
// Facets collapsed all through the file are dropped on both sides of where the taking over
// starts.
TEST(OwnStlReader, ReadsAsVtkDoesWhicheverRunTakesOver) {
    fixtures::TempDir dir;
    std::string bytes = closedMesh(120, 250);
    for (std::size_t facet = 5; facet < kHalvedFacets; facet += 997)
        bytes = withFacetCollapsed(bytes, facet);
    boxes::writeFile(dir / "torus.stl", bytes);
    const ModelGeometry vtk = view3d::readStlGeometry(dir / "torus.stl", StlReader::VtkMerging);
    ASSERT_EQ(vtk.message, "");

    const auto count = static_cast<std::uint32_t>(kHalvedFacets);
    for (const std::uint32_t firstRun : {100u, count / 3, count - 100u}) {
        SCOPED_TRACE(firstRun);
        const ModelGeometry ours =
            view3d::readBinaryStlGeometry(dir / "torus.stl", count, firstRun);
        ASSERT_EQ(ours.message, "");
        EXPECT_EQ(ours.pointCount, vtk.pointCount);
        EXPECT_EQ(ours.triangleCount, vtk.triangleCount);
        EXPECT_TRUE(ours.points == vtk.points) << "the points differ";
        EXPECT_TRUE(ours.triangles == vtk.triangles) << "the triangles differ";
    }
}

struct DamagedFile {
    std::string name;
    std::function<std::string()> bytes;
    std::string reason;
};

void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

std::string withCorner(float value) {
    std::string bytes = boxes::binaryStl({kBox});
    std::memcpy(&bytes[84 + 50 * 7 + 12 + 4 * 4], &value, 4); // facet 7, second corner's Y
    return bytes;
}

const DamagedFile kDamagedFiles[] = {
    {"ascii_keyword_run_on", [] { return renamed(kTwoBoxesAscii, "solidpart", "endsolid part"); },
     "это не модель STL, или файл повреждён (обрезан)"},
    {"ascii_russian_text_in_a_facet",
     [] {
         std::string text = kTwoBoxesAscii;
         text.insert(text.find("outer loop"), "грань ");
         return text;
     },
     "это не модель STL, или файл повреждён (обрезан)"},
    {"nan_coordinate", [] { return withCorner(std::numeric_limits<float>::quiet_NaN()); },
     "в модели есть нечисловые или слишком большие координаты"},
    {"infinite_coordinate", [] { return withCorner(std::numeric_limits<float>::infinity()); },
     "в модели есть нечисловые или слишком большие координаты"},
    {"nan_in_the_first_half_of_a_large_file",
     [] {
         return withCoordinate(closedMesh(120, 250), kHalvedFacets / 2 - 1,
                               std::numeric_limits<float>::quiet_NaN());
     },
     "в модели есть нечисловые или слишком большие координаты"},
    {"infinity_in_the_second_half_of_a_large_file",
     [] {
         return withCoordinate(closedMesh(120, 250), kHalvedFacets - 1,
                               -std::numeric_limits<float>::infinity());
     },
     "в модели есть нечисловые или слишком большие координаты"},
    {"truncated",
     [] {
         const std::string bytes = boxes::binaryStl({kBox});
         return bytes.substr(0, bytes.size() - 31);
     },
     "это не модель STL, или файл повреждён (обрезан)"},
    {"count_disagrees_with_size", [] { return boxes::binaryStl(boxes::trianglesOf(kBox), 13); },
     "это не модель STL, или файл повреждён (обрезан)"},
    {"random_bytes",
     [] {
         std::string bytes(84 + 50 * 12, '\0');
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         return bytes;
     },
     "это не модель STL, или файл повреждён (обрезан)"},
    {"no_facets", [] { return boxes::binaryStl({}, 0); }, "в модели нет ни одной грани"},
    {"only_collapsed_facets",
     [] {
         return fileWith({{Vec3{1, 1, 1}, Vec3{1, 1, 1}, Vec3{2, 2, 2}}});
     },
     "в модели нет ни одной грани"},
};

class DamagedStl : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedStl, IsRefusedWithTheViewsMessage) {
    fixtures::TempDir dir;
    const auto file = dir / "Коробка передач.stl";
    boxes::writeFile(file, GetParam().bytes());
    const ModelGeometry ours = view3d::readStlGeometry(file, StlReader::Own);
    EXPECT_EQ(ours.message, "Не удалось загрузить модель из файла «" + file.u8string() +
                                "»: " + GetParam().reason + ".");
    EXPECT_EQ(ours.triangleCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStl, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return info.param.name; });

} // namespace

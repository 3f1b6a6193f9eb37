// The installed model files: each reads back as a closed, outward-facing binary STL (or
// well-formed VRML) and is drawn in the frame its scene object expects: the shaft halves
// 600 long along -X and 550 along +Y from the joint, flange faces at X = 0, fork-flange
// joints 100 from the face, the axle across Z with its hubs at Z = -900 and +900.
#include "layout/program_directory.h"
#include "mesh/stl.h"
#include "mesh_checks.h"
#include "models/catalogue_models.h"
#include "models/installed_models.h"
#include "vrml_reader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace cardan;
using fixtures::checkSurface;
using fixtures::SurfaceReport;

namespace {

const models::ModelFile& fileFor(std::string_view relativePath) {
    for (const models::ModelFile& f : models::installedModelFiles())
        if (f.relativePath == relativePath)
            return f;
    throw std::runtime_error("no model file " + std::string(relativePath));
}

SurfaceReport readStl(std::string_view relativePath) {
    const std::string bytes = fileFor(relativePath).bytes();
    std::string error;
    const auto file = mesh::parseBinaryStl(bytes, &error);
    if (!file) {
        ADD_FAILURE() << relativePath << ": " << error;
        return {};
    }
    return checkSurface(*file);
}

TEST(InstalledModels, EveryFileTheLayoutLoadsIsInstalled) {
    namespace mf = model_files;
    std::map<std::string, int> listed;
    for (const models::ModelFile& f : models::installedModelFiles())
        ++listed[f.relativePath];
    for (std::string_view path :
         {mf::kAxleHousing, mf::kLeftHub, mf::kRightHub, mf::kFinalDriveHousing, mf::kAxleFlange150,
          mf::kAxleFlange180, mf::kForkFlangeT150Kpp, mf::kForkFlangeT180Kpp, mf::kForkFlangeMotor,
          mf::kForkFlangeT150Most, mf::kForkFlangeT180Most, mf::kShaftHalfKpp, mf::kShaftHalfMost})
        EXPECT_EQ(listed[std::string(path)], 1) << path;
    EXPECT_EQ(listed.size(), 13u);
}

TEST(InstalledModels, StlFilesAreClosedOutwardSurfacesWithTrueNormals) {
    for (const models::ModelFile& f : models::installedModelFiles()) {
        if (f.relativePath.size() > 4 && f.relativePath.substr(f.relativePath.size() - 4) == ".wrl")
            continue;
        const SurfaceReport r = readStl(f.relativePath);
        EXPECT_GT(r.triangles, 100u) << f.relativePath;
        EXPECT_EQ(r.unbalancedEdges, 0u) << f.relativePath;
        EXPECT_EQ(r.badNormals, 0u) << f.relativePath;
        EXPECT_GT(r.volume, 0) << f.relativePath << " faces inward";
    }
}

TEST(InstalledModels, ShaftHalvesHaveTheReferenceLengthsTheCalculationScalesBy) {
    // KV_KPP is stretched along its X by Lш/600, KV_Most along its Y by Lш/550: the far
    // ends must be exactly there, the yokes may overhang the joint a little.
    const SurfaceReport kpp = readStl(model_files::kShaftHalfKpp);
    EXPECT_EQ(kpp.bounds.min.x, -model_files::kShaftHalfKppLength);
    EXPECT_GT(kpp.bounds.max.x, 0);
    EXPECT_LT(kpp.bounds.max.x, 40);
    EXPECT_NEAR(kpp.bounds.max.y, -kpp.bounds.min.y, 1e-3) << "not centred on its axis";
    EXPECT_LT(kpp.bounds.max.y, 70);

    const SurfaceReport most = readStl(model_files::kShaftHalfMost);
    EXPECT_EQ(most.bounds.max.y, model_files::kShaftHalfMostLength);
    EXPECT_LT(most.bounds.min.y, 0);
    EXPECT_GT(most.bounds.min.y, -40);
    EXPECT_NEAR(most.bounds.max.x, -most.bounds.min.x, 1e-3);
}

// The distances from the axis of the points where the surface crosses a plane across it.
std::pair<double, double> sectionRadii(const mesh::Mesh& m, double Vec3::*along, double at,
                                       double Vec3::*u, double Vec3::*v) {
    double lo = 1e9, hi = 0;
    for (const mesh::TriangleIndices& t : m.triangles)
        for (int e = 0; e < 3; ++e) {
            const Vec3 &a = m.vertices[t[e]], &b = m.vertices[t[(e + 1) % 3]];
            if ((a.*along - at) * (b.*along - at) >= 0)
                continue;
            const Vec3 p = a + (b - a) * ((at - a.*along) / (b.*along - a.*along));
            const double r = std::hypot(p.*u, p.*v);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
    return {lo, hi};
}

TEST(InstalledModels, SlipShaftIsThinnerThanTheTubeItSlidesIn) {
    const auto [tubeBore, tubeRadius] =
        sectionRadii(models::shaftHalfPowerUnit(), &Vec3::x, -300, &Vec3::y, &Vec3::z);
    const auto [splineRoot, splineRadius] =
        sectionRadii(models::shaftHalfAxle(), &Vec3::y, 400, &Vec3::z, &Vec3::x);
    EXPECT_NEAR(tubeRadius, 45, 0.5) << "tube about 90 across";
    EXPECT_NEAR(splineRadius, 30, 0.5) << "splines about 60 across";
    EXPECT_GT(splineRoot, 20) << "a solid shaft, not a tube";
    EXPECT_LT(splineRadius, tubeBore);
}

struct FlangeCase {
    std::string_view path;
    double faceX;  // the mating face
    double farX;   // the other end: the joint side or the body
    double radius; // of the flange disc
};

TEST(InstalledModels, FlangesMateAtXZeroAndForkJointsSitAHundredFromTheFace) {
    namespace mf = model_files;
    // The fork-flange ears end in a half round of 28 (T-150) or 32 (T-180) about the joint
    // centre, so the joint at ±100 shows as the far end at ±(100 + that radius).
    const FlangeCase cases[] = {
        {mf::kAxleFlange150, 0, -70, 75},      {mf::kAxleFlange180, 0, -72, 90},
        {mf::kForkFlangeT150Kpp, 0, -128, 75}, {mf::kForkFlangeT180Kpp, 0, -132, 90},
        {mf::kForkFlangeMotor, 0, -128, 58},   {mf::kForkFlangeT150Most, 0, 128, 75},
        {mf::kForkFlangeT180Most, 0, 132, 90},
    };
    for (const FlangeCase& c : cases) {
        const SurfaceReport r = readStl(c.path);
        const bool bodyTowardMinus = c.farX < 0;
        EXPECT_EQ(bodyTowardMinus ? r.bounds.max.x : r.bounds.min.x, c.faceX) << c.path;
        EXPECT_NEAR(bodyTowardMinus ? r.bounds.min.x : r.bounds.max.x, c.farX, 0.01) << c.path;
        EXPECT_NEAR(r.bounds.max.y, c.radius, 0.6) << c.path;
        EXPECT_NEAR(r.bounds.min.z, -r.bounds.max.z, 1e-3) << c.path << " off its axis";
    }
}

TEST(InstalledModels, AxleBeamRunsAcrossWithoutTheBanjoAndHubsStandAtTheTrack) {
    const SurfaceReport beam = readStl(model_files::kAxleHousing);
    EXPECT_NEAR(beam.bounds.max.z, 850, 1);
    EXPECT_EQ(beam.bounds.min.z, -beam.bounds.max.z);
    EXPECT_LT(beam.bounds.max.x, 250);
    // The final drive bulge is a file of its own, placed with the input axis.
    for (const Vec3& v : models::axleHousing().vertices) {
        if (std::abs(v.z) < 300) {
            ASSERT_LE(std::abs(v.y), 90) << "a bulge round the middle of the beam";
        }
    }

    const SurfaceReport left = readStl(model_files::kLeftHub);
    const SurfaceReport right = readStl(model_files::kRightHub);
    EXPECT_LT(left.bounds.max.z, 0) << "left is -Z";
    EXPECT_GT(right.bounds.min.z, 0);
    EXPECT_LT(left.bounds.min.z, -900);
    EXPECT_GT(left.bounds.max.z, -900);
    EXPECT_EQ(left.bounds.min.z, -right.bounds.max.z) << "the hubs mirror each other";
    EXPECT_EQ(left.bounds.max.z, -right.bounds.min.z);
}

TEST(InstalledModels, FinalDriveHousingIsVrmlWithTheNoseAlongPlusX) {
    const std::string text = fileFor(model_files::kFinalDriveHousing).bytes();
    fixtures::VrmlReader reader;
    const auto shapes = reader.read(text);
    ASSERT_TRUE(shapes) << reader.error();
    mesh::Mesh all;
    for (const fixtures::VrmlShape& shape : *shapes) {
        EXPECT_EQ(checkSurface(shape.mesh).unbalancedEdges, 0u);
        EXPECT_GT(shape.mesh.signedVolume(), 0) << "a part faces inward";
        EXPECT_EQ(shape.diffuseColor.size(), 3u);
        all.append(shape.mesh);
    }
    const mesh::Bounds b = all.bounds();
    EXPECT_EQ(b.max.x, 150) << "pinion nose";
    EXPECT_LT(b.min.x, -100) << "banjo bulge behind the origin";
    EXPECT_NEAR(b.max.y - b.min.y, 450, 40) << "banjo about 450 across";
    EXPECT_NEAR(b.max.z, -b.min.z, 1e-3);
}

TEST(InstalledModels, GeneratingAgainGivesTheSameBytes) {
    for (const models::ModelFile& f : models::installedModelFiles())
        EXPECT_TRUE(f.bytes() == f.bytes()) << f.relativePath;
}

struct PowerUnitCase {
    const char* name;
    mesh::Mesh (*draw)(double, int);
    double length;
    int flange;
};

TEST(CatalogueModels, PowerUnitsSpanFromTheEngineFaceToTheOutputFlange) {
    const PowerUnitCase cases[] = {
        {"manual gearbox", models::manualGearbox, 780, 180},
        {"automatic gearbox", models::automaticGearbox, 940, 180},
        {"motor with flange", models::electricMotor, 610, 150},
        {"motor with plain shaft", models::electricMotor, 720, 0},
    };
    for (const PowerUnitCase& c : cases) {
        const mesh::Mesh m = c.draw(c.length, c.flange);
        const SurfaceReport r = checkSurface(m);
        EXPECT_EQ(r.unbalancedEdges, 0u) << c.name;
        EXPECT_GT(m.signedVolume(), 0) << c.name;
        EXPECT_EQ(r.bounds.max.x, 0) << c.name;
        EXPECT_EQ(r.bounds.min.x, -c.length) << c.name;
    }
}

TEST(CatalogueModels, AdapterAndInductorLieWhereTheyArePlaced) {
    const SurfaceReport ring = checkSurface(models::saeAdapter(45, 270));
    EXPECT_EQ(ring.unbalancedEdges, 0u);
    EXPECT_EQ(ring.bounds.max.x, 0);
    EXPECT_EQ(ring.bounds.min.x, -45);
    // Placed at the attachment point, it starts where its motor's output flange is.
    const SurfaceReport inductor = checkSurface(models::inductor(720, 40, 150));
    EXPECT_EQ(inductor.unbalancedEdges, 0u);
    EXPECT_EQ(inductor.bounds.max.x, -720);
    EXPECT_EQ(inductor.bounds.min.x, -760);
}

} // namespace

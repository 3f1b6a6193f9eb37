// The sample catalogue: every table filled through the datasets, shafts with sound length
// ranges that the search can find for a worked layout, fork-flange sizes with their own
// letters, models stored with the rows that read back in the frames the layout expects,
// encryption with the given password, and no writing over an existing file.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "mesh/stl.h"
#include "mesh_checks.h"
#include "sample_catalogue/sample_catalogue.h"
#include "sample_catalogue/sample_rows.h"
#include "temp_dir.h"
#include "vrml_reader.h"

#include <gtest/gtest.h>
#include <set>

using namespace cardan;
using catalogue::DatasetId;

namespace {

// SetUpTestSuite stores this password beside the database before encrypting the sample with it,
// and OpensOnlyWithItsPassword depends on a different string being refused.
const std::string kPassword = "sample-test-password";

// One sample catalogue for the whole suite: writing it takes a moment.
class SampleCatalogue : public ::testing::Test {
  protected:
    // The steps run in order: write the password file, write the sample at the path databasePath
    // derives from the same directory, then connect, so connect finds both. Each ASSERT returns
    // from this function at its first failure, and the later steps are not tried.
    static void SetUpTestSuite() {
        dir_ = new fixtures::TempDir;
        ASSERT_TRUE(catalogue::writeDatabasePassword(dir_->path(), kPassword).ok());
        const catalogue::Status status =
            sample::writeSampleCatalogue(catalogue::databasePath(dir_->path()), kPassword);
        ASSERT_TRUE(status.ok()) << status.message();
        catalogue_ = new catalogue::Catalogue(dir_->path());
        const catalogue::Status connected = catalogue_->connect();
        ASSERT_TRUE(connected.ok()) << connected.message();
    }
    // Objects are deleted in reverse order of creation, so the catalogue goes before the temporary
    // directory that holds its file.
    static void TearDownTestSuite() {
        delete catalogue_;
        delete dir_;
    }

    // All tests share one connection, so a dataset's current row can be left wherever an earlier
    // test moved it. eachRow and locate position the dataset before anything is read.
    catalogue::Dataset& data(DatasetId id) { return catalogue_->dataset(id); }

    // Visits every row of a dataset from the first.
    template <class Visit> void eachRow(DatasetId id, Visit visit) {
        // Rows are addressed from 1: for a three-row dataset, goTo receives 1, 2 and 3. With a
        // recordCount of zero the visitor is never called. An ASSERT in here returns only from
        // eachRow, and the calling test carries on.
        catalogue::Dataset& d = data(id);
        ASSERT_TRUE(d.first().ok());
        for (int i = 0; i < d.recordCount(); ++i) {
            ASSERT_TRUE(d.goTo(i + 1).ok());
            visit(d);
        }
    }

    // The suite owns these through raw pointers, made in SetUpTestSuite and freed in
    // TearDownTestSuite, so every fixture test reads the same written file.
    static fixtures::TempDir* dir_;
    static catalogue::Catalogue* catalogue_;
};

fixtures::TempDir* SampleCatalogue::dir_ = nullptr;
catalogue::Catalogue* SampleCatalogue::catalogue_ = nullptr;

TEST_F(SampleCatalogue, FillsEveryTable) {
    // The expected counts come from the same row lists the writer is given, so each table must
    // read back exactly as many rows as were written, and each list must hold at least three rows.
    const std::pair<DatasetId, std::size_t> expected[] = {
        {DatasetId::Query_KPP, sample::powerUnits().size()},
        {DatasetId::Query_Induk, sample::inductors().size()},
        {DatasetId::Query_PerehSAE, sample::adapters().size()},
        {DatasetId::Query_Most, sample::axles().size()},
        {DatasetId::Query_Vil_Flan, sample::forkFlanges().size()},
        {DatasetId::Query_Koordin, sample::coordinateSets().size()},
        {DatasetId::Query_Inf_Podveska, sample::vehicles().size()},
        {DatasetId::Query_Kard, sample::shafts().size()},
    };
    for (const auto& [id, rows] : expected) {
        EXPECT_GE(rows, 3u) << catalogue::datasetDef(id).name;
        EXPECT_EQ(data(id).recordCount(), static_cast<int>(rows)) << catalogue::datasetDef(id).name;
    }
    // This floor applies to the count read back from Query_Kard, separately from the per-table
    // comparison above.
    EXPECT_GE(data(DatasetId::Query_Kard).recordCount(), 200);
}

TEST_F(SampleCatalogue, ShaftsHaveLengthRangesAndVariedMakes) {
    std::set<std::string> numbers, flanges, joints;
    std::set<int> torques;
    // 1 << 30 is 1073741824, above any shaft length, and longest starts at 0, so the first row
    // sets both bounds.
    int shortest = 1 << 30, longest = 0;
    eachRow(DatasetId::Query_Kard, [&](catalogue::Dataset& d) {
        const int lmin = static_cast<int>(d.readNumber("Lmin"));
        const int lmax = static_cast<int>(d.readNumber("Lmax"));
        EXPECT_LT(lmin, lmax) << d.readText("Nomer");
        shortest = std::min(shortest, lmin);
        longest = std::max(longest, lmax);
        numbers.insert(d.readText("Nomer"));
        flanges.insert(d.readText("Flanec_vxod"));
        joints.insert(d.readText("Sharnir"));
        torques.insert(static_cast<int>(d.readNumber("Mmax")));
        EXPECT_FALSE(d.readText("Massa").empty());
    });
    // numbers is a set, so its size matches the row count only when no Nomer repeats. For example,
    // 210 rows with one repeat give a size of 209.
    EXPECT_EQ(numbers.size(), sample::shafts().size()) << "designations repeat";
    EXPECT_LT(shortest, 500);
    EXPECT_GT(longest, 1800);
    EXPECT_GE(flanges.size(), 4u);
    EXPECT_GE(joints.size(), 5u);
    EXPECT_GE(torques.size(), 10u);
}

TEST_F(SampleCatalogue, LengthSearchFindsShaftsForTheWorkedParallelLayout) {
    // The parallel layout gives Lф 1318.034, Lфп 1308.253, Lфо 1336.321; the search asks
    // for 20 mm to spare below the shortest and above the longest length.
    const int lower = 1308 - 20, upper = 1336 + 20;
    int fitting = 0;
    eachRow(DatasetId::Query_Kard, [&](catalogue::Dataset& d) {
        // A row counts only if its range covers the whole window and its Flanec_vyxod text is
        // exactly "T-150".
        if (d.readNumber("Lmin") <= lower && d.readNumber("Lmax") >= upper &&
            d.readText("Flanec_vyxod") == "T-150")
            ++fitting;
    });
    EXPECT_GE(fitting, 1);
}

TEST_F(SampleCatalogue, ForkFlangesCoverEverySizeWithItsOwnFirstLetter) {
    std::set<std::string> sizes, sides;
    // Both sets are compared whole below, so a missing value fails the test, and so does an extra
    // one.
    eachRow(DatasetId::Query_Vil_Flan, [&](catalogue::Dataset& d) {
        sizes.insert(d.readText("T_vil_flan"));
        sides.insert(d.readText("Identifikator"));
        EXPECT_GT(d.readNumber("L_vil_flan"), 0);
    });
    // Latin T (0x54) for T-120 .. T-180, Cyrillic Te (U+0422) for Т-200.
    EXPECT_EQ(sizes, (std::set<std::string>{"\x54-120", "\x54-150", "\x54-180", "\xD0\xA2-200",
                                            "Гладкий"}));
    EXPECT_EQ(sides, (std::set<std::string>{"КПП", "Мост"}));
}

// Each model's bounding box must run along x from exactly 0 down to -L, within 1e-3 at the far
// end. Exactly one row may be VRML; every other row must be binary STL whose edges balance.
TEST_F(SampleCatalogue, PowerUnitModelsSpanFromTheEngineFaceToTheOutputFlange) {
    int vrml = 0;
    eachRow(DatasetId::Query_KPP, [&](catalogue::Dataset& d) {
        const std::string name = d.readText("Obozn");
        // The model bytes are copied into a string because both readers take text.
        const catalogue::Bytes bytes = d.readModel("3D");
        const std::string text(bytes.begin(), bytes.end());
        const double length = d.readNumber("L");
        mesh::Bounds bounds;
        // Rashirenie picks the reader: "wrl" goes to VrmlReader, and any other value must be "stl"
        // or the row fails.
        if (d.readText("Rashirenie") == "wrl") {
            ++vrml;
            fixtures::VrmlReader reader;
            const auto shapes = reader.read(text);
            ASSERT_TRUE(shapes) << name << ": " << reader.error();
            // All shapes are merged into one mesh so that the bounds cover the whole model. No
            // surface check runs on this path.
            mesh::Mesh all;
            for (const auto& shape : *shapes)
                all.append(shape.mesh);
            bounds = all.bounds();
        } else {
            ASSERT_EQ(d.readText("Rashirenie"), "stl") << name;
            std::string error;
            const auto stl = mesh::parseBinaryStl(text, &error);
            ASSERT_TRUE(stl) << name << ": " << error;
            const fixtures::SurfaceReport r = fixtures::checkSurface(*stl);
            EXPECT_EQ(r.unbalancedEdges, 0u) << name;
            bounds = r.bounds;
        }
        EXPECT_EQ(bounds.max.x, 0) << name;
        // Worked: for an L of 850, min.x must lie between -850.001 and -849.999, while max.x must
        // equal 0 exactly.
        EXPECT_NEAR(bounds.min.x, -length, 1e-3) << name;
    });
    EXPECT_EQ(vrml, 1);
}

TEST_F(SampleCatalogue, InductorAndAdapterModelsLieWhereTheyArePlaced) {
    // An inductor is placed at the attachment point, so its model starts at the output
    // flange of the motor it is drawn for.
    for (const sample::InductorRow& row : sample::inductors()) {
        // locate moves the KPP dataset to the row for this inductor's motor, and the readNumber on
        // the next line reads that row. These calls must stay in this order, as must the locate
        // and readModel on Query_Induk.
        ASSERT_TRUE(data(DatasetId::Query_KPP).locate("Obozn", row.forPowerUnit).found);
        const double motorLength = data(DatasetId::Query_KPP).readNumber("L");
        ASSERT_TRUE(data(DatasetId::Query_Induk).locate("Obozn_induk", row.Obozn_induk).found);
        const catalogue::Bytes bytes = data(DatasetId::Query_Induk).readModel("3D_induk");
        const auto stl = mesh::parseBinaryStl(std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(stl) << row.Obozn_induk;
        const fixtures::SurfaceReport r = fixtures::checkSurface(*stl);
        // Worked: a motor with an L of 900 and an inductor with an L_induk of 120 need the STL to
        // span x from -900 to -1020, compared exactly.
        EXPECT_EQ(r.bounds.max.x, -motorLength) << row.Obozn_induk;
        EXPECT_EQ(r.bounds.min.x,
                  -(motorLength + data(DatasetId::Query_Induk).readNumber("L_induk")));
    }
    // Each adapter's model must start at x 0 and end at -L_pereh, compared exactly.
    eachRow(DatasetId::Query_PerehSAE, [&](catalogue::Dataset& d) {
        const catalogue::Bytes bytes = d.readModel("3D_pereh");
        const auto stl = mesh::parseBinaryStl(std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(stl);
        const fixtures::SurfaceReport r = fixtures::checkSurface(*stl);
        EXPECT_EQ(r.bounds.max.x, 0);
        EXPECT_EQ(r.bounds.min.x, -d.readNumber("L_pereh"));
    });
}

TEST_F(SampleCatalogue, DesignationsWithModelsMakeValidFileNames) {
    // Their models are written out as Temp/<designation>.stl before loading.
    const std::pair<DatasetId, const char*> named[] = {{DatasetId::Query_KPP, "Obozn"},
                                                       {DatasetId::Query_Induk, "Obozn_induk"},
                                                       {DatasetId::Query_PerehSAE, "Obozn_pereh"}};
    for (const auto& [id, field] : named)
        eachRow(id, [&](catalogue::Dataset& d) {
            const std::string name = d.readText(field);
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find_first_of("/\\:*?\"<>|"), std::string::npos) << name;
        });
}

TEST_F(SampleCatalogue, OpensOnlyWithItsPassword) {
    const std::filesystem::path file = catalogue::databasePath(dir_->path());
    // An unencrypted SQLite file starts with this 15-character text, so a database written in the
    // clear fails here. A fresh Database given a wrong password must then fail to open.
    EXPECT_NE(fixtures::readFile(file).substr(0, 15), "SQLite format 3") << "stored in the clear";
    catalogue::Database db;
    EXPECT_FALSE(db.open(file, "not-the-password").ok());
}

// This test is outside the fixture and makes its own directory. The existing content must survive
// byte for byte, and the failing status must carry a message.
TEST(SampleCatalogueFile, IsNeverWrittenOverAnExistingFile) {
    fixtures::TempDir dir;
    const std::filesystem::path file = dir / "engineers.db";
    fixtures::writeFile(file, "the engineer's own catalogue");
    const catalogue::Status status = sample::writeSampleCatalogue(file, "x");
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message().empty());
    EXPECT_EQ(fixtures::readFile(file), "the engineer's own catalogue");
}

} // namespace

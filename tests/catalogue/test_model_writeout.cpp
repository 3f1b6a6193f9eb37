// The model write-out: files named after the designation in Temp/ or Data/, the folder made
// on need, 0 bytes loading nothing, unsafe designations refused, "stl" and "wrl", removal.
#include "catalogue/catalogue.h"
#include "catalogue/model_writeout.h"
#include "catalogue_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace cardan::catalogue;
using cardan::Outcome;
using cardan::fixtures::ProgramDir;

namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file in binary. A missing file gives an empty string because the stream
    // fails.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A string_view built from a plain C literal stops at the first zero byte. Text that must keep
// embedded zeros has to come from a sized std::string.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class WriteOutTest : public ::testing::Test {
  protected:
    // Each test gets a fresh program directory holding a connected catalogue.
    void SetUp() override {
        cardan::fixtures::makeCatalogue(dir);
        ASSERT_TRUE(catalogue.connect().ok());
    }

    // Appends and posts one KPP row. A null format leaves Rashirenie unwritten, as a row added
    // through a grid would.
    void addPowerUnit(const std::string& obozn, const Bytes& model, const char* format) {
        Dataset& kpp = catalogue[DatasetId::Query_KPP];
        ASSERT_TRUE(kpp.append().ok());
        ASSERT_TRUE(kpp.writeText("Obozn", obozn).ok());
        ASSERT_TRUE(kpp.storeModel("3D", model).ok());
        if (format != nullptr) {
            ASSERT_TRUE(kpp.writeText("Rashirenie", format).ok());
        }
        ASSERT_TRUE(kpp.post().ok());
    }

    // A loader that records what it was given and reads the file as it was at that moment.
    MeshLoad recorder(Outcome answer = Outcome::done()) {
        // Captures this so every call lands in the fixture's vectors. Reading the file inside the
        // call shows what the loader saw, which proves the file was complete before loading.
        return [this, answer](const std::filesystem::path& file) {
            loaded.push_back(file);
            loadedBytes.push_back(contentsOf(file));
            return answer;
        };
    }

    // Members are built in declaration order, so dir must come before catalogue, which is built
    // from dir.path().
    ProgramDir dir;
    Catalogue catalogue{dir.path()};
    std::vector<std::filesystem::path> loaded;
    std::vector<std::string> loadedBytes;
};

// The Temp folder is absent at the start and must be created by the write-out. The file is named
// with the designation unchanged, spaces and parentheses included, plus the extension.
TEST_F(WriteOutTest, WritesIntoANewTempFolderUnderTheDesignationAndLoads) {
    addPowerUnit("МК-15 (ZF)", bytesOf("solid x\0\x01 endsolid"), "stl");
    ASSERT_FALSE(std::filesystem::exists(dir / "Temp"));

    const WriteOut out =
        writeOutPowerUnitModel(catalogue[DatasetId::Query_KPP], dir.path(), recorder());
    EXPECT_EQ(out.result, WriteOut::Result::Loaded) << out.error;
    EXPECT_EQ(out.file, dir / "Temp/МК-15 (ZF).stl");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], out.file);
    // The bytes seen at load time match the file as it stands afterwards, so nothing is written
    // after loading.
    EXPECT_EQ(loadedBytes[0], contentsOf(out.file));
    EXPECT_EQ(bytesOf(contentsOf(out.file)), catalogue[DatasetId::Query_KPP].readModel("3D"));

    // Removal takes the file only. A second call, with nothing left to remove, still succeeds.
    ASSERT_TRUE(removeModelFile(dir.path(), kTempFolder, "МК-15 (ZF)", ".stl").ok());
    EXPECT_FALSE(std::filesystem::exists(out.file));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Temp")); // the folder stays
    // Removing what is no longer there is no error.
    EXPECT_TRUE(removeModelFile(dir.path(), kTempFolder, "МК-15 (ZF)", ".stl").ok());
}

// One row of the format table. The file is relative to the program directory, and a null file
// means the Temp folder must not exist at all.
struct FormatCase {
    const char* rashirenie; // nullptr: never written (a row added through a grid)
    bool hasModel;
    WriteOut::Result result;
    const char* file;
};

class PowerUnitFormat : public WriteOutTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PowerUnitFormat, TheRecordedFormatDecidesTheExtension) {
    const FormatCase& c = GetParam();
    // An STL file recorded as "wrl" goes out as .wrl: the record decides, not the file.
    addPowerUnit("P1", c.hasModel ? bytesOf("solid p1") : Bytes{}, c.rashirenie);
    const WriteOut out =
        writeOutPowerUnitModel(catalogue[DatasetId::Query_KPP], dir.path(), recorder());
    EXPECT_EQ(out.result, c.result);
    // The loader runs only for a Loaded result.
    EXPECT_EQ(loaded.size(), c.result == WriteOut::Result::Loaded ? 1u : 0u);
    if (c.file != nullptr)
        EXPECT_EQ(out.file, dir / c.file);
    else
        EXPECT_FALSE(std::filesystem::exists(dir / "Temp"));
}

// Only lowercase stl and wrl load. A missing model gives NoModel even when the format is absent,
// so the model check decides before the format check.
INSTANTIATE_TEST_SUITE_P(
    Formats, PowerUnitFormat,
    ::testing::Values(FormatCase{"stl", true, WriteOut::Result::Loaded, "Temp/P1.stl"},
                      FormatCase{"wrl", true, WriteOut::Result::Loaded, "Temp/P1.wrl"},
                      FormatCase{"STL", true, WriteOut::Result::Failed, nullptr},
                      FormatCase{"obj", true, WriteOut::Result::Failed, nullptr},
                      FormatCase{nullptr, true, WriteOut::Result::Failed, nullptr},
                      FormatCase{nullptr, false, WriteOut::Result::NoModel, nullptr},
                      FormatCase{"stl", false, WriteOut::Result::NoModel, nullptr}));

// The match is exact: no case folding, no trimming, and no leading dot accepted.
TEST(ExtensionForFormat, OnlyLowerCaseStlAndWrl) {
    EXPECT_EQ(extensionForFormat("stl"), ".stl");
    EXPECT_EQ(extensionForFormat("wrl"), ".wrl");
    for (const char* other : {"", "Stl", "WRL", "stl ", ".stl", "vrml"})
        EXPECT_FALSE(extensionForFormat(other).has_value()) << other;
}

TEST_F(WriteOutTest, UnsafeDesignationsAreRefusedAndNothingIsWrittenAnywhere) {
    Dataset& induk = catalogue[DatasetId::Query_Induk];
    // Each designation is added as a new Induk row in the same dataset and must be refused with a
    // message.
    for (const char* designation :
         {"../../escape", "sub/dir", "back\\slash", "..", ".", "tab\there", "new\nline"}) {
        ASSERT_TRUE(induk.append().ok());
        ASSERT_TRUE(induk.writeText("Obozn_induk", designation).ok());
        ASSERT_TRUE(induk.storeModel("3D_induk", bytesOf("solid i")).ok());
        ASSERT_TRUE(induk.post().ok());
        const WriteOut out = writeOutModel(induk, {"3D_induk", "Obozn_induk", kDataFolder, ".stl"},
                                           dir.path(), recorder());
        EXPECT_EQ(out.result, WriteOut::Result::Failed) << designation;
        EXPECT_FALSE(out.error.empty());
    }
    // The loader is never reached for any of them.
    EXPECT_TRUE(loaded.empty());
    // Nothing but the catalogue itself (or the setting naming its server) landed in or beside
    // the program directory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename().string().rfind("DB_Cal_KardVal.db", 0) == 0 ||
                    entry.path().filename() == "Data" ||
                    (cardan::fixtures::onServer() && entry.path().filename() == "database.ini"))
            << entry.path();
    // "../../escape" written under Data would resolve to dir/Data/../../escape.stl, which is the
    // parent of the program directory. This checks that spot.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.stl"));
}

// Obozn_pereh is never written, so the designation is empty although a model is stored.
TEST_F(WriteOutTest, AnEmptyDesignationWithAModelIsRefused) {
    Dataset& pereh = catalogue[DatasetId::Query_PerehSAE];
    ASSERT_TRUE(pereh.append().ok());
    ASSERT_TRUE(pereh.storeModel("3D_pereh", bytesOf("solid s")).ok());
    ASSERT_TRUE(pereh.post().ok());
    const WriteOut out = writeOutModel(pereh, {"3D_pereh", "Obozn_pereh", kTempFolder, ".stl"},
                                       dir.path(), recorder());
    EXPECT_EQ(out.result, WriteOut::Result::Failed);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(WriteOutTest, TheInductorPreviewWritesIntoDataAndReplacesAnOlderFile) {
    Dataset& induk = catalogue[DatasetId::Query_Induk];
    std::filesystem::create_directories(dir / "Data");
    // The older file is longer than the new model. Exact contents afterwards show it was
    // truncated, not overwritten in place with its old tail left behind.
    std::ofstream(dir / "Data/И-1.stl") << "an older and much longer model file";
    ASSERT_TRUE(induk.append().ok());
    ASSERT_TRUE(induk.writeText("Obozn_induk", "И-1").ok());
    ASSERT_TRUE(induk.storeModel("3D_induk", bytesOf("solid new")).ok());
    ASSERT_TRUE(induk.post().ok());
    const WriteOut out = writeOutModel(induk, {"3D_induk", "Obozn_induk", kDataFolder, ".stl"},
                                       dir.path(), recorder());
    ASSERT_EQ(out.result, WriteOut::Result::Loaded);
    EXPECT_EQ(contentsOf(dir / "Data/И-1.stl"), "solid new");
}

// The loader's message is passed into out.error unchanged.
TEST_F(WriteOutTest, ALoaderThatRefusesTheFileIsReportedAndTheFileStays) {
    addPowerUnit("P1", bytesOf("not a model"), "stl");
    const WriteOut out = writeOutPowerUnitModel(catalogue[DatasetId::Query_KPP], dir.path(),
                                                recorder(Outcome::failed("плохой STL")));
    EXPECT_EQ(out.result, WriteOut::Result::Failed);
    EXPECT_EQ(out.error, "плохой STL");
    EXPECT_TRUE(std::filesystem::exists(dir / "Temp/P1.stl")); // left for the failed step
}

TEST_F(WriteOutTest, AFolderThatCannotBeMadeFailsCleanly) {
    addPowerUnit("P1", bytesOf("solid"), "stl");
    // A plain file named Temp blocks making the folder. The write-out must fail before the loader
    // is called.
    std::ofstream(dir / "Temp") << "a file where the folder should be";
    const WriteOut out =
        writeOutPowerUnitModel(catalogue[DatasetId::Query_KPP], dir.path(), recorder());
    EXPECT_EQ(out.result, WriteOut::Result::Failed);
    EXPECT_TRUE(loaded.empty());
}

TEST(ReadModelFile, ReadsEveryByteAndReportsAMissingFile) {
    ProgramDir dir;
    // The explicit length 12 keeps the zero byte, which the literal alone would cut off.
    const std::string bytes("solid\0\xff\x01 end", 12);
    std::ofstream(dir / "m.stl", std::ios::binary) << bytes;
    Bytes read;
    ASSERT_TRUE(readModelFile(dir / "m.stl", read).ok());
    EXPECT_EQ(read, bytesOf(bytes));
    EXPECT_FALSE(readModelFile(dir / "missing.stl", read).ok());
    // A failed read leaves the output buffer as it was.
    EXPECT_EQ(read, bytesOf(bytes)); // untouched on failure
}

} // namespace

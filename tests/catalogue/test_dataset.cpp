// Data operations on the catalogue's datasets: the connect order, reading missing values,
// locate, insert/write/post with the key assigned, cancel, delete, the current-row
// notification, text limits, blobs, statements with values, and the snapshot.
#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "catalogue/paths.h"
#include "catalogue_fixture.h"
#include "file_lock.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::FileLock;
using cardan::fixtures::ProgramDir;

namespace {

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cardan::fixtures::makeCatalogue(dir);
        ASSERT_TRUE(catalogue.connect().ok());
    }

    // Opens a second catalogue on the same file, as a restart of the program would.
    std::vector<std::string> textsAfterRestart(DatasetId id, const char* field) {
        Catalogue reopened(dir.path());
        EXPECT_TRUE(reopened.connect().ok());
        Dataset& d = reopened[id];
        std::vector<std::string> texts;
        for (int n = 1; n <= d.recordCount(); ++n) {
            EXPECT_TRUE(d.goTo(n).ok());
            texts.push_back(d.readText(field));
        }
        return texts;
    }

    std::vector<std::string> texts(Dataset& d, const char* field) {
        std::vector<std::string> result;
        for (int row = 0; row < d.recordCount(); ++row)
            result.push_back(d.text(row, d.fieldIndex(field)));
        return result;
    }

    ProgramDir dir;
    Catalogue catalogue{dir.path()};
};

using Texts = std::vector<std::string>;

TEST_F(CatalogueTest, ConnectOpensAllEightDatasetsAndIsRerunnable) {
    EXPECT_TRUE(catalogue.isConnected());
    EXPECT_TRUE(catalogue.connect().ok()); // already open: no-op
    for (const DatasetDef& def : catalogueDatasets())
        EXPECT_TRUE(catalogue[def.id].isOpen()) << def.name;
    const std::vector<std::string_view> order = {
        "Query_Koordin", "Query_KPP",      "Query_Most",         "Query_Vil_Flan",
        "Query_Induk",   "Query_PerehSAE", "Query_Inf_Podveska", "Query_Kard"};
    ASSERT_EQ(catalogueDatasets().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(catalogueDatasets()[i].name, order[i]);
}

TEST_F(CatalogueTest, ConnectReportsAMissingFileAndWorksOnceItIsThere) {
    ProgramDir empty;
    Catalogue bare(empty.path());
    const Status failed = bare.connect();
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find("DB_Cal_KardVal.db"), std::string::npos);
    EXPECT_FALSE(bare.isConnected());

    cardan::fixtures::makeCatalogue(empty);
    EXPECT_TRUE(bare.connect().ok());
    EXPECT_TRUE(bare.isConnected());
}

TEST_F(CatalogueTest, MissingValuesReadAsEmptyTextAndZero) {
    Dataset& most = catalogue[DatasetId::Query_Most];
    addRows(most, "Obozn_most", {"Мост-1"});
    Dataset& kard = catalogue[DatasetId::Query_Kard];
    ASSERT_TRUE(kard.insert().ok());
    ASSERT_TRUE(kard.writeText("Nomer", "В-1").ok());
    ASSERT_TRUE(kard.post().ok());

    EXPECT_EQ(most.readNumber("Lx_reduk"), 0.0);
    EXPECT_EQ(most.readText("Lx_reduk"), "");
    EXPECT_EQ(kard.readNumber("Lmin"), 0.0); // integer column
    EXPECT_EQ(kard.readNumber("V"), 0.0);    // yes/no column
    EXPECT_EQ(kard.readText("Sharnir"), "");
    EXPECT_TRUE(kard.isMissing("Mmax"));
    // The same after a restart, read from the file.
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Kard, "Lmax"), Texts{""});
}

TEST_F(CatalogueTest, FieldNamesIgnoreLetterCase) {
    Dataset& induk = catalogue[DatasetId::Query_Induk];
    ASSERT_TRUE(induk.insert().ok());
    ASSERT_TRUE(induk.writeText("Obozn_Induk", "ИНД-1").ok());
    ASSERT_TRUE(induk.writeNumber("l_INDUK", 120.5).ok());
    ASSERT_TRUE(induk.post().ok());
    EXPECT_EQ(induk.readText("OBOZN_INDUK"), "ИНД-1");
    EXPECT_EQ(induk.readNumber("L_induk"), 120.5);
    EXPECT_EQ(induk.fieldIndex("код"), induk.fieldIndex("Код"));
    EXPECT_FALSE(induk.hasField("Obozn"));
    EXPECT_FALSE(induk.writeText("Obozn", "x").ok());
}

// Reading a field the table does not have is a slip of the program: it stops the run with
// both names rather than reading as an empty value. A field of another table spelt right
// is such a slip as much as a misspelt one.
TEST_F(CatalogueTest, ReadingAFieldTheTableLacksStopsTheRun) {
    const Dataset& induk = catalogue[DatasetId::Query_Induk];
    EXPECT_DEATH((void)induk.readText(fields::Tab_KPP::Obozn), "Query_Induk.*Tab_Induk.*Obozn");
    EXPECT_DEATH((void)induk.readNumber("L_indukk"), "L_indukk");
    EXPECT_DEATH((void)induk.readModel("3D"), "Query_Induk.*3D");
    EXPECT_DEATH((void)induk.isMissing("Nomer"), "Nomer");
}

// The names every read and write goes through are the schema's own: each table's list holds
// its fields, in the grids' order, and nothing else.
TEST(FieldNames, EachTableListIsTheSchemaTable) {
    const auto namesOf = [](std::string_view table) {
        std::vector<std::string_view> names;
        for (const FieldDef& field : findTable(table)->fields)
            if (field.kind != ColumnKind::Key)
                names.push_back(field.name);
        return names;
    };
    const auto list = [](const auto& all) {
        return std::vector<std::string_view>(all.begin(), all.end());
    };
    EXPECT_EQ(namesOf("Tab_KPP"), list(fields::Tab_KPP::kAll));
    EXPECT_EQ(namesOf("Tab_Induk"), list(fields::Tab_Induk::kAll));
    EXPECT_EQ(namesOf("Tab_PerehSAE"), list(fields::Tab_PerehSAE::kAll));
    EXPECT_EQ(namesOf("Tab_Most"), list(fields::Tab_Most::kAll));
    EXPECT_EQ(namesOf("Tab_Vil_Flan"), list(fields::Tab_Vil_Flan::kAll));
    EXPECT_EQ(namesOf("Tab_Koordin"), list(fields::Tab_Koordin::kAll));
    EXPECT_EQ(namesOf("Tab_model"), list(fields::Tab_model::kAll));
    EXPECT_EQ(namesOf("Tab_Search_Kardan"), list(fields::Tab_Search_Kardan::kAll));
    EXPECT_EQ(catalogueTables().size(), 8u);
}

struct LocateCase {
    const char* what;
    std::vector<const char*> stored;
    const char* text;
    int expectedRow; // 0-based; -1: not found, the current row stays
};

class Locate : public CatalogueTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(Locate, FindsTheFirstRowBeginningWithTheTextInAnyCase) {
    const LocateCase& c = GetParam();
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    for (const char* text : c.stored) {
        ASSERT_TRUE(kpp.append().ok());
        if (text != nullptr) {
            ASSERT_TRUE(kpp.writeText("Obozn", text).ok());
        }
        ASSERT_TRUE(kpp.writeNumber("L", 1).ok());
        ASSERT_TRUE(kpp.post().ok());
    }
    ASSERT_TRUE(kpp.goTo(2).ok());
    int notified = 0;
    kpp.setCurrentRowChangedHandler([&] { ++notified; });
    const Dataset::LocateResult located = kpp.locate("obozn", c.text);
    EXPECT_TRUE(located.status.ok()) << located.status.message();
    EXPECT_EQ(located.found, c.expectedRow >= 0);
    EXPECT_EQ(kpp.currentRow(), c.expectedRow >= 0 ? c.expectedRow : 1);
    EXPECT_EQ(notified, c.expectedRow >= 0 && c.expectedRow != 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Locate,
    ::testing::Values(LocateCase{"shorter first", {"МК-15", "МК-15Б", "ZF"}, "мк-15", 0},
                      LocateCase{"longer first", {"МК-15Б", "МК-15", "ZF"}, "МК-15", 0},
                      LocateCase{"latin any case", {"МК-15", "ZF-6S", "zf"}, "zF-6", 1},
                      LocateCase{"full text", {"МК-15", "ZF", "ZF-6S"}, "zf-6s", 2},
                      LocateCase{"no match keeps current", {"МК-15", "ZF", "ZF-6S"}, "Allison", -1},
                      LocateCase{"empty text finds only empty", {"МК-15", "ZF", nullptr}, "", 2},
                      LocateCase{"empty text, none empty", {"МК-15", "ZF", "A"}, "", -1},
                      LocateCase{"longer than every value", {"МК-15", "ZF", "A"}, "МК-15Б", -1}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(CatalogueTest, LocateTellsAPendingRowItCannotPostApartFromNoMatch) {
    Dataset& model = catalogue[DatasetId::Query_Inf_Podveska];
    addRows(model, "Model", {"ЛиАЗ", "МАЗ"});
    ASSERT_TRUE(model.append().ok());
    ASSERT_TRUE(model.writeText("Model", std::string(256, 'x')).ok()); // longer than 255
    int notified = 0;
    model.setCurrentRowChangedHandler([&] { ++notified; });

    const Dataset::LocateResult refused = model.locate("Model", "лиаз");
    EXPECT_FALSE(refused.status.ok());
    EXPECT_NE(refused.status.message().find("допускается не больше 255"), std::string::npos)
        << refused.status.message();
    EXPECT_FALSE(refused.found);
    EXPECT_EQ(model.state(), DatasetState::Insert); // still pending and current
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(notified, 0);

    ASSERT_TRUE(model.writeText("Model", "ПАЗ").ok());
    const Dataset::LocateResult located = model.locate("Model", "лиаз");
    EXPECT_TRUE(located.status.ok());
    EXPECT_TRUE(located.found);
    EXPECT_EQ(model.readText("Model"), "ЛиАЗ");
    EXPECT_FALSE(model.locate("Нет такого поля", "x").status.ok());
}

TEST_F(CatalogueTest, LocateFindsNumbersByTheirText) {
    Dataset& kard = catalogue[DatasetId::Query_Kard];
    for (int torque : {5000, 50, 5, 700}) {
        ASSERT_TRUE(kard.append().ok());
        ASSERT_TRUE(kard.writeNumber("Mmax", torque).ok());
        ASSERT_TRUE(kard.post().ok());
    }
    ASSERT_TRUE(kard.locate("Mmax", "7").found);
    EXPECT_EQ(kard.readNumber("Mmax"), 700);
}

TEST_F(CatalogueTest, InsertOpensAnEmptyRowAtTheCurrentPositionAndPostAssignsTheKey) {
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    addRows(koordin, "Obozn_koordin", {"A", "B"});
    ASSERT_TRUE(koordin.goTo(2).ok());

    ASSERT_TRUE(koordin.insert().ok());
    EXPECT_EQ(koordin.state(), DatasetState::Insert);
    EXPECT_EQ(koordin.currentRow(), 1);
    EXPECT_EQ(koordin.recordCount(), 3);
    EXPECT_EQ(koordin.key(), 0);
    EXPECT_TRUE(koordin.isMissing("X"));

    ASSERT_TRUE(koordin.writeText("Obozn_koordin", "C").ok());
    ASSERT_TRUE(koordin.writeNumber("X", 2000.25).ok());
    ASSERT_TRUE(koordin.writeNumber("al_v", -3).ok());
    ASSERT_TRUE(koordin.post().ok());
    EXPECT_EQ(koordin.state(), DatasetState::Browse);
    EXPECT_EQ(koordin.currentRow(), 1); // the posted row stays current
    EXPECT_GT(koordin.key(), 2);
    EXPECT_EQ(texts(koordin, "Obozn_koordin"), (Texts{"A", "C", "B"}));

    // The file holds it at once; a restart shows the table's stored order.
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Koordin, "Obozn_koordin"), (Texts{"A", "B", "C"}));
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Koordin, "X"), (Texts{"", "", "2000,25"}));
}

TEST_F(CatalogueTest, KeysAreNeverReusedAfterADeletion) {
    Dataset& most = catalogue[DatasetId::Query_Most];
    addRows(most, "Obozn_most", {"A", "B"});
    const std::int64_t lastKey = most.key();
    ASSERT_TRUE(most.remove().ok());
    addRows(most, "Obozn_most", {"C"});
    EXPECT_GT(most.key(), lastKey);
}

TEST_F(CatalogueTest, WritingToTheCurrentRowStartsAnEditThatMovingAwayPosts) {
    Dataset& vil = catalogue[DatasetId::Query_Vil_Flan];
    addRows(vil, "Identifikator", {"КПП", "Мост"});
    ASSERT_TRUE(vil.first().ok());
    ASSERT_TRUE(vil.writeNumber("L_vil_flan", 110).ok());
    EXPECT_EQ(vil.state(), DatasetState::Edit);
    ASSERT_TRUE(vil.next().ok());
    EXPECT_EQ(vil.state(), DatasetState::Browse);
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Vil_Flan, "L_vil_flan"), (Texts{"110", ""}));
}

TEST_F(CatalogueTest, CancelDropsAnEditAndAnInsert) {
    Dataset& vil = catalogue[DatasetId::Query_Vil_Flan];
    addRows(vil, "Identifikator", {"КПП", "Мост"});
    ASSERT_TRUE(vil.first().ok());
    ASSERT_TRUE(vil.writeText("T_vil_flan", "T-150").ok());
    vil.cancel();
    EXPECT_EQ(vil.readText("T_vil_flan"), "");
    EXPECT_EQ(vil.state(), DatasetState::Browse);

    ASSERT_TRUE(vil.goTo(2).ok());
    ASSERT_TRUE(vil.insert().ok());
    ASSERT_TRUE(vil.writeText("Identifikator", "КПП").ok());
    vil.cancel();
    EXPECT_EQ(vil.recordCount(), 2);
    EXPECT_EQ(vil.currentRow(), 1);
    EXPECT_EQ(vil.readText("Identifikator"), "Мост");
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Vil_Flan, "T_vil_flan"), (Texts{"", ""}));
}

TEST_F(CatalogueTest, AnUntouchedNewRowIsDroppedWhenLeft) {
    Dataset& most = catalogue[DatasetId::Query_Most];
    addRows(most, "Obozn_most", {"A"});
    ASSERT_TRUE(most.append().ok());
    ASSERT_TRUE(most.first().ok());
    EXPECT_EQ(most.recordCount(), 1);
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Most, "Obozn_most"), Texts{"A"});
}

struct DeleteCase {
    int deleteRecord;
    Texts remaining;
    std::string current;
};

class Delete : public CatalogueTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Delete, MakesTheNextRowCurrentOrThePreviousAfterTheLast) {
    const DeleteCase& c = GetParam();
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    addRows(koordin, "Obozn_koordin", {"A", "B", "C"});
    ASSERT_TRUE(koordin.goTo(c.deleteRecord).ok());
    std::vector<std::string> seen;
    koordin.setCurrentRowChangedHandler([&] { seen.push_back(koordin.readText("Obozn_koordin")); });
    ASSERT_TRUE(koordin.remove().ok());
    EXPECT_EQ(texts(koordin, "Obozn_koordin"), c.remaining);
    EXPECT_EQ(koordin.readText("Obozn_koordin"), c.current);
    EXPECT_EQ(seen, Texts{c.current});
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Koordin, "Obozn_koordin"), c.remaining);
}

INSTANTIATE_TEST_SUITE_P(Positions, Delete,
                         ::testing::Values(DeleteCase{1, {"B", "C"}, "B"},
                                           DeleteCase{2, {"A", "C"}, "C"},
                                           DeleteCase{3, {"A", "B"}, "B"}));

TEST_F(CatalogueTest, DeleteOnAnEmptyDatasetIsRefusedWithAMessage) {
    Dataset& vil = catalogue[DatasetId::Query_Vil_Flan];
    ASSERT_TRUE(vil.isEmpty());
    const Status refused = vil.remove();
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.message().empty());
    EXPECT_TRUE(vil.isOpen());
    EXPECT_EQ(vil.recordCount(), 0);
}

TEST_F(CatalogueTest, ATextLongerThanItsColumnIsRefusedAndTheRowStaysPending) {
    Dataset& model = catalogue[DatasetId::Query_Inf_Podveska];
    ASSERT_TRUE(model.insert().ok());
    ASSERT_TRUE(model.writeText("Model", "ЛиАЗ-5292").ok());
    std::string info;
    for (int i = 0; i < 251; ++i)
        info += "ж"; // 251 characters, 502 bytes
    ASSERT_TRUE(model.writeText("Info", info).ok());

    const Status refused = model.post();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("Информация"), std::string::npos) << refused.message();
    EXPECT_NE(refused.message().find("длина 251, допускается не больше 250"), std::string::npos)
        << refused.message();
    EXPECT_EQ(model.state(), DatasetState::Insert);
    EXPECT_EQ(model.readText("Info"), info); // nothing cut
    EXPECT_EQ(model.readText("Model"), "ЛиАЗ-5292");
    EXPECT_FALSE(model.next().ok()); // leaving would post: refused too, the row stays
    EXPECT_EQ(model.state(), DatasetState::Insert);
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Inf_Podveska, "Model"), Texts{});

    // Correcting the pending row and posting again succeeds.
    info.erase(info.size() - std::string("ж").size());
    ASSERT_TRUE(model.writeText("Info", info).ok());
    ASSERT_TRUE(model.post().ok());
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Inf_Podveska, "Info"), Texts{info});
}

TEST_F(CatalogueTest, APostTheFileRefusesLeavesTheRowPending) {
    Dataset& most = catalogue[DatasetId::Query_Most];
    ASSERT_TRUE(most.insert().ok());
    ASSERT_TRUE(most.writeText("Obozn_most", "МАЗ").ok());
    // The table is gone from the file under the snapshot: the post must fail.
    sqlite3* db = catalogue.database().handle();
    ASSERT_EQ(
        sqlite3_exec(db, "ALTER TABLE Tab_Most RENAME TO Tab_Most_away", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_FALSE(most.post().ok());
    EXPECT_EQ(most.state(), DatasetState::Insert);
    EXPECT_EQ(most.readText("Obozn_most"), "МАЗ");
    EXPECT_EQ(most.key(), 0);

    ASSERT_EQ(
        sqlite3_exec(db, "ALTER TABLE Tab_Most_away RENAME TO Tab_Most", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(most.post().ok());
    EXPECT_GT(most.key(), 0);
}

// What the file can do to a post, and the reason the message gives for it in Russian.
struct RefusalCase {
    const char* what;
    // Gets the program's connection; returns the lock of another program where there is one.
    std::function<std::unique_ptr<FileLock>(const ProgramDir&, sqlite3*)> refuse;
    const char* reason;
};

class PostRefusal : public CatalogueTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PostRefusal, IsToldInRussianAndTheRowStaysPending) {
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    ASSERT_TRUE(kpp.insert().ok());
    ASSERT_TRUE(kpp.writeText("Obozn", "МАЗ").ok());
    ASSERT_TRUE(kpp.storeModel("3D", Bytes(200000, 7)).ok());
    sqlite3* db = catalogue.database().handle();
    sqlite3_busy_timeout(db, 50); // whoever holds the file is not waited for long here
    const std::unique_ptr<FileLock> lock = GetParam().refuse(dir, db);

    const Status refused = kpp.post();
    ASSERT_FALSE(refused.ok());
    const std::string& message = refused.message();
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    // No engine text: the table's name, or the file's, is the only Latin in the sentence.
    std::string rest = message;
    for (const std::string& name : {std::string("Tab_KPP"), databasePath(dir.path()).string()})
        if (const auto at = rest.find(name); at != std::string::npos)
            rest.erase(at, name.size());
    EXPECT_EQ(rest.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << message;
    EXPECT_EQ(kpp.state(), DatasetState::Insert);
    EXPECT_EQ(kpp.readText("Obozn"), "МАЗ");
}

std::unique_ptr<FileLock> exec(sqlite3* db, const char* sql) {
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PostRefusal,
    ::testing::Values(
        RefusalCase{"locked",
                    [](const ProgramDir& dir, sqlite3*) {
                        auto lock = std::make_unique<FileLock>(databasePath(dir.path()),
                                                               FileLock::Hold::Writing);
                        EXPECT_TRUE(lock->held());
                        return lock;
                    },
                    "база занята другой программой"},
        RefusalCase{"disk full",
                    [](const ProgramDir&, sqlite3* db) {
                        return exec(db, "PRAGMA max_page_count = 1"); // the file may not grow
                    },
                    "Недостаточно места на диске"},
        RefusalCase{
            "read only",
            [](const ProgramDir&, sqlite3* db) { return exec(db, "PRAGMA query_only = 1"); },
            "только для чтения"},
        RefusalCase{"constraint",
                    [](const ProgramDir& dir, sqlite3*) {
                        // Another program's rule in the file that refuses every new row.
                        sqlite3* other = nullptr;
                        sqlite3_open(databasePath(dir.path()).c_str(), &other);
                        exec(other, "CREATE TRIGGER no_rows BEFORE INSERT ON Tab_KPP "
                                    "BEGIN SELECT RAISE(ABORT, 'refused by the trigger'); END");
                        sqlite3_close(other);
                        return std::unique_ptr<FileLock>();
                    },
                    "нарушает ограничения таблицы"},
        RefusalCase{"table gone",
                    [](const ProgramDir&, sqlite3* db) {
                        return exec(db, "ALTER TABLE Tab_KPP RENAME TO Tab_KPP_away");
                    },
                    "нет нужной таблицы"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct WriteCase {
    const char* field;
    const char* written;
    bool accepted;
    const char* readBack;
};

class WriteText : public CatalogueTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteText, ConvertsTextToTheColumnKind) {
    const WriteCase& c = GetParam();
    Dataset& kard = catalogue[DatasetId::Query_Kard];
    ASSERT_TRUE(kard.insert().ok());
    EXPECT_EQ(kard.writeText(c.field, c.written).ok(), c.accepted);
    if (c.accepted) {
        ASSERT_TRUE(kard.post().ok());
        EXPECT_EQ(textsAfterRestart(DatasetId::Query_Kard, c.field), Texts{c.readBack});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteText,
    ::testing::Values(WriteCase{"Lmin", "750", true, "750"},
                      WriteCase{"Lmin", " 750 ", true, "750"},
                      WriteCase{"Lmin", "750,5", false, ""}, WriteCase{"Lmin", "75o", false, ""},
                      WriteCase{"Lmin", "3000000000", false, ""}, WriteCase{"Mmax", "", true, ""},
                      WriteCase{"V", "Да", true, "Да"}, WriteCase{"V", "может быть", false, ""},
                      WriteCase{"Massa", "12,5", true, "12,5"}, WriteCase{"Код", "7", false, ""}));

TEST_F(CatalogueTest, WriteNumberKeepsDoublesWholeAndRoundsIntegers) {
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    ASSERT_TRUE(koordin.insert().ok());
    const double x = 2000.123456789012345;
    ASSERT_TRUE(koordin.writeNumber("X", x).ok());
    ASSERT_TRUE(koordin.writeNumber("Obozn_koordin", 250.5).ok()); // text column
    ASSERT_TRUE(koordin.post().ok());
    Catalogue reopened(dir.path());
    ASSERT_TRUE(reopened.connect().ok());
    EXPECT_EQ(reopened[DatasetId::Query_Koordin].readNumber("X"), x); // bit for bit
    EXPECT_EQ(reopened[DatasetId::Query_Koordin].readText("Obozn_koordin"), "250,5");

    Dataset& kard = catalogue[DatasetId::Query_Kard];
    ASSERT_TRUE(kard.insert().ok());
    ASSERT_TRUE(kard.writeNumber("Lmin", 780.6).ok());
    EXPECT_EQ(kard.readNumber("Lmin"), 781);
    EXPECT_FALSE(kard.storeModel("Lmin", Bytes{1, 2}).ok());
}

TEST_F(CatalogueTest, ModelsAreKeptByteForByteAndZeroBytesReadBackEmpty) {
    Bytes model;
    for (int i = 0; i < 70000; ++i)
        model.push_back(static_cast<std::uint8_t>(i * 7)); // zeros and every byte value
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    ASSERT_TRUE(kpp.insert().ok());
    ASSERT_TRUE(kpp.writeText("Obozn", "С моделью").ok());
    ASSERT_TRUE(kpp.storeModel("3D", model).ok());
    ASSERT_TRUE(kpp.post().ok());
    ASSERT_TRUE(kpp.append().ok());
    ASSERT_TRUE(kpp.writeText("Obozn", "Пустая").ok());
    ASSERT_TRUE(kpp.storeModel("3D", Bytes{}).ok());
    ASSERT_TRUE(kpp.post().ok());
    ASSERT_TRUE(kpp.append().ok());
    ASSERT_TRUE(kpp.writeText("Obozn", "Без модели").ok());
    ASSERT_TRUE(kpp.post().ok());

    Catalogue reopened(dir.path());
    ASSERT_TRUE(reopened.connect().ok());
    Dataset& read = reopened[DatasetId::Query_KPP];
    ASSERT_TRUE(read.locate("Obozn", "С моделью").found);
    EXPECT_EQ(read.readModel("3d"), model);
    ASSERT_TRUE(read.locate("Obozn", "Пустая").found);
    EXPECT_TRUE(read.readModel("3D").empty());
    ASSERT_TRUE(read.locate("Obozn", "Без модели").found);
    EXPECT_TRUE(read.readModel("3D").empty());
}

TEST_F(CatalogueTest, CurrentRowNotificationFollowsEveryMoveButNotAPost) {
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    addRows(koordin, "Obozn_koordin", {"A", "B", "C"});
    std::vector<std::string> seen;
    koordin.setCurrentRowChangedHandler(
        [&] { seen.push_back(koordin.readText("Obozn_koordin") + "/" + koordin.readText("X")); });

    ASSERT_TRUE(koordin.first().ok());
    ASSERT_TRUE(koordin.next().ok());
    ASSERT_TRUE(koordin.last().ok());
    ASSERT_TRUE(koordin.prior().ok());
    ASSERT_TRUE(koordin.goTo(1).ok());
    ASSERT_TRUE(koordin.insert().ok()); // the new empty row: all fields read 0 / ""
    ASSERT_TRUE(koordin.writeText("Obozn_koordin", "D").ok());
    ASSERT_TRUE(koordin.writeNumber("X", 5).ok());
    ASSERT_TRUE(koordin.post().ok()); // not a change of row
    ASSERT_TRUE(koordin.insert().ok());
    koordin.cancel(); // back on D
    EXPECT_EQ(seen, (Texts{"A/", "B/", "C/", "B/", "A/", "/", "/", "D/5"}));

    // Reading the file again stays on the same record: no move, nothing told. Reopening
    // (as connecting does) makes the first row current and tells it.
    seen.clear();
    ASSERT_TRUE(koordin.refresh().ok());
    EXPECT_EQ(koordin.readText("Obozn_koordin"), "D");
    EXPECT_EQ(seen, Texts{});
    ASSERT_TRUE(koordin.reopen(std::string(datasetDef(DatasetId::Query_Koordin).statement)).ok());
    EXPECT_EQ(seen, (Texts{"A/"}));
}

TEST_F(CatalogueTest, RefreshTellsTheCurrentRowWhenItsRecordIsGoneFromTheFile) {
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    addRows(koordin, "Obozn_koordin", {"A", "B", "C"});
    ASSERT_TRUE(koordin.goTo(2).ok());
    {
        Catalogue other(dir.path());
        ASSERT_TRUE(other.connect().ok());
        ASSERT_TRUE(other[DatasetId::Query_Koordin].goTo(2).ok());
        ASSERT_TRUE(other[DatasetId::Query_Koordin].remove().ok());
    }
    std::vector<std::string> seen;
    koordin.setCurrentRowChangedHandler([&] { seen.push_back(koordin.readText("Obozn_koordin")); });
    ASSERT_TRUE(koordin.refresh().ok());
    EXPECT_EQ(texts(koordin, "Obozn_koordin"), (Texts{"A", "C"}));
    EXPECT_EQ(seen, Texts{koordin.readText("Obozn_koordin")});
}

// A move whose post of the pending row is refused is no move: the row stays pending and
// current, and the reaction to a change of row does not run.
struct RefusedMove {
    const char* what;
    std::function<Status(Dataset&)> move;
};

class MoveRefusedByAFailedPost : public CatalogueTest,
                                 public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(MoveRefusedByAFailedPost, RunsNoCurrentRowReaction) {
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    addRows(koordin, "Obozn_koordin", {"A", "B", "C"});
    ASSERT_TRUE(koordin.goTo(2).ok());
    ASSERT_TRUE(koordin.insert().ok());
    ASSERT_TRUE(koordin.writeText("Obozn_koordin", std::string(256, 'x')).ok()); // too long
    int reactions = 0;
    koordin.setCurrentRowChangedHandler([&] { ++reactions; });

    EXPECT_FALSE(GetParam().move(koordin).ok());
    EXPECT_EQ(reactions, 0);
    EXPECT_EQ(koordin.state(), DatasetState::Insert);
    EXPECT_EQ(koordin.currentRow(), 1);
    EXPECT_EQ(koordin.recordCount(), 4);
    EXPECT_EQ(koordin.readText("Obozn_koordin"), std::string(256, 'x'));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveRefusedByAFailedPost,
    ::testing::Values(RefusedMove{"first", [](Dataset& d) { return d.first(); }},
                      RefusedMove{"prior", [](Dataset& d) { return d.prior(); }},
                      RefusedMove{"next", [](Dataset& d) { return d.next(); }},
                      RefusedMove{"last", [](Dataset& d) { return d.last(); }},
                      RefusedMove{"goTo", [](Dataset& d) { return d.goTo(4); }},
                      RefusedMove{"moveToRow", [](Dataset& d) { return d.moveToRow(0); }},
                      RefusedMove{"locate",
                                  [](Dataset& d) { return d.locate("Obozn_koordin", "C").status; }},
                      RefusedMove{"insert", [](Dataset& d) { return d.insert(); }},
                      RefusedMove{"append", [](Dataset& d) { return d.append(); }},
                      RefusedMove{"refresh", [](Dataset& d) { return d.refresh(); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CatalogueTest, StatementsTakeTypedTextOnlyAsAValue) {
    Dataset& kard = catalogue[DatasetId::Query_Kard];
    addRows(kard, "Nomer", {"O'Brien-1", "O'Brien-2", "Other"});
    const std::string filter = "SELECT * FROM Tab_Search_Kardan WHERE Nomer LIKE ?1 || '%' "
                               "ORDER BY Lmin";
    ASSERT_TRUE(kard.reopen(filter, {std::string("O'B")}).ok());
    EXPECT_EQ(kard.recordCount(), 2);
    EXPECT_EQ(kard.statement(), filter);
    // Text that would break out of a pasted statement is only text here.
    ASSERT_TRUE(kard.reopen(filter, {std::string("x' OR '1'='1")}).ok());
    EXPECT_EQ(kard.recordCount(), 0);
    EXPECT_TRUE(kard.isOpen());
}

TEST_F(CatalogueTest, AStatementThatFailsLeavesTheDatasetClosedWithTheLastGoodStatement) {
    Dataset& kard = catalogue[DatasetId::Query_Kard];
    const std::string base(datasetDef(DatasetId::Query_Kard).statement);
    struct Bad {
        const char* statement;
        std::vector<Value> values;
    };
    for (const Bad& bad :
         std::vector<Bad>{{"SELECT * FROM Tab_Search_Kardan WHERE", {}}, // syntax
                          {"SELECT Nomer FROM Tab_Search_Kardan", {}},   // fields missing
                          {"SELECT * FROM Tab_Search_Kardan WHERE Nomer = ?1", {}}, // value missing
                          {"DELETE FROM Tab_Search_Kardan", {}}, // changes the file
                          {"SELECT * FROM Tab_Search_Kardan; DELETE FROM Tab_Search_Kardan", {}}}) {
        const Status failed = kard.reopen(bad.statement, bad.values);
        EXPECT_FALSE(failed.ok()) << bad.statement;
        EXPECT_FALSE(kard.isOpen());
        EXPECT_EQ(kard.statement(), base);
        EXPECT_FALSE(kard.insert().ok()); // a closed dataset refuses changes
        EXPECT_EQ(kard.readText("Nomer"), "");
    }
    ASSERT_TRUE(kard.reopen(base).ok());
    EXPECT_TRUE(kard.isOpen());
}

TEST_F(CatalogueTest, QueryInfPodveskaIsSortedAlphabeticallyIgnoringCaseOnlyWhenOpened) {
    Dataset& model = catalogue[DatasetId::Query_Inf_Podveska];
    const Texts stored{"маз", "Ёлка", "ЛиАЗ", "аист", "Жук", "ПАЗ", "Дон", "Volvo", "лаз"};
    for (const std::string& name : stored)
        addRows(model, "Model", {name.c_str()});
    EXPECT_EQ(texts(model, "Model"), stored);
    // Ё between Д and Ж, small and capital letters together, Latin after Cyrillic.
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Inf_Podveska, "Model"),
              (Texts{"аист", "Дон", "Ёлка", "Жук", "лаз", "ЛиАЗ", "маз", "ПАЗ", "Volvo"}));
}

TEST_F(CatalogueTest, TheSnapshotDoesNotSeeAnotherProgramsRowsUntilRestart) {
    Catalogue other(dir.path());
    ASSERT_TRUE(other.connect().ok());
    addRows(other[DatasetId::Query_Most], "Obozn_most", {"Чужой"});
    EXPECT_EQ(catalogue[DatasetId::Query_Most].recordCount(), 0);
    EXPECT_EQ(textsAfterRestart(DatasetId::Query_Most, "Obozn_most"), Texts{"Чужой"});
}

TEST_F(CatalogueTest, AnEditOfARowAnotherProgramDeletedFailsAndStaysPending) {
    addRows(catalogue[DatasetId::Query_Most], "Obozn_most", {"A"});
    Catalogue other(dir.path());
    ASSERT_TRUE(other.connect().ok());
    ASSERT_TRUE(other[DatasetId::Query_Most].remove().ok());

    Dataset& most = catalogue[DatasetId::Query_Most];
    ASSERT_TRUE(most.writeText("Obozn_most", "B").ok());
    EXPECT_FALSE(most.post().ok());
    EXPECT_EQ(most.state(), DatasetState::Edit);
}

TEST_F(CatalogueTest, GoToOutsideTheRecordsIsRefused) {
    Dataset& most = catalogue[DatasetId::Query_Most];
    addRows(most, "Obozn_most", {"A", "B"});
    EXPECT_FALSE(most.goTo(0).ok());
    EXPECT_FALSE(most.goTo(3).ok());
    EXPECT_EQ(most.recordNumber(), 2);
}

TEST(CatalogueMessages, NameTheRealDatabasePath) {
    EXPECT_EQ(
        enterFailedMessage("/opt/cardan"),
        "Ввести не удалось.\nПроверте наличие файла базы: /opt/cardan/Data/DB_Cal_KardVal.db.");
    EXPECT_EQ(connectFailedMessage("/opt/cardan"),
              "Подключиться не удалось.\nПроверте наличие файла базы: "
              "/opt/cardan/Data/DB_Cal_KardVal.db.");
}

} // namespace

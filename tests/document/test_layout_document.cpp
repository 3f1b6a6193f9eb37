// The layout document: each action changes the layout as the windows did and tells the
// windows once; a stopped action tells nothing but its stop.
#include "document/layout_document.h"
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "layout_file/layout_json.h"
#include "record_compare.h"
#include "temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace cardan {
namespace {

using fixtures::TempDir;

using Change = LayoutDocument::Change;

// A document over an empty catalogue of its own, with what it told the windows.
class DocumentTest : public ::testing::Test {
  protected:
    // Makes an empty catalogue in the temporary directory and connects the document to it. A
    // failure is only recorded with ADD_FAILURE, so the test still runs. Both signals are then
    // collected, so each test can check how many times the windows were told and what they were
    // told.
    DocumentTest() {
        if (!catalogue::createCatalogue(dir.path()).ok() || !document.catalogue().connect().ok())
            ADD_FAILURE() << "cannot make the test catalogue";
        // Each emission of changed adds one entry holding its flag set. A test can therefore count
        // emissions and check which flags came together in one of them.
        QObject::connect(&document, &LayoutDocument::changed,
                         [this](LayoutDocument::Changes what) { changes.push_back(what); });
        // Shaft runs are recorded apart from changes. A stopped run appears here even though
        // changed is never emitted for it.
        QObject::connect(&document, &LayoutDocument::shaftRun,
                         [this](const Outcome& outcome) { runs.push_back(outcome); });
    }

    // A layout whose run goes to the end without any model file.
    static Layout runnableLayout() {
        Layout layout = fixtures::parallelLayout();
        layout.forkFlanges.Edit_vybor_T_vil_flan_KPP = "Т-200"; // Cyrillic: no model of its own
        layout.forkFlanges.Edit_vybor_T_vil_most = "Гладкий";   // smooth: none on the axle side
        return layout;
    }

    // dir is declared before document because members are built in declaration order and
    // document's initializer reads dir.path(). They are destroyed in reverse, so the document goes
    // before the directory is removed.
    TempDir dir;
    LayoutDocument document{dir.path()};
    std::vector<LayoutDocument::Changes> changes;
    std::vector<Outcome> runs;
};

// A zero gearbox-side fork length stops the run with kMsgKppForkLengthZero. The stop is still
// reported once through shaftRun, but changed stays silent.
TEST_F(DocumentTest, AStoppedRunChangesNothingAndTellsOnlyItsStop) {
    document.layout() = fixtures::parallelLayout();
    document.layout().forkFlanges.NE_vybor_L_vil_flan_KPP = 0;
    // Kept so the test can show that the stopped run left NE_Lkard_flan untouched.
    const Rezult_rash before = document.layout().results;
    const Outcome outcome = document.runShaft();
    EXPECT_EQ(outcome.kind, Outcome::Kind::Stopped);
    EXPECT_EQ(outcome.message, kMsgKppForkLengthZero);
    EXPECT_TRUE(changes.empty());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].message, outcome.message);
    EXPECT_EQ(document.layout().results.NE_Lkard_flan, before.NE_Lkard_flan);
}

TEST_F(DocumentTest, ARunToTheEndIsTheCoreRunToldOnce) {
    document.layout() = runnableLayout();
    Layout expected = runnableLayout();
    Scene scene;
    // The expected results come from calling runShaftCalculation directly on a separate copy with
    // a fresh Scene over the same directory. The document's run must match it field for field, and
    // firstDifference returns "" only when nothing differs.
    ASSERT_TRUE(runShaftCalculation(expected, scene, dir.path()).isDone());

    ASSERT_TRUE(document.runShaft().isDone());
    ASSERT_EQ(changes.size(), 1u);
    // Results and Scene arrive in the single emission checked above, not in two.
    EXPECT_TRUE(changes[0] & Change::Results);
    EXPECT_TRUE(changes[0] & Change::Scene);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].isDone());
    EXPECT_EQ(fixtures::firstDifference(document.layout().results, expected.results), "");
}

// With no coordinate rows given, the apply stops with the gearbox-coordinates message before
// anything is copied, so NE_L_KPP keeps its zero.
TEST_F(DocumentTest, PowerUnitApplyWithoutCoordinatesIsStoppedUntold) {
    document.layout().powerUnit.NE_LL = 500;
    const Outcome applied = document.applyPowerUnit({});
    EXPECT_EQ(applied.kind, Outcome::Kind::Stopped);
    EXPECT_EQ(applied.message, "Вы не вставили координаты КПП.");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(document.layout().inputs.NE_L_KPP, 0.0);
}

TEST_F(DocumentTest, PowerUnitAndAxleAppliesCopyIntoTheInputsToldOnceEach) {
    document.layout() = fixtures::parallelLayout();
    document.layout().inputs = {};
    // "нет такой" names a row the empty catalogue lacks, yet the apply still completes. The inputs
    // were emptied just before, so the 500 in NE_L_KPP can only have come from the layout's power
    // unit.
    ASSERT_TRUE(document.applyPowerUnit({"нет такой", "", ""}).isDone()); // nothing chosen
    ASSERT_EQ(changes.size(), 1u);
    // Exact equality: Inputs and Scene, with no other flag.
    EXPECT_EQ(changes[0], Change::Inputs | Change::Scene);
    EXPECT_EQ(document.layout().inputs.NE_L_KPP, 500.0);
    EXPECT_NE(document.layout().inputs.NE_X, 0.0);

    // applyAxle carries NE_proboy into inputs.NE__proboy. Neither apply starts a shaft run, which
    // is why runs stays empty.
    document.layout().axle.NE_proboy = 70;
    ASSERT_TRUE(document.applyAxle().isDone());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(document.layout().inputs.NE__proboy, 70.0);
    EXPECT_TRUE(runs.empty());
}

// The document follows the current row of Query_Koordin. Moving with first() and next() alone
// rewrites NE_X and NE_al_v and tells Inputs once for each move.
TEST_F(DocumentTest, TheCoordinateSetFollowsTheCurrentRow) {
    catalogue::Dataset& sets = document.catalogue()[catalogue::DatasetId::Query_Koordin];
    for (const double x : {1000.0, 2500.0}) {
        ASSERT_TRUE(sets.append().ok());
        ASSERT_TRUE(sets.writeText("Obozn_koordin", "Набор " + std::to_string(int(x))).ok());
        ASSERT_TRUE(sets.writeNumber("X", x).ok());
        ASSERT_TRUE(sets.writeNumber("al_v", 2).ok());
        ASSERT_TRUE(sets.post().ok());
    }
    // Cleared so that only the two moves are counted, not the appends and posts before them.
    changes.clear();
    ASSERT_TRUE(sets.first().ok());
    EXPECT_EQ(document.layout().inputs.NE_X, 1000.0);
    ASSERT_TRUE(sets.next().ok());
    EXPECT_EQ(document.layout().inputs.NE_X, 2500.0);
    EXPECT_EQ(document.layout().inputs.NE_al_v, 2.0);
    EXPECT_EQ(changes, (std::vector<LayoutDocument::Changes>{Change::Inputs, Change::Inputs}));
}

TEST_F(DocumentTest, ASavedLayoutOpensWholeInAnotherDocumentToldOnce) {
    document.layout() = runnableLayout();
    document.layout().powerUnit.ComboBox_KPP = "КП-1";
    document.layout().inputs.Edit_Model = "ЛиАЗ-5292";
    document.setPowerUnitRows({"ПП-1", "ИНД-2"});
    document.setNotes("Проверить зазор\nу рамы");
    // A valid study that marks the document changed, so the save below is what clears the flag.
    ASSERT_TRUE(document.setKinematicsStudy({true, 96.5, 2000}).isDone());
    EXPECT_TRUE(document.changedSinceSaved());
    const QString file = QString::fromStdString((dir.path() / "компоновка.json").string());
    ASSERT_TRUE(document.saveLayout(file).isDone());
    EXPECT_FALSE(document.changedSinceSaved());
    EXPECT_EQ(document.layoutFile(), file);

    TempDir other;
    ASSERT_TRUE(catalogue::createCatalogue(other.path()).ok());
    LayoutDocument reopened(other.path());
    ASSERT_TRUE(reopened.catalogue().connect().ok());
    std::vector<LayoutDocument::Changes> told;
    std::vector<Outcome> run;
    QObject::connect(&reopened, &LayoutDocument::changed,
                     [&](LayoutDocument::Changes what) { told.push_back(what); });
    QObject::connect(&reopened, &LayoutDocument::shaftRun,
                     [&](const Outcome& outcome) { run.push_back(outcome); });
    // Opening in a second document over its own catalogue must restore inputs, power unit rows,
    // notes and study. It tells the windows once with the combined flags and runs the shaft once,
    // which gives a positive NE_Lkard_flan.
    const LayoutOpening opened = reopened.openLayout(file);
    ASSERT_TRUE(opened.outcome.isDone()) << opened.outcome.message;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0] & Change::WorkingValues);
    EXPECT_TRUE(told[0] & Change::Notes);
    EXPECT_TRUE(told[0] & Change::Kinematics);
    EXPECT_TRUE(reopened.kinematicsStudy() == (KinematicsStudy{true, 96.5, 2000}));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_TRUE(run[0].isDone());
    EXPECT_EQ(reopened.layout().inputs.Edit_Model, "ЛиАЗ-5292");
    EXPECT_EQ(reopened.layout().powerUnit.ComboBox_KPP, "КП-1");
    EXPECT_EQ(reopened.powerUnitRows().adapter, "ПП-1");
    EXPECT_EQ(reopened.powerUnitRows().inductor, "ИНД-2");
    EXPECT_EQ(reopened.notes(), "Проверить зазор\nу рамы");
    EXPECT_GT(reopened.layout().results.NE_Lkard_flan, 0.0);
    EXPECT_FALSE(reopened.changedSinceSaved());
    EXPECT_EQ(reopened.layoutFile(), file);
}

// Records the file names that this catalogue lacks: each is told, and the models of the
// layout shown before are not left drawn as this one's; the numbers are the core run's.
TEST_F(DocumentTest, RecordsTheCatalogueLacksAreToldAndTheirOldModelsDropped) {
    // The gearbox, adapter, inductor and axle names are all absent from this test's empty
    // catalogue, so opening yields one notice for each, in the order listed below.
    Layout saved = runnableLayout();
    saved.powerUnit.ComboBox_KPP = "КП-9";
    saved.axle.ComboBox_most = "МАЗ-9";
    saved.axle.ComboBox_most_selected = true;
    document.layout() = saved;
    document.setPowerUnitRows({"ПП-9", "ИНД-9"});
    const QString file = QString::fromStdString((dir.path() / "чужая база.json").string());
    ASSERT_TRUE(document.saveLayout(file).isDone());

    // What the layout shown before drew.
    const ObjectId dropped[] = {
        ObjectId::GMP,        ObjectId::PerehSAE,         ObjectId::Induk,
        ObjectId::Most,       ObjectId::StupLeftMosta,    ObjectId::StupRignMosta,
        ObjectId::BangoMosta, ObjectId::Flanec_150_mosta, ObjectId::Flanec_180_mosta};
    // Each object gets a model first, so the empty modelPath after opening proves the open dropped
    // it.
    for (const ObjectId object : dropped)
        ASSERT_TRUE(document.scene().loadMesh(object, dir.path() / "прежняя.stl").isDone());

    const LayoutOpening opened = document.openLayout(file);
    ASSERT_TRUE(opened.outcome.isDone()) << opened.outcome.message;
    EXPECT_EQ(opened.notices, (std::vector<std::string>{
                                  "В базе нет КПП «КП-9»; модель не показана.",
                                  "В базе нет переходника SAE «ПП-9»; модель не показана.",
                                  "В базе нет индуктора «ИНД-9»; модель не показана.",
                                  "В базе нет моста «МАЗ-9»; модель не показана.",
                              }));
    for (const ObjectId object : dropped)
        EXPECT_EQ(document.scene()[object].modelPath(), "") << document.scene()[object].name();

    // The file read and run as the calculator runs it.
    std::ifstream in(file.toStdString(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LayoutFile read;
    ASSERT_TRUE(readLayoutFile(text, read).isDone());
    Layout expected = read.layout;
    Scene scene;
    placePowerUnit(expected, scene);
    copyAxleToMainWindow(expected);
    restoreMainWindowInputs(read, expected);
    ASSERT_TRUE(runShaftCalculation(expected, scene, dir.path()).isDone());
    // The one recorded run is the open's own; the save above did not run the shaft.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].isDone());
    EXPECT_EQ(fixtures::firstDifference(document.layout().inputs, expected.inputs), "");
    EXPECT_EQ(fixtures::firstDifference(document.layout().results, expected.results), "");
}

// An axle the catalogue has is placed with its models as before, and nothing is told.
TEST_F(DocumentTest, AnAxleTheCatalogueHasIsPlacedUntold) {
    // Posting an axle row named МАЗ-5336 gives the catalogue the axle the layout names. Opening
    // then draws Most.stl and adds no notice.
    catalogue::Dataset& axles = document.catalogue()[catalogue::DatasetId::Query_Most];
    ASSERT_TRUE(axles.append().ok());
    ASSERT_TRUE(axles.writeText("Obozn_most", "МАЗ-5336").ok());
    ASSERT_TRUE(axles.post().ok());
    document.layout() = runnableLayout();
    document.layout().axle.ComboBox_most = "МАЗ-5336";
    document.layout().axle.ComboBox_most_selected = true;
    const QString file = QString::fromStdString((dir.path() / "своя база.json").string());
    ASSERT_TRUE(document.saveLayout(file).isDone());

    const LayoutOpening opened = document.openLayout(file);
    ASSERT_TRUE(opened.outcome.isDone()) << opened.outcome.message;
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(opened.notices.empty()) << opened.notices.front();
    EXPECT_EQ(document.scene()[ObjectId::Most].modelPath().filename(), "Most.stl");
}

// A file that cannot be read is refused with the reason; the layout stays as it was and
// nothing is told.
TEST_F(DocumentTest, AnUnreadableLayoutFileChangesNothing) {
    // The shaft is run first so the layout holds results worth protecting. Both records are then
    // cleared so only the failed opens are counted.
    document.layout() = runnableLayout();
    ASSERT_TRUE(document.runShaft().isDone());
    const Layout before = document.layout();
    changes.clear();
    runs.clear();

    // Writes the given text to a file in the test directory and returns its path as a QString.
    const auto write = [this](const char* name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        return QString::fromStdString((dir.path() / name).string());
    };
    // The cases are a directory, truncated JSON, format_version 99 and a missing file. An empty
    // reason matches any message, because find("") returns 0, so only the directory case checks a
    // word.
    const struct {
        QString file;
        std::string reason; // a part of the message
    } cases[] = {
        {QString::fromStdString(dir.path().string()), "папка"},
        {write("не json.json", "{\"Form_KPP\": "), ""},
        {write("новее.json", "{\"format_version\": 99}"), ""},
        {QString::fromStdString((dir.path() / "нет.json").string()), ""},
    };
    for (const auto& c : cases) {
        const LayoutOpening opened = document.openLayout(c.file);
        EXPECT_EQ(opened.outcome.kind, Outcome::Kind::Stopped) << c.file.toStdString();
        EXPECT_FALSE(opened.outcome.message.empty());
        EXPECT_NE(opened.outcome.message.find(c.reason), std::string::npos);
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(fixtures::firstDifference(document.layout(), before), "");
    // No file was ever opened or saved here, so the refused opens must not set one.
    EXPECT_TRUE(document.layoutFile().isEmpty());
}

TEST_F(DocumentTest, ASaveThatCannotBeWrittenLeavesTheLayoutUnsaved) {
    document.layout() = runnableLayout();
    // The folder "нет папки" is never created, so the write fails. The result is Failed rather
    // than Stopped, and the layout stays unsaved with no file recorded.
    const QString file = QString::fromStdString((dir.path() / "нет папки" / "к.json").string());
    const Outcome saved = document.saveLayout(file);
    EXPECT_EQ(saved.kind, Outcome::Kind::Failed);
    EXPECT_FALSE(saved.message.empty());
    EXPECT_TRUE(document.changedSinceSaved());
    EXPECT_TRUE(document.layoutFile().isEmpty());
}

// The studied offset and speed belong to the layout: a change is told once and makes the
// layout unsaved; one that cannot be studied is stopped and changes nothing; setting what is
// already there tells nothing.
TEST_F(DocumentTest, TheKinematicsStudyIsPartOfTheLayout) {
    // Starts from a saved state, so any later changedSinceSaved comes from the study.
    document.markSaved({});
    EXPECT_TRUE(document.kinematicsStudy() == KinematicsStudy{});
    // A speed of zero with the offset study on is refused with a message about rotation speed. The
    // study, the change list and the saved flag stay as they were.
    const Outcome refused = document.setKinematicsStudy({true, 5, 0});
    EXPECT_TRUE(refused.isStopped());
    EXPECT_NE(refused.message.find("Частота вращения"), std::string::npos);
    EXPECT_TRUE(document.kinematicsStudy() == KinematicsStudy{});
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(document.changedSinceSaved());

    ASSERT_TRUE(document.setKinematicsStudy({false, 0, 2500}).isDone());
    EXPECT_EQ(changes, std::vector<LayoutDocument::Changes>{Change::Kinematics});
    EXPECT_TRUE(document.changedSinceSaved());
    // Setting the same study again still succeeds, but emits nothing.
    ASSERT_TRUE(document.setKinematicsStudy({false, 0, 2500}).isDone());
    EXPECT_EQ(changes.size(), 1u) << "nothing new, nothing told";
}

TEST_F(DocumentTest, ATransferredShaftReachesTheInputs) {
    // The text goes into inputs.Edit_Kardan and the struct into transferredShaft; lmaxMm takes the
    // last number, 912. The windows are told Inputs once.
    document.transferShaft("5320-2201010   (L= 788...912 мм, см. КамАЗ-5320 ).",
                           {true, "5320-2201010", 788, 912});
    EXPECT_EQ(document.layout().inputs.Edit_Kardan,
              "5320-2201010   (L= 788...912 мм, см. КамАЗ-5320 ).");
    EXPECT_TRUE(document.layout().transferredShaft.transferred);
    EXPECT_EQ(document.layout().transferredShaft.lmaxMm, 912.0);
    EXPECT_EQ(changes, std::vector<LayoutDocument::Changes>{Change::Inputs});
}

} // namespace
} // namespace cardan

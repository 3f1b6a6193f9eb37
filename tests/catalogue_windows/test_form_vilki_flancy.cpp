// The fork-flange window: the transfers to either side, the entry with its checks and its
// sizes (Latin "T-150", Cyrillic "Т-200"), the deletion, and the shaft run it starts: the
// validation stops in its own box, a run to the end hiding it, a model failing after the
// lengths leaving the results shown and the window open.
#include "binding_check.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_windows/form_vilki_flancy.h"
#include "dialog_recorder.h"
#include "document_fixture.h"
#include "find_control.h"
#include "layout/program_directory.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "widgets/numeric_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::DocumentBench;

namespace {

// Adds one row to the fork-flange dataset; side is stored in Identifikator, and the window tests
// read it back as "КПП" for the power unit side and "Мост" for the axle side.
void addFork(DocumentBench& bench, const char* side, double length, const char* size) {
    bench.addRow(DatasetId::Query_Vil_Flan, {{"Identifikator", std::string(side)},
                                             {"L_vil_flan", length},
                                             {"T_vil_flan", std::string(size)}});
}

} // namespace

class FormVilkiFlancyTest : public QObject {
    Q_OBJECT

  public:
    // QTEST_MAIN calls a static initMain before it builds the application object, so the scene
    // view's surface format is set before any window or 3D view exists.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    // Every input control of the bound page carries a field of the record: a misspelt
    // object name would leave what the engineer types unread.
    void everyInputControlIsBound() {
        DocumentBench bench;
        ForkFlangeWindow w(bench.document);
        const fixtures::BindingCheck bound = fixtures::bindingCheck(w);
        // One bound part means the window's single bound page was found; joining the unbound names
        // into one string makes a failure print every name the check could not match.
        QCOMPARE(bound.boundParts, 1);
        QCOMPARE(bound.unbound.join(QStringLiteral(", ")), QString());
    }

    void transfersFillEitherSide() {
        DocumentBench bench;
        addFork(bench, "КПП", 100, "T-150");
        addFork(bench, "Мост", 120.5, "Т-200");
        ForkFlangeWindow w(bench.document);
        w.show();
        // The grid lists rows in the order addFork added them, so row 0 is the "КПП" fork of
        // length 100 and row 1 is the "Мост" fork of length 120.5.
        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid_vybor_vil_flan_KPP");
        // A read-only grid makes the click below only move the current row without opening an
        // editor, and the transfer button then copies that current row.
        QVERIFY(grid->isReadOnly());
        // A fork-flange meant for the axle goes on the power unit side all the same.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_na_KPP"), Qt::LeftButton);
        QCOMPARE(bench.layout.forkFlanges.NE_vybor_L_vil_flan_KPP, 120.5);
        QCOMPARE(bench.layout.forkFlanges.Edit_vybor_T_vil_flan_KPP, std::string("Т-200"));
        QCOMPARE(child<QLineEdit>(w, "Edit_vybor_T_vil_flan_KPP")->text(), QStringLiteral("Т-200"));
        // Moving the dataset to its first record must move the grid's current row too, which is
        // why the next transfer to the axle side copies 100 rather than 120.5.
        QVERIFY(bench[DatasetId::Query_Vil_Flan].first().ok()); // the grid follows
        QCOMPARE(grid->currentIndex().row(), 0);
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_na_most"), Qt::LeftButton);
        QCOMPARE(bench.layout.forkFlanges.NE_vybor_L_vil_flan_most, 100.0);
        // The field shows one decimal with a comma separator, so 100 appears as "100,0".
        QCOMPARE(child<NumericField>(w, "NE_vybor_L_vil_flan_most")->text(),
                 QStringLiteral("100,0"));

        // An empty table gives 0 and no size, which the run then refuses.
        while (!bench[DatasetId::Query_Vil_Flan].isEmpty())
            QVERIFY(bench[DatasetId::Query_Vil_Flan].remove().ok());
        // With no rows left the transfer still runs, writing a length of 0 and an empty size.
        w.SpeedButton_na_mostClick();
        QCOMPARE(bench.layout.forkFlanges.NE_vybor_L_vil_flan_most, 0.0);
        QCOMPARE(bench.layout.forkFlanges.Edit_vybor_T_vil_most, std::string());
    }

    // The rows pin the order of the checks. "length 0" has a side and a size, so only the length
    // message can appear; "no size" has a side and a length, so only the size message can appear.
    // Index -1 leaves a combo box with no choice; size index 1 is "T-150" and index 3 is "Т-200".
    void entryChecksInOrder_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no side") << -1 << 0.0 << -1 << "Вы не выбрали идентификатор."
                                 << "";
        QTest::newRow("length 0") << 0 << 0.0 << 1 << "Длина вилки-фланца не может быть =0?"
                                  << "";
        QTest::newRow("no size") << 1 << 100.0 << -1 << "Вы не выбрали размерность."
                                 << "";
        QTest::newRow("Latin T-150") << 0 << 100.0 << 1 << "Введено."
                                     << "T-150";
        // A negative length passes, since only a length of exactly 0 is refused.
        QTest::newRow("Cyrillic Т-200, negative length") << 1 << -80.0 << 3 << "Введено."
                                                         << "Т-200";
    }
    void entryChecksInOrder() {
        QFETCH(int, side);
        QFETCH(double, length);
        QFETCH(int, size);
        QFETCH(QString, expected);
        QFETCH(QString, stored);
        DocumentBench bench;
        DialogRecorder dialogs;
        ForkFlangeWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        auto* sizes = child<QComboBox>(w, "ComboBox_T_vil_flan");
        QStringList entries;
        for (int i = 0; i < sizes->count(); ++i)
            entries << sizes->itemText(i);
        // The list holds both a Latin and a Cyrillic first letter, so a stored size must keep the
        // exact character the engineer chose.
        QCOMPARE(entries, (QStringList{QStringLiteral("T-120"), QStringLiteral("T-150"),
                                       QStringLiteral("T-180"), QStringLiteral("Т-200"),
                                       QStringLiteral("Гладкий")}));
        QCOMPARE(entries[1].at(0).unicode(), ushort(0x0054)); // Latin
        QCOMPARE(entries[3].at(0).unicode(), ushort(0x0422)); // Cyrillic
        // Side index 0 is stored as "КПП" and index 1 as "Мост", as checked below.
        child<QComboBox>(w, "ComboBox_Index_vil_flan")->setCurrentIndex(side);
        child<NumericField>(w, "NE_L_vil_flan")->setValue(length);
        sizes->setCurrentIndex(size);
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_vvod_KPP"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{expected});
        catalogue::Dataset& forks = bench[DatasetId::Query_Vil_Flan];
        // A row is written only when every check passed; a refused entry leaves the dataset empty.
        QCOMPARE(forks.recordCount(), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty()) {
            QCOMPARE(QString::fromStdString(forks.readText("T_vil_flan")), stored);
            QCOMPARE(forks.readNumber("L_vil_flan"), length);
            QCOMPARE(QString::fromStdString(forks.readText("Identifikator")),
                     side == 0 ? QStringLiteral("КПП") : QStringLiteral("Мост"));
            // Seen at once in the selection grid over the same dataset.
            QCOMPARE(
                child<catalogue::DatasetGrid>(w, "DBGrid_vybor_vil_flan_KPP")->model()->rowCount(),
                1);
        }
    }

    void deleteRemovesTheCurrentForkFlangeOnly() {
        DocumentBench bench;
        addFork(bench, "КПП", 100, "T-150");
        DialogRecorder dialogs;
        ForkFlangeWindow w(bench.document);
        w.show();
        // The only row is current after the window is shown, so this click deletes it.
        w.SpeedButton1Click();
        QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Удалено.")});
        QCOMPARE(bench[DatasetId::Query_Vil_Flan].recordCount(), 0);
        // Taking the texts above cleared the recorded messages, so the single message counted here
        // is the refusal of the empty dataset, recorded as an error.
        w.SpeedButton1Click(); // nothing left: refused, and no "Удалено."
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Error));
    }

    void validationStopsInThisWindow_data() {
        QTest::addColumn<double>("lk");
        QTest::addColumn<double>("lm");
        QTest::addColumn<QString>("sk");
        QTest::addColumn<QString>("sm");
        QTest::addColumn<double>("axleLx"); // the axle joint moved onto the unit's X
        QTest::addColumn<QString>("message");
        // The checks run in this order: the unit-side length, the axle-side length, the unit-side
        // size, the axle-side size, and then the joint positions. The first row has both lengths
        // at 0, yet only the first message appears, so validation stops at its first failure.
        QTest::newRow("both lengths 0: the first only")
            << 0.0 << 0.0 << "T-150"
            << "T-150" << 200.0 << "Длина L вилки фланца КПП не может быть =0.";
        QTest::newRow("axle length 0")
            << 100.0 << 0.0 << "T-150"
            << "T-150" << 200.0 << "Длина L вилки фланца моста не может быть =0.";
        QTest::newRow("no unit size")
            << 100.0 << 100.0 << ""
            << "T-150" << 200.0 << "Вы не выбрали размерность вилки-фланца КПП.";
        QTest::newRow("no axle size")
            << 100.0 << 100.0 << "T-150"
            << "" << 200.0 << "Вы не выбрали размерность вилки-фланца моста.";
        // The message is taken from the shared constant, so the test compares against the exact
        // text the validation shows.
        QTest::newRow("joints at the same X")
            << 100.0 << 100.0 << "T-150"
            << "T-150" << 1300.0
            << QString::fromUtf8(kMsgJointsSameX.data(), int(kMsgJointsSameX.size()));
    }
    void validationStopsInThisWindow() {
        QFETCH(double, lk);
        QFETCH(double, lm);
        QFETCH(QString, sk);
        QFETCH(QString, sm);
        QFETCH(double, axleLx);
        QFETCH(QString, message);
        DocumentBench bench;
        bench.layout = fixtures::parallelLayout();
        bench.layout.axle.NE_Lx_reduk = axleLx;
        bench.layout.forkFlanges.NE_vybor_L_vil_flan_KPP = lk;
        bench.layout.forkFlanges.NE_vybor_L_vil_flan_most = lm;
        bench.layout.forkFlanges.Edit_vybor_T_vil_flan_KPP = sk.toStdString();
        bench.layout.forkFlanges.Edit_vybor_T_vil_most = sm.toStdString();
        DialogRecorder dialogs;
        ForkFlangeWindow w(bench.document);
        w.show();
        // The results are copied before the click so the check below can show that a stopped
        // validation wrote no new shaft length.
        const Rezult_rash before = bench.layout.results;
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_Primenit_VF"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{message});
        // A validation stop is shown as an information box, not an error, and it leaves this
        // window open and the main window's layout not redrawn.
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Information));
        QVERIFY(w.isVisible());
        QCOMPARE(bench.showLayoutCalls, 0);
        QCOMPARE(bench.layout.results.NE_Lkard_flan, before.NE_Lkard_flan);
    }

    void aRunToTheEndShowsTheResultsAndHidesTheWindow() {
        DocumentBench bench;
        bench.layout = fixtures::parallelLayout();
        // Neither size has a model to load, so the run can reach its end without reading any file.
        bench.layout.forkFlanges.Edit_vybor_T_vil_flan_KPP =
            "Т-200";                                                // Cyrillic: no model of its own
        bench.layout.forkFlanges.Edit_vybor_T_vil_most = "Гладкий"; // smooth: none on the axle side
        DialogRecorder dialogs;
        ForkFlangeWindow w(bench.document);
        w.show();
        // The run is started through the document, not through this window's button, and it still
        // hides this window when it finishes.
        QVERIFY(bench.document.runShaft().isDone());
        QVERIFY(!w.isVisible());
        QVERIFY(dialogs.messages.isEmpty());
        // The single call is the run showing its results; the empty model paths confirm that
        // neither side loaded a fork-flange model.
        QCOMPARE(bench.showLayoutCalls, 1);
        QVERIFY(bench.scene[ObjectId::Vil_flan_KPP].modelPath().empty());
        QVERIFY(bench.scene[ObjectId::Vil_flan_most].modelPath().empty());
        QVERIFY(std::abs(bench.layout.results.NE_Lkard_flan - 1318.034) < 1e-3);
        // The fork-flange positions group shows what the run wrote.
        QCOMPARE(child<NumericField>(w, "NE_koordin_VF_KPP_x")->value(), 1500.0);
        QCOMPARE(child<NumericField>(w, "NE_koordin_VF_most_x")->value(), 200.0);
        // The run copies the unit-side size into the main window's inputs.
        QCOMPARE(bench.layout.inputs.Edit_flan_vil_KPP, std::string("Т-200"));
    }

    // A shaft half that cannot be read stops the run after the lengths: they are shown all
    // the same (the search reads them), the error box says why, the window stays open.
    void aShaftHalfFailingLeavesTheLengthsShown() {
        DocumentBench bench;
        // With the main view the models are read from disk, and a size with a model fails to load
        // because the program directory has no Modeli/ folder.
        bench.withMainView(); // reads the files; the program directory has no Modeli/
        bench.layout = fixtures::parallelLayout();
        bench.layout.forkFlanges.Edit_vybor_T_vil_flan_KPP = "T-120"; // no model to load first
        bench.layout.forkFlanges.Edit_vybor_T_vil_most = "T-120";
        DialogRecorder dialogs;
        ForkFlangeWindow w(bench.document);
        w.show();
        QVERIFY(!bench.document.runShaft().isDone());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Error));
        QVERIFY(w.isVisible());
        // The lengths were already written and shown once before the model load failed.
        QCOMPARE(bench.showLayoutCalls, 1);
        QVERIFY(std::abs(bench.layout.results.NE_Lkard_flan - 1318.034) < 1e-3);
        // The verdict keeps its pre-run text, so the run stopped before it reached its verdict.
        QCOMPARE(bench.layout.results.StaticText_v_norme, std::string(kVerdictBeforeFirstRun));
        QCOMPARE(child<NumericField>(w, "NE_koordin_VF_KPP_x")->value(), 1500.0);
    }
};

// QTEST_MAIN builds the application and runs each private slot in the order declared; a slot with
// a _data function runs once for each of its rows.
QTEST_MAIN(FormVilkiFlancyTest)
#include "test_form_vilki_flancy.moc"

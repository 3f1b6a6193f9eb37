// The whole road to a computed shaft through the windows, on the installed models and the
// sample catalogue: coordinates, power unit with adapter and inductor, axle with its travels
// typed, fork-flanges of two sizes, " Применить". Every result, colour, the verdict and the
// scheme equal, bit for bit, the core's run on a layout assembled here from the same rows,
// and the scene's objects stand where the core puts them. Then which copy of a repeated
// value each run reads, changed through the windows themselves.
#include "app/form_glavn.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_windows/form_inf_podveska.h"
#include "catalogue_windows/form_kpp.h"
#include "catalogue_windows/form_most.h"
#include "catalogue_windows/form_vilki_flancy.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "find_control.h"
#include "install/program_dir.h"
#include "layout/placement.h"
#include "layout/shaft.h"
#include "program_fixture.h"
#include "record_compare.h"
#include "view3d/scene_view.h"
#include "widgets/numeric_field.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::Program;
using fixtures::ProgramDir;

namespace {

// The same layout, assembled from the sample rows without any window, and the core's steps.
Layout referenceLayout() {
    Layout l;
    l.powerUnit.NE_X = 3350;
    l.powerUnit.NE_Y = 400;
    l.powerUnit.NE_Z = 60;
    l.powerUnit.NE_al_v = 2.5;
    l.powerUnit.NE_al_g = 1;
    l.powerUnit.NE_LL = 940;
    l.powerUnit.NE_SAE = 60;
    l.powerUnit.NE_induk = 50;
    l.powerUnit.ComboBox_KPP = "АКП-6Г-200";
    l.axle.NE_Lx_reduk = 200;
    l.axle.NE_Ly_reduk = 120;
    l.axle.NE_Lz_reduk = -80;
    l.axle.NE_al_v_reduk = 6;
    l.axle.NE_al_g_reduk = 1.5;
    l.axle.NE_proboy = 70;
    l.axle.NE_otboy = 90.5;
    l.axle.ComboBox_most = "МВП-10-01";
    l.axle.ComboBox_most_selected = true;
    l.forkFlanges.NE_vybor_L_vil_flan_KPP = 100;
    l.forkFlanges.Edit_vybor_T_vil_flan_KPP = "T-180";
    l.forkFlanges.NE_vybor_L_vil_flan_most = 130;
    l.forkFlanges.Edit_vybor_T_vil_most = "Т-200";
    return l;
}

QString differenceOf(const Layout& a, const Layout& b) {
    std::string d = fixtures::firstDifference(a, b);
    if (d.empty() && a.results.brezMostColour != b.results.brezMostColour)
        d = "brezMostColour";
    if (d.empty() && a.results.brezKppColour != b.results.brezKppColour)
        d = "brezKppColour";
    if (d.empty() && a.results.beColour != b.results.beColour)
        d = "beColour";
    return QString::fromStdString(d);
}

void compareScenes(const Scene& shown, const Scene& reference) {
    for (ObjectId id :
         {ObjectId::GMP, ObjectId::PerehSAE, ObjectId::Induk, ObjectId::Bango_Flanec,
          ObjectId::Flanec_150_mosta, ObjectId::Vil_flan_KPP, ObjectId::Vil_flan_most,
          ObjectId::SharV_F_KPP, ObjectId::SharV_F_Most, ObjectId::KardKPP, ObjectId::KardMost}) {
        const Frame a = shown.worldFrame(id), b = reference.worldFrame(id);
        const QByteArray name(shown[id].name().data(), int(shown[id].name().size()));
        QVERIFY2(a.origin == b.origin && a.axisX == b.axisX && a.axisY == b.axisY &&
                     a.axisZ == b.axisZ,
                 name.constData());
    }
}

} // namespace

class ShaftRoadTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void theWholeRoadEqualsTheCore() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        program.driveToAShaft();
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
        QVERIFY(!program.forks->isVisible());

        Layout reference = referenceLayout();
        Scene referenceScene;
        const std::filesystem::path dir = program.dir.path();
        placePowerUnit(reference, referenceScene);
        QVERIFY(applyAxle(reference, referenceScene, dir).isDone());
        QVERIFY(runShaftCalculation(reference, referenceScene, dir).isDone());
        Layout& shown = program.main->layout();
        QCOMPARE(differenceOf(shown, reference), QString());
        compareScenes(program.main->scene(), referenceScene);
        // What the panel shows is the record: the verdict, its colours and the scheme.
        QCOMPARE(child<NumericField>(*program.main, QStringLiteral("NE_Lkard_flan"))->value(),
                 reference.results.NE_Lkard_flan);
        QVERIFY(reference.results.StaticText_v_norme != kVerdictBeforeFirstRun);
        QVERIFY(program.main->sceneView().meshFaceCount(ObjectId::KardKPP) > 0);
        QVERIFY(program.main->sceneView().meshFaceCount(ObjectId::Vil_flan_KPP) > 0);
        // "Т-200" (Cyrillic Te) has no model: the axle side's fork-flange stays empty.
        QCOMPARE(program.main->sceneView().meshFaceCount(ObjectId::Vil_flan_most), std::size_t(0));

        // Second leg: a new bump travel with the axle window's recalculation. The bump
        // length takes it at once; the bump angles still the main window's old travel.
        program.menu("N_Most");
        Program::typeNumber(*program.axle, "NE_proboy", QStringLiteral("40"));
        Program::click(*program.axle, "SpeedButton_pereshitat_most");
        reference.axle.NE_proboy = 40;
        QVERIFY(runShaftCalculation(reference, referenceScene, dir).isDone());
        QVERIFY(applyAxle(reference, referenceScene, dir).isDone());
        QCOMPARE(differenceOf(shown, reference), QString());
        QCOMPARE(shown.inputs.NE__proboy, 40.0);
        QVERIFY(!program.axle->isVisible());

        // Third leg: the axle's input axis given the power unit's angles makes the two
        // resultants equal: the scheme switches to Z-Z, and stays on the next run.
        QCOMPARE(shown.results.RadioGroup_shema, int(kSchemeZW));
        program.menu("N_Most");
        Program::typeNumber(*program.axle, "NE_al_v_reduk", QStringLiteral("2,5"));
        Program::typeNumber(*program.axle, "NE_al_g_reduk", QStringLiteral("1"));
        Program::click(*program.axle, "SpeedButton_pereshitat_most");
        reference.axle.NE_al_v_reduk = 2.5;
        reference.axle.NE_al_g_reduk = 1;
        QVERIFY(runShaftCalculation(reference, referenceScene, dir).isDone());
        QVERIFY(applyAxle(reference, referenceScene, dir).isDone());
        QCOMPARE(differenceOf(shown, reference), QString());
        QCOMPARE(shown.results.NE_brez_most, shown.results.NE_brez_KPP);
        QCOMPARE(shown.results.RadioGroup_shema, int(kSchemeZZ));
        program.menu("N_Most");
        Program::typeNumber(*program.axle, "NE_al_v_reduk", QStringLiteral("4"));
        Program::click(*program.axle, "SpeedButton_pereshitat_most");
        reference.axle.NE_al_v_reduk = 4;
        QVERIFY(runShaftCalculation(reference, referenceScene, dir).isDone());
        QVERIFY(applyAxle(reference, referenceScene, dir).isDone());
        QCOMPARE(differenceOf(shown, reference), QString());
        QVERIFY(shown.results.NE_brez_most != shown.results.NE_brez_KPP);
        QCOMPARE(shown.results.RadioGroup_shema, int(kSchemeZZ));
        compareScenes(program.main->scene(), referenceScene);
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
    }

    // Which copy a run reads: a change on the main window's display copy leaves the next
    // result as it was, a change of the working copy moves it.
    void eachRunReadsItsOwnCopy_data() {
        QTest::addColumn<QString>("window"); // whose field is changed
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // a result field of the panel
        QTest::addColumn<bool>("moves");
        QTest::newRow("main window's unit length") << "Form_Glavn"
                                                   << "NE_L_KPP"
                                                   << "500"
                                                   << "NE_Lkard_flan" << false;
        QTest::newRow("unit window's length") << "Form_KPP"
                                              << "NE_LL"
                                              << "500"
                                              << "NE_Lkard_flan" << true;
        QTest::newRow("main window's unit angle") << "Form_Glavn"
                                                  << "NE_al_v"
                                                  << "7"
                                                  << "NE_bv_KPP" << false;
        QTest::newRow("unit window's angle") << "Form_KPP"
                                             << "NE_al_v"
                                             << "7"
                                             << "NE_bv_KPP" << true;
        QTest::newRow("unit window's attachment point") << "Form_KPP"
                                                        << "NE_X"
                                                        << "3000"
                                                        << "NE_Lkard_flan" << false;
        QTest::newRow("main window's reference point") << "Form_Glavn"
                                                       << "NE_X"
                                                       << "3000"
                                                       << "NE_Lkard_flan" << true;
        QTest::newRow("main window's axle Lx") << "Form_Glavn"
                                               << "NE_X_most"
                                               << "400"
                                               << "NE_Lkard_flan" << false;
        QTest::newRow("axle window's Lx") << "Form_Most"
                                          << "NE_Lx_reduk"
                                          << "400"
                                          << "NE_Lkard_flan" << true;
        QTest::newRow("main window's fork length") << "Form_Glavn"
                                                   << "NE_flan_vil_KPP"
                                                   << "150"
                                                   << "NE_Lkard_flan" << false;
        QTest::newRow("fork window's fork length") << "Form_vilki_flancy"
                                                   << "NE_vybor_L_vil_flan_KPP"
                                                   << "150"
                                                   << "NE_Lkard_flan" << true;
        QTest::newRow("main window's bump: the bump length stays")
            << "Form_Glavn"
            << "NE__proboy"
            << "20"
            << "NE_Lkard_flan_proboy" << false;
        QTest::newRow("main window's bump: the bump angle moves")
            << "Form_Glavn"
            << "NE__proboy"
            << "20"
            << "NEУголПробояРезультМоста" << true;
        QTest::newRow("axle window's bump: the bump length moves")
            << "Form_Most"
            << "NE_proboy"
            << "20"
            << "NE_Lkard_flan_proboy" << true;
        QTest::newRow("axle window's bump: the bump angle stays")
            << "Form_Most"
            << "NE_proboy"
            << "20"
            << "NEУголПробояРезультМоста" << false;
    }
    void eachRunReadsItsOwnCopy() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, moves);
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        program.driveToAShaft();
        const auto resultValue = [&] {
            return child<NumericField>(*program.main, result)->value();
        };
        const double before = resultValue();

        QWidget* owner = program.main.get();
        if (window == QStringLiteral("Form_KPP"))
            owner = program.powerUnit.get();
        else if (window == QStringLiteral("Form_Most"))
            owner = program.axle.get();
        else if (window == QStringLiteral("Form_vilki_flancy"))
            owner = program.forks.get();
        owner->show();
        auto* edit = child<NumericField>(*owner, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab); // typed and left, as the engineer goes on
        program.forks->show();
        Program::click(*program.forks, "SpeedButton_Primenit_VF");
        QVERIFY(dialogs.messages.isEmpty());
        if (moves)
            QVERIFY2(resultValue() != before, qPrintable(QString::number(before)));
        else
            QCOMPARE(resultValue(), before);
    }
};

QTEST_MAIN(ShaftRoadTest)
#include "test_shaft_road.moc"

// The whole start-up and the end of the program: every window built so far is created in
// its order (those behind the splash once the main window has been painted, or at the
// first input) and attached to its menu command (the shaft run to the fork-flange window's, the
// scheme windows to the supplementary window's "Схема" buttons),
// and at the end the windows go before the main window whose layout, scene and catalogue
// they work on, the preview's timer stopped first, so that nothing runs on what is gone.
#include "app/application.h"
#include "app/form_glavn.h"
#include "app/form_kinematika.h"
#include "app/form_zastavka.h"
#include "catalogue_windows/form_inf_podveska.h"
#include "catalogue_windows/form_kpp.h"
#include "catalogue_windows/form_most.h"
#include "catalogue_windows/form_vilki_flancy.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "program_dir_fixture.h"
#include "shaft_search/windows/form_search_kard_val.h"
#include "supplementary/windows/form_rashetov.h"
#include "supplementary/windows/scheme_windows.h"
#include "view3d/box_models.h"
#include "view3d/scene_view.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace cardan;
using fixtures::DialogRecorder;
using fixtures::ProgramDir;

class StartUpTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void windowsComeInOrderAndGoBeforeTheMainWindow() {
        ProgramDir program;
        QVERIFY(program.createCatalogue({{"Автобус", 3000, 400, 20, 0, 0}}));
        {
            catalogue::Catalogue store(program.path());
            QVERIFY(store.connect().ok());
            catalogue::Dataset& units = store[catalogue::DatasetId::Query_KPP];
            const std::string model =
                boxes::binaryStl(std::vector<boxes::Box>{{{-600, -200, -200}, {0, 200, 200}}});
            QVERIFY(units.append().ok());
            QVERIFY(units.writeText("Obozn", "КП-1").ok());
            QVERIFY(units.storeModel("3D", catalogue::Bytes(model.begin(), model.end())).ok());
            QVERIFY(units.writeText("Rashirenie", "stl").ok());
            QVERIFY(units.post().ok());
            catalogue::Dataset& shafts = store[catalogue::DatasetId::Query_Kard];
            QVERIFY(shafts.append().ok());
            QVERIFY(shafts.writeText("Nomer", "5320-2201010").ok());
            QVERIFY(shafts.writeNumber("Lmin", 788).ok());
            QVERIFY(shafts.writeNumber("Lmax", 912).ok());
            QVERIFY(shafts.writeText("Primeniaemost", "КамАЗ-5320").ok());
            QVERIFY(shafts.post().ok());
        }
        DialogRecorder dialogs;
        ProgramWindows& running = startUp();
        // The windows behind the splash wait for the main window's first picture, but the
        // engineer's first key or click finds them made.
        QVERIFY(!running.remainingWindowsMade());
        QVERIFY(!running.main().findChild<QAction*>(QStringLiteral("N_KPP"))->isEnabled());
        QTest::keyClick(&running.main(), Qt::Key_Shift);
        QVERIFY(running.remainingWindowsMade());
        MainWindow* const mainWindow = &running.main();
        SupplementaryWindow* const supplementaryWindow = &running.supplementary();
        PowerUnitWindow* const powerUnitWindow = &running.powerUnit();
        ShaftSearchWindow* const searchWindow = &running.shaftSearch();
        const QList<QWidget*> windows{
            &running.coordinates(),         powerUnitWindow,     &running.axle(),
            &running.forkFlanges(),         supplementaryWindow, &running.coordinateScheme(),
            &running.criticalSpeedScheme(), searchWindow,        &running.suspension(),
            &running.kinematics()};
        const QStringList names{"Form_vvod_coordinat",
                                "Form_KPP",
                                "Form_Most",
                                "Form_vilki_flancy",
                                "Form_Rashetov",
                                "Form_Shema_koordinat",
                                "Form_Shema_n_kritich",
                                "Form_Search_Kard_val",
                                "Form_Inf_Podveska",
                                "Form_Kinematika"};
        QVERIFY(mainWindow);
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY2(windows[i], qPrintable(names[i]));
            QCOMPARE(windows[i]->objectName(), names[i]);
            QVERIFY(!windows[i]->isVisible());
        }

        mainWindow->SpeedButtonПодключитьсяClick();
        QVERIFY(mainWindow->isConnected());
        mainWindow->findChild<QAction*>(QStringLiteral("N_koordinaty"))->trigger();
        QVERIFY(running.coordinates().isVisible());
        mainWindow->findChild<QAction*>(QStringLiteral("N_KPP"))->trigger();
        QVERIFY(powerUnitWindow->isVisible());
        mainWindow->findChild<QAction*>(QStringLiteral("N_Most"))->trigger();
        QVERIFY(running.axle().isVisible());
        running.axle().Button_Inf_PodveskaClick();
        QVERIFY(running.suspension().isVisible());
        mainWindow->findChild<QAction*>(QStringLiteral("N_vil_flan"))->trigger();
        QVERIFY(running.forkFlanges().isVisible());
        auto* supplementary = mainWindow->findChild<QAction*>(QStringLiteral("N_Okno_obhod_rash"));
        QVERIFY(supplementary->isEnabled());
        supplementary->trigger();
        QVERIFY(supplementaryWindow->isVisible());
        supplementaryWindow->SpeedButton_ShemaClick();
        QVERIFY(running.coordinateScheme().isVisible());
        supplementaryWindow->SpeedButton2Click();
        QVERIFY(running.criticalSpeedScheme().isVisible());
        // The search command opens the search window with the computed lengths, and the
        // chosen shaft reaches the main window's Edit_Kardan.
        Rezult_rash& results = mainWindow->layout().results;
        results.NE_Lkard_flan = 850;
        results.NE_Lkard_flan_proboy = 800.7;
        results.NE_Lkard_flan_otboy = 899.5;
        mainWindow->findChild<QAction*>(QStringLiteral("N_Poisk_kard_val"))->trigger();
        QVERIFY(searchWindow->isVisible());
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{QStringLiteral("Не найден файл: ComboBox_T_vil_flan.dat.\nСписок "
                                            "фланцев останется старым.\nВы можете снова "
                                            "дополнить.")});
        QCOMPARE(searchWindow->findChild<QLineEdit*>(QStringLiteral("NE_Lmin_kard"))->text(),
                 QStringLiteral("800"));
        QCOMPARE(searchWindow->findChild<QLineEdit*>(QStringLiteral("NE_Lmax_kard"))->text(),
                 QStringLiteral("900"));
        searchWindow->SpeedButton_Vnesti_nomer_valaClick();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(mainWindow->findChild<QLineEdit*>(QStringLiteral("Edit_Kardan"))->text(),
                 QStringLiteral("5320-2201010   (L= 788...912 мм, см. КамАЗ-5320 )."));

        // The document's shaft run, whichever window starts it, shows its stop in the
        // fork-flange window.
        QVERIFY(!running.document().runShaft().isDone()); // no fork-flanges chosen yet
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{QStringLiteral("Длина L вилки фланца КПП не может быть =0.")});

        // The preview turning on its timer, as the program ends.
        powerUnitWindow->SpeedButton5Click();
        auto* selector = powerUnitWindow->findChild<QComboBox*>(QStringLiteral("ComboBox_KPP"));
        selector->setEditText(QStringLiteral("КП-1"));
        QCoreApplication::processEvents();
        auto* previewTimer = powerUnitWindow->findChild<QTimer*>(QStringLiteral("Timer_KPP"));
        QVERIFY(previewTimer && previewTimer->isActive());
        QVERIFY(dialogs.messages.isEmpty());

        QList<QPointer<QWidget>> alive;
        for (QWidget* window : windows)
            alive << window;
        QPointer<QWidget> main = mainWindow;
        QPointer<QWidget> splash = &running.splash();
        QPointer<LayoutDocument> document = &running.document();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        QCoreApplication::exec(); // runs the end of the program
        for (const QPointer<QWidget>& window : alive)
            QVERIFY(window.isNull());
        QVERIFY(main.isNull());
        QVERIFY(splash.isNull() && document.isNull());
        QTest::qWait(100); // no tick of a window's timer may come after its window
    }
};

QTEST_MAIN(StartUpTest)
#include "test_start_up.moc"

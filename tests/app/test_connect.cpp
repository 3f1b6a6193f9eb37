// The connect sequence of the main window: the failure box naming the real database path
// and, for a file that is there but does not open, why; the retry once the catalogue file is
// in place, and the connected state with the first coordinate set in the attachment fields.
#include "app/form_glavn.h"
#include "catalogue/settings.h"
#include "document/layout_document.h"
#include "program_dir_fixture.h"
#include "view3d/scene_view.h"
#include "widgets/numeric_field.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::DialogRecorder;
using fixtures::ProgramDir;

// Every slot makes its own program directory, document and main window, so no state carries from
// one test to the next; the window's parts are reached by object name.
class ConnectTest : public QObject {
    Q_OBJECT

  public:
    // The 3D view renders with its own OpenGL format, set before the application exists.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

    static QPushButton* connectButton(MainWindow& w) {
        return w.findChild<QPushButton*>(QStringLiteral("SpeedButtonПодключиться"));
    }
    static QAction* action(MainWindow& w, const char* name) {
        return w.findChild<QAction*>(QString::fromUtf8(name));
    }
    static NumericField* field(MainWindow& w, const char* name) {
        return w.findChild<NumericField*>(QString::fromUtf8(name));
    }
    // isVisibleTo(&w) asks whether the widget would show while w shows, so the answer does not
    // depend on the window being on screen.
    static bool visible(MainWindow& w, const char* name) {
        return w.findChild<QWidget*>(QString::fromUtf8(name))->isVisibleTo(&w);
    }

  private slots:
    void failureNamesTheDatabaseThenRetrySucceeds() {
        // No catalogue is created yet, so the first click finds no database file.
        ProgramDir program;
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QPushButton* button = connectButton(w);
        QVERIFY(button);
        // The caption is compared letter for letter, its two leading spaces included.
        QCOMPARE(button->text(), QStringLiteral("  Подключиться к БД"));

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        const dialogs::ShownMessage& failure = dialogs.messages.first();
        QCOMPARE(int(failure.kind), int(dialogs::MessageKind::Plain));
        QCOMPARE(failure.title, QStringLiteral("Расчёт карданного вала"));
        // The expected path is the program directory plus Data/DB_Cal_KardVal.db, closed by a full
        // stop, so the box names the real location rather than a relative one.
        QCOMPARE(failure.text, QStringLiteral("Подключиться не удалось.\n"
                                              "Проверте наличие файла базы: ") +
                                   program.qPath() + QStringLiteral("/Data/DB_Cal_KardVal.db."));
        // Nothing is undone and nothing is connected: the button waits for another click.
        QVERIFY(!w.isConnected());
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        // After the failed attempt the button stays clickable but keeps the waiting caption it
        // took for the attempt, not the one it started with.
        QCOMPARE(button->text(), QStringLiteral("Подождите....."));
        QVERIFY(!action(w, "N_zagruzit")->isEnabled());
        QVERIFY(!action(w, "N_Poisk_kard_val")->isEnabled());
        QVERIFY(!visible(w, "GroupBox_Ishod_dannye"));

        // The catalogue file is made only now, with the window still open, so the second click is
        // a retry in the same window.
        QVERIFY(program.createCatalogue(
            {{"ЛиАЗ-5292", 2000, 300, 15.5, 3, -2}, {"МАЗ-203", 2500, 350, 0, 0, 0}}));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1); // no second failure
        QVERIFY(w.isConnected());
    }

    // A catalogue file that is there but does not open: the box says why on a third line.
    void failureOfAFileThatIsThereSaysWhy() {
        ProgramDir program;
        // The catalogue is created under one password, then the ini file is given another, so the
        // file is there yet cannot be opened.
        QVERIFY(catalogue::writeDatabasePassword(program.path(), "верный").ok());
        QVERIFY(program.createCatalogue({{"ЛиАЗ-5292", 2000, 300, 15.5, 3, -2}}));
        QVERIFY(catalogue::writeDatabasePassword(program.path(), "неверный").ok());
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        const QString file = program.qPath() + QStringLiteral("/Data/DB_Cal_KardVal.db");
        // The same two lines as in the first test, then the reason with the file's full path,
        // ending with a full stop.
        QCOMPARE(dialogs.messages.first().text,
                 QStringLiteral("Подключиться не удалось.\nПроверте наличие файла базы: ") + file +
                     QStringLiteral(".\nНе удалось открыть базу ") + file +
                     QStringLiteral(": неверный пароль в Data/database.ini (или повреждено "
                                    "начало файла)."));
        QVERIFY(!w.isConnected());

        // Restoring the password is enough: the same window connects on the next click and shows
        // no further box.
        QVERIFY(catalogue::writeDatabasePassword(program.path(), "верный").ok());
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(w.isConnected());
    }

    void connectedStateShowsInputPanelAndFirstCoordinateSet() {
        ProgramDir program;
        QVERIFY(program.createCatalogue(
            {{"ЛиАЗ-5292", 2000, 300, 15.5, 3, -2}, {"МАЗ-203", 2500, 350, 0, 0, 0}}));
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        // A successful connect shows no box at all.
        QVERIFY(dialogs.messages.isEmpty());

        QVERIFY(!connectButton(w)->isVisible());
        QVERIFY(visible(w, "GroupBox_Ishod_dannye"));
        QVERIFY(!visible(w, "GroupBox_rezult_rash"));
        QVERIFY(action(w, "N_zagruzit")->isEnabled());
        // The windows these open are not part of the program yet.
        QVERIFY(!action(w, "N_koordinaty")->isEnabled());
        QVERIFY(!action(w, "N_Poisk_kard_val")->isEnabled());

        // Every catalogue dataset is open after connecting; a failure names the dataset by its
        // catalogue name.
        for (int id = 0; id < catalogue::kDatasetCount; ++id)
            QVERIFY2(w.catalogue().dataset(DatasetId(id)).isOpen(),
                     catalogue::catalogueDatasets()[id].name.data());
        // The record number counts from 1, so the first coordinate set is the current one.
        QCOMPARE(w.catalogue()[DatasetId::Query_Koordin].recordNumber(), 1);

        const std::pair<const char*, double> attachment[] = {
            {"NE_X", 2000}, {"NE_Y", 300}, {"NE_Z", 15.5}, {"NE_al_v", 3}, {"NE_al_g", -2}};
        for (const auto& [name, value] : attachment)
            QCOMPARE(field(w, name)->value(), value);
        // Values show with a decimal comma: 15.5 as 15,5, and 0 below as 0,0; the layout's inputs
        // hold the same numbers as the fields.
        QCOMPARE(field(w, "NE_Z")->text(), QStringLiteral("15,5"));
        QCOMPARE(w.layout().inputs.NE_X, 2000.0);

        // Moving in the coordinate catalogue shows the new set at once.
        QVERIFY(w.catalogue()[DatasetId::Query_Koordin].next().ok());
        QCOMPARE(field(w, "NE_X")->value(), 2500.0);
        QCOMPARE(field(w, "NE_al_g")->text(), QStringLiteral("0,0"));
        QCOMPARE(w.layout().inputs.NE_Y, 350.0);
    }

    // What connecting settled is told once, as information, and the program goes on
    // connected: here a password change that was cut off before its new password was
    // recorded, its copy only begun.
    void aSettledPasswordChangeIsToldOnce() {
        ProgramDir program;
        QVERIFY(program.createCatalogue({{"ЛиАЗ-5292", 2000, 300, 15.5, 3, -2}}));
        // An empty DB_Cal_KardVal.db.new beside the database is the copy of a password change cut
        // off at its start; connecting must remove it.
        std::ofstream(program.path() / "Data/DB_Cal_KardVal.db.new") << "";
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        QVERIFY(w.isConnected());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Information));
        // The text must contain the word for cancelled; the whole text is printed when it does
        // not.
        QVERIFY2(dialogs.messages.first().text.contains(QStringLiteral("отменена")),
                 qPrintable(dialogs.messages.first().text));
        QVERIFY(!std::filesystem::exists(program.path() / "Data/DB_Cal_KardVal.db.new"));
        QCOMPARE(field(w, "NE_X")->value(), 2000.0);
        // takeNotice() being empty afterwards shows the notice was taken once, for the box, and
        // will not be told again.
        QVERIFY(w.catalogue().takeNotice().empty());
    }

    // Worked rows: the lower bound cuts the shorter of the bump and rebound lengths to whole mm,
    // 1234.9 to 1234; the upper rounds the longer to the nearest mm with halves to even, 1251.5 to
    // 1252 and 1252.5 to 1252; in the last row rebound is shorter, 1189.7 giving 1189, and bump
    // longer, 1210.6 giving 1211.
    void searchCommandOpensItsWindowWithLengthBounds_data() {
        QTest::addColumn<double>("flangeMm");
        QTest::addColumn<double>("bumpMm");
        QTest::addColumn<double>("reboundMm");
        QTest::addColumn<double>("lmin");
        QTest::addColumn<double>("lmax");
        QTest::newRow("bump cut, rebound rounded")
            << 1240.0 << 1234.9 << 1251.5 << 1234.0 << 1252.0;
        QTest::newRow("half goes to even") << 1240.0 << 1240.0 << 1252.5 << 1240.0 << 1252.0;
        QTest::newRow("bump equal to nominal") << 1240.7 << 1240.7 << 1240.7 << 1240.0 << 1241.0;
        QTest::newRow("before any calculation") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("axle joint above: rebound shortest, bump longest")
            << 1200.0 << 1210.6 << 1189.7 << 1189.0 << 1211.0;
    }
    void searchCommandOpensItsWindowWithLengthBounds() {
        QFETCH(double, flangeMm);
        QFETCH(double, bumpMm);
        QFETCH(double, reboundMm);
        QFETCH(double, lmin);
        QFETCH(double, lmax);
        ProgramDir program;
        QVERIFY(program.createCatalogue({}));
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        QWidget searchWindow;
        // Both start at -1, a value no row expects, so a callback that never runs fails the
        // compares.
        double shownMin = -1, shownMax = -1;
        // The callback receives the two bounds the command computes; the plain widget is the
        // window the command shows.
        w.attachSearchWindow(&searchWindow, [&](double a, double b) {
            shownMin = a;
            shownMax = b;
        });
        QVERIFY(!action(w, "N_Poisk_kard_val")->isEnabled()); // not before connecting
        // Calling the click slot directly connects without the window being shown.
        w.SpeedButtonПодключитьсяClick();
        QVERIFY(action(w, "N_Poisk_kard_val")->isEnabled());

        // The results are written straight into the layout, with no calculation run, just before
        // the command reads them.
        w.layout().results.NE_Lkard_flan = flangeMm;
        w.layout().results.NE_Lkard_flan_proboy = bumpMm;
        w.layout().results.NE_Lkard_flan_otboy = reboundMm;
        action(w, "N_Poisk_kard_val")->trigger();
        QCOMPARE(shownMin, lmin);
        QCOMPARE(shownMax, lmax);
        QVERIFY(searchWindow.isVisible());
    }
};

// QTEST_MAIN calls initMain before it creates the application, then runs every private slot in
// declaration order.
QTEST_MAIN(ConnectTest)
#include "test_connect.moc"

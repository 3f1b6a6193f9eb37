// The road from the catalogue to a placed power unit, as the engineer drives it on the
// sample catalogue: connect, choose or enter a coordinate set, insert it into the
// power-unit window, choose the power unit, adapter and inductor with their preview, and
// apply. The main window then shows the moved reference point and the unit's length, and
// the main scene holds the three models where the placement puts them.
#include "app/form_glavn.h"
#include "catalogue/paths.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_windows/form_kpp.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "document/layout_document.h"
#include "find_control.h"
#include "program_dir_fixture.h"
#include "sample_catalogue/sample_catalogue.h"
#include "view3d/preview_view.h"
#include "view3d/scene_view.h"
#include "widgets/numeric_field.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::ProgramDir;

namespace {

struct Coordinates {
    double x, y, z, v, g;
};

// Where the placement puts the power unit: the attachment point moved back along the
// unit's axis by the adapter, exactly, before a scene coordinate rounds it to a single.
Vec3 placedPowerUnit(const Coordinates& c, double sae) {
    const double v = c.v * M_PI / 180, g = c.g * M_PI / 180;
    return {c.x - std::cos(v) * sae * std::cos(g), c.y - std::sin(v) * sae,
            std::sin(g) * sae + c.z};
}

// The single a scene coordinate holds for a value.
double single(double value) {
    return static_cast<double>(static_cast<float>(value));
}

} // namespace

class PowerUnitRoadTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void theRoadPlacesThePowerUnit_data() {
        QTest::addColumn<QString>("coordinateSet"); // a set of the catalogue, or a new one
        QTest::addColumn<bool>("enterIt");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("g");
        QTest::addColumn<QString>("powerUnit"); // as typed into the selector
        QTest::addColumn<QString>("adapter");   // empty: none chosen
        QTest::addColumn<double>("typedSae");   // an adapter length typed instead
        QTest::addColumn<QString>("inductor");
        QTest::addColumn<double>("unitLength");
        QTest::addColumn<QString>("unitDesignation");

        QTest::newRow("level unit behind a 20 mm adapter")
            << "Проверка 1" << true << 3000.0 << 400.0 << 20.0 << 0.0 << 0.0 << "КП-6С-160"
            << "ПП-SAE1-SAE2-20" << 0.0 << "" << 780.0 << "КП-6С-160";
        QTest::newRow("v = 10, 100 mm typed")
            << "Проверка 2" << true << 3000.0 << 400.0 << 20.0 << 10.0 << 0.0 << "кп-5с"
            << "" << 100.0 << "" << 690.0 << "КП-5С-120";
        QTest::newRow("g = 10, 100 mm typed")
            << "Проверка 3" << true << 3000.0 << 400.0 << 20.0 << 0.0 << 10.0 << "КП-9С-220"
            << "" << 100.0 << "" << 880.0 << "КП-9С-220";
        QTest::newRow("v = 10 and g = 10")
            << "Проверка 4" << true << 3000.0 << 400.0 << 20.0 << 10.0 << 10.0 << "КП-9С-220"
            << "ПП-SAE1-SAE1-60" << 0.0 << "" << 880.0 << "КП-9С-220";
        QTest::newRow("VRML unit on a catalogue set")
            << "Автобус 12 м, АКП" << false << 3350.0 << 400.0 << 60.0 << 2.5 << 1.0 << "АКП-6Г-200"
            << "ПП-SAE1-SAE1-60" << 0.0 << "" << 940.0 << "АКП-6Г-200";
        QTest::newRow("motor with its inductor") << "Троллейбус 12 м, ТЭД" << false << 2400.0
                                                 << 350.0 << 120.0 << 0.0 << 1.5 << "ТЭД-240"
                                                 << "" << 0.0 << "ИНД-240-50" << 800.0 << "ТЭД-240";
    }

    void theRoadPlacesThePowerUnit() {
        QFETCH(QString, coordinateSet);
        QFETCH(bool, enterIt);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(double, v);
        QFETCH(double, g);
        QFETCH(QString, powerUnit);
        QFETCH(QString, adapter);
        QFETCH(double, typedSae);
        QFETCH(QString, inductor);
        QFETCH(double, unitLength);
        QFETCH(QString, unitDesignation);
        const Coordinates set{x, y, z, v, g};

        ProgramDir program;
        std::filesystem::create_directories(program.path() / "Data");
        QVERIFY(sample::writeSampleCatalogue(catalogue::databasePath(program.path()), "").ok());
        DialogRecorder dialogs;
        LayoutDocument document(program.path());
        MainWindow main(document);
        CoordinateWindow coordinates(document);
        PowerUnitWindow kpp(document);
        main.attachWindow(MainWindow::WindowCommand::Coordinates, &coordinates);
        main.attachWindow(MainWindow::WindowCommand::PowerUnit, &kpp);
        main.show();
        QTest::mouseClick(child<QPushButton>(main, QStringLiteral("SpeedButtonПодключиться")),
                          Qt::LeftButton);
        QVERIFY(main.isConnected());

        // Coordinates: chosen in the grid, or entered on the entry tab.
        child<QAction>(main, QStringLiteral("N_koordinaty"))->trigger();
        QVERIFY(coordinates.isVisible());
        if (enterIt) {
            child<QTabWidget>(coordinates, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            child<QLineEdit>(coordinates, QStringLiteral("Edit_Obozn_koordin"))
                ->setText(coordinateSet);
            const std::pair<const char*, double> values[] = {
                {"NE_X", x}, {"NE_Y", y}, {"NE_Z", z}, {"NE_al_v", v}, {"NE_al_g", g}};
            for (const auto& [name, value] : values)
                child<NumericField>(coordinates, QString::fromUtf8(name))->setValue(value);
            QTest::mouseClick(child<QPushButton>(coordinates, QStringLiteral("SpeedButton1")),
                              Qt::LeftButton);
            QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Введено.")});
        } else {
            auto* grid = child<catalogue::DatasetGrid>(coordinates, QStringLiteral("DBGrid1"));
            const catalogue::Dataset& sets = main.catalogue()[DatasetId::Query_Koordin];
            int row = 0;
            while (row < sets.recordCount() &&
                   sets.text(row, sets.fieldIndex("Obozn_koordin")) != coordinateSet.toStdString())
                ++row;
            QVERIFY(row < sets.recordCount());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(row, 0)).center());
        }
        // The main window's attachment fields show the set at once.
        QCOMPARE(main.layout().inputs.NE_X, x);
        QCOMPARE(main.layout().inputs.NE_al_g, g);
        coordinates.close();

        // The power unit: coordinates inserted, the three chosen with their preview.
        child<QAction>(main, QStringLiteral("N_KPP"))->trigger();
        QVERIFY(kpp.isVisible());
        QTest::mouseClick(child<QPushButton>(kpp, QStringLiteral("SpeedButton5")), Qt::LeftButton);
        QCOMPARE(main.layout().powerUnit.NE_X, x);
        const auto choose = [&kpp](const char* selector, const QString& text) {
            auto* combo = child<QComboBox>(kpp, QString::fromUtf8(selector));
            QVERIFY(combo->isEnabled());
            combo->setFocus();
            combo->lineEdit()->selectAll();
            // Letter by letter, Cyrillic included (keyClicks knows only ASCII keys).
            for (const QChar letter : text)
                QTest::sendKeyEvent(QTest::Click, combo->lineEdit(), Qt::Key_unknown,
                                    QString(letter), Qt::NoModifier);
            QCoreApplication::processEvents();
        };
        choose("ComboBox_KPP", powerUnit);
        QVERIFY(kpp.preview().meshFaceCount(view3d::PreviewObject::GMP) > 0);
        QCOMPARE(main.layout().powerUnit.NE_LL, unitLength);
        if (!adapter.isEmpty()) {
            choose("ComboBox_PerehSAE", adapter);
            QVERIFY(kpp.preview().meshFaceCount(view3d::PreviewObject::SAE) > 0);
        } else {
            child<NumericField>(kpp, QStringLiteral("NE_SAE"))->setValue(typedSae);
        }
        if (!inductor.isEmpty()) {
            choose("ComboBox_Induk", inductor);
            QVERIFY(kpp.preview().meshFaceCount(view3d::PreviewObject::Induk) > 0);
        }
        const double sae = main.layout().powerUnit.NE_SAE;
        if (adapter.isEmpty())
            QCOMPARE(sae, typedSae);
        QTest::mouseClick(child<QPushButton>(kpp, QStringLiteral("SpeedButton3")), Qt::LeftButton);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!kpp.isVisible());

        // The main window: the reference point is the placed unit's, read back as a single.
        const Vec3 placed = placedPowerUnit(set, sae);
        const Ishod_dannye& ishod = main.layout().inputs;
        QCOMPARE(ishod.NE_X, single(placed.x));
        QCOMPARE(ishod.NE_Y, single(placed.y));
        QCOMPARE(ishod.NE_Z, single(placed.z));
        QCOMPARE(ishod.NE_L_KPP, unitLength);
        QCOMPARE(ishod.NE_L_perehSAE, sae);
        // The chosen unit's own designation, however few of its letters were typed.
        QCOMPARE(QString::fromStdString(ishod.Edit_KPP), unitDesignation);
        QCOMPARE(child<QComboBox>(kpp, QStringLiteral("ComboBox_KPP"))->currentText(),
                 unitDesignation);
        QCOMPARE(child<NumericField>(main, QStringLiteral("NE_X"))->value(), single(placed.x));
        QCOMPARE(child<NumericField>(main, QStringLiteral("NE_L_KPP"))->value(), unitLength);
        if (set.x == 3000 && sae == 100) { // the worked figures of the placement
            QVERIFY(std::abs(ishod.NE_X - (3000 - 98.480775)) < 1e-3);
            if (v == 10)
                QVERIFY(std::abs(ishod.NE_Y - (400 - 17.364818)) < 1e-3);
            else
                QVERIFY(std::abs(ishod.NE_Z - (20 + 17.364818)) < 1e-3);
        }

        // The main scene: the three objects at their places with their models.
        Scene& scene = main.scene();
        QCOMPARE(scene[ObjectId::GMP].positionVec().x, single(placed.x));
        QCOMPARE(scene[ObjectId::GMP].positionVec().z, single(placed.z));
        for (ObjectId attached : {ObjectId::PerehSAE, ObjectId::Induk}) {
            QCOMPARE(scene[attached].positionVec().x, double(float(x)));
            QCOMPARE(scene[attached].positionVec().y, double(float(y)));
            QCOMPARE(scene[attached].positionVec().z, double(float(z)));
            QCOMPARE(scene[attached].rollAngle(), float(v));
            QCOMPARE(scene[attached].turnAngle(), float(g));
        }
        QVERIFY(main.sceneView().meshFaceCount(ObjectId::GMP) > 0);
        QCOMPARE(QString::fromStdString(scene[ObjectId::GMP].modelPath().filename().u8string()),
                 unitDesignation + (unitDesignation == QStringLiteral("АКП-6Г-200")
                                        ? QStringLiteral(".wrl")
                                        : QStringLiteral(".stl")));
        QCOMPARE(main.sceneView().meshFaceCount(ObjectId::PerehSAE) > 0, !adapter.isEmpty());
        QCOMPARE(main.sceneView().meshFaceCount(ObjectId::Induk) > 0, !inductor.isEmpty());
        // The unit's temporary file is gone.
        QVERIFY(!std::filesystem::exists(scene[ObjectId::GMP].modelPath()));
    }
};

QTEST_MAIN(PowerUnitRoadTest)
#include "test_power_unit_road.moc"

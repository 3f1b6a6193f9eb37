// The power-unit window as the engineer drives it: the choices with their preview, memo and
// working values (an exact designation before a longer one, a text that names nothing, a
// model that cannot be read, an unsafe designation), the coordinates inserted, the apply
// with and without the shaft run, and the entry and deletion on the three entry tabs.
#include "binding_check.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "catalogue_windows/form_kpp.h"
#include "dialog_recorder.h"
#include "document_fixture.h"
#include "find_control.h"
#include "view3d/box_models.h"
#include "view3d/preview_view.h"
#include "view3d/scene_view.h"
#include "widgets/numeric_field.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::bytesOf;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::DocumentBench;
using view3d::PreviewObject;

namespace {

// The message a power unit's failed load shows; the choice test compares it whole, and the apply
// test only as a prefix, since the apply's message may carry more after it.
const QString kPowerUnitLoadFailed =
    QStringLiteral("Загрузить не удалось.\nВозможно запорчен файл stl или wrl");
// The load failure for adapters and inductors names STL alone; both failures in the adapter and
// inductor test must show exactly this text, once each.
const QString kStlLoadFailed = QStringLiteral("Загрузить не удалось.\nВозможно запорчен файл stl");

// A model of `boxes` boxes: twelve faces each, so the preview tells which model it shows.
catalogue::Bytes boxModel(int boxes) {
    // Each box gives twelve triangles, so one box is 12 faces, two are 24, three are 36 and four
    // are 48; these counts are how the preview assertions tell one model from another.
    std::vector<boxes::Box> parts;
    for (int i = 0; i < boxes; ++i)
        parts.push_back({{-400.0 - 10 * i, -150, -150}, {-10.0 * i, 150, 150}});
    // The binary STL string becomes the catalogue's Bytes, the type the "3D", "3D_pereh" and
    // "3D_induk" fields hold.
    return bytesOf(boxes::binaryStl(parts));
}

} // namespace

// Each private slot is one case run by QTEST_MAIN; every case builds its own DocumentBench and
// window, so no state passes from one case to the next.
class FormKppTest : public QObject {
    Q_OBJECT

  public:
    // QTEST_MAIN calls a static initMain before it creates the application object; the surface
    // format has to be set that early, or the 3D views would start with another one.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private:
    // The catalogue of most cases: power units with models of 1, 2 and 3 boxes (A12 before
    // A1), a VRML unit, adapters and inductors.
    static void fillCatalogue(DocumentBench& bench) {
        // A12 is inserted before A1, so a match by first letters would find A12 first; the choice
        // and typing tests prove A1 wins through its 24 faces and its L of 650.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", std::string("A12")},
                                            {"L", 700.0},
                                            {"Flanec", std::string("T-150")},
                                            {"SAE", std::string("SAE 2")},
                                            {"Opisanie", std::string("Двенадцатый")},
                                            {"3D", boxModel(1)},
                                            {"Rashirenie", std::string("stl")}});
        // A1's description, flange and housing make up the memo text the choice and open-layout
        // tests compare, and its two boxes give 24 faces.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", std::string("A1")},
                                            {"L", 650.0},
                                            {"Flanec", std::string("T-180")},
                                            {"SAE", std::string("SAE 1")},
                                            {"Opisanie", std::string("Первый")},
                                            {"3D", boxModel(2)},
                                            {"Rashirenie", std::string("stl")}});
        // The VRML unit is one box, 12 faces, stored with the format "wrl"; it has no flange,
        // housing or description.
        bench.addRow(DatasetId::Query_KPP,
                     {{"Obozn", std::string("АКП-В")},
                      {"L", 940.0},
                      {"3D", bytesOf(boxes::vrmlBox({{-900, -200, -200}, {0, 200, 200}}, {}))},
                      {"Rashirenie", std::string("wrl")}});
        // This unit has neither a model nor a format; choosing it still sets NE_LL to 500 but
        // leaves the previous model in the preview.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", std::string("Без модели")}, {"L", 500.0}});
        // ПП-20 is three boxes (36 faces), and its length 20 moves the power unit in the preview
        // to x = -20.
        bench.addRow(
            DatasetId::Query_PerehSAE,
            {{"Obozn_pereh", std::string("ПП-20")}, {"L_pereh", 20.0}, {"3D_pereh", boxModel(3)}});
        // ПП-45's length is the 45 mm offset traced in the apply test.
        bench.addRow(
            DatasetId::Query_PerehSAE,
            {{"Obozn_pereh", std::string("ПП-45")}, {"L_pereh", 45.0}, {"3D_pereh", boxModel(1)}});
        // ИНД-40 is four boxes, so the preview shows 48 faces for the inductor.
        bench.addRow(
            DatasetId::Query_Induk,
            {{"Obozn_induk", std::string("ИНД-40")}, {"L_induk", 40.0}, {"3D_induk", boxModel(4)}});
        // The coordinates that SpeedButton5 inserts: X 3000, Y 400, Z 20 and al_v of 10 degrees,
        // the tilt the apply test turns into an offset.
        bench.addRow(DatasetId::Query_Koordin, {{"Obozn_koordin", std::string("Автобус")},
                                                {"X", 3000.0},
                                                {"Y", 400.0},
                                                {"Z", 20.0},
                                                {"al_v", 10.0},
                                                {"al_g", 0.0}});
    }

    // As picking it from the list or typing it all at once; the choice runs once the
    // selector has taken the text.
    static void choose(QComboBox* selector, const QString& text) {
        // The choice runs from the event loop once the selector has taken the text, so events are
        // pumped here before any caller asserts what it changed.
        selector->setEditText(text);
        QCoreApplication::processEvents();
    }

  private slots:
    // Every input control of the bound page carries a field of the record: a misspelt
    // object name would leave what the engineer types unread.
    void everyInputControlIsBound() {
        // The window is checked without a catalogue, since binding depends only on control names.
        DocumentBench bench;
        PowerUnitWindow w(bench.document);
        const fixtures::BindingCheck bound = fixtures::bindingCheck(w);
        // Exactly one bound page is expected, and an empty joined list means no input control on
        // it lacks a field.
        QCOMPARE(bound.boundParts, 1);
        QCOMPARE(bound.unbound.join(QStringLiteral(", ")), QString());
    }

    // Walks the choices in order, each depending on the one before: coordinates, A1, an adapter,
    // a12, the inductor, the VRML unit and the unit without a model.
    void choicesFillPreviewMemoAndWorkingValues() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        auto* kpp = child<QComboBox>(w, "ComboBox_KPP");
        // The unit selector stays disabled until the coordinates are inserted by SpeedButton5.
        QVERIFY(!kpp->isEnabled());
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton5"), Qt::LeftButton);
        QVERIFY(kpp->isEnabled());
        // The coordinates row reaches the layout as X 3000 and al_v 10, and NE_Y shows "400,0":
        // one decimal with a comma as the separator.
        QCOMPARE(bench.layout.powerUnit.NE_X, 3000.0);
        QCOMPARE(bench.layout.powerUnit.NE_al_v, 10.0);
        QCOMPARE(child<NumericField>(w, "NE_Y")->text(), QStringLiteral("400,0"));

        // A power unit before any adapter stands at the group's origin.
        choose(kpp, QStringLiteral("A1"));
        // 24 faces is the two-box model, so "A1" picked A1 and not A12, which has 12.
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(24)); // A1, not A12
        // With no adapter chosen yet, the unit sits at the group's origin, x = 0.
        QCOMPARE(w.preview().powerUnitX(), 0.0f);
        QCOMPARE(bench.layout.powerUnit.NE_LL, 650.0);
        QCOMPARE(child<NumericField>(w, "NE_LL")->text(), QStringLiteral("650,0"));
        QCOMPARE(child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText(),
                 QStringLiteral("Вы выбрали:\n\nПервый с фланцем выходным: T-180 с картером под "
                                "двигатель: SAE 1 с обозначением: A1"));
        // The unit's file under Temp/ is gone once the preview has read it.
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/A1.stl"));
        QVERIFY(dialogs.messages.isEmpty());

        // The adapter moves the power unit behind it; another power unit stays behind it.
        choose(child<QComboBox>(w, "ComboBox_PerehSAE"), QStringLiteral("ПП-20"));
        // 36 faces is ПП-20; its length becomes NE_SAE 20, and the unit moves to x = -20.
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::SAE), std::size_t(36));
        QCOMPARE(bench.layout.powerUnit.NE_SAE, 20.0);
        QCOMPARE(w.preview().powerUnitX(), -20.0f);
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/ПП-20.stl"));
        // "a12" in lower case still selects A12, so matching ignores case; the unit stays at -20
        // because the adapter is still chosen.
        choose(kpp, QStringLiteral("a12"));
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(12));
        QCOMPARE(w.preview().powerUnitX(), -20.0f);
        QCOMPARE(bench.layout.powerUnit.NE_LL, 700.0);

        // The inductor's preview file stays beside the catalogue.
        choose(child<QComboBox>(w, "ComboBox_Induk"), QStringLiteral("ИНД-40"));
        // 48 faces is ИНД-40, and unlike the unit's and the adapter's files, the inductor's is
        // kept under Data/.
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::Induk), std::size_t(48));
        QCOMPARE(bench.layout.powerUnit.NE_induk, 40.0);
        QVERIFY(std::filesystem::exists(bench.dir / "Data/ИНД-40.stl"));

        // A VRML unit is written out as ".wrl", read as VRML, and its file removed.
        choose(kpp, QStringLiteral("акп"));
        // "акп" picks "АКП-В", again ignoring case; its single VRML box gives 12 faces, read from
        // a file ending in ".wrl".
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(12));
        QCOMPARE(w.preview().modelPath(PreviewObject::GMP).filename().u8string(),
                 std::string("АКП-В.wrl"));
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/АКП-В.wrl"));

        // A unit without a model keeps the model shown and does not move it.
        choose(kpp, QStringLiteral("Без модели"));
        // The preview still names АКП-В.wrl, while NE_LL takes the model-less unit's 500.
        QCOMPARE(w.preview().modelPath(PreviewObject::GMP).filename().u8string(),
                 std::string("АКП-В.wrl"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 500.0);
        QVERIFY(dialogs.messages.isEmpty());
        // After all these choices, neither the shaft calculation nor the main window's layout
        // display has run.
        QCOMPARE(bench.shaftRuns, 0);
        QCOMPARE(bench.showLayoutCalls, 0); // choosing writes nothing to the main window
    }

    // Each letter typed repeats the choice; a text that names nothing changes nothing.
    void typingChoosesAtEveryLetterAndUnknownTextChangesNothing() {
        // Typing goes through real key events, so every letter triggers its own choice.
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        auto* kpp = child<QComboBox>(w, "ComboBox_KPP");
        // After "a" and then "a1", the exact match A1 beats A12, which also begins with "a1".
        QTest::keyClicks(kpp->lineEdit(), QStringLiteral("a1"));
        QCoreApplication::processEvents();
        QCOMPARE(kpp->currentText(), QStringLiteral("a1"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 650.0); // A1, although A12 begins with "a1" too
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(24));
        const std::filesystem::path shown = w.preview().modelPath(PreviewObject::GMP);
        const QString memo = child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText();

        // "a1x" names no row: the length and the preview keep A1's values, but the memo is
        // cleared.
        QTest::keyClicks(kpp->lineEdit(), QStringLiteral("x"));
        QCoreApplication::processEvents();
        QCOMPARE(kpp->currentText(), QStringLiteral("a1x"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 650.0);
        QCOMPARE(w.preview().modelPath(PreviewObject::GMP), shown);
        QVERIFY(child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText().isEmpty());
        QVERIFY(!memo.isEmpty());
        // Four entries, one per Query_KPP row from fillCatalogue; the typed text was not added as
        // an entry.
        QCOMPARE(kpp->count(), 4); // the list is one entry per row, typing added nothing
        QVERIFY(dialogs.messages.isEmpty());

        // The apply takes "nothing chosen": the main scene's power unit keeps its model.
        w.SpeedButton3Click();
        QVERIFY(bench.scene[ObjectId::GMP].modelPath().empty());
        QCOMPARE(bench.layout.inputs.Edit_KPP, std::string("a1x"));
        QCOMPARE(bench.showLayoutCalls, 1);
    }

    // Three ways a unit's load fails: bytes that are no model, a designation holding a slash, and
    // a format spelt "STL" in capitals, which the window does not take as "stl".
    void loadFailuresAreReportedAndSkipTheRestOfTheChoice_data() {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("format");
        QTest::newRow("damaged STL")
            << QStringLiteral("Битая") << QByteArray("not a model at all") << QStringLiteral("stl");
        // These bytes are a valid one-box STL, so only the slash in "КП/6" can make the load fail.
        QTest::newRow("slash in the designation")
            << QStringLiteral("КП/6")
            << QByteArray::fromStdString(
                   boxes::binaryStl(std::vector<boxes::Box>{{{0, 0, 0}, {1, 1, 1}}}))
            << QStringLiteral("stl");
        QTest::newRow("unknown format") << QStringLiteral("Формат")
                                        << QByteArray::fromStdString(boxes::binaryStl(
                                               std::vector<boxes::Box>{{{0, 0, 0}, {1, 1, 1}}}))
                                        << QStringLiteral("STL");
    }
    void loadFailuresAreReportedAndSkipTheRestOfTheChoice() {
        QFETCH(QString, designation);
        QFETCH(QByteArray, model);
        QFETCH(QString, format);
        DocumentBench bench;
        // The main view is attached so that the apply in this case reads models the way the
        // program's main scene does.
        bench.withMainView(); // the main scene reads its models as the program does
        fillCatalogue(bench);
        // L 999 marks this row: had the failed choice gone on, NE_LL would read 999 and not 650.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", designation.toStdString()},
                                            {"L", 999.0},
                                            {"3D", bytesOf(model.toStdString())},
                                            {"Rashirenie", format.toStdString()}});
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        auto* kpp = child<QComboBox>(w, "ComboBox_KPP");
        // A1 is chosen first, so the state left after the failure can be compared with a known
        // good one: NE_LL 650 and 24 faces.
        choose(kpp, QStringLiteral("A1"));
        choose(kpp, designation);
        // One dialog with the load-failure text, and nothing else.
        QCOMPARE(dialogs.texts(), QStringList{kPowerUnitLoadFailed});
        QCOMPARE(bench.layout.powerUnit.NE_LL, 650.0); // the value of the last good choice
        QVERIFY(child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText().isEmpty());
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(24));
        // Nothing was written outside the program directory's own folders.
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/КП"));

        // The apply stops at the same model, says so, keeps the window open and runs no
        // shaft calculation on the old reference point.
        dialogs.takeTexts();
        w.SpeedButton4Click();
        QCOMPARE(dialogs.texts().size(), 1);
        // The apply fails at the same model; its message begins with the load-failure text and may
        // add more after it.
        QVERIFY(dialogs.texts().first().startsWith(kPowerUnitLoadFailed));
        QVERIFY(w.isVisible());
        QCOMPARE(bench.shaftRuns, 0);
        // inputs.NE_X stays 0: the apply copied no coordinates before it stopped.
        QCOMPARE(bench.layout.inputs.NE_X, 0.0);
    }

    // Both rows hold bytes that are no STL, so each choice must fail and show the STL message.
    void adapterAndInductorLoadFailures() {
        DocumentBench bench;
        fillCatalogue(bench);
        bench.addRow(DatasetId::Query_PerehSAE, {{"Obozn_pereh", std::string("ПП-битый")},
                                                 {"L_pereh", 99.0},
                                                 {"3D_pereh", bytesOf("garbage")}});
        bench.addRow(DatasetId::Query_Induk, {{"Obozn_induk", std::string("ИНД-битый")},
                                              {"L_induk", 77.0},
                                              {"3D_induk", bytesOf("garbage")}});
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        choose(child<QComboBox>(w, "ComboBox_PerehSAE"), QStringLiteral("ПП-битый"));
        choose(child<QComboBox>(w, "ComboBox_Induk"), QStringLiteral("ИНД-битый"));
        // Two identical messages, one per selector; neither failed choice writes its length, so
        // NE_SAE and NE_induk keep 0.
        QCOMPARE(dialogs.texts(), (QStringList{kStlLoadFailed, kStlLoadFailed}));
        QCOMPARE(bench.layout.powerUnit.NE_SAE, 0.0);
        QCOMPARE(bench.layout.powerUnit.NE_induk, 0.0);
        // The adapter's file goes also after a failure; the inductor's stays in Data/.
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/ПП-битый.stl"));
        // The failed adapter's file under Temp/ is removed, but the inductor's under Data/
        // remains.
        QVERIFY(std::filesystem::exists(bench.dir / "Data/ИНД-битый.stl"));
    }

    // Applies once without coordinates and once with a unit, an adapter and an inductor chosen,
    // then traces where each model and value lands.
    void applyPlacesTheModelsAndRecalculates() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();

        // Without coordinates nothing happens at all.
        w.SpeedButton4Click();
        // Without inserted coordinates the apply only says so and keeps the window open, with no
        // shaft run and no layout shown.
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{QStringLiteral("Вы не вставили координаты КПП.")});
        QVERIFY(w.isVisible());
        QCOMPARE(bench.shaftRuns + bench.showLayoutCalls, 0);

        w.SpeedButton5Click();
        choose(child<QComboBox>(w, "ComboBox_KPP"), QStringLiteral("A1"));
        choose(child<QComboBox>(w, "ComboBox_PerehSAE"), QStringLiteral("ПП-45"));
        choose(child<QComboBox>(w, "ComboBox_Induk"), QStringLiteral("ИНД-40"));
        // With coordinates and all three choices the apply closes the window, shows the layout
        // once and runs the shaft calculation once.
        w.SpeedButton4Click();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!w.isVisible());
        QCOMPARE(bench.showLayoutCalls, 1);
        QCOMPARE(bench.shaftRuns, 1);
        const Ishod_dannye& ishod = bench.layout.inputs;
        // v = 10: the unit sits 45 mm back along its tilted axis.
        QCOMPARE(ishod.NE_X, double(float(3000 - std::cos(10 * M_PI / 180) * 45)));
        QCOMPARE(ishod.NE_Y, double(float(400 - std::sin(10 * M_PI / 180) * 45)));
        QCOMPARE(ishod.NE_Z, 20.0);
        // The inputs take the unit's catalogue length 650 and the adapter's 45, and Edit_KPP takes
        // the designation "A1".
        QCOMPARE(ishod.NE_L_KPP, 650.0);
        QCOMPARE(ishod.NE_L_perehSAE, 45.0);
        QCOMPARE(ishod.Edit_KPP, std::string("A1"));
        // Each scene object was given a model path under Temp/, yet the unit's own file is deleted
        // after it is read.
        QCOMPARE(bench.scene[ObjectId::GMP].modelPath(), bench.dir / "Temp/A1.stl");
        QCOMPARE(bench.scene[ObjectId::PerehSAE].modelPath(), bench.dir / "Temp/ПП-45.stl");
        QCOMPARE(bench.scene[ObjectId::Induk].modelPath(), bench.dir / "Temp/ИНД-40.stl");
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/A1.stl")); // the unit's file goes
        // The adapter stands at the unshifted insertion X of 3000, and the unit's roll is al_v, 10
        // degrees.
        QCOMPARE(bench.scene[ObjectId::PerehSAE].positionVec().x, 3000.0);
        QCOMPARE(bench.scene[ObjectId::GMP].rollAngle(), 10.0f);
    }

    void showingTheWindowKeepsOneEntryPerRowAndTheValues() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        choose(child<QComboBox>(w, "ComboBox_KPP"), QStringLiteral("A1"));
        // Each show refills the selectors; three hide/show rounds would show doubled entries if
        // the lists were added to instead of rebuilt.
        for (int shown = 0; shown < 3; ++shown) {
            w.hide();
            w.show();
        }
        auto* kpp = child<QComboBox>(w, "ComboBox_KPP");
        QStringList entries;
        for (int i = 0; i < kpp->count(); ++i)
            entries << kpp->itemText(i);
        // One entry per row, in the order they were inserted, after three showings.
        QCOMPARE(entries, (QStringList{QStringLiteral("A12"), QStringLiteral("A1"),
                                       QStringLiteral("АКП-В"), QStringLiteral("Без модели")}));
        QCOMPARE(child<QComboBox>(w, "ComboBox_PerehSAE")->count(), 2);
        QCOMPARE(child<QComboBox>(w, "ComboBox_Induk")->count(), 1);
        // The choice and the working values made before hiding are still there, and so are the
        // coordinates.
        QCOMPARE(kpp->currentText(), QStringLiteral("A1"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 650.0);
        QCOMPARE(bench.layout.powerUnit.NE_X, 3000.0);
        QVERIFY(!child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText().isEmpty());
        QVERIFY(dialogs.messages.isEmpty());

        // A unit entered meanwhile (whole, as the entry tab and a grid post ask) is listed at
        // the next choice in its selector.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", std::string("Новый")},
                                            {"L", 1.0},
                                            {"Flanec", std::string("T-150")},
                                            {"SAE", std::string("SAE 1")},
                                            {"Rashirenie", std::string("stl")}});
        // "Нов" matches only the row added after the window was built, so the list has to be
        // reread at this choice: 5 entries, and NE_LL becomes that row's 1.
        choose(kpp, QStringLiteral("Нов"));
        QCOMPARE(kpp->count(), 5);
        QCOMPARE(bench.layout.powerUnit.NE_LL, 1.0);
    }

    void previewTurnsTwoDegreesPerFifteenMilliseconds() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        // The preview reads time in milliseconds from this clock, so each step below is an exact,
        // chosen number of milliseconds.
        std::int64_t now = 1000;
        w.setPreviewClock([&now] { return now; });
        w.show();
        w.SpeedButton5Click();
        auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer_KPP"));
        // The rotation timer starts only with the first choice.
        QVERIFY(!timer->isActive()); // still until the first choice
        choose(child<QComboBox>(w, "ComboBox_KPP"), QStringLiteral("A1"));
        QVERIFY(timer->isActive());
        const float start = w.preview().turnAngle();
        // 45 ms at 2° per 15 ms is 3 × 2 = 6°, added to the angle read before.
        now += 45;
        w.Timer_KPPTimer();
        QCOMPARE(w.preview().turnAngle(), start + 6.0f);
        // 200 ticks of 15 ms add 400° in all, yet the angle must stay within ±180°, so it is
        // wrapped and does not just grow.
        for (int tick = 0; tick < 200; ++tick) {
            now += 15;
            w.Timer_KPPTimer();
            QVERIFY(std::abs(w.preview().turnAngle()) <= 180.0f);
        }
        // Hidden, it turns on but draws nothing.
        w.hide();
        // Events are pumped so that hiding takes effect before the render count is read.
        QCoreApplication::processEvents();
        const int drawn = w.preview().renderCount();
        now += 15;
        w.Timer_KPPTimer();
        QCoreApplication::processEvents();
        // While hidden, the angle advances but nothing is drawn, and the timer keeps running.
        QCOMPARE(w.preview().renderCount(), drawn);
        QVERIFY(timer->isActive());
    }

    void entryChecksOfEachTabInOrder_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("texts"); // designation, flange, housing
        QTest::addColumn<double>("length");
        // Index 0 is "stl" and 1 is "wrl"; -1 clears the selection.
        QTest::addColumn<int>("format");           // -1: none chosen
        QTest::addColumn<QStringList>("expected"); // messages, before the file is asked
        QTest::addColumn<bool>("asksFile");
        const QString noName = QStringLiteral("Вы не ввели обозначение.");
        // Tab 1 is the unit: designation first, then a zero length is asked about, then flange,
        // housing and format in that order.
        QTest::newRow("unit: no designation")
            << 1 << QStringList{"", "T", "S"} << 0.0 << 0 << QStringList{noName} << false;
        // The zero-length question does not end the checks: the missing flange is reported right
        // after it.
        QTest::newRow("unit: length 0 asked, then no flange")
            << 1 << QStringList{"P", "", "S"} << 0.0 << 0
            << QStringList{"Точно длина =0?", "Вы не ввели фланец."} << false;
        QTest::newRow("unit: no housing")
            << 1 << QStringList{"P", "T", ""} << 5.0 << 0
            << QStringList{"Вы не ввели размерность картера."} << false;
        QTest::newRow("unit: no format")
            << 1 << QStringList{"P", "T", "S"} << 5.0 << -1
            << QStringList{"Вы не выбрали расширение 3D файла."} << false;
        // With everything filled, a zero length only raises the question, and then the file dialog
        // opens.
        QTest::newRow("unit: length 0 only asked") << 1 << QStringList{"P", "T", "S"} << 0.0 << 1
                                                   << QStringList{"Точно длина =0?"} << true;
        QTest::newRow("inductor: no designation")
            << 2 << QStringList{"", "", ""} << 0.0 << -1 << QStringList{noName} << false;
        // Inductors and adapters refuse a length of 0 outright, with no question, yet a negative
        // length passes on to the file dialog.
        QTest::newRow("inductor: length 0") << 2 << QStringList{"I", "", ""} << 0.0 << -1
                                            << QStringList{"Длина не может быть =0."} << false;
        QTest::newRow("inductor: negative length passes")
            << 2 << QStringList{"I", "", ""} << -40.0 << -1 << QStringList{} << true;
        QTest::newRow("adapter: no designation")
            << 3 << QStringList{"", "", ""} << 20.0 << -1 << QStringList{noName} << false;
        QTest::newRow("adapter: length 0") << 3 << QStringList{"A", "", ""} << 0.0 << -1
                                           << QStringList{"Длина не может быть =0."} << false;
    }
    void entryChecksOfEachTabInOrder() {
        QFETCH(int, tab);
        QFETCH(QStringList, texts);
        QFETCH(double, length);
        QFETCH(int, format);
        QFETCH(QStringList, expected);
        QFETCH(bool, asksFile);
        DocumentBench bench;
        DialogRecorder dialogs; // the file dialog is cancelled: nothing is entered
        PowerUnitWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(tab);
        QPushButton* enter = nullptr;
        DatasetId dataset = DatasetId::Query_KPP;
        if (tab == 1) {
            child<QLineEdit>(w, "Edit_Obozn_KPP")->setText(texts[0]);
            child<QLineEdit>(w, "Edit_Flanec")->setText(texts[1]);
            child<QLineEdit>(w, "Edit_SAE")->setText(texts[2]);
            child<NumericField>(w, "NE_L")->setValue(length);
            // When format is -1 the index is cleared, so no format is chosen.
            child<QComboBox>(w, "ComboBox_Rashirenie")->setCurrentIndex(format);
            enter = child<QPushButton>(w, "SpeedButton_vvod_KPP");
        } else if (tab == 2) {
            child<QLineEdit>(w, "Edit_Induktor")->setText(texts[0]);
            child<NumericField>(w, "NE_L_induk")->setValue(length);
            enter = child<QPushButton>(w, "SpeedButton_vvod_Induk");
            dataset = DatasetId::Query_Induk;
        } else {
            child<QLineEdit>(w, "Edit_PerehodnikSAE")->setText(texts[0]);
            child<NumericField>(w, "NE_L_perehSAE")->setValue(length);
            enter = child<QPushButton>(w, "SpeedButton_vvod_PerehSAE");
            dataset = DatasetId::Query_PerehSAE;
        }
        QTest::mouseClick(enter, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), expected);
        // The file dialog appears only when every check passes, with this title, both filters and
        // the home folder.
        QCOMPARE(dialogs.fileRequests.size(), asksFile ? 1 : 0);
        if (asksFile) {
            const dialogs::FileRequest& request = dialogs.fileRequests.first();
            QCOMPARE(request.title, QStringLiteral("Выбор 3D файла формата STL"));
            QCOMPARE(request.filter, QStringLiteral("STL_File (*.stl);;VRML_File (*.wrl)"));
            QCOMPARE(request.initialFolder, QDir::homePath());
        }
        // Whatever happened, no row was added and no insert was left pending.
        QCOMPARE(bench[dataset].recordCount(), 0);
        QCOMPARE(bench[dataset].state(), catalogue::DatasetState::Browse);
    }

    void entryAndDeletionOfEachKind() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        const std::filesystem::path file = bench.dir / "models/unit.stl";
        // One box as binary STL is an 84-byte header and count plus 12 triangles of 50 bytes: 684
        // bytes, the size checked after each entry.
        boxes::writeFile(file, boxes::binaryStl(std::vector<boxes::Box>{{{0, 0, 0}, {1, 2, 3}}}));
        // The recorder answers every file dialog with this path.
        dialogs.fileAnswer = QString::fromStdString(file.string());
        PowerUnitWindow w(bench.document);
        w.show();

        struct Kind {
            int tab;
            DatasetId dataset;
            const char *name, *length, *enter, *remove, *designationField, *modelField, *grid;
        };
        // One row per entry tab: its dataset, the names of its controls and fields, and its grid.
        const Kind kinds[] = {
            {1, DatasetId::Query_KPP, "Edit_Obozn_KPP", "NE_L", "SpeedButton_vvod_KPP",
             "SpeedButton1", "Obozn", "3D", "DBGrid_KPP"},
            {2, DatasetId::Query_Induk, "Edit_Induktor", "NE_L_induk", "SpeedButton_vvod_Induk",
             "SpeedButton2", "Obozn_induk", "3D_induk", "DBGrid_Induk"},
            {3, DatasetId::Query_PerehSAE, "Edit_PerehodnikSAE", "NE_L_perehSAE",
             "SpeedButton_vvod_PerehSAE", "SpeedButton_Delet_PerehSAE", "Obozn_pereh", "3D_pereh",
             "DBGrid_PerehSAE"},
        };
        // Flange, housing, description and format are read only by the unit tab; they are set once
        // before the loop.
        child<QLineEdit>(w, "Edit_Flanec")->setText(QStringLiteral("T-150"));
        child<QLineEdit>(w, "Edit_SAE")->setText(QStringLiteral("SAE 3"));
        child<QLineEdit>(w, "Edit_opisanie_KPP")->setText(QStringLiteral("Описание"));
        child<QComboBox>(w, "ComboBox_Rashirenie")->setCurrentIndex(0); // "stl", as the file
        for (const Kind& kind : kinds) {
            catalogue::Dataset& dataset = bench[kind.dataset];
            const int before = dataset.recordCount();
            child<QTabWidget>(w, "PageControl1")->setCurrentIndex(kind.tab);
            // The two trailing spaces must survive: the designation is stored exactly as typed.
            child<QLineEdit>(w, kind.name)->setText(QStringLiteral("Новый  "));
            // Typed and not left: the button takes no focus, the typed value counts.
            auto* length = child<NumericField>(w, kind.length);
            length->setFocus();
            length->selectAll();
            // "123,45" uses the comma separator and is read as 123.45; the button click takes no
            // focus, so the field is never left before entry.
            QTest::keyClicks(length, QStringLiteral("123,45"));
            QTest::mouseClick(child<QPushButton>(w, kind.enter), Qt::LeftButton);
            QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Введено.")});
            QCOMPARE(dataset.recordCount(), before + 1);
            QCOMPARE(dataset.readText(kind.designationField), std::string("Новый  "));
            QCOMPARE(dataset.readModel(kind.modelField).size(), std::size_t(84 + 12 * 50));
            QCOMPARE(dataset.readNumber(kind.tab == 1   ? "L"
                                        : kind.tab == 2 ? "L_induk"
                                                        : "L_pereh"),
                     123.45);
            if (kind.tab == 1)
                QCOMPARE(dataset.readText("Rashirenie"), std::string("stl"));
            auto* grid = child<catalogue::DatasetGrid>(w, kind.grid);
            // After entry the grid's current row follows the dataset's current row, the new
            // record.
            QCOMPARE(grid->currentIndex().row(), dataset.currentRow());

            // Delete removes the current row, which is the one just entered, so the count returns
            // to before.
            QTest::mouseClick(child<QToolButton>(w, kind.remove), Qt::LeftButton);
            QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Удалено.")});
            QCOMPARE(dataset.recordCount(), before);
        }
        // By the last entry the file dialog opens in the models folder, where the previously
        // chosen file lies, and not in the home folder.
        QCOMPARE(dialogs.fileRequests.last().initialFolder,
                 QString::fromStdString((bench.dir / "models").string()));

        // Deleting from an empty table: the data layer's refusal, no "Удалено.".
        catalogue::Dataset& inductors = bench[DatasetId::Query_Induk];
        // The inductors are emptied through the data layer directly, without the window.
        while (!inductors.isEmpty())
            QVERIFY(inductors.remove().ok());
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
        // Deleting from an empty table gives one error from the data layer and no success message.
        QTest::mouseClick(child<QToolButton>(w, "SpeedButton2"), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Error));
        QVERIFY(dialogs.messages.first().text != QStringLiteral("Удалено."));
    }

    void aModelFileThatCannotBeReadEntersNothing() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        dialogs.fileAnswer = QString::fromStdString((bench.dir / "нет такого.stl").string());
        PowerUnitWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
        child<QLineEdit>(w, "Edit_Induktor")->setText(QStringLiteral("ИНД"));
        child<NumericField>(w, "NE_L_induk")->setValue(40);
        // The slot is called directly; the dialog answers with a path that does not exist.
        w.SpeedButton_vvod_InducClick();
        const QStringList texts = dialogs.takeTexts();
        QCOMPARE(texts.size(), 1);
        // The message names the missing file; the inductor count stays at fillCatalogue's one row,
        // and no insert is left open.
        QVERIFY(texts.first().startsWith(
            QStringLiteral("Ввести не удалось.\nПроверте наличие файла базы: ")));
        QVERIFY(texts.first().contains(QStringLiteral("нет такого.stl")));
        QCOMPARE(bench[DatasetId::Query_Induk].recordCount(), 1);
        QCOMPARE(bench[DatasetId::Query_Induk].state(), catalogue::DatasetState::Browse);

        // A designation too long for its column: refused before any row is opened.
        const std::filesystem::path file = bench.dir / "unit.stl";
        boxes::writeFile(file, boxes::binaryStl(std::vector<boxes::Box>{{{0, 0, 0}, {1, 1, 1}}}));
        dialogs.fileAnswer = QString::fromStdString(file.string());
        // 300 characters are more than the designation column holds; the refusal comes before any
        // row is opened, so the dataset stays in Browse.
        child<QLineEdit>(w, "Edit_Induktor")->setText(QString(300, QLatin1Char('x')));
        w.SpeedButton_vvod_InducClick();
        const QStringList tooLong = dialogs.takeTexts();
        QCOMPARE(tooLong.size(), 1);
        QVERIFY(tooLong.first().contains(QStringLiteral("слишком длинный")));
        QCOMPARE(bench[DatasetId::Query_Induk].recordCount(), 1);
        QCOMPARE(bench[DatasetId::Query_Induk].state(), catalogue::DatasetState::Browse);
    }

    // A row chosen by its first letters is that row: the record, the main window's copy and
    // the layout file hold its designation as the catalogue spells it, and the selector
    // shows it once the engineer is done with it.
    void aDesignationChosenByItsFirstLettersIsTheRowsDesignation() {
        DocumentBench bench;
        fillCatalogue(bench);
        // Lower-case "кп-5" must pick this row and no other row in the catalogue.
        bench.addRow(DatasetId::Query_KPP, {{"Obozn", std::string("КП-5С-120")},
                                            {"L", 690.0},
                                            {"3D", boxModel(1)},
                                            {"Rashirenie", std::string("stl")}});
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        const struct {
            const char* selector;
            QString typed, chosen;
        } selectors[] = {
            {"ComboBox_KPP", QStringLiteral("кп-5"), QStringLiteral("КП-5С-120")},
            {"ComboBox_PerehSAE", QStringLiteral("пп-4"), QStringLiteral("ПП-45")},
            {"ComboBox_Induk", QStringLiteral("инд"), QStringLiteral("ИНД-40")},
        };
        // Each selector left for the next one, the last by Enter; the one left shows its
        // choice while the next takes letters.
        QApplication::setActiveWindow(&w); // focus moves as on a desktop
        QComboBox* left = nullptr;
        QString leftChosen;
        for (const auto& c : selectors) {
            auto* selector = child<QComboBox>(w, c.selector);
            selector->setFocus();
            for (const QChar letter : c.typed) // Cyrillic letters arrive as key text
                QTest::sendKeyEvent(QTest::Click, selector->lineEdit(), Qt::Key_unknown,
                                    QString(letter), Qt::NoModifier);
            QCoreApplication::processEvents();
            // While a selector has focus, its line edit keeps the letters exactly as typed, even
            // in lower case.
            QCOMPARE(selector->currentText(), c.typed); // typing is never rewritten
            // The selector just left now shows its row's full designation as the catalogue spells
            // it.
            if (left)
                QCOMPARE(left->currentText(), leftChosen);
            left = selector;
            leftChosen = c.chosen;
        }
        // Return completes the last selector, which has no next one to move focus to.
        QTest::keyClick(left->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(left->currentText(), leftChosen);
        // The layout and the document's rows hold the catalogue spelling, and the lengths are the
        // rows' own: 690 and 45.
        QCOMPARE(bench.layout.powerUnit.ComboBox_KPP, std::string("КП-5С-120"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 690.0);
        QCOMPARE(bench.layout.powerUnit.NE_SAE, 45.0);
        QCOMPARE(bench.document.powerUnitRows().adapter, std::string("ПП-45"));
        QCOMPARE(bench.document.powerUnitRows().inductor, std::string("ИНД-40"));

        // The apply copies it; the layout file stores it, and never the letters typed.
        w.SpeedButton3Click();
        QCOMPARE(bench.layout.inputs.Edit_KPP, std::string("КП-5С-120"));
        // The saved JSON must hold each chosen designation in quotes and none of the typed text;
        // the search is case-sensitive because the typed letters differ only in case from the
        // chosen ones.
        const QString file = QString::fromStdString((bench.dir / "к.json").string());
        QVERIFY(bench.document.saveLayout(file).isDone());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        for (const auto& c : selectors) {
            QVERIFY2(text.contains(QLatin1Char('"') + c.chosen + QLatin1Char('"')),
                     qPrintable(c.chosen));
            QVERIFY2(!text.contains(c.typed, Qt::CaseSensitive), qPrintable(c.typed));
        }
        QVERIFY(dialogs.messages.isEmpty());
    }

    // An opened layout shows its unit's description and its rows in the preview, as a
    // choice by hand does, with the file's working values kept.
    void anOpenedLayoutShowsItsUnitsDescriptionAndPreview() {
        DocumentBench bench;
        fillCatalogue(bench);
        Layout saved;
        saved.powerUnit.ComboBox_KPP = "A1";
        saved.powerUnit.NE_X = 3000;
        // 777 differs from A1's 650, so a later choice that rewrote NE_LL from the catalogue would
        // show.
        saved.powerUnit.NE_LL = 777; // not the catalogue's 650
        saved.powerUnit.NE_SAE = 20;
        bench.document.layout() = saved;
        // The rows list the adapter first and the inductor second.
        bench.document.setPowerUnitRows({"ПП-20", "ИНД-40"});
        const QString file = QString::fromStdString((bench.dir / "открыть.json").string());
        QVERIFY(bench.document.saveLayout(file).isDone());
        // The document is reset after saving, so anything the window then shows can only come from
        // the opened file.
        bench.document.layout() = Layout{};
        bench.document.setPowerUnitRows({});

        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        // The window, built but never shown, has to follow the document when the layout is opened.
        QVERIFY(bench.document.openLayout(file).outcome.isDone());
        QCOMPARE(child<QPlainTextEdit>(w, "Memo_KPP")->toPlainText(),
                 QStringLiteral("Вы выбрали:\n\nПервый с фланцем выходным: T-180 с картером под "
                                "двигатель: SAE 1 с обозначением: A1"));
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::GMP), std::size_t(24));
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::SAE), std::size_t(36));
        QCOMPARE(w.preview().meshFaceCount(PreviewObject::Induk), std::size_t(48));
        // -20 is ПП-20's length, so the adapter row from the file moved the unit.
        QCOMPARE(w.preview().powerUnitX(), -20.0f);
        QCOMPARE(child<QComboBox>(w, "ComboBox_KPP")->currentText(), QStringLiteral("A1"));
        QCOMPARE(bench.layout.powerUnit.NE_LL, 777.0);
        QCOMPARE(child<NumericField>(w, "NE_LL")->value(), 777.0);
        // A queued choice handled after the open would overwrite NE_LL with 650; after pumping
        // events, 777 must still be there.
        QCoreApplication::processEvents(); // no queued choice changes them
        QCOMPARE(bench.layout.powerUnit.NE_LL, 777.0);
        QVERIFY(!std::filesystem::exists(bench.dir / "Temp/A1.stl"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A model file the 3D view could not draw is refused in its reader's words before a row
    // is opened; the format the row will be written out in decides the reader.
    void aModelTheViewCannotDrawIsRefused_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("format"); // the power unit's, -1 elsewhere
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // empty: entered
        // The same one-box shape as STL and as VRML, so only the format and the reader decide each
        // row's outcome.
        const QByteArray stl = QByteArray::fromStdString(
            boxes::binaryStl(std::vector<boxes::Box>{{{0, 0, 0}, {1, 2, 3}}}));
        const QByteArray vrml =
            QByteArray::fromStdString(boxes::vrmlBox({{0, 0, 0}, {1, 2, 3}}, {}));
        QTest::newRow("unit: a text named .stl")
            << 1 << 0 << "записка.stl" << QByteArray("это не модель, а записка\n")
            << "это не модель STL";
        // Valid STL bytes entered with format 1 (wrl) are read by the VRML reader, which refuses
        // them.
        QTest::newRow("unit: an STL entered as wrl") << 1 << 1 << "unit.stl" << stl << "VRML";
        QTest::newRow("unit: a VRML entered as wrl") << 1 << 1 << "unit.wrl" << vrml << "";
        QTest::newRow("unit: a VRML entered as stl")
            << 1 << 0 << "unit.wrl" << vrml << "модель VRML, а не STL";
        // The inductor has no format choice and is written out as STL, so a VRML file is refused.
        QTest::newRow("inductor: a VRML, written out as STL")
            << 2 << -1 << "инд.wrl" << vrml << "модель VRML, а не STL";
        QTest::newRow("adapter: an empty file")
            << 3 << -1 << "пусто.stl" << QByteArray() << "файл пуст";
        // Dropping the last 20 bytes leaves less data than the STL's triangle count needs.
        QTest::newRow("adapter: a cut STL")
            << 3 << -1 << "cut.stl" << stl.left(stl.size() - 20) << "STL";
    }
    void aModelTheViewCannotDrawIsRefused() {
        QFETCH(int, tab);
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        const std::filesystem::path path = bench.dir / "models" / file.toStdString();
        boxes::writeFile(path, contents.toStdString());
        dialogs.fileAnswer = QString::fromStdString(path.string());
        PowerUnitWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(tab);
        // Index 0 is left empty so that every array is indexed by the tab number 1..3.
        const char* names[] = {"", "Edit_Obozn_KPP", "Edit_Induktor", "Edit_PerehodnikSAE"};
        const char* lengths[] = {"", "NE_L", "NE_L_induk", "NE_L_perehSAE"};
        const char* buttons[] = {"", "SpeedButton_vvod_KPP", "SpeedButton_vvod_Induk",
                                 "SpeedButton_vvod_PerehSAE"};
        const DatasetId datasets[] = {DatasetId::Query_KPP, DatasetId::Query_KPP,
                                      DatasetId::Query_Induk, DatasetId::Query_PerehSAE};
        child<QLineEdit>(w, names[tab])->setText(QStringLiteral("Новый"));
        child<NumericField>(w, lengths[tab])->setValue(300);
        child<QLineEdit>(w, "Edit_Flanec")->setText(QStringLiteral("T-150"));
        child<QLineEdit>(w, "Edit_SAE")->setText(QStringLiteral("SAE 3"));
        // Only the unit tab reads the format; -1 clears it on the other tabs.
        child<QComboBox>(w, "ComboBox_Rashirenie")->setCurrentIndex(format);
        catalogue::Dataset& dataset = bench[datasets[tab]];
        const int before = dataset.recordCount();

        QTest::mouseClick(child<QPushButton>(w, buttons[tab]), Qt::LeftButton);
        const QStringList texts = dialogs.takeTexts();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // An accepted file is entered with "Введено." and one more row.
        if (reason.isEmpty()) {
            QCOMPARE(texts.first(), QStringLiteral("Введено."));
            QCOMPARE(dataset.recordCount(), before + 1);
            return;
        }
        // A refusal names the file inside «» and gives the reader's reason; nothing is entered,
        // and the dataset is back in Browse.
        QVERIFY2(texts.first().startsWith(QStringLiteral("Не удалось загрузить модель из файла «")),
                 qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(file) && texts.first().contains(reason),
                 qPrintable(texts.first()));
        QCOMPARE(dataset.recordCount(), before);
        QCOMPARE(dataset.state(), catalogue::DatasetState::Browse);
    }

    // A text too long for its column is said first: no "Точно длина =0?" question and no
    // file dialog for a row that could not be entered.
    void aTooLongTextIsSaidBeforeTheQuestionAndTheFile() {
        DocumentBench bench;
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        child<QLineEdit>(w, "Edit_Obozn_KPP")->setText(QStringLiteral("P"));
        child<QLineEdit>(w, "Edit_Flanec")->setText(QStringLiteral("T"));
        child<QLineEdit>(w, "Edit_SAE")->setText(QStringLiteral("S"));
        // The 300-character description is too long, and length 0 would otherwise raise the
        // question first.
        child<QLineEdit>(w, "Edit_opisanie_KPP")->setText(QString(300, QLatin1Char('o')));
        child<NumericField>(w, "NE_L")->setValue(0);
        child<QComboBox>(w, "ComboBox_Rashirenie")->setCurrentIndex(0);
        w.SpeedButton_vvod_KPPClick();
        // The adapter's designation is also 300 characters, with a valid length of 20, so only its
        // length of text can stop it.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(3);
        child<QLineEdit>(w, "Edit_PerehodnikSAE")->setText(QString(300, QLatin1Char('x')));
        child<NumericField>(w, "NE_L_perehSAE")->setValue(20);
        w.SpeedButton_vvod_PerehSAEClick();

        const QStringList texts = dialogs.takeTexts();
        // Exactly the two too-long messages, with no question and no file dialog, and neither
        // table gains a row.
        QCOMPARE(texts.size(), 2);
        for (const QString& text : texts) {
            QVERIFY2(text.startsWith(QStringLiteral("Ввести не удалось.")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("слишком длинный")), qPrintable(text));
        }
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(bench[DatasetId::Query_KPP].recordCount(), 0);
        QCOMPARE(bench[DatasetId::Query_PerehSAE].recordCount(), 0);
    }

    // A row posted from a grid's navigator passes the checks of its entry tab: a blank new
    // row enters no blank unit, inductor or adapter, and a filled one is entered.
    void aGridPostChecksAsItsEntryTab() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        struct Step {
            const char* field;
            catalogue::Value value;
            const char* refusal; // what the next post says, nullptr when it is entered
        };
        const struct {
            const char* navigator;
            DatasetId dataset;
            std::vector<Step> steps;
        } grids[] = {
            {"DBNavigator1",
             DatasetId::Query_KPP,
             {{nullptr, {}, "Вы не ввели обозначение."},
              {"Obozn", std::string("КП-новая"), "Вы не ввели фланец."},
              {"Flanec", std::string("T-150"), "Вы не ввели размерность картера."},
              {"SAE", std::string("SAE 1"), "Вы не выбрали расширение 3D файла."},
              {"Rashirenie", std::string("stl"), nullptr}}},
            {"DBNavigator2",
             DatasetId::Query_Induk,
             {{nullptr, {}, "Вы не ввели обозначение."},
              {"Obozn_induk", std::string("ИНД-50"), "Длина не может быть =0."},
              {"L_induk", 50.0, nullptr}}},
            {"DBNavigator3",
             DatasetId::Query_PerehSAE,
             {{nullptr, {}, "Вы не ввели обозначение."},
              {"Obozn_pereh", std::string("ПП-30"), "Длина не может быть =0."},
              {"L_pereh", 30.0, nullptr}}},
        };
        for (const auto& grid : grids) {
            auto* navigator = child<catalogue::DatasetNavigator>(w, grid.navigator);
            catalogue::Dataset& dataset = bench[grid.dataset];
            const int before = dataset.recordCount();
            // Insert opens one pending row; each step writes one more field into it and posts.
            navigator->trigger(catalogue::DatasetNavigator::Insert);
            for (const Step& step : grid.steps) {
                // The first step names no field and writes nothing, so its post sends the blank
                // row.
                if (const auto* text = std::get_if<std::string>(&step.value))
                    QVERIFY(dataset.writeText(step.field, *text).ok());
                else if (const auto* number = std::get_if<double>(&step.value))
                    QVERIFY(dataset.writeNumber(step.field, *number).ok());
                navigator->trigger(catalogue::DatasetNavigator::Post);
                if (step.refusal) {
                    QCOMPARE(dialogs.messages.size(), 1);
                    QCOMPARE(dialogs.messages.first().kind, dialogs::MessageKind::Error);
                    QCOMPARE(dialogs.takeTexts(), QStringList{QString::fromUtf8(step.refusal)});
                    // A refused post leaves the row pending, so the next step writes into that
                    // same row.
                    QCOMPARE(dataset.state(), catalogue::DatasetState::Insert); // kept pending
                } else {
                    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));
                    QCOMPARE(dataset.state(), catalogue::DatasetState::Browse);
                }
            }
            QCOMPARE(dataset.recordCount(), before + 1);
            // Rereading from the file still gives before + 1, so the post reached storage and not
            // only memory.
            QVERIFY(dataset.refresh().ok()); // the entered row is in the file
            QCOMPARE(dataset.recordCount(), before + 1);
        }
    }

    // The delete buttons delete the dataset's current row, which the first tab's choice moves.
    void deleteButtonDeletesTheUnitChosenOnTheFirstTab() {
        DocumentBench bench;
        fillCatalogue(bench);
        DialogRecorder dialogs;
        PowerUnitWindow w(bench.document);
        w.show();
        w.SpeedButton5Click();
        choose(child<QComboBox>(w, "ComboBox_KPP"), QStringLiteral("A1"));
        // Choosing A1 made it the current row, so SpeedButton1 deletes A1, and the other rows stay
        // in order.
        w.SpeedButton1Click();
        QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Удалено.")});
        catalogue::Dataset& units = bench[DatasetId::Query_KPP];
        QStringList left;
        for (int row = 0; row < units.recordCount(); ++row)
            left << QString::fromStdString(units.text(row, units.fieldIndex("Obozn")));
        QCOMPARE(left, (QStringList{QStringLiteral("A12"), QStringLiteral("АКП-В"),
                                    QStringLiteral("Без модели")}));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because this Q_OBJECT class is declared
// in the .cpp file.
QTEST_MAIN(FormKppTest)
#include "test_form_kpp.moc"

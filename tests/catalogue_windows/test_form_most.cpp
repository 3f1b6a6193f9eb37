// The axle window: the list of axles, the choice filling the working values (an exact
// designation before a longer one; a text naming none changes nothing), the apply with its
// flange type, travels and copies, the recalculation that runs the shaft first, the entry
// with its checks in order, and the suspension information it opens.
#include "binding_check.h"
#include "catalogue_windows/form_most.h"
#include "dialog_recorder.h"
#include "document_fixture.h"
#include "find_control.h"
#include "layout_examples.h"
#include "widgets/numeric_field.h"
#include "widgets/radio_group.h"

#include <QComboBox>
#include <QFile>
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

void addAxle(DocumentBench& bench, const char* name, double lx, double ly, double lz, double v,
             double g) {
    bench.addRow(DatasetId::Query_Most, {{"Obozn_most", std::string(name)},
                                         {"Lx_reduk", lx},
                                         {"Ly_reduk", ly},
                                         {"Lz_reduk", lz},
                                         {"al_v_reduk", v},
                                         {"al_g_reduk", g}});
}

void choose(QComboBox* selector, const QString& text) {
    selector->setEditText(text);
    QCoreApplication::processEvents(); // the choice runs once the selector took the text
}

} // namespace

class FormMostTest : public QObject {
    Q_OBJECT

  private slots:
    // Every input control of the bound page carries a field of the record: a misspelt
    // object name would leave what the engineer types unread.
    void everyInputControlIsBound() {
        DocumentBench bench;
        AxleWindow w(bench.document);
        const fixtures::BindingCheck bound = fixtures::bindingCheck(w);
        QCOMPARE(bound.boundParts, 1);
        QCOMPARE(bound.unbound.join(QStringLiteral(", ")), QString());
    }

    void choiceFillsTheWorkingValues() {
        DocumentBench bench;
        addAxle(bench, "МАЗ-12", 250, 120, 5, 2, 1);
        addAxle(bench, "МАЗ-1", 200, 100, 0, 0, 0);
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        QCOMPARE(child<NumericField>(w, "NE_proboy")->text(), QStringLiteral("65,0"));
        QCOMPARE(child<NumericField>(w, "NE_otboy")->text(), QStringLiteral("85,0"));
        for (int shown = 0; shown < 2; ++shown) {
            w.show();
            w.hide();
        }
        w.show();
        auto* selector = child<QComboBox>(w, "ComboBox_most");
        QCOMPARE(selector->count(), 2);

        choose(selector, QStringLiteral("маз-1"));
        QCOMPARE(bench.layout.axle.NE_Lx_reduk, 200.0); // МАЗ-1, not МАЗ-12
        QVERIFY(bench.layout.axle.ComboBox_most_selected);
        QCOMPARE(child<QLineEdit>(w, "Edit_Obozn_most")->text(), QStringLiteral("МАЗ-1"));
        choose(selector, QStringLiteral("МАЗ-12"));
        QCOMPARE(bench.layout.axle.NE_Ly_reduk, 120.0);
        QCOMPARE(child<NumericField>(w, "NE_al_g_reduk")->text(), QStringLiteral("1,0"));

        // A text that names no axle: nothing chosen, the values stay.
        choose(selector, QStringLiteral("КамАЗ"));
        QVERIFY(!bench.layout.axle.ComboBox_most_selected);
        QCOMPARE(bench.layout.axle.NE_Ly_reduk, 120.0);
        QCOMPARE(child<QLineEdit>(w, "Edit_Obozn_most")->text(), QStringLiteral("МАЗ-12"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // An axle chosen by its first letters is that axle: the record, the main window's copy
    // and the layout file hold its designation, and the selector shows it once left.
    void anAxleChosenByItsFirstLettersIsTheAxlesDesignation() {
        DocumentBench bench;
        addAxle(bench, "МАЗ-5336", 250, 120, 5, 2, 1);
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        w.show();
        auto* selector = child<QComboBox>(w, "ComboBox_most");
        for (const QChar letter : QStringLiteral("маз-5"))
            QTest::sendKeyEvent(QTest::Click, selector->lineEdit(), Qt::Key_unknown,
                                QString(letter), Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(selector->currentText(), QStringLiteral("маз-5"));
        QCOMPARE(bench.layout.axle.ComboBox_most, std::string("МАЗ-5336"));
        QVERIFY(bench.layout.axle.ComboBox_most_selected);
        QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(selector->currentText(), QStringLiteral("МАЗ-5336"));

        w.SpeedButton_primen_mostClick();
        QCOMPARE(bench.layout.inputs.Edit_Most, std::string("МАЗ-5336"));
        const QString file = QString::fromStdString((bench.dir / "м.json").string());
        QVERIFY(bench.document.saveLayout(file).isDone());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY(text.contains("\"МАЗ-5336\""));
        QVERIFY(!QString::fromUtf8(text).contains(QStringLiteral("маз-5")));

        // The axle of an opened layout shows in the selector.
        bench.document.layout().axle.ComboBox_most = "МАЗ-9";
        QVERIFY(bench.document.saveLayout(file).isDone());
        QVERIFY(bench.document.openLayout(file).outcome.isDone());
        QCOMPARE(selector->currentText(), QStringLiteral("МАЗ-9"));
    }

    void applyPlacesTheFlangeAndCopiesToTheMainWindow() {
        DocumentBench bench;
        addAxle(bench, "МАЗ-1", 200, 100, 0, 0, 0);
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        w.show();
        choose(child<QComboBox>(w, "ComboBox_most"), QStringLiteral("МАЗ-1"));
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_primen_most"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(bench.showLayoutCalls, 1);
        const Ishod_dannye& ishod = bench.layout.inputs;
        QCOMPARE(ishod.NE__proboy, 65.0); // the travels the engineer did not change
        QCOMPARE(ishod.NE__otboy, 85.0);
        QCOMPARE(ishod.NE_X_most, 200.0);
        QCOMPARE(ishod.NE_Y_most, 100.0);
        QCOMPARE(ishod.Edit_Most, std::string("МАЗ-1"));
        QCOMPARE(bench.scene[ObjectId::Bango_Flanec].positionVec(), Vec3(0, 100, 0));
        QCOMPARE(bench.scene[ObjectId::Flanec_150_mosta].positionVec().x, 200.0);
        QVERIFY(bench.scene[ObjectId::Flanec_180_mosta].modelPath().empty());

        // The other flange type loads its own flange; the first keeps its model and place,
        // so both are drawn.
        w.show();
        child<RadioGroup>(w, "RadioGroup_Flanec")->setItemIndex(1);
        w.SpeedButton_primen_mostClick();
        QVERIFY(!bench.scene[ObjectId::Flanec_180_mosta].modelPath().empty());
        QVERIFY(!bench.scene[ObjectId::Flanec_150_mosta].modelPath().empty());
        QCOMPARE(bench.scene[ObjectId::Flanec_180_mosta].positionVec().x, 200.0);

        // A typed designation that names no axle: copied, no model touched.
        w.show();
        const auto housing = bench.scene[ObjectId::Most].modelPath();
        choose(child<QComboBox>(w, "ComboBox_most"), QStringLiteral("Нет такого"));
        child<NumericField>(w, "NE_proboy")->setValue(70);
        w.SpeedButton_primen_mostClick();
        QCOMPARE(bench.layout.inputs.Edit_Most, std::string("Нет такого"));
        QCOMPARE(bench.layout.inputs.NE__proboy, 70.0);
        QCOMPARE(bench.scene[ObjectId::Most].modelPath(), housing);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void aMissingModelIsReportedAndTheCopiesStillHappen() {
        DocumentBench bench;
        bench.withMainView(); // reads the files: the program directory has no Modeli/
        addAxle(bench, "МАЗ-1", 200, 100, 0, 0, 0);
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        w.show();
        choose(child<QComboBox>(w, "ComboBox_most"), QStringLiteral("МАЗ-1"));
        w.SpeedButton_primen_mostClick();
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Не смог загрузить.")});
        QCOMPARE(bench.layout.inputs.NE_X_most, 200.0);
        QVERIFY(!w.isVisible());
    }

    // The recalculation runs the shaft first; when the run stops nothing else happens.
    void recalculationRunsTheShaftThenApplies() {
        DocumentBench bench;
        addAxle(bench, "МАЗ-1", 200, 100, 0, 0, 0);
        std::vector<double> bumpAtRun;
        QObject::connect(&bench.document, &LayoutDocument::shaftRun,
                         [&] { bumpAtRun.push_back(bench.layout.inputs.NE__proboy); });
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        w.show();
        choose(child<QComboBox>(w, "ComboBox_most"), QStringLiteral("МАЗ-1"));
        child<NumericField>(w, "NE_proboy")->setValue(90);
        // No fork-flanges chosen: the run stops.
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_pereshitat_most"), Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(bench.layout.inputs.NE__proboy, 0.0); // no apply after a stopped run
        QCOMPARE(bench.showLayoutCalls, 0);

        // Fork-flanges without models of their own: the run goes through.
        const Layout parallel = fixtures::parallelLayout();
        bench.layout.powerUnit = parallel.powerUnit;
        bench.layout.inputs.NE_X = parallel.inputs.NE_X;
        bench.layout.inputs.NE_Y = parallel.inputs.NE_Y;
        bench.layout.forkFlanges = parallel.forkFlanges;
        bench.layout.forkFlanges.Edit_vybor_T_vil_flan_KPP = "Т-200";
        bench.layout.forkFlanges.Edit_vybor_T_vil_most = "Гладкий";
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_pereshitat_most"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The run saw the main window's old travel; the apply after it brings the new one.
        QCOMPARE(bumpAtRun, (std::vector<double>{0, 0}));
        QCOMPARE(bench.layout.inputs.NE__proboy, 90.0);
        QCOMPARE(bench.showLayoutCalls, 2); // the run's results, then the apply's inputs
    }

    void entryChecksInOrderAndTheEntry_data() {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<double>("lx");
        QTest::addColumn<double>("ly");
        QTest::addColumn<double>("lz");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("added");
        QTest::newRow("no designation")
            << "" << 0.0 << 0.0 << 0.0 << QStringList{"Вы не ввели обозначение моста."} << 0;
        QTest::newRow("all lengths 0: three questions, then entered")
            << "М" << 0.0 << 0.0 << 0.0
            << QStringList{"Точно Lx =0?", "Точно Ly =0?", "Точно Lz =0?", "Введено."} << 1;
        QTest::newRow("Lz only") << "М" << 200.0 << -100.0 << 0.0
                                 << QStringList{"Точно Lz =0?", "Введено."} << 1;
        QTest::newRow("a name too long for its column")
            << QString(256, QLatin1Char('M')) << 200.0 << 100.0 << 5.0 << QStringList{} << 0;
        // Said first: no "Точно …=0?" question for a row that cannot be entered.
        QTest::newRow("a name too long, lengths 0")
            << QString(256, QLatin1Char('M')) << 0.0 << 0.0 << 0.0 << QStringList{} << 0;
    }
    void entryChecksInOrderAndTheEntry() {
        QFETCH(QString, designation);
        QFETCH(double, lx);
        QFETCH(double, ly);
        QFETCH(double, lz);
        QFETCH(QStringList, expected);
        QFETCH(int, added);
        DocumentBench bench;
        DialogRecorder dialogs;
        AxleWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        child<QLineEdit>(w, "Edit_Obozn_most")->setText(designation);
        child<NumericField>(w, "NE_Lx_most_vvod")->setValue(lx);
        child<NumericField>(w, "NE_Ly_most_vvod")->setValue(ly);
        child<NumericField>(w, "NE_Lz_most_vvod")->setValue(lz);
        child<NumericField>(w, "NE_al_v_most_vvod")->setValue(2.5);
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton_save_most"), Qt::LeftButton);
        catalogue::Dataset& axles = bench[DatasetId::Query_Most];
        QCOMPARE(axles.recordCount(), added);
        QCOMPARE(axles.state(), catalogue::DatasetState::Browse);
        if (expected.isEmpty()) { // the failure names its reason after the stated lines
            QCOMPARE(dialogs.texts().size(), 1);
            QVERIFY(dialogs.texts().first().startsWith(QStringLiteral("Ввести не удалось.")));
            QVERIFY(dialogs.texts().first().contains(QStringLiteral("слишком длинный")));
            return;
        }
        QCOMPARE(dialogs.texts(), expected);
        if (added) {
            QCOMPARE(axles.readText("Obozn_most"), designation.toStdString());
            QCOMPARE(axles.readNumber("Ly_reduk"), ly);
            QCOMPARE(axles.readNumber("al_v_reduk"), 2.5);
            // A new axle appears in the list the next time the window is shown.
            w.hide();
            w.show();
            QCOMPARE(child<QComboBox>(w, "ComboBox_most")->count(), 1);
        }
    }

    void suspensionInformationOpensWithoutBlocking() {
        DocumentBench bench;
        AxleWindow w(bench.document);
        QWidget suspension;
        w.setSuspensionWindow(&suspension);
        w.show();
        auto* button = child<QToolButton>(w, "Button_Inf_Podveska");
        QCOMPARE(button->toolTip(), QStringLiteral("Информация по ходам подвески"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(suspension.isVisible());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(FormMostTest)
#include "test_form_most.moc"

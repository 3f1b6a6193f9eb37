// The kinematics window on the program's road: enabled once a shaft is computed, the core's
// exact figures beside the panel's, the studied offset and speed kept in the document,
// figures painted by their limits, the out-of-date caption, the pictures saved, and the
// window following every run.
#include "app/form_kinematika.h"
#include "dialog_recorder.h"
#include "layout/kinematics.h"
#include "program_fixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

using namespace cardan;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::Program;

namespace {

QString colourOf(const QLabel* label) {
    return label->styleSheet();
}

} // namespace

class KinematicsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void followsTheComputedShaft() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        KinematicsWindow window(*program.document);
        program.main->attachWindow(MainWindow::WindowCommand::Kinematics, &window);
        auto* command = child<QAction>(*program.main, "N_Kinematika");
        QVERIFY(!command->isEnabled()); // nothing calculated yet
        program.driveToAShaft();
        QVERIFY(command->isEnabled());
        program.menu("N_Kinematika");
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Окно кинематики карданной передачи"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Typing below needs the field's focus, which an inactive window does not give: its
        // refresh would rewrite the field between two keys.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The core's figures of the layout's run, beside the panel's.
        const Layout& layout = program.document->layout();
        const DrivelineAxes axes = drivelineAxes(layout);
        const DrivelineKinematics expected = drivelineKinematics(axes, 3000);
        QCOMPARE(window.kinematics().phaseOptimalDeg, expected.phaseOptimalDeg);
        QCOMPARE(window.kinematics().optimal.equivalentAngleDeg,
                 expected.optimal.equivalentAngleDeg);
        QCOMPARE(window.studiedPhaseDeg(), expected.phaseOptimalDeg);
        QCOMPARE(child<NumericField>(window, "NE_fi_issled")->value(), expected.phaseOptimalDeg);
        QCOMPARE(child<NumericField>(window, "NE_n_vala")->value(), 3000.0);
        const QString angle = child<QLabel>(window, "Label_ugol_KPP")->text();
        QVERIFY2(angle.contains(NumericField::format(expected.jointAnglePowerUnitDeg, 3)) &&
                     angle.contains(NumericField::format(layout.results.NE_brez_KPP, 3)),
                 qPrintable(angle));
        const QString offset = child<QLabel>(window, "Label_fi_opt")->text();
        QVERIFY2(
            offset.contains(QString::fromStdString(phaseDirectionText(expected.phaseOptimalDeg))),
            qPrintable(offset));
        QVERIFY(child<QLabel>(window, "Label_fi_summar")
                    ->text()
                    .contains(NumericField::format(layout.results.NE_fi_summar, 1)));

        // This bus at its optimal offset runs evenly enough, its axle input calm enough, but
        // the shaft itself swings past its limit at 3000 rpm.
        QVERIFY(expected.optimal.unevenness() <= kUnevennessLimit);
        QVERIFY(expected.optimal.outputAccelerationPeakRadS2 <= kOutputAccelerationLimitRadS2);
        QVERIFY(expected.shaftAccelerationPeakRadS2 > kShaftAccelerationLimitRadS2);
        QVERIFY(colourOf(child<QLabel>(window, "Label_U")).contains("#008000"));
        QVERIFY(colourOf(child<QLabel>(window, "Label_uskor_mosta")).contains("#008000"));
        QVERIFY(colourOf(child<QLabel>(window, "Label_uskor_vala")).contains("#ff0000"));

        // The offset typed: the document keeps it, the figures and curves follow; the
        // offset the panel's phase sum gives is far past every limit.
        Program::typeNumber(window, "NE_fi_issled", QStringLiteral("96"));
        QVERIFY(program.document->kinematicsStudy().phaseTyped);
        QCOMPARE(program.document->kinematicsStudy().phaseDeg, 96.0);
        const RevolutionFigures at96 = revolutionFigures(axes, 96, 3000);
        QCOMPARE(window.studied().equivalentAngleDeg, at96.equivalentAngleDeg);
        QVERIFY(colourOf(child<QLabel>(window, "Label_U")).contains("#ff0000"));
        QVERIFY(colourOf(child<QLabel>(window, "Label_uskor_mosta")).contains("#ff0000"));
        const auto* ratio = qobject_cast<QtCharts::QLineSeries*>(
            child<QtCharts::QChartView>(window, "Chart_skorost")->chart()->series().front());
        QCOMPARE(ratio->count(), 361);
        double lowest = 10, highest = 0;
        for (const QPointF& p : ratio->pointsVector()) {
            lowest = std::min(lowest, p.y());
            highest = std::max(highest, p.y());
        }
        QVERIFY(std::abs(highest - at96.speedRatioMax) < 1e-6);
        QVERIFY(std::abs(lowest - at96.speedRatioMin) < 1e-6);

        // A speed that cannot be studied is refused once the field is left; the study stays.
        Program::typeNumber(window, "NE_n_vala", QStringLiteral("0"));
        QTest::keyClick(child<NumericField>(window, "NE_n_vala"), Qt::Key_Return);
        QCOMPARE(program.document->kinematicsStudy().rpm, 3000.0);
        QVERIFY2(dialogs.texts().join(' ').contains(QStringLiteral("Частота вращения вала")),
                 qPrintable(dialogs.texts().join(' ')));
        QCOMPARE(child<NumericField>(window, "NE_n_vala")->value(), 3000.0);
        Program::typeNumber(window, "NE_n_vala", QStringLiteral("1500"));
        QCOMPARE(program.document->kinematicsStudy().rpm, 1500.0);
        QVERIFY(std::abs(window.kinematics().shaftAccelerationPeakRadS2 * 4 -
                         expected.shaftAccelerationPeakRadS2) < 1e-6);
        QVERIFY(colourOf(child<QLabel>(window, "Label_uskor_vala")).contains("#008000"));

        // Back to the optimum: the field shows it again and the document follows it.
        Program::click(window, "Button_fi_opt");
        QVERIFY(!program.document->kinematicsStudy().phaseTyped);
        QCOMPARE(child<NumericField>(window, "NE_fi_issled")->value(), expected.phaseOptimalDeg);

        // Out of date: the caption, the figures grey; a fresh run brings them back.
        window.showOutOfDate(true);
        QVERIFY(window.isShownOutOfDate());
        auto* caption = child<QLabel>(window, "Label_out_of_date");
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(),
                 QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"));
        QVERIFY(colourOf(child<QLabel>(window, "Label_U")).contains("#909090"));
        window.showOutOfDate(false);
        QVERIFY(!caption->isVisible());
        QVERIFY(colourOf(child<QLabel>(window, "Label_U")).contains("#008000"));

        // The pictures, whole.
        QTemporaryDir files;
        const QString png = files.filePath(QStringLiteral("кинематика.png"));
        const QString svg = files.filePath(QStringLiteral("кинематика.svg"));
        QVERIFY(window.savePng(png));
        QVERIFY(window.saveSvg(svg));
        const QImage picture(png);
        QVERIFY(picture.width() >= 900 && picture.height() >= 560);
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QVERIFY(svgFile.readAll().contains("<svg"));
        QVERIFY(!window.savePng(files.filePath(QStringLiteral("нет/папки.png"))));
        QVERIFY(dialogs.texts().join(' ').contains(QStringLiteral("Картинка не сохранена")));

        // Every run refreshes the window: the axle lowered moves the optimum.
        program.document->layout().axle.NE_Ly_reduk -= 60;
        QVERIFY(program.document->runShaft().isDone());
        const DrivelineKinematics after =
            drivelineKinematics(drivelineAxes(program.document->layout()), 1500);
        QCOMPARE(window.kinematics().jointAngleAxleDeg, after.jointAngleAxleDeg);
        QCOMPARE(window.kinematics().phaseOptimalDeg, after.phaseOptimalDeg);
        QVERIFY(after.jointAngleAxleDeg != expected.jointAngleAxleDeg);
    }
};

QTEST_MAIN(KinematicsWindowTest)
#include "test_kinematics_window.moc"

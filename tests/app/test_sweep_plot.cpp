// The suspension sweep window read at a glance: each worst point's label beside its marker,
// clear of every marker and of the other labels; the length axis on round values; the window
// opened centred over the main window; the saved pictures carrying the worst points' line
// and the note on disagreeing travels.
#include "app/form_glavn.h"
#include "app/form_hod_podveski.h"
#include "document/layout_document.h"
#include "layout/scene.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "program_dir_fixture.h"
#include "view3d/scene_view.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

QT_CHARTS_USE_NAMESPACE

using namespace cardan;
using fixtures::ProgramDir;

namespace {

Layout ran(Layout layout) {
    Scene scene;
    const Outcome outcome = runShaftCalculation(layout, scene, "/opt/cardan");
    if (!outcome.isDone())
        qFatal("the test layout does not run: %s", outcome.message.c_str());
    return layout;
}

// Layouts whose worst points lie apart, together at one end of the travel, or all but on
// top of one another.
Layout sweptLayout(int which) {
    Layout layout = which == 0 ? fixtures::parallelLayout() : fixtures::offsetLayout();
    if (which == 2) {
        layout.transferredShaft = {true, "КВ-1290", 1150, 1400};
    } else if (which == 3) { // both units tilted alike: the angles' worst points coincide
        layout.powerUnit.NE_al_v = 4;
        layout.axle.NE_al_v_reduk = 4;
        layout.inputs.NE__proboy = 10;
        layout.inputs.NE__otboy = 10;
    }
    return ran(layout);
}

QChart* chartOf(SuspensionSweepWindow& window) {
    return window.findChild<QChartView*>(QStringLiteral("Chart_hod"))->chart();
}

QString rect(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class SweepPlotTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    // At any size of the window, every label stands inside the plot beside its marker and
    // covers no marker and no other label.
    void worstPointLabelsCoverNothing_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QSize>("size");
        const char* names[] = {"parallel", "offset", "with a shaft", "coinciding angles"};
        for (int layout = 0; layout < 4; ++layout)
            for (const QSize& size : {QSize(1120, 740), QSize(900, 600)})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 px wide")
                                             .arg(QString::fromUtf8(names[layout]))
                                             .arg(size.width())))
                    << layout << size;
    }
    void worstPointLabelsCoverNothing() {
        QFETCH(int, layout);
        QFETCH(QSize, size);
        SuspensionSweepWindow window;
        window.showSweep(sweptLayout(layout));
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        // Shown, and swept anew while open: each time every label stands clear.
        for (int sweep = 0; sweep < 2; ++sweep) {
            if (sweep == 1) {
                window.showSweep(sweptLayout((layout + 1) % 4));
                QCoreApplication::processEvents();
            }
            const std::vector<SuspensionSweepWindow::WorstPointMark> marks =
                window.worstPointMarks();
            QCOMPARE(int(marks.size()), 4);
            const QRectF plot = chartOf(window)->plotArea();
            for (std::size_t i = 0; i < marks.size(); ++i) {
                const auto& mark = marks[i];
                QVERIFY2(
                    plot.contains(mark.label),
                    qPrintable(mark.text + " at " + rect(mark.label) + " outside " + rect(plot)));
                // Beside its own marker, not far off.
                const QPointF from = mark.label.center() - mark.marker.center();
                QVERIFY2(std::hypot(from.x(), from.y()) <
                             4 * mark.label.height() + mark.label.width(),
                         qPrintable(mark.text));
                for (std::size_t j = 0; j < marks.size(); ++j) {
                    QVERIFY2(!mark.label.intersects(marks[j].marker),
                             qPrintable(mark.text + " covers the marker of " + marks[j].text));
                    if (j != i)
                        QVERIFY2(!mark.label.intersects(marks[j].label),
                                 qPrintable(mark.text + " covers " + marks[j].text));
                }
            }
        }
    }

    // The length axis ticks on round values: a step of 1, 2 or 5 times a power of ten,
    // every tick a whole number of steps, the swept lengths inside its range.
    void theLengthAxisTicksOnRoundValues() {
        for (int layout = 0; layout < 4; ++layout) {
            SuspensionSweepWindow window;
            window.showSweep(sweptLayout(layout));
            QValueAxis* length = nullptr;
            for (QAbstractAxis* axis : chartOf(window)->axes(Qt::Vertical))
                if (axis->titleText().startsWith(QStringLiteral("Длина")))
                    length = qobject_cast<QValueAxis*>(axis);
            QVERIFY(length);
            QCOMPARE(length->tickType(), QValueAxis::TicksFixed);
            const double step = (length->max() - length->min()) / (length->tickCount() - 1);
            const double power = std::pow(10.0, std::floor(std::log10(step)));
            const double mantissa = step / power;
            const QString shown = QStringLiteral("%1..%2 in %3 ticks")
                                      .arg(length->min())
                                      .arg(length->max())
                                      .arg(length->tickCount());
            QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                         std::abs(mantissa - 5) < 1e-9,
                     qPrintable(shown));
            QVERIFY2(std::abs(length->min() / step - std::round(length->min() / step)) < 1e-9,
                     qPrintable(shown));
            QVERIFY2(length->tickCount() >= 3 && length->tickCount() <= 11, qPrintable(shown));
            for (const ShaftAtTravel& row : window.rows())
                QVERIFY(row.lengthFlangesMm >= length->min() &&
                        row.lengthFlangesMm <= length->max());
        }
    }

    // The command opens the window centred over the main window, wherever that stands; a
    // window already open stays where the engineer put it.
    void opensCentredOverTheMainWindow() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        document.layout() = sweptLayout(1);
        MainWindow main(document);
        main.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        for (const QRect& place : {QRect(0, 0, 1400, 1000), QRect(400, 60, 1300, 900)}) {
            main.setGeometry(place);
            QCoreApplication::processEvents();
            main.N_Hod_podveskiClick();
            SuspensionSweepWindow* sweep = main.sweepWindow();
            QVERIFY(QTest::qWaitForWindowExposed(sweep));
            const QPoint off = sweep->frameGeometry().center() - main.frameGeometry().center();
            QVERIFY2(off.manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1, %2 off the centre").arg(off.x()).arg(off.y())));

            sweep->move(sweep->pos() + QPoint(50, 30));
            QCoreApplication::processEvents();
            const QPoint moved = sweep->pos();
            main.N_Hod_podveskiClick();
            QCOMPARE(sweep->pos(), moved);
            sweep->hide();
        }
    }

    // What the window says under the plot goes into both saved pictures: the worst points'
    // line and, when the axle window's travels differ, the note.
    void savedPicturesCarryTheWorstPointsAndTheNote() {
        Layout layout = sweptLayout(1);
        layout.axle.NE_proboy = layout.inputs.NE__proboy + 25;
        SuspensionSweepWindow window;
        window.showSweep(layout);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.worstPointsText().startsWith(QStringLiteral("Наихудшие точки:")));

        QTemporaryDir files;
        const QString png = files.filePath(QStringLiteral("hod.png"));
        const QString svg = files.filePath(QStringLiteral("hod.svg"));
        QVERIFY(window.savePng(png));
        QVERIFY(window.saveSvg(svg));

        // Under the plot: dark letters of the worst points' line, brown ones of the note.
        const QImage saved = QImage(png).convertToFormat(QImage::Format_RGB32);
        auto* view = window.findChild<QChartView*>(QStringLiteral("Chart_hod"));
        const int plotBottom = int(std::lround(view->height() * view->devicePixelRatioF()));
        QVERIFY2(saved.height() > plotBottom + 20, qPrintable(QString::number(saved.height())));
        int dark = 0, brown = 0;
        for (int y = plotBottom; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x) {
                const QColor c = saved.pixelColor(x, y);
                if (qGray(c.rgb()) < 80)
                    ++dark;
                if (std::abs(c.red() - 0xa0) + std::abs(c.green() - 0x50) + c.blue() < 60)
                    ++brown;
            }
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
        QVERIFY2(brown > 100, qPrintable(QString::number(brown)));

        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("Наихудшие точки:")));
        QVERIFY(text.contains(QStringLiteral("Ход построен по величинам")));
    }
};

QTEST_MAIN(SweepPlotTest)
#include "test_sweep_plot.moc"

// Figures of the kinematics window (run under xvfb-run, as the window tests): a change of the
// studied fork offset, from the document's study through the new revolution to both plots
// painted, against one frame of 16 ms; beside it the recomputation alone and the whole
// refresh a shaft run causes.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_kinematics_window
#include "app/form_kinematika.h"
#include "document/layout_document.h"
#include "layout/kinematics.h"
#include "layout/shaft.h"
#include "layout_examples.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace cardan;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this process, milliseconds: what the work costs whatever else the
// machine runs beside it.
double processorMilliseconds() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// The median and the slowest of the timings, and the mean processor time, milliseconds.
void print(const char* what, std::vector<double> times, double processor, const char* floor) {
    const double mean = processor / double(times.size());
    std::sort(times.begin(), times.end());
    std::printf("%-56s median %6.2f ms, slowest %6.2f ms, processor %5.2f ms  %s\n", what,
                times[times.size() / 2], times.back(), mean, floor);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir programDir;
    LayoutDocument document(programDir.path().toStdString());

    // The layout with offsets, computed by the core.
    Layout& layout = document.layout();
    layout = fixtures::offsetLayout();
    Scene scene;
    if (!runShaftCalculation(layout, scene, {}).isDone()) {
        std::fprintf(stderr, "the benchmark layout does not pass the calculation\n");
        return 1;
    }

    KinematicsWindow window(document);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    auto* ratio = window.findChild<QtCharts::QChartView*>(QStringLiteral("Chart_skorost"));
    auto* accelerations =
        window.findChild<QtCharts::QChartView*>(QStringLiteral("Chart_uskorenie"));
    const auto paint = [&] {
        ratio->viewport()->repaint();
        accelerations->viewport()->repaint();
    };
    paint();

    const int changes = 120;
    std::vector<double> whole, recompute, refresh;
    double processor = processorMilliseconds();
    for (int i = 0; i < changes; ++i) {
        const auto start = Clock::now();
        // As the field does: the document takes the offset and tells the window.
        (void)document.setKinematicsStudy({true, 1.5 * i, 3000});
        paint();
        whole.push_back(millisecondsSince(start));
    }
    const double wholeProcessor = processorMilliseconds() - processor;
    processor = processorMilliseconds();
    for (int i = 0; i < changes; ++i) {
        const auto start = Clock::now();
        window.replot();
        recompute.push_back(millisecondsSince(start));
    }
    const double recomputeProcessor = processorMilliseconds() - processor;
    processor = processorMilliseconds();
    for (int i = 0; i < changes / 4; ++i) {
        const auto start = Clock::now();
        window.refresh();
        paint();
        refresh.push_back(millisecondsSince(start));
    }
    const double refreshProcessor = processorMilliseconds() - processor;
    print("offset changed: recomputed and both plots painted", whole, wholeProcessor,
          "(one frame: 16 ms)");
    print("offset changed: recomputed, curves replaced, not painted", recompute, recomputeProcessor,
          "");
    print("after a shaft run: everything again and painted", refresh, refreshProcessor, "");
    std::printf("(the processor time counts this process alone; the wall time also what else "
                "the machine runs)\n");
    return 0;
}

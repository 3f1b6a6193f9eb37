// Start-up figures of the program: the time from the start of main() to the main window
// shown and painted (the splash's three seconds are not waited for), and the time of the
// connect sequence on an empty catalogue until the 3D view is on the screen. Each run is
// a fresh process, as a real start is.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup [runs]
#include "app/application.h"
#include "app/form_glavn.h"
#include "catalogue/catalogue.h"
#include "view3d/scene_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Waits until the window is on the screen and has been painted once.
void waitShown(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    QCoreApplication::processEvents();
}

// One start: prints "<ms to main window> <ms to connected>" on standard output.
int measureOnce(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    cardan::view3d::SceneView::setDefaultSurfaceFormat();
    cardan::GuardedApplication application(argc, argv);
    // The catalogue is installed before a real start: its making is not counted.
    QElapsedTimer installing;
    installing.start();
    QTemporaryDir program;
    QDir::setCurrent(program.path());
    if (!cardan::catalogue::createCatalogue(program.path().toStdString()).ok())
        return 1;
    const qint64 installMs = installing.elapsed();
    cardan::startUp();
    waitShown(*cardan::Form_Glavn);
    const qint64 shownMs = clock.elapsed() - installMs;

    QElapsedTimer connecting;
    connecting.start();
    cardan::Form_Glavn->SpeedButtonПодключитьсяClick();
    if (!cardan::Form_Glavn->isConnected())
        return 1;
    QCoreApplication::processEvents();
    const qint64 connectedMs = connecting.elapsed();
    std::printf("%lld %lld\n", static_cast<long long>(shownMs),
                static_cast<long long>(connectedMs));
    cardan::Form_Glavn->close();
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--once")
        return measureOnce(argc, argv);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> shown, connected;
    for (int i = 0; i < runs; ++i) {
        QProcess run;
        run.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--once")});
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed: %s\n", i + 1,
                         run.readAllStandardError().constData());
            return 1;
        }
        double a = 0, b = 0;
        if (std::sscanf(run.readAllStandardOutput().constData(), "%lf %lf", &a, &b) != 2)
            return 1;
        shown.push_back(a);
        connected.push_back(b);
    }
    std::printf("start-up to main window shown (splash excluded), %d runs: median %.0f ms, "
                "min %.0f ms, max %.0f ms\n",
                runs, median(shown), *std::min_element(shown.begin(), shown.end()),
                *std::max_element(shown.begin(), shown.end()));
    std::printf("connect on an empty catalogue to 3D view shown: median %.0f ms, min %.0f ms, "
                "max %.0f ms\n",
                median(connected), *std::min_element(connected.begin(), connected.end()),
                *std::max_element(connected.begin(), connected.end()));
    return 0;
}

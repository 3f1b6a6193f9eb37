// Start-up figures of the program: the time from starting the program's process to its main
// window shown and painted (loading the libraries counted, the splash's three seconds not
// waited for), beside two floors started the same way: a minimal Qt program showing an
// empty main window, and the same linked with every library the program links; the time
// until the windows behind the splash are made too; and the time of the connect sequence
// on an empty catalogue until the 3D view is on the screen.
// Each run is a fresh process, as a real start is; the three starts are taken in turn.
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
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kShownLine[] = "main window shown";
constexpr char kMadeLine[] = "every window made";
constexpr char kConnectedLine[] = "connected in";

// Waits until the window is on the screen and has been painted once: its exposure is
// painted as it is handled. One turn of the message loop at a time, so that nothing the
// program leaves for after its first picture is counted in it.
void waitShown(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
}

// The program's start in a child process, run in a program directory that already holds the
// catalogue: says when the main window is shown, then how long connecting took.
int runProgramOnce(int argc, char** argv) {
    cardan::enableHighDpiScaling(); // as the program's main does
    cardan::view3d::SceneView::setDefaultSurfaceFormat();
    cardan::GuardedApplication application(argc, argv);
    cardan::ProgramWindows& program = cardan::startUp();
    cardan::MainWindow& mainWindow = program.main();
    waitShown(mainWindow);
    std::printf("%s\n", kShownLine);
    std::fflush(stdout);
    while (!program.remainingWindowsMade())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%s\n", kMadeLine);
    std::fflush(stdout);

    QElapsedTimer connecting;
    connecting.start();
    mainWindow.SpeedButtonПодключитьсяClick();
    if (!mainWindow.isConnected())
        return 1;
    QCoreApplication::processEvents();
    std::printf("%s %lld\n", kConnectedLine, static_cast<long long>(connecting.elapsed()));
    std::fflush(stdout);
    mainWindow.close();
    return 0;
}

struct Run {
    double shownMs = 0;
    double madeMs = 0; // every window made
    double connectedMs = 0;
};

// One start timed from QProcess::start to the child's line that its main window is shown.
// With `connects` false, the child (a floor) only says that its main window is shown.
std::optional<Run> measureOnce(const QString& program, bool connects = true) {
    // The catalogue is installed before a real start: its making is not counted.
    QTemporaryDir programDir;
    if (!cardan::catalogue::createCatalogue(programDir.path().toStdString()).ok())
        return std::nullopt;
    QProcess child;
    child.setWorkingDirectory(programDir.path());
    QElapsedTimer clock;
    clock.start();
    child.start(program, {QStringLiteral("--once")});

    Run run;
    bool shown = false, connected = !connects;
    while (!(shown && connected) && child.waitForReadyRead(60000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == kShownLine) {
                run.shownMs = double(clock.elapsed());
                shown = true;
            } else if (line == kMadeLine) {
                run.madeMs = double(clock.elapsed());
            } else if (line.startsWith(kConnectedLine)) {
                run.connectedMs = line.mid(int(sizeof kConnectedLine)).toDouble();
                connected = true;
            }
        }
    }
    if (!child.waitForFinished(60000) || child.exitCode() != 0 || !shown || !connected) {
        std::fprintf(stderr, "the program did not start and connect: %s\n",
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printFigures(const char* what, const std::vector<double>& ms) {
    std::printf("%s, %zu runs: median %.0f ms, min %.0f ms, max %.0f ms\n", what, ms.size(),
                median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--once")
        return runProgramOnce(argc, argv);

    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> shown, made, connected, qtFloor, libsFloor;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run = measureOnce(QCoreApplication::applicationFilePath());
        const std::optional<Run> qt = measureOnce(QStringLiteral(CARDAN_QT_FLOOR), false);
        const std::optional<Run> libs = measureOnce(QStringLiteral(CARDAN_LIBS_FLOOR), false);
        if (!run || !qt || !libs)
            return 1;
        shown.push_back(run->shownMs);
        made.push_back(run->madeMs);
        connected.push_back(run->connectedMs);
        qtFloor.push_back(qt->shownMs);
        libsFloor.push_back(libs->shownMs);
    }
    printFigures("process start to main window shown (splash excluded)", shown);
    printFigures("process start to every window made (behind the splash)", made);
    printFigures("a minimal Qt program to its empty main window shown", qtFloor);
    printFigures("the same with every library of the program loaded", libsFloor);
    printFigures("connect on an empty catalogue to 3D view shown", connected);
    std::printf("startup main_window_ms=%.0f qt_floor_ms=%.0f libs_floor_ms=%.0f\n", median(shown),
                median(qtFloor), median(libsFloor));
    return 0;
}

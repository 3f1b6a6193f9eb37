// The start-up figures' floors: an empty main window shown and painted, with the program's
// high-DPI set-up, and nothing else; of the size the program's main window opens at and
// shown as it is, since a larger window takes longer to paint. Built twice: with Qt Widgets
// alone, and linked with every library the program links, so that loading them is counted
// as in the program.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1372, 918); // as the program's main window opens on a 96 dpi screen
    window.showMaximized();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    std::printf("main window shown\n");
    std::fflush(stdout);
    return 0;
}

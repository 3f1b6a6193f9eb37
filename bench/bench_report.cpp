// The time to write the layout report of examples/city_bus.json, PDF and Word, beside the
// time to compute the layout and to render one frame of its 3D view off screen (at the
// view's size and at the report's print resolution). The report's time includes the 3D
// picture, the scheme and the sweep plot, all drawn anew for every report.
#include "layout/view.h"
#include "layout_json.h"
#include "layout_report/layout_report.h"
#include "view3d/scene_picture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Mean milliseconds of `runs` calls after one to warm up.
double meanMs(int runs, const std::function<void()>& work) {
    // The first call is not timed, so one-off costs such as first-time initialisation stay out of
    // the mean.
    work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           runs;
}

} // namespace

int main(int argc, char** argv) {
    using namespace cardan;
    // Falls back to the offscreen platform only when no display is set; like the platform choice
    // itself, this must happen before QApplication is built.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    std::ifstream in(CARDAN_EXAMPLES_DIR "/city_bus.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    LayoutFile file;
    if (!readLayoutFile(text, file).isDone()) {
        std::fprintf(stderr, "examples/city_bus.json is not read\n");
        return 1;
    }
    Layout layout;
    Scene scene;
    // Each of the 200 runs gets a fresh Scene, so objects do not pile up across runs; the results
    // are discarded and only the time is kept.
    const double computeMs = meanMs(200, [&] {
        Scene fresh;
        (void)computeLayoutFile(file, layout, fresh);
    });
    // Computes once more into the kept `scene`, which the frames and the reports below draw from.
    if (!computeLayoutFile(file, layout, scene).isDone()) {
        std::fprintf(stderr, "examples/city_bus.json does not compute\n");
        return 1;
    }
    show3DView(scene[ObjectId::Scena]);
    centreOnShaft(scene);
    const Camera camera;
    const QSize view(kViewPictureWidthPx, kViewPictureHeightPx);
    // When off-screen rendering is unavailable, both frame times stay 0 and the ratios printed at
    // the end are 0 as well.
    const bool drawn = view3d::offScreenRenderingAvailable();
    const double frameMs =
        drawn ? meanMs(10, [&] { (void)view3d::renderScenePicture(scene, camera, view, 1); }) : 0;
    const double printFrameMs = drawn ? meanMs(10,
                                               [&] {
                                                   (void)view3d::renderScenePicture(
                                                       scene, camera, view, kViewPicturePixelRatio);
                                               })
                                      : 0;

    QTemporaryDir folder;
    // Every report renders its own print-resolution picture, so each report's time includes at
    // least one print frame.
    const auto writeReport = [&](const QString& name) {
        ReportSources sources;
        sources.layoutFileName = QStringLiteral("city_bus.json");
        sources.notes = file.notes;
        sources.kinematics = file.kinematics;
        sources.date = QDate::currentDate();
        sources.viewPicture =
            view3d::renderScenePicture(scene, camera, view, kViewPicturePixelRatio);
        if (!writeLayoutReport(buildLayoutReport(layout, sources), folder.filePath(name)).isDone())
            std::fprintf(stderr, "the report was not written\n");
    };
    // Each run writes over the same file, so the sizes printed below are those of the last report
    // written.
    const double pdfMs = meanMs(5, [&] { writeReport(QStringLiteral("city_bus.pdf")); });
    const double docxMs = meanMs(5, [&] { writeReport(QStringLiteral("city_bus.docx")); });

    std::printf("layout computed (examples/city_bus.json): %.3f ms\n", computeMs);
    if (drawn)
        std::printf("one 3D frame off screen: %.1f ms at %dx%d, %.1f ms at print resolution "
                    "(x%.1f)\n",
                    frameMs, view.width(), view.height(), printFrameMs, kViewPicturePixelRatio);
    else
        std::printf("one 3D frame off screen: not drawn, no display (run under xvfb-run)\n");
    // Sizes are in KB (bytes / 1024); the last two figures express each report's time in print
    // frames, e.g. 300 ms against a 60 ms frame gives 5.0.
    std::printf("layout report written: PDF %.0f ms (%.0f KB), Word %.0f ms (%.0f KB); "
                "%.1f and %.1f print frames' worth\n",
                pdfMs, QFile(folder.filePath(QStringLiteral("city_bus.pdf"))).size() / 1024.0,
                docxMs, QFile(folder.filePath(QStringLiteral("city_bus.docx"))).size() / 1024.0,
                drawn ? pdfMs / printFrameMs : 0.0, drawn ? docxMs / printFrameMs : 0.0);
    return 0;
}

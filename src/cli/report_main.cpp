// cardan-calc-report, started by `cardan-calc report LAYOUT.json OUT.pdf|OUT.docx`: the
// layout report from a layout file without a screen. The layout is computed as the
// calculator computes it; the sweep plot is drawn off screen, and the 3D view where the
// renderer finds a display (a virtual one serves), otherwise a note stands in its place.
#include "layout/view.h"
#include "layout_json.h"
#include "layout_report/layout_report.h"
#include "view3d/scene_picture.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Использование: cardan-calc report КОМПОНОВКА.json ОТЧЁТ.pdf|ОТЧЁТ.docx\n"
    "  КОМПОНОВКА.json  файл компоновки (или - для стандартного ввода)\n"
    "  ОТЧЁТ         файл отчёта: PDF (.pdf) или Word (.docx)\n";

int fail(const std::string& message) {
    std::cerr << "cardan-calc: " << message << "\n";
    return kExitBadInput;
}

bool readInput(const std::string& file, std::string& text, std::string& error) {
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error = "«" + file + "» — папка, а не файл компоновки.";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "не удалось открыть файл «" + file + "».";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        error = "не удалось прочитать файл «" + file + "».";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    const std::string file = argv[1];
    const std::string target = argv[2];
    const QString extension = QFileInfo(QString::fromStdString(target)).suffix().toLower();
    if (extension != QLatin1String("pdf") && extension != QLatin1String("docx"))
        return fail("файл отчёта «" + target + "» должен быть PDF (.pdf) или Word (.docx).");

    std::string text, error;
    if (!readInput(file, text, error))
        return fail(error);
    cardan::LayoutFile layoutFile;
    if (const cardan::Outcome read = cardan::readLayoutFile(text, layoutFile); !read.isDone())
        return fail((file == "-" ? std::string() : file + ": ") + read.message);
    cardan::Layout layout;
    cardan::Scene scene;
    if (const cardan::Outcome run = cardan::computeLayoutFile(layoutFile, layout, scene);
        !run.isDone())
        return fail("отчёт не составлен, файл «" + target + "» не записан: " + run.message);

    // Qt draws the pages and the plot without a screen; the renderer of the 3D view asks
    // for a display of its own.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    cardan::ReportSources sources;
    sources.layoutFileName =
        file == "-" ? QString() : QFileInfo(QString::fromStdString(file)).fileName();
    sources.notes = layoutFile.notes;
    sources.kinematics = layoutFile.kinematics;
    sources.date = QDate::currentDate();
    cardan::show3DView(scene[cardan::ObjectId::Scena]);
    cardan::centreOnShaft(scene);
    const cardan::Camera camera;
    sources.viewPicture = cardan::view3d::renderScenePicture(
        scene, camera, QSize(cardan::kViewPictureWidthPx, cardan::kViewPictureHeightPx),
        cardan::kViewPicturePixelRatio);
    const cardan::LayoutReport report = cardan::buildLayoutReport(layout, sources);
    if (const cardan::Outcome written =
            cardan::writeLayoutReport(report, QString::fromStdString(target));
        !written.isDone())
        return fail(written.message);
    return 0;
}

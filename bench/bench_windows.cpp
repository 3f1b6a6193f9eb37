// Figures of the power-unit window (run under xvfb-run, as the window tests): choosing a power
// unit whose model is a binary STL of 1 000 000 triangles, beside its floor of writing the
// same bytes to a file and loading that file into a preview; and its selector list over
// 10 000 power units, built from empty and updated with nothing changed, beside the floor of
// reading every row's designation.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_windows [choices]
#include "catalogue/catalogue.h"
#include "catalogue_widgets/selector_list.h"
#include "catalogue_windows/form_kpp.h"
#include "document/layout_document.h"
#include "layout/records.h"
#include "layout/scene.h"
#include "view3d/preview_view.h"
#include "view3d/scene_view.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cardan;
using catalogue::DatasetId;
namespace fs = std::filesystem;

namespace {

constexpr int kTriangles = 1'000'000;
constexpr int kRows = 10'000;
constexpr int kListRuns = 9;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_windows: %s\n", what.c_str());
    std::exit(1);
}

void check(const catalogue::Status& status, const char* what) {
    if (!status.ok())
        fail(std::string(what) + ": " + status.message());
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One line of figures, its label padded so that the columns line up.
void printFigures(const char* label, const std::vector<double>& ms) {
    std::printf("  %-44s median %8.2f ms, min %8.2f ms, max %8.2f ms\n", label, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

void printRatio(const char* label, double ratio) {
    std::printf("  %-44s %8.2f\n", label, ratio);
}

void putFloat(catalogue::Bytes& out, float v) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// A wavy sheet of `across` x `along` quads, two triangles each, as binary STL: at full size
// a stand-in for a finely tessellated gearbox casting.
catalogue::Bytes sheetStl(int across, int along) {
    const std::uint32_t count = 2u * std::uint32_t(across) * std::uint32_t(along);
    catalogue::Bytes out(80, ' ');
    out.reserve(84 + 50 * std::size_t(count));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((count >> (8 * i)) & 0xFF));
    auto at = [](int i, int j) {
        return std::array<float, 3>{float(i), float(j),
                                    float(20 * std::sin(i * 0.05) * std::cos(j * 0.07))};
    };
    auto facet = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
        for (int k = 0; k < 3; ++k)
            putFloat(out, 0);
        for (const auto& p : {a, b, c})
            for (float v : p)
                putFloat(out, v);
        out.push_back(0);
        out.push_back(0);
    };
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j) {
            facet(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            facet(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return out;
}

void writeBytes(const fs::path& file, const catalogue::Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        fail("cannot write " + file.string());
}

// The layout document of the power-unit window, over a catalogue in a program directory of
// its own.
struct Bench {
    Bench() {
        check(catalogue::createCatalogue(programDir), "create the catalogue");
        check(store.connect(), "connect");
    }

    QTemporaryDir dir;
    fs::path programDir = dir.path().toStdString();
    LayoutDocument document{programDir};
    catalogue::Catalogue& store = document.catalogue();
};

void writePowerUnit(catalogue::Dataset& kpp, const std::string& designation, double length,
                    const catalogue::Bytes& model) {
    check(kpp.append(), "append");
    check(kpp.writeText("Obozn", designation), "write");
    check(kpp.writeNumber("L", length), "write");
    check(kpp.writeText("Flanec", "T-150"), "write");
    check(kpp.writeText("SAE", "SAE 1"), "write");
    check(kpp.writeText("Opisanie", "Коробка передач " + designation), "write");
    if (!model.empty()) {
        check(kpp.storeModel("3D", model), "store the model");
        check(kpp.writeText("Rashirenie", "stl"), "write");
    }
    check(kpp.post(), "post");
}

// On the screen and painted once, as the engineer sees it before choosing.
void waitShown(QWidget& widget) {
    widget.show();
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    widget.repaint();
    QCoreApplication::processEvents();
}

QComboBox& powerUnitSelector(PowerUnitWindow& window) {
    auto* selector = window.findChild<QComboBox*>(QStringLiteral("ComboBox_KPP"));
    if (!selector)
        fail("no ComboBox_KPP");
    return *selector;
}

// 1. One choice of the large power unit, against writing its bytes and loading them.
void choiceFigures(int choices) {
    Bench bench;
    catalogue::Dataset& kpp = bench.store[DatasetId::Query_KPP];
    const catalogue::Bytes large = sheetStl(1000, kTriangles / 2000);
    const catalogue::Bytes small = sheetStl(2, 3);
    const QString largeUnit = QStringLiteral("ГМП-1М"), smallUnit = QStringLiteral("КПП-12");
    writePowerUnit(kpp, largeUnit.toStdString(), 980, large);
    writePowerUnit(kpp, smallUnit.toStdString(), 700, small);
    writePowerUnit(kpp, "КПП-16", 720, sheetStl(4, 3));
    writePowerUnit(kpp, "ЭД-200", 450, {});

    PowerUnitWindow window(bench.document);
    waitShown(window);
    QComboBox& selector = powerUnitSelector(window);
    // The floor's own preview, the size of the window's and on the screen as well.
    view3d::PreviewView floorView;
    floorView.setFixedSize(window.preview().size());
    waitShown(floorView);

    const fs::path temp = bench.programDir / "Temp";
    fs::create_directories(temp);
    const fs::path floorFile = temp / "floor.stl", smallFile = temp / "small.stl";
    writeBytes(smallFile, small);

    // The handler runs here, once, where it is timed; the selector's queued reaction is kept
    // out by blocking its signals while the text is set.
    auto choose = [&](const QString& designation, std::size_t faces) {
        {
            const QSignalBlocker quiet(selector);
            selector.setEditText(designation);
        }
        const auto start = std::chrono::steady_clock::now();
        window.ComboBox_KPPChange();
        const double ms = msSince(start);
        if (window.preview().meshFaceCount(view3d::PreviewObject::GMP) != faces)
            fail("the choice of " + designation.toStdString() + " did not load its model");
        QCoreApplication::processEvents(); // the preview draws what was chosen
        return ms;
    };
    // The same two steps without the catalogue and the window: the bytes into a new file,
    // the file into a preview. The small model goes in between, as the choices alternate.
    auto writeAndLoad = [&] {
        const auto start = std::chrono::steady_clock::now();
        writeBytes(floorFile, large);
        if (const Outcome loaded = floorView.loadMesh(view3d::PreviewObject::GMP, floorFile);
            !loaded.isDone())
            fail(loaded.message);
        const double ms = msSince(start);
        fs::remove(floorFile);
        if (const Outcome loaded = floorView.loadMesh(view3d::PreviewObject::GMP, smallFile);
            !loaded.isDone())
            fail(loaded.message);
        QCoreApplication::processEvents();
        return ms;
    };

    // A first round of each, not counted: the readers' and the drawing's first use.
    choose(smallUnit, 12);
    choose(largeUnit, kTriangles);
    writeAndLoad();
    // Which of the two goes first changes every round, so that what one leaves behind (freed
    // memory, a picture still to draw) weighs on both alike.
    std::vector<double> choice, floorMs;
    for (int round = 0; round < choices; ++round) {
        if (round % 2 == 1)
            floorMs.push_back(writeAndLoad());
        choose(smallUnit, 12);
        choice.push_back(choose(largeUnit, kTriangles));
        if (round % 2 == 0)
            floorMs.push_back(writeAndLoad());
    }
    if (fs::exists(temp / (largeUnit.toStdString() + ".stl")))
        fail("the written-out model was not removed");

    std::printf("Power-unit choice, %d-triangle binary STL (%.1f MB), %d choices, window shown\n",
                kTriangles, large.size() / 1e6, choices);
    printFigures("choice (locate + write-out + load + memo):", choice);
    printFigures("floor (write the same bytes + loadMesh):", floorMs);
    printRatio("ratio choice / floor (medians):", median(choice) / median(floorMs));
}

// 2. The selector list over 10 000 rows, against reading the designations alone.
void selectorFigures() {
    Bench bench;
    catalogue::Dataset& kpp = bench.store[DatasetId::Query_KPP];
    // One transaction around all the posts: each post alone is a durable transaction of its
    // own, a full sync for every row.
    const auto fillStart = std::chrono::steady_clock::now();
    check(bench.store.database().execute("BEGIN"), "begin");
    for (int i = 0; i < kRows; ++i) {
        char designation[32];
        std::snprintf(designation, sizeof designation, "КПП-%05d", i);
        writePowerUnit(kpp, designation, 500 + i % 500, {});
    }
    check(bench.store.database().execute("COMMIT"), "commit");
    const double fillMs = msSince(fillStart);

    PowerUnitWindow window(bench.document);
    waitShown(window); // showing it builds the list once
    QComboBox& selector = powerUnitSelector(window);
    if (selector.count() != kRows)
        fail("the list has " + std::to_string(selector.count()) + " entries");

    const QString typed = QStringLiteral("КПП-05");
    const int column = kpp.fieldIndex("Obozn");
    std::vector<double> build, unchanged, floorMs;
    for (int run = 0; run < kListRuns; ++run) {
        {
            const QSignalBlocker quiet(selector);
            selector.clear();
            selector.setEditText(typed);
        }
        QCoreApplication::processEvents();

        auto start = std::chrono::steady_clock::now();
        catalogue::updateSelectorList(selector, kpp, "Obozn");
        build.push_back(msSince(start));
        if (selector.count() != kRows || selector.currentText() != typed)
            fail("the list was not built");
        QCoreApplication::processEvents();

        start = std::chrono::steady_clock::now();
        catalogue::updateSelectorList(selector, kpp, "Obozn");
        unchanged.push_back(msSince(start));
        QCoreApplication::processEvents();

        start = std::chrono::steady_clock::now();
        QStringList texts;
        texts.reserve(kpp.recordCount());
        for (int row = 0; row < kpp.recordCount(); ++row)
            texts << QString::fromStdString(kpp.text(row, column));
        floorMs.push_back(msSince(start));
        if (texts.size() != kRows || texts.back() != selector.itemText(kRows - 1))
            fail("the designations read differ from the list");
    }

    std::printf("Selector list, %d power units (entered in one transaction in %.0f ms), %d runs\n",
                kRows, fillMs, kListRuns);
    printFigures("first build from empty:", build);
    printFigures("update, nothing changed:", unchanged);
    printFigures("floor (Dataset::text of every row):", floorMs);
    printRatio("ratio first build / floor (medians):", median(build) / median(floorMs));
    printRatio("ratio unchanged update / floor (medians):", median(unchanged) / median(floorMs));
}

} // namespace

int main(int argc, char** argv) {
    view3d::SceneView::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    const int choices = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    choiceFigures(choices);
    selectorFigures();
    return 0;
}

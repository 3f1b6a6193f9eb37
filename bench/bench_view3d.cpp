// Figures of the 3D view (run under xvfb-run, as the window tests), each beside its floor or
// peer in the same run: binary STLs of 1 000 000 and 10 000 000 triangles read by the
// program's own reader, by VTK's merging reader, and merely as bytes (into a fresh buffer,
// and streamed through one reused megabyte as the reader takes them; and streamed while
// writing arrays of the size the reader's model holds into fresh memory, the costs no
// reader of this machine escapes), each reading in a fresh process of its own, started on
// free memory the system holds (see warmFreeMemory); turning the view with the smaller
// shown at 1280x720 with and without the stand-in; the memory it takes shown, beside the
// process before loading it; the animation of the whole layout beside the view with no
// model.
//   bench_view3d --readings   only the reading figures (no display needed)
#include "layout/animation.h"
#include "main_scene.h"
#include "view3d/corner_table.h"
#include "view3d/model_geometry.h"
#include "view3d/view_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace cardan;

namespace {

// A torus of 1000 x 500 quads, two triangles each, written facet by facet: a closed mesh
// of 1 000 000 triangles on 500 000 corners, as a finely tessellated casting comes from CAD.
// The large one is 2000 x 2500 quads: 10 000 000 triangles.
constexpr int kAround = 1000, kAlong = 500;
constexpr int kTriangles = 2 * kAround * kAlong;
constexpr int kLargeAround = 2000, kLargeAlong = 2500;
constexpr int kLargeTriangles = 2 * kLargeAround * kLargeAlong;
constexpr int kReadingRounds = 5, kLargeReadingRounds = 5;
constexpr double kPi = 3.14159265358979323846;

void writeBigStl(const std::filesystem::path& file, int around = kAround, int along = kAlong) {
    std::ofstream out(file, std::ios::binary);
    char header[80] = "bench torus";
    out.write(header, sizeof header);
    const std::uint32_t count = 2 * around * along;
    out.write(reinterpret_cast<const char*>(&count), 4);
    auto corner = [around, along](int i, int j, float* at) {
        const double u = 2 * kPi * (i % around) / around, v = 2 * kPi * (j % along) / along;
        const double ring = 1000 + 400 * std::cos(u);
        at[0] = float(ring * std::cos(v));
        at[1] = float(ring * std::sin(v));
        at[2] = float(400 * std::sin(u));
    };
    char facet[50] = {};
    auto put = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        float xyz[9];
        corner(i0, j0, xyz);
        corner(i1, j1, xyz + 3);
        corner(i2, j2, xyz + 6);
        std::memcpy(facet + 12, xyz, sizeof xyz);
        out.write(facet, sizeof facet);
    };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < along; ++j) {
            put(i, j, i + 1, j, i + 1, j + 1);
            put(i, j, i + 1, j + 1, i, j + 1);
        }
}

// The ways of reading a model file that are timed, each in a process of its own.
constexpr std::array<const char*, 5> kReadings = {"bytes", "stream", "ours", "vtk", "arrays"};
constexpr char kReadingOption[] = "--reading";

// One reading of `file` in this process; its milliseconds, or a negative number when the
// reading failed.
double readingMs(const std::string& kind, const std::filesystem::path& file,
                 std::size_t& pointCount) {
    const auto start = std::chrono::steady_clock::now();
    if (kind == "bytes") { // a fresh buffer of the whole file, zero-filled first
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(file));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else if (kind == "stream") { // the same bytes through one reused megabyte
        std::ifstream in(file, std::ios::binary);
        std::vector<char> block(1000000);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            pointCount += static_cast<std::size_t>(block[0]); // keeps the reading
        pointCount = 0;
    } else if (kind == "arrays") {
        // The model's arrays as the reader leaves them, in fresh memory written once: three
        // corner numbers and an offset a facet, a point (three floats) every second facet,
        // as in a closed mesh; their values come from the bytes streamed.
        std::ifstream in(file, std::ios::binary);
        std::uint32_t count = 0;
        in.seekg(80);
        in.read(reinterpret_cast<char*>(&count), sizeof count);
        // In large pages where the system has them, as the reader takes its arrays.
        const auto array = [](std::size_t values, auto* type) {
            using Value = std::remove_pointer_t<decltype(type)>;
            return std::unique_ptr<Value, decltype(&std::free)>(
                static_cast<Value*>(view3d::allocateInLargePages(values * sizeof(Value))),
                &std::free);
        };
        const auto corners = array(3 * std::size_t(count), static_cast<std::int32_t*>(nullptr));
        const auto points = array(3 * (std::size_t(count) / 2 + 1), static_cast<float*>(nullptr));
        const auto offsets = array(std::size_t(count) + 1, static_cast<std::int32_t*>(nullptr));
        if (!corners || !points || !offsets)
            return -1;
        constexpr std::size_t kFacets = 20000; // a megabyte, as the reader takes them
        std::vector<char> block(50 * kFacets);
        for (std::size_t facet = 0; facet < count;) {
            const std::size_t facets = std::min<std::size_t>(kFacets, count - facet);
            if (!in.read(block.data(), static_cast<std::streamsize>(50 * facets)))
                return -1;
            for (std::size_t f = 0; f < facets; ++f, ++facet) {
                const char* corner = block.data() + 50 * f + 12;
                std::int32_t word;
                std::memcpy(&word, corner, sizeof word);
                corners.get()[3 * facet] = word;
                corners.get()[3 * facet + 1] = word + 1;
                corners.get()[3 * facet + 2] = word + 2;
                if (facet % 2 == 0)
                    std::memcpy(points.get() + 3 * (facet / 2), corner, 3 * sizeof(float));
            }
        }
        for (std::size_t i = 0; i <= count; ++i)
            offsets.get()[i] = static_cast<std::int32_t>(3 * i);
        pointCount = static_cast<std::size_t>(corners.get()[3 * (count / 2)] & 1) +
                     static_cast<std::size_t>(offsets.get()[count / 3] & 1) +
                     static_cast<std::size_t>(points.get()[3 * (count / 4)] > 0);
    } else {
        const auto geometry = view3d::readStlGeometry(
            file, kind == "ours" ? view3d::StlReader::Own : view3d::StlReader::VtkMerging,
            view3d::GeometryLists::CountsOnly);
        if (!geometry.isDone() || geometry.triangleCount == 0) {
            std::fprintf(stderr, "unexpected reading: %s\n", geometry.message.c_str());
            return -1;
        }
        pointCount = geometry.pointCount;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The child's side: reads once and prints "<ms> <points>".
int readOnce(const std::string& kind, const std::filesystem::path& file) {
    std::size_t points = 0;
    const double ms = readingMs(kind, file, points);
    if (ms < 0)
        return 1;
    std::printf("%.3f %zu\n", ms, points);
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Readings {
    std::array<double, kReadings.size()> ms{}; // medians, in the order of kReadings
    std::size_t oursPoints = 0, vtkPoints = 0;
};

// Memory the system holds ready for the next process, whatever ran before it. This
// virtual machine hands memory that has lain free for a couple of seconds back to its host
// (the kernel's free page reporting), and taking it again costs about 1.5 ms a megabyte
// against under 0.1 ms for memory the system still holds: 350 ms for the arrays of a
// ten-million-facet model, more than reading it. Which of the two a reading gets depends on
// what ran before it (a reading right after one that freed a whole file's copy gets the
// returned kind), so every reading, the floors' and the reader's alike, is started right
// after this, as on a machine whose free memory is its own.
void warmFreeMemory(std::size_t bytes) {
    std::unique_ptr<char, decltype(&std::free)> memory(
        static_cast<char*>(view3d::allocateInLargePages(bytes)), &std::free);
    if (!memory)
        return;
    for (std::size_t at = 0; at < bytes; at += 4096)
        static_cast<volatile char*>(memory.get())[at] = 1;
}

// Medians of fresh-process rounds, the ways taken in turn within a round so that a spell of
// load on the machine falls on all of them alike rather than on one.
Readings readingsOf(const char* self, const std::filesystem::path& file, int rounds) {
    std::array<std::vector<double>, kReadings.size()> ms;
    Readings result;
    { // the file in the page cache before the first round
        std::size_t ignored = 0;
        readingMs("stream", file, ignored);
    }
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < kReadings.size(); ++i) {
            const std::string command = "'" + std::string(self) + "' " + kReadingOption + " " +
                                        kReadings[i] + " '" + file.string() + "'";
            // As much as the bytes' reading takes, more than the model's arrays.
            warmFreeMemory(std::filesystem::file_size(file));
            std::FILE* child = ::popen(command.c_str(), "r");
            double took = -1;
            std::size_t points = 0;
            if (child == nullptr || std::fscanf(child, "%lf %zu", &took, &points) != 2 ||
                ::pclose(child) != 0 || took < 0) {
                std::fprintf(stderr, "the %s reading failed\n", kReadings[i]);
                std::exit(1);
            }
            ms[i].push_back(took);
            if (i == 2)
                result.oursPoints = points;
            else if (i == 3)
                result.vtkPoints = points;
        }
    for (std::size_t i = 0; i < kReadings.size(); ++i)
        result.ms[i] = median(ms[i]);
    return result;
}

void printReadings(const char* name, int triangles, double megabytes, const Readings& r,
                   int rounds) {
    const double bytesMs = r.ms[0], streamMs = r.ms[1], oursMs = r.ms[2], vtkMs = r.ms[3];
    std::printf("reading the %d-triangle binary STL (%.1f MB, in the page cache, median of %d "
                "fresh processes): its bytes %.1f ms, streamed %.1f ms; own reader %.1f ms "
                "(%zu points), %.2f x the stream; VTK's merging reader %.1f ms (%zu points), "
                "%.2f x the stream; own reader %.1f x faster\n",
                triangles, megabytes, rounds, bytesMs, streamMs, oursMs, r.oursPoints,
                oursMs / streamMs, vtkMs, r.vtkPoints, vtkMs / streamMs, vtkMs / oursMs);
    std::printf("%s bytes_ms=%.1f stream_ms=%.1f ours_ms=%.1f vtk_merging_ms=%.1f\n", name, bytesMs,
                streamMs, oursMs, vtkMs);
    // Beside the floor that also writes the model's arrays into fresh memory: the reader's
    // time over it is the merging of the corners.
    std::printf("%s-arrays stream_and_arrays_ms=%.1f ours_ms=%.1f ratio=%.2f\n", name, r.ms[4],
                oursMs, oursMs / r.ms[4]);
    std::fflush(stdout);
}

// Reading the file, and one ten times larger made in a scratch folder for it and removed
// afterwards: its bytes alone, the own reader, VTK's merging reader.
void readingFigures(const char* self, const std::filesystem::path& file) {
    printReadings("stl-load", kTriangles, std::filesystem::file_size(file) / 1e6,
                  readingsOf(self, file, kReadingRounds), kReadingRounds);
    QTemporaryDir scratch;
    const std::filesystem::path large = scratch.path().toStdString() + "/large.stl";
    writeBigStl(large, kLargeAround, kLargeAlong);
    printReadings("stl-load-10m", kLargeTriangles, std::filesystem::file_size(large) / 1e6,
                  readingsOf(self, large, kLargeReadingRounds), kLargeReadingRounds);
    std::filesystem::remove(large);
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// From here on VmHWM is the peak since now (Linux: "5" to clear_refs resets it).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void settle(QApplication& app) {
    for (int i = 0; i < 20; ++i) // let the window come up and the buffers fill
        app.processEvents();
}

struct Turning {
    double firstMs;    // the first move, which also makes the stand-ins (once per model)
    double msPerFrame; // every move after it
};

// Milliseconds a frame while the left button drags across the view, as an engineer turns
// it: every move is one render.
Turning turning(QApplication& app, QWidget* surface, int frames) {
    auto drag = [&](int step) {
        const QPoint at(400 + 3 * (step % 200), 360);
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        app.processEvents(); // runs the render the move asked for, then the repaint
    };
    QElapsedTimer clock;
    clock.start();
    drag(0);
    const double firstMs = clock.nsecsElapsed() / 1e6;
    drag(1);
    clock.restart();
    for (int i = 0; i < frames; ++i)
        drag(2 + i);
    const Turning measured{firstMs, clock.nsecsElapsed() / 1e6 / frames};
    QMouseEvent up(QEvent::MouseButtonRelease, QPoint(400, 360), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &up);
    app.processEvents();
    return measured;
}

double animationMsPerFrame(QApplication& app, Scene& scene, view3d::SceneView& view) {
    const int frames = 200;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        animationStep(scene);
        view.refresh();
        app.processEvents(); // runs the render that refresh() asked for, then the repaint
    }
    return clock.nsecsElapsed() / 1e6 / frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kReadingOption)
        return readOnce(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--readings") { // the reading figures alone
        QTemporaryDir dir;
        const std::filesystem::path file = dir.path().toStdString() + "/big.stl";
        writeBigStl(file);
        readingFigures(argv[0], file);
        return 0;
    }
    view3d::SceneView::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/big.stl";
    writeBigStl(file);

    // 1. The model shown and turned: memory, then frames with and without the stand-in.
    {
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        view.resize(1280, 720);
        view.show();
        settle(app);
        view.renderToImage();
        const long beforeKb = statusKb("VmRSS:");
        resetPeakMemory();
        if (const Outcome loaded = scene.loadMesh(ObjectId::GMP, file); !loaded.isDone()) {
            std::fprintf(stderr, "%s\n", loaded.message.c_str());
            return 1;
        }
        const long readKb = statusKb("VmRSS:"), readPeakKb = statusKb("VmHWM:");
        settle(app);
        view.renderToImage(); // drawn once, so the model is also in the graphics buffers
        const long drawnKb = statusKb("VmRSS:"), drawnPeakKb = statusKb("VmHWM:");
        QWidget* surface = view.childAt(640, 360);

        const std::size_t threshold = view3d::ViewSettings{}.standInAboveFaces;
        view.setStandInThreshold(threshold);
        const Turning withStandIn = turning(app, surface, 60);
        const double standInMs = withStandIn.msPerFrame;
        const std::size_t standInFaces = [&] {
            QMouseEvent move(QEvent::MouseMove, QPoint(500, 300), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
            app.processEvents();
            return view.drawnFaceCount(ObjectId::GMP);
        }();
        QMouseEvent up(QEvent::MouseButtonRelease, QPoint(500, 300), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &up);
        app.processEvents();
        const long peakKb = statusKb("VmHWM:");
        const long shownKb = statusKb("VmRSS:");

        // What one whole frame of it costs the renderer for the moment it draws it (software
        // OpenGL bins every triangle before it rasterises them).
        resetPeakMemory();
        view.renderToImage();
        const long framePeakKb = statusKb("VmHWM:");

        view.setStandInThreshold(std::numeric_limits<std::size_t>::max());
        const double wholeMs = turning(app, surface, 20).msPerFrame;

        auto mb = [](long kb) { return kb / 1024.0; };
        std::printf("memory with the %d-triangle model loaded, shown and turned: peak %.0f MB "
                    "beside %.0f MB before loading it (the view shown empty), %.0f MB above it; "
                    "steps: read %.0f MB (peak %.0f MB), drawn %.0f MB (peak %.0f MB), turned "
                    "with the stand-in made %.0f MB; a whole frame drawn again peaks %.0f MB "
                    "above that\n",
                    kTriangles, mb(peakKb), mb(beforeKb), mb(peakKb - beforeKb), mb(readKb),
                    mb(readPeakKb), mb(drawnKb), mb(drawnPeakKb), mb(shownKb),
                    mb(framePeakKb - shownKb));
        std::printf("turning the view with it shown at 1280x720: with the stand-in (%zu faces, "
                    "scene over %zu) %.1f frames per second (%.1f ms a frame); whole model "
                    "%.1f frames per second (%.1f ms a frame); ratio %.1f; the first move, "
                    "which makes the stand-in: %.0f ms\n",
                    standInFaces, threshold, 1000 / standInMs, standInMs, 1000 / wholeMs, wholeMs,
                    wholeMs / standInMs, withStandIn.firstMs);
    }

    // 2. Reading the same file, and one ten times larger.
    readingFigures(argv[0], file);

    // 3. The animation with the whole layout loaded, beside the view with no model at all
    // (the renderer's floor: clearing, the axes, the joint spheres and the swap).
    fixtures::MainScene main;
    showTopView(main.scene[ObjectId::Scena]);
    show3DView(main.scene[ObjectId::Scena]);
    std::size_t faces = 0;
    for (const SceneObject& object : main.scene.objects())
        faces += main.view.meshFaceCount(object.id());
    Scene emptyScene;
    Camera emptyCamera;
    view3d::SceneView empty(emptyScene, emptyCamera);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        main.view.resize(size);
        main.view.show();
        settle(app);
        main.view.renderToImage();
        const double animationMs = animationMsPerFrame(app, main.scene, main.view);
        main.view.hide();

        empty.resize(size);
        empty.show();
        settle(app);
        empty.renderToImage();
        const double emptyMs = animationMsPerFrame(app, emptyScene, empty);
        empty.hide();
        std::printf("animation at %dx%d, %zu faces of the installed models and a gearbox: "
                    "%.1f ms a frame (%.1f frames per second); the view with no model: %.1f ms "
                    "a frame (%.1f frames per second)\n",
                    size.width(), size.height(), faces, animationMs, 1000 / animationMs, emptyMs,
                    1000 / emptyMs);
    }
    return 0;
}

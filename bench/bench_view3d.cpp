// Figures of the 3D view (run under xvfb-run, as the window tests), each beside its floor or
// peer in the same run: a binary STL of 1 000 000 triangles read by the program's own
// reader, by VTK's merging reader, and merely as bytes; turning the view with it shown at
// 1280x720 with and without the stand-in; the memory it takes shown, beside the process
// before loading it; the animation of the whole layout beside the view with no model.
#include "layout/animation.h"
#include "main_scene.h"
#include "view3d/model_geometry.h"
#include "view3d/view_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace cardan;

namespace {

// A torus of 1000 x 500 quads, two triangles each, written facet by facet: a closed mesh
// of 1 000 000 triangles on 500 000 corners, as a finely tessellated casting comes from CAD.
constexpr int kAround = 1000, kAlong = 500;
constexpr int kTriangles = 2 * kAround * kAlong;
constexpr double kPi = 3.14159265358979323846;

void writeBigStl(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    char header[80] = "bench torus";
    out.write(header, sizeof header);
    const std::uint32_t count = kTriangles;
    out.write(reinterpret_cast<const char*>(&count), 4);
    auto corner = [](int i, int j, float* at) {
        const double u = 2 * kPi * (i % kAround) / kAround, v = 2 * kPi * (j % kAlong) / kAlong;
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
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kAlong; ++j) {
            put(i, j, i + 1, j, i + 1, j + 1);
            put(i, j, i + 1, j + 1, i, j + 1);
        }
}

// Best of three rounds of each, the rounds taken in turn, so that a spell of load on the
// machine falls on all of them alike rather than on one.
std::vector<double> bestMsTakenInTurn(const std::vector<std::function<void()>>& runs) {
    std::vector<double> best(runs.size(), std::numeric_limits<double>::max());
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            runs[i]();
            best[i] = std::min(best[i], std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        }
    return best;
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
    view3d::SceneView::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/big.stl";
    writeBigStl(file);
    const double megabytes = std::filesystem::file_size(file) / 1e6;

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
        QMouseEvent up(QEvent::MouseButtonRelease, QPoint(500, 300), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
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
                    standInFaces, threshold, 1000 / standInMs, standInMs, 1000 / wholeMs,
                    wholeMs, wholeMs / standInMs, withStandIn.firstMs);
    }

    // 2. Reading the same file: its bytes alone, the own reader, VTK's merging reader.
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(file));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    std::size_t oursPoints = 0, points = 0;
    auto reading = [&](view3d::StlReader reader, std::size_t& pointCount) {
        return [&, reader] {
            const auto geometry =
                view3d::readStlGeometry(file, reader, view3d::GeometryLists::CountsOnly);
            if (!geometry.message.empty() || geometry.triangleCount != std::size_t(kTriangles))
                std::fprintf(stderr, "unexpected reading: %s\n", geometry.message.c_str());
            pointCount = geometry.pointCount;
        };
    };
    const std::vector<double> ms = bestMsTakenInTurn(
        {bytes, reading(view3d::StlReader::Own, oursPoints),
         reading(view3d::StlReader::VtkMerging, points)});
    const double bytesMs = ms[0], oursMs = ms[1], vtkMs = ms[2];
    std::printf("reading the %d-triangle binary STL (%.1f MB, in the page cache, best of 3): "
                "its bytes %.1f ms; own reader %.1f ms (%zu points), %.2f x the bytes; VTK's "
                "merging reader %.1f ms (%zu points), %.2f x the bytes; own reader %.1f x "
                "faster\n",
                kTriangles, megabytes, bytesMs, oursMs, oursPoints, oursMs / bytesMs, vtkMs,
                points, vtkMs / bytesMs, vtkMs / oursMs);
    std::printf("stl-load bytes_ms=%.1f ours_ms=%.1f vtk_merging_ms=%.1f\n", bytesMs, oursMs,
                vtkMs);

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

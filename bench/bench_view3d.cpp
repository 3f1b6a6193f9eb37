// Figures of the 3D view (run under xvfb-run, as the window tests): loading a binary STL of
// 1 000 000 triangles beside merely reading its bytes, the animation's frames per second
// (step + refresh + render) with every installed model and a gearbox loaded, and the
// peak memory with the large model shown.
#include "layout/animation.h"
#include "main_scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace cardan;

namespace {

constexpr int kTriangles = 1'000'000;

void putFloat(std::string& out, float v) {
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.append(bytes, 4);
}

// A wavy sheet of 1000 x 500 quads, two triangles each: a stand-in for a finely
// tessellated casting.
std::string bigStl() {
    const int across = 1000, along = kTriangles / across / 2;
    auto at = [](int i, int j) {
        return std::array<float, 3>{float(i), float(j),
                                    float(20 * std::sin(i * 0.05) * std::cos(j * 0.07))};
    };
    std::string out(80, ' ');
    const std::uint32_t count = kTriangles;
    out.append(reinterpret_cast<const char*>(&count), 4);
    out.reserve(84 + 50 * std::size_t(kTriangles));
    auto facet = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
        for (int k = 0; k < 3; ++k)
            putFloat(out, 0);
        for (const auto& p : {a, b, c})
            for (float v : p)
                putFloat(out, v);
        out.append(2, '\0');
    };
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j) {
            facet(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            facet(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    view3d::SceneView::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    const long startHwmKb = statusKb("VmHWM:");

    // 1. Loading 1 000 000 triangles, against the floor of reading the same bytes.
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/big.stl";
    std::ofstream(file, std::ios::binary) << bigStl();
    const double megabytes = std::filesystem::file_size(file) / 1e6;

    double readSeconds = 1e9, loadSeconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(file));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        readSeconds = std::min(readSeconds, secondsSince(start));
    }
    {
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            if (auto error = scene.loadMesh(ObjectId::GMP, file)) {
                std::fprintf(stderr, "%s\n", error->c_str());
                return 1;
            }
            loadSeconds = std::min(loadSeconds, secondsSince(start));
        }
        std::printf("load 1 000 000-triangle binary STL (%.1f MB): %.3f s; reading its bytes: "
                    "%.3f s; ratio %.1f (best of 3, file in the page cache)\n",
                    megabytes, loadSeconds, readSeconds, loadSeconds / readSeconds);
        std::printf("peak memory (VmHWM) after loading it three times: %.0f MB\n",
                    statusKb("VmHWM:") / 1024.0);

        view.resize(1280, 720);
        view.show();
        app.processEvents();
        view.renderToImage(); // drawn once, so the model is also in the GL buffers
        std::printf("peak memory (VmHWM) with the 1 000 000-triangle model shown: %.0f MB "
                    "(%.0f MB at start, before Qt and VTK drew anything)\n",
                    statusKb("VmHWM:") / 1024.0, startHwmKb / 1024.0);
        QElapsedTimer clock;
        clock.start();
        const int frames = 20;
        for (int i = 0; i < frames; ++i) {
            scene[ObjectId::Scena].rotateAboutParentAxis({0, 1, 0}, 1);
            view.refresh();
            app.processEvents();
        }
        std::printf("turning the view with it shown at 1280x720: %.1f ms a frame\n",
                    clock.nsecsElapsed() / 1e6 / frames);
    }

    // 2. The animation with the whole layout loaded, as fast as the machine renders it.
    fixtures::MainScene main;
    showTopView(main.scene[ObjectId::Scena]);
    show3DView(main.scene[ObjectId::Scena]);
    std::size_t faces = 0;
    for (const SceneObject& object : main.scene.objects())
        faces += main.view.meshFaceCount(object.id());
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        main.view.resize(size);
        main.view.show();
        for (int i = 0; i < 20; ++i) // let the window come up and the buffers fill
            app.processEvents();
        main.view.renderToImage();

        const int frames = 200;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < frames; ++i) {
            animationStep(main.scene);
            main.view.refresh();
            app.processEvents(); // runs the render that refresh() asked for, then the repaint
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("animation (step + refresh + render) at %dx%d, %zu faces of the installed "
                    "models and a gearbox: %.1f frames per second (%.1f ms a frame)\n",
                    size.width(), size.height(), faces, frames / seconds, 1000 * seconds / frames);
    }
    return 0;
}

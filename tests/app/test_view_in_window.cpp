// The 3D view inside the main window: the preset views and the wheel acting on the drawn
// picture, a calculated shaft drawn and saved with the results panel over it, and a model
// file that cannot be read reported in the error box while the program goes on.
#include "app/form_glavn.h"
#include "document/layout_document.h"
#include "layout/program_directory.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "program_dir_fixture.h"
#include "view3d/scene_view.h"
#include "widgets/outcome_report.h"
#include "window_checks.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <fstream>

using namespace cardan;
using fixtures::DialogRecorder;
using fixtures::ProgramDir;

namespace {

// An ASCII STL box, enough for the view to draw a part where the calculation puts it.
void writeBox(const std::filesystem::path& file, Vec3 min, Vec3 max) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    const Vec3 c[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                       {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                       {max.x, max.y, max.z}, {min.x, max.y, max.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    out << "solid box\n";
    for (const auto& q : quads) {
        const int triangles[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : triangles) {
            out << " facet normal 0 0 0\n  outer loop\n";
            for (int i : t)
                out << "   vertex " << c[i].x << ' ' << c[i].y << ' ' << c[i].z << '\n';
            out << "  endloop\n endfacet\n";
        }
    }
    out << "endsolid box\n";
}

// The models a shaft calculation of the parallel layout loads (T-150 fork-flanges).
void writeShaftModels(const std::filesystem::path& programDir) {
    using namespace model_files;
    writeBox(under(programDir, kForkFlangeT150Kpp), {-100, -60, -60}, {0, 60, 60});
    writeBox(under(programDir, kForkFlangeT150Most), {0, -60, -60}, {100, 60, 60});
    writeBox(under(programDir, kShaftHalfKpp), {0, -40, -40}, {600, 40, 40});
    writeBox(under(programDir, kShaftHalfMost), {-40, 0, -40}, {40, 550, 40});
}

struct Counts {
    int red = 0, green = 0, blue = 0, other = 0;
    int drawn() const { return red + green + blue + other; } // all but the backdrop
};

// Pixels of the axis colours (Y red, X green, Z blue) and of anything else not background.
Counts countColours(const QImage& picture, const QRect& area, QColor background) {
    Counts n;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 170 && c.green() < 100 && c.blue() < 120)
                ++n.red;
            else if (c.green() > 150 && c.red() < 130 && c.blue() < 130)
                ++n.green;
            else if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                ++n.blue;
            else if (!fixtures::isNear(c, background, 60))
                ++n.other;
        }
    return n;
}

struct ConnectedWindow {
    ProgramDir program;
    DialogRecorder dialogs;
    std::unique_ptr<LayoutDocument> document;
    std::unique_ptr<MainWindow> window;

    ConnectedWindow() {
        QVERIFY(program.createCatalogue({}));
        document = std::make_unique<LayoutDocument>(program.path());
        window = std::make_unique<MainWindow>(*document);
        window->resize(1318, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->SpeedButtonПодключитьсяClick();
        QVERIFY(window->isConnected());
    }
    QImage picture() {
        QApplication::processEvents();
        return window->sceneView().renderToImage();
    }
    void trigger(const char* item) {
        window->findChild<QAction*>(QString::fromUtf8(item))->trigger();
    }
};

} // namespace

class ViewInWindowTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void presetViewsAndWheelActOnThePicture() {
        ConnectedWindow c;
        const QImage first = c.picture();
        const QColor background = first.pixelColor(5, first.height() - 5);
        const QRect whole = first.rect();

        const Counts side = countColours(first, whole, background);
        QVERIFY2(side.red > 200 && side.green > 200, "both upright axes show from the side");

        c.trigger("N_vid_sverhu");
        const Counts top = countColours(c.picture(), whole, background);
        // From above, the Y axis points at the viewer (its letter and tip remain) and Z runs
        // down the screen.
        QVERIFY2(top.red * 2 < side.red, qPrintable(QString::number(top.red)));
        QVERIFY(top.blue > side.blue * 2);

        c.trigger("N_vid_3D");
        const Counts in3d = countColours(c.picture(), whole, background);
        QVERIFY(in3d.red > top.red * 2 && in3d.blue > 100 && in3d.green > 100);

        c.trigger("N_vid_sboku");
        const Counts back = countColours(c.picture(), whole, background);
        QVERIFY(std::abs(back.green - side.green) < side.green / 10);

        // Five notches toward the user bring the axes closer: the X arrow grows on screen.
        QWidget* panel = c.window->findChild<QGroupBox*>(QStringLiteral("GroupBox_Ishod_dannye"));
        for (int notch = 0; notch < 5; ++notch)
            fixtures::turnWheel(panel, -120);
        QVERIFY(std::abs(c.window->camera().distanceToTarget() - 4000 / std::pow(1.1, 5)) < 0.05);
        const Counts closer = countColours(c.picture(), whole, background);
        QVERIFY2(closer.green > side.green * 14 / 10,
                 qPrintable(QStringLiteral("%1 -> %2").arg(side.green).arg(closer.green)));
    }

    void calculatedShaftIsSavedWithTheResultsPanelOverIt() {
        ConnectedWindow c;
        writeShaftModels(c.program.path());
        MainWindow& w = *c.window;
        w.layout() = fixtures::parallelLayout();
        const Outcome outcome = runShaftCalculation(w.layout(), w.scene(), w.programDir());
        QVERIFY2(outcome.isDone(), outcome.message.c_str());
        w.refreshPanels();
        w.sceneView().refresh();
        QVERIFY(w.sceneView().meshFaceCount(ObjectId::KardKPP) > 0);
        c.trigger("N_Rez_rash");
        auto* results = w.findChild<QGroupBox*>(QStringLiteral("GroupBox_rezult_rash"));

        const QString target = c.program.qPath() + QStringLiteral("/layout.bmp");
        c.dialogs.fileAnswer = target;
        const QImage view = c.picture();
        c.trigger("N_save_image");
        QCOMPARE(c.dialogs.messages.size(), 1);
        QCOMPARE(c.dialogs.messages.first().text, QStringLiteral("Файл сохранён."));

        const QImage saved(target);
        QCOMPARE(saved.size(), view.size());
        // Between the panels the file shows the scene exactly as the view draws it...
        const QRect between(650, 0, results->x() - 660, view.height());
        int differing = 0;
        for (int y = between.top(); y <= between.bottom(); y += 3)
            for (int x = between.left(); x <= between.right(); x += 3) {
                differing += !fixtures::isNear(saved.pixelColor(x, y), view.pixelColor(x, y), 30);
            }
        QVERIFY2(differing < 20, qPrintable(QString::number(differing)));
        const QColor background = view.pixelColor(5, view.height() - 5);
        QVERIFY(countColours(saved, between, background).drawn() > 1000); // axes, shaft, forks
        // ...and where the results panel lies, the panel, not the scene.
        const QRect underPanel(results->x() + 4, 0, results->width() - 8, view.height());
        const QImage panelPicture = results->grab().toImage();
        const QColor filed = saved.pixelColor(results->x() + 2, results->height() - 3);
        const QColor drawn = panelPicture.pixelColor(2, results->height() - 3);
        QVERIFY(fixtures::isNear(filed, drawn, 11));
        QVERIFY(countColours(view, underPanel, background).drawn() > 0);
    }

    void unreadableModelIsReportedAndTheWindowGoesOn() {
        ConnectedWindow c;
        writeShaftModels(c.program.path());
        const std::filesystem::path broken =
            model_files::under(c.program.path(), model_files::kShaftHalfKpp);
        std::ofstream(broken, std::ios::trunc) << "solid half\n facet normal 0 0 1\n  outer lo";
        MainWindow& w = *c.window;
        w.layout() = fixtures::parallelLayout();

        const Outcome outcome = runShaftCalculation(w.layout(), w.scene(), w.programDir());
        reportOutcome(&w, w.messageGlav(), outcome);
        QCOMPARE(int(outcome.kind), int(Outcome::Kind::Failed));
        QCOMPARE(c.dialogs.messages.size(), 1);
        const dialogs::ShownMessage& shown = c.dialogs.messages.first();
        QCOMPARE(int(shown.kind), int(dialogs::MessageKind::Error));
        QCOMPARE(shown.title, QStringLiteral("Расчёт карданного вала"));
        QVERIFY2(shown.text.contains(QStringLiteral("KV_KPP")), qPrintable(shown.text));
        QCOMPARE(w.sceneView().meshFaceCount(ObjectId::KardKPP), std::size_t(0));

        // The program goes on: the view keeps drawing, the commands keep working.
        c.trigger("N_vid_3D");
        QVERIFY(!c.picture().isNull());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(ViewInWindowTest)
#include "test_view_in_window.moc"

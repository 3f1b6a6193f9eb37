// Pictures of the 3D view: the main scene of a whole layout against its baseline (which
// tells each small part missing), every model and joint sphere where the scene's frames
// put it, the fixed angle per pixel, the three views and the zoom, and the on-screen
// picture (also through a parent's grab, as the main window takes its screen picture)
// following the scene at once.
#include "main_scene.h"
#include "picture_checks.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <filesystem>
#include <fstream>

using namespace cardan;
using pictures::isBackdrop;
using pictures::isRed;
using pictures::project;

namespace {

const QSize kPictureSize(800, 800);

// A point inside each model of the main scene, in the model's own frame (the generator
// draws the gearbox from its housing face at X = 0 to -L, the shaft halves from the joint
// along -X to -600 and along +Y to +550).
struct InsidePoint {
    const char* what;
    ObjectId object;
    Vec3 local;
};
const InsidePoint kInsidePoints[] = {
    {"gearbox", ObjectId::GMP, {-250, 0, 0}},
    {"shaft half, gearbox side", ObjectId::KardKPP, {-300, 0, 0}},
    {"shaft half, axle side", ObjectId::KardMost, {0, 275, 0}},
    {"axle housing", ObjectId::Most, {0, 0, -400}},
    {"right hub", ObjectId::StupRignMosta, {0, 0, 1000}},
    {"left hub", ObjectId::StupLeftMosta, {0, 0, -1000}},
};

// Points where nothing of the layout stands, seen from above.
const Vec3 kEmptyFromAbove[] = {{1200, 0, -700}, {1200, 0, 700}, {-900, 0, 0}};

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void mainSceneMatchesTheBaseline() {
        fixtures::MainScene main;
        show3DView(main.scene[ObjectId::Scena]);
        main.view.wheel(2 * 120); // two notches out: the whole gearbox in the picture
        const QImage picture = main.view.renderToImage(QSize(800, 600));
        const auto comparison = pictures::compareWithBaseline(picture, "main_scene_3d");
        QVERIFY2(comparison.matches, qPrintable(comparison.report));
    }

    // The comparison sees each of the small parts: with its model swapped for a tiny
    // triangle, the picture no longer matches.
    void theBaselineTellsEverySmallPartMissing_data() {
        QTest::addColumn<int>("object");
        QTest::newRow("fork-flange, gearbox side") << int(ObjectId::Vil_flan_KPP);
        QTest::newRow("fork-flange, axle side") << int(ObjectId::Vil_flan_most);
        QTest::newRow("inductor") << int(ObjectId::Induk);
        QTest::newRow("axle flange T-150") << int(ObjectId::Flanec_150_mosta);
        QTest::newRow("shaft half, axle side") << int(ObjectId::KardMost);
        QTest::newRow("final drive housing") << int(ObjectId::BangoMosta);
    }
    void theBaselineTellsEverySmallPartMissing() {
        QFETCH(int, object);
        if (qEnvironmentVariableIntValue("CARDAN_UPDATE_BASELINES") == 1)
            QSKIP("the baselines are being rewritten: a broken picture must not become one");
        fixtures::MainScene main;
        QTemporaryDir folder;
        const std::filesystem::path tiny = folder.path().toStdString() + "/tiny.stl";
        std::ofstream(tiny) << "solid tiny\n facet normal 0 0 1\n  outer loop\n"
                               "   vertex 0 0 0\n   vertex 1 0 0\n   vertex 0 1 0\n"
                               "  endloop\n endfacet\nendsolid tiny\n";
        QVERIFY(main.scene.loadMesh(ObjectId(object), tiny).isDone());
        show3DView(main.scene[ObjectId::Scena]);
        main.view.wheel(2 * 120);
        const QImage picture = main.view.renderToImage(QSize(800, 600));
        // The pictures of the mismatch go to the temporary folder, not over those of a real one.
        const QString workingDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        const bool matches = pictures::compareWithBaseline(picture, "main_scene_3d").matches;
        QDir::setCurrent(workingDir);
        QVERIFY(!matches);
    }

    // Catches a model that is missing or drawn with a wrong frame: the root's turn, a
    // parent, a scale, a position.
    void everyObjectStandsWhereItsFrameSays() {
        fixtures::MainScene main;
        showTopView(main.scene[ObjectId::Scena]);
        const QImage picture = main.view.renderToImage(kPictureSize);

        for (const InsidePoint& p : kInsidePoints) {
            const QPoint at = project(main.scene, p.object, p.local, main.camera, kPictureSize);
            QVERIFY2(!isBackdrop(picture.pixel(at)), p.what);
        }
        for (ObjectId joint : {ObjectId::SharV_F_KPP, ObjectId::SharV_F_Most}) {
            const QPoint at = project(main.scene, joint, {}, main.camera, kPictureSize);
            QVERIFY2(pictures::anyNear(picture, at, 3, isRed),
                     qPrintable(QString("joint sphere at %1,%2").arg(at.x()).arg(at.y())));
        }
        for (const Vec3& empty : kEmptyFromAbove) {
            const Vec3 world = main.scene.worldFrame(ObjectId::Scena).applyToPoint(empty);
            QVERIFY(isBackdrop(picture.pixel(project(world, main.camera, kPictureSize))));
        }
    }

    // The projection keeps the angle per pixel whatever the window: the X arrow ends
    // 1000 / 4000 / tangentPerPixel() pixels right of the centre in every picture size, and
    // the zoom scales that distance. (The cone's point thins below a pixel just before the
    // tip, hence a few pixels of slack.)
    void fixedAnglePerPixelAndZoom() {
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        auto arrowEnd = [&](const QSize& size) {
            const QPoint centre(size.width() / 2, size.height() / 2);
            return pictures::endOfRunRightward(view.renderToImage(size), centre) - centre.x();
        };
        const double tipPx = 1000 / 4000.0 / tangentPerPixel();
        for (const QSize size : {QSize(800, 600), QSize(1000, 400), QSize(500, 900)})
            QVERIFY2(std::abs(arrowEnd(size) - tipPx) <= 4,
                     qPrintable(QString("%1 px, expected %2").arg(arrowEnd(size)).arg(tipPx)));

        view.wheel(5 * 120); // five notches away from the user: 1.1^5 farther
        QVERIFY(std::abs(arrowEnd(QSize(800, 600)) - tipPx / std::pow(1.1, 5)) <= 4);
        view.wheel(-5 * 120);
        QVERIFY(std::abs(arrowEnd(QSize(800, 600)) - tipPx) <= 4);
    }

    // The depth of view is 100000 beyond the near plane: from farther away the layout is
    // clipped and only the backdrop remains.
    void theDepthOfViewClipsAFarLayout() {
        fixtures::MainScene main;
        auto allBackdrop = [](const QImage& picture) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (!isBackdrop(picture.pixel(x, y)))
                        return false;
            return true;
        };
        main.view.wheel(33 * 120); // 4000 x 1.1^33: about 92 000
        QVERIFY(main.camera.distanceToTarget() < 100000);
        QVERIFY(!allBackdrop(main.view.renderToImage(QSize(400, 300))));
        main.view.wheel(2 * 120); // about 111 000
        QVERIFY(main.camera.distanceToTarget() > 105000);
        QVERIFY(allBackdrop(main.view.renderToImage(QSize(400, 300))));
    }

    void aViewNeverShownStillGivesItsPicture() {
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        view.resize(400, 300);
        const QImage picture = view.renderToImage();
        QCOMPARE(picture.size(), QSize(400, 300));
        QVERIFY(!isBackdrop(picture.pixel(200, 150))); // the centre sphere and the Z letter
        QVERIFY(isBackdrop(picture.pixel(20, 20)));
    }

    // From above the Z axis runs down the screen and its letter stands 1680 below the
    // centre; from the side the Z axis points at the viewer and nothing is there.
    void topViewShowsTheZLetterBelowTheCentre() {
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        auto isLetterBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
        const QPoint letter = project({0, -1680, 0}, camera, kPictureSize);

        showSideView(scene[ObjectId::Scena]);
        QVERIFY(!pictures::anyNear(view.renderToImage(kPictureSize), letter, 12, isLetterBlue));
        showTopView(scene[ObjectId::Scena]);
        QVERIFY(pictures::anyNear(view.renderToImage(kPictureSize), letter, 12, isLetterBlue));
        show3DView(scene[ObjectId::Scena]);
        QVERIFY(!pictures::anyNear(view.renderToImage(kPictureSize), letter, 12, isLetterBlue));
    }

    // The main window saves its whole area with the panels over the view: a grab of the
    // parent must hold the rendered scene, and a change shows on screen at the next refresh.
    void screenPictureOfTheParentHoldsTheScene() {
        QWidget window; // destroyed after the fixture, which holds the view
        fixtures::MainScene main(&window);
        showTopView(main.scene[ObjectId::Scena]);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&main.view);
        auto* panel = new QLabel("Исходные данные:", &window);
        panel->setAutoFillBackground(true);
        panel->setStyleSheet("background: rgb(255, 255, 0);");
        panel->setGeometry(10, 10, 150, 60);
        window.resize(kPictureSize);
        QTest::qWait(50); // the loads asked for renders while hidden: nothing to draw yet
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage own = main.view.renderToImage();
        QCOMPARE(own.size(), kPictureSize);
        QVERIFY(pictures::anyNear(
            own, project(main.scene, ObjectId::SharV_F_KPP, {}, main.camera, kPictureSize), 3,
            isRed));

        const QImage grabbed = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabbed.size(), kPictureSize);
        QCOMPARE(grabbed.pixel(100, 60), qRgb(255, 255, 0));
        for (ObjectId joint : {ObjectId::SharV_F_KPP, ObjectId::SharV_F_Most}) {
            const QPoint at = project(main.scene, joint, {}, main.camera, kPictureSize);
            QVERIFY(pictures::anyNear(grabbed, at, 3, isRed));
        }

        // Moving the layout by 100 mm to the right with a refresh shows on the screen itself.
        const QPoint joint =
            project(main.scene, ObjectId::SharV_F_KPP, {}, main.camera, kPictureSize);
        main.scene[ObjectId::Scena].setPosition(0, 400);
        main.view.refresh();
        QTest::qWait(300);
        const QPoint origin = main.view.mapToGlobal(QPoint(0, 0));
        const QImage screen =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, origin.x(), origin.y(), kPictureSize.width(), kPictureSize.height())
                .toImage();
        const QPoint moved =
            project(main.scene, ObjectId::SharV_F_KPP, {}, main.camera, kPictureSize);
        QVERIFY(moved.x() - joint.x() > 50);
        QVERIFY(pictures::anyNear(screen, moved, 3, isRed));
        QVERIFY(!pictures::anyNear(screen, joint, 3, isRed));
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"

// Heavy scenes while the pointer moves: a big model is drawn as its simplified stand-in
// while the pointer turns, pans or zooms a scene over the threshold, and whole again once
// the pointer stops or the button is let go; small models and light scenes are always
// drawn whole, and a replaced model never shows its predecessor's stand-in. Observed on
// what the view's actors draw, not on time.
#include "box_models.h"
#include "mesh/shapes.h"
#include "mesh/stl.h"
#include "view3d/scene_view.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace cardan;

namespace {

// A torus of 2·ring·round faces, well over the size that gets a stand-in.
std::string bigModel(int ring = 200, int round = 200) {
    std::vector<mesh::Point2> profile;
    for (int i = 0; i < ring; ++i) {
        const double a = 2 * 3.14159265358979 * i / ring;
        profile.push_back({300 + 100 * std::cos(a), 400 + 100 * std::sin(a)});
    }
    return mesh::toBinaryStl(mesh::revolve(profile, mesh::Axis::X, round), "torus");
}

void moveTo(QWidget* target, QPoint at, Qt::MouseButtons held) {
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

void release(QWidget* target, QPoint at, Qt::MouseButton button) {
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(target, &up);
}

void turnWheel(QWidget* target, QPoint at) {
    QWheelEvent notch(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &notch);
}

enum class Gesture { Turn, Pan, Zoom };

} // namespace

Q_DECLARE_METATYPE(Gesture)

class StandInTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private:
    QTemporaryDir dir_;
    Scene scene_;
    Camera camera_;
    std::unique_ptr<view3d::SceneView> view_;
    QWidget* surface_ = nullptr;
    std::size_t bigFaces_ = 0;

    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir_.path().toStdString()) / name;
    }

    // Moves as the engineer does, then has the view draw at once: no event is handled in
    // between, so the pointer cannot count as stopped however slow the machine.
    void gesture(Gesture kind) {
        const QPoint from(300, 200), to(340, 230);
        if (kind == Gesture::Zoom) {
            turnWheel(surface_, from);
        } else {
            const Qt::MouseButton held = kind == Gesture::Turn ? Qt::LeftButton : Qt::MiddleButton;
            moveTo(surface_, from, held);
            moveTo(surface_, to, held);
        }
        view_->renderToImage();
    }

  private slots:
    void initTestCase() {
        boxes::writeFile(path("big.stl"), bigModel());
        boxes::writeFile(path("other.stl"), bigModel(150, 180));
        boxes::writeFile(path("box.stl"), boxes::binaryStl({{{0, 0, 0}, {100, 50, 20}}}));
    }

    void init() {
        scene_ = Scene();
        camera_ = Camera();
        view_ = std::make_unique<view3d::SceneView>(scene_, camera_);
        view_->resize(640, 480);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        surface_ = view_->childAt(320, 240);
        QVERIFY(surface_);
        QVERIFY(scene_.loadMesh(ObjectId::GMP, path("big.stl")).isDone());
        bigFaces_ = view_->meshFaceCount(ObjectId::GMP);
        QCOMPARE(bigFaces_, std::size_t(2 * 200 * 200));
    }
    void cleanup() { view_.reset(); }

    void theStandInIsDrawnWhileThePointerMovesAHeavyScene_data() {
        QTest::addColumn<Gesture>("kind");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("standIn");
        QTest::newRow("turn, heavy scene") << Gesture::Turn << 1000 << true;
        QTest::newRow("pan, heavy scene") << Gesture::Pan << 1000 << true;
        QTest::newRow("zoom, heavy scene") << Gesture::Zoom << 1000 << true;
        QTest::newRow("turn, one face over the threshold") << Gesture::Turn << 79999 << true;
        QTest::newRow("turn, scene at the threshold") << Gesture::Turn << 80000 << false;
        QTest::newRow("zoom, light scene") << Gesture::Zoom << 1000000 << false;
    }
    void theStandInIsDrawnWhileThePointerMovesAHeavyScene() {
        QFETCH(Gesture, kind);
        QFETCH(int, threshold);
        QFETCH(bool, standIn);
        view_->setStandInThreshold(std::size_t(threshold));
        view_->renderToImage();
        QCOMPARE(view_->drawnFaceCount(ObjectId::GMP), bigFaces_);

        gesture(kind);
        const std::size_t drawn = view_->drawnFaceCount(ObjectId::GMP);
        if (standIn) {
            QVERIFY2(drawn > 0 && drawn * 2 < bigFaces_, qPrintable(QString::number(drawn)));
        } else {
            QCOMPARE(drawn, bigFaces_);
        }
        // The pointer rests: the whole model comes back without another event.
        QTRY_COMPARE(view_->drawnFaceCount(ObjectId::GMP), bigFaces_);
    }

    void lettingTheButtonGoDrawsTheWholeModelAtOnce() {
        view_->setStandInThreshold(0);
        gesture(Gesture::Turn);
        QVERIFY(view_->drawnFaceCount(ObjectId::GMP) < bigFaces_);
        release(surface_, QPoint(340, 230), Qt::LeftButton);
        view_->renderToImage();
        QCOMPARE(view_->drawnFaceCount(ObjectId::GMP), bigFaces_);
    }

    void aSmallModelIsDrawnWholeInAHeavyScene() {
        view_->setStandInThreshold(0);
        QVERIFY(scene_.loadMesh(ObjectId::Induk, path("box.stl")).isDone());
        gesture(Gesture::Turn);
        QVERIFY(view_->drawnFaceCount(ObjectId::GMP) < bigFaces_);
        QCOMPARE(view_->drawnFaceCount(ObjectId::Induk), std::size_t(12));
    }

    void aReplacedModelBringsItsOwnStandIn() {
        view_->setStandInThreshold(0);
        gesture(Gesture::Turn);
        const std::size_t torusStandIn = view_->drawnFaceCount(ObjectId::GMP);
        release(surface_, QPoint(340, 230), Qt::LeftButton);

        QVERIFY(scene_.loadMesh(ObjectId::GMP, path("box.stl")).isDone());
        gesture(Gesture::Turn);
        QCOMPARE(view_->drawnFaceCount(ObjectId::GMP), std::size_t(12));
        release(surface_, QPoint(340, 230), Qt::LeftButton);

        QVERIFY(scene_.loadMesh(ObjectId::GMP, path("other.stl")).isDone());
        gesture(Gesture::Turn);
        const std::size_t otherStandIn = view_->drawnFaceCount(ObjectId::GMP);
        QVERIFY(otherStandIn < view_->meshFaceCount(ObjectId::GMP));
        QVERIFY(otherStandIn != torusStandIn);
    }

    // A refresh with the pointer at rest, as every animation step makes, draws in full.
    void theAnimationDrawsTheWholeModel() {
        view_->setStandInThreshold(0);
        for (int step = 0; step < 3; ++step) {
            scene_[ObjectId::Scena].rotateAboutParentAxis({0, 1, 0}, 5);
            view_->refresh();
            QCoreApplication::processEvents();
            QCOMPARE(view_->drawnFaceCount(ObjectId::GMP), bigFaces_);
        }
    }
};

QTEST_MAIN(StandInTest)
#include "test_stand_in.moc"

// Pointer and wheel over the 3D view: every move reaches the layout's navigation with the
// buttons held (left turns the scene root, middle moves it, right does nothing and leaves
// the click to the context menu), a press alone changes nothing, and the wheel zooms both
// over the view and through the main window's call.
#include "view3d/scene_view.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cardan;

namespace {

// Sends a pointer move as the window system does, with the buttons held.
void moveTo(QWidget* target, QPoint at, Qt::MouseButtons held) {
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

void expectSameTransform(const SceneObject& actual, const SceneObject& expected) {
    QCOMPARE(actual.direction(), expected.direction());
    QCOMPARE(actual.up(), expected.up());
    QCOMPARE(actual.positionVec(), expected.positionVec());
    QCOMPARE(actual.pitchAngle(), expected.pitchAngle());
    QCOMPARE(actual.turnAngle(), expected.turnAngle());
}

} // namespace

class InputTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private:
    Scene scene_;
    Camera camera_;
    std::unique_ptr<view3d::SceneView> view_;
    QWidget* surface_ = nullptr; // the widget under the pointer: VTK's, inside the view

  private slots:
    void init() {
        scene_ = Scene();
        camera_ = Camera();
        view_ = std::make_unique<view3d::SceneView>(scene_, camera_);
        view_->resize(640, 480);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        surface_ = view_->childAt(320, 240);
        QVERIFY(surface_);
    }
    void cleanup() { view_.reset(); }

    // The same moves given to the layout's onPointerMove with the expected buttons must
    // leave the scene root exactly as the view leaves it.
    void movesReachTheNavigationWithTheButtonsHeld_data() {
        QTest::addColumn<int>("held");    // Qt::MouseButtons
        QTest::addColumn<unsigned>("as"); // what the navigation must receive
        QTest::newRow("no button") << int(Qt::NoButton) << unsigned(kNoButton);
        QTest::newRow("left turns") << int(Qt::LeftButton) << unsigned(kLeftButton);
        QTest::newRow("middle pans") << int(Qt::MiddleButton) << unsigned(kMiddleButton);
        QTest::newRow("right does nothing") << int(Qt::RightButton) << unsigned(kRightButton);
        QTest::newRow("left and middle: left wins")
            << int(Qt::LeftButton | Qt::MiddleButton) << unsigned(kLeftButton);
    }
    void movesReachTheNavigationWithTheButtonsHeld() {
        QFETCH(int, held);
        QFETCH(unsigned, as);
        const QPoint path[] = {{300, 200}, {340, 180}, {352, 231}, {310, 260}};

        SceneObject expected = scene_[ObjectId::Scena];
        PointerTracker tracker;
        moveTo(surface_, path[0], Qt::NoButton);
        onPointerMove(tracker, camera_, expected, path[0].x(), path[0].y(), kNoButton);
        for (std::size_t i = 1; i < std::size(path); ++i) {
            moveTo(surface_, path[i], Qt::MouseButtons(held));
            onPointerMove(tracker, camera_, expected, path[i].x(), path[i].y(), as);
        }
        expectSameTransform(scene_[ObjectId::Scena], expected);
        if (held == Qt::RightButton || held == Qt::NoButton)
            expectSameTransform(scene_[ObjectId::Scena], SceneObject(Scene()[ObjectId::Scena]));
    }

    void aPressAloneChangesNothing() {
        moveTo(surface_, {100, 100}, Qt::NoButton);
        const SceneObject before = scene_[ObjectId::Scena];
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
            QTest::mousePress(surface_, button, Qt::NoModifier, {200, 150});
            QTest::mouseRelease(surface_, button, Qt::NoModifier, {200, 150});
            QTest::mouseDClick(surface_, button, Qt::NoModifier, {200, 150});
        }
        expectSameTransform(scene_[ObjectId::Scena], before);
        QCOMPARE(camera_.position[2], 4000.0f);
    }

    // The main window attaches its menu to the view; VTK must not swallow the click.
    void aRightClickAsksForTheContextMenu() {
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        QSignalSpy requested(view_.get(), &QWidget::customContextMenuRequested);
        // Through the window, as the window system delivers it: Qt makes the context menu
        // event from the press after the widgets have seen it.
        QTest::mouseClick(view_->windowHandle(), Qt::RightButton, Qt::NoModifier, {200, 150});
        QTRY_COMPARE(requested.count(), 1);
    }

    void theWheelZoomsOverTheViewAndThroughTheMainWindow() {
        QWheelEvent away(QPointF(320, 240), QPointF(surface_->mapToGlobal(QPoint(320, 240))),
                         QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        Camera expected;
        QCoreApplication::sendEvent(surface_, &away);
        zoomByWheel(expected, 120);
        QCOMPARE(camera_.position, expected.position);
        QVERIFY(std::abs(camera_.position[2] - 4400) < 0.01);

        view_->wheel(-240); // the main window passes on a wheel turn over its panels
        zoomByWheel(expected, -240);
        QCOMPARE(camera_.position, expected.position);
        QCOMPARE(scene_[ObjectId::Scena].direction(), Vec3(0, 0, 1)); // zoom never turns
    }
};

QTEST_MAIN(InputTest)
#include "test_input.moc"

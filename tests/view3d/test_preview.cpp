// The power-unit window's preview: models loaded into its three objects (and refused with
// the old model kept), the group's turn kept within -180..180 as a single, renders only
// while it is shown and one per pass of the event loop, and the picture it draws: the
// adapter in its own yellow, the power unit in grey where its X puts it, the backdrop.
#include "box_models.h"
#include "layout/scene.h"
#include "view3d/preview_view.h"
#include "view3d/scene_view.h"

#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace cardan;
using boxes::Box;
using view3d::PreviewObject;
using view3d::PreviewView;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(PreviewObject)

namespace {

const Box kUnitBox{{0, 0, 0}, {100, 50, 20}};
const Box kOtherBox{{200, 0, 0}, {260, 40, 40}};

// The preview's camera: on +Z at 5000 aimed at the origin, +Y up, 74.65 degrees from the
// top of the picture to its bottom.
QPoint project(const Vec3& p, const QSize& size) {
    const double pixelsPerTangent = size.height() / 2.0 / std::tan(74.65 / 2 * M_PI / 180);
    const double depth = 5000 - p.z;
    return QPoint(int(std::lround(size.width() / 2.0 + pixelsPerTangent * p.x / depth)),
                  int(std::lround(size.height() / 2.0 - pixelsPerTangent * p.y / depth)));
}

// A point of the group's frame after the group turned about its up axis.
Vec3 turnedAboutY(const Vec3& p, double degrees) {
    const double a = degrees * M_PI / 180;
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

bool near(QRgb pixel, int r, int g, int b, int tolerance) {
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance;
}
bool isBackdrop(QRgb pixel) {
    return near(pixel, 0xB9, 0xD1, 0xEA, 2);
}
bool isAdapterYellow(QRgb pixel) {
    return near(pixel, 255, 221, 0, 8);
}
// The power unit's light grey, lit face-on by the camera's light.
bool isGrey(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::abs(r - g) <= 4 && std::abs(g - b) <= 4 && r >= 150 && r <= 235;
}
bool isGreen(QRgb pixel) {
    return qGreen(pixel) > qRed(pixel) + 60 && qGreen(pixel) > qBlue(pixel) + 40;
}

QString describe(QRgb pixel) {
    return QString("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private:
    QTemporaryDir dir_;
    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir_.path().toStdString()) / name;
    }
    std::filesystem::path written(const std::string& name, const std::string& bytes) const {
        boxes::writeFile(path(name), bytes);
        return path(name);
    }

  private slots:
    void loadsEachObject_data() {
        QTest::addColumn<PreviewObject>("object");
        QTest::addColumn<std::string>("fileName");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<int>("faces");
        QTest::newRow("adapter, binary STL")
            << PreviewObject::SAE << std::string("sae.stl") << boxes::binaryStl({kUnitBox}) << 12;
        QTest::newRow("inductor, ASCII STL") << PreviewObject::Induk << std::string("induk.STL")
                                             << boxes::asciiStl({kUnitBox, kOtherBox}) << 24;
        QTest::newRow("power unit, VRML") << PreviewObject::GMP << std::string("Коробка.wrl")
                                          << boxes::vrmlBox(kOtherBox, {0, 0, 0}) << 12;
    }
    void loadsEachObject() {
        QFETCH(PreviewObject, object);
        QFETCH(std::string, fileName);
        QFETCH(std::string, bytes);
        QFETCH(int, faces);
        PreviewView view;
        const auto file = written(fileName, bytes);
        const Outcome error = view.loadMesh(object, file);
        QVERIFY2(error.isDone(), error.message.c_str());
        for (PreviewObject each : {PreviewObject::SAE, PreviewObject::Induk, PreviewObject::GMP}) {
            // Only the object named takes the model.
            QCOMPARE(view.meshFaceCount(each), each == object ? std::size_t(faces) : 0u);
            QCOMPARE(view.modelPath(each), each == object ? file : std::filesystem::path());
        }
    }

    void refusesABadFileAndKeepsTheModel_data() {
        QTest::addColumn<std::string>("fileName");
        QTest::addColumn<std::string>("bytes"); // the file is not written when empty
        QTest::addColumn<QString>("reason");
        std::string garbage(1000, '\0');
        for (std::size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
        const std::string binary = boxes::binaryStl({kUnitBox});
        QTest::newRow("missing") << std::string("missing.stl") << std::string()
                                 << QString("файл не найден");
        QTest::newRow("garbage") << std::string("garbage.stl") << garbage
                                 << QString("это не модель STL");
        QTest::newRow("cut short")
            << std::string("cut.stl") << binary.substr(0, binary.size() - 20) << QString("обрезан");
        QTest::newRow("not a model's extension")
            << std::string("model.obj") << std::string("v 0 0 0\n")
            << QString("нужен файл .stl или .wrl");
    }
    void refusesABadFileAndKeepsTheModel() {
        QFETCH(std::string, fileName);
        QFETCH(std::string, bytes);
        QFETCH(QString, reason);
        if (!bytes.empty())
            written(fileName, bytes);
        PreviewView view;
        const auto good = written("good.stl", boxes::binaryStl({kUnitBox}));
        for (PreviewObject object :
             {PreviewObject::SAE, PreviewObject::Induk, PreviewObject::GMP}) {
            QVERIFY(view.loadMesh(object, good).isDone());
            const Outcome error = view.loadMesh(object, path(fileName));
            QVERIFY(error.isFailed());
            const QString message = QString::fromStdString(error.message);
            QVERIFY2(message.startsWith("Не удалось загрузить модель из файла «"),
                     qPrintable(message));
            QVERIFY2(message.contains(QString::fromStdString(path(fileName).string())),
                     qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
            QCOMPARE(view.meshFaceCount(object), std::size_t(12));
            QCOMPARE(view.modelPath(object), good);
        }
    }

    void loadingKeepsThePowerUnitPlaceAndTheTurn() {
        PreviewView view;
        view.setPowerUnitX(-20.1);
        view.turnBy(37.3);
        const auto first = written("first.stl", boxes::binaryStl({kUnitBox}));
        const auto second = written("second.wrl", boxes::vrmlBox(kOtherBox, {0, 0, 0}));
        for (PreviewObject object :
             {PreviewObject::SAE, PreviewObject::Induk, PreviewObject::GMP}) {
            QVERIFY(view.loadMesh(object, first).isDone());
            QVERIFY(view.loadMesh(object, second).isDone());
            QVERIFY(view.loadMesh(object, path("missing.stl")).isFailed());
        }
        QCOMPARE(view.powerUnitX(), -20.1f); // single precision, as a scene coordinate
        QCOMPARE(view.turnAngle(), 37.3f);
    }

    void turnKeepsItsAngleWithinAHalfTurn_data() {
        QTest::addColumn<QVector<double>>("steps");
        QTest::addColumn<float>("angle");
        QTest::newRow("179 + 2 passes the half turn") << QVector<double>{179, 2} << -179.0f;
        QTest::newRow("-179 - 2 the other way") << QVector<double>{-179, -2} << 179.0f;
        QTest::newRow("up to the half turn") << QVector<double>{178, 2} << 180.0f;
        QTest::newRow("a turn and a bit in one step") << QVector<double>{370} << 10.0f;
        QTest::newRow("backwards by two turns") << QVector<double>{-725} << -5.0f;
        QTest::newRow("stored as a single") << QVector<double>{0.1} << 0.1f;
        QTest::newRow("a step that is no number is left out")
            << QVector<double>{12, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}
            << 12.0f;
    }
    void turnKeepsItsAngleWithinAHalfTurn() {
        QFETCH(QVector<double>, steps);
        QFETCH(float, angle);
        PreviewView view;
        QCOMPARE(view.turnAngle(), 0.0f);
        for (double step : steps)
            view.turnBy(step);
        QCOMPARE(view.turnAngle(), angle);
    }

    // The preview timer's 2 degree steps, for many turns: always within the half turn,
    // back where it started after each full turn (up to single-precision rounding).
    void manyStepsStayWithinAHalfTurn() {
        PreviewView view;
        view.turnBy(1);
        for (int step = 1; step <= 1800; ++step) {
            view.turnBy(2);
            const float angle = view.turnAngle();
            QVERIFY2(angle >= -180 && angle <= 180, qPrintable(QString::number(angle)));
            if (step % 180 == 0)
                QVERIFY2(std::abs(angle - 1) < 1e-3, qPrintable(QString::number(angle)));
        }
    }

    void aHiddenPreviewDrawsNothing() {
        PreviewView view;
        view.resize(521, 305);
        QVERIFY(view.loadMesh(PreviewObject::GMP, written("gmp.stl", boxes::binaryStl({kUnitBox})))
                    .isDone());
        for (int tick = 0; tick < 20; ++tick) {
            view.turnBy(2);
            view.setPowerUnitX(-tick);
            view.refresh();
        }
        QTest::qWait(50);
        QCOMPARE(view.renderCount(), 0);
    }

    void severalRequestsInOnePassMakeOnePicture() {
        PreviewView view;
        view.resize(521, 305);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.renderCount() > 0); // shown: it draws what it holds
        QTest::qWait(100);
        const int settled = view.renderCount();

        view.refresh();
        view.turnBy(2);
        view.setPowerUnitX(-20);
        view.refresh();
        QCOMPARE(view.renderCount(), settled); // nothing drawn inside the pass
        QTest::qWait(50);
        QCOMPARE(view.renderCount(), settled + 1);

        // Closed, it keeps turning without drawing; shown again, it draws at once.
        view.hide();
        for (int tick = 0; tick < 10; ++tick)
            view.turnBy(2);
        QTest::qWait(50);
        QCOMPARE(view.renderCount(), settled + 1);
        view.show();
        QTRY_VERIFY(view.renderCount() > settled + 1);
    }

    void picture_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("on screen") << true;
        QTest::newRow("off screen") << false;
    }
    void picture() {
        QFETCH(bool, shown);
        // The adapter a thin plate across the axis, the power unit a block along -X, the
        // inductor off to the left: none hides another in the pictures below.
        const Box adapter{{-80, -350, -350}, {0, 350, 350}};
        const Box powerUnit{{-800, -250, -250}, {0, 250, 250}};
        const Box inductor{{-3000, -200, -200}, {-2600, 200, 200}};
        PreviewView view;
        const QSize size(521, 305);
        view.resize(size);
        if (shown) {
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        QVERIFY(view.loadMesh(PreviewObject::SAE, written("sae.stl", boxes::binaryStl({adapter})))
                    .isDone());
        QVERIFY(view.loadMesh(PreviewObject::GMP, written("gmp.stl", boxes::binaryStl({powerUnit})))
                    .isDone());
        QVERIFY(
            view.loadMesh(PreviewObject::Induk, written("induk.stl", boxes::binaryStl({inductor})))
                .isDone());
        view.setPowerUnitX(-1500); // behind an adapter 1500 long

        QImage picture = view.renderToImage();
        QCOMPARE(picture.size(), size);
        const auto at = [&](const Vec3& p) { return picture.pixel(project(p, size)); };
        QVERIFY2(isBackdrop(picture.pixel(2, 2)), qPrintable(describe(picture.pixel(2, 2))));
        QVERIFY2(isBackdrop(picture.pixel(size.width() - 3, size.height() - 3)),
                 qPrintable(describe(picture.pixel(size.width() - 3, size.height() - 3))));
        // The adapter's face toward the camera, away from the axes.
        QVERIFY2(isAdapterYellow(at({-40, -200, 350})), qPrintable(describe(at({-40, -200, 350}))));
        // The power unit moved along -X by 1500, and nothing left where it was drawn.
        QVERIFY2(isGrey(at({-1900, -100, 250})), qPrintable(describe(at({-1900, -100, 250}))));
        QVERIFY2(isBackdrop(at({-400, -100, 250})), qPrintable(describe(at({-400, -100, 250}))));
        QVERIFY2(isGreen(at({-2800, -100, 200})), qPrintable(describe(at({-2800, -100, 200}))));

        // Half a turn about the vertical brings the power unit and the inductor to +X.
        view.turnBy(90);
        view.turnBy(90);
        picture = view.renderToImage();
        QVERIFY2(isGrey(at({1900, -100, 250})), qPrintable(describe(at({1900, -100, 250}))));
        QVERIFY2(isBackdrop(at({-1900, -100, 250})), qPrintable(describe(at({-1900, -100, 250}))));
        QVERIFY2(isGreen(at({2800, -100, 200})), qPrintable(describe(at({2800, -100, 200}))));
        QVERIFY2(isAdapterYellow(at({40, -200, 350})), qPrintable(describe(at({40, -200, 350}))));

        // Turned obliquely to the camera's light the adapter keeps its full yellow: it
        // glows, where a lit face would darken.
        view.turnBy(-120);
        picture = view.renderToImage();
        const Vec3 onFace = turnedAboutY({-40, -200, 350}, 60);
        QVERIFY2(isAdapterYellow(at(onFace)), qPrintable(describe(at(onFace))));
        if (!shown)
            QCOMPARE(view.renderCount(), 0);
    }

    // The wheel brings the camera nearer or farther, within bounds, and only over the view.
    void wheelZoomsTheCamera() {
        PreviewView view;
        view.resize(521, 305);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.cameraDistance(), 5000.0);
        view.wheel(-120); // toward the engineer: nearer
        QVERIFY(std::abs(view.cameraDistance() - 5000 * 0.87) < 1e-9);
        view.wheel(120);
        QVERIFY(std::abs(view.cameraDistance() - 5000) < 1e-9);
        for (int notch = 0; notch < 100; ++notch)
            view.wheel(-120);
        QCOMPARE(view.cameraDistance(), 300.0);
        for (int notch = 0; notch < 100; ++notch)
            view.wheel(240);
        QCOMPARE(view.cameraDistance(), 50000.0);

        // A turn of the wheel over the picture, as the window system delivers it.
        QWidget* picture = view.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(picture);
        const QPointF centre(picture->width() / 2.0, picture->height() / 2.0);
        QWheelEvent turn(centre, picture->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &turn);
        QVERIFY(std::abs(view.cameraDistance() - 50000 * 0.87) < 1e-6);
        QVERIFY(turn.isAccepted());
    }

    // A power unit moved beyond what a single holds is left out of the picture; the rest
    // is still drawn.
    void aPowerUnitOutOfReachIsLeftOut() {
        PreviewView view;
        view.resize(300, 200);
        QVERIFY(view.loadMesh(
                        PreviewObject::SAE,
                        written("sae.stl", boxes::binaryStl({{{-80, -350, -350}, {0, 350, 350}}})))
                    .isDone());
        QVERIFY(view.loadMesh(
                        PreviewObject::GMP,
                        written("gmp.stl", boxes::binaryStl({{{-800, -250, -250}, {0, 250, 250}}})))
                    .isDone());
        view.setPowerUnitX(-1e300);
        QVERIFY(std::isinf(view.powerUnitX()));
        const QImage picture = view.renderToImage();
        QVERIFY(isAdapterYellow(picture.pixel(project({-40, -200, 350}, picture.size()))));
    }
};

QTEST_MAIN(PreviewTest)
#include "test_preview.moc"

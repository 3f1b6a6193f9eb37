// The pictures of the supplementary window drawn at any size: the same drawing at every
// size (a picture drawn twice as large and halved matches the one drawn at its size), the
// proportions kept in a widget of another shape, and the fields standing at their places as
// the picture grows. CARDAN_SAVE_PICTURES=<folder> keeps the renderings for a look.
#include "supplementary/windows/angle_pictures.h"
#include "supplementary/windows/calculation_schemes.h"
#include "supplementary/windows/scheme_windows.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

using namespace cardan;

namespace {

using MakePicture = std::function<DrawnPicture*()>;

double inkShare(const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 200;
    return double(ink) / (qint64(image.width()) * image.height());
}

// Mean difference in grey per pixel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

bool columnIsBlank(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != qRgb(255, 255, 255))
            return false;
    return true;
}

void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("CARDAN_SAVE_PICTURES");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

Q_DECLARE_METATYPE(MakePicture)
Q_DECLARE_METATYPE(std::function<SchemeWindow*()>)

class SupplementaryPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void sameDrawingAtEverySize_data() {
        QTest::addColumn<MakePicture>("make");
        QTest::newRow("coordinate scheme") << MakePicture([] { return new CoordinateScheme; });
        QTest::newRow("critical speed scheme")
            << MakePicture([] { return new CriticalSpeedScheme; });
        QTest::newRow("joint angles") << MakePicture([] { return new JointAnglesPicture; });
        QTest::newRow("resultant angles") << MakePicture([] { return new ResultantAnglesFormula; });
        QTest::newRow("equivalent angle") << MakePicture([] { return new EquivalentAngleFormula; });
    }

    void sameDrawingAtEverySize() {
        QFETCH(MakePicture, make);
        std::unique_ptr<DrawnPicture> picture(make());
        const QSize design = picture->designSize().toSize();
        const QImage atSize = picture->rendered(design);
        const QImage large = picture->rendered(design * 2);
        keep(atSize, QString::fromUtf8(QTest::currentDataTag()));
        keep(large, QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(" x2"));
        QCOMPARE(atSize.size(), design);
        const double ink = inkShare(atSize);
        QVERIFY2(ink > 0.01 && ink < 0.5, qPrintable(QString::number(ink)));
        // Halving the large drawing gives back the drawing at its size, within the smoothing
        // of edges; a drawing that moved or changed with the size would not.
        const QImage halved = large.scaled(design, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = meanDifference(halved, atSize);
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
        // Twice as large is drawn anew, not blown up: its edges are as sharp as at size, so a
        // blown-up copy of the small drawing differs from it.
        const QImage blownUp =
            atSize.scaled(design * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(meanDifference(blownUp, large) > 0.3);
    }

    void proportionsKeptInAWidgetOfAnotherShape() {
        CriticalSpeedScheme scheme;
        // Twice as wide as the drawing's shape: white bands left and right, the drawing whole.
        const QImage wide = scheme.rendered(QSize(388 * 3, 242));
        QVERIFY(columnIsBlank(wide, 10));
        QVERIFY(columnIsBlank(wide, wide.width() - 10));
        QVERIFY(!columnIsBlank(wide, wide.width() / 2));
    }

    // The fields stand on the drawing next to their symbols at any size of the picture.
    void fieldsFollowThePicture() {
        JointAnglesPicture picture;
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("bv_1"));
        const QRectF place = JointAnglesPicture::place(JointAnglesPicture::Bv1);
        picture.placeField(field, place);
        picture.show();
        for (const double scale : {1.0, 1.5, 2.0}) {
            picture.resize((picture.designSize() * scale).toSize());
            const QRect at = field->geometry();
            QVERIFY(std::abs(at.left() - place.left() * scale) <= 1);
            QVERIFY(std::abs(at.center().y() - place.center().y() * scale) <= 1);
            QVERIFY(std::abs(at.width() - place.width() * scale) <= 1);
        }
        QCOMPARE(field->parentWidget(), &picture);
    }

    // Each scheme window is a fixed frame its picture fills, hidden until asked for.
    void schemeWindowsFilledByTheirPicture_data() {
        QTest::addColumn<std::function<SchemeWindow*()>>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("coordinates")
            << std::function<SchemeWindow*()>(&makeCoordinateSchemeWindow) << "Form_Shema_koordinat"
            << "Окно схемы расчёта координат" << QSize(956, 639);
        QTest::newRow("critical speed")
            << std::function<SchemeWindow*()>(&makeCriticalSpeedSchemeWindow)
            << "Form_Shema_n_kritich"
            << "Окно схемы критической частоты" << QSize(743, 516);
    }

    void schemeWindowsFilledByTheirPicture() {
        QFETCH(std::function<SchemeWindow*()>, make);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        std::unique_ptr<SchemeWindow> window(make());
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        window->showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->picture()->geometry(), window->rect());
        const QImage shown = window->grab().toImage();
        keep(shown, name);
        QVERIFY(inkShare(shown) > 0.01);
    }

    // The report carries the scheme the scheme window shows, at 388 × 242.
    void reportSchemeIsTheSchemeWindowsPicture() {
        std::unique_ptr<SchemeWindow> window(makeCriticalSpeedSchemeWindow());
        CriticalSpeedScheme hidden;
        const QImage shown = window->picture()->rendered(QSize(388, 242));
        QCOMPARE(hidden.rendered(QSize(388, 242)), shown);
    }
};

QTEST_MAIN(SupplementaryPicturesTest)
#include "test_supplementary_pictures.moc"

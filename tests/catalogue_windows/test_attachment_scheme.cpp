// The scheme of the coordinate entry tab: at every size the five fields stand inside it,
// apart from each other, each at its own dimension and off the drawing's lines and bodies,
// and they follow the scheme when it is resized; the picture fills both views.
#include "catalogue_windows/attachment_scheme.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <cmath>

using namespace cardan;

namespace {

constexpr AttachmentScheme::Dimension kDimensions[] = {AttachmentScheme::X, AttachmentScheme::Y,
                                                       AttachmentScheme::Z, AttachmentScheme::AlV,
                                                       AttachmentScheme::AlG};
const char* const kNames[] = {"X", "Y", "Z", "al_v", "al_g"};

// The entry tab's fields: X with its "X=" before it, the others alone.
QSize fieldSizeOf(AttachmentScheme::Dimension d) {
    return d == AttachmentScheme::X ? QSize(104, 24) : QSize(84, 24);
}

double distance(const QRect& rect, const QPointF& point) {
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

bool isDimensionInk(QRgb pixel) {
    return qRed(pixel) < 140 && qGreen(pixel) < 140 && qBlue(pixel) < 140 &&
           std::abs(qRed(pixel) - qBlue(pixel)) < 30;
}
bool isBackground(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// Draws the scheme alone, at its size, without fields.
QImage pictureOf(AttachmentScheme& scheme) {
    return scheme.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class AttachmentSchemeTest : public QObject {
    Q_OBJECT

  private:
    void addSizes() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as shown on the tab") << QSize(610, 460);
        QTest::newRow("its size hint") << QSize(600, 420);
        QTest::newRow("large") << QSize(800, 600);
        QTest::newRow("small") << QSize(400, 300);
        QTest::newRow("wide") << QSize(1100, 420);
        QTest::newRow("tall") << QSize(560, 760);
    }

  private slots:
    void hintsAtTheTabsSize() {
        AttachmentScheme scheme;
        QVERIFY(scheme.sizeHint().width() >= 560 && scheme.sizeHint().width() <= 620);
        QVERIFY(scheme.sizeHint().height() >= 380 && scheme.sizeHint().height() <= 460);
    }

    void fieldsStandInsideAndApart_data() { addSizes(); }
    void fieldsStandInsideAndApart() {
        QFETCH(QSize, size);
        AttachmentScheme scheme;
        scheme.resize(size);
        for (int i = 0; i < 5; ++i) {
            const QRect a = scheme.fieldPlace(kDimensions[i], fieldSizeOf(kDimensions[i]));
            QCOMPARE(a.size(), fieldSizeOf(kDimensions[i]));
            QVERIFY2(scheme.rect().contains(a), kNames[i]);
            for (int j = i + 1; j < 5; ++j) {
                const QRect b = scheme.fieldPlace(kDimensions[j], fieldSizeOf(kDimensions[j]));
                // A few pixels between neighbours, so that frames do not touch.
                QVERIFY2(!a.adjusted(-2, -2, 2, 2).intersects(b),
                         qPrintable(QString("%1 and %2").arg(kNames[i], kNames[j])));
            }
        }
    }

    // Smaller than the tab ever gets: the fields still stay within the scheme.
    void fieldsStayInsideATinyScheme() {
        AttachmentScheme scheme;
        scheme.resize(150, 90);
        for (AttachmentScheme::Dimension d : kDimensions)
            QVERIFY(scheme.rect().contains(scheme.fieldPlace(d, fieldSizeOf(d))));
    }

    void eachFieldStandsAtItsDimension_data() { addSizes(); }
    void eachFieldStandsAtItsDimension() {
        QFETCH(QSize, size);
        AttachmentScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        const double half = size.height() / 2.0;
        for (int i = 0; i < 5; ++i) {
            const auto d = kDimensions[i];
            const QRect field = scheme.fieldPlace(d, fieldSizeOf(d));
            const QPointF middle = scheme.dimensionMiddle(d);

            // The dimension is drawn where the scheme says it is.
            bool inked = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    inked = inked || isDimensionInk(
                                         picture.pixel(int(middle.x()) + dx, int(middle.y()) + dy));
            QVERIFY2(inked, kNames[i]);

            // Side view above, top view below.
            const bool sideView =
                d == AttachmentScheme::X || d == AttachmentScheme::Y || d == AttachmentScheme::AlV;
            QCOMPARE(middle.y() < half, sideView);
            QCOMPARE(field.center().y() < half, sideView);

            // Close by its own dimension, closer than to any other.
            const double own = distance(field, middle);
            QVERIFY2(own <= 24, qPrintable(QString("%1: %2 px").arg(kNames[i]).arg(own)));
            for (int j = 0; j < 5; ++j)
                if (j != i)
                    QVERIFY2(own < distance(field, scheme.dimensionMiddle(kDimensions[j])),
                             qPrintable(QString("%1 nearer to %2").arg(kNames[i], kNames[j])));
        }
        // X on its horizontal line, in the middle between the wheel axis and the
        // attachment point; the vertical Y and Z lines run beside their fields.
        const QRect x = scheme.fieldPlace(AttachmentScheme::X, fieldSizeOf(AttachmentScheme::X));
        QVERIFY(std::abs(x.center().y() - scheme.dimensionMiddle(AttachmentScheme::X).y()) <= 1);
        QVERIFY(std::abs(x.center().x() - scheme.dimensionMiddle(AttachmentScheme::X).x()) <= 1);
        for (AttachmentScheme::Dimension d : {AttachmentScheme::Y, AttachmentScheme::Z}) {
            const QRect field = scheme.fieldPlace(d, fieldSizeOf(d));
            QVERIFY(field.top() <= scheme.dimensionMiddle(d).y() + 4);
            QVERIFY(field.bottom() >= scheme.dimensionMiddle(d).y() - 4);
        }
    }

    // Nothing drawn lies under a field (neither the drawing nor a dimension's arrows and
    // names) but the X line, which runs through its field.
    void fieldsLeaveTheDrawingVisible_data() { addSizes(); }
    void fieldsLeaveTheDrawingVisible() {
        QFETCH(QSize, size);
        AttachmentScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        const double xLine = scheme.dimensionMiddle(AttachmentScheme::X).y();
        for (int i = 0; i < 5; ++i) {
            const auto d = kDimensions[i];
            const QRect field = scheme.fieldPlace(d, fieldSizeOf(d));
            for (int y = field.top(); y <= field.bottom(); ++y) {
                if (d == AttachmentScheme::X && std::abs(y + 0.5 - xLine) < 1)
                    continue;
                for (int x = field.left(); x <= field.right(); ++x)
                    if (!isBackground(picture.pixel(x, y)))
                        QFAIL(qPrintable(QString("the %1 field covers the drawing at (%2, %3)")
                                             .arg(kNames[i])
                                             .arg(x)
                                             .arg(y)));
            }
        }
    }

    void placedFieldsFollowTheScheme() {
        AttachmentScheme scheme;
        scheme.resize(600, 420);
        scheme.show(); // a hidden widget hears of its new size only when shown
        QLineEdit* fields[5];
        for (int i = 0; i < 5; ++i) {
            fields[i] = new QLineEdit(&scheme);
            fields[i]->resize(fieldSizeOf(kDimensions[i]));
            scheme.placeField(kDimensions[i], fields[i]);
        }
        for (const QSize size : {QSize(600, 420), QSize(800, 600), QSize(400, 300)}) {
            scheme.resize(size);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(fields[i]->geometry(),
                         scheme.fieldPlace(kDimensions[i], fieldSizeOf(kDimensions[i])));
        }

        // A field from elsewhere becomes the scheme's; placed again, a dimension takes the
        // new field and leaves the old one where it stood.
        QWidget elsewhere;
        auto* other = new QLineEdit(&elsewhere);
        other->resize(90, 26);
        const QRect oldPlace = fields[1]->geometry();
        scheme.placeField(AttachmentScheme::Y, other);
        QCOMPARE(other->parentWidget(), &scheme);
        scheme.resize(800, 600);
        QCOMPARE(other->geometry(), scheme.fieldPlace(AttachmentScheme::Y, QSize(90, 26)));
        QCOMPARE(fields[1]->geometry(), oldPlace);

        // A field that is gone is no longer placed.
        delete other;
        scheme.resize(610, 460);
        QCOMPARE(fields[0]->geometry(), scheme.fieldPlace(AttachmentScheme::X, QSize(104, 24)));
    }

    // A field that never was sized stands at the size it asks for.
    void anUnsizedFieldTakesItsHint() {
        AttachmentScheme scheme;
        scheme.resize(600, 420);
        auto* field = new QLineEdit(&scheme);
        scheme.placeField(AttachmentScheme::Z, field);
        QCOMPARE(field->size(), field->sizeHint());
        QCOMPARE(field->geometry(), scheme.fieldPlace(AttachmentScheme::Z, field->sizeHint()));
    }

    void bothViewsAreDrawn_data() { addSizes(); }
    void bothViewsAreDrawn() {
        QFETCH(QSize, size);
        AttachmentScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        QCOMPARE(picture.size(), size);
        int drawn[2] = {0, 0};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!isBackground(picture.pixel(x, y)))
                    ++drawn[y < size.height() / 2 ? 0 : 1];
        const int area = size.width() * size.height() / 2;
        for (int view : {0, 1})
            QVERIFY2(drawn[view] > area / 25 && drawn[view] < area / 2,
                     qPrintable(QString("%1 of %2").arg(drawn[view]).arg(area)));
        // Off the drawing the scheme is plain background.
        QVERIFY(isBackground(picture.pixel(size.width() - 2, 1)));
        QVERIFY(isBackground(picture.pixel(1, size.height() - 2)));
    }

    // With CARDAN_SCHEME_PICTURE naming a file, the scheme with its five fields is saved
    // there for a look by eye.
    void savesAPictureWhenAsked() {
        const QString file = qEnvironmentVariable("CARDAN_SCHEME_PICTURE");
        if (file.isEmpty())
            QSKIP("CARDAN_SCHEME_PICTURE not set");
        QWidget window;
        auto* scheme = new AttachmentScheme(&window);
        // CARDAN_SCHEME_SIZE as "800x600" draws it at another size.
        const QStringList wh = qEnvironmentVariable("CARDAN_SCHEME_SIZE").split('x');
        const QSize size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize(610, 460);
        scheme->resize(size);
        window.resize(size);
        const char* values[] = {"3200,0", "410,5", "-15,5", "3,0", "0,5"};
        for (int i = 0; i < 5; ++i) {
            auto* field = new QLineEdit(QString::fromLatin1(values[i]));
            field->resize(fieldSizeOf(kDimensions[i]));
            scheme->placeField(kDimensions[i], field);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(scheme->grab().save(file));
    }
};

QTEST_MAIN(AttachmentSchemeTest)
#include "test_attachment_scheme.moc"

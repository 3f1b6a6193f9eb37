// The scheme of the axle window: at every size the five fields stand inside it, apart from
// each other, each at its own dimension and off the drawing, and they follow the scheme
// when it is resized; the sketch is drawn, and the fields stand on the sides of their lines
// an engineer reads them from.
#include "catalogue_windows/axle_scheme.h"
#include "scheme_checks.h"

#include <QLineEdit>
#include <QtTest>

using namespace cardan;
using namespace cardan::fixtures;

namespace {

using Field = SchemeField<AxleScheme::Dimension>;

const std::vector<Field> kFields = {{AxleScheme::Lx, QSize(84, 24), "Lx"},
                                    {AxleScheme::Ly, QSize(84, 24), "Ly"},
                                    {AxleScheme::Lz, QSize(84, 24), "Lz"},
                                    {AxleScheme::AlV, QSize(84, 24), "al_v"},
                                    {AxleScheme::AlG, QSize(84, 24), "al_g"}};

} // namespace

class AxleSchemeTest : public QObject {
    Q_OBJECT

  private:
    void addSizes() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("on the axle window's tabs") << QSize(560, 330);
        QTest::newRow("large") << QSize(800, 480);
        QTest::newRow("small") << QSize(480, 290);
        QTest::newRow("wide") << QSize(900, 330);
        QTest::newRow("tall") << QSize(560, 520);
    }

  private slots:
    void hintsAtTheTabsSize() {
        AxleScheme scheme;
        QVERIFY(scheme.sizeHint().width() >= 520 && scheme.sizeHint().width() <= 600);
        QVERIFY(scheme.sizeHint().height() >= 300 && scheme.sizeHint().height() <= 360);
    }

    void fieldsStandInsideAndApart_data() { addSizes(); }
    void fieldsStandInsideAndApart() {
        QFETCH(QSize, size);
        AxleScheme scheme;
        scheme.resize(size);
        verifyInsideAndApart(scheme, kFields);
    }

    // Smaller than a tab ever gets: the fields still stay within the scheme.
    void fieldsStayInsideATinyScheme() {
        AxleScheme scheme;
        scheme.resize(150, 90);
        for (const Field& field : kFields)
            QVERIFY(scheme.rect().contains(scheme.fieldPlace(field.place, field.size)));
    }

    void eachFieldStandsAtItsDimension_data() { addSizes(); }
    void eachFieldStandsAtItsDimension() {
        QFETCH(QSize, size);
        AxleScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        // The dimension is drawn where the scheme says it is.
        for (const Field& field : kFields)
            QVERIFY2(inkNear(picture, scheme.dimensionMiddle(field.place), 2, isDimensionInk),
                     field.name);
        verifyNearItsOwn(scheme, kFields, 32);
    }

    // The fields stand where the eye looks for them: Lx over its line, Ly left of its line,
    // Lz below its line, each angle right of its arc, the vertical plane's angle above the
    // horizontal plane's.
    void fieldsStandOnTheReadingSides_data() { addSizes(); }
    void fieldsStandOnTheReadingSides() {
        QFETCH(QSize, size);
        AxleScheme scheme;
        scheme.resize(size);
        const auto place = [&](AxleScheme::Dimension d) {
            return scheme.fieldPlace(d, QSize(84, 24));
        };
        const auto middle = [&](AxleScheme::Dimension d) { return scheme.dimensionMiddle(d); };
        QVERIFY(place(AxleScheme::Lx).bottom() < middle(AxleScheme::Lx).y());
        QVERIFY(place(AxleScheme::Ly).right() < middle(AxleScheme::Ly).x());
        QVERIFY(place(AxleScheme::Lz).top() > middle(AxleScheme::Lz).y());
        for (AxleScheme::Dimension d : {AxleScheme::AlV, AxleScheme::AlG})
            QVERIFY(place(d).left() > middle(d).x());
        QVERIFY(middle(AxleScheme::AlV).y() < middle(AxleScheme::AlG).y());
        // The input axis runs forward, to the right of the 0-th point's dimensions.
        QVERIFY(middle(AxleScheme::Lx).x() > middle(AxleScheme::Ly).x());
        QVERIFY(middle(AxleScheme::AlV).x() > middle(AxleScheme::Lx).x());
    }

    // Nothing drawn lies under a field: not the sketch, not a line, arrow or name.
    void fieldsLeaveTheDrawingVisible_data() { addSizes(); }
    void fieldsLeaveTheDrawingVisible() {
        QFETCH(QSize, size);
        AxleScheme scheme;
        scheme.resize(size);
        verifyNothingUnder<AxleScheme, AxleScheme::Dimension>(
            scheme, kFields, pictureOf(scheme),
            [](AxleScheme::Dimension, const QPoint&) { return false; });
    }

    void placedFieldsFollowTheScheme() {
        AxleScheme scheme;
        verifyFieldsFollow(scheme, kFields, {QSize(560, 330), QSize(800, 480), QSize(480, 290)});
    }

    // A field that never was sized stands at the size it asks for.
    void anUnsizedFieldTakesItsHint() {
        AxleScheme scheme;
        scheme.resize(560, 330);
        auto* field = new QLineEdit(&scheme);
        scheme.placeField(AxleScheme::Lz, field);
        QCOMPARE(field->size(), field->sizeHint());
        QCOMPARE(field->geometry(), scheme.fieldPlace(AxleScheme::Lz, field->sizeHint()));
    }

    void theSketchIsDrawn_data() { addSizes(); }
    void theSketchIsDrawn() {
        QFETCH(QSize, size);
        AxleScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        QCOMPARE(picture.size(), size);
        const double share = inkShare(picture);
        QVERIFY2(share > 0.06 && share < 0.4, qPrintable(QString::number(share)));
        // The tripod's red at the 0-th point and the base point's red mark are there.
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += isRedInk(picture.pixel(x, y)) ? 1 : 0;
        QVERIFY2(red > 40, qPrintable(QString::number(red)));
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
        auto* scheme = new AxleScheme(&window);
        const QSize size = pictureSize(QSize(560, 330));
        scheme->resize(size);
        window.resize(size);
        const char* values[] = {"245,0", "38,5", "-12,0", "4,5", "0,0"};
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            auto* field = new QLineEdit(QString::fromLatin1(values[i]));
            field->resize(kFields[i].size);
            scheme->placeField(kFields[i].place, field);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(scheme->grab().save(file));
    }
};

QTEST_MAIN(AxleSchemeTest)
#include "test_axle_scheme.moc"

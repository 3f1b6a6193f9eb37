// The fork-flange picture: on the entry tab the length field stands on the red L line and
// the size drop-down at the flange, inside the picture, apart and off the drawing, and both
// follow it when it is resized; beside the working values the same picture, small and
// without fields, still draws the fork-flange and its red L line.
#include "catalogue_windows/fork_flange_scheme.h"
#include "scheme_checks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace cardan;
using namespace cardan::fixtures;

namespace {

using Field = SchemeField<ForkFlangeScheme::Place>;

// NE_L_vil_flan and ComboBox_T_vil_flan as the entry tab has them.
const std::vector<Field> kFields = {{ForkFlangeScheme::Length, QSize(84, 24), "length"},
                                    {ForkFlangeScheme::Size, QSize(110, 26), "size"}};

} // namespace

class ForkFlangeSchemeTest : public QObject {
    Q_OBJECT

  private:
    void addSizes() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("on the entry tab") << QSize(420, 260);
        QTest::newRow("large") << QSize(640, 400);
        QTest::newRow("small") << QSize(340, 210);
        QTest::newRow("wide") << QSize(760, 260);
        QTest::newRow("tall") << QSize(420, 420);
    }

    // The picture beside the working values "КПП:" and "Мост:", and a little around it.
    void addSmallSizes() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("beside the working values") << QSize(90, 60);
        QTest::newRow("narrower") << QSize(72, 60);
        QTest::newRow("larger") << QSize(150, 96);
    }

  private slots:
    void hintsAtTheEntryTabsSize() {
        ForkFlangeScheme scheme;
        QVERIFY(scheme.sizeHint().width() >= 380 && scheme.sizeHint().width() <= 460);
        QVERIFY(scheme.sizeHint().height() >= 230 && scheme.sizeHint().height() <= 290);
    }

    void fieldsStandInsideAndApart_data() { addSizes(); }
    void fieldsStandInsideAndApart() {
        QFETCH(QSize, size);
        ForkFlangeScheme scheme;
        scheme.resize(size);
        verifyInsideAndApart(scheme, kFields);
    }

    void eachFieldStandsAtItsDimension_data() { addSizes(); }
    void eachFieldStandsAtItsDimension() {
        QFETCH(QSize, size);
        ForkFlangeScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        // L in red, from the joint centre to the flange face; the flange's diameter in black.
        QVERIFY(inkNear(picture, scheme.dimensionMiddle(ForkFlangeScheme::Length), 1, isRedInk));
        QVERIFY(
            inkNear(picture, scheme.dimensionMiddle(ForkFlangeScheme::Size), 2, isDimensionInk));
        verifyNearItsOwn(scheme, kFields, 12);
        // The length field stands on its line, halfway along it (a rectangle of even sides
        // has its centre half a pixel up and left of its middle).
        const QRect length = scheme.fieldPlace(ForkFlangeScheme::Length, QSize(84, 24));
        const QPointF middle = scheme.dimensionMiddle(ForkFlangeScheme::Length);
        QVERIFY(std::abs(QRectF(length).center().y() - middle.y()) <= 1);
        QVERIFY(std::abs(QRectF(length).center().x() - middle.x()) <= 1);
        // The drop-down by the flange, left of the fork and of the length line's middle.
        const QRect dropDown = scheme.fieldPlace(ForkFlangeScheme::Size, QSize(110, 26));
        QVERIFY(dropDown.right() < middle.x());
        QVERIFY(dropDown.bottom() < middle.y());
    }

    // Nothing drawn lies under a field but the L line through the length field.
    void fieldsLeaveTheDrawingVisible_data() { addSizes(); }
    void fieldsLeaveTheDrawingVisible() {
        QFETCH(QSize, size);
        ForkFlangeScheme scheme;
        scheme.resize(size);
        const double lengthLine = scheme.dimensionMiddle(ForkFlangeScheme::Length).y();
        verifyNothingUnder<ForkFlangeScheme, ForkFlangeScheme::Place>(
            scheme, kFields, pictureOf(scheme),
            [lengthLine](ForkFlangeScheme::Place place, const QPoint& at) {
                return place == ForkFlangeScheme::Length &&
                       std::abs(at.y() + 0.5 - lengthLine) < 1.5;
            });
    }

    void placedFieldsFollowTheScheme() {
        ForkFlangeScheme scheme;
        verifyFieldsFollow(scheme, kFields, {QSize(420, 260), QSize(640, 400), QSize(340, 210)});
    }

    // The drop-down takes the size it asks for when it never was sized.
    void anUnsizedDropDownTakesItsHint() {
        ForkFlangeScheme scheme;
        scheme.resize(420, 260);
        auto* sizes = new QComboBox(&scheme);
        sizes->addItems({"T-120", "T-150", "T-180", "Т-200", "Гладкий"});
        scheme.placeField(ForkFlangeScheme::Size, sizes);
        QCOMPARE(sizes->size(), sizes->sizeHint());
        QCOMPARE(sizes->geometry(), scheme.fieldPlace(ForkFlangeScheme::Size, sizes->sizeHint()));
    }

    void theDrawingIsMade_data() { addSizes(); }
    void theDrawingIsMade() {
        QFETCH(QSize, size);
        ForkFlangeScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        QCOMPARE(picture.size(), size);
        const double share = inkShare(picture);
        QVERIFY2(share > 0.08 && share < 0.45, qPrintable(QString::number(share)));
    }

    // Small, the picture is the fork-flange across its width with the red L line under it,
    // its lines thin enough not to fill it.
    void theSmallPictureReads_data() { addSmallSizes(); }
    void theSmallPictureReads() {
        QFETCH(QSize, size);
        ForkFlangeScheme scheme;
        scheme.resize(size);
        const QImage picture = pictureOf(scheme);
        const double share = inkShare(picture);
        QVERIFY2(share > 0.12 && share < 0.55, qPrintable(QString::number(share)));
        int left = picture.width(), right = -1, redBelow = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (isBackground(pixel))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                redBelow += isRedInk(pixel) && y > picture.height() * 2 / 3 ? 1 : 0;
            }
        QVERIFY2(right - left >= picture.width() * 3 / 4,
                 qPrintable(QString("%1..%2").arg(left).arg(right)));
        QVERIFY2(redBelow >= picture.width() / 3, qPrintable(QString::number(redBelow)));
        QVERIFY(inkNear(picture, scheme.dimensionMiddle(ForkFlangeScheme::Length), 1, isRedInk));
    }

    // With CARDAN_SCHEME_PICTURE naming a file, the picture with its two fields is saved
    // there for a look by eye, and the small picture beside it with "_small" in its name.
    void savesPicturesWhenAsked() {
        const QString file = qEnvironmentVariable("CARDAN_SCHEME_PICTURE");
        if (file.isEmpty())
            QSKIP("CARDAN_SCHEME_PICTURE not set");
        QWidget window;
        auto* scheme = new ForkFlangeScheme(&window);
        const QSize size = pictureSize(QSize(420, 260));
        scheme->resize(size);
        window.resize(size);
        auto* length = new QLineEdit(QStringLiteral("120,0"));
        length->resize(84, 24);
        scheme->placeField(ForkFlangeScheme::Length, length);
        auto* sizes = new QComboBox;
        sizes->addItems({"T-120", "T-150", "T-180", "Т-200", "Гладкий"});
        sizes->setCurrentIndex(1);
        sizes->resize(110, 26);
        scheme->placeField(ForkFlangeScheme::Size, sizes);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(scheme->grab().save(file));

        ForkFlangeScheme small;
        small.resize(90, 60);
        const QFileInfo info(file);
        QVERIFY(small.grab().save(info.path() + "/" + info.completeBaseName() + "_small." +
                                  info.suffix()));
    }
};

QTEST_MAIN(ForkFlangeSchemeTest)
#include "test_fork_flange_scheme.moc"

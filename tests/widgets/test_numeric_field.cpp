// The numeric field as the engineer meets it: decimal comma, full precision for values set
// by code, the re-read of the shown text on leaving, no clamping, bad keys kept out.
#include "focus_moves.h"
#include "widgets/numeric_field.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>

using cardan::NumericField;
namespace fixtures = cardan::fixtures;

// Qt Test runs each private slot as one test; a slot ending in _data fills rows that the slot of
// the same name reads back one row at a time with QFETCH.
class NumericFieldTest : public QObject {
    Q_OBJECT

    // A field on a window, entered and left as the engineer does it.
    struct Form {
        QWidget window;
        NumericField* field;
        // The field is a child of the window, so the window deletes it. The window is shown so
        // that focus can move into the field and key clicks reach it.
        Form() : field(new NumericField(QStringLiteral("NE_X"), &window)) { window.show(); }
        // Types over the whole text; '\b' stands for the backspace key.
        void type(const QString& keys) {
            // Entering first and then selecting all makes the first key replace the whole shown
            // text: with 65 set, typing "1" gives "1", not "65,01".
            fixtures::enterField(field);
            field->selectAll();
            for (QChar key : keys) {
                // Backspace on a full selection empties the field, so a lone "\b" leaves it blank,
                // as the "emptied" row needs.
                if (key == QLatin1Char('\b'))
                    QTest::keyClick(field, Qt::Key_Backspace);
                else
                    QTest::keyClicks(field, QString(key));
            }
        }
        // Leaving is what makes the field re-read and round its text in the tests below.
        void typeAndLeave(const QString& keys) {
            type(keys);
            fixtures::leaveField(field);
        }
    };

  private slots:
    void showsDecimalComma_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start") << 0.0 << 1 << "0,0";
        // With one decimal, 1234.56005859375 rounds up to 1234,6.
        QTest::newRow("joint centre") << 1234.56005859375 << 1 << "1234,6";
        // -250.25 is exact in binary, so this is a true tie, and it is rounded away from zero.
        QTest::newRow("exact half away from zero") << -250.25 << 1 << "-250,3";
        // -0.04 rounds to a negative zero, which is expected to show without a sign.
        QTest::newRow("tiny negative is zero") << -0.04 << 1 << "0,0";
        QTest::newRow("two decimals") << 3.14159 << 2 << "3,14";
        // With zero decimals the comma is dropped, and the tie at 1251.5 rounds up to 1252.
        QTest::newRow("whole") << 1251.5 << 0 << "1252";
        // No exponent form: every digit of 1e12 is written out.
        QTest::newRow("huge") << 1e12 << 1 << "1000000000000,0";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << "INF";
        QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << 1 << "NAN";
    }
    // Decimals are set before the value, so the text is formatted with the row's count.
    void showsDecimalComma() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        NumericField field;
        field.setDecimals(decimals);
        field.setValue(value);
        QCOMPARE(field.text(), shown);
    }

    void startsAtZero() {
        NumericField field;
        QCOMPARE(field.value(), 0.0);
        QCOMPARE(field.text(), QStringLiteral("0,0"));
    }

    // value() gives back the exact double that code set, not the rounded text. valueChanged fires
    // only when the value really changes.
    void keepsFullPrecisionSetByCode() {
        NumericField field;
        QSignalSpy changed(&field, &NumericField::valueChanged);
        field.setValue(1234.56005859375);
        QCOMPARE(field.value(), 1234.56005859375);
        QCOMPARE(field.text(), QStringLiteral("1234,6"));
        QCOMPARE(changed.count(), 1);
        field.setValue(1234.56005859375);
        QCOMPARE(changed.count(), 1); // the same value again is no change
    }

    // There are no limits: a large negative value and infinity are both held as given.
    void doesNotClamp() {
        NumericField field;
        field.setValue(-987654.321);
        QCOMPARE(field.value(), -987654.321);
        field.setValue(std::numeric_limits<double>::infinity());
        QVERIFY(std::isinf(field.value()));
    }

    void typedValueIsRoundedWhenLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "12,34" << 12.3 << "12,3";
        // A point is also taken as the decimal mark, but the field shows a comma.
        QTest::newRow("point") << "3.75" << 3.8 << "3,8";
        QTest::newRow("negative passes") << "-5,57" << -5.6 << "-5,6";
        QTest::newRow("whole number") << "2000" << 2000.0 << "2000,0";
        // The letters are refused as keys, so only "12,5" reaches the text.
        QTest::newRow("letters are kept out") << "1a2,b5" << 12.5 << "12,5";
    }
    // The spy must have caught valueChanged, and its last argument must be the rounded value.
    void typedValueIsRoundedWhenLeaving() {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        Form form;
        QSignalSpy changed(form.field, &NumericField::valueChanged);
        form.typeAndLeave(typed);
        QCOMPARE(form.field->value(), value);
        QCOMPARE(form.field->text(), shown);
        // The value followed the typing; what listeners hold at the end is the rounded one.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().first().toDouble(), value);
    }

    void typedValueCountsBeforeLeaving_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("typed");  // held while still in the field
        QTest::addColumn<double>("left");   // held once the field is left
        QTest::addColumn<QString>("shown"); // shown once the field is left
        QTest::newRow("more decimals than shown") << "12,34" << 12.34 << 12.3 << "12,3";
        QTest::newRow("decimal point") << "0.05" << 0.05 << 0.1 << "0,1";
        QTest::newRow("negative") << "-5,57" << -5.57 << -5.6 << "-5,6";
        QTest::newRow("mark typed last") << "12," << 12.0 << 12.0 << "12,0";
        QTest::newRow("mark typed first") << ",5" << 0.5 << 0.5 << "0,5";
        // The text "-" alone has no number, so the value stays 65 and leaving shows "65,0" again.
        QTest::newRow("sign alone keeps the value") << "-" << 65.0 << 65.0 << "65,0";
        QTest::newRow("emptied keeps the value") << "\b" << 65.0 << 65.0 << "65,0";
        // "7" replaces the selection, so the value is 7. The first backspace empties the field and
        // the second does nothing. The lone "-" then keeps 7, and leaving shows "7,0".
        QTest::newRow("typed, then erased back to a sign") << "7\b\b-" << 7.0 << 7.0 << "7,0";
    }
    void typedValueCountsBeforeLeaving() {
        QFETCH(QString, keys);
        QFETCH(double, typed);
        QFETCH(double, left);
        QFETCH(QString, shown);
        Form form;
        // The value is set before the spy is made, so the spy only counts signals caused by
        // typing.
        form.field->setValue(65);
        QSignalSpy changed(form.field, &NumericField::valueChanged);
        form.type(keys);
        QCOMPARE(form.field->value(), typed);
        // When the typed value is still 65 the spy may be empty, so last() is only read when the
        // value changed.
        if (typed != 65.0)
            QCOMPARE(changed.last().first().toDouble(), typed);
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), left);
        QCOMPARE(form.field->text(), shown);
    }

    // A button that takes no focus leaves the engineer in the field: its handler must still
    // read what he typed.
    void aButtonThatTakesNoFocusReadsTheTypedValue() {
        // The button takes no focus, so clicking it never leaves the field. The text stays
        // "1250,55" unrounded, yet value() already holds 1250.55.
        Form form;
        auto* apply = new QToolButton(&form.window);
        apply->setFocusPolicy(Qt::NoFocus);
        double read = 0;
        QObject::connect(apply, &QToolButton::clicked, [&] { read = form.field->value(); });
        form.type(QStringLiteral("1250,55"));
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(read, 1250.55);
        QCOMPARE(form.field->text(), QStringLiteral("1250,55"));
    }

    // Setting a value by code while the user is in the field replaces the typed text at once. The
    // value is held exactly and shown rounded.
    void valueSetByCodeWhileTypingIsShownAndHeld() {
        Form form;
        form.type(QStringLiteral("3,3"));
        form.field->setValue(-40.25);
        QCOMPARE(form.field->value(), -40.25);
        QCOMPARE(form.field->text(), QStringLiteral("-40,3"));
    }

    // Leaving a field that was never entered does not re-read it. Passing through it re-reads
    // "1234,6" and drops the extra precision.
    void valueSetByCodeIsRoundedOnceTheUserPassesThrough() {
        Form form;
        form.field->setValue(1234.56005859375);
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), 1234.56005859375); // never entered: unchanged
        fixtures::enterField(form.field);
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), 1234.6);
    }

    // Both clear() and a lone sign keep the last value and put its text back when the field is
    // left.
    void emptiedFieldKeepsItsValue() {
        Form form;
        form.field->setValue(65);
        fixtures::enterField(form.field);
        form.field->clear();
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), 65.0);
        QCOMPARE(form.field->text(), QStringLiteral("65,0"));

        form.typeAndLeave(QStringLiteral("-"));
        QCOMPARE(form.field->value(), 65.0);
        QCOMPARE(form.field->text(), QStringLiteral("65,0"));
    }
};

// QTEST_MAIN supplies main() and the application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(NumericFieldTest)
#include "test_numeric_field.moc"

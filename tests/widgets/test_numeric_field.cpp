// The numeric field as the engineer meets it: decimal comma, full precision for values set
// by code, the re-read of the shown text on leaving, no clamping, bad keys kept out.
#include "focus_moves.h"
#include "widgets/numeric_field.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using cardan::NumericField;
namespace fixtures = cardan::fixtures;

class NumericFieldTest : public QObject {
    Q_OBJECT

    // A field on a window, entered and left as the engineer does it.
    struct Form {
        QWidget window;
        NumericField* field;
        Form() : field(new NumericField(QStringLiteral("NE_X"), &window)) { window.show(); }
        void typeAndLeave(const QString& keys) {
            fixtures::enterField(field);
            field->selectAll();
            QTest::keyClicks(field, keys);
            fixtures::leaveField(field);
        }
    };

  private slots:
    void showsDecimalComma_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start") << 0.0 << 1 << "0,0";
        QTest::newRow("joint centre") << 1234.56005859375 << 1 << "1234,6";
        QTest::newRow("exact half away from zero") << -250.25 << 1 << "-250,3";
        QTest::newRow("tiny negative is zero") << -0.04 << 1 << "0,0";
        QTest::newRow("two decimals") << 3.14159 << 2 << "3,14";
        QTest::newRow("whole") << 1251.5 << 0 << "1252";
        QTest::newRow("huge") << 1e12 << 1 << "1000000000000,0";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << "INF";
        QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << 1 << "NAN";
    }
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
        QTest::newRow("point") << "3.75" << 3.8 << "3,8";
        QTest::newRow("negative passes") << "-5,57" << -5.6 << "-5,6";
        QTest::newRow("whole number") << "2000" << 2000.0 << "2000,0";
        QTest::newRow("letters are kept out") << "1a2,b5" << 12.5 << "12,5";
    }
    void typedValueIsRoundedWhenLeaving() {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        Form form;
        QSignalSpy changed(form.field, &NumericField::valueChanged);
        form.typeAndLeave(typed);
        QCOMPARE(form.field->value(), value);
        QCOMPARE(form.field->text(), shown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toDouble(), value);
    }

    void valueSetByCodeIsRoundedOnceTheUserPassesThrough() {
        Form form;
        form.field->setValue(1234.56005859375);
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), 1234.56005859375); // never entered: unchanged
        fixtures::enterField(form.field);
        fixtures::leaveField(form.field);
        QCOMPARE(form.field->value(), 1234.6);
    }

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

QTEST_MAIN(NumericFieldTest)
#include "test_numeric_field.moc"

// The supplementary window driven through its controls: each calculate button's checks in
// their order with nothing changed after a stop, the results shown, each reset clearing only
// its own fields, the scheme windows shown once however often, and the report button's
// dialog, document and failures.
#include "binding_check.h"
#include "dialog_recorder.h"
#include "find_control.h"
#include "supplementary/report/docx_reader.h"
#include "supplementary/windows/form_rashetov.h"
#include "supplementary/windows/scheme_windows.h"
#include "temp_dir.h"
#include "widgets/numeric_field.h"
#include "widgets/scheme_picture.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace cardan;
using fixtures::child;
using fixtures::DialogRecorder;

namespace {

using Shown = QMap<QString, QString>;

// Everything the engineer reads in the window: each field's and caption's shown text, the
// check box, by control name.
Shown shownTexts(QWidget& window) {
    // Only line edits with an object name are collected, so unnamed internal editors stay out of
    // the map. The caption and the check box are added by hand, so comparing two maps also catches
    // a changed result caption or a flipped box.
    Shown shown;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (!edit->objectName().isEmpty())
            shown[edit->objectName()] = edit->text();
    shown[QStringLiteral("StaticText39")] = child<QLabel>(window, "StaticText39")->text();
    // The box is stored as "1" or "0" so that it fits the same string map as the shown texts.
    shown[QStringLiteral("CheckBox_plus_or_")] =
        child<QCheckBox>(window, "CheckBox_plus_or_")->isChecked() ? "1" : "0";
    return shown;
}

// Types into a field as the engineer does, replacing what it showed; the field is not left.
void type(QWidget& window, const QString& name, const QString& text) {
    // The whole text is selected first, so the typed characters replace what the field showed
    // instead of being added to it.
    auto* field = child<QLineEdit>(window, name);
    field->selectAll();
    // One key event carries the whole text, and focus never moves, so nothing a field does on
    // losing focus runs here.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
}

// A real mouse click, so the button's clicked signal fires as it would for the engineer.
void click(QWidget& window, const char* button) {
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// One typed entry: the control's object name and the text typed into it, both UTF-8 literals that
// are turned into QString at each use.
struct Input {
    const char* field;
    const char* typed;
};

} // namespace

// Registers Input with the meta-type system so that QList<Input> can serve as a QTest data column.
Q_DECLARE_METATYPE(Input)

class FormRashetovTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before every test slot.
    void initTestCase() {
        // The report is written, never opened, by a test.
        qputenv("CARDAN_NO_OPEN_DOCUMENTS", "1");
        // The program's look, whose paddings decide what fits in the fixed window.
        applyBlueTheme(*qApp);
    }

    // Every input control of the window carries a field of its record: a misspelt object
    // name would leave what the engineer types unread.
    void everyInputControlIsBound() {
        // The report is compared piece by piece, so a failure names what differs.
        const fixtures::BindingCheck bound = fixtures::bindingCheck(*window_);
        QCOMPARE(bound.boundParts, 1);
        // The unbound names are joined and compared with an empty string, so a failing run prints
        // every control that is not bound.
        QCOMPARE(bound.unbound.join(QStringLiteral(", ")), QString());
    }

    // Each test gets a new window, so values typed in one test never reach the next. The scheme
    // windows are owned here, and the window only gets their pointers.
    void init() {
        window_ = std::make_unique<SupplementaryWindow>();
        coordinates_.reset(makeCoordinateSchemeWindow());
        criticalSpeed_.reset(makeCriticalSpeedSchemeWindow());
        window_->setSchemeWindows(coordinates_.get(), criticalSpeed_.get());
        // The window must really be exposed before any click, or mouse events could go to a widget
        // that has no geometry yet.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // The window goes first, so it is destroyed while the scheme windows it points to still exist.
    void cleanup() {
        window_.reset();
        coordinates_.reset();
        criticalSpeed_.reset();
    }

    void startsWithTheFirstTabAndZeroFields() {
        // Title and size are checked exactly, because the layout test below relies on this fixed
        // size.
        QCOMPARE(window_->windowTitle(), QStringLiteral("Окно обходных и дополнительных расчётов"));
        QCOMPARE(window_->size(), QSize(933, 648));
        auto* tabs = child<QTabWidget>(*window_, "PageControl1");
        const QStringList captions{"Координаты точки привязки силового агрегата",
                                   "Пересчёт удельного дисбаланса и дисбаланса",
                                   "Критической частоты карданной передачи по ГОСТ 1686-2006",
                                   "Результирующих углов в шарнирах карданной передачи"};
        const QStringList pages{"TabSheet_Koordin_tohki", "TabSheet_Disbalans",
                                "TabSheet_Kritih_hastoty", "TabSheet_Result_ugly"};
        // Four tabs are expected, each with its caption and page name in this order.
        QCOMPARE(tabs->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            QCOMPARE(tabs->widget(i)->objectName(), pages[i]);
            // Every caption in sight: the tabs share the width, none runs off the bar.
            QVERIFY(tabs->tabBar()->tabRect(i).right() <= tabs->width());
        }
        QCOMPARE(tabs->currentIndex(), 0);
        // Every field of the window's record has its control, under its window name.
        for (const auto& number : fieldTable<RashetovValues>().numbers)
            child<NumericField>(*window_,
                                QString::fromUtf8(number.first.data(), int(number.first.size())));
        // Zero fields differ in their decimals: the diameter shows two places, and the speed and Z
        // fields show one.
        const Shown shown = shownTexts(*window_);
        QCOMPARE(shown["Диам_наруж_вала"], QStringLiteral("0,00"));
        QCOMPARE(shown["НЕ_Двиг"], QStringLiteral("0,0"));
        QCOMPARE(shown["NE_Z"], QStringLiteral("0,0"));
        QCOMPARE(shown["StaticText39"], QStringLiteral("об/мин это 0% от n крит вала"));
        QCOMPARE(child<QLabel>(*window_, "StaticText40")->text(),
                 QStringLiteral("(допустимо не более 80%)"));
        // The picture is hidden at start even though it is a child of the window.
        QVERIFY(!child<QWidget>(*window_, "Image1")->isVisible());
    }

    // The window has a fixed size: on every tab each control stands whole inside it, above
    // the bottom edge and clear of the others. CARDAN_SAVE_PICTURES=<folder> keeps a picture
    // of each tab for a look.
    void everyControlInSightOnEveryTab() {
        // An empty CARDAN_SAVE_PICTURES value means no pictures are saved.
        auto* tabs = child<QTabWidget>(*window_, "PageControl1");
        const QString folder = qEnvironmentVariable("CARDAN_SAVE_PICTURES");
        for (int i = 0; i < tabs->count(); ++i) {
            // Each page has to be made current before its children count as visible and get their
            // final geometry.
            tabs->setCurrentIndex(i);
            // Processing events lets the tab switch finish its layout before any geometry is read.
            QCoreApplication::processEvents();
            QWidget* page = tabs->widget(i);
            const QRect inside = page->rect();
            QList<QWidget*> controls;
            // Only visible fields, captions and buttons are checked, so hidden controls and layout
            // helpers cannot fail the test.
            for (QWidget* w : page->findChildren<QWidget*>())
                if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) ||
                                       qobject_cast<QAbstractButton*>(w)))
                    controls << w;
            // A page with no visible control would pass every check below without testing
            // anything, so it fails here.
            QVERIFY(!controls.isEmpty());
            for (QWidget* w : controls) {
                // Each control's rectangle is mapped to page coordinates, because nested controls
                // report positions relative to their own parent.
                const QRect at(w->mapTo(page, QPoint(0, 0)), w->size());
                QVERIFY2(inside.contains(at),
                         qPrintable(w->objectName() + " " + w->metaObject()->className()));
                // Fields wide enough for their text, captions not cut.
                if (auto* label = qobject_cast<QLabel*>(w))
                    QVERIFY2(label->width() >= label->sizeHint().width(),
                             qPrintable(label->text()));
            }
            // Every ordered pair of line edits is compared, so each overlap is reported twice,
            // once from each side. Captions and buttons are not checked for overlap.
            for (QWidget* a : controls)
                for (QWidget* b : controls)
                    if (a != b && qobject_cast<QLineEdit*>(a) && qobject_cast<QLineEdit*>(b))
                        QVERIFY2(!QRect(a->mapTo(page, QPoint()), a->size())
                                      .intersects(QRect(b->mapTo(page, QPoint()), b->size())),
                                 qPrintable(a->objectName() + " over " + b->objectName()));
            // The whole window is grabbed, not only the page, so the picture also shows the tab
            // bar.
            if (!folder.isEmpty())
                window_->grab().save(QDir(folder).filePath(page->objectName() + ".png"));
        }
    }

    // Clicked with every input at 0, then with one more input entered each time: each click
    // stops at the first input still 0 with its message and the error icon, and leaves every
    // field as it was; with all inputs entered the results appear and nothing is shown.
    void checksRunInOrderAndAStopChangesNothing_data() {
        // One row per calculate button: the button, its inputs in check order, the message for
        // each input left at 0, and the shown texts that change once all inputs are entered.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<Input>>("inputs");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Shown>("results");

        // Five inputs give six clicks: the first five each stop on the next empty input with its
        // message, and the sixth calculates.
        QTest::newRow("critical speed")
            << "Rash_Kritih_chastotu"
            << QList<Input>{{"НЕ_Двиг", "2600"},
                            {"НЕ_i_КПП", "1"},
                            {"Диам_наруж_вала", "8"},
                            {"Диам_внутр_вала", "7"},
                            {"Длина_на_схеме", "150"}}
            << QStringList{"Вы не ввелили Частота двигателя.",
                           "Вы не ввелили Передаточное число КПП.",
                           "Вы не ввелили Наружный диам трубы вала.",
                           "Вы не ввелили Внутренний диам трубы вала.",
                           "Вы не ввелили Длина для расчета смотри схему."}
            << Shown{{"НЕ_кард_вала", "2600,0"},
                     {"НЕ_критич_вала", "5598,5"},
                     {"StaticText39", "об/мин; это 46,4 % от  n кр вала."}};
        // Eleven inputs checked in this order; the same values appear in
        // theCheckedBoxAddsTheJointAngle, where checking the box turns this row's 43,0 into 161,8.
        QTest::newRow("Z of the attachment point")
            << "SpeedButton4" << QList<Input>{{"NE_L_red_m", "300"},    {"NE_L_har_kv_m", "100"},
                                              {"NE_alfa_m_v", "1"},     {"NE_alfa_m_h", "1"},
                                              {"NE_alfa_рфк_m_h", "2"}, {"NE_L_nah_red_m", "50"},
                                              {"NE_L_kpp", "800"},      {"NE_L_har_kv_kpp", "100"},
                                              {"NE_alfa_kpp_v", "1"},   {"NE_alfa_kpp_h", "1"},
                                              {"NE_Lx", "3000"}}
            << QStringList{"Вы не ввелили Длина редуктора моста.",
                           "Вы не ввелили Длина шарнира карданного вала моста.",
                           "Вы не ввелили Угол наклона моста в вертикальной плоскости.",
                           "Вы не ввелили Угол наклона моста в горизонтальной плоскости.",
                           "Вы не ввелили Угол в шарнире кард вала в горизонтальной плоскости.",
                           "Вы не ввелили Длина Z начала редуктора моста.",
                           "Вы не ввелили Длина КПП.",
                           "Вы не ввелили Длина шарнира карданного вала КПП.",
                           "Вы не ввелили Угол наклона КПП в вертикальной плоскости.",
                           "Вы не ввелили Угол наклона КПП в горизонтальной плоскости.",
                           "Вы не ввелили Координата Х точки привязки силового агрегата."}
            << Shown{{"NE_Z", "43,0"}}; // the box unchecked: minus the joint
        // The second tab's two converting buttons each check only their own two inputs.
        QTest::newRow("imbalance to specific")
            << "SpeedButton_UDB" << QList<Input>{{"NE_DB_i", "50"}, {"NE_m_i", "25"}}
            << QStringList{"Введите дисбаланс.", "Введите массу."} << Shown{{"NE_UDB", "20,0"}};
        QTest::newRow("specific to imbalance")
            << "SpeedButton_DB" << QList<Input>{{"NE_UDB_i", "20"}, {"NE_m_i_1", "25"}}
            << QStringList{"Введите удельный дисбаланс.", "Введите массу вала."}
            << Shown{{"NE_UDB_1", "50,0"}};
    }

    // Inputs are typed one at a time and stay in place, so the click after input k sees inputs 0
    // to k-1 entered and must stop on input k.
    void checksRunInOrderAndAStopChangesNothing() {
        QFETCH(QString, button);
        QFETCH(QList<Input>, inputs);
        QFETCH(QStringList, messages);
        QFETCH(Shown, results);
        // The recorder stands in for message boxes, so a click that shows an error returns and the
        // loop goes on.
        DialogRecorder dialogs;
        for (int entered = 0; entered <= inputs.size(); ++entered) {
            // On the first pass nothing is typed, so the very first click meets every input at 0.
            if (entered > 0)
                type(*window_, QString::fromUtf8(inputs[entered - 1].field),
                     QString::fromUtf8(inputs[entered - 1].typed));
            // Taken before the click so that a stop can be checked to leave every shown text,
            // caption and the box exactly as they were.
            const Shown before = shownTexts(*window_);
            click(*window_, button.toUtf8().constData());
            if (entered < inputs.size()) {
                // Exactly one message per stop: a second one would mean the checks went on past
                // the first failure.
                QCOMPARE(dialogs.messages.size(), 1);
                QCOMPARE(dialogs.messages[0].text, messages[entered]);
                QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
                // Cleared so that the next click's messages are counted from zero.
                dialogs.messages.clear();
                QCOMPARE(shownTexts(*window_), before);
            } else {
                QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));
                // The expected state is the state before the click with only the row's result
                // texts replaced, so any other field the calculation changes fails the comparison.
                Shown expected = before;
                for (auto r = results.cbegin(); r != results.cend(); ++r)
                    expected[r.key()] = r.value();
                QCOMPARE(shownTexts(*window_), expected);
            }
        }
    }

    // A gear ratio keeps its hundredths once the field is left: 0,78 rounded to 0,8 gave
    // n кпп 3500 and 71 % of the critical speed instead of 3589,7 and 72,8 %.
    void aGearRatioKeepsItsDecimalsWhenLeft() {
        // No message may appear: every value typed here is non-zero.
        DialogRecorder dialogs;
        for (const Input& input :
             {Input{"НЕ_Двиг", "2800"}, Input{"НЕ_i_КПП", "0,78"}, Input{"Диам_наруж_вала", "9"},
              Input{"Диам_внутр_вала", "8,4"}, Input{"Длина_на_схеме", "172"}}) {
            auto* field = child<NumericField>(*window_, QString::fromUtf8(input.field));
            // FocusIn before typing and FocusOut after walk the field through entering and leaving
            // as the Tab key does, so whatever the field does on leaving really runs.
            QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(field, &enter);
            type(*window_, field->objectName(), QString::fromUtf8(input.typed));
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(field, &leave);
        }
        // Checked before calculating, so a lost second decimal is reported at the field and not
        // only through the results.
        QCOMPARE(child<QLineEdit>(*window_, "НЕ_i_КПП")->text(), QStringLiteral("0,78"));
        click(*window_, "Rash_Kritih_chastotu");
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));
        QCOMPARE(child<QLineEdit>(*window_, "НЕ_кард_вала")->text(), QStringLiteral("3589,7"));
        QCOMPARE(child<QLabel>(*window_, "StaticText39")->text(),
                 QStringLiteral("об/мин; это 72,8 % от  n кр вала."));
        // The reset shows the ratio with its two places too.
        click(*window_, "SpeedButton3");
        QCOMPARE(child<QLineEdit>(*window_, "НЕ_i_КПП")->text(), QStringLiteral("0,00"));
    }

    // The checks stop only on 0, so a negative input is accepted and its sign carries into the
    // result: -50 with 25 shows -20,0 where 50 shows 20,0.
    void negativeInputsPassTheChecks() {
        DialogRecorder dialogs;
        type(*window_, "NE_DB_i", "-50");
        type(*window_, "NE_m_i", "25");
        click(*window_, "SpeedButton_UDB");
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(child<QLineEdit>(*window_, "NE_UDB")->text(), QStringLiteral("-20,0"));
    }

    void theCheckedBoxAddsTheJointAngle() {
        DialogRecorder dialogs;
        const QList<Input> inputs{
            {"NE_L_red_m", "300"},  {"NE_L_har_kv_m", "100"},   {"NE_alfa_m_v", "1"},
            {"NE_alfa_m_h", "1"},   {"NE_alfa_рфк_m_h", "2"},   {"NE_L_nah_red_m", "50"},
            {"NE_L_kpp", "800"},    {"NE_L_har_kv_kpp", "100"}, {"NE_alfa_kpp_v", "1"},
            {"NE_alfa_kpp_h", "1"}, {"NE_Lx", "3000"}};
        for (const Input& input : inputs)
            type(*window_, QString::fromUtf8(input.field), QString::fromUtf8(input.typed));
        // The box is clicked after the inputs; apart from the box, everything matches the
        // unchecked data row that expects 43,0.
        QTest::mouseClick(child<QCheckBox>(*window_, "CheckBox_plus_or_"), Qt::LeftButton);
        click(*window_, "SpeedButton4");
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(child<QLineEdit>(*window_, "NE_Z")->text(), QStringLiteral("161,8"));
    }

    // The fourth tab has no checks; equal angles in both joints give an equivalent of 0.
    void resultantAnglesOnTheFourthTab_data() {
        // The fourth tab's calculation shows three results: brez1, brez2 and be.
        QTest::addColumn<QList<Input>>("inputs");
        QTest::addColumn<QStringList>("results"); // brez1, brez2, be
        QTest::newRow("one joint angled")
            << QList<Input>{{"bv_1", "3"}, {"bh_1", "4"}} << QStringList{"5,0", "0,0", "5,0"};
        // The second joint's angles 3 and 4 trade places, one with its sign changed, and the joint
        // still shows 5,0 like the first, while be drops to 0,0.
        QTest::newRow("equal joints")
            << QList<Input>{{"bv_1", "3"}, {"bh_1", "4"}, {"bv_2", "-4"}, {"bh_2", "3"}}
            << QStringList{"5,0", "5,0", "0,0"};
        // With nothing typed the button still calculates and shows zeros, with no message, since
        // this tab has no checks.
        QTest::newRow("nothing entered") << QList<Input>{} << QStringList{"0,0", "0,0", "0,0"};
    }

    void resultantAnglesOnTheFourthTab() {
        QFETCH(QList<Input>, inputs);
        QFETCH(QStringList, results);
        DialogRecorder dialogs;
        for (const Input& input : inputs)
            type(*window_, QString::fromUtf8(input.field), QString::fromUtf8(input.typed));
        click(*window_, "SpeedButton6");
        // No message on any row, including the one with nothing entered.
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE((QStringList{child<QLineEdit>(*window_, "brez1")->text(),
                              child<QLineEdit>(*window_, "brez2")->text(),
                              child<QLineEdit>(*window_, "be")->text()}),
                 results);
    }

    // Every field of the window filled, the results calculated, the box checked and the
    // model typed; a reset sets its listed fields to 0 and leaves all else as it was.
    void eachResetClearsOnlyItsFields_data() {
        // One row per reset button, each with every field that button must clear; anything not
        // listed must keep its value.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("cleared");
        QTest::newRow("first tab")
            << "SpeedButton1"
            << QStringList{"NE_L_red_m",      "NE_L_har_kv_m",  "NE_alfa_m_v", "NE_alfa_m_h",
                           "NE_alfa_рфк_m_h", "NE_L_nah_red_m", "NE_L_kpp",    "NE_L_har_kv_kpp",
                           "NE_alfa_kpp_v",   "NE_alfa_kpp_h",  "NE_Lx"};
        QTest::newRow("second tab")
            << "SpeedButton_Obnulit"
            << QStringList{"NE_DB_i", "NE_m_i", "NE_UDB", "NE_UDB_i", "NE_m_i_1", "NE_UDB_1"};
        QTest::newRow("third tab")
            << "SpeedButton3"
            << QStringList{"НЕ_Двиг",        "НЕ_i_КПП",     "Диам_наруж_вала", "Диам_внутр_вала",
                           "Длина_на_схеме", "НЕ_кард_вала", "НЕ_критич_вала"};
    }

    // Every field gets a non-zero value, so a field cleared by the wrong reset shows up as a
    // change.
    void eachResetClearsOnlyItsFields() {
        QFETCH(QString, button);
        QFETCH(QStringList, cleared);
        DialogRecorder dialogs;
        int next = 1;
        for (NumericField* field : window_->findChildren<NumericField*>())
            type(*window_, field->objectName(), QString::number(next++ % 7 + 2));
        // The model and the checked box must also survive every reset, since both are in the
        // compared texts.
        type(*window_, "Edit_Model", QStringLiteral("ЛиАЗ-5292"));
        QTest::mouseClick(child<QCheckBox>(*window_, "CheckBox_plus_or_"), Qt::LeftButton);
        // All five calculations run, so the result fields that resets clear hold real values
        // first.
        for (const char* calculate : {"Rash_Kritih_chastotu", "SpeedButton4", "SpeedButton_UDB",
                                      "SpeedButton_DB", "SpeedButton6"})
            click(*window_, calculate);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));
        // The caption has left its zero form, which shows the critical speed calculation really
        // ran.
        QVERIFY(shownTexts(*window_)["StaticText39"].startsWith(QStringLiteral("об/мин; это ")));

        Shown expected = shownTexts(*window_);
        for (const QString& name : cleared) {
            // A listed field that already showed 0,0 could not prove that the reset cleared it, so
            // the test fails on it first.
            QVERIFY2(expected[name] != QStringLiteral("0,0"), qPrintable(name));
            // The diameter and the gear ratio show two decimals.
            const bool hundredths =
                name == QStringLiteral("Диам_наруж_вала") || name == QStringLiteral("НЕ_i_КПП");
            expected[name] = hundredths ? QStringLiteral("0,00") : QStringLiteral("0,0");
        }
        // The comparison covers the whole window, so a reset touching another tab's fields fails
        // here.
        click(*window_, button.toUtf8().constData());
        QCOMPARE(shownTexts(*window_), expected);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Pressed twice, each "Схема" shows its one scheme window without blocking the window.
    void schemeWindowsShownOnceWithoutBlocking_data() {
        // One row per scheme button, with the window it must show, that window's title and its
        // fixed size.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("coordinates") << "SpeedButton_Shema"
                                     << "Form_Shema_koordinat"
                                     << "Окно схемы расчёта координат" << QSize(956, 639);
        QTest::newRow("critical speed") << "SpeedButton2"
                                        << "Form_Shema_n_kritich"
                                        << "Окно схемы критической частоты" << QSize(743, 516);
    }

    void schemeWindowsShownOnceWithoutBlocking() {
        QFETCH(QString, button);
        QFETCH(QString, scheme);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        // Counts visible top-level widgets that carry the scheme's object name; each match adds 1
        // through the bool.
        const auto schemesShown = [&] {
            int shown = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                shown += w->objectName() == scheme && w->isVisible();
            return shown;
        };
        // Nothing is shown before the first click, though both scheme windows already exist.
        QCOMPARE(schemesShown(), 0);
        click(*window_, button.toUtf8().constData());
        // The second click must reuse the same window rather than open a second one, so the count
        // stays 1.
        click(*window_, button.toUtf8().constData());
        QCOMPARE(schemesShown(), 1);
        // Takes the last top-level widget with the name; the count above has already shown that
        // only one of them is visible.
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == scheme)
                shown = w;
        QCOMPARE(shown->windowTitle(), caption);
        QCOMPARE(shown->size(), size);
        QVERIFY(!shown->isModal());
        // Neither the scheme window nor anything else is modal, so the supplementary window still
        // gets input.
        QVERIFY(!QApplication::activeModalWidget());
        // The supplementary window still takes the engineer's input.
        DialogRecorder dialogs;
        // Typing and calculating after the scheme is shown proves that the window still reacts
        // while the scheme is open.
        type(*window_, "NE_DB_i", "50");
        type(*window_, "NE_m_i", "25");
        click(*window_, "SpeedButton_UDB");
        QCOMPARE(child<QLineEdit>(*window_, "NE_UDB")->text(), QStringLiteral("20,0"));
    }

    // The report: the save dialog as the engineer knows it, the document written from what
    // the tab shows, nothing put on the clipboard, nothing opened by a test.
    void reportIsSavedWhereTheEngineerChose() {
        fixtures::TempDir folder;
        DialogRecorder dialogs;
        // The recorder answers the save dialog with this path inside the temporary folder.
        dialogs.fileAnswer = QString::fromStdString((folder.path() / "отчёт.docx").string());
        // Text set beforehand and compared afterwards, so any clipboard write by the report would
        // show.
        QApplication::clipboard()->setText(QStringLiteral("скопировано раньше"));
        // A model name with quotes, to make sure such characters do not stop the document from
        // being written.
        type(*window_, "Edit_Model", QStringLiteral("ЛиАЗ \"5292\""));
        click(*window_, "SpeedButton5");

        QCOMPARE(dialogs.fileRequests.size(), 1);
        const dialogs::FileRequest& request = dialogs.fileRequests[0];
        QCOMPARE(request.mode, dialogs::FileMode::Save);
        QCOMPARE(request.title, QStringLiteral("Окно сохранения в файл Word"));
        QCOMPARE(request.filter, QStringLiteral("*.docx"));
        // The dialog starts at a path ending in the tab's caption plus .docx, which the engineer
        // sees as the proposed file name.
        QVERIFY(request.initialFolder.endsWith(
            QStringLiteral("/Критической частоты карданной передачи по ГОСТ 1686-2006.docx")));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));
        QFile document(dialogs.fileAnswer);
        QVERIFY(document.open(QIODevice::ReadOnly));
        QCOMPARE(document.read(2), QByteArray("PK")); // a zip package, as .docx files are
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("скопировано раньше"));
        // The report signs with this name; reportPrintsTheTabAsShown expects it in the signature
        // line.
        QVERIFY(!window_->userName().isEmpty());
    }

    // What the document says is what the tab shows, each text in its line, with the scheme
    // the scheme window shows at 388 × 242 and the engineer's name.
    void reportPrintsTheTabAsShown() {
        fixtures::TempDir folder;
        DialogRecorder dialogs;
        dialogs.fileAnswer = QString::fromStdString((folder.path() / "отчёт.docx").string());
        type(*window_, "Edit_Model", QStringLiteral("ЛиАЗ-5292"));
        // Inputs are typed with differing decimals ("8,00", "1", "150,0"), and the report must
        // print each as the field shows it.
        for (const Input& input :
             {Input{"НЕ_Двиг", "2600"}, Input{"НЕ_i_КПП", "1"}, Input{"Диам_наруж_вала", "8,00"},
              Input{"Диам_внутр_вала", "7"}, Input{"Длина_на_схеме", "150,0"}})
            type(*window_, QString::fromUtf8(input.field), QString::fromUtf8(input.typed));
        click(*window_, "Rash_Kritih_chastotu");
        click(*window_, "SpeedButton5");
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('|')));

        // The .docx is unpacked and its body paragraphs read as plain text lines.
        const auto parts = fixtures::readZip(dialogs.fileAnswer.toStdString());
        QVERIFY(parts);
        const fixtures::Body body = fixtures::readBody(parts->at("word/document.xml"));
        QStringList lines;
        const fixtures::Paragraph* picture = nullptr;
        for (const fixtures::Paragraph& paragraph : body.paragraphs) {
            lines << QString::fromStdString(paragraph.text());
            // If several paragraphs hold pictures, the last one wins; the sizes below are checked
            // on it.
            if (!paragraph.pictureRelationship.empty())
                picture = &paragraph;
        }
        const QStringList expected{
            "Транспортное средство: ЛиАЗ-5292",
            "Максимальная рабочая частота вращения двигателя = 2600 об/мин;",
            "Передаточное число наивысшей передачи КПП(АКПП) = 1 ;",
            "Наружный диаметр трубы вала = 8,00 см;",
            "Внутренний диаметр трубы вала = 7 см;",
            "Длина для расчёта L(см. схему) = 150,0 см;",
            "Частота вращения выходного вала КПП(АКПП) = 2600,0 об/мин; это 46,4 % от  n кр "
            "вала. ((допустимо не более 80%) );",
            "Критическая частота вала = 5598,5 об/мин;",
            "Расчитал: " + window_->userName() + ";   Дата: "};
        // at is never reset, so the expected lines must appear in this order, with any other lines
        // between them. startsWith lets the signature line end in a date that changes.
        int at = 0;
        for (const QString& line : expected) {
            while (at < lines.size() && !lines[at].startsWith(line))
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(line + "\n in \n" + lines.join('\n')));
        }
        QVERIFY(picture);
        // 388 × 9525 = 3695700 and 242 × 9525 = 2305050 EMU.
        constexpr long kEmuPerPixel = 9525; // at 96 dpi
        QCOMPARE(picture->pictureWidthEmu, 388 * kEmuPerPixel);
        QCOMPARE(picture->pictureHeightEmu, 242 * kEmuPerPixel);
        const std::string& png = parts->at("word/media/scheme.png");
        const QImage scheme = QImage::fromData(QByteArray::fromStdString(png), "PNG");
        // The embedded PNG must match, pixel for pixel, the scheme window's picture rendered at
        // 388 × 242; converting to RGB32 makes the two pixel formats agree.
        QCOMPARE(scheme.convertToFormat(QImage::Format_RGB32),
                 criticalSpeed_->picture()->rendered(QSize(388, 242)));
    }

    void cancelledReportWritesNothing() {
        fixtures::TempDir folder;
        DialogRecorder dialogs;
        // An empty answer is the cancelled dialog: the request is still made, but no file and no
        // message may follow.
        dialogs.fileAnswer.clear();
        click(*window_, "SpeedButton5");
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(std::filesystem::is_empty(folder.path()));
    }

    void reportThatCannotBeWrittenSaysWhyInTheErrorBox() {
        fixtures::TempDir folder;
        DialogRecorder dialogs;
        // The path goes through a subfolder that does not exist, so writing must fail; the error
        // box must say something and nothing may be left behind.
        dialogs.fileAnswer =
            QString::fromStdString((folder.path() / "нет такой папки" / "отчёт.docx").string());
        click(*window_, "SpeedButton5");
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        QVERIFY(!dialogs.messages[0].text.isEmpty());
        QVERIFY(std::filesystem::is_empty(folder.path()));
    }

    // A folder that exists but takes no new file: the error box says so, not that the
    // folder is missing, and nothing is left in it.
    void reportIntoAFolderWithoutWritePermissionSaysSo() {
        fixtures::TempDir folder;
        const std::filesystem::path locked = folder.path() / "только чтение";
        std::filesystem::create_directories(locked);
        // Owner read and execute only: the folder can be listed, but no file can be created in it.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        // The rights are tested after they are set, because a superuser can write despite them,
        // and then the error box cannot be checked.
        const bool writable = ::access(locked.c_str(), W_OK) == 0;
        if (!writable) {
            DialogRecorder dialogs;
            dialogs.fileAnswer = QString::fromStdString((locked / "отчёт.docx").string());
            click(*window_, "SpeedButton5");
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
            const QString& text = dialogs.messages[0].text;
            QVERIFY2(text.contains(QStringLiteral("нет прав на запись в папку")), qPrintable(text));
            // Checked so that a missing-folder message is not given for a folder that exists.
            QVERIFY2(!text.contains(QStringLiteral("не найдена")), qPrintable(text));
            QVERIFY(std::filesystem::is_empty(locked));
        }
        // Owner rights come back on both paths, before QSKIP leaves the slot, so the folder is
        // writable again when the test ends.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        if (writable)
            QSKIP("the administrator writes into any folder");
    }

  private:
    // Created in init and destroyed in cleanup, so each test slot has its own window and scheme
    // windows.
    std::unique_ptr<SupplementaryWindow> window_;
    std::unique_ptr<SchemeWindow> coordinates_;
    std::unique_ptr<SchemeWindow> criticalSpeed_;
};

// Creates the QApplication that the widgets need and runs every private slot as a test.
QTEST_MAIN(FormRashetovTest)
#include "test_form_rashetov.moc"

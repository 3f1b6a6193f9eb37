// The main window before and around the connection: captions, panels bound to the layout
// records, menus and their states, the resize rules, wheel zoom and scrolling, the
// animation timer, the date stamp, and the hand-over from the splash.
#include "app/form_glavn.h"
#include "app/form_zastavka.h"
#include "binding_check.h"
#include "document/layout_document.h"
#include "program_dir_fixture.h"
#include "view3d/scene_view.h"
#include "widgets/numeric_field.h"
#include "widgets/radio_group.h"
#include "window_checks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdint>

using namespace cardan;
using fixtures::ProgramDir;

namespace {

// Looks up an action by object name anywhere under the window; a name that matches nothing gives a
// null pointer, which callers either check with QVERIFY or dereference directly.
QAction* action(QWidget& w, const QString& name) {
    return w.findChild<QAction*>(name);
}
// Same lookup for widgets; where a test dereferences the result unchecked, a renamed control
// crashes the test instead of failing a comparison.
QWidget* child(QWidget& w, const QString& name) {
    return w.findChild<QWidget*>(name);
}

// Sets the default locale (the regional settings the program reads) for a test's length.
class DefaultLocale {
  public:
    // previous_ is built before this body runs, and a default-constructed QLocale is the current
    // default, so the old locale is captured before setDefault replaces it.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Restores the captured locale so that later tests in the same run see the regional settings
    // they started with.
    ~DefaultLocale() { QLocale::setDefault(previous_); }
    // Copying is deleted so that only one object restores the locale, and only once.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

  private:
    QLocale previous_;
};

// Gathers the names from the record's field table in a fixed order: numeric fields first, then
// texts, then choices. Each key is read with an explicit length, so it needs no terminator. An
// empty table gives an empty list, and the panel loops then check nothing.
template <class Record> QStringList fieldNames() {
    QStringList names;
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& entry : table.numbers)
        names << QString::fromUtf8(entry.first.data(), int(entry.first.size()));
    for (const auto& entry : table.texts)
        names << QString::fromUtf8(entry.first.data(), int(entry.first.size()));
    for (const auto& entry : table.choices)
        names << QString::fromUtf8(entry.first.data(), int(entry.first.size()));
    return names;
}

} // namespace

// In each slot the program directory fixture is built first and the window last, so they are torn
// down in reverse: window, then document, then directory. Every slot builds its own window, so no
// state carries over from one test to the next.
class FormGlavnTest : public QObject {
    Q_OBJECT

  public:
    // The 3D view renders with its own OpenGL format, set before the application exists.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    // Every input control of the input and result panels carries a field of their records:
    // a misspelt object name would leave what the engineer types unread.
    void everyInputControlIsBound() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        // The check walks the window's controls and reports how many panels it found bound and
        // which controls carry no record field. Two parts means the input panel and the results
        // panel.
        const fixtures::BindingCheck bound = fixtures::bindingCheck(w);
        QCOMPARE(bound.boundParts, 2);
        // Comparing the joined list with an empty string makes a failure print the names of the
        // unbound controls.
        QCOMPARE(bound.unbound.join(QStringLiteral(", ")), QString());
    }

    void startsWithOnlyTheConnectButton() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        // "[*]" is where the desktop marks unsaved changes; there are none yet.
        QCOMPARE(w.windowTitle(), QStringLiteral("Окно главное[*]"));
        QVERIFY(!w.isWindowModified());
        // The window takes its program directory from the fixture's directory.
        QCOMPARE(w.programDir(), program.path());
        // These four panels start hidden; only connecting or the Show commands bring them up.
        // QVERIFY2 names the panel that is wrongly visible.
        for (const char* hidden :
             {"GroupBox_Ishod_dannye", "GroupBox_rezult_rash", "Panel_Shema", "Memo_Primech"})
            QVERIFY2(!child(w, QString::fromUtf8(hidden))->isVisible(), hidden);
        // The connect button's object name is partly Cyrillic, so it is matched exactly as written
        // here.
        QVERIFY(child(w, QStringLiteral("SpeedButtonПодключиться"))->isVisible());
        // The date label keeps its placeholder until the first tick of the date timer (see
        // dateStampTicksEverySecondAlsoWhileHidden).
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("StaticText_Data"))->text(),
                 QStringLiteral("Дата"));
    }

    // Bold Tahoma of 16 px on the window's own controls, plain 13 px in the notes, plain
    // 14 px in the menus.
    void windowFontsByControl_data() {
        // Each row gives one control's object name with its expected pixel size and weight; rows
        // cover panels, fields, the date label, the notes and the popup menu.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("input panel") << "GroupBox_Ishod_dannye" << 16 << true;
        QTest::newRow("numeric field") << "NE_be" << 16 << true;
        QTest::newRow("text field") << "Edit1" << 16 << true;
        QTest::newRow("date stamp") << "StaticText_Data" << 16 << true;
        QTest::newRow("notes") << "Memo_Primech" << 13 << false;
        QTest::newRow("context menu") << "PopupMenu1" << 14 << false;
    }
    void windowFontsByControl() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        // The theme fixture lives for the whole slot and is constructed before the window.
        const fixtures::BlueTheme theme;
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        QWidget* control = child(w, name);
        QVERIFY(control);
        // Polishing applies the style and any stylesheet without showing the window, so the font
        // read below is the one it would be drawn with.
        control->ensurePolished();
        QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
    }

    void panelsCarryEveryFieldOfTheirRecord() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        auto* input = w.findChild<QGroupBox*>(QStringLiteral("GroupBox_Ishod_dannye"));
        auto* results = w.findChild<QGroupBox*>(QStringLiteral("GroupBox_rezult_rash"));
        QCOMPARE(input->title(), QStringLiteral("Исходные данные:"));
        // The leading spaces are part of the title and are compared exactly.
        QCOMPARE(results->title(), QStringLiteral("                Результаты расчёта:"));
        // Both panels have fixed sizes.
        QCOMPARE(input->size(), QSize(641, 473));
        QCOMPARE(results->size(), QSize(374, 855));
        // Every field name of a record must be the object name of a control inside its own panel,
        // not just anywhere in the window. QVERIFY2 prints the missing name.
        for (const QString& name : fieldNames<Ishod_dannye>())
            QVERIFY2(input->findChild<QWidget*>(name), qPrintable(name));
        for (const QString& name : fieldNames<Rezult_rash>())
            QVERIFY2(results->findChild<QWidget*>(name), qPrintable(name));
    }

    // Every group of the two panels shows its whole caption, colon included: the caption's
    // ink on the screen is as wide as the same text drawn on its own.
    void everyGroupShowsItsWholeCaption() {
        const fixtures::BlueTheme theme;
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        // The captions in a colour of their own, to tell them from the frames.
        w.setStyleSheet(w.styleSheet() +
                        QStringLiteral("QGroupBox::title { color: rgb(255, 0, 0); }"));
        w.show();
        // Grabbing before the window is exposed could return an image that was never painted.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QGroupBox*> groups;
        for (const char* panel : {"GroupBox_Ishod_dannye", "GroupBox_rezult_rash"}) {
            auto* box = w.findChild<QGroupBox*>(QString::fromUtf8(panel));
            // The panels are hidden at start, so they are shown here. The list then holds each
            // panel followed by all the group boxes nested in it.
            box->show();
            groups << box << box->findChildren<QGroupBox*>();
        }
        // Lets the panels lay out and paint after being shown, before they are grabbed.
        QCoreApplication::processEvents();
        const QColor captionInk(255, 0, 0);
        for (QGroupBox* box : groups) {
            // Reference width: the title's red ink when the text is drawn alone in the box's font
            // on a light background.
            const int expected = fixtures::inkWidthOfText(box->title(), box->font(), captionInk,
                                                          QColor(0xe3, 0xed, 0xf8));
            const QImage shown = box->grab().toImage();
            // Only a strip as tall as one line plus 6 px at the top of the grab is searched, which
            // is where a group box draws its title.
            const int drawn = fixtures::inkWidth(
                shown, QRect(0, 0, shown.width(), QFontMetrics(box->font()).height() + 6),
                captionInk);
            // A clipped caption, for example one missing its colon, comes out narrower by more
            // than the 2 px allowed. expected > 0 keeps an empty reference from passing trivially.
            QVERIFY2(expected > 0 && std::abs(drawn - expected) <= 2,
                     qPrintable(QStringLiteral("«%1»: %2 px of %3 shown")
                                    .arg(box->title())
                                    .arg(drawn)
                                    .arg(expected)));
        }
    }

    void panelsShowTheLayoutAfterACalculation() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        auto* joint = w.findChild<NumericField*>(QStringLiteral("NE_koordin_harnir_KPP_x"));
        auto* be = w.findChild<NumericField*>(QStringLiteral("NE_be"));
        auto* verdict = w.findChild<QLabel*>(QStringLiteral("StaticText_v_norme"));
        auto* scheme = w.findChild<RadioGroup*>(QStringLiteral("RadioGroup_shema"));
        // Before any calculation the fields show one decimal with a comma separator.
        QCOMPARE(joint->text(), QStringLiteral("0,0"));
        QCOMPARE(verdict->text(), QStringLiteral("НЕ в норме"));
        // The scheme selector starts on the ZW scheme.
        QCOMPARE(scheme->itemIndex(), int(kSchemeZW));

        // The test writes straight into the results record, as a calculation would. The controls
        // only change when refreshPanels copies the records into them.
        Rezult_rash& r = w.layout().results;
        // The value has a short binary fraction, so it compares exactly after the round trip
        // through the field.
        r.NE_koordin_harnir_KPP_x = 1234.56005859375;
        r.NE_be = 3.5;
        // The colour setting reaches the field as its text colour; it is checked after polishing
        // below.
        r.beColour = FontColour::Red;
        r.StaticText_v_norme = std::string(kVerdictExceeds);
        r.RadioGroup_shema = kSchemeZZ;
        w.layout().inputs.Edit_KPP = "ZF 6HP";
        // Copies both records into their panels: numbers, texts, the verdict label and the scheme
        // choice.
        w.refreshPanels();
        QCOMPARE(joint->value(), 1234.56005859375);
        // The field keeps the full value but shows it rounded to one decimal: 1234.56… is shown as
        // 1234,6.
        QCOMPARE(joint->text(), QStringLiteral("1234,6"));
        QCOMPARE(verdict->text(), QStringLiteral("Превышает!"));
        QCOMPARE(scheme->itemIndex(), int(kSchemeZZ));
        be->ensurePolished(); // the colour comes through the window's stylesheet
        QCOMPARE(be->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("Edit_KPP"))->text(),
                 QStringLiteral("ZF 6HP"));

        // What the engineer types goes into the record the calculations read.
        auto* travel = w.findChild<NumericField*>(QStringLiteral("NE__proboy"));
        // No refresh call is needed in this direction: setting the field updates the input record
        // at once.
        travel->setValue(70);
        QCOMPARE(w.layout().inputs.NE__proboy, 70.0);
    }

    // A transferred shaft's text is longer than its field: the field shows its start, the
    // shaft's designation, not the tail of its lengths; so does every text the panel shows.
    void aLongTextShowsItsStart() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QGroupBox*>(QStringLiteral("GroupBox_Ishod_dannye"))->show();
        auto* shaft = w.findChild<QLineEdit*>(QStringLiteral("Edit_Kardan"));
        const QString designation = QStringLiteral("4310-2201010-50.К-0973");
        const QString text = designation + QStringLiteral("   (L= 973...1101 мм, см. "
                                                          "ЛиАЗ-529260 городской низкопольный ).");
        // Precondition: the text must be wider than the field, or showing its start would prove
        // nothing.
        QVERIFY(shaft->fontMetrics().horizontalAdvance(text) > shaft->width());
        for (int run = 0; run < 2; ++run) { // shown anew, and after a second transfer
            // The second run appends one space, so the text really changes and the field is set
            // again rather than left as it was.
            w.layout().inputs.Edit_Kardan = (text + QString(run, QLatin1Char(' '))).toStdString();
            w.refreshPanels();
            QCOMPARE(shaft->text(), text + QString(run, QLatin1Char(' ')));
            // Shown from its start: the designation stands at the field's left edge.
            QCOMPARE(shaft->cursorPosition(), 0);
            // The character under a point 6 px from the left edge, at mid height, is the first or
            // second one, so the field is not scrolled toward the tail.
            QVERIFY(shaft->cursorPositionAt(QPoint(6, shaft->height() / 2)) <= 1);
        }
    }

    // Submenu items carry two leading spaces in their text and are compared exactly. The disabled
    // ones wait for a window to be attached to their command; attachedWindowIsShownByItsCommand
    // shows this for the coordinates item.
    void mainMenuItemsAndTheirStateAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("load") << "N_zagruzit"
                              << "Загрузить" << false;
        QTest::newRow("coordinates") << "N_koordinaty"
                                     << "  Исходные координаты" << false;
        QTest::newRow("power unit") << "N_KPP"
                                    << "  Коробки передач и электродвигатели" << false;
        QTest::newRow("axle") << "N_Most"
                              << "  Мост" << false;
        QTest::newRow("forks") << "N_vil_flan"
                               << "  Вилки-фланцы кардана" << false;
        QTest::newRow("show") << "N1"
                              << "Показать" << true;
        QTest::newRow("results") << "N_Rez_rash"
                                 << "  Результаты расчёта" << true;
        QTest::newRow("scheme") << "N_Shema_ust"
                                << "  Схему установки" << true;
        QTest::newRow("supplementary") << "N_Okno_obhod_rash"
                                       << "  Окно дополнительных расчётов" << false;
        QTest::newRow("notes") << "N_Primech"
                               << "  Окно примечаний" << true;
        QTest::newRow("search") << "N_Poisk_kard_val"
                                << "  Окно поиска карданного вала в базе" << false;
        QTest::newRow("kinematics") << "N_Kinematika"
                                    << "  Окно кинематики карданной передачи" << false;
        QTest::newRow("hide") << "N2"
                              << "Скрыть" << true;
        QTest::newRow("hide results") << "N_Skryt_rez_rash"
                                      << "Результаты расчета" << true;
        QTest::newRow("hide scheme") << "N_Skryt_shemu_ust"
                                     << "Схему установки" << true;
        QTest::newRow("hide notes") << "N_Skryt_okno_primeh"
                                    << "Окно примечаний" << true;
        QTest::newRow("saves") << "N3"
                               << "Сохранения" << true;
        QTest::newRow("picture") << "N_save_image"
                                 << "Картинку всего поля экрана" << true;
        QTest::newRow("save layout") << "N_save_layout"
                                     << "Сохранить компоновку" << false;
        QTest::newRow("save layout as") << "N_save_layout_as"
                                        << "Сохранить компоновку как…" << false;
        QTest::newRow("report") << "N_save_report"
                                << "Отчёт по компоновке…" << true;
        QTest::newRow("about") << "N_o_prilojenii"
                               << "О приложении" << true;
    }
    void mainMenuItemsAndTheirStateAtStart() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        // Guards the lookup so that a renamed action fails the row instead of crashing it.
        QAction* item = action(w, name);
        QVERIFY(item);
        QCOMPARE(item->text(), text);
        QCOMPARE(item->isEnabled(), enabled);
    }

    void attachedWindowIsShownByItsCommand() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        QWidget coordinates;
        // Attaching a window to one command enables that command's item only; the power-unit item
        // stays disabled.
        w.attachWindow(MainWindow::WindowCommand::Coordinates, &coordinates);
        QVERIFY(action(w, QStringLiteral("N_koordinaty"))->isEnabled());
        QVERIFY(!action(w, QStringLiteral("N_KPP"))->isEnabled());
        // Triggering the enabled item shows the attached window.
        action(w, QStringLiteral("N_koordinaty"))->trigger();
        QVERIFY(coordinates.isVisible());
    }

    void showAndHideCommandsToggleOnlyVisibility() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        auto* notes = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Primech"));
        // Each entry pairs a Show action and a Hide action with the panel they act on.
        const std::tuple<const char*, const char*, QWidget*> pairs[] = {
            {"N_Rez_rash", "N_Skryt_rez_rash", child(w, QStringLiteral("GroupBox_rezult_rash"))},
            {"N_Primech", "N_Skryt_okno_primeh", notes},
        };
        for (const auto& [show, hide, panel] : pairs) {
            action(w, QString::fromUtf8(show))->trigger();
            QVERIFY2(panel->isVisible(), show);
            // Text is written while the notes are shown, before each Hide, so the final check
            // proves that hiding keeps the contents.
            notes->setPlainText(QStringLiteral("Проверить зазор у КПП"));
            action(w, QString::fromUtf8(hide))->trigger();
            QVERIFY2(!panel->isVisible(), hide);
        }
        // Showing the notes again brings back the text typed earlier; neither command clears it.
        action(w, QStringLiteral("N_Primech"))->trigger();
        QCOMPARE(notes->toPlainText(), QStringLiteral("Проверить зазор у КПП"));
    }

    void contextMenuOffersViewsAndAnimation() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        auto* popup = w.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QStringList items;
        // Separators are written as "-" so that the whole menu compares as one list, order
        // included.
        for (QAction* item : popup->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(items, (QStringList{"Виды:", "-", "Вид сверху", "Вид сбоку", "Вид 3D", "-",
                                     "Включить анимацию", "Выключить анимацию", "-"}));
    }

    // The rules take the outer width W and height H of the window (frame, title and menu
    // included) and give each panel's place in the client area, as any control's place is.
    void resizeRulesPlacePanelsFromTheOuterSize() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The sizes include one smaller than the first, so the rules are checked both when the
        // window grows and when it shrinks.
        for (const QSize size : {QSize(1318, 880), QSize(1600, 1000), QSize(1100, 760)}) {
            w.resize(size);
            // The window system may apply the resize later, so the comparison retries until it
            // holds.
            QTRY_COMPARE(w.size(), size);
            // The outer size includes the frame and title bar; the client size alone would place
            // the panels wrongly.
            const int outerW = w.frameGeometry().width(), outerH = w.frameGeometry().height();
            QWidget* results = child(w, QStringLiteral("GroupBox_rezult_rash"));
            QWidget* scheme = child(w, QStringLiteral("Panel_Shema"));
            QWidget* notes = child(w, QStringLiteral("Memo_Primech"));
            // The results panel is positioned in the central widget's coordinates.
            QCOMPARE(results->parentWidget(), w.centralWidget());
            // The results panel's x is the outer width minus its 374 px width; for an outer width
            // of 1334 that gives x = 960.
            QCOMPARE(results->pos(), QPoint(outerW - 374, 0));
            // The scheme panel's y is the outer height minus 386 and minus 50; for an outer height
            // of 900 that gives y = 464.
            QCOMPARE(scheme->pos(), QPoint(0, outerH - 386 - 50));
            // The notes stay at x = 625; their y is the outer height minus 189, which gives 711
            // for an outer height of 900.
            QCOMPARE(notes->pos(), QPoint(625, outerH - 129 - 60));
            QCOMPARE(child(w, QStringLiteral("GroupBox_Ishod_dannye"))->pos(), QPoint(0, 0));
            // The connect button covers the whole client area.
            QCOMPARE(child(w, QStringLiteral("SpeedButtonПодключиться"))->size(),
                     w.centralWidget()->size());
        }
    }

    // Each notch multiplies the camera distance by exactly 1.1 once, wherever the pointer
    // is: a wheel event left unaccepted would travel up the parents and zoom at each.
    void wheelZoomsOncePerNotchAnywhereInTheWindow() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No connection happens here, so the 3D view is shown by hand.
        w.sceneView().show(); // as after connecting
        // The results panel must be visible for its field and its frame to receive wheel events.
        w.findChild<QAction*>(QStringLiteral("N_Rez_rash"))->trigger();
        const std::pair<const char*, QWidget*> places[] = {
            {"the view", w.sceneView().findChild<QOpenGLWidget*>()},
            {"a field of the results panel", child(w, QStringLiteral("NE_be"))},
            {"the results panel itself", child(w, QStringLiteral("GroupBox_rezult_rash"))},
        };
        for (const auto& [what, over] : places) {
            QVERIFY2(over && over->isVisible(), what);
            // Two notches in one direction and three in the other check both factors, each applied
            // repeatedly.
            for (const int delta : {120, 120, -120, -120, -120}) {
                const double before = w.camera().distanceToTarget();
                fixtures::turnWheel(over, delta);
                // A positive delta multiplies the distance and a negative one divides it: from
                // 4000, +120 gives 4400 and −120 gives about 3636.36.
                const double expected = delta > 0 ? before * 1.1 : before / 1.1;
                // The tolerance is relative. An event handled twice would move the distance by
                // 1.21 instead of 1.1 and fail here.
                QVERIFY2(std::abs(w.camera().distanceToTarget() - expected) < expected * 1e-5,
                         qPrintable(QStringLiteral("%1: %2 -> %3, expected %4")
                                        .arg(what)
                                        .arg(before)
                                        .arg(w.camera().distanceToTarget())
                                        .arg(expected)));
            }
        }
    }

    // The notes scroll under the wheel while they have lines to scroll; the view keeps its
    // distance meanwhile. Notes that fit (or are scrolled to their end) zoom, once a notch.
    void wheelOverTheNotesScrollsThemWhileTheyOverflow() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QAction*>(QStringLiteral("N_Primech"))->trigger();
        auto* notes = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Primech"));
        QScrollBar* scroll = notes->verticalScrollBar();

        // The notes are still empty and fit, so the wheel zooms. The check assumes a starting
        // distance of 4000, which becomes about 3636.36.
        fixtures::turnWheel(notes, -120);
        QVERIFY(std::abs(w.camera().distanceToTarget() - 4000 / 1.1) < 0.01);

        QStringList lines;
        // Forty lines overflow the notes, so the scroll bar gains a range.
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("Замечание %1").arg(i);
        notes->setPlainText(lines.join(QLatin1Char('\n')));
        // Lets the notes lay out the new text so that the scroll bar's maximum is updated before
        // it is read.
        QCoreApplication::processEvents();
        QVERIFY(scroll->maximum() > 0);
        const double distance = w.camera().distanceToTarget();
        // A notch down scrolls the notes and leaves the camera as it was.
        fixtures::turnWheel(notes, -120);
        QVERIFY(scroll->value() > 0);
        // A notch up returns to the top without zooming: the distance is compared exactly with the
        // value saved before scrolling.
        fixtures::turnWheel(notes, 120);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(w.camera().distanceToTarget(), distance);

        fixtures::turnWheel(notes, 120); // at the top already: nothing left to scroll
        // With nothing left to scroll, the same notch now zooms out once: the distance times 1.1.
        QVERIFY(std::abs(w.camera().distanceToTarget() - distance * 1.1) < 0.01);
    }

    void rightClickOnViewOrPanelOpensTheContextMenu() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QAction*>(QStringLiteral("N_Rez_rash"))->trigger();
        auto* popup = w.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        w.sceneView().show(); // as after connecting
        // The targets are the OpenGL surface inside the scene view and the results panel.
        QWidget* targets[] = {w.sceneView().findChild<QOpenGLWidget*>(),
                              child(w, QStringLiteral("GroupBox_rezult_rash"))};
        for (QWidget* target : targets) {
            // The event is built and sent directly at local point (20, 20), with the matching
            // global point, rather than through a mouse click.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                                    target->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(target, &click);
            // The popup may open after the event returns, so the check retries for a while.
            QTRY_VERIFY(popup->isVisible());
            // Hiding the popup before the next target keeps the next check from passing on a menu
            // left open.
            popup->hide();
        }
    }

    void animationStepsOnOneSteadyTimer() {
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer_Animation"));
        QVERIFY(!timer->isActive());
        // The timer is idle at start and its interval is the 15 ms animation step.
        QCOMPARE(timer->interval(), 15);

        QAction* start = action(w, QStringLiteral("N_vkl_animaciu"));
        start->trigger();
        // The timer's id is saved: a second timer, or a restart, would change it.
        const int timerId = timer->timerId();
        start->trigger(); // a second start keeps the one timer: the spin does not speed up
        QVERIFY(timer->isActive());
        QCOMPARE(timer->timerId(), timerId);

        action(w, QStringLiteral("N_vykl_animaciu"))->trigger();
        QVERIFY(!timer->isActive());
    }

    // A tick takes one step per 15 ms since the previous one, whatever the frames cost: at
    // least one step, at most ten, the time short of a whole step carried over.
    void animationStepsFollowTheTimeThatPassed_data() {
        QTest::addColumn<QList<int>>("ticksMs"); // after the start at 0
        QTest::addColumn<int>("steps");
        // Rows are checked against the step rule. At 40 ms a tick: 40 gives 2 steps with 10 ms
        // left over, 80 gives 50 ms, so 3 steps with 5 left, and 120 gives 45 ms, so 3 steps; 8 in
        // all.
        QTest::newRow("ticks on time") << QList<int>{15, 30, 45, 60} << 4;
        QTest::newRow("frames of 30 ms") << QList<int>{30, 60, 90, 120} << 8;
        QTest::newRow("frames of 40 ms, the rest carried") << QList<int>{40, 80, 120} << 8;
        // The tick at 20 ms comes only 5 ms after the previous one but still takes the minimum of
        // one step, giving 1 + 1 = 2.
        QTest::newRow("a tick before its time") << QList<int>{15, 20} << 2;
        // 15 ms gives 1 step, 2000 ms gives 133 steps capped at 10, and the next 15 ms gives 1.
        // The total of 12 shows that steps beyond the cap are dropped rather than carried over.
        QTest::newRow("a stall of two seconds") << QList<int>{15, 2015, 2030} << 12;
        // With no time passing, each tick still takes its one minimum step: 3 in all.
        QTest::newRow("no time at all") << QList<int>{0, 0, 0} << 3;
    }
    void animationStepsFollowTheTimeThatPassed() {
        QFETCH(QList<int>, ticksMs);
        QFETCH(int, steps);
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        // A fake clock captured by reference, so assigning nowMs moves the time the window reads.
        std::int64_t nowMs = 1000000;
        w.setAnimationClock([&nowMs] { return nowMs; });
        // Starting reads the fake clock at the start time. Stopping leaves the real timer idle, so
        // only the direct calls below step the scene.
        action(w, QStringLiteral("N_vkl_animaciu"))->trigger();
        action(w, QStringLiteral("N_vykl_animaciu"))->trigger(); // the ticks come from here
        const std::int64_t startMs = nowMs;
        for (const int tick : ticksMs) {
            nowMs = startMs + tick;
            // Calls the tick handler directly, in place of the timer firing.
            w.Timer_AnimationTimer();
        }
        const Scene& scene = w.scene();
        // Each step turns the axle shaft back by one and pitches the gearbox shaft and the
        // inductor forward by one; the GMP object is left untouched.
        QCOMPARE(scene[ObjectId::KardMost].turnAngle(), float(-steps));
        QCOMPARE(scene[ObjectId::KardKPP].pitchAngle(), float(steps));
        QCOMPARE(scene[ObjectId::Induk].pitchAngle(), float(steps));
        QCOMPARE(scene[ObjectId::GMP].pitchAngle(), 0.0f);
    }

    // The short date and the long time (without its time zone) of the regional settings,
    // which are the default locale's.
    void dateStampFollowsTheRegionalFormats_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                                 << QStringLiteral("14.12.2024 ; 14:05:33");
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << QStringLiteral("12/14/24 ; 2:05:33 PM");
        QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland)
                                 << QStringLiteral("14.12.2024 ; 14.05.33");
        // The time zone stands first in this format.
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << QStringLiteral("2024/12/14 ; 下午2:05:33");
    }
    void dateStampFollowsTheRegionalFormats() {
        QFETCH(QLocale, locale);
        QFETCH(QString, stamp);
        // Held for the whole test, so the date formatting reads this locale and the previous
        // default comes back afterwards.
        const DefaultLocale regional(locale);
        // An afternoon time, so the 12-hour formats show the PM marker.
        const QDateTime moment(QDate(2024, 12, 14), QTime(14, 5, 33));
        QCOMPARE(dateStampText(moment), stamp);
    }

    void dateStampTicksEverySecondAlsoWhileHidden() {
        // The Russian format is fixed here so that the pattern below matches whatever the
        // machine's regional settings are.
        const DefaultLocale regional(QLocale(QLocale::Russian, QLocale::Russia));
        ProgramDir program;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        auto* stamp = w.findChild<QLabel*>(QStringLiteral("StaticText_Data"));
        QCOMPARE(w.findChild<QTimer*>(QStringLiteral("Timer_Data"))->interval(), 1000);
        // The window is never shown, yet the label changes within 2.5 s, which is more than one
        // 1000 ms interval, so the timer runs while the window is hidden.
        QTRY_VERIFY_WITH_TIMEOUT(stamp->text() != QStringLiteral("Дата"), 2500);
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} ; \\d\\d:\\d\\d:\\d\\d$"))
                .match(stamp->text())
                .hasMatch());
    }

    void splashHandsOverAndClosingTheMainWindowClosesIt() {
        ProgramDir program;
        SplashWindow splash;
        LayoutDocument document(std::filesystem::current_path());
        // The splash is built before the window and handed to it, so it outlives the window.
        MainWindow w(document, &splash);
        splash.show();
        w.showNormal();
        QCOMPARE(splash.size(), QSize(448, 322));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Расчёты подбора карданного вала v.18.0"));

        // Calls the splash timer's handler directly: it hides the splash and maximizes the main
        // window.
        splash.Timer1Timer();
        QVERIFY(!splash.isVisible());
        QVERIFY(w.windowState() & Qt::WindowMaximized);

        // The splash is shown again only to check that closing the main window also closes it.
        splash.show();
        w.close();
        QVERIFY(!splash.isVisible()); // closing the main window closes the splash
    }
};

// QTEST_MAIN calls initMain before creating the application, which is what the 3D view's surface
// format needs.
QTEST_MAIN(FormGlavnTest)
#include "test_form_glavn.moc"

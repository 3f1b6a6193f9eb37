// The shaft search window driven through its controls: the grid with its columns, the six
// filters with their messages, refresh and reset, a grid edit settled before the dataset is
// reopened, the count caption on showing, the size lists with their files, the copy of a
// record and the transfer with its 12 mm reserve checks.
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "dialog_recorder.h"
#include "find_control.h"
#include "search_bench.h"
#include "shaft_search/list_file.h"
#include "shaft_search/windows/form_search_kard_val.h"
#include "widgets/numeric_field.h"
#include "widgets/radio_group.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

// Registers the vector of strings as a Qt meta type so that it can serve as a QTest data column
// and be read with QFETCH.
Q_DECLARE_METATYPE(std::vector<std::string>)

using namespace cardan;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::SearchBench;
using fixtures::Shaft;

namespace {

using Names = std::vector<std::string>;

// The second message a non-length filter gives after a zero count; the length filter has its own
// wording.
const QString kNothingFound = QStringLiteral("Нет валов удовлетворяющему Вашему запросу.");

// index follows the order findChildren returns, which the first test shows is the item order: 0
// length, 1 designation, 2 flange, 3 joint, 4 torque, 5 flange and joint together. Clicking an
// item runs its filter at once.
void clickItem(ShaftSearchWindow& w, int index) {
    const QList<QRadioButton*> items =
        child<RadioGroup>(w, "RadioGroup_filtr_kard")->findChildren<QRadioButton*>();
    // On the round indicator, as the engineer aims.
    QTest::mouseClick(items.at(index), Qt::LeftButton, {},
                      QPoint(8, items.at(index)->height() / 2));
}

// Finds the button by its object name and clicks its centre.
void click(ShaftSearchWindow& w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

// Types into a whole-number field as the engineer does, leaving it afterwards.
void type(NumericField* field, const QString& text) {
    field->setFocus();
    // Selecting first makes the typed text replace the "0" the field shows instead of adding to
    // it.
    field->selectAll();
    QTest::keyClicks(field, text);
    field->clearFocus();
}

// Types into a drop-down's text letter by letter as the keyboard does; QTest::keyClicks takes
// Latin letters only.
void typeInto(QComboBox* list, const QString& text) {
    // Focus goes to the drop-down's own line edit, where the inline completion takes place.
    list->lineEdit()->setFocus();
    // Each letter is sent as its own key click with the letter as the event text, so Cyrillic
    // letters arrive as typed.
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, list->lineEdit(), Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
}

void choose(QComboBox* list, const QString& entry) {
    // findText gives -1 for text not in the list, so an empty entry clears the choice; the data
    // rows use "" for no choice.
    list->setCurrentIndex(list->findText(entry));
}

// The expected messages when the same action runs twice.
QStringList twice(const QString& text) {
    return {text, text};
}

// The list's entries in their order.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Three shafts whose fields tell the filters apart.
std::vector<Shaft> threeShafts() {
    // Sorted by Lmin, the order is the apostrophe designation (600), 5320-2201010 (780),
    // 130-2201010 (781). The second shaft's outgoing flange "Т-200" begins with a Cyrillic letter,
    // unlike the Latin "T" flanges. Torques 5000 and 50 begin with 5, while 720 does not.
    return {{"5320-2201010", 780, 920, "T-150", "T-150", "КамАЗ", 5000},
            {"130-2201010", 781, 950, "T-120", "Т-200", "ЗИЛ", 50},
            {"O'Neil-1", 600, 700, "T-180", "T-180", "Импорт", 720}};
}

} // namespace

// Each test slot builds its own bench, so every test has a fresh catalogue in its own temporary
// directory. A slot ending in _data supplies the rows of the slot of the same name.
class FormSearchKardValTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before all slots and makes the Russian locale the default for every QLocale made
    // afterwards.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void windowShowsTheCatalogueWithItsControls() {
        SearchBench bench;
        bench.addShafts(threeShafts());
        DialogRecorder dialogs;
        ShaftSearchWindow w(bench.document);
        QCOMPARE(w.windowTitle(), QStringLiteral("Окно базы карданных валов"));
        // The window is built hidden; the list files are read and the count caption is set only
        // when it is shown.
        QVERIFY(!w.isVisible());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(1147, 697));

        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid_kard");
        // Query_Kard lists by Lmin ascending: 600, 780, 781.
        const Names expectedOrder{"O'Neil-1", "5320-2201010", "130-2201010"}; // by Lmin
        QCOMPARE(bench.listed(), expectedOrder);
        QStringList shown;
        // Only the columns the grid shows are compared; hidden dataset columns are skipped.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, (QStringList{"Обозначение", "Lmin", "Lmax", "Длина вилок", "Применяемость",
                                     "Фланец вход", "Фланец выход", "Масса(кг)", "Шарнир",
                                     "Производитель", "Момент(Nm)"}));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->font().family(), QStringLiteral("Tahoma"));

        auto* filter = child<RadioGroup>(w, "RadioGroup_filtr_kard");
        QCOMPARE(filter->title(), QStringLiteral("Выбор параметров фильтра:"));
        // No filter item is chosen at first, so nothing is filtered until one is clicked.
        QCOMPARE(filter->itemIndex(), -1);
        QStringList items;
        for (QRadioButton* item : filter->findChildren<QRadioButton*>())
            items << item->text();
        // The fields stand beside the captions, "max" and "Nm" after their fields.
        QCOMPARE(items, (QStringList{"по длине min", "по обозначению", "по размерности фланца",
                                     "по размерности шарнира", "по моменту",
                                     "по фланцу и шарниру вместе"}));
        QCOMPARE(child<QLabel>(w, "StaticText_max")->text(), QStringLiteral("max"));
        QCOMPARE(child<QLabel>(w, "StaticText_Nm")->text(), QStringLiteral("Nm"));
        for (const char* name : {"NE_Lmin_kard", "NE_Lmax_kard", "NE_M_kard"})
            QCOMPARE(child<NumericField>(w, name)->text(), QStringLiteral("0"));
        QVERIFY(child<QLineEdit>(w, "Edit_Obozn")->text().isEmpty());
        // Whole numbers only: a decimal mark or a letter never reaches the text.
        type(child<NumericField>(w, "NE_M_kard"), QStringLiteral("-1,5x"));
        QCOMPARE(child<NumericField>(w, "NE_M_kard")->text(), QStringLiteral("-15"));
        QCOMPARE(child<NumericField>(w, "NE_M_kard")->value(), -15.0);
        auto* flanges = child<QComboBox>(w, "ComboBox_T_vil_flan");
        auto* joints = child<QComboBox>(w, "ComboBox_Harnir");
        QCOMPARE(itemsOf(flanges), (QStringList{"T-120", "T-150", "T-180", "Т-200", "Гладкий"}));
        QCOMPARE(itemsOf(joints),
                 (QStringList{"КрАЗ", "КамАЗ", "ЗИЛ", "Импорт", "БелАЗ", "УАЗ", "ВАЗ"}));
        // Neither list starts with a chosen entry, so the flange and joint filters refuse until
        // one is chosen.
        QCOMPARE(flanges->currentIndex(), -1);
        QCOMPARE(joints->currentIndex(), -1);
        QCOMPARE(child<QPushButton>(w, "SpeedButton_Refreh")->toolTip(),
                 QStringLiteral("Переискать"));
        QCOMPARE(child<QPushButton>(w, "SpeedButton_Sbros_filtr")->toolTip(),
                 QStringLiteral("Сбросить фильтр"));
        QCOMPARE(child<QPushButton>(w, "SpeedButton_Vnesti_nomer_vala")->text(),
                 QStringLiteral(" Внести номер вала в главную флрму"));
        QCOMPARE(child<QPushButton>(w, "SpeedButton5")->toolTip(),
                 QStringLiteral("Скопировать аналогичную запись в новую"));
        // Every navigator operation is offered.
        auto* navigator = child<catalogue::DatasetNavigator>(w, "DBNavigator1");
        // Each index below kButtonCount is cast to a button, so every button of the enumeration is
        // checked.
        for (int b = 0; b < catalogue::DatasetNavigator::kButtonCount; ++b)
            QVERIFY(navigator->isShown(static_cast<catalogue::DatasetNavigator::Button>(b)));
        // The caption counts the three listed rows.
        QCOMPARE(child<QLabel>(w, "StaticText_Vsego")->text(), QStringLiteral("Всего: 3 записей."));
        // No list file yet: the flange notice alone, the built-in items stay.
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral(
                                      "Не найден файл: ComboBox_T_vil_flan.dat.\nСписок фланцев "
                                      "останется старым.\nВы можете снова дополнить.")});
        // The five built-in flange entries are kept.
        QCOMPARE(flanges->count(), 5);

        const QString picture = QStringLiteral("form_search_kard_val.png");
        // grab renders the window into an image saved in the working directory, and its absolute
        // path is logged.
        QVERIFY(w.grab().save(picture));
        qInfo("window picture: %s", qPrintable(QFileInfo(picture).absoluteFilePath()));
    }

    // Each filter driven through its item, with the messages in order and the list it
    // leaves; the checks stop before the dataset is touched.
    void filtersThroughTheWindow_data() {
        // item is the filter's radio index. lmin, lmax and torque are typed into the whole-number
        // fields and designation into its edit, while flange and joint are chosen from their lists
        // ("" for none). messages are the dialog texts in order, and listed holds the designations
        // left, in dataset order.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("lmin");
        QTest::addColumn<QString>("lmax");
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("flange");
        QTest::addColumn<QString>("joint");
        QTest::addColumn<QString>("torque");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Names>("listed");
        const Names all{"O'Neil-1", "5320-2201010", "130-2201010"};
        // The count message of every filter except the length one, which counts "валов" and adds
        // the 20 mm note.
        const auto countOf = [](int n) {
            return QStringLiteral("Итого отфильтровано: %1 поз.").arg(n);
        };

        // With the 20 mm margin a shaft needs Lmin at most 800 - 20 = 780 and Lmax at least 900 +
        // 20 = 920. So 780..920 passes, 781..950 fails on 781, and 600..700 fails on 700.
        QTest::newRow("length 800..900: 780..920 fits, 781 does not")
            << 0 << "800"
            << "900"
            << ""
            << ""
            << ""
            << "" << QStringList{"Итого отфильтровано: 1 валов\nС УЧЁТОМ 20 ММ ПО КРАЯМ."}
            << Names{"5320-2201010"};
        // The bounds are used as typed, with no swap. Lmin at most 880 and Lmax at least 820 admit
        // 780..920 and 781..950 but not 600..700.
        QTest::newRow("length bounds swapped")
            << 0 << "900"
            << "800"
            << ""
            << ""
            << ""
            << "" << QStringList{"Итого отфильтровано: 2 валов\nС УЧЁТОМ 20 ММ ПО КРАЯМ."}
            << Names{"5320-2201010", "130-2201010"};
        // Lmin at most 80 admits nothing, and the zero count is followed by the length filter's
        // own message.
        QTest::newRow("length nothing found")
            << 0 << "100"
            << "2000"
            << ""
            << ""
            << ""
            << ""
            << QStringList{"Итого отфильтровано: 0 валов\nС УЧЁТОМ 20 ММ ПО КРАЯМ.",
                           "Нет валов удовлетворяющему Вашему запросу по длине."}
            << Names{};
        // A zero length is refused before filtering, so all three shafts stay listed.
        QTest::newRow("length zero") << 0 << "0"
                                     << "900"
                                     << ""
                                     << ""
                                     << ""
                                     << "" << QStringList{"Длина не может быть =0."} << all;
        // An apostrophe in the typed designation still finds the one shaft whose designation
        // contains it.
        QTest::newRow("designation with an apostrophe")
            << 1 << "0"
            << "0"
            << "O'N"
            << ""
            << ""
            << "" << QStringList{countOf(1)} << Names{"O'Neil-1"};
        QTest::newRow("designation empty") << 1 << "0"
                                           << "0"
                                           << ""
                                           << ""
                                           << ""
                                           << "" << QStringList{"Вы не ввели обозначение."} << all;
        // 130-2201010 matches through its outgoing flange "Т-200"; its incoming flange is T-120.
        QTest::newRow("flange Cyrillic Т-200 is its own size")
            << 2 << "0"
            << "0"
            << ""
            << "Т-200"
            << ""
            << "" << QStringList{countOf(1)} << Names{"130-2201010"};
        QTest::newRow("flange not chosen")
            << 2 << "0"
            << "0"
            << ""
            << ""
            << ""
            << "" << QStringList{"Вы не выбрали размерность фланца."} << all;
        QTest::newRow("joint") << 3 << "0"
                               << "0"
                               << ""
                               << ""
                               << "КамАЗ"
                               << "" << QStringList{countOf(1)} << Names{"5320-2201010"};
        QTest::newRow("joint nothing found")
            << 3 << "0"
            << "0"
            << ""
            << ""
            << "УАЗ"
            << "" << QStringList{countOf(0), kNothingFound} << Names{};
        // Matching is on the torque's digits: 5000 and 50 begin with 5, and 720 does not.
        QTest::newRow("torque digits begin with 5")
            << 4 << "0"
            << "0"
            << ""
            << ""
            << ""
            << "5" << QStringList{countOf(2)} << Names{"5320-2201010", "130-2201010"};
        QTest::newRow("torque zero") << 4 << "0"
                                     << "0"
                                     << ""
                                     << ""
                                     << ""
                                     << "0" << QStringList{"Момент не может =0."} << all;
        // Both must match, and only 5320-2201010 has T-150 together with the chosen joint.
        QTest::newRow("flange and joint") << 5 << "0"
                                          << "0"
                                          << ""
                                          << "T-150"
                                          << "КамАЗ"
                                          << "" << QStringList{countOf(1)} << Names{"5320-2201010"};
        QTest::newRow("flange and joint, joint not chosen")
            << 5 << "0"
            << "0"
            << ""
            << "T-150"
            << ""
            << "" << QStringList{"Вы не выбрали размерность шарнира."} << all;
    }

    // All inputs are set before the item is clicked, because the click runs the filter with
    // whatever the controls hold at that moment.
    void filtersThroughTheWindow() {
        QFETCH(int, item);
        QFETCH(QString, lmin);
        QFETCH(QString, lmax);
        QFETCH(QString, designation);
        QFETCH(QString, flange);
        QFETCH(QString, joint);
        QFETCH(QString, torque);
        QFETCH(QStringList, messages);
        QFETCH(Names, listed);
        SearchBench bench;
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        // The recorder is made before show, which is when the list file notice appears.
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear(); // the list file notice is not this test's
        type(child<NumericField>(w, "NE_Lmin_kard"), lmin);
        type(child<NumericField>(w, "NE_Lmax_kard"), lmax);
        QTest::keyClicks(child<QLineEdit>(w, "Edit_Obozn"), designation);
        choose(child<QComboBox>(w, "ComboBox_T_vil_flan"), flange);
        choose(child<QComboBox>(w, "ComboBox_Harnir"), joint);
        type(child<NumericField>(w, "NE_M_kard"), torque);
        clickItem(w, item);
        QCOMPARE(dialogs.texts(), messages);
        QCOMPARE(bench.listed(), listed);
        // The grid's rows follow the dataset after every filter.
        QCOMPARE(child<catalogue::DatasetGrid>(w, "DBGrid_kard")->model()->rowCount(),
                 int(listed.size()));
    }

    // A size typed over a chosen entry is the engineer's own text, not a chosen entry.
    void aTypedSizeIsNotAChosenEntry() {
        SearchBench bench;
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear();
        auto* joints = child<QComboBox>(w, "ComboBox_Harnir");
        choose(joints, QStringLiteral("ЗИЛ"));
        // The chosen entry is selected and replaced. Latin "Kam" is no entry's beginning, since
        // every joint entry is written in Cyrillic, so nothing completes.
        joints->lineEdit()->selectAll();
        QTest::keyClicks(joints->lineEdit(), QStringLiteral("Kam"));
        QTest::keyClick(joints->lineEdit(), Qt::Key_Return);
        QCOMPARE(joints->count(), 7); // Enter adds nothing to the list
        // With only typed text and no chosen entry, the joint filter refuses and the list keeps
        // its three shafts.
        clickItem(w, 3);
        QCOMPARE(dialogs.texts(), QStringList{"Вы не выбрали размерность шарнира."});
        QCOMPARE(bench.listed().size(), size_t(3));
    }

    // A beginning typed into a size list that the list completes inline ("Кам" shows
    // "КамАЗ") is that entry for the filters and the delete button; letter case aside, as
    // the list completes.
    void anEntryTheListCompletedIsChosen_data() {
        // typed is what the keyboard sends and shown is what the line edit then holds. Completion
        // keeps the typed letters as they are and adds the rest of the entry, so "кам" shows
        // "камАЗ" and still counts as that entry.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("beginning") << "Кам"
                                   << "КамАЗ";
        QTest::newRow("beginning in small letters") << "кам"
                                                    << "камАЗ";
        QTest::newRow("the whole entry typed") << "КамАЗ"
                                               << "КамАЗ";
    }
    void anEntryTheListCompletedIsChosen() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SearchBench bench;
        // The Settings folder lets the delete at the end save the joint list file.
        std::filesystem::create_directories(bench.dir.path() / "Settings");
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        // The list completes only in the window the engineer types in.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        dialogs.messages.clear();
        auto* joints = child<QComboBox>(w, "ComboBox_Harnir");
        typeInto(joints, typed);
        QCOMPARE(joints->lineEdit()->text(), shown);
        clickItem(w, 3);
        // takeTexts hands over the recorded texts, and each later check expects only the newest
        // message.
        QCOMPARE(dialogs.takeTexts(), QStringList{"Итого отфильтровано: 1 поз."});
        QCOMPARE(bench.listed(), Names{"5320-2201010"});
        // The flange and joint filter together reads it the same way.
        auto* flanges = child<QComboBox>(w, "ComboBox_T_vil_flan");
        // Latin "T-15" completes to T-150 among the Latin flange entries, and the joint line still
        // holds the entry completed above.
        typeInto(flanges, QStringLiteral("T-15"));
        QCOMPARE(flanges->lineEdit()->text(), QStringLiteral("T-150"));
        clickItem(w, 5);
        QCOMPARE(dialogs.takeTexts(), QStringList{"Итого отфильтровано: 1 поз."});
        QCOMPARE(bench.listed(), Names{"5320-2201010"});
        // The delete button takes the completed entry out of the list.
        joints->lineEdit()->selectAll();
        typeInto(joints, typed);
        // SpeedButton4 deletes the completed joint entry and saves the joint list file; the second
        // built-in entry is gone afterwards.
        click(w, "SpeedButton4");
        QCOMPARE(dialogs.takeTexts(), QStringList{"Данные сохранены в файле ComboBox_Harnir.dat."});
        QCOMPARE(itemsOf(joints), (QStringList{"КрАЗ", "ЗИЛ", "Импорт", "БелАЗ", "УАЗ", "ВАЗ"}));
    }

    void refreshRepeatsAndResetRestores() {
        SearchBench bench;
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear();
        const Names all{"O'Neil-1", "5320-2201010", "130-2201010"};

        click(w, "SpeedButton_Refreh"); // no item chosen: nothing happens
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(bench.listed(), all);

        auto* joints = child<QComboBox>(w, "ComboBox_Harnir");
        choose(joints, QStringLiteral("КамАЗ"));
        clickItem(w, 3);
        QCOMPARE(bench.listed(), Names{"5320-2201010"});
        choose(joints, QStringLiteral("ЗИЛ"));
        dialogs.messages.clear();
        click(w, "SpeedButton_Refreh"); // the same filter with the list's current text
        QCOMPARE(dialogs.texts(), QStringList{"Итого отфильтровано: 1 поз."});
        // Refresh reruns the joint filter with the list's new current text, so the other joint
        // lists 130-2201010.
        QCOMPARE(bench.listed(), Names{"130-2201010"});

        w.hide();
        w.show(); // the count caption follows the statement in force
        QCOMPARE(child<QLabel>(w, "StaticText_Vsego")->text(), QStringLiteral("Всего: 1 записей."));

        // setLengthBounds sets the held lengths without typing into the fields.
        w.setLengthBounds(800, 900);
        QTest::keyClicks(child<QLineEdit>(w, "Edit_Obozn"), QStringLiteral("53"));
        type(child<NumericField>(w, "NE_M_kard"), QStringLiteral("50"));
        choose(child<QComboBox>(w, "ComboBox_T_vil_flan"), QStringLiteral("T-150"));
        dialogs.messages.clear();
        // The reset gives no message, lists everything again under the base statement and clears
        // every control, with the numeric fields back at 0.
        click(w, "SpeedButton_Sbros_filtr");
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(bench.listed(), all);
        QCOMPARE(bench.kard().statement(),
                 std::string("Select * From Tab_Search_Kardan order by Lmin"));
        QCOMPARE(child<RadioGroup>(w, "RadioGroup_filtr_kard")->itemIndex(), -1);
        for (const char* name : {"NE_Lmin_kard", "NE_Lmax_kard", "NE_M_kard"}) {
            QCOMPARE(child<NumericField>(w, name)->value(), 0.0);
            QCOMPARE(child<NumericField>(w, name)->text(), QStringLiteral("0"));
        }
        QVERIFY(child<QLineEdit>(w, "Edit_Obozn")->text().isEmpty());
        for (const char* name : {"ComboBox_T_vil_flan", "ComboBox_Harnir"}) {
            QCOMPARE(child<QComboBox>(w, name)->currentIndex(), -1);
            QVERIFY(child<QComboBox>(w, name)->currentText().isEmpty());
        }
        // The reset does not update the caption, so it still shows the filtered count of 1; the
        // caption is set on showing.
        QCOMPARE(child<QLabel>(w, "StaticText_Vsego")->text(), QStringLiteral("Всего: 1 записей."));
        click(w, "SpeedButton_Refreh"); // the choice is gone with the reset
        QVERIFY(dialogs.messages.isEmpty());
        clickItem(w, 0); // lengths are 0 after a reset
        QCOMPARE(dialogs.texts(), QStringList{"Длина не может быть =0."});
    }

    // A cell typed in the grid reaches the file before a filter or the reset reopens the
    // dataset; a post the file refuses is shown and nothing is filtered.
    void aPendingGridEditIsPostedBeforeReopening() {
        SearchBench bench;
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        dialogs.messages.clear();
        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid_kard");
        // Finds a column by its heading, or -1 if there is none.
        const auto columnOf = [grid](const QString& heading) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == heading)
                    return c;
            return -1;
        };
        // Opens an editor on a cell and types into it without committing, so the edit stays
        // pending in the grid.
        const auto editCell = [&](int row, const QString& heading, const QString& text) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(row, columnOf(heading)));
            grid->edit(grid->currentIndex());
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, text);
        };

        // Letters in a length: the grid shows the refusal and nothing is filtered.
        QTest::keyClicks(child<QLineEdit>(w, "Edit_Obozn"), QStringLiteral("5320"));
        editCell(0, QStringLiteral("Lmax"), QStringLiteral("abc"));
        // The letters in Lmax are refused when the edit is posted. One error is shown and the
        // statement is still the base one, so the filter did not run.
        clickItem(w, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        QCOMPARE(bench.kard().statement(),
                 std::string("Select * From Tab_Search_Kardan order by Lmin"));
        dialogs.messages.clear();

        // Row 0 is the apostrophe shaft (Lmin 600). Renamed to "5320-new", it matches "5320" and,
        // by its Lmin, lists before 5320-2201010.
        editCell(0, QStringLiteral("Обозначение"), QStringLiteral("5320-new"));
        clickItem(w, 1);
        QCOMPARE(dialogs.takeTexts(), QStringList{"Итого отфильтровано: 2 поз."});
        QCOMPARE(bench.listed(), (Names{"5320-new", "5320-2201010"}));

        // Nomer holds at most 50 characters: the post is refused and the filter waits.
        editCell(0, QStringLiteral("Обозначение"), QString(60, QLatin1Char('X')));
        click(w, "SpeedButton_Sbros_filtr");
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        // The refused record stays in Edit and the reset goes no further, so the designation field
        // keeps "5320".
        QCOMPARE(bench.kard().state(), catalogue::DatasetState::Edit);
        QCOMPARE(child<QLineEdit>(w, "Edit_Obozn")->text(), QStringLiteral("5320"));
        dialogs.messages.clear();
        // The filter refuses too while the refused edit remains.
        clickItem(w, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);

        // Cancelling drops the pending text, so the next reset posts nothing and goes through.
        bench.kard().cancel();
        dialogs.messages.clear();
        click(w, "SpeedButton_Sbros_filtr");
        QVERIFY(dialogs.messages.isEmpty());
        // The rename posted earlier is in the file: the full list has three shafts, with 5320-new
        // first.
        QCOMPARE(bench.listed(), (Names{"5320-new", "5320-2201010", "130-2201010"}));
    }

    void sizeListsAreEditedAndKeptInTheirFiles() {
        SearchBench bench;
        // The Settings folder exists, so the list files can be written.
        std::filesystem::create_directories(bench.dir.path() / "Settings");
        // The window is not shown until later, so no list is read from a file before the edits
        // below.
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        auto* flanges = child<QComboBox>(w, "ComboBox_T_vil_flan");
        auto* joints = child<QComboBox>(w, "ComboBox_Harnir");
        // SpeedButton2 adds the text of Edit_razmer_flan to the flange list and SpeedButton1
        // deletes the chosen flange; SpeedButton3 and SpeedButton4 do the same for joints. Each
        // change is saved to its list file.
        auto* flangeField = child<QLineEdit>(w, "Edit_razmer_flan");
        const auto flangeFile =
            shaft_search::listFilePath(bench.dir.path(), shaft_search::kFlangeList);
        const auto jointFile =
            shaft_search::listFilePath(bench.dir.path(), shaft_search::kJointList);

        click(w, "SpeedButton2");
        // An empty text adds nothing and writes no file.
        QCOMPARE(dialogs.takeTexts(), QStringList{"Вы не ввели размерность !"});
        QVERIFY(!std::filesystem::exists(flangeFile));

        flangeField->setText(QStringLiteral("T-250"));
        click(w, "SpeedButton2");
        click(w, "SpeedButton2"); // twice: two equal entries
        QCOMPARE(dialogs.takeTexts(),
                 twice(QStringLiteral("Данные сохранены в файле ComboBox_T_vil_flan.dat.")));
        // Duplicates are kept. The entry is added at the end without being chosen, and the typed
        // text stays in the field.
        QCOMPARE(itemsOf(flanges),
                 (QStringList{"T-120", "T-150", "T-180", "Т-200", "Гладкий", "T-250", "T-250"}));
        QCOMPARE(flanges->currentIndex(), -1);
        QCOMPARE(flangeField->text(), QStringLiteral("T-250"));
        // The file holds all seven entries, the built-ins included.
        QCOMPARE(shaft_search::readListFile(flangeFile).items.size(), size_t(7));

        click(w, "SpeedButton1"); // nothing chosen
        QCOMPARE(dialogs.takeTexts(), QStringList{"Вы не выбрали размерность !"});
        // Nothing is removed when no entry is chosen.
        QCOMPARE(flanges->count(), 7);
        choose(flanges, QStringLiteral("T-150"));
        click(w, "SpeedButton1");
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{"Данные сохранены в файле ComboBox_T_vil_flan.dat."});
        // Deleting the entry leaves no choice behind, and the list's text is empty too.
        QCOMPARE(flanges->currentIndex(), -1);
        QVERIFY(flanges->currentText().isEmpty());
        const QStringList afterDelete{"T-120", "T-180", "Т-200", "Гладкий", "T-250", "T-250"};
        QCOMPARE(itemsOf(flanges), afterDelete);

        child<QLineEdit>(w, "Edit_razmer_harnir")->setText(QStringLiteral("МАЗ"));
        click(w, "SpeedButton3");
        // After this delete the added joint ends the list in place of the deleted last entry.
        choose(joints, QStringLiteral("ВАЗ"));
        click(w, "SpeedButton4");
        QCOMPARE(dialogs.takeTexts(),
                 twice(QStringLiteral("Данные сохранены в файле ComboBox_Harnir.dat.")));

        // Showing the window reads both files back, nothing chosen in either list.
        replaceWithBuiltIns(flanges);
        w.show();
        // Both files exist and read back, so no notice appears.
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(itemsOf(flanges), afterDelete);
        QCOMPARE(itemsOf(joints),
                 (QStringList{"КрАЗ", "КамАЗ", "ЗИЛ", "Импорт", "БелАЗ", "УАЗ", "МАЗ"}));
        QCOMPARE(flanges->currentIndex(), -1);
        QCOMPARE(joints->currentIndex(), -1);
        w.hide();

        // A damaged flange file: its name in the message, the lists keep their items, and
        // the joint file is not read.
        std::ofstream(flangeFile, std::ios::binary | std::ios::trunc) << "TPF0\x05TComb";
        joints->addItem(QStringLiteral("только в окне"));
        w.show();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("ComboBox_T_vil_flan.dat")),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(itemsOf(flanges), afterDelete);
        // Eight joint items remain, the seven read back above plus the window-only one, so the
        // joint file was not read after the flange file failed.
        QCOMPARE(joints->count(), 8);
    }

    // Without a "Settings" folder the file cannot be written: the message names it and the
    // list keeps the added entry.
    void anUnwritableListFileIsReportedAndTheListKeepsItsItems() {
        SearchBench bench;
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        // Without the Settings folder, this add cannot save its list file.
        child<QLineEdit>(w, "Edit_razmer_flan")->setText(QStringLiteral("T-250"));
        click(w, "SpeedButton2");
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("ComboBox_T_vil_flan.dat")),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        // The list has six items, the five built-ins plus the added T-250, despite the failed
        // save.
        QCOMPARE(child<QComboBox>(w, "ComboBox_T_vil_flan")->count(), 6);
    }

    void copyMakesANewRecordOfTheCurrentOne() {
        SearchBench bench;
        bench.addShafts(threeShafts());
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear();
        catalogue::Dataset& kard = bench.kard();
        // goTo counts from 1, so record 2 is the second shaft by Lmin.
        QVERIFY(kard.goTo(2).ok()); // 5320-2201010
        click(w, "SpeedButton5");
        // The copy is posted without messages: the dataset is back in Browse with four records,
        // and the current record is the copy.
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(kard.state(), catalogue::DatasetState::Browse);
        QCOMPARE(kard.recordCount(), 4);
        // Nomer and Massa get their field names instead of the source's values.
        QCOMPARE(kard.readText("Nomer"), std::string("Nomer"));
        QCOMPARE(kard.readText("Massa"), std::string("Massa"));
        for (const char* field : {"Lmin", "Lmax", "L_vilki", "Primeniaemost", "Flanec_vxod",
                                  "Flanec_vyxod", "Sharnir", "Proizvoditel", "Mmax"})
            QCOMPARE(kard.readText(field), kard.text(2, kard.fieldIndex(field)));
        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid_kard");
        // The grid's current row follows the dataset onto the copy.
        QCOMPARE(grid->currentIndex().row(), kard.currentRow());
        // The copy is in the file: a reset reads it back.
        click(w, "SpeedButton_Sbros_filtr");
        QCOMPARE(kard.recordCount(), 4);
    }

    // The reserves against the lengths of the search window: 12 mm passes, less is refused
    // at the first short end with the reserve in the general number format.
    void transferChecksTheReserves_data() {
        // lmin and lmax are the window's held lengths, and shaftLmin and shaftLmax those of the
        // single shaft. message is the expected warning, empty when the transfer goes through.
        QTest::addColumn<double>("lmin");
        QTest::addColumn<double>("lmax");
        QTest::addColumn<double>("shaftLmin");
        QTest::addColumn<double>("shaftLmax");
        QTest::addColumn<QString>("message");
        QTest::newRow("both reserves 12") << 800.0 << 900.0 << 788.0 << 912.0 << "";
        // The min reserve is 800 - 790 = 10 and the max reserve 901 - 900 = 1; only the min one is
        // told because it is checked first.
        QTest::newRow("short end 10, long end short too")
            << 800.0 << 900.0 << 790.0 << 901.0 << "Внимание!\nЗапас по min меньше 12 а именно 10.";
        // The min reserve 800 - 700 = 100 passes, and the max reserve 905 - 900 = 5 fails.
        QTest::newRow("long end 5")
            << 800.0 << 900.0 << 700.0 << 905.0 << "Внимание!\nЗапас по max меньше 12 а именно 5.";
        // 799.5 - 788 = 11.5, written with a decimal comma.
        QTest::newRow("a fraction with the decimal comma")
            << 799.5 << 900.0 << 788.0 << 950.0
            << "Внимание!\nЗапас по min меньше 12 а именно 11,5.";
        // Held lengths of 0 give a min reserve of 0 - 700.
        QTest::newRow("after a reset")
            << 0.0 << 0.0 << 700.0 << 900.0 << "Внимание!\nЗапас по min меньше 12 а именно -700.";
    }

    void transferChecksTheReserves() {
        QFETCH(double, lmin);
        QFETCH(double, lmax);
        QFETCH(double, shaftLmin);
        QFETCH(double, shaftLmax);
        QFETCH(QString, message);
        SearchBench bench;
        // A single shaft is added, so the transfer reads that shaft as the current record.
        bench.addShafts(
            {{"5320-2201010", shaftLmin, shaftLmax, "T-150", "T-150", "КамАЗ", 5000, "ЛиАЗ-5256"}});
        // A prior text, to see whether the transfer overwrites it.
        bench.layout.inputs.Edit_Kardan = "прежний вал";
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear();
        // The reserves are measured against the lengths set here.
        w.setLengthBounds(lmin, lmax);
        click(w, "SpeedButton_Vnesti_nomer_vala");
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty());
            // arg writes 788.0 as "788", matching the shaft's lengths in the text.
            QCOMPARE(bench.layout.inputs.Edit_Kardan,
                     QStringLiteral("5320-2201010   (L= %1...%2 мм, см. ЛиАЗ-5256 ).")
                         .arg(shaftLmin)
                         .arg(shaftLmax)
                         .toStdString());
            // The document's change signal fires once, and the window stays open after a transfer.
            QCOMPARE(bench.showLayoutCalls, 1);
            QVERIFY(w.isVisible());
        } else {
            QCOMPARE(dialogs.texts(), QStringList{message});
            // A refused transfer keeps the prior text and sends no change.
            QCOMPARE(bench.layout.inputs.Edit_Kardan, std::string("прежний вал"));
            QCOMPARE(bench.showLayoutCalls, 0);
        }
    }

    // A filter that found nothing leaves no shaft: the ranges count as 0, and even lengths
    // that pass the reserves write nothing.
    void transferWithoutAShaftWritesNothing() {
        SearchBench bench;
        bench.layout.inputs.Edit_Kardan = "прежний вал";
        // No shafts are added, so there is no current record.
        ShaftSearchWindow w(bench.document);
        DialogRecorder dialogs;
        w.show();
        dialogs.messages.clear();
        w.setLengthBounds(800, 900);
        // Without a shaft both lengths count as 0: the min reserve of 800 passes and the max
        // reserve 0 - 900 = -900 fails.
        click(w, "SpeedButton_Vnesti_nomer_vala");
        QCOMPARE(dialogs.texts(), QStringList{"Внимание!\nЗапас по max меньше 12 а именно -900."});
        // A held Lmax of -20 gives a max reserve of 20, so both reserves pass and only the missing
        // shaft stops the transfer, with a second message.
        w.setLengthBounds(800, -20);
        click(w, "SpeedButton_Vnesti_nomer_vala");
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(bench.layout.inputs.Edit_Kardan, std::string("прежний вал"));
        QCOMPARE(bench.showLayoutCalls, 0);
    }

  private:
    // Puts back the five built-in flange entries the window starts with.
    static void replaceWithBuiltIns(QComboBox* list) {
        list->clear();
        list->addItems({"T-120", "T-150", "T-180", "Т-200", "Гладкий"});
    }
};

// QTEST_MAIN supplies main with an application object, and the .moc include builds the meta code
// for the Q_OBJECT class defined in this file.
QTEST_MAIN(FormSearchKardValTest)
#include "test_form_search_kard_val.moc"

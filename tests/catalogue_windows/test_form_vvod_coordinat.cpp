// The coordinate window: moves in its grid and navigator run the coordinate reaction, the
// navigator's hints and confirmed delete, the entry tab filled from the current set, and
// the entry of a new set with its check, its failure and the reaction after it.
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "catalogue_windows/attachment_scheme.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "dialog_recorder.h"
#include "document_fixture.h"
#include "find_control.h"
#include "widgets/numeric_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace cardan;
using catalogue::DatasetId;
using catalogue::DatasetNavigator;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::DocumentBench;

namespace {

// Appends one coordinate set to Query_Koordin, its name under Obozn_koordin and its five numbers
// under X, Y, Z, al_v and al_g, the fields the entry tab's NE_ fields are later compared against.
void addSet(DocumentBench& bench, const char* name, double x, double y, double z, double v,
            double g) {
    bench.addRow(DatasetId::Query_Koordin, {{"Obozn_koordin", std::string(name)},
                                            {"X", x},
                                            {"Y", y},
                                            {"Z", z},
                                            {"al_v", v},
                                            {"al_g", g}});
}

// What the main window would show after each change the document tells: the main window's X,
// which the document takes from the current set.
struct Reaction {
    // Each emission of the document's changed signal appends the main window's NE_X at that
    // moment, so the vector records both how many changes were told and what each one showed. The
    // lambda captures this, so the object must stay where it was built for as long as the document
    // can emit.
    explicit Reaction(DocumentBench& bench) : bench_(bench) {
        QObject::connect(&bench.document, &LayoutDocument::changed,
                         [this] { shownX.push_back(bench_.layout.inputs.NE_X); });
    }
    // One entry per changed signal, oldest first; the slots compare the whole sequence when the
    // count matters and only back() when just the final state does.
    std::vector<double> shownX;

  private:
    DocumentBench& bench_;
};

} // namespace

class FormVvodCoordinatTest : public QObject {
    Q_OBJECT

  private slots:
    void frameAndNavigatorHints() {
        DocumentBench bench;
        CoordinateWindow w(bench.document);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Окно ввода координат точки привязки силового агрегата"));
        // The size is compared exactly, so any change to the window's geometry must be made here
        // too.
        QCOMPARE(w.size(), QSize(626, 537));
        auto* tabs = child<QTabWidget>(w, "PageControl1");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Выбор координат"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Ввод координат"));
        auto* navigator = child<DatasetNavigator>(w, "DBNavigator1");
        // Each visible navigator button with its expected tooltip; the loop checks that the button
        // is shown and that its hint matches character for character.
        const std::pair<DatasetNavigator::Button, const char*> shown[] = {
            {DatasetNavigator::First, "Первая"},   {DatasetNavigator::Prior, "Предыдущая"},
            {DatasetNavigator::Next, "Следующая"}, {DatasetNavigator::Last, "Последняя"},
            {DatasetNavigator::Delete, "Удалить"}, {DatasetNavigator::Post, "Ввести"},
            {DatasetNavigator::Cancel, "Ой"}};
        for (const auto& [button, hint] : shown) {
            QVERIFY(navigator->isShown(button));
            QCOMPARE(navigator->button(button)->toolTip(), QString::fromUtf8(hint));
        }
        // Insert, Edit and Refresh stay hidden; a new set is entered through SpeedButton1 on the
        // entry tab, as the last slot shows.
        for (auto hidden :
             {DatasetNavigator::Insert, DatasetNavigator::Edit, DatasetNavigator::Refresh})
            QVERIFY(!navigator->isShown(hidden));
        // The caption begins with a space, and the comparison includes it.
        QCOMPARE(child<QPushButton>(w, "SpeedButton1")->text(),
                 QStringLiteral(" Ввести координаты"));
        QCOMPARE(child<QPushButton>(w, "SpeedButton1")->toolTip(),
                 QStringLiteral("Ввести в базу исходные координаты"));
    }

    void movesDeletionsAndEntriesRunTheReaction() {
        DocumentBench bench;
        addSet(bench, "A", 1000, 300, 0, 1, 0);
        addSet(bench, "B", 2000, 350, 10, 2, 1);
        addSet(bench, "C", 3000, 400, 20, 3, 2);
        // The move to the first set happens before Reaction exists, so it leaves nothing in shownX
        // and the sequences below start from an empty vector.
        QVERIFY(bench[DatasetId::Query_Koordin].first().ok());
        Reaction reaction(bench);
        DialogRecorder dialogs;
        CoordinateWindow w(bench.document);
        w.show();
        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid1");
        auto* navigator = child<DatasetNavigator>(w, "DBNavigator1");

        // A click on a row of the grid and the navigator's next both show the new set.
        const QModelIndex third = grid->model()->index(2, 0);
        // Row 2 holds set C, so clicking the centre of its cell makes C current and tells exactly
        // one change, which shows X = 3000.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(third).center());
        QCOMPARE(reaction.shownX, std::vector<double>{3000});
        // First and then Next add two changes after the click's 3000: 1000 for A and 2000 for B.
        // The grid's current row follows the dataset to row 1.
        navigator->trigger(DatasetNavigator::First);
        navigator->trigger(DatasetNavigator::Next);
        QCOMPARE(reaction.shownX, (std::vector<double>{3000, 1000, 2000}));
        QCOMPARE(grid->currentIndex().row(), 1);

        // The navigator's delete asks first; No keeps the set.
        int asked = 0;
        bool answer = false;
        // The callback counts each question and returns the current answer, so the first Delete,
        // answered No, must leave all three sets in place.
        navigator->setConfirmDelete([&](QWidget*) {
            ++asked;
            return answer;
        });
        navigator->trigger(DatasetNavigator::Delete);
        QCOMPARE(bench[DatasetId::Query_Koordin].recordCount(), 3);
        answer = true;
        // With B current and the answer now Yes, B is removed, and asked reaching 2 shows that
        // Delete asks once per trigger.
        navigator->trigger(DatasetNavigator::Delete);
        QCOMPARE(asked, 2);
        QCOMPARE(bench[DatasetId::Query_Koordin].recordCount(), 2);
        QCOMPARE(reaction.shownX.back(), 3000.0); // the next set is current and shown
        QVERIFY(dialogs.messages.isEmpty());
    }

    void entryTabIsFilledFromTheCurrentSet() {
        DocumentBench bench;
        addSet(bench, "Автобус", 3200, 420, -15.5, 3, 0.5);
        bench.addRow(DatasetId::Query_Koordin, {{"X", 999.0}}); // a set without a name
        // first() makes the named set current, so opening the entry tab fills the fields from it.
        QVERIFY(bench[DatasetId::Query_Koordin].first().ok());
        CoordinateWindow w(bench.document);
        w.show();
        auto* tabs = child<QTabWidget>(w, "PageControl1");
        // Switching to the entry tab is what fills its fields from the current set.
        tabs->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(w, "Edit_Obozn_koordin")->text(), QStringLiteral("Автобус"));
        QCOMPARE(child<NumericField>(w, "NE_X")->value(), 3200.0);
        // The field's text uses the decimal comma, so -15.5 reads "-15,5".
        QCOMPARE(child<NumericField>(w, "NE_Z")->text(), QStringLiteral("-15,5"));
        QCOMPARE(child<NumericField>(w, "NE_al_g")->value(), 0.5);

        // The set without a name leaves the fields as they were.
        tabs->setCurrentIndex(0);
        // The unnamed set is made current while the selection tab is showing. Returning to the
        // entry tab must keep the values from Автобус rather than take X = 999.
        QVERIFY(bench[DatasetId::Query_Koordin].last().ok());
        tabs->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(w, "Edit_Obozn_koordin")->text(), QStringLiteral("Автобус"));
        QCOMPARE(child<NumericField>(w, "NE_X")->value(), 3200.0);

        // Each field stands on the scheme.
        auto* scheme = child<AttachmentScheme>(w, "Image_shema");
        for (const char* name : {"NE_X", "NE_Y", "NE_Z", "NE_al_v", "NE_al_g"}) {
            auto* field = child<NumericField>(w, name);
            QVERIFY2(scheme->isAncestorOf(field), name);
            // The field's top-left corner is mapped into the scheme's coordinates and paired with
            // its size. For example, an 80×20 field at (10, 20) gives the rectangle (10, 20)–(89,
            // 39), which must lie wholly inside the scheme's own rectangle.
            const QRect place(field->mapTo(scheme, QPoint(0, 0)), field->size());
            QVERIFY2(scheme->rect().contains(place), name);
        }
    }

    void entryAddsTheSetAndShowsItInTheMainWindow() {
        DocumentBench bench;
        addSet(bench, "A", 1000, 300, 0, 1, 0);
        QVERIFY(bench[DatasetId::Query_Koordin].first().ok());
        Reaction reaction(bench);
        DialogRecorder dialogs;
        CoordinateWindow w(bench.document);
        w.show();
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);

        // Only the name is checked.
        child<QLineEdit>(w, "Edit_Obozn_koordin")->clear();
        // With the name empty, the click shows exactly one message and adds no record.
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        // takeTexts hands back the recorded texts and leaves the list empty, which the later
        // comparisons rely on to see only new messages.
        QCOMPARE(dialogs.takeTexts(),
                 QStringList{QStringLiteral("Вы не ввели обозначение координат.")});
        QCOMPARE(bench[DatasetId::Query_Koordin].recordCount(), 1);

        child<QLineEdit>(w, "Edit_Obozn_koordin")->setText(QStringLiteral("Новый"));
        auto* x = child<NumericField>(w, "NE_X");
        // Focus and select-all make the typed text replace the shown 1000 instead of being added
        // to it.
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("-2500,25")); // typed, not left
        child<NumericField>(w, "NE_al_v")->setValue(0);
        // Cleared so that only the changes told during this entry remain to inspect.
        reaction.shownX.clear();
        QTest::mouseClick(child<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(dialogs.takeTexts(), QStringList{QStringLiteral("Введено.")});
        catalogue::Dataset& sets = bench[DatasetId::Query_Koordin];
        QCOMPARE(sets.recordCount(), 2);
        QCOMPARE(sets.readText("Obozn_koordin"), std::string("Новый"));
        QCOMPARE(sets.readNumber("X"), -2500.25);
        // Y was never touched, so the new set keeps the 300 that the entry tab took from set A.
        QCOMPARE(sets.readNumber("Y"), 300.0);
        // The start of the insert showed zeros; the new set is shown once posted.
        QCOMPARE(reaction.shownX.back(), -2500.25);
        // The grid's selected row must be the dataset's current row, which is the new set.
        QCOMPARE(child<catalogue::DatasetGrid>(w, "DBGrid1")->currentIndex().row(),
                 sets.currentRow());

        // A name longer than its column: nothing added, the reason told.
        child<QLineEdit>(w, "Edit_Obozn_koordin")->setText(QString(256, QLatin1Char('N')));
        // The slot is called directly, which runs the same entry as a click on the button.
        w.SpeedButton1Click();
        const QStringList failure = dialogs.takeTexts();
        // Exactly one message: the fixed prefix followed by the dataset's reason for refusing the
        // name.
        QCOMPARE(failure.size(), 1);
        QVERIFY(failure.first().startsWith(
            QStringLiteral("Ввести не удалось.\nПроверте наличие файла базы: ")));
        QVERIFY(failure.first().contains(QStringLiteral("слишком длинный")));
        // After the failed post nothing is added, the dataset is back in Browse rather than left
        // inserting, and the current set is still the one entered before.
        QCOMPARE(sets.recordCount(), 2);
        QCOMPARE(sets.state(), catalogue::DatasetState::Browse);
        QCOMPARE(sets.readText("Obozn_koordin"), std::string("Новый"));
    }
};

// QTEST_MAIN supplies main and runs each private slot in turn; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(FormVvodCoordinatTest)
#include "test_form_vvod_coordinat.moc"

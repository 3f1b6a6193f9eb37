// The selector list update: one entry per row in dataset order however often it runs,
// repeated designations listed twice, the selector's text and selected entry kept, no
// signal during the rebuild, the dataset left on its last row, and a large table in one go.
#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"
#include "catalogue_widgets/selector_list.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::ProgramDir;

namespace {

// Collects the entry texts in index order, duplicates included, so a whole list can be compared in
// one QCOMPARE.
QStringList itemsOf(const QComboBox& selector) {
    QStringList items;
    for (int i = 0; i < selector.count(); ++i)
        items << selector.itemText(i);
    return items;
}

// A window that brings its selectors up to date each time it is shown, as the power unit
// window does.
class SelectorWindow : public QWidget {
  public:
    // Both selectors are editable, like selectors an engineer types into. The window keeps
    // references to the datasets, so they must outlive it.
    SelectorWindow(Dataset& kpp, Dataset& induk) : kpp_(kpp), induk_(induk) {
        auto* column = new QVBoxLayout(this);
        kppSelector->setEditable(true);
        indukSelector->setEditable(true);
        column->addWidget(kppSelector);
        column->addWidget(indukSelector);
    }
    // Default member initialisers run before the constructor body, so both selectors exist when
    // the layout adds them. Parenting them to the window lets Qt delete them with it.
    QComboBox* kppSelector = new QComboBox(this);
    QComboBox* indukSelector = new QComboBox(this);

  protected:
    // The base handler runs first, then each selector is refilled from its own dataset and field.
    // Each show() of a hidden window passes through here.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        updateSelectorList(*kppSelector, kpp_, "Obozn");
        updateSelectorList(*indukSelector, induk_, "Obozn_induk");
    }

  private:
    Dataset& kpp_;
    Dataset& induk_;
};

} // namespace

// Each test function gets a fresh program directory and catalogue from init(), released in
// cleanup().
class TestSelectorList : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProgramDir> dir;
    std::unique_ptr<Catalogue> catalogue;

    // Both accessors look the dataset up on the connected catalogue, so they are usable only
    // between init() and cleanup().
    Dataset& kpp() { return (*catalogue)[DatasetId::Query_KPP]; }
    Dataset& induk() { return (*catalogue)[DatasetId::Query_Induk]; }

  private slots:
    // QtTest calls this before each test function. A new directory keeps rows added by one test
    // out of the next.
    void init() {
        dir = std::make_unique<ProgramDir>();
        cardan::fixtures::makeCatalogue(*dir);
        catalogue = std::make_unique<Catalogue>(dir->path());
        QVERIFY(catalogue->connect().ok());
    }

    // The catalogue is released first because it was opened on the directory's path.
    void cleanup() {
        catalogue.reset();
        dir.reset();
    }

    // Three show/hide cycles run three updates; the list must still hold three entries, not nine,
    // so each update rebuilds rather than appends. "МК-15" appears twice because repeated
    // designations are not merged.
    void oneEntryPerRowHoweverOftenTheWindowIsShown() {
        addRows(kpp(), "Obozn", {"МК-15", "ZF-6S", "МК-15"});
        addRows(induk(), "Obozn_induk", {"И-1"});
        SelectorWindow window(kpp(), induk());
        for (int shown = 0; shown < 3; ++shown) {
            window.show();
            window.hide();
        }
        QCOMPARE(itemsOf(*window.kppSelector), QStringList({"МК-15", "ZF-6S", "МК-15"}));
        QCOMPARE(itemsOf(*window.indukSelector), QStringList({"И-1"}));

        // A row entered meanwhile is listed at the next update, in its place.
        addRows(kpp(), "Obozn", {"ЭД-200"});
        // Showing the hidden window again runs showEvent, which is the next update.
        window.show();
        QCOMPARE(itemsOf(*window.kppSelector), QStringList({"МК-15", "ZF-6S", "МК-15", "ЭД-200"}));
    }

    // Each row describes one case. Rows "МК-15, ZF-6S, ЭД-200, МК-15" are listed, entry
    // selectedBefore is chosen, typed is set as the text, and removed is deleted before the second
    // update. For "moved up by a deletion", entry 2 (ЭД-200) becomes entry 1 once ZF-6S is gone.
    // For "list changed", deleting ZF-6S leaves "МК-15, ЭД-200, МК-15", and the typed "МК-15"
    // picks its first match, 0.
    void textAndSelectionStay_data() {
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<QString>("typed");   // the selector's text before the update
        QTest::addColumn<QString>("removed"); // a designation deleted before the update
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("chosen entry") << 1 << "ZF-6S"
                                      << "" << 1;
        QTest::newRow("chosen entry moved up by a deletion") << 2 << "ЭД-200"
                                                             << "ZF-6S" << 1;
        QTest::newRow("typed text that names no entry") << 0 << "мк"
                                                        << "" << 0;
        QTest::newRow("chosen entry deleted") << 1 << "ZF-6S"
                                              << "ZF-6S" << -1;
        QTest::newRow("nothing chosen") << -1 << ""
                                        << "" << -1;
        QTest::newRow("nothing chosen, text typed") << -1 << "ZF"
                                                    << "" << -1;
        QTest::newRow("a repeated designation, list unchanged: the entry chosen") << 3 << "МК-15"
                                                                                  << "" << 3;
        QTest::newRow("a repeated designation, list changed: its first entry") << 3 << "МК-15"
                                                                               << "ZF-6S" << 0;
    }
    // The index is chosen before the text is set, so the text can differ from the chosen entry, as
    // "мк" with entry 0 does.
    void textAndSelectionStay() {
        QFETCH(int, selectedBefore);
        QFETCH(QString, typed);
        QFETCH(QString, removed);
        QFETCH(int, selectedAfter);
        addRows(kpp(), "Obozn", {"МК-15", "ZF-6S", "ЭД-200", "МК-15"});
        QComboBox selector;
        selector.setEditable(true);
        updateSelectorList(selector, kpp(), "Obozn");
        selector.setCurrentIndex(selectedBefore);
        selector.setEditText(typed);
        if (!removed.isEmpty()) {
            // locate() makes the found row current, and remove() deletes the current row, so the
            // two must run in this order.
            QVERIFY(kpp().locate("Obozn", removed.toStdString()).found);
            QVERIFY(kpp().remove().ok());
        }

        updateSelectorList(selector, kpp(), "Obozn");
        // One entry per row after the deletion, as well as the same index and text.
        QCOMPARE(selector.count(), kpp().recordCount());
        QCOMPARE(selector.currentIndex(), selectedAfter);
        QCOMPARE(selector.currentText(), typed);
        QCOMPARE(selector.lineEdit()->text(), typed);
    }

    // The update runs on every change of the selector's text, while the engineer types.
    void theTypingPlaceStays_data() {
        // selectionStart of -1 means only a cursor is placed. Otherwise the cursor ends either
        // after the selection or at its start.
        QTest::addColumn<int>("selectionStart"); // -1: no selection
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("cursor");
        QTest::newRow("cursor inside the text") << -1 << 0 << 2;
        QTest::newRow("cursor at the start") << -1 << 0 << 0;
        QTest::newRow("completion offered after the typed letters") << 2 << 3 << 5;
        QTest::newRow("selected from right to left") << 1 << 3 << 1;
    }
    void theTypingPlaceStays() {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, cursor);
        addRows(kpp(), "Obozn", {"МК-15", "ZF-6S"});
        QComboBox selector;
        selector.setEditable(true);
        updateSelectorList(selector, kpp(), "Obozn");
        selector.setEditText("МК-15");
        QLineEdit* edit = selector.lineEdit();
        // QLineEdit::setSelection leaves the cursor at start + length. A selection with the cursor
        // at its start is therefore made backwards. For example, (4, -3) selects characters 1 to 4
        // and leaves the cursor at 1.
        if (selectionStart < 0)
            edit->setCursorPosition(cursor);
        else if (cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit->setSelection(selectionStart, selectionLength);

        // This update runs in the middle of typing. It must not move the cursor or drop the
        // selection.
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(edit->text(), QString("МК-15"));
        QCOMPARE(edit->cursorPosition(), cursor);
        QCOMPARE(edit->selectionStart(), selectionStart);
        QCOMPARE(edit->selectedText().size(), selectionLength);
    }

    // Without setEditable the selector has no line edit, so only the chosen index can carry the
    // choice.
    void aSelectorThatCannotBeTypedInKeepsItsChoice() {
        addRows(kpp(), "Obozn", {"A", "B", "C"});
        QComboBox selector;
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(selector.currentIndex(), -1); // the first fill chooses nothing
        selector.setCurrentIndex(2);
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(selector.currentIndex(), 2);
        QCOMPARE(selector.currentText(), QString("C"));
    }

    // quiet() sums all four spies. Any signal during an update would reach the handlers connected
    // to the selector.
    void theUpdateEmitsNoSignal() {
        addRows(kpp(), "Obozn", {"A", "B", "C"});
        QComboBox selector;
        selector.setEditable(true);
        QSignalSpy index(&selector, qOverload<int>(&QComboBox::currentIndexChanged));
        QSignalSpy text(&selector, &QComboBox::currentTextChanged);
        QSignalSpy edit(&selector, &QComboBox::editTextChanged);
        QSignalSpy lineText(selector.lineEdit(), &QLineEdit::textChanged);
        const auto quiet = [&] {
            return index.count() + text.count() + edit.count() + lineText.count();
        };

        updateSelectorList(selector, kpp(), "Obozn"); // the first fill, into an empty list
        QCOMPARE(quiet(), 0);
        // Choosing an entry emits signals of its own. The spies are cleared so that only the
        // updates are counted afterwards.
        selector.setCurrentIndex(1);
        index.clear();
        text.clear();
        edit.clear();
        lineText.clear();
        // The first of the next two updates changes the list, and the second has nothing to
        // change. Both must stay silent and keep "B" chosen at index 1.
        addRows(kpp(), "Obozn", {"B"});
        updateSelectorList(selector, kpp(), "Obozn");
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(quiet(), 0);
        QCOMPARE(selector.currentIndex(), 1);
        QCOMPARE(selector.currentText(), QString("B"));
    }

    // The handler counts current-row changes. From row 0, the update must reach row 3 in one move,
    // giving one reaction, not one per row.
    void theDatasetEndsOnItsLastRowAfterOneMove() {
        addRows(kpp(), "Obozn", {"A", "B", "C", "D"});
        QVERIFY(kpp().first().ok());
        int reactions = 0;
        kpp().setCurrentRowChangedHandler([&] { ++reactions; });
        QComboBox selector;
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(kpp().currentRow(), 3);
        QCOMPARE(reactions, 1); // no walk through every row

        // Reading the designations alone moves nothing.
        QVERIFY(kpp().first().ok());
        // The field name is matched here regardless of case ("Obozn" and "obozn"). Reading leaves
        // the dataset on row 0.
        QCOMPARE(designationsOf(kpp(), "Obozn"), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(designationsOf(kpp(), "obozn"), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(kpp().currentRow(), 0);
    }

    // A field the table does not have is a programming error that stops the run (the
    // dataset's field checks), not an empty list.
    void missingDesignationsListAsEmptyEntries() {
        // The appended row gets only "L" written. Its designation stays missing and is listed as
        // an empty entry.
        addRows(kpp(), "Obozn", {"A"});
        QVERIFY(kpp().append().ok());
        QVERIFY(kpp().writeNumber("L", 250).ok()); // a row without a designation
        QVERIFY(kpp().post().ok());
        QCOMPARE(designationsOf(kpp(), "Obozn"), QStringList({"A", ""}));
    }

    // Entries left from an earlier fill must go, while the typed text stays. The empty dataset has
    // no current row (-1).
    void anEmptyOrClosedDatasetGivesAnEmptyList() {
        QComboBox selector;
        selector.setEditable(true);
        selector.addItems({"осталось", "от прежнего"});
        selector.setEditText("набранное");
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(selector.count(), 0);
        QCOMPARE(selector.currentIndex(), -1);
        QCOMPARE(selector.currentText(), QString("набранное"));
        QCOMPARE(kpp().currentRow(), -1);

        addRows(kpp(), "Obozn", {"A"});
        // A closed dataset yields an empty list, and the update does not reopen it.
        kpp().close();
        updateSelectorList(selector, kpp(), "Obozn");
        QCOMPARE(selector.count(), 0);
        QVERIFY(!kpp().isOpen());
    }

    void tenThousandRowsInOneGo() {
        // Filled in one statement: ten thousand posts would each wait for the disk.
        char* error = nullptr;
        // The recursive query produces the numbers 1 to 10000 and inserts the rows in one
        // statement through the database handle. This bypasses the dataset, so refresh() is needed
        // before it sees them.
        const int result = sqlite3_exec(
            catalogue->database().handle(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Tab_KPP (Obozn) SELECT 'КПП-' || i FROM n",
            nullptr, nullptr, &error);
        QVERIFY2(result == SQLITE_OK, error);
        QVERIFY(kpp().refresh().ok());
        QCOMPARE(kpp().recordCount(), 10000);

        QComboBox selector;
        selector.setEditable(true);
        // "КПП-5" names an existing entry but must stay as typed text. Two updates are timed: one
        // fills an empty list, and one rebuilds a full one.
        selector.setEditText("КПП-5");
        QElapsedTimer timer;
        timer.start();
        updateSelectorList(selector, kpp(), "Obozn");
        updateSelectorList(selector, kpp(), "Obozn");
        const qint64 elapsedMs = timer.elapsed();
        QCOMPARE(selector.count(), 10000);
        // The last entry is the 10000th inserted, so the list follows the table's insert order.
        QCOMPARE(selector.itemText(9999), QString("КПП-10000"));
        QCOMPARE(selector.currentText(), QString("КПП-5"));
        QCOMPARE(kpp().currentRow(), 9999);
        // Generous for a loaded machine; a per-row rebuild takes many times longer.
        QVERIFY2(elapsedMs < 3000, qPrintable(QString::number(elapsedMs)));
    }
};

// Builds main(), which runs each private slot between init() and cleanup(). The moc include
// supplies Q_OBJECT's code for this class.
QTEST_MAIN(TestSelectorList)
#include "test_selector_list.moc"

// The grid over a dataset as the engineer uses it: the current row followed both ways,
// the selection grid, the keys of the entry grids (below the last row, Esc, Ctrl+Delete),
// a refused post shown while the grid stays on its row, column widths in characters, and
// the model icon where a row keeps a model.
#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>
#include <optional>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::ProgramDir;

Q_DECLARE_METATYPE(cardan::catalogue::DatasetId)

namespace {

const char* const kName = "Obozn_koordin";

std::string textOf(Dataset& dataset, int row, const char* field) {
    return dataset.text(row, dataset.fieldIndex(field));
}

// An editor open over a cell: the view's own state is not public.
bool isEditing(const DatasetGrid& grid) {
    for (QWidget* child :
         grid.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return true;
    return false;
}

// A grid shown on the screen at a size that shows every row, with its refusals collected
// instead of shown in the error box.
struct ShownGrid {
    DatasetGrid grid;
    QStringList shown;
    explicit ShownGrid(Dataset& dataset, const QString& name = QStringLiteral("DBGrid1"))
        : grid(dataset, name) {
        grid.setErrorHandler([this](const QString& message) { shown << message; });
        grid.resize(1100, 400);
        grid.show();
    }
    QPoint cellCentre(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    void click(int row, int column = 0) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // Opens the cell's editor and types the text into it, as a double click and the keys do.
    QLineEdit* type(int row, int column, const QString& text) {
        const QModelIndex index = grid.model()->index(row, column);
        grid.setCurrentIndex(index);
        grid.edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(index));
        if (editor)
            editor->setText(text);
        return editor;
    }
};

} // namespace

class TestDatasetGrid : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ProgramDir> dir;
    std::unique_ptr<Catalogue> catalogue;

    Dataset& koordin() { return (*catalogue)[DatasetId::Query_Koordin]; }
    Dataset& kpp() { return (*catalogue)[DatasetId::Query_KPP]; }

    // Power units P1 with a model and P2 without one.
    void addPowerUnits() {
        QVERIFY(kpp().append().ok());
        QVERIFY(kpp().writeText("Obozn", "P1").ok());
        QVERIFY(kpp().storeModel("3D", Bytes{'s', 'o', 'l', 'i', 'd'}).ok());
        QVERIFY(kpp().post().ok());
        addRows(kpp(), "Obozn", {"P2"});
    }

  private slots:
    void init() {
        dir = std::make_unique<ProgramDir>();
        cardan::fixtures::makeCatalogue(*dir);
        catalogue = std::make_unique<Catalogue>(dir->path());
        QVERIFY(catalogue->connect().ok());
    }

    void cleanup() {
        catalogue.reset();
        dir.reset();
    }

    // --- The current row -------------------------------------------------------------

    void gridFollowsMovesMadeElsewhere() {
        addRows(koordin(), kName, {"A", "B", "C", "D"});
        QVERIFY(koordin().first().ok());
        ShownGrid view(koordin());
        QCOMPARE(view.grid.currentIndex().row(), 0);

        QVERIFY(koordin().next().ok());
        QCOMPARE(view.grid.currentIndex().row(), 1);

        DatasetNavigator nav(koordin(), {DatasetNavigator::Last});
        nav.trigger(DatasetNavigator::Last);
        QCOMPARE(view.grid.currentIndex().row(), 3);

        // Another grid over the same dataset moves it, and this one follows.
        ShownGrid other(koordin(), QStringLiteral("DBGrid2"));
        QVERIFY(QTest::qWaitForWindowExposed(&other.grid));
        other.click(1, 2);
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QVERIFY(view.shown.isEmpty());
        QVERIFY(other.shown.isEmpty());
    }

    void clicksAndKeysMoveTheDataset() {
        addRows(koordin(), kName, {"A", "B", "C", "D"});
        QVERIFY(koordin().first().ok());
        int reactions = 0;
        koordin().setCurrentRowChangedHandler([&] { ++reactions; });
        ShownGrid view(koordin());
        QVERIFY(QTest::qWaitForWindowExposed(&view.grid));

        view.click(2, 3);
        QCOMPARE(koordin().currentRow(), 2);
        QCOMPARE(view.grid.currentIndex(), view.grid.model()->index(2, 3));
        QCOMPARE(reactions, 1); // one move, not one per view notification

        QTest::keyClick(&view.grid, Qt::Key_Down);
        QCOMPARE(koordin().currentRow(), 3);
        QTest::keyClick(&view.grid, Qt::Key_Up);
        QTest::keyClick(&view.grid, Qt::Key_Up);
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QTest::keyClick(&view.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(koordin().currentRow(), 0);
        QCOMPARE(reactions, 5);

        // A row chosen through the view by code moves the dataset as well.
        view.grid.setCurrentIndex(view.grid.model()->index(3, 0));
        QCOMPARE(koordin().currentRow(), 3);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QVERIFY(view.shown.isEmpty());
    }

    void aMoveElsewhereDoesNotDragTheDatasetBackToAnOpenEditor() {
        addRows(koordin(), kName, {"A", "B", "C"});
        QVERIFY(koordin().first().ok());
        ShownGrid view(koordin());
        QVERIFY(view.type(0, 0, QStringLiteral("не передано")) != nullptr);

        QVERIFY(koordin().next().ok());
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(textOf(koordin(), 0, kName), std::string("A"));
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QVERIFY(view.grid.indexWidget(view.grid.model()->index(0, 0)) == nullptr);
    }

    void aRowDeletedElsewhereUnderAnOpenEditorLeavesTheDatasetSettled() {
        addRows(koordin(), kName, {"A", "B", "C"});
        QVERIFY(koordin().goTo(2).ok());
        ShownGrid view(koordin());
        QVERIFY(view.type(1, 0, QStringLiteral("уходит вместе со строкой")) != nullptr);

        QVERIFY(koordin().remove().ok());
        QCOMPARE(koordin().recordCount(), 2);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().readText(kName), std::string("C"));
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QVERIFY(view.shown.isEmpty());
    }

    // --- The selection grid ----------------------------------------------------------

    void readOnlyGridSelectsWholeRowsAndChangesNothing() {
        addRows(koordin(), kName, {"A", "B", "C"});
        ShownGrid view(koordin(), QStringLiteral("DBGrid_vybor_vil_flan_KPP"));
        int asked = 0;
        view.grid.setConfirmDelete([&](QWidget*) {
            ++asked;
            return true;
        });
        view.grid.setReadOnly(true);
        QVERIFY(view.grid.isReadOnly());
        QCOMPARE(view.grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view.grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view.grid.selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(QTest::qWaitForWindowExposed(&view.grid));

        view.click(1, 2);
        QCOMPARE(koordin().currentRow(), 1);
        QVERIFY(view.grid.selectionModel()->isRowSelected(1, {}));
        QCOMPARE(view.grid.selectionModel()->selectedIndexes().size(),
                 view.grid.model()->columnCount());

        QTest::mouseDClick(view.grid.viewport(), Qt::LeftButton, {}, view.cellCentre(1, 0));
        QTest::keyClick(&view.grid, Qt::Key_F2);
        QTest::keyClicks(&view.grid, QStringLiteral("xyz"));
        QVERIFY(!isEditing(view.grid));
        QVERIFY(!(view.grid.model()->flags(view.grid.model()->index(1, 0)) & Qt::ItemIsEditable));

        view.click(2);
        QTest::keyClick(&view.grid, Qt::Key_Down); // no new row below the last
        QTest::keyClick(&view.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(asked, 0);
        QCOMPARE(koordin().recordCount(), 3);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().readText(kName), std::string("C"));
        QVERIFY(view.shown.isEmpty());
    }

    // --- The keys of the entry grids -------------------------------------------------

    void belowTheLastRowOpensANewRowThatEscapeDrops() {
        addRows(koordin(), kName, {"A", "B"});
        ShownGrid view(koordin());
        QCOMPARE(view.grid.currentIndex().row(), 1);

        QTest::keyClick(&view.grid, Qt::Key_Down);
        QCOMPARE(koordin().recordCount(), 3);
        QCOMPARE(koordin().state(), DatasetState::Insert);
        QCOMPARE(view.grid.currentIndex().row(), 2);
        QTest::keyClick(&view.grid, Qt::Key_Down); // the untouched new row is already below
        QCOMPARE(koordin().recordCount(), 3);

        QTest::keyClick(&view.grid, Qt::Key_Escape);
        QCOMPARE(koordin().recordCount(), 2);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QCOMPARE(view.grid.model()->rowCount(), 2);
    }

    void aFilledNewRowIsPostedWhenLeftBelow() {
        addRows(koordin(), kName, {"A"});
        ShownGrid view(koordin());
        QTest::keyClick(&view.grid, Qt::Key_Down);
        QLineEdit* editor = view.type(1, 0, QStringLiteral("Новый набор"));
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(koordin().state(), DatasetState::Insert);

        QTest::keyClick(&view.grid, Qt::Key_Down); // posts it and opens the next
        QCOMPARE(koordin().recordCount(), 3);
        QCOMPARE(koordin().state(), DatasetState::Insert);
        QTest::keyClick(&view.grid, Qt::Key_Escape);
        QCOMPARE(koordin().recordCount(), 2);
        QCOMPARE(koordin().readText(kName), std::string("Новый набор"));
        QVERIFY(koordin().key() > 0);
        QVERIFY(view.shown.isEmpty());
    }

    void escapeDropsChangesOfAnExistingRow() {
        addRows(koordin(), kName, {"A", "B"});
        QVERIFY(koordin().first().ok());
        ShownGrid view(koordin());
        QVERIFY(view.type(0, 1, QStringLiteral("15")) != nullptr);
        view.grid.commitEditing();
        QCOMPARE(koordin().state(), DatasetState::Edit);
        QCOMPARE(koordin().readNumber("X"), 15.0);
        QTest::keyClick(&view.grid, Qt::Key_Escape);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().readNumber("X"), 0.0);
        QCOMPARE(koordin().recordCount(), 2);
    }

    void ctrlDeleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::newRow("yes deletes, the next row becomes current") << true << 2 << "C";
        QTest::newRow("no keeps the row") << false << 3 << "B";
    }
    void ctrlDeleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(int, count);
        QFETCH(QString, current);
        addRows(koordin(), kName, {"A", "B", "C"});
        QVERIFY(koordin().goTo(2).ok());
        ShownGrid view(koordin());
        int asked = 0;
        view.grid.setConfirmDelete([&](QWidget*) {
            ++asked;
            return answer;
        });
        QTest::keyClick(&view.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QCOMPARE(koordin().recordCount(), count);
        QCOMPARE(QString::fromStdString(koordin().readText(kName)), current);
        QCOMPARE(view.grid.currentIndex().row(), 1);
        QCOMPARE(view.grid.model()->rowCount(), count);
        QVERIFY(view.shown.isEmpty());

        QTest::keyClick(&view.grid, Qt::Key_Delete); // Delete alone deletes nothing
        QCOMPARE(asked, 1);
        QCOMPARE(koordin().recordCount(), count);
    }

    void ctrlDeleteOnAnEmptyGridAsksNothing() {
        ShownGrid view(koordin());
        int asked = 0;
        view.grid.setConfirmDelete([&](QWidget*) {
            ++asked;
            return true;
        });
        QTest::keyClick(&view.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(asked, 0);
        QVERIFY(view.shown.isEmpty());
    }

    void commitEditingHandsTheTypedTextOverBeforeTheNavigatorActs() {
        addRows(koordin(), kName, {"A", "B"});
        QVERIFY(koordin().first().ok());
        ShownGrid view(koordin());
        DatasetNavigator nav(koordin(), {DatasetNavigator::Post, DatasetNavigator::Next});
        QObject::connect(&nav, &DatasetNavigator::aboutToAct, &view.grid,
                         &DatasetGrid::commitEditing);

        QVERIFY(view.type(0, 0, QStringLiteral("Набор 1")) != nullptr);
        QVERIFY(isEditing(view.grid));
        nav.trigger(DatasetNavigator::Post);
        QVERIFY(!isEditing(view.grid));
        QCOMPARE(koordin().state(), DatasetState::Browse);
        QCOMPARE(koordin().readText(kName), std::string("Набор 1"));

        QVERIFY(view.type(0, 1, QStringLiteral("-12,5")) != nullptr);
        nav.trigger(DatasetNavigator::Next); // the move posts what was typed
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(view.grid.currentIndex().row(), 1);
        const Value& x = koordin().value(0, koordin().fieldIndex("X"));
        QVERIFY(std::holds_alternative<double>(x));
        QCOMPARE(std::get<double>(x), -12.5);
        QVERIFY(view.shown.isEmpty());
    }

    // --- A refused post --------------------------------------------------------------

    void aRefusedPostKeepsTheGridOnItsRow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on another row") << "click";
        QTest::newRow("key down") << "down";
        QTest::newRow("row chosen by code") << "code";
        QTest::newRow("below the last row") << "below";
    }
    void aRefusedPostKeepsTheGridOnItsRow() {
        QFETCH(QString, how);
        addRows(koordin(), kName, {"A", "B", "C"});
        const int row = how == "below" ? 2 : 0;
        QVERIFY(koordin().moveToRow(row).ok());
        ShownGrid view(koordin());
        QSignalSpy failed(&view.grid, &DatasetGrid::failed);
        QVERIFY(QTest::qWaitForWindowExposed(&view.grid));
        const QString tooLong(300, QChar(0x436)); // Obozn_koordin holds 255 characters
        QVERIFY(view.type(row, 0, tooLong) != nullptr);
        view.grid.commitEditing();
        QCOMPARE(koordin().state(), DatasetState::Edit);

        if (how == "click")
            view.click(2, 1);
        else if (how == "down" || how == "below")
            QTest::keyClick(&view.grid, Qt::Key_Down);
        else
            view.grid.setCurrentIndex(view.grid.model()->index(2, 1));

        QCOMPARE(view.shown.size(), 1);
        QVERIFY2(view.shown[0].contains("255"), qPrintable(view.shown[0]));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(koordin().recordCount(), 3);
        QCOMPARE(koordin().currentRow(), row);
        QCOMPARE(koordin().state(), DatasetState::Edit);
        QCOMPARE(QString::fromStdString(koordin().readText(kName)), tooLong);
        QCOMPARE(view.grid.currentIndex().row(), row);
        if (QItemSelectionModel* selection = view.grid.selectionModel();
            !selection->selectedIndexes().isEmpty())
            QCOMPARE(selection->selectedIndexes().first().row(), row);

        // Once the engineer drops the change, the grid moves again.
        QTest::keyClick(&view.grid, Qt::Key_Escape);
        QCOMPARE(koordin().state(), DatasetState::Browse);
        view.click(1);
        QCOMPARE(koordin().currentRow(), 1);
        QCOMPARE(view.shown.size(), 1);
    }

    // --- Column widths ---------------------------------------------------------------

    void columnWidthsFollowTheCharacters_data() {
        QTest::addColumn<DatasetId>("id");
        for (const DatasetDef& def : catalogueDatasets())
            QTest::newRow(std::string(def.name).c_str()) << def.id;
    }
    void columnWidthsFollowTheCharacters() {
        QFETCH(DatasetId, id);
        DatasetGrid grid(catalogue->dataset(id), QStringLiteral("DBGrid1"));
        const auto check = [&] {
            const int digit = grid.fontMetrics().horizontalAdvance(QLatin1Char('0'));
            std::optional<int> padding;
            for (int column = 0; column < grid.model()->columnCount(); ++column) {
                const int chars =
                    grid.model()
                        ->headerData(column, Qt::Horizontal, DatasetTableModel::WidthCharsRole)
                        .toInt();
                QVERIFY(chars > 0);
                const int extra = grid.columnWidth(column) - chars * digit;
                QVERIFY2(extra >= 0 && extra < digit * 2, qPrintable(QString::number(extra)));
                if (padding)
                    QCOMPARE(extra, *padding); // the same padding for every column
                padding = extra;
            }
        };
        check();
        const int firstWidth = grid.columnWidth(0);
        QFont larger = grid.font();
        if (larger.pointSizeF() > 0)
            larger.setPointSizeF(larger.pointSizeF() * 2);
        else
            larger.setPixelSize(larger.pixelSize() * 2);
        grid.setFont(larger);
        check();
        QVERIFY(grid.columnWidth(0) > firstWidth);

        // The key column is never shown.
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            QVERIFY(grid.model()->headerData(column, Qt::Horizontal).toString() != "Код");
    }

    // --- The model column ------------------------------------------------------------

    void modelIconLeftRoundsHalvesToEven_data() {
        QTest::addColumn<int>("cellLeft");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("iconLeft");
        QTest::newRow("101 wide: 50,5 to 50") << 0 << 101 << 41;
        QTest::newRow("103 wide: 51,5 to 52") << 0 << 103 << 43;
        QTest::newRow("100 wide: 50") << 0 << 100 << 41;
        QTest::newRow("13 wide: 6,5 to 6") << 10 << 13 << 7;
        QTest::newRow("15 wide: 7,5 to 8") << 10 << 15 << 9;
        QTest::newRow("97 wide: 48,5 to 48") << 200 << 97 << 239;
        QTest::newRow("99 wide: 49,5 to 50") << 200 << 99 << 241;
        QTest::newRow("1 wide: 0,5 to 0") << 0 << 1 << -9;
        QTest::newRow("3 wide: 1,5 to 2") << 0 << 3 << -7;
        QTest::newRow("no width") << 30 << 0 << 21;
    }
    void modelIconLeftRoundsHalvesToEven() {
        QFETCH(int, cellLeft);
        QFETCH(int, columnWidth);
        QFETCH(int, iconLeft);
        QCOMPARE(DatasetGrid::modelIconLeft(cellLeft, columnWidth), iconLeft);
    }

    void modelIconOnlyInRowsWithAModel_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("iconInFirstRow");
        QTest::newRow("entry grid") << "3D" << false << true;
        QTest::newRow("selected row") << "3D" << true << true;
        QTest::newRow("name compared with its letter case") << "3d" << false << false;
        QTest::newRow("no model column") << "" << false << false;
    }
    void modelIconOnlyInRowsWithAModel() {
        QFETCH(QString, column);
        QFETCH(bool, readOnly);
        QFETCH(bool, iconInFirstRow);
        addPowerUnits();
        QVERIFY(kpp().first().ok());
        ShownGrid view(kpp(), QStringLiteral("DBGrid_KPP"));
        view.grid.setReadOnly(readOnly);
        view.grid.setModelColumn(column.toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(&view.grid));
        QVERIFY(view.grid.rowHeight(0) >= 16);

        const int modelColumn = view.grid.tableModel().columnOfField("3D");
        const QImage shot = view.grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage icon =
            modelIcon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(16, 16));

        for (int row = 0; row < 2; ++row) {
            const QRect cell =
                view.grid.visualRect(view.grid.model()->index(row, modelColumn))
                    .translated(view.grid.viewport()->mapTo(&view.grid, QPoint(0, 0)));
            const int left =
                DatasetGrid::modelIconLeft(cell.left(), view.grid.columnWidth(modelColumn));
            // The cell's own background: the selection colour in the selected row.
            const QRgb background = shot.pixel(cell.right() - 3, cell.bottom() - 3);
            if (readOnly && row == 0) {
                const QPalette::ColorGroup group =
                    view.grid.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
                QCOMPARE(QColor(background), view.grid.palette().color(group, QPalette::Highlight));
            }
            int iconPixels = 0;
            int otherPixels = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb drawn = shot.pixel(left + x, cell.top() + y);
                    const QRgb wanted = icon.pixel(x, y);
                    if (qAlpha(wanted) == 255 && row == 0 && iconInFirstRow) {
                        iconPixels += drawn == (wanted | 0xff000000u) ? 1 : 0;
                        otherPixels += drawn == (wanted | 0xff000000u) ? 0 : 1;
                    } else if (!(row == 0 && iconInFirstRow)) {
                        otherPixels += drawn == background ? 0 : 1; // blank cell
                    }
                }
            if (row == 0 && iconInFirstRow) {
                QVERIFY(iconPixels > 60);
                QCOMPARE(otherPixels, 0);
            } else {
                QCOMPARE(otherPixels, 0);
            }
        }
    }

    void modelCellsCannotBeEdited() {
        addPowerUnits();
        ShownGrid view(kpp(), QStringLiteral("DBGrid_KPP"));
        view.grid.setModelColumn("3D");
        const QModelIndex cell =
            view.grid.model()->index(0, view.grid.tableModel().columnOfField("3D"));
        view.grid.setCurrentIndex(cell);
        QTest::keyClick(&view.grid, Qt::Key_F2);
        QTest::mouseDClick(view.grid.viewport(), Qt::LeftButton, {},
                           view.grid.visualRect(cell).center());
        QVERIFY(!isEditing(view.grid));
        QTest::keyClicks(&view.grid, QStringLiteral("abc"));
        QCOMPARE(kpp().state(), DatasetState::Browse);
        QCOMPARE(kpp().readModel("3D").size(), std::size_t(5));
    }
};

QTEST_MAIN(TestDatasetGrid)
#include "test_dataset_grid.moc"

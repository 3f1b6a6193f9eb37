// The grid model over a dataset: columns, labels, widths, alignments and hidden fields;
// doubles with a decimal comma; editing in place with post on leaving a row, cancel, a new
// row below the last; blob cells read-only; and following changes made elsewhere.
#include "catalogue/catalogue.h"
#include "catalogue/dataset_table_model.h"
#include "catalogue_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::ProgramDir;

// Tests DatasetTableModel, the item model a grid shows over one catalogue dataset. Before each
// test function, init builds a fresh program directory and opens a catalogue on it, so no test
// sees another's rows. Each test fills a dataset through Dataset calls or addRows, wraps it in a
// model, and checks headers, data roles, flags and signals. Where a write must reach the file, a
// second Catalogue is opened on the same directory and read back. QAbstractItemModelTester checks
// the model's consistency throughout several tests.
class TestTableModel : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary program directory that the catalogue is opened from; cleanup resets the
    // catalogue first.
    std::unique_ptr<ProgramDir> dir;
    std::unique_ptr<Catalogue> catalogue;

    // The reference points into the current catalogue, so it is only valid until cleanup resets
    // it.
    Dataset& dataset(DatasetId id) { return (*catalogue)[id]; }

    // Collects the horizontal display headers in column order, for comparing with an expected
    // label list.
    static QStringList headers(const DatasetTableModel& model) {
        QStringList labels;
        for (int c = 0; c < model.columnCount(); ++c)
            labels << model.headerData(c, Qt::Horizontal).toString();
        return labels;
    }

    // Looks the column up by field name, so tests name fields rather than column positions.
    static QString cell(const DatasetTableModel& model, int row, const char* field) {
        return model.index(row, model.columnOfField(field)).data().toString();
    }

  private slots:
    // Qt Test runs this before every test function; a failed QVERIFY here fails that test.
    void init() {
        dir = std::make_unique<ProgramDir>();
        cardan::fixtures::makeCatalogue(*dir);
        catalogue = std::make_unique<Catalogue>(dir->path());
        QVERIFY(catalogue->connect().ok());
    }

    // The catalogue opened on dir's path is destroyed before the directory itself.
    void cleanup() {
        catalogue.reset();
        dir.reset();
    }

    // Each row gives the expected label, width in characters (WidthCharsRole) and alignment of
    // every visible column, in column order.
    void columnsFollowTheFieldPresentation_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("alignments");
        // Horizontal and vertical flags are combined into an int so they compare directly with
        // TextAlignmentRole read with toInt.
        const int l = Qt::AlignLeft | Qt::AlignVCenter;
        const int c = Qt::AlignHCenter | Qt::AlignVCenter;
        const int r = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("Query_KPP")
            << int(DatasetId::Query_KPP)
            << QStringList{"Обозначение",         "Длина L",  "Фланец выходной",
                           "Размерность картера", "Описание", "3D модель"}
            << QList<int>{17, 12, 20, 23, 37, 13} << QList<int>{c, c, c, c, c, c};
        QTest::newRow("Query_Induk")
            << int(DatasetId::Query_Induk) << QStringList{"Обозначение", "Длина L", "3D модель"}
            << QList<int>{50, 13, 13} << QList<int>{c, c, c};
        QTest::newRow("Query_PerehSAE")
            << int(DatasetId::Query_PerehSAE) << QStringList{"Обозначение", "Длина", "3D_модель"}
            << QList<int>{37, 13, 13} << QList<int>{l, r, l};
        QTest::newRow("Query_Most")
            << int(DatasetId::Query_Most)
            << QStringList{"Обозначение", "Lx", "Ly", "Lz", "al_v", "al_g"}
            << QList<int>{29, 15, 15, 15, 15, 15} << QList<int>{c, c, c, c, c, c};
        QTest::newRow("Query_Vil_Flan") << int(DatasetId::Query_Vil_Flan)
                                        << QStringList{"Идентификатор", "Длина L", "Размерность"}
                                        << QList<int>{27, 15, 21} << QList<int>{c, c, c};
        QTest::newRow("Query_Koordin")
            << int(DatasetId::Query_Koordin)
            << QStringList{"Обозначение", "X", "Y", "Z", "Угол сбоку", "Угол сверху"}
            << QList<int>{23, 7, 7, 7, 13, 13} << QList<int>{l, c, c, c, c, c};
        QTest::newRow("Query_Inf_Podveska")
            << int(DatasetId::Query_Inf_Podveska) << QStringList{"Модель", "Информация"}
            << QList<int>{15, 50} << QList<int>{l, l};
        QTest::newRow("Query_Kard")
            << int(DatasetId::Query_Kard)
            << QStringList{"Обозначение",   "Lmin",          "Lmax",         "Длина вилок",
                           "Применяемость", "Фланец вход",   "Фланец выход", "Масса(кг)",
                           "Шарнир",        "Производитель", "Момент(Nm)"}
            << QList<int>{28, 12, 12, 17, 28, 20, 20, 14, 14, 26, 17}
            << QList<int>{l, c, c, c, c, c, c, c, c, c, c};
    }

    void columnsFollowTheFieldPresentation() {
        QFETCH(int, id);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, alignments);
        // The id travels through the data table as an int and is cast back here.
        Dataset& d = dataset(static_cast<DatasetId>(id));
        // One posted row is needed so that index(0, col) exists when alignments are read. The
        // second field is written as a number, or as text if the number is refused, because its
        // type differs between datasets.
        QVERIFY(d.append().ok());
        QVERIFY(d.writeNumber(d.fields()[1].name, 1).ok() ||
                d.writeText(d.fields()[1].name, "1").ok());
        QVERIFY(d.post().ok());
        DatasetTableModel model(d);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(headers(model), labels);
        // The loop runs to the model's column count; the header comparison above has already
        // matched it against the expected list.
        for (int col = 0; col < model.columnCount(); ++col) {
            QCOMPARE(
                model.headerData(col, Qt::Horizontal, DatasetTableModel::WidthCharsRole).toInt(),
                widths[col]);
            QCOMPARE(model.index(0, col).data(Qt::TextAlignmentRole).toInt(), alignments[col]);
        }
        // Hidden fields have no column but are read and written like the others.
        QCOMPARE(model.columnOfField("Код"), -1);
    }

    // Lz_reduk is never written and must show blank. For example, 1/3 shows 15 significant digits
    // as "0,333333333333333", and -900 shows no comma.
    void doublesShowWithADecimalCommaAndMissingValuesBlank() {
        Dataset& most = dataset(DatasetId::Query_Most);
        QVERIFY(most.append().ok());
        QVERIFY(most.writeText("Obozn_most", "МАЗ-103").ok());
        QVERIFY(most.writeNumber("Lx_reduk", 250.5).ok());
        QVERIFY(most.writeNumber("Ly_reduk", 1.0 / 3).ok());
        QVERIFY(most.writeNumber("al_v_reduk", -900).ok());
        QVERIFY(most.post().ok());
        DatasetTableModel model(most);
        QCOMPARE(cell(model, 0, "Lx_reduk"), QString("250,5"));
        QCOMPARE(cell(model, 0, "Ly_reduk"), QString("0,333333333333333"));
        QCOMPARE(cell(model, 0, "al_v_reduk"), QString("-900"));
        QCOMPARE(cell(model, 0, "Lz_reduk"), QString(""));
    }

    // The first row holds a stored model and the second has none, so HasModelRole can be checked
    // both ways.
    void blobCellsAreNotEditableAndTellWhetherAModelIsThere() {
        Dataset& kpp = dataset(DatasetId::Query_KPP);
        QVERIFY(kpp.append().ok());
        QVERIFY(kpp.writeText("Obozn", "С моделью").ok());
        QVERIFY(kpp.storeModel("3D", Bytes{1, 2, 3}).ok());
        QVERIFY(kpp.post().ok());
        addRows(kpp, "Obozn", {"Без модели"});
        DatasetTableModel model(kpp);
        const int blob = model.columnOfField("3D");
        QVERIFY(!(model.flags(model.index(0, blob)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        QCOMPARE(model.index(0, blob).data(DatasetTableModel::HasModelRole).toBool(), true);
        QCOMPARE(model.index(1, blob).data(DatasetTableModel::HasModelRole).toBool(), false);
        // The blob column shows no text; whether a model is there is read only through
        // HasModelRole.
        QCOMPARE(model.index(0, blob).data().toString(), QString());
        QVERIFY(!model.setData(model.index(0, blob), "x"));
        // The refused write must not have started an edit.
        QCOMPARE(kpp.state(), DatasetState::Browse);

        // Read-only mode also removes editability from ordinary text cells and refuses writes to
        // them.
        model.setReadOnly(true);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 0), "другое"));
    }

    void changingACellEditsItsRowAndLeavingTheRowPosts() {
        Dataset& koordin = dataset(DatasetId::Query_Koordin);
        addRows(koordin, "Obozn_koordin", {"A", "B"});
        QVERIFY(koordin.first().ok());
        DatasetTableModel model(koordin);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&model, &DatasetTableModel::currentRecordChanged);

        // Editing a cell of the second row makes it current and starts its edit.
        QVERIFY(model.setData(model.index(1, model.columnOfField("X")), "1500,5"));
        // Exactly one move, from row 0 to row 1, made by the edit itself.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(koordin.currentRow(), 1);
        QCOMPARE(koordin.state(), DatasetState::Edit);
        // While a row is in Edit, its vertical header shows "I".
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("I"));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 1);

        // Moving to another row posts the pending edit before the move.
        QVERIFY(model.setCurrentRow(0)); // leaving the row posts it
        QCOMPARE(koordin.state(), DatasetState::Browse);
        Catalogue restarted(dir->path());
        QVERIFY(restarted.connect().ok());
        // goTo counts records from 1, so record 2 is model row 1, "B".
        QVERIFY(restarted[DatasetId::Query_Koordin].goTo(2).ok());
        QCOMPARE(restarted[DatasetId::Query_Koordin].readNumber("X"), 1500.5);

        // Typing what a cell already holds starts nothing.
        QVERIFY(model.setData(model.index(0, 0), "A"));
        QCOMPARE(koordin.state(), DatasetState::Browse);
    }

    // Rows A B C with an untouched new row opened at B: the new row is dropped when the
    // grid acts on a row below it, and the act must still reach the row the user pointed at.
    void actingBelowAnUntouchedNewRowReachesThePointedRow_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("cell edit") << false;
        QTest::newRow("row delete") << true;
    }

    // In both branches, the row at model row 2 is "B" once the new row opens above it, and it must
    // be "B" that is acted on.
    void actingBelowAnUntouchedNewRowReachesThePointedRow() {
        QFETCH(bool, remove);
        Dataset& koordin = dataset(DatasetId::Query_Koordin);
        addRows(koordin, "Obozn_koordin", {"A", "B", "C"});
        QVERIFY(koordin.goTo(2).ok());
        DatasetTableModel model(koordin);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // insert opens the new empty row at the current record B, model row 1, which pushes B down
        // to row 2.
        QVERIFY(koordin.insert().ok());
        QCOMPARE(cell(model, 2, "Obozn_koordin"), QString("B"));

        if (remove) {
            // The untouched new row is dropped, so B moves back to row 1, yet B is the row
            // deleted. This leaves A and C.
            QVERIFY(model.removeRows(2, 1));
            QCOMPARE(koordin.recordCount(), 2);
            QCOMPARE(cell(model, 0, "Obozn_koordin"), QString("A"));
            QCOMPARE(cell(model, 1, "Obozn_koordin"), QString("C"));
        } else {
            QVERIFY(model.setData(model.index(2, model.columnOfField("X")), "777"));
            // After the new row is dropped, the current record is still B, the row that was
            // pointed at.
            QCOMPARE(koordin.readText("Obozn_koordin"), std::string("B"));
            QVERIFY(model.post());
            // After the post, B sits at row 1 with 777, and row 2 is C with X blank.
            QCOMPARE(cell(model, 1, "X"), QString("777"));
            QCOMPARE(cell(model, 2, "X"), QString(""));
        }
        // What the file holds after a restart.
        Catalogue restarted(dir->path());
        QVERIFY(restarted.connect().ok());
        Dataset& read = restarted[DatasetId::Query_Koordin];
        QStringList rows;
        // Here rows are counted from 0 through text(row, field), unlike goTo.
        for (int row = 0; row < read.recordCount(); ++row)
            rows << QString::fromStdString(read.text(row, read.fieldIndex("Obozn_koordin")) + "/" +
                                           read.text(row, read.fieldIndex("X")));
        // An unset X reads as empty text, so each row shows as "name/".
        QCOMPARE(rows, remove ? QStringList({"A/", "C/"}) : QStringList({"A/", "B/777", "C/"}));
    }

    void cancelDropsTheChangeAndABadValueIsRefusedWithAMessage() {
        Dataset& kard = dataset(DatasetId::Query_Kard);
        addRows(kard, "Nomer", {"В-1"});
        DatasetTableModel model(kard);
        QSignalSpy failed(&model, &DatasetTableModel::failed);
        QVERIFY(model.setData(model.index(0, model.columnOfField("Nomer")), "В-2"));
        // cancel drops the pending edit, and the row shows its stored value again.
        model.cancel();
        QCOMPARE(cell(model, 0, "Nomer"), QString("В-1"));

        // Text that is not a number is refused at once, failed is emitted, and lastError names the
        // field.
        QVERIFY(!model.setData(model.index(0, model.columnOfField("Lmin")), "семь"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(model.lastError().contains("Lmin"));
        QCOMPARE(cell(model, 0, "Lmin"), QString(""));
    }

    void movingBelowTheLastRowOpensOneNewEmptyRow() {
        // The name model_ is the dataset; model is the grid over it.
        Dataset& model_ = dataset(DatasetId::Query_Inf_Podveska);
        addRows(model_, "Model", {"ЛиАЗ"});
        DatasetTableModel model(model_);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        QVERIFY(model.moveBelowLast());
        // While the opened row is untouched, a second move adds no second row; only one
        // rowsInserted is counted.
        QVERIFY(model.moveBelowLast()); // still the same untouched row
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        // The vertical header of a new, not yet posted row shows "*".
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("*"));
        // Cancelling the untouched new row removes it and emits rowsRemoved once.
        model.cancel(); // Esc
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 1);

        QVERIFY(model.insertRows(model.rowCount(), 1));
        QVERIFY(model.setData(model.index(1, 0), "МАЗ"));
        QVERIFY(model.post());
        QCOMPARE(model_.state(), DatasetState::Browse);
        // After the post the record has a key above zero.
        QVERIFY(model_.key() > 0);
        // insertRows succeeds only at rowCount, that is below the last row.
        QVERIFY(!model.insertRows(0, 1)); // only at the end
    }

    void aTooLongTextIsRefusedOnPostAndTheRowStaysPending() {
        Dataset& kard = dataset(DatasetId::Query_Kard);
        DatasetTableModel model(kard);
        QSignalSpy failed(&model, &DatasetTableModel::failed);
        QVERIFY(model.moveBelowLast());
        // The 11-character text is accepted into the cell; the length is checked only on post.
        QVERIFY(model.setData(model.index(0, model.columnOfField("Massa")), "12345678901"));
        QVERIFY(!model.post());
        QCOMPARE(failed.count(), 1);
        // The message names the column label and the 10-character limit.
        QVERIFY(model.lastError().contains("Масса(кг)"));
        QVERIFY(model.lastError().contains("10"));
        // A refused post keeps the row in Insert with the typed value, so it can be corrected.
        QCOMPARE(kard.state(), DatasetState::Insert);
        QCOMPARE(cell(model, 0, "Massa"), QString("12345678901"));
    }

    void followsChangesMadeThroughTheDatasetElsewhere() {
        Dataset& vil = dataset(DatasetId::Query_Vil_Flan);
        // Two models over one dataset: changes made through grid1 or the dataset itself must show
        // in grid2.
        DatasetTableModel grid1(vil);
        DatasetTableModel grid2(vil);
        grid2.setReadOnly(true);
        QAbstractItemModelTester tester1(&grid1,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tester2(&grid2,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&grid2, &QAbstractItemModel::modelReset);

        addRows(vil, "Identifikator", {"КПП", "Мост", "КПП"});
        QCOMPARE(grid2.rowCount(), 3);
        // Deleting "Мост" leaves the second "КПП" at row 1 of grid2.
        QVERIFY(grid1.removeRows(1, 1));
        QCOMPARE(grid2.rowCount(), 2);
        QCOMPARE(cell(grid2, 1, "Identifikator"), QString("КПП"));
        // refresh is reported to grid2 as one model reset.
        QVERIFY(vil.refresh().ok());
        QCOMPARE(reset.count(), 1);
        // Closing the dataset leaves the grids with no rows.
        vil.close();
        QCOMPARE(grid2.rowCount(), 0);
    }
};

// Runs the tests on a QCoreApplication, with no widgets needed.
QTEST_GUILESS_MAIN(TestTableModel)
#include "test_table_model.moc"

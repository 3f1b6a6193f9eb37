// The suspension information window: every note is read whole, its last word and digit
// included, however long it is and however wide the model's name.
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_windows/form_inf_podveska.h"
#include "document_fixture.h"
#include "find_control.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>

using namespace cardan;
using catalogue::DatasetId;
using fixtures::child;
using fixtures::DocumentBench;

class FormInfPodveskaTest : public QObject {
    Q_OBJECT

  private slots:
    // Each note wraps within the grid's width and its row is as tall as the wrapped note:
    // "ход отбоя 110" never reads "ход отбоя 11".
    void everyNoteIsShownWhole() {
        DocumentBench bench;
        const std::pair<std::string, std::string> notes[] = {
            {"Грузовик 6х4", "Рессорная подвеска. Ход сжатия 90 мм, ход отбоя 110 мм."},
            {"Автобус 18 м", "Сочленённый, ведущий мост в задней секции. Пневмоподвеска, ход "
                             "сжатия 70 мм, ход отбоя 90 мм. Пример для знакомства с "
                             "программой: ход подвески проверяется по всей длине вала 1110"},
            {"Автобус 10 м", "Пневмоподвеска. Ход 60"},
        };
        for (const auto& [model, info] : notes)
            bench.addRow(DatasetId::Query_Inf_Podveska, {{"Model", model}, {"Info", info}});
        SuspensionWindow w(bench.store);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = child<catalogue::DatasetGrid>(w, "DBGrid1");
        QCoreApplication::processEvents();

        QCOMPARE(grid->model()->rowCount(), int(std::size(notes)));
        const int infoColumn = grid->model()->columnCount() - 1;
        QCOMPARE(grid->model()->headerData(infoColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Информация"));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        const QFontMetrics metrics(grid->font());
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex cell = grid->model()->index(row, infoColumn);
            const QString text = cell.data().toString();
            const QRect shown = grid->visualRect(cell);
            QVERIFY2(shown.left() >= 0 && shown.right() < grid->viewport()->width(),
                     qPrintable(QStringLiteral("«%1» in %2..%3 of %4")
                                    .arg(text)
                                    .arg(shown.left())
                                    .arg(shown.right())
                                    .arg(grid->viewport()->width())));
            // The note wrapped at the cell's width, less the margins the style leaves
            // either side of a cell's text, fits its row.
            const int margin =
                grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            const QRect needed = metrics.boundingRect(
                QRect(0, 0, shown.width() - 2 * margin, 100000), Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= grid->rowHeight(row),
                     qPrintable(QStringLiteral("«%1» needs %2 px, its row is %3")
                                    .arg(text)
                                    .arg(needed.height())
                                    .arg(grid->rowHeight(row))));
        }
        // The long note takes more than one line; the model column stays readable.
        int tallest = 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            tallest = std::max(tallest, grid->rowHeight(row));
        QVERIFY(tallest >= 2 * metrics.height());
        QVERIFY(grid->columnWidth(0) >= metrics.horizontalAdvance(QStringLiteral("Грузовик 6х4")));
    }
};

QTEST_MAIN(FormInfPodveskaTest)
#include "test_form_inf_podveska.moc"

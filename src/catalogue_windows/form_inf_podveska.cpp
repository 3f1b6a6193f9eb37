// Suspension information window: a grid over Query_Inf_Podveska with its navigator.
#include "form_inf_podveska.h"

#include "catalogue/catalogue.h"
#include "catalogue_pages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

namespace cardan {

using catalogue::DatasetNavigator;

SuspensionWindow::SuspensionWindow(catalogue::Catalogue& catalogue, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Inf_Podveska"));
    setWindowTitle(QStringLiteral("Окно ввода информации по подвеске и прочее"));
    auto* layout = new QVBoxLayout(this);
    const GridWithNavigator pair = addGridWithNavigator(
        layout, catalogue[catalogue::DatasetId::Query_Inf_Podveska], QStringLiteral("DBGrid1"),
        QStringLiteral("DBNavigator1"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Insert, DatasetNavigator::Post,
         DatasetNavigator::Cancel});
    DBGrid1 = pair.grid;
    DBNavigator1 = pair.navigator;
    // The notes read at a glance: large bold cells under small titles.
    DBGrid1->setStyleSheet(QStringLiteral(
        "QTableView { font-family: Tahoma; font-size: 19px; font-weight: bold; }"
        "QHeaderView::section { font-family: Tahoma; font-size: 11px; font-weight: normal; }"));
    // The notes wrap within the grid's width, each row as tall as its note: the "Информация"
    // column takes what the model column leaves, so no digit of a travel runs off the edge.
    DBGrid1->setWordWrap(true);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->horizontalHeader()->setSectionResizeMode(DBGrid1->model()->columnCount() - 1,
                                                      QHeaderView::Stretch);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A row's height follows its note's width as the window lays the column out: once the
    // header has settled every section, so the rows are measured at the final width.
    connect(
        DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, DBGrid1,
        [grid = DBGrid1] { grid->resizeRowsToContents(); }, Qt::QueuedConnection);

    setFixedFrame(this, QSize(762, 625));
}

} // namespace cardan

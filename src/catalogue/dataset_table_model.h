// The grid model over a dataset: the visible fields as columns with their labels, widths and
// alignments, doubles in the general format with a decimal comma, and in-place editing with
// the dataset's post and cancel (leaving a row posts it, moving below the last row opens a
// new one). It follows every change of the dataset, made through it or elsewhere.
#pragma once

#include "catalogue/dataset.h"

#include <QAbstractTableModel>
#include <QString>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

class DatasetTableModel : public QAbstractTableModel, private DatasetObserver {
    Q_OBJECT
  public:
    enum Role {
        FieldNameRole = Qt::UserRole + 1, // the dataset field of a cell or column
        WidthCharsRole,                   // header: the column's width in characters
        HasModelRole,                     // blob cells: the row keeps a model
    };

    explicit DatasetTableModel(Dataset& dataset, QObject* parent = nullptr);
    ~DatasetTableModel() override;

    Dataset& dataset() { return dataset_; }
    // A selection grid: no cell can be edited.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // The column of a dataset field (-1 when hidden).
    int columnOfField(std::string_view field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits the cell's row: the row becomes current (a pending row left behind is posted)
    // and the value is written into it; the row is posted when it is left or on post().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Only one row at the end (a new empty row) can be inserted, and one row removed.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The grid's own actions; failures are also reported through failed().
    bool setCurrentRow(int row); // leaving a pending row posts it
    bool moveBelowLast();        // opens a new empty row after the last
    bool post();
    void cancel();
    QString lastError() const { return lastError_; }

  signals:
    void currentRecordChanged(int row); // the dataset's current row moved (-1: none)
    void failed(const QString& message);

  private:
    bool report(const Status& status);
    void datasetAboutToReset() override;
    void datasetReset() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void stateChanged() override;
    void currentRowChanged(int row) override;

    Dataset& dataset_;
    std::vector<int> columns_; // dataset field of each visible column
    bool readOnly_ = false;
    int shownCurrent_ = -1;
    QString lastError_;
};

} // namespace cardan::catalogue

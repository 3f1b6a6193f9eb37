// The grid every catalogue window puts over a dataset: the dataset's visible fields with
// their labels, widths (in characters of the grid's font) and alignments; the grid's
// current row and the dataset's current row follow each other both ways; Ctrl+Delete
// deletes the current row after the standard confirmation, Esc drops the pending row; a
// refused post or move is shown in the error box. Model columns show the model icon where
// a row keeps a model and stay blank otherwise. A selection grid is read-only and selects
// whole rows.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue/dataset_table_model.h"

#include <QIcon>
#include <QTableView>
#include <functional>
#include <string_view>

namespace cardan::catalogue {

// The small picture of a power unit that marks a row with a model (16 x 16).
QIcon modelIcon();

class ModelColumnDelegate;

class DatasetGrid : public QTableView {
    Q_OBJECT
  public:
    DatasetGrid(Dataset& dataset, const QString& objectName, QWidget* parent = nullptr);

    DatasetTableModel& tableModel() { return *model_; }
    Dataset& dataset() { return model_->dataset(); }

    // A selection grid: no cell can be edited and the current row is shown whole.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return model_->isReadOnly(); }

    // The blob column whose cells show the model icon ("3D", "3D_induk", "3D_pereh"),
    // compared exactly; other columns are drawn as usual.
    void setModelColumn(std::string_view field);
    // Left edge of the icon in a cell: the cell's left edge plus half the column width,
    // rounded to the nearest whole pixel (halves to even), less 9.
    static int modelIconLeft(int cellLeft, int columnWidth);

    // Asks before Ctrl+Delete; the default is confirmRecordDelete ("Удалить запись?").
    void setConfirmDelete(std::function<bool(QWidget* parent)> confirm);
    // Shows a refused action; the default is the application's error box.
    void setErrorHandler(std::function<void(const QString& message)> handler);

    // Hands the cell being edited to the dataset (before a navigator or a button acts).
    void commitEditing();

  signals:
    void failed(const QString& message);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

  private:
    void followDatasetRow(int row);
    void showRow(int row, int column);
    QWidget* openEditor() const;
    void closeEditorUnsaved();
    void deleteCurrentRow();
    void applyColumnWidths();
    void report(const QString& message);

    DatasetTableModel* model_;
    ModelColumnDelegate* delegate_;
    std::function<bool(QWidget*)> confirmDelete_;
    std::function<void(const QString&)> errorHandler_;
    bool following_ = false; // moving the view to the dataset's row, not the other way
    int reshaping_ = 0;      // rows coming or going: the view's own current-row moves
};

} // namespace cardan::catalogue

// The navigator bar under a catalogue grid: first, prior, next, last, insert, delete, edit,
// post, cancel and refresh on the shared dataset, each window showing the buttons it needs.
// Buttons follow the dataset (no "next" on the last row, post and cancel only while a row
// is pending); delete asks the standard confirmation "Удалить запись?" first.
#pragma once

#include "catalogue/dataset.h"

#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

class QToolButton;

namespace cardan::catalogue {

// The standard confirmation of the data controls: "Удалить запись?" with Yes and No (No is
// the default); true for Yes. Grids ask it before Ctrl+Delete as the navigator does.
bool confirmRecordDelete(QWidget* parent);

class DatasetNavigator : public QWidget, private DatasetObserver {
    Q_OBJECT
  public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = Refresh + 1;

    DatasetNavigator(Dataset& dataset, std::initializer_list<Button> shown,
                     QWidget* parent = nullptr);
    ~DatasetNavigator() override;

    QToolButton* button(Button which) const { return buttons_[which]; }
    bool isShown(Button which) const;

    // Hints by button, shown as tool tips when hints are on (off at start). The defaults are
    // "Первая", "Предыдущая", "Следующая", "Последняя", "Вставить", "Удалить",
    // "Редактировать", "Ввести", "Ой", "Освежить".
    void setHint(Button which, const QString& hint);
    void setShowHints(bool show);

    // Asks before a delete; the default shows "Удалить запись?" with Yes and No.
    void setConfirmDelete(std::function<bool(QWidget* parent)> confirm);
    // Shows a refused action; the default is an error box with the message.
    void setErrorHandler(std::function<void(const QString& message)> handler);

    // Runs a button's action as a click does (the delete confirmation included).
    void trigger(Button which);

  signals:
    // Before an action, so that a grid can hand over the cell being edited first.
    void aboutToAct(cardan::catalogue::DatasetNavigator::Button which);
    void failed(const QString& message);

  private:
    void updateButtons();
    void applyHints();
    void datasetReset() override { updateButtons(); }
    void rowInserted(int) override { updateButtons(); }
    void rowRemoved(int) override { updateButtons(); }
    void stateChanged() override { updateButtons(); }
    void currentRowChanged(int) override { updateButtons(); }

    Dataset& dataset_;
    std::array<QToolButton*, kButtonCount> buttons_{};
    std::array<QString, kButtonCount> hints_;
    bool showHints_ = false;
    std::function<bool(QWidget*)> confirmDelete_;
    std::function<void(const QString&)> errorHandler_;
};

} // namespace cardan::catalogue

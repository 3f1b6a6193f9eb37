// A selector's drop-down list rebuilt from its dataset's designations in one go, quietly,
// keeping what the engineer typed and chose.
#include "catalogue_widgets/selector_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace cardan::catalogue {

QStringList designationsOf(const Dataset& dataset, std::string_view field) {
    QStringList designations;
    const int column = dataset.readColumn(field);
    if (!dataset.isOpen() || column < 0)
        return designations;
    designations.reserve(dataset.recordCount());
    for (int row = 0; row < dataset.recordCount(); ++row)
        designations << QString::fromStdString(dataset.text(row, column));
    return designations;
}

namespace {

// Where the engineer is in the selector's text: the cursor and the selected part (the
// completion offered while he types), so that he goes on typing where he was.
struct TextPlace {
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;

    static TextPlace of(const QLineEdit& edit) {
        return {edit.cursorPosition(), edit.selectionStart(), edit.selectedText().size()};
    }
    void restore(QLineEdit& edit) const {
        if (selectionStart < 0) {
            edit.setCursorPosition(cursor);
        } else if (cursor == selectionStart) { // selected from right to left
            edit.setSelection(selectionStart + selectionLength, -selectionLength);
        } else {
            edit.setSelection(selectionStart, selectionLength);
        }
    }
};

bool listsEqual(const QComboBox& selector, const QStringList& designations) {
    if (selector.count() != designations.size())
        return false;
    for (int i = 0; i < designations.size(); ++i)
        if (selector.itemText(i) != designations[i])
            return false;
    return true;
}

void rebuild(QComboBox& selector, const QStringList& designations) {
    const QString text = selector.currentText();
    const int selectedIndex = selector.currentIndex();
    const QString selected = selectedIndex >= 0 ? selector.itemText(selectedIndex) : QString();
    QLineEdit* edit = selector.lineEdit();
    const TextPlace place = edit ? TextPlace::of(*edit) : TextPlace{};
    {
        // The rebuild is no choice of the engineer: the selector's reactions must not run.
        const QSignalBlocker blockSelector(selector);
        const QSignalBlocker blockText(edit);
        selector.clear();
        selector.addItems(designations);
        selector.setCurrentIndex(selectedIndex >= 0 ? designations.indexOf(selected) : -1);
        if (edit) {
            selector.setEditText(text);
            place.restore(*edit);
        }
    }
}

} // namespace

void updateSelectorList(QComboBox& selector, Dataset& dataset, std::string_view field) {
    const QStringList designations = designationsOf(dataset, field);
    // Mostly nothing has changed since the last choice (every letter typed is one): the list,
    // the text and the engineer's place in it are then left untouched.
    if (!listsEqual(selector, designations)) {
        rebuild(selector, designations);
    }
    // As after walking the rows from the first to the last: the last row is current. A
    // pending row that cannot be posted keeps the dataset where it is; its own post or
    // cancel tells the engineer why.
    if (dataset.isOpen() && !dataset.isEmpty())
        static_cast<void>(dataset.last());
}

} // namespace cardan::catalogue

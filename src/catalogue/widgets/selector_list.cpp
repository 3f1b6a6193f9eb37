// A selector's drop-down list rebuilt from its dataset's designations in one go, quietly,
// keeping what the engineer typed and chose.
#include "catalogue/widgets/selector_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace cardan::catalogue {

QStringList designationsOf(const Dataset& dataset, std::string_view field) {
    QStringList designations;
    const int column = dataset.fieldIndex(field);
    if (!dataset.isOpen() || column < 0)
        return designations;
    designations.reserve(dataset.recordCount());
    for (int row = 0; row < dataset.recordCount(); ++row)
        designations << QString::fromStdString(dataset.text(row, column));
    return designations;
}

void updateSelectorList(QComboBox& selector, Dataset& dataset, std::string_view field) {
    const QStringList designations = designationsOf(dataset, field);
    const QString text = selector.currentText();
    const int selectedIndex = selector.currentIndex();
    const QString selected = selectedIndex >= 0 ? selector.itemText(selectedIndex) : QString();
    {
        // The rebuild is no choice of the engineer: the selector's reactions must not run.
        const QSignalBlocker blockSelector(selector);
        const QSignalBlocker blockText(selector.lineEdit());
        selector.clear();
        selector.addItems(designations);
        selector.setCurrentIndex(selectedIndex >= 0 ? designations.indexOf(selected) : -1);
        if (selector.isEditable())
            selector.setEditText(text);
    }
    // As after walking the rows from the first to the last: the last row is current. A
    // pending row that cannot be posted keeps the dataset where it is; its own post or
    // cancel tells the engineer why.
    if (dataset.isOpen() && !dataset.isEmpty())
        static_cast<void>(dataset.last());
}

} // namespace cardan::catalogue

// A selector's drop-down list made equal to one entry per row of its dataset, in dataset
// order: the designations as text (a designation that repeats is listed twice). The
// selector's text and its selected entry stay as they were, and the rebuild emits no
// signal, so it never runs the selector's choice again. Afterwards the dataset's current
// row is its last row, as after walking it from the first record to the last.
#pragma once

#include "catalogue/dataset.h"

#include <QStringList>
#include <string_view>

class QComboBox;

namespace cardan::catalogue {

// The designations of every row, in dataset order, read without moving the current row.
QStringList designationsOf(const Dataset& dataset, std::string_view field);

void updateSelectorList(QComboBox& selector, Dataset& dataset, std::string_view field);

} // namespace cardan::catalogue

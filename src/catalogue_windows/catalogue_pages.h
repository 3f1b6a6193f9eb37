// Pieces the catalogue windows build their tabs from: a grid with its navigator bar under
// it (grid_with_navigator.h), the delete button of the entry tabs, and the failure text of
// an entry.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "catalogue_widgets/grid_with_navigator.h"
#include "widgets/message_component.h"
#include "widgets/speed_button.h"
#include "widgets/window_frame.h"

#include <QString>
#include <filesystem>
#include <initializer_list>
#include <string>

class QBoxLayout;
class QPushButton;
class QToolButton;

namespace cardan {

// The delete button of an entry tab: a picture and the hint "Удалить строку".
QToolButton* makeDeleteButton(const QString& objectName, QWidget* parent);

// The delete buttons of the entry tabs: the dataset's current row goes without a question;
// "Удалено." follows only a deletion that took place, a refusal goes to the error box.
void deleteCurrentRow(QWidget* window, catalogue::Dataset& dataset,
                      const MessageComponent& messages);

// "Ввести не удалось." with the database path and, on a third line, why.
QString entryFailedText(const std::filesystem::path& programDir, const std::string& reason);

inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace cardan

// The delete button, the speed button, the delete of a row and the entry failure text.
#include "catalogue_pages.h"

#include "catalogue/component_entry.h"
#include "catalogue/paths.h"
#include "widgets/dialogs.h"
#include "widgets/drawn_icon.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace cardan {

namespace {

// Draws the delete picture through drawnIcon's painter callback: a red cross of two round-capped
// strokes from corner to corner, kept 3.5 pixels inside the 16-pixel square so the caps stay
// within it.
QIcon deletePicture() {
    return drawnIcon(16, [](QPainter& painter) {
        painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

} // namespace

// The button never takes the keyboard focus, so clicking it leaves the focus in the widget that
// had it.
QToolButton* makeDeleteButton(const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(deletePicture());
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Удалить строку"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void deleteCurrentRow(QWidget* window, catalogue::Dataset& dataset,
                      const MessageComponent& messages) {
    // remove acts on the dataset's current row. A refused removal shows its status message in an
    // error box and returns, so the information line does not claim a deletion.
    const catalogue::Status removed = dataset.remove();
    if (!removed.ok()) {
        dialogs::showError(window, QString::fromStdString(removed.message()));
        return;
    }
    messages.showInformation(qText(catalogue::kMsgDeleted));
}

QString entryFailedText(const std::filesystem::path& programDir, const std::string& reason) {
    // The reason goes on its own line after the base message only when it is non-empty; an empty
    // reason leaves the message unchanged.
    QString text = QString::fromStdString(catalogue::enterFailedMessage(programDir));
    if (!reason.empty())
        text += QLatin1Char('\n') + QString::fromStdString(reason);
    return text;
}

} // namespace cardan

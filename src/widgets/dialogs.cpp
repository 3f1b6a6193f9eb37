// Modal dialogs of the windows, with the seam that lets tests answer them.
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <algorithm>
#include <utility>

namespace cardan::dialogs {

namespace {

Responder& responder() {
    static Responder instance;
    return instance;
}

// The largest title type of the usual desktops (GNOME's bold 11 points), and the room of
// the window's icon and three buttons beside it (Windows: 16 px and 3 x 46 px, with margins).
constexpr qreal kTitlePointSize = 11;
constexpr int kTitlePixelSize = 15;
constexpr int kTitleBarControlsPx = 170;

} // namespace

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(font.pointSizeF(), kTitlePointSize));
    else
        font.setPixelSize(std::max(font.pixelSize(), kTitlePixelSize));
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControlsPx;
}

void keepTitleWhole(QMessageBox& box) {
    // The box sizes itself from its layout's minimum width when shown: a spacer under its
    // contents carries the title bar's width into it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QString applicationTitle() {
    return QStringLiteral("Расчёт карданного вала");
}

void setResponder(Responder r) {
    responder() = std::move(r);
}
void clearResponder() {
    responder() = {};
}

void show(QWidget* parent, const ShownMessage& message) {
    if (responder().onMessage) {
        responder().onMessage(message);
        return;
    }
    QMessageBox box(parent);
    box.setWindowTitle(message.title.isEmpty() ? applicationTitle() : message.title);
    box.setText(message.text);
    switch (message.kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (message.kind == MessageKind::Plain) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        // The message components confirm with their one "Yes" button; no answer is used.
        box.setStandardButtons(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Yes"));
    }
    keepTitleWhole(box);
    box.exec();
}

void showError(QWidget* parent, const QString& text) {
    show(parent, {MessageKind::Error, applicationTitle(), text});
}

Answer askYesNoCancel(QWidget* parent, const Question& question) {
    if (responder().onQuestion)
        return responder().onQuestion(question);
    QMessageBox box(parent);
    box.setWindowTitle(question.title.isEmpty() ? applicationTitle() : question.title);
    box.setText(question.text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    keepTitleWhole(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString askFile(QWidget* parent, const FileRequest& request) {
    if (responder().onFile)
        return responder().onFile(request);
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    dialog.setAcceptMode(request.mode == FileMode::Save ? QFileDialog::AcceptSave
                                                        : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == FileMode::Save ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    // A name typed without its extension takes the one of the type chosen in the dialog
    // ("Word (*.docx)" gives .docx), not always the first type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
        if (const QRegularExpressionMatch m = firstPattern.match(f); m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

} // namespace cardan::dialogs

// Modal dialogs of the windows, with the seam that lets tests answer them.
#include "dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace cardan::dialogs {

namespace {

Responder& responder() {
    static Responder instance;
    return instance;
}

} // namespace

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

} // namespace cardan::dialogs

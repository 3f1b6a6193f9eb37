// Every modal question the windows put to the engineer goes through here: file dialogs,
// message boxes and the error box. Tests install a responder that answers them instead
// of a human; without one the ordinary Qt dialogs are shown.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMessageBox;
class QWidget;

namespace cardan::dialogs {

enum class MessageKind {
    Information, // a window's message component
    Error,       // the error type of a message component, and the default error box
    Plain,       // a plain system box (the connection failure)
};

struct ShownMessage {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
};

enum class FileMode { Open, Save };

struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString initialFolder;
    QString filter;           // "BMP files (*.bmp)"
    QString defaultExtension; // "bmp", added when the typed name has none
};

// The application title: the caption of plain message boxes and of the error box.
QString applicationTitle();

// Shows a message and waits until it is closed.
void show(QWidget* parent, const ShownMessage& message);

// The application's default error box: the error's own text, the application title.
void showError(QWidget* parent, const QString& text);

// The chosen file's full path, or an empty string when the engineer cancels.
QString askFile(QWidget* parent, const FileRequest& request);

// A question with the answers "Да", "Нет" and "Отмена" ("Отмена" also when the box is
// closed otherwise).
enum class Answer { Yes, No, Cancel };

struct Question {
    QString title;
    QString text;
};

Answer askYesNoCancel(QWidget* parent, const Question& question);

// The width, in logical pixels, a window's title bar needs for `title`: desktops set the
// title in bold type (up to 11 points) beside the window's icon and up to three buttons.
int titleBarWidth(const QString& title);
// Widens a message box to its title bar's width. Qt widens a box only for its title in the
// application's regular type and 50 pixels more, so a box with a short text had its title
// cut by the desktop ("Расчёт…го вала"). Every box here goes through it.
void keepTitleWhole(QMessageBox& box);

// Test seam: while set, these answer instead of the modal dialogs.
struct Responder {
    std::function<void(const ShownMessage&)> onMessage;
    std::function<QString(const FileRequest&)> onFile;
    std::function<Answer(const Question&)> onQuestion;
};
void setResponder(Responder responder);
void clearResponder();

} // namespace cardan::dialogs

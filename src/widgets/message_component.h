// The message component each window owns (Message_Glav, Message_KPP, ...): an information
// box, or an error box where a window's checks ask for it, with one "Yes" button.
// No message asks a question; the answer is never used.
#pragma once

#include <QString>

class QWidget;

namespace cardan {

class MessageComponent {
  public:
    // `owner` is the window the box is centred over.
    explicit MessageComponent(QWidget* owner) : owner_(owner) {}

    void showInformation(const QString& text) const;
    void showError(const QString& text) const;

  private:
    QWidget* owner_;
};

} // namespace cardan

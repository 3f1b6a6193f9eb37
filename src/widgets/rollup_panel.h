// A panel with its own caption bar carrying a roll-up and a close button (the scheme
// panel of the main window): rolled up it shows only the caption bar; closing hides it.
// Neither moved nor resized by the user.
#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace cardan {

class RollUpPanel : public QFrame {
    Q_OBJECT
  public:
    RollUpPanel(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // Where the panel's content goes, below the caption bar.
    QWidget* body() const { return body_; }
    bool isRolledUp() const { return rolledUp_; }
    void setRolledUp(bool rolledUp);

    QToolButton* rollUpButton() const { return rollUp_; }
    QToolButton* closeButton() const { return close_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* captionBar_;
    QLabel* caption_;
    QToolButton* rollUp_;
    QToolButton* close_;
    QWidget* body_;
    bool rolledUp_ = false;
    int unrolledHeight_ = 0;
};

} // namespace cardan

// The two scheme windows of the supplementary window: Form_Shema_koordinat with the scheme of
// the Z calculation and Form_Shema_n_kritich with the scheme of the critical speed. Each is a
// fixed frame filled by its picture, shown without blocking, one window however often its
// button is pressed.
#pragma once

#include <QWidget>

namespace cardan {

class DrawnPicture;

class SchemeWindow : public QWidget {
    Q_OBJECT
  public:
    // Takes `picture` as its one child, filling the window.
    SchemeWindow(const QString& objectName, const QString& caption, const QSize& clientSize,
                 DrawnPicture* picture, QWidget* parent = nullptr);

    DrawnPicture* picture() const { return picture_; }

    // Shown non-modally in front; the window that asked stays usable.
    void showInFront();

  private:
    DrawnPicture* picture_;
};

// Form_Shema_koordinat: "Окно схемы расчёта координат", 956 × 639.
SchemeWindow* makeCoordinateSchemeWindow();
// Form_Shema_n_kritich: "Окно схемы критической частоты", 743 × 516.
SchemeWindow* makeCriticalSpeedSchemeWindow();

} // namespace cardan

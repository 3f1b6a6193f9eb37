// The splash window Form_Zastavka: a borderless picture with the program's name, shown for
// three seconds at start. It is the application's main window: closing it ends the program.
#pragma once

#include <QWidget>

class QTimer;

namespace cardan {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);

    static constexpr int kShownMs = 3000;

    // Timer1: maximises the main window and hides the splash (hidden, not closed, since
    // closing it would end the program).
    void Timer1Timer();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTimer* Timer1;
};

extern SplashWindow* Form_Zastavka;

} // namespace cardan

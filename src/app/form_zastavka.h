// The splash window Form_Zastavka: a borderless picture with the program's name, shown for
// three seconds at start. It is the application's main window: closing it ends the program.
#pragma once

#include <QPointer>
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
    // The main window the splash hands over to; it hands itself over when it is made.
    void handOverTo(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTimer* Timer1;
    QPointer<QWidget> mainWindow_;
};

} // namespace cardan

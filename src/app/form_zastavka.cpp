// Splash window: the logo stretched over the client area, the red name label, and the one
// tick of Timer1 that hands over to the maximised main window.
#include "form_zastavka.h"

#include "app_resources.h"
#include "svg_picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace cardan {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Timer1(new QTimer(this)) {
    initAppResources();
    setObjectName(QStringLiteral("Form_Zastavka"));
    // Fixed before centring, because the move below uses rect().center().
    setFixedSize(448, 322);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* picture = new SvgPicture(QStringLiteral(":/cardan/app/splash.svg"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The picture fills the whole 448 by 322 client area; the label, made after it, is drawn above
    // it.
    picture->setGeometry(rect());

    auto* name = new QLabel(QStringLiteral("Расчёты подбора карданного вала v.18.0"), this);
    name->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(19);
    name->setFont(font);
    // A transparent background lets the logo show around the letters.
    name->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    name->move(16, 285);
    // Sized after the font is set, so the label fits the 19-pixel text.
    name->adjustSize();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShownMs);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1Timer);
    Timer1->start();
}

// Through the QPointer, a main window never handed over or already destroyed is skipped; the
// splash hides either way.
void SplashWindow::Timer1Timer() {
    if (mainWindow_)
        mainWindow_->showMaximized();
    Timer1->stop();
    hide();
}

// Hiding in Timer1Timer sends no close event, so only a real close of the splash ends the
// application.
void SplashWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

} // namespace cardan

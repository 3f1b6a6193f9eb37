// Start-up of the program and the last-resort error box of the message loop.
#include "application.h"

#include "catalogue_windows/form_inf_podveska.h"
#include "catalogue_windows/form_kpp.h"
#include "catalogue_windows/form_most.h"
#include "catalogue_windows/form_vilki_flancy.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "document/layout_document.h"
#include "form_glavn.h"
#include "form_kinematika.h"
#include "form_o_prilojenii.h"
#include "form_zastavka.h"
#include "shaft_search/windows/form_search_kard_val.h"
#include "supplementary/windows/form_rashetov.h"
#include "supplementary/windows/scheme_windows.h"
#include "widgets/dialogs.h"
#include "widgets/theme.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <filesystem>

namespace cardan {

namespace {

// Makes the windows behind the splash as soon as the main window has been painted (the
// next turn of the message loop, so that its picture is on the screen first), or at once
// when the engineer reaches for the program before that, so that every input finds the
// program whole. Lives until it has made them; the main window owns it.
class RemainingWindowsMaker : public QObject {
  public:
    RemainingWindowsMaker(ProgramWindows& program, QObject* parent)
        : QObject(parent), program_(program) {
        qApp->installEventFilter(this);
        // Without a painted main window (no screen to show it on) they come a moment later.
        QTimer::singleShot(kLatestMs, this, &RemainingWindowsMaker::make);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == &program_.main() && !scheduled_) {
                scheduled_ = true;
                QTimer::singleShot(0, this, &RemainingWindowsMaker::make);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            make();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    static constexpr int kLatestMs = 1000;

    void make() {
        qApp->removeEventFilter(this);
        program_.makeRemainingWindows();
        deleteLater();
    }

    ProgramWindows& program_;
    bool scheduled_ = false;
};

QString translationsFolder() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

void enableHighDpiScaling() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Always on in Qt 6.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        dialogs::showError(activeWindow(), QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs::showError(activeWindow(), QStringLiteral("Непредвиденная ошибка."));
    }
    return false;
}

ProgramWindows::ProgramWindows()
    : document_(std::make_unique<LayoutDocument>(std::filesystem::current_path())),
      splash_(std::make_unique<SplashWindow>()),
      main_(std::make_unique<MainWindow>(*document_, splash_.get())) {}

void ProgramWindows::makeRemainingWindows() {
    if (remainingMade_)
        return;
    remainingMade_ = true;
    coordinates_ = std::make_unique<CoordinateWindow>(*document_);
    powerUnit_ = std::make_unique<PowerUnitWindow>(*document_);
    axle_ = std::make_unique<AxleWindow>(*document_);
    forkFlanges_ = std::make_unique<ForkFlangeWindow>(*document_);
    supplementary_ = std::make_unique<SupplementaryWindow>();
    coordinateScheme_.reset(makeCoordinateSchemeWindow());
    criticalSpeedScheme_.reset(makeCriticalSpeedSchemeWindow());
    shaftSearch_ = std::make_unique<ShaftSearchWindow>(*document_);
    about_ = std::make_unique<AboutWindow>();
    suspension_ = std::make_unique<SuspensionWindow>(document_->catalogue());
    kinematics_ = std::make_unique<KinematicsWindow>(*document_);

    main_->attachWindow(MainWindow::WindowCommand::Coordinates, coordinates_.get());
    main_->attachWindow(MainWindow::WindowCommand::PowerUnit, powerUnit_.get());
    main_->attachWindow(MainWindow::WindowCommand::Axle, axle_.get());
    main_->attachWindow(MainWindow::WindowCommand::ForkFlanges, forkFlanges_.get());
    main_->attachWindow(MainWindow::WindowCommand::Supplementary, supplementary_.get());
    supplementary_->setSchemeWindows(coordinateScheme_.get(), criticalSpeedScheme_.get());
    main_->attachSearchWindow(shaftSearch_.get(),
                              [search = shaftSearch_.get()](double lminMm, double lmaxMm) {
                                  search->setLengthBounds(lminMm, lmaxMm);
                              });
    main_->attachWindow(MainWindow::WindowCommand::About, about_.get());
    main_->attachWindow(MainWindow::WindowCommand::Kinematics, kinematics_.get());
    axle_->setSuspensionWindow(suspension_.get());
}

ProgramWindows::~ProgramWindows() {
    if (powerUnit_)
        powerUnit_->stopTimers();
    kinematics_.reset();
    about_.reset();
    suspension_.reset();
    shaftSearch_.reset();
    criticalSpeedScheme_.reset();
    coordinateScheme_.reset();
    supplementary_.reset();
    forkFlanges_.reset();
    axle_.reset();
    powerUnit_.reset();
    coordinates_.reset();
    main_.reset();
    splash_.reset();
    document_.reset();
}

ProgramWindows& startUp() {
    applyBlueTheme(*qApp);
    // Qt's own texts (the file dialogs, the editing menus of the fields) in Russian, as the
    // rest of the interface.
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), translationsFolder()))
        QCoreApplication::installTranslator(qtTexts);
    initAppResources();
    // The splash ends the program when it closes, not the last window.
    qApp->setQuitOnLastWindowClosed(false);

    // Every window lives until the program ends and is released then, before the
    // application goes.
    auto* program = new ProgramWindows;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [program]() mutable {
        delete program;
        program = nullptr;
    });

    program->main().showMaximized();
    program->splash().show();
    program->splash().raise();
    new RemainingWindowsMaker(*program, &program->main());
    return *program;
}

} // namespace cardan

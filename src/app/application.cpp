// Start-up of the program and the last-resort error box of the message loop.
#include "application.h"

#include "catalogue/windows/form_inf_podveska.h"
#include "catalogue/windows/form_kpp.h"
#include "catalogue/windows/form_most.h"
#include "catalogue/windows/form_vilki_flancy.h"
#include "catalogue/windows/form_vvod_coordinat.h"
#include "form_glavn.h"
#include "form_o_prilojenii.h"
#include "form_zastavka.h"
#include "shaft_search/windows/form_search_kard_val.h"
#include "supplementary/windows/form_rashetov.h"
#include "supplementary/windows/scheme_windows.h"
#include "widgets/dialogs.h"
#include "widgets/theme.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

static void initAppResourcesOnce() {
    Q_INIT_RESOURCE(app);
}

namespace cardan {

namespace {

// The windows are designed in Tahoma and, in the about window, Trebuchet MS. Where these are
// missing, faces of about their width stand in, so captions and lines fit as designed: the
// condensed DejaVu for Tahoma, and PT Sans, a face drawn for Cyrillic of about Trebuchet's
// width, for Trebuchet MS (the wide default face runs the about text off its field).
void installFontSubstitutions() {
    static const bool installed = [] {
        QFont::insertSubstitutions(
            QStringLiteral("Tahoma"),
            {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(
            QStringLiteral("Trebuchet MS"),
            {QStringLiteral("PT Sans"), QStringLiteral("DejaVu Sans Condensed")});
        return true;
    }();
    Q_UNUSED(installed);
}

QString translationsFolder() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

void initAppResources() {
    initAppResourcesOnce();
    installFontSubstitutions();
}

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

void startUp() {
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

    // Creation order of the windows: Form_Zastavka, Form_Glavn, Form_vvod_coordinat, Form_KPP,
    // Form_Most, Form_vilki_flancy, Form_Rashetov, Form_Shema_koordinat, Form_Shema_n_kritich,
    // Form_Search_Kard_val, Form_o_prilojenii, Form_Inf_Podveska.
    Form_Zastavka = new SplashWindow;
    Form_Glavn = new MainWindow; // reads the program directory
    Form_vvod_coordinat = new CoordinateWindow(Form_Glavn->workspace());
    Form_Glavn->attachWindow(MainWindow::WindowCommand::Coordinates, Form_vvod_coordinat);
    Form_KPP = new PowerUnitWindow(Form_Glavn->workspace());
    Form_Glavn->attachWindow(MainWindow::WindowCommand::PowerUnit, Form_KPP);
    Form_Most = new AxleWindow(Form_Glavn->workspace());
    Form_Glavn->attachWindow(MainWindow::WindowCommand::Axle, Form_Most);
    Form_vilki_flancy = new ForkFlangeWindow(Form_Glavn->workspace());
    Form_Glavn->attachWindow(MainWindow::WindowCommand::ForkFlanges, Form_vilki_flancy);
    // The one shaft run, whichever window starts it.
    Form_Glavn->workspace().runShaftCalculation = [] {
        return Form_vilki_flancy && Form_vilki_flancy->runShaft();
    };
    Form_Rashetov = new SupplementaryWindow;
    Form_Glavn->attachWindow(MainWindow::WindowCommand::Supplementary, Form_Rashetov);
    Form_Shema_koordinat = makeCoordinateSchemeWindow();
    Form_Shema_n_kritich = makeCriticalSpeedSchemeWindow();
    Form_Rashetov->setSchemeWindows(Form_Shema_koordinat, Form_Shema_n_kritich);
    Form_Search_Kard_val = new ShaftSearchWindow(Form_Glavn->workspace());
    Form_Glavn->attachSearchWindow(Form_Search_Kard_val, [](double lminMm, double lmaxMm) {
        if (Form_Search_Kard_val)
            Form_Search_Kard_val->setLengthBounds(lminMm, lmaxMm);
    });
    Form_o_prilojenii = new AboutWindow;
    Form_Inf_Podveska = new SuspensionWindow(Form_Glavn->catalogue());
    Form_Most->setSuspensionWindow(Form_Inf_Podveska);

    // Every window lives until the program ends and is released then: first the windows
    // that work on the main window's layout, scene and catalogue (their timers stopped
    // before anything goes), then the main window with its 3D view and drawing context,
    // before the application goes.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        if (Form_KPP)
            Form_KPP->stopTimers();
        delete Form_o_prilojenii;
        Form_o_prilojenii = nullptr;
        delete Form_Inf_Podveska;
        Form_Inf_Podveska = nullptr;
        delete Form_Search_Kard_val;
        Form_Search_Kard_val = nullptr;
        delete Form_Shema_n_kritich;
        Form_Shema_n_kritich = nullptr;
        delete Form_Shema_koordinat;
        Form_Shema_koordinat = nullptr;
        delete Form_Rashetov;
        Form_Rashetov = nullptr;
        delete Form_vilki_flancy;
        Form_vilki_flancy = nullptr;
        delete Form_Most;
        Form_Most = nullptr;
        delete Form_KPP;
        Form_KPP = nullptr;
        delete Form_vvod_coordinat;
        Form_vvod_coordinat = nullptr;
        delete Form_Glavn;
        delete Form_Zastavka;
        Form_Zastavka = nullptr;
    });

    Form_Glavn->showMaximized();
    Form_Zastavka->show();
    Form_Zastavka->raise();
}

} // namespace cardan

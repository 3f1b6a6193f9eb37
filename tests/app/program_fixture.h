// The program as start-up assembles it over a prepared program directory with the sample
// catalogue, connected, and the engineer's first road through every window to a shaft.
#pragma once

#include "app/form_glavn.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_windows/form_inf_podveska.h"
#include "catalogue_windows/form_kpp.h"
#include "catalogue_windows/form_most.h"
#include "catalogue_windows/form_vilki_flancy.h"
#include "catalogue_windows/form_vvod_coordinat.h"
#include "document/layout_document.h"
#include "find_control.h"
#include "install/program_dir.h"
#include "program_dir_fixture.h"
#include "widgets/numeric_field.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

namespace cardan::fixtures {

// The program as start-up assembles it, over a prepared program directory.
struct Program {
    // Declared first, so it is built first and makes the temporary directory current before
    // start() reads current_path(); it is destroyed last, after every window is gone.
    ProgramDir dir;
    std::unique_ptr<LayoutDocument> document;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<CoordinateWindow> coordinates;
    std::unique_ptr<PowerUnitWindow> powerUnit;
    std::unique_ptr<AxleWindow> axle;
    std::unique_ptr<ForkFlangeWindow> forks;
    std::unique_ptr<SuspensionWindow> suspension;

    bool start() {
        // A failed preparation ends start() before any window exists, so the destructor's resets
        // then act on empty pointers.
        const install::PrepareReport prepared = install::prepareProgramDir(dir.path());
        if (!prepared.ok)
            return false;
        // current_path() is the temporary directory here, made current by dir's constructor.
        document = std::make_unique<LayoutDocument>(std::filesystem::current_path());
        main = std::make_unique<MainWindow>(*document);
        coordinates = std::make_unique<CoordinateWindow>(*document);
        powerUnit = std::make_unique<PowerUnitWindow>(*document);
        axle = std::make_unique<AxleWindow>(*document);
        forks = std::make_unique<ForkFlangeWindow>(*document);
        // The suspension window is built on the catalogue alone and reached through the axle
        // window; it is not attached to any of the main window's commands.
        suspension = std::make_unique<SuspensionWindow>(document->catalogue());
        axle->setSuspensionWindow(suspension.get());
        main->attachWindow(MainWindow::WindowCommand::Coordinates, coordinates.get());
        main->attachWindow(MainWindow::WindowCommand::PowerUnit, powerUnit.get());
        main->attachWindow(MainWindow::WindowCommand::Axle, axle.get());
        main->attachWindow(MainWindow::WindowCommand::ForkFlanges, forks.get());
        main->show();
        // Connecting is done by a click, as the engineer does it; start() succeeds only when the
        // main window then reports itself connected.
        QTest::mouseClick(child<QPushButton>(*main, QStringLiteral("SpeedButtonПодключиться")),
                          Qt::LeftButton);
        return main->isConnected();
    }
    ~Program() { // the windows go before the main window they work on
        powerUnit.reset();
        coordinates.reset();
        axle.reset();
        forks.reset();
        suspension.reset();
        main.reset();
        document.reset();
    }

    // Looks the action up by object name among the main window's children and triggers it, as
    // choosing the menu item would.
    void menu(const char* command) { child<QAction>(*main, QString::fromUtf8(command))->trigger(); }

    // A row of a grid clicked as the engineer does.
    static void clickRow(catalogue::DatasetGrid* grid, std::string_view field,
                         const std::string& text) {
        // Searches the dataset for the first row whose field text equals text, then clicks the
        // centre of that row's first cell, taking the dataset's row number as the model's; no
        // match aborts the whole test run through qFatal.
        catalogue::Dataset& dataset = grid->dataset();
        const int column = dataset.fieldIndex(field);
        for (int row = 0; row < dataset.recordCount(); ++row)
            if (dataset.text(row, column) == text) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(row, 0)).center());
                return;
            }
        qFatal("no row %s", text.c_str());
    }

    static void type(QWidget& window, const char* selector, const QString& text) {
        auto* combo = child<QComboBox>(window, QString::fromUtf8(selector));
        combo->setFocus();
        // Selecting all first makes the typed letters replace the selector's present text instead
        // of adding to it.
        combo->lineEdit()->selectAll();
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, combo->lineEdit(), Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        // Lets the reactions queued by the typing run before the caller's next step.
        QCoreApplication::processEvents();
    }

    static void typeNumber(QWidget& window, const char* field, const QString& text) {
        auto* edit = child<NumericField>(window, QString::fromUtf8(field));
        edit->setFocus();
        // Selecting all makes the typed number replace the field's value; the callers write
        // decimals with a comma, as the fields show them.
        edit->selectAll();
        QTest::keyClicks(edit, text); // not left: the button that follows takes no focus
    }

    static void click(QWidget& window, const char* button) {
        QTest::mouseClick(child<QPushButton>(window, QString::fromUtf8(button)), Qt::LeftButton);
    }

    // The first leg: every window once, as the engineer goes from the catalogue to a shaft.
    void driveToAShaft() {
        menu("N_koordinaty");
        clickRow(child<catalogue::DatasetGrid>(*coordinates, QStringLiteral("DBGrid1")),
                 "Obozn_koordin", "Автобус 12 м, АКП");
        coordinates->close();

        menu("N_KPP");
        click(*powerUnit, "SpeedButton5");
        type(*powerUnit, "ComboBox_KPP", QStringLiteral("АКП-6Г-200"));
        type(*powerUnit, "ComboBox_PerehSAE", QStringLiteral("ПП-SAE1-SAE1-60"));
        type(*powerUnit, "ComboBox_Induk", QStringLiteral("ИНД-240-50"));
        click(*powerUnit, "SpeedButton3");

        menu("N_Most");
        type(*axle, "ComboBox_most", QStringLiteral("МВП-10-01"));
        // NE_proboy and NE_otboy are typed without being left; the apply click that follows takes
        // no focus, so they still count as typed.
        typeNumber(*axle, "NE_proboy", QStringLiteral("70"));
        typeNumber(*axle, "NE_otboy", QStringLiteral("90,5"));
        click(*axle, "SpeedButton_primen_most");

        menu("N_vil_flan");
        auto* choice =
            child<catalogue::DatasetGrid>(*forks, QStringLiteral("DBGrid_vybor_vil_flan_KPP"));
        // One grid serves both ends: a row is chosen and sent with SpeedButton_na_KPP, then
        // another row is chosen and sent with SpeedButton_na_most, before SpeedButton_Primenit_VF.
        clickRow(choice, "T_vil_flan", "T-180");
        click(*forks, "SpeedButton_na_KPP");
        clickRow(choice, "T_vil_flan", "Т-200");
        click(*forks, "SpeedButton_na_most");
        click(*forks, "SpeedButton_Primenit_VF");
    }
};

} // namespace cardan::fixtures

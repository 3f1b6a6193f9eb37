// Main window: the layout file (save, open, the question on closing a changed layout), the
// layout report, and the suspension sweep window it shows.
#include "form_glavn.h"
#include "form_hod_podveski.h"
#include "layout_report/layout_report.h"
#include "settings/settings_file.h"
#include "view3d/scene_view.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace cardan {

namespace {

// Named filter for the layout file dialogs; the .json suffix is also passed on its own as the
// default suffix wherever this filter is used.
const QString kLayoutFilter = QStringLiteral("Компоновка карданного вала (*.json)");
// Two filters joined by ";;", the separator Qt file dialogs use. The default suffix "pdf" is
// passed separately in N_save_reportClick, so a name typed without an extension becomes a PDF.
const QString kReportFilter = QStringLiteral("Документ PDF (*.pdf);;Документ Word (*.docx)");

} // namespace

// "[*]" is where the desktop shows its mark of unsaved changes (windowModified).
void MainWindow::showLayoutFileInTitle() {
    // Example on Windows: a layout file C:/work/a.json gives "Окно главное — a.json[*] (C:\work)";
    // a layout without a file gives "Окно главное[*]".
    const QString title = QStringLiteral("Окно главное");
    const QString& file = document_.layoutFile();
    setWindowTitle(file.isEmpty() ? title + QStringLiteral("[*]")
                                  : title + QStringLiteral(" — ") + QFileInfo(file).fileName() +
                                        QStringLiteral("[*] (") +
                                        QDir::toNativeSeparators(QFileInfo(file).absolutePath()) +
                                        QLatin1Char(')'));
}

// The folder of the last layout saved or opened, kept between runs of the program; the
// user's documents at first.
QString MainWindow::layoutFolder() const {
    // The setting is read again on every call, so a folder remembered by rememberLayoutFolder
    // applies to the next dialog straight away.
    const QString remembered =
        QString::fromStdString(settings::readSetting(programDir(), settings::kLayoutFolder));
    // A remembered folder that has since been deleted or renamed is ignored rather than handed to
    // the dialog.
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    // Fallbacks in order: the user's documents folder if the platform reports one and it exists,
    // otherwise the program directory.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists()
               ? documents
               : QString::fromStdString(programDir().string());
}

// Stores the absolute folder of the given file, not the file itself; only successful saves and
// opens call this.
void MainWindow::rememberLayoutFolder(const QString& file) {
    // Only a convenience: a folder that cannot be remembered is asked for again next time.
    (void)settings::writeSettings(
        programDir() / program_directory::kProgramSettingsFile,
        {{settings::kLayoutFolder, QFileInfo(file).absolutePath().toStdString()}});
}

// The results question belongs to the callers (N_save_layoutClick, N_save_layout_asClick); this
// only writes. On failure the folder is not remembered and false is returned after the error is
// shown with the native path and the document's message.
bool MainWindow::saveLayoutTo(const QString& path) {
    const Outcome saved = document_.saveLayout(path);
    if (!saved.isDone()) {
        Message_Glav.showError(
            QStringLiteral("Компоновка не сохранена:\n%1\n%2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(saved.message)));
        return false;
    }
    rememberLayoutFolder(path);
    return true;
}

// Only "Yes" lets the save go on; "No" and "Cancel" both stop it. When the results are current,
// nothing is asked.
bool MainWindow::maySaveWithoutResults() {
    if (!document_.resultsOutOfDate())
        return true;
    // The file keeps the inputs only; opening it runs the shaft from them, so what reopens
    // is not the panel shown now.
    return dialogs::askYesNoCancel(
               this, {dialogs::applicationTitle(),
                      QStringLiteral("Результаты расчёта не соответствуют исходным данным.\n"
                                     "Сохранить исходные данные без результатов?\n"
                                     "(«Нет» или «Отмена» — не сохранять; результаты "
                                     "получите, выполнив расчёт.)")}) == dialogs::Answer::Yes;
}

// With no file yet, the save-as path runs instead and asks the results question itself, so the
// early return keeps it from being asked twice.
void MainWindow::N_save_layoutClick() {
    if (layoutFile().isEmpty()) {
        N_save_layout_asClick();
        return;
    }
    if (maySaveWithoutResults())
        saveLayoutTo(layoutFile());
}

// The results question comes before the file dialog, so a refusal never opens the dialog.
void MainWindow::N_save_layout_asClick() {
    if (!maySaveWithoutResults())
        return;
    // With a file, the dialog starts on that file so it is preselected; otherwise it starts in the
    // remembered folder.
    const QString start = layoutFile().isEmpty() ? layoutFolder() : layoutFile();
    const QString file =
        dialogs::askFile(this, {dialogs::FileMode::Save, QStringLiteral("Сохранение компоновки"),
                                start, kLayoutFilter, QStringLiteral("json")});
    // An empty name means the dialog was cancelled, and nothing is written.
    if (!file.isEmpty())
        saveLayoutTo(file);
}

// The report fault is checked here as well as in N_save_reportClick, because this public method
// can be called on its own with a path.
bool MainWindow::saveReportTo(const QString& path) {
    if (const Outcome fault = reportFault(layout()); !fault.isDone()) {
        Message_Glav.showError(QString::fromStdString(fault.message));
        return false;
    }
    // A layout never saved gives an empty file name in the report, not a path.
    ReportSources sources;
    sources.layoutFileName =
        layoutFile().isEmpty() ? QString() : QFileInfo(layoutFile()).fileName();
    sources.notes = document_.notes();
    sources.kinematics = document_.kinematicsStudy();
    sources.date = QDate::currentDate();
    // Drawn anew off screen at the print's resolution, the view's framing kept.
    sources.viewPicture = sceneView().renderToImage(
        QSize(kViewPictureWidthPx, kViewPictureHeightPx), kViewPicturePixelRatio);
    // The report model is built in full before anything is written, so a write failure leaves only
    // the message and false.
    const Outcome written = writeLayoutReport(buildLayoutReport(layout(), sources), path);
    if (!written.isDone()) {
        Message_Glav.showError(
            QStringLiteral("Отчёт не сохранён:\n%1\n%2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(written.message)));
        return false;
    }
    // Success is reported too, with the native path, so the user sees where the file went.
    Message_Glav.showInformation(
        QStringLiteral("Отчёт сохранён:\n%1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Checks run in order: report fault, then out-of-date results, then the file dialog. Either
// refusal stops before the dialog opens.
void MainWindow::N_save_reportClick() {
    if (const Outcome fault = reportFault(layout()); !fault.isDone()) {
        Message_Glav.showError(QString::fromStdString(fault.message));
        return;
    }
    // A review reads the report as the layout's own: never figures of other inputs.
    if (document_.resultsOutOfDate()) {
        Message_Glav.showError(QStringLiteral("Результаты не соответствуют исходным данным — "
                                              "выполните расчёт, затем сохраните отчёт."));
        return;
    }
    // The report folder proposed is the layout file's folder, else the remembered one. Saving a
    // report never changes the remembered folder.
    const QString folder =
        layoutFile().isEmpty() ? layoutFolder() : QFileInfo(layoutFile()).absolutePath();
    // The proposed name comes from the layout and today's date and is joined onto the folder, so
    // the dialog opens with both filled in.
    const QString proposed =
        QDir(folder).filePath(proposedReportFileName(layout(), QDate::currentDate()));
    const QString file = dialogs::askFile(this, {dialogs::FileMode::Save,
                                                 QStringLiteral("Сохранение отчёта по компоновке"),
                                                 proposed, kReportFilter, QStringLiteral("pdf")});
    if (!file.isEmpty())
        saveReportTo(file);
}

// On failure only the error is shown, and the document is left to the openLayout call. On success
// the folder is remembered, and any notices from opening are shown together in one message, one
// per line.
bool MainWindow::openLayoutFrom(const QString& path) {
    const LayoutOpening opened = document_.openLayout(path);
    if (!opened.outcome.isDone()) {
        Message_Glav.showError(QStringLiteral("Компоновка не открыта:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(path),
                                        QString::fromStdString(opened.outcome.message)));
        return false;
    }
    rememberLayoutFolder(path);
    // No notices, no message: a clean open is silent.
    if (!opened.notices.empty()) {
        QStringList lines;
        for (const std::string& notice : opened.notices)
            lines << QString::fromStdString(notice);
        Message_Glav.showInformation(lines.join(QLatin1Char('\n')));
    }
    return true;
}

// Returns true at once for an unchanged layout, so opening or closing asks nothing then.
bool MainWindow::mayLeaveLayout() {
    if (!layoutChangedSinceSaved())
        return true;
    switch (dialogs::askYesNoCancel(
        this, {dialogs::applicationTitle(), QStringLiteral("Сохранить изменения в компоновке?")})) {
    case dialogs::Answer::Yes:
        // Into the file it came from; a layout never saved asks for one. Cancelled or
        // failed, the layout stays.
        N_save_layoutClick();
        // The save handler returns nothing, so success is read back from the changed flag. A
        // cancelled file dialog, a refused save without results, or a failed write all leave the
        // flag set and give false.
        return !layoutChangedSinceSaved();
    case dialogs::Answer::No:
        return true;
    case dialogs::Answer::Cancel:
        // Cancel falls out of the switch to the final false, as would any other answer.
        break;
    }
    return false;
}

// The leave question comes before the file dialog. If the user answers "No" and then cancels the
// dialog, the current layout stays loaded, still changed.
void MainWindow::N_open_layoutClick() {
    if (!mayLeaveLayout())
        return;
    const QString file =
        dialogs::askFile(this, {dialogs::FileMode::Open, QStringLiteral("Открытие компоновки"),
                                layoutFolder(), kLayoutFilter, QStringLiteral("json")});
    if (!file.isEmpty())
        openLayoutFrom(file);
}

// --- The suspension sweep ----------------------------------------------------------------

void MainWindow::N_Hod_podveskiClick() {
    // Created on first use with the main window as its Qt parent, which owns and deletes it.
    if (!sweepWindow_) {
        sweepWindow_ = new SuspensionSweepWindow(this);
        // The Window flag makes the child a separate top-level window instead of a widget drawn
        // inside the main window.
        sweepWindow_->setWindowFlag(Qt::Window);
    }
    // The contents are refreshed on every click, even when the window is already showing.
    sweepWindow_->showSweep(layout());
    sweepWindow_->setResultsOutOfDate(document_.resultsOutOfDate());
    // Centred only when hidden, so a window the user has moved keeps its place.
    if (!sweepWindow_->isVisible())
        sweepWindow_->showCentredOver(*this);
    showWindow(sweepWindow_);
}

void MainWindow::refreshSweep() {
    // "Computed" means the verdict label no longer holds its before-the-first-run text, the same
    // text the results panel starts with.
    const bool computed = layout().results.StaticText_v_norme != kVerdictBeforeFirstRun;
    N_Hod_podveski->setEnabled(computed);
    // A hidden window is left alone; N_Hod_podveskiClick refreshes it when it is next shown. A
    // visible one is redrawn, or hidden again if the layout has gone back to uncomputed.
    if (sweepWindow_ && sweepWindow_->isVisible()) {
        if (computed) {
            sweepWindow_->showSweep(layout());
            sweepWindow_->setResultsOutOfDate(document_.resultsOutOfDate());
        } else
            sweepWindow_->hide();
    }
}

} // namespace cardan

// Main window: the layout file (save, open, the question on closing a changed layout) and
// the suspension sweep window it shows.
#include "catalogue/windows/power_unit_apply.h"
#include "form_glavn.h"
#include "form_hod_podveski.h"
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_json.h"
#include "widgets/dialogs.h"
#include "widgets/outcome_report.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace cardan {

namespace {

const QString kLayoutFilter = QStringLiteral("Компоновка карданного вала (*.json)");

// A layout file is a few kilobytes; anything far larger is not one, and is not read whole.
constexpr qint64 kLargestLayoutFile = 16 * 1024 * 1024;

QString settingsFile(const std::filesystem::path& programDir) {
    return QString::fromStdString((programDir / "Data" / "cardan-shaft.ini").string());
}

const QString kFolderKey = QStringLiteral("layout/folder");

} // namespace

LayoutFile MainWindow::currentLayoutFile() const {
    LayoutFile file;
    file.layout = layout_;
    file.layout.rezult = Rezult_rash{}; // a run computes them again
    file.layout.rezult.RadioGroup_shema = layout_.rezult.RadioGroup_shema;
    if (workspace_.powerUnitRows) {
        const PowerUnitRows rows = workspace_.powerUnitRows();
        file.adapter = rows.adapter;
        file.inductor = rows.inductor;
    }
    file.notes = Memo_Primech->toPlainText().toStdString();
    return file;
}

// The file's text, or the reason it cannot be written: either way what is compared.
std::string MainWindow::currentLayoutText() const {
    std::string text;
    if (const Outcome written = writeLayoutFile(currentLayoutFile(), text); !written.isDone())
        return "\n" + written.message;
    return text;
}

bool MainWindow::layoutChangedSinceSaved() const {
    return currentLayoutText() != savedLayoutText_;
}

void MainWindow::markLayoutSaved(const QString& file) {
    savedLayoutText_ = currentLayoutText();
    layoutFile_ = file;
    showLayoutFileInTitle();
}

void MainWindow::showLayoutFileInTitle() {
    const QString title = QStringLiteral("Окно главное");
    setWindowTitle(layoutFile_.isEmpty()
                       ? title
                       : title + QStringLiteral(" — ") + QFileInfo(layoutFile_).fileName() +
                             QStringLiteral(" (") +
                             QDir::toNativeSeparators(QFileInfo(layoutFile_).absolutePath()) +
                             QLatin1Char(')'));
}

// The folder of the last layout saved or opened, kept between runs of the program; the
// user's documents at first.
QString MainWindow::layoutFolder() const {
    const QSettings settings(settingsFile(programDir_), QSettings::IniFormat);
    const QString remembered = settings.value(kFolderKey).toString();
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists()
               ? documents
               : QString::fromStdString(programDir_.string());
}

bool MainWindow::saveLayoutTo(const QString& path) {
    const auto refuse = [this, &path](const QString& why) {
        Message_Glav.showError(QStringLiteral("Компоновка не сохранена:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(path), why));
        return false;
    };
    std::string text;
    if (const Outcome written = writeLayoutFile(currentLayoutFile(), text); !written.isDone())
        return refuse(QString::fromStdString(written.message));
    // Written beside the old file and renamed over it: a failure leaves the old one whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return refuse(out.errorString());
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        out.cancelWriting();
        return refuse(out.errorString());
    }
    if (!out.commit())
        return refuse(out.errorString());
    QSettings(settingsFile(programDir_), QSettings::IniFormat)
        .setValue(kFolderKey, QFileInfo(path).absolutePath());
    markLayoutSaved(QFileInfo(path).absoluteFilePath());
    return true;
}

void MainWindow::N_save_layoutClick() {
    const QString start = layoutFile_.isEmpty() ? layoutFolder() : layoutFile_;
    const QString file = dialogs::askFile(
        this, {dialogs::FileMode::Save, QStringLiteral("Сохранение компоновки"), start,
               kLayoutFilter, QStringLiteral("json")});
    if (!file.isEmpty())
        saveLayoutTo(file);
}

bool MainWindow::openLayoutFrom(const QString& path) {
    const auto refuse = [this, &path](const QString& why) {
        Message_Glav.showError(QStringLiteral("Компоновка не открыта:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(path), why));
        return false;
    };
    QFile in(path);
    if (QFileInfo(path).isDir())
        return refuse(QStringLiteral("Это папка, а не файл компоновки."));
    if (!in.open(QIODevice::ReadOnly))
        return refuse(in.errorString());
    if (in.size() > kLargestLayoutFile)
        return refuse(QStringLiteral("Файл слишком велик для файла компоновки."));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return refuse(in.errorString());
    LayoutFile read;
    if (const Outcome opened =
            readLayoutFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), read);
        !opened.isDone())
        return refuse(QString::fromStdString(opened.message));

    // From here the file is the layout: every window shows its values, the units are
    // placed as the apply buttons place them, and the shaft is calculated.
    layout_ = read.layout;
    for (const auto& show : workspace_.showWorkingValues)
        show();
    if (workspace_.setPowerUnitRows)
        workspace_.setPowerUnitRows({read.adapter, read.inductor});
    Memo_Primech->setPlainText(QString::fromStdString(read.notes));

    QStringList failures;
    const PowerUnitApply placed = applyPowerUnit(
        layout_, scene_, catalogue_, programDir_,
        {layout_.kpp.ComboBox_KPP, read.adapter, read.inductor});
    if (placed.result == PowerUnitApply::Result::ModelFailed)
        failures << QString::fromStdString(placed.message);
    if (const Outcome axle = applyAxle(layout_, scene_, programDir_); !axle.isDone())
        failures << QString::fromStdString(axle.message);
    restoreMainWindowInputs(read, layout_);
    refreshPanels();
    if (workspace_.runShaftCalculation) {
        workspace_.runShaftCalculation();
    } else {
        reportOutcome(this, Message_Glav, runShaftCalculation(layout_, scene_, programDir_));
    }
    refreshPanels();
    redrawView();

    QSettings(settingsFile(programDir_), QSettings::IniFormat)
        .setValue(kFolderKey, QFileInfo(path).absolutePath());
    markLayoutSaved(QFileInfo(path).absoluteFilePath());
    if (!failures.isEmpty())
        Message_Glav.showInformation(failures.join(QLatin1Char('\n')));
    return true;
}

bool MainWindow::mayLeaveLayout() {
    if (!layoutChangedSinceSaved())
        return true;
    switch (dialogs::askYesNoCancel(
        this, {dialogs::applicationTitle(), QStringLiteral("Сохранить изменения в компоновке?")})) {
    case dialogs::Answer::Yes:
        // Into the file it came from; a layout never saved asks for one. Cancelled or
        // failed, the layout stays.
        if (layoutFile_.isEmpty())
            N_save_layoutClick();
        else
            saveLayoutTo(layoutFile_);
        return !layoutChangedSinceSaved();
    case dialogs::Answer::No:
        return true;
    case dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::N_open_layoutClick() {
    if (!mayLeaveLayout())
        return;
    const QString file = dialogs::askFile(
        this, {dialogs::FileMode::Open, QStringLiteral("Открытие компоновки"), layoutFolder(),
               kLayoutFilter, QStringLiteral("json")});
    if (!file.isEmpty())
        openLayoutFrom(file);
}

// --- The suspension sweep ----------------------------------------------------------------

void MainWindow::N_Hod_podveskiClick() {
    if (!sweepWindow_) {
        sweepWindow_ = new SuspensionSweepWindow(this);
        sweepWindow_->setWindowFlag(Qt::Window);
    }
    sweepWindow_->showSweep(layout_);
    showWindow(sweepWindow_);
}

void MainWindow::refreshSweep() {
    const bool computed = layout_.rezult.StaticText_v_norme != kVerdictBeforeFirstRun;
    N_Hod_podveski->setEnabled(computed);
    if (sweepWindow_ && sweepWindow_->isVisible()) {
        if (computed)
            sweepWindow_->showSweep(layout_);
        else
            sweepWindow_->hide();
    }
}

} // namespace cardan

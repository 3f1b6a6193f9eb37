// The layout file through the main window, on the installed models and the sample
// catalogue: saved and opened again in a fresh program the screen is the same layout with
// the same results bit for bit; the saved file runs through cardan-calc; a hand-written
// file of format 1 opens; damaged, foreign and newer files change nothing; the question on
// closing a changed layout; the suspension sweep window over the opened layout; and the
// layout report from the menu.
#include "app/form_hod_podveski.h"
#include "dialog_recorder.h"
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout_json.h"
#include "layout_report/layout_report.h"
#include "program_fixture.h"
#include "record_compare.h"
#include "view3d/scene_view.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

using namespace cardan;
using fixtures::child;
using fixtures::DialogRecorder;
using fixtures::Program;

namespace {

// Returns fixtures::firstDifference as a QString; every check below reads an empty result as "the
// two layouts are equal" and prints any other result as the failure text.
QString differenceOf(const Layout& a, const Layout& b) {
    return QString::fromStdString(fixtures::firstDifference(a, b));
}

// Reads the whole file; a file that cannot be opened gives an empty array, so a later comparison
// with saved bytes fails instead of the test stopping here.
QByteArray contentsOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Writes the bytes as they are, so an empty array leaves an empty file behind. A failed open is
// recorded by QVERIFY and returns from this helper only; the caller's loop goes on.
void write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// What the engineer did beyond the road, before saving.
struct Variant {
    // Used both as the file's base name and as the prefix of a failure message, so each variant
    // gets its own file.
    const char* name;
    // Runs after driveToAShaft and before the save, on the program that saves.
    std::function<void(Program&)> edit;
};

// The first variant changes nothing and is the baseline. The two others change inputs and end with
// a run, so the results written to the file belong to the inputs it holds.
std::vector<Variant> variants() {
    return {
        {"the road as driven", [](Program&) {}},
        {"main window retyped, notes, a transferred shaft",
         [](Program& p) {
             // The main window's travels and reference typed over the applies' copies,
             // then a run with them: bump and rebound angles follow these travels.
             Layout& l = p.main->layout();
             // A fractional travel and a shift of 12.25 give values that must come back bit for
             // bit after the trip through the file.
             l.inputs.NE__proboy = 55.5;
             l.inputs.NE__otboy = 110;
             l.inputs.NE_Y += 12.25;
             // A model name with embedded double quotes has to survive being written as a JSON
             // string and read back.
             l.inputs.Edit_Model = "ЛиАЗ-5292 \"городской\"";
             l.inputs.Edit1 = "Петров П.П.";
             // The transferred shaft is set together with the Edit_Kardan text, so both reach the
             // file and both are compared after opening.
             l.transferredShaft = {true, "КВ-1290", 1220, 1400};
             l.inputs.Edit_Kardan = "КВ-1290   (L= 1220...1400 мм, см. ЛиАЗ ).";
             // The values above were written straight into the layout, bypassing the fields;
             // refreshing brings the windows in line with them before the run.
             p.main->refreshPanels();
             QVERIFY(p.document->runShaft().isDone());
             // The notes are set after the run and hold a line break, so the file has to keep
             // multi-line text; they are compared through the fresh program's widget.
             child<QPlainTextEdit>(*p.main, "Memo_Primech")
                 ->setPlainText(QStringLiteral("Проверить зазор до рамы.\nВторая строка."));
         }},
        {"scheme Z-Z chosen, forks of one size",
         [](Program& p) {
             Layout& l = p.main->layout();
             // The scheme is picked by writing RadioGroup_shema directly rather than through a
             // widget; the run after it makes the results follow the new scheme.
             l.forkFlanges.Edit_vybor_T_vil_most = "T-180";
             l.forkFlanges.NE_vybor_L_vil_flan_most = 100;
             l.results.RadioGroup_shema = kSchemeZZ;
             QVERIFY(p.document->runShaft().isDone());
         }},
    };
}

// Result of one shell command: its exit code and everything it printed.
struct CalcRun {
    // Stays -1 until the command ends, and is also -1 when the child did not exit normally.
    int status = -1;
    std::string out;
};

// Runs the line through the shell with popen; " 2>&1" merges stderr into the captured text, so a
// failed run's message reaches the QVERIFY2 text. Callers put file paths in single quotes because
// the shell parses the line.
CalcRun command(const QString& line) {
    const std::string command = line.toStdString() + " 2>&1";
    CalcRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // Reads in 4096-byte chunks until fread returns 0, appending exactly n bytes each time, since
    // the output need not end in a zero byte.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // WEXITSTATUS is only meaningful when WIFEXITED holds; a child ended by a signal gets -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// CARDAN_CALC is the calculator's path supplied to the build; it is joined to the arguments with a
// single space.
CalcRun calculator(const QString& arguments) {
    return command(QString::fromUtf8(CARDAN_CALC) + QLatin1Char(' ') + arguments);
}

// The power-unit window's adapter and inductor selectors.
QStringList powerUnitRows(Program& p) {
    return {child<QComboBox>(*p.powerUnit, "ComboBox_PerehSAE")->currentText(),
            child<QComboBox>(*p.powerUnit, "ComboBox_Induk")->currentText()};
}

} // namespace

// Each slot starts its own Program so the cases share no window or document state; dialogs are
// caught by a DialogRecorder, whose preset answers stand in for the user.
class LayoutFileWindowTest : public QObject {
    Q_OBJECT

  public:
    // QTEST_MAIN calls initMain before the application object exists, which is when the default
    // surface format must be set for the 3D scene to use it.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void savedAndOpenedInAFreshProgramIsTheSameLayout() {
        QTemporaryDir files;
        // Each variant is saved by one program and opened by another; the only thing that crosses
        // between them is the file.
        for (const Variant& variant : variants()) {
            const QString file = files.filePath(QString::fromUtf8(variant.name) + ".json");
            Layout before;
            QStringList rowsBefore;
            QString notesBefore;
            {
                Program program;
                QVERIFY(program.start());
                DialogRecorder dialogs;
                program.driveToAShaft();
                variant.edit(program);
                QVERIFY2(dialogs.messages.isEmpty(),
                         qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
                // The edits must mark the layout as changed, or the save below would prove nothing
                // about clearing the mark.
                QVERIFY(program.main->layoutChangedSinceSaved());
                // Through the menu, as the engineer saves.
                dialogs.fileAnswer = file;
                program.menu("N_save_layout");
                QCOMPARE(dialogs.fileRequests.size(), 1);
                QCOMPARE(dialogs.fileRequests[0].filter,
                         QStringLiteral("Компоновка карданного вала (*.json)"));
                QVERIFY(QFile::exists(file));
                QVERIFY(!program.main->layoutChangedSinceSaved());
                QVERIFY(program.main->windowTitle().contains(QFileInfo(file).fileName()));
                // The next file dialog opens where the layout was saved.
                dialogs.fileAnswer.clear();
                program.menu("N_open_layout");
                QCOMPARE(dialogs.fileRequests.size(), 2);
                QCOMPARE(dialogs.fileRequests[1].initialFolder, files.path());
                // Copied after the cancelled open, so the reference is what the saving program
                // shows at the end.
                before = program.main->layout();
                rowsBefore = powerUnitRows(program);
                notesBefore = child<QPlainTextEdit>(*program.main, "Memo_Primech")->toPlainText();
            }

            Program fresh;
            QVERIFY(fresh.start());
            DialogRecorder dialogs;
            dialogs.fileAnswer = file;
            fresh.menu("N_open_layout");
            QVERIFY2(dialogs.messages.isEmpty(),
                     qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
            const Layout& shown = fresh.main->layout();
            QVERIFY2(
                differenceOf(shown, before).isEmpty(),
                qPrintable(QString::fromUtf8(variant.name) + ": " + differenceOf(shown, before)));
            QCOMPARE(powerUnitRows(fresh), rowsBefore);
            QCOMPARE(child<QPlainTextEdit>(*fresh.main, "Memo_Primech")->toPlainText(),
                     notesBefore);
            // The windows show the file's values, not what their selectors would choose.
            QCOMPARE(child<NumericField>(*fresh.axle, "NE_proboy")->value(), before.axle.NE_proboy);
            QCOMPARE(child<NumericField>(*fresh.powerUnit, "NE_LL")->value(),
                     before.powerUnit.NE_LL);
            QCOMPARE(child<NumericField>(*fresh.main, "NE__otboy")->value(),
                     before.inputs.NE__otboy);
            QCOMPARE(child<NumericField>(*fresh.main, "NE_be")->value(), before.results.NE_be);
            // Queued selector signals are delivered here; the layout compared afterwards must
            // still be the file's.
            QCoreApplication::processEvents(); // no queued selector choice may change them
            QCOMPARE(differenceOf(fresh.main->layout(), before), QString());
            // A positive face count means the KardKPP model was loaded into the scene after
            // opening, not just the numbers.
            QVERIFY(fresh.main->sceneView().meshFaceCount(ObjectId::KardKPP) > 0);
            QVERIFY(!fresh.main->layoutChangedSinceSaved());
            QVERIFY(fresh.main->windowTitle().contains(QFileInfo(file).fileName()));

            // The calculator reads what the program wrote and computes the same panel.
            const CalcRun run = calculator(QStringLiteral("shaft '%1' --json").arg(file));
            QVERIFY2(run.status == 0, run.out.c_str());
            const nlohmann::json out = nlohmann::json::parse(run.out);
            // fieldTable lists each numeric result field by name with its member pointer; values
            // are compared with == so the calculator must reproduce them exactly.
            for (const auto& [name, member] : fieldTable<Rezult_rash>().numbers)
                QVERIFY2(out["Rezult_rash"][std::string(name)].get<double>() ==
                             before.results.*member,
                         std::string(name).c_str());
        }
    }

    void aHandWrittenFileOfFormatOneOpens() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        // The sample file is opened directly, with no file dialog; opening it must show no message
        // at all.
        QVERIFY(program.main->openLayoutFrom(QStringLiteral(EXAMPLES_DIR "/offsets.json")));
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
        // The expected layout is built outside the window by the same steps the open must perform:
        // read the file, place the power unit into a scene, copy the axle into the main window's
        // inputs, then run the calculation with the program directory.
        LayoutFile file;
        QVERIFY(readLayoutFile(
                    contentsOf(QStringLiteral(EXAMPLES_DIR "/offsets.json")).toStdString(), file)
                    .isDone());
        Layout expected = file.layout;
        Scene scene;
        placePowerUnit(expected, scene);
        copyAxleToMainWindow(expected);
        QVERIFY(runShaftCalculation(expected, scene, program.dir.path()).isDone());
        QCOMPARE(differenceOf(program.main->layout(), expected), QString());
        QVERIFY(program.main->windowTitle().contains(QStringLiteral("offsets.json")));
    }

    void damagedForeignAndNewerFilesChangeNothing() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        program.driveToAShaft();
        QTemporaryDir files;
        const QString good = files.filePath(QStringLiteral("good.json"));
        // A good file is saved first; its bytes serve as the base of the damaged cases and as the
        // proof later that a failed save leaves it intact.
        QVERIFY(program.main->saveLayoutTo(good));
        const QByteArray saved = contentsOf(good);
        // A change made after saving keeps the changed-since-saved mark set, so each refused open
        // can be checked for leaving that mark alone too.
        program.main->layout().inputs.Edit1 = "после сохранения"; // a change not yet saved
        program.main->refreshPanels();
        const Layout before = program.main->layout();
        const QString title = program.main->windowTitle();

        // Each case gives the file's bytes and a phrase the refusal message must contain.
        const struct {
            const char* name;
            QByteArray bytes; // empty with `folder`: the path is a folder
            const char* mentions;
        } cases[] = {
            {"truncated", saved.left(saved.size() / 2), "не является правильным JSON"},
            {"cut at the end", saved.left(saved.size() - 4), "не является правильным JSON"},
            {"empty", QByteArray(), "не является правильным JSON"},
            {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
             "не является правильным JSON"},
            {"foreign JSON", R"({"name": "package", "version": "1.0.0"})",
             "Неизвестный раздел «name»"},
            {"a newer format", R"({"format_version": 7, "Form_KPP": {}})",
             "более новой версией программы (формат 7)"},
            {"misspelt field", QByteArray(saved).replace("\"NE_LL\"", "\"NE_Ll\""),
             "Неизвестное поле «Form_KPP.NE_Ll»"},
        };
        // Each refused open must show one message and leave the layout, the title and the changed
        // mark as they were; takeTexts is relied on to hand back the recorded texts and clear
        // them, so each case counts only its own message.
        for (const auto& c : cases) {
            const QString file = files.filePath(QString::fromUtf8(c.name) + ".json");
            write(file, c.bytes);
            QVERIFY(!program.main->openLayoutFrom(file));
            const QStringList shown = dialogs.takeTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith(QStringLiteral("Компоновка не открыта:")),
                     qPrintable(shown[0]));
            QVERIFY2(shown[0].contains(QString::fromUtf8(c.mentions)), qPrintable(shown[0]));
            QCOMPARE(differenceOf(program.main->layout(), before), QString());
            QCOMPARE(program.main->windowTitle(), title);
            QVERIFY(program.main->layoutChangedSinceSaved());
        }
        // The temporary folder itself is given as the path, so the refusal names a folder.
        QVERIFY(!program.main->openLayoutFrom(files.path()));
        QVERIFY(dialogs.takeTexts().value(0).contains(QStringLiteral("папка")));
        // A file that does not exist still gives exactly one message and changes nothing.
        QVERIFY(!program.main->openLayoutFrom(files.filePath(QStringLiteral("absent.json"))));
        QCOMPARE(dialogs.takeTexts().size(), 1);
        QCOMPARE(differenceOf(program.main->layout(), before), QString());

        // A save that cannot be written leaves the old file whole.
        QVERIFY(!program.main->saveLayoutTo(files.filePath(QStringLiteral("no/such/folder.json"))));
        QVERIFY(
            dialogs.takeTexts().value(0).startsWith(QStringLiteral("Компоновка не сохранена:")));
        QCOMPARE(contentsOf(good), saved);
    }

    void closingAChangedLayoutAsks() {
        // Each case gives the answer to the question and what must follow: whether the window
        // closes and whether the file appears.
        const struct {
            const char* name;
            dialogs::Answer answer;
            // With Yes the file dialog opens; an empty answer cancels it, which cancels the close
            // too.
            bool chooseFile; // "Да": a file is chosen, or the file dialog is cancelled
            bool closes;
            bool saved;
        } cases[] = {
            {"yes, saved", dialogs::Answer::Yes, true, true, true},
            {"yes, file dialog cancelled", dialogs::Answer::Yes, false, false, false},
            {"no", dialogs::Answer::No, false, true, false},
            {"cancel", dialogs::Answer::Cancel, false, false, false},
        };
        for (const auto& c : cases) {
            Program program;
            QVERIFY(program.start());
            DialogRecorder dialogs;
            // Untouched since the start: closing asks nothing.
            QVERIFY(!program.main->layoutChangedSinceSaved());
            program.main->close();
            QVERIFY(dialogs.questions.isEmpty());
            program.main->show();

            program.driveToAShaft();
            QTemporaryDir files;
            const QString file = files.filePath(QStringLiteral("layout.json"));
            // The preset answers are set before close() so the question and the file dialog return
            // them without waiting.
            dialogs.answer = c.answer;
            dialogs.fileAnswer = c.chooseFile ? file : QString();
            // QWidget::close returns whether the window really closed, so its result must match
            // the case.
            QCOMPARE(program.main->close(), c.closes);
            QCOMPARE(dialogs.questions.size(), 1);
            QCOMPARE(dialogs.questions[0].text,
                     QStringLiteral("Сохранить изменения в компоновке?"));
            QVERIFY2(program.main->isVisible() != c.closes, c.name);
            QCOMPARE(QFile::exists(file), c.saved);
            // Only a save that wrote the file clears the changed mark; No closes the window with
            // the mark still set.
            QCOMPARE(program.main->layoutChangedSinceSaved(), !c.saved);
        }
    }

    // A typed input the run reads greys the results panel with its caption and tells the
    // sweep window; saving then asks whether to save the inputs without results; the next
    // run clears it all.
    void outOfDateResultsAreMarkedAndTheirSaveAsked() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        program.driveToAShaft();
        // Both windows are opened first so their captions exist and their visibility can be
        // checked.
        program.menu("N_Rez_rash");
        program.menu("N_Hod_podveski");
        auto* caption = child<QLabel>(*program.main, "Label_rezult_ustareli");
        auto* length = child<NumericField>(*program.main, "NE_Lkard_flan");
        auto* verdict = child<QLabel>(*program.main, "StaticText_v_norme");
        auto* sweepCaption = child<QLabel>(*program.main->sweepWindow(), "Label_out_of_date");
        // ensurePolished applies the style before the palette is read; the foreground must equal
        // one exact grey for the widget to count as greyed.
        const auto greyed = [](QWidget* shown) {
            shown->ensurePolished();
            return shown->palette().color(shown->foregroundRole()) == QColor(0x8c, 0x8c, 0x8c);
        };
        QVERIFY(!caption->isVisible());
        QVERIFY(!greyed(length));
        QVERIFY(!sweepCaption->isVisible());

        // Typing a value the run reads marks the results out of date without running anything.
        Program::typeNumber(*program.main, "NE_Y", QStringLiteral("500"));
        QVERIFY(program.document->resultsOutOfDate());
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(),
                 QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"));
        QVERIFY(greyed(length));
        QVERIFY(greyed(verdict));
        QVERIFY(sweepCaption->isVisible());
        QCOMPARE(sweepCaption->text(), caption->text());
        // The field being typed keeps what is typed.
        QCOMPARE(child<NumericField>(*program.main, "NE_Y")->text(), QStringLiteral("500"));

        // "Отмена" and "Нет" save nothing and ask no file; "Да" saves the inputs.
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("без результатов.json"));
        dialogs.fileAnswer = file;
        // Cancel and No each ask once, open no file dialog and write nothing; the question list is
        // cleared so the next answer is counted alone.
        for (const dialogs::Answer answer : {dialogs::Answer::Cancel, dialogs::Answer::No}) {
            dialogs.answer = answer;
            program.menu("N_save_layout");
            QCOMPARE(dialogs.questions.size(), 1);
            QVERIFY2(dialogs.questions[0].text.startsWith(
                         QStringLiteral("Результаты расчёта не соответствуют исходным данным.")),
                     qPrintable(dialogs.questions[0].text));
            dialogs.questions.clear();
            QVERIFY(dialogs.fileRequests.isEmpty());
            QVERIFY(!QFile::exists(file));
        }
        // Yes asks the same question and then the file dialog, and the file is written with the
        // results still marked out of date.
        dialogs.answer = dialogs::Answer::Yes;
        program.menu("N_save_layout");
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(QFile::exists(file));
        QVERIFY(program.document->resultsOutOfDate()); // saving computes nothing

        // The file reopens with the results of the inputs it holds.
        QVERIFY(program.document->runShaft().isDone());
        QVERIFY(!caption->isVisible());
        QVERIFY(!greyed(length));
        QVERIFY(!sweepCaption->isVisible());
        const Rezult_rash computed = program.main->layout().results;
        // A fresh program opens the file written while out of date; it comes up with no
        // out-of-date mark and the same layout as the program that ran afterwards.
        Program fresh;
        QVERIFY(fresh.start());
        QVERIFY(fresh.main->openLayoutFrom(file));
        QVERIFY(!fresh.document->resultsOutOfDate());
        QCOMPARE(differenceOf(fresh.main->layout(), program.main->layout()), QString());
        QCOMPARE(fresh.main->layout().results.NE_Lkard_flan, computed.NE_Lkard_flan);
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
    }

    // Saving needs the catalogue; Ctrl+S saves a layout that has a file into it without
    // asking, "Сохранить компоновку как…" asks; the title marks unsaved changes.
    void saveIntoTheLayoutsFileAndMarkUnsavedChanges() {
        {
            // A program directory with a document on the working folder, and no catalogue: both
            // save commands start disabled. The scope ends before the real Program starts.
            fixtures::ProgramDir bare;
            LayoutDocument unconnected(std::filesystem::current_path());
            MainWindow before(unconnected);
            QVERIFY(!child<QAction>(before, "N_save_layout")->isEnabled());
            QVERIFY(!child<QAction>(before, "N_save_layout_as")->isEnabled());
        }

        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        auto* save = child<QAction>(*program.main, "N_save_layout");
        auto* saveAs = child<QAction>(*program.main, "N_save_layout_as");
        QVERIFY(save->isEnabled() && saveAs->isEnabled());
        // QKeySequence::Save is the platform's standard save shortcut.
        QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
        QVERIFY(!program.main->isWindowModified());
        program.driveToAShaft();
        // The title keeps the "[*]" placeholder; Qt shows a mark in its place only while the
        // window is marked modified.
        QVERIFY(program.main->isWindowModified());
        QVERIFY(program.main->windowTitle().contains(QStringLiteral("[*]")));

        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("первая.json"));
        dialogs.fileAnswer = first;
        // The layout has no file yet, so the plain save asks for one.
        program.menu("N_save_layout"); // no file yet: asked
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(!program.main->isWindowModified());

        // A typed value marks the title; Ctrl+S writes it into the same file unasked.
        for (const QChar letter : QStringLiteral("Иванов"))
            QTest::sendKeyEvent(QTest::Click, child<QLineEdit>(*program.main, "Edit1"),
                                Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QVERIFY(program.main->isWindowModified());
        // Triggering the action stands for Ctrl+S; the file-request count staying at 1 shows
        // nothing was asked.
        save->trigger(); // Ctrl+S
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(contentsOf(first).contains("Иванов"));
        QVERIFY(!program.main->isWindowModified());
        QVERIFY(dialogs.questions.isEmpty());

        // "Как…" asks for the file, and the layout's file is the new one.
        const QString second = files.filePath(QStringLiteral("вторая.json"));
        dialogs.fileAnswer = second;
        // Save-as asks again and makes the second file the layout's file, stored as an absolute
        // path.
        saveAs->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QVERIFY(QFile::exists(second));
        QCOMPARE(program.main->layoutFile(), QFileInfo(second).absoluteFilePath());
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
    }

    void theSweepWindowPlotsTheOpenedLayout() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        auto* command = child<QAction>(*program.main, "N_Hod_podveski");
        // The sweep command stays disabled until a shaft has been computed.
        QVERIFY(!command->isEnabled()); // nothing calculated yet
        program.driveToAShaft();
        QVERIFY(command->isEnabled());
        // The transferred shaft is set on the layout before the window opens, with no new run.
        program.main->layout().transferredShaft = {true, "КВ-1290", 1150, 1400};
        program.menu("N_Hod_podveski");
        SuspensionSweepWindow* window = program.main->sweepWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Ход подвески"));
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const Rezult_rash& r = program.main->layout().results;
        const std::vector<ShaftAtTravel>& rows = window->rows();
        // The rows run from the rebound travel taken as negative up to the bump travel taken as
        // positive.
        QCOMPARE(rows.front().travelMm, -program.main->layout().inputs.NE__otboy);
        QCOMPARE(rows.back().travelMm, program.main->layout().inputs.NE__proboy);
        QCOMPARE(rows.back().resultantAxleDeg, r.NEУголПробояРезультМоста);
        QCOMPARE(rows.front().lengthFlangesMm, r.NE_Lkard_flan_otboy);
        // The grid of travels must contain exactly 0, whose equivalent angle must equal the
        // panel's NE_be.
        const auto zero = std::find_if(rows.begin(), rows.end(),
                                       [](const ShaftAtTravel& row) { return row.travelMm == 0; });
        QVERIFY(zero != rows.end());
        QCOMPARE(zero->equivalentDeg, r.NE_be);
        // The exact equivalent angle over the same travels, equal to the core's sweep.
        const std::vector<KinematicsAtTravel> exact =
            kinematicsSweep(program.main->layout(), kSweepDefaultSteps * 5);
        QCOMPARE(window->exactRows().size(), rows.size());
        QCOMPARE(window->exactRows().back().exactEquivalentDeg, exact.back().exactEquivalentDeg);
        for (const char* name : {"Lф =", "brezМ =", "brezК =", "be =", "запас", "be точный ="})
            QVERIFY2(window->worstPointsText().contains(QString::fromUtf8(name)),
                     qPrintable(window->worstPointsText()));

        // The curves are drawn: each curve's colour covers a stroke's worth of pixels, and
        // the band's orange lies under the length curve.
        const QImage plot = window->plotImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(plot.width() >= 900 && plot.height() >= 560);
        // Counts pixels whose red, green and blue differences from the colour add up to less than
        // 40; for example (0x20,0x60,0xc0) against (0x1f,0x5f,0xbf) differs by 3 and counts.
        const auto pixelsNear = [&plot](QColor colour) {
            int count = 0;
            for (int y = 0; y < plot.height(); ++y)
                for (int x = 0; x < plot.width(); ++x) {
                    const QColor c = plot.pixelColor(x, y);
                    if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                            std::abs(c.blue() - colour.blue()) <
                        40)
                        ++count;
                }
            return count;
        };
        const struct {
            const char* curve;
            QColor colour;
        } curves[] = {{"Lф", QColor(0x1f, 0x5f, 0xbf)},
                      {"brezМ", QColor(0xd6, 0x27, 0x28)},
                      {"brezК", QColor(0x2c, 0xa0, 0x2c)},
                      {"be", QColor(0x94, 0x67, 0xbd)},
                      {"be точный", QColor(0x17, 0x9e, 0xb0)}};
        // More than 300 close pixels per colour means that curve was drawn as a line, not merely
        // in the legend.
        for (const auto& c : curves)
            QVERIFY2(pixelsNear(c.colour) > 300, c.curve);

        // The plot saved as the window shows it.
        QTemporaryDir files;
        dialogs.fileAnswer = files.filePath(QStringLiteral("hod.png"));
        // The recorder answers the save dialog with the path just set; the saved picture must have
        // the size of the shown plot.
        QTest::mouseClick(child<QPushButton>(*window, "Button_save_png"), Qt::LeftButton);
        QImage png(dialogs.fileAnswer);
        QCOMPARE(png.size(), plot.size());
        dialogs.fileAnswer = files.filePath(QStringLiteral("hod.svg"));
        QTest::mouseClick(child<QPushButton>(*window, "Button_save_svg"), Qt::LeftButton);
        const QByteArray svg = contentsOf(dialogs.fileAnswer);
        QVERIFY(svg.contains("<svg") && svg.contains("</svg>"));
        QVERIFY2(dialogs.messages.isEmpty(),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));

        // A new bump travel and a run: the open window follows.
        program.main->layout().inputs.NE__proboy = 30;
        QVERIFY(program.document->runShaft().isDone());
        QCOMPARE(window->rows().back().travelMm, 30.0);
        // isVisibleTo checks the note against the sweep window alone, whatever the screen shows.
        QVERIFY(child<QLabel>(*window, "Label_note")->isVisibleTo(window));
    }

    // The layout report through the menu: refused before a run; then the save dialog
    // offers PDF and Word under a name from the model and the date, and the report holds
    // the 3D view drawn off screen, the scheme and the sweep plot; a Word file as well; a
    // file that cannot be written is named in the message.
    void theLayoutReportFromTheMenu() {
        Program program;
        QVERIFY(program.start());
        DialogRecorder dialogs;
        QTemporaryDir files;
        // Before any run the report is refused with a message, and no file dialog opens.
        program.menu("N_save_report");
        QCOMPARE(dialogs.fileRequests.size(), 0);
        QVERIFY2(dialogs.texts().join(QString()).contains(QStringLiteral("расчёт")),
                 qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
        dialogs.messages.clear();

        program.driveToAShaft();
        child<QPlainTextEdit>(*program.main, "Memo_Primech")
            ->setPlainText(QStringLiteral("Проверить зазор до рамы."));
        const QString pdf = files.filePath(QStringLiteral("отчёт.pdf"));
        dialogs.fileAnswer = pdf;
        program.menu("N_save_report");
        QCOMPARE(dialogs.fileRequests.size(), 1);
        const dialogs::FileRequest& request = dialogs.fileRequests[0];
        QCOMPARE(request.mode, dialogs::FileMode::Save);
        QVERIFY(request.filter.contains(QStringLiteral("*.pdf")) &&
                request.filter.contains(QStringLiteral("*.docx")));
        // The dialog's initial path ends with the proposed file name, which is built from the
        // layout and today's date, so the model name appears in it.
        QVERIFY2(request.initialFolder.endsWith(
                     proposedReportFileName(program.main->layout(), QDate::currentDate())),
                 qPrintable(request.initialFolder));
        QVERIFY(request.initialFolder.contains(
            QString::fromStdString(program.main->layout().inputs.Edit_Model)));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(dialogs.messages.size(), 1); // "Отчёт сохранён"
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Information);

        // pdftotext writes to stdout with "-"; simplified collapses line breaks and spacing so
        // phrases wrapped in the PDF still match.
        const CalcRun text = command(QStringLiteral("pdftotext '%1' -").arg(pdf));
        QVERIFY2(text.status == 0, text.out.c_str());
        const QString words = QString::fromStdString(text.out).simplified();
        for (const QString& expected :
             {QString::fromStdString(program.main->layout().inputs.Edit_Model),
              QStringLiteral("Проверить зазор до рамы."), QStringLiteral("Наихудшие точки:"),
              QString::fromStdString(program.main->layout().results.StaticText_v_norme)})
            QVERIFY2(words.contains(expected), qPrintable(expected));
        QVERIFY(!words.contains(QStringLiteral("не построен")));
        // The 3D view, the scheme and the sweep plot: three pictures.
        const CalcRun images = command(QStringLiteral("pdfimages -list '%1'").arg(pdf));
        QCOMPARE(QString::fromStdString(images.out)
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .filter(QStringLiteral(" image "))
                     .size(),
                 3);

        const QString docx = files.filePath(QStringLiteral("отчёт.docx"));
        QVERIFY(program.main->saveReportTo(docx));
        // A Word file is a zip archive, whose bytes start with "PK".
        QVERIFY(contentsOf(docx).startsWith("PK"));

        dialogs.messages.clear();
        const QString nowhere = files.filePath(QStringLiteral("нет такой/отчёт.pdf"));
        // A folder that does not exist makes the save fail, and the error message must name the
        // file.
        QVERIFY(!program.main->saveReportTo(nowhere));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("отчёт.pdf")),
                 qPrintable(dialogs.messages[0].text));

        // Results that no longer belong to the inputs are not printed: the run comes first.
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        // Typing marks the results out of date; the report is then refused before any file dialog,
        // and nothing is written.
        Program::typeNumber(*program.main, "NE_Y", QStringLiteral("500"));
        QVERIFY(program.document->resultsOutOfDate());
        const QString stale = files.filePath(QStringLiteral("устаревший.pdf"));
        dialogs.fileAnswer = stale;
        program.menu("N_save_report");
        QCOMPARE(dialogs.fileRequests.size(), 0);
        QVERIFY(!QFile::exists(stale));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, dialogs::MessageKind::Error);
        QVERIFY2(dialogs.messages[0].text.contains(QStringLiteral("выполните расчёт")),
                 qPrintable(dialogs.messages[0].text));
    }
};

// QTEST_MAIN builds the application and runs every slot; it also calls initMain first.
QTEST_MAIN(LayoutFileWindowTest)
#include "test_layout_file_window.moc"

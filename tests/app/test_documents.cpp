// The documentary features of the main window: the scheme picture offered from Images/,
// the screen picture written as a 24-bit bitmap with every panel over the view (or nothing
// when cancelled), Qt's file dialogs under the theme, and the about window's text.
#include "app/form_glavn.h"
#include "app/form_o_prilojenii.h"
#include "document/layout_document.h"
#include "program_dir_fixture.h"
#include "view3d/scene_view.h"
#include "window_checks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtEndian>

using namespace cardan;
using fixtures::DialogRecorder;
using fixtures::isNear;
using fixtures::ProgramDir;

namespace {

QImage flatPicture(QColor colour) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// An environment variable set for a test's length.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentValue() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// Bits per pixel from the BMP header, or 0 when the file is not a bitmap.
int bmpBitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(header.constData() + 28);
}

} // namespace

class DocumentsTest : public QObject {
    Q_OBJECT

  public:
    // The 3D view renders with its own OpenGL format, set before the application exists.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private slots:
    void schemePictureLoadsFromAChosenFile() {
        ProgramDir program;
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        auto* panel = w.findChild<QWidget*>(QStringLiteral("Panel_Shema"));
        auto* image = w.findChild<QLabel*>(QStringLiteral("Image_Shema"));

        // A path far beyond 120 characters, with Cyrillic folder names, loads as chosen.
        const QString folder =
            program.qPath() + QStringLiteral("/Images/Схемы установки карданных валов/"
                                             "Автобусы городские и пригородные большого класса");
        QVERIFY(QDir().mkpath(folder));
        const QString scheme = folder + QStringLiteral("/Схема ЛиАЗ-5292 с АКПП ZF.bmp");
        QVERIFY(scheme.size() > 120);
        QVERIFY(flatPicture(Qt::green).save(scheme, "BMP"));
        dialogs.fileAnswer = scheme;
        w.findChild<QAction*>(QStringLiteral("N_Shema_ust"))->trigger();

        QCOMPARE(dialogs.fileRequests.size(), 1);
        const dialogs::FileRequest& asked = dialogs.fileRequests.first();
        QCOMPARE(asked.title, QStringLiteral("Окно загрузки файла схемы"));
        QCOMPARE(QDir(asked.initialFolder).absolutePath(),
                 QDir(program.qPath() + QStringLiteral("/Images")).absolutePath());
        QCOMPARE(asked.filter, QStringLiteral("BMP files (*.bmp)"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(panel->isVisible());
        QCOMPARE(image->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::green));

        // Hiding keeps the picture; a file that is no picture leaves panel and picture as
        // they were and says why in the error box.
        w.findChild<QAction*>(QStringLiteral("N_Skryt_shemu_ust"))->trigger();
        QVERIFY(!panel->isVisible());
        const QString broken = program.qPath() + QStringLiteral("/Images/broken.bmp");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM not really a bitmap");
        file.close();
        dialogs.fileAnswer = broken;
        w.findChild<QAction*>(QStringLiteral("N_Shema_ust"))->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Error));
        QVERIFY(dialogs.messages.first().text.contains(QStringLiteral("broken.bmp")));
        QVERIFY(!panel->isVisible());
        QCOMPARE(image->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::green));

        // Cancelling changes nothing.
        dialogs.fileAnswer.clear();
        w.findChild<QAction*>(QStringLiteral("N_Shema_ust"))->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(!panel->isVisible());
    }

    // Everything over the 3D view shows in the file as it was on the screen: the results
    // panel, the scheme panel with its picture, the notes with their text, and on the input
    // panel the "Расчитал:" name and the date stamp. Each text is in a colour of its own and
    // must show in the file as wide as the whole text.
    void screenPictureShowsEveryPanelOverTheView() {
        ProgramDir program;
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.resize(1318, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* field = w.centralWidget();

        w.findChild<QAction*>(QStringLiteral("N_Rez_rash"))->trigger();
        auto* results = w.findChild<QGroupBox*>(QStringLiteral("GroupBox_rezult_rash"));
        results->setStyleSheet(
            QStringLiteral("QGroupBox { background-color: rgb(250, 200, 20); }"));

        const QString schemeFile = program.qPath() + QStringLiteral("/схема.bmp");
        QVERIFY(flatPicture(QColor(255, 0, 255)).save(schemeFile, "BMP"));
        dialogs.fileAnswer = schemeFile;
        w.findChild<QAction*>(QStringLiteral("N_Shema_ust"))->trigger();
        auto* scheme = w.findChild<QLabel*>(QStringLiteral("Image_Shema"));

        w.findChild<QAction*>(QStringLiteral("N_Primech"))->trigger();
        w.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Primech"))
            ->setPlainText(QStringLiteral("Проверить зазор у КПП"));
        w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Иванов И.И."));
        w.findChild<QTimer*>(QStringLiteral("Timer_Data"))->stop(); // the stamp stays as filed
        w.Timer_DataTimer();
        const QString stamp = w.findChild<QLabel*>(QStringLiteral("StaticText_Data"))->text();
        QVERIFY(stamp != QStringLiteral("Дата"));
        w.findChild<QWidget*>(QStringLiteral("GroupBox_Ishod_dannye"))->show(); // as connected
        struct Text {
            const char* name;
            QString shown;
            QColor ink;
        };
        const Text texts[] = {
            {"Memo_Primech", QStringLiteral("Проверить зазор у КПП"), QColor(0, 150, 0)},
            {"Edit1", QStringLiteral("Иванов И.И."), QColor(230, 100, 0)},
            {"StaticText_Data", stamp, QColor(160, 0, 160)},
        };
        for (const Text& text : texts)
            w.findChild<QWidget*>(QString::fromUtf8(text.name))
                ->setStyleSheet(QStringLiteral("color: %1;").arg(text.ink.name()));

        const QString target = program.qPath() + QStringLiteral("/расчёт.bmp");
        dialogs.fileAnswer = target;
        QAction* save = w.findChild<QAction*>(QStringLiteral("N_save_image"));
        save->trigger();

        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(dialogs.fileRequests.last().title, QStringLiteral("Сохранение картинки расчёта"));
        QCOMPARE(dialogs.fileRequests.last().filter, QStringLiteral("Bitmap files (*.bmp)"));
        QCOMPARE(bmpBitsPerPixel(target), 24);
        const QImage written(target);
        QCOMPARE(written.size(), field->size());
        const auto placeOf = [field](const QWidget* widget) {
            return QRect(widget->mapTo(field, QPoint(0, 0)), widget->size());
        };

        // The results panel at the window's right edge, the scheme picture under its bar.
        QVERIFY(isNear(written.pixelColor(results->x() + 3, results->height() - 6),
                       QColor(250, 200, 20)));
        QCOMPARE(written.pixelColor(placeOf(scheme).center()), QColor(255, 0, 255));
        // The notes, the engineer's name and the date stamp, each text whole.
        for (const Text& text : texts) {
            const QWidget* widget = w.findChild<QWidget*>(QString::fromUtf8(text.name));
            const int whole =
                fixtures::inkWidthOfText(text.shown, widget->font(), text.ink, Qt::white);
            const int filed = fixtures::inkWidth(written, placeOf(widget), text.ink);
            QVERIFY2(whole > 20 && std::abs(filed - whole) <= 2,
                     qPrintable(QStringLiteral("%1 «%2»: %3 px in the file, %4 px whole")
                                    .arg(text.name, text.shown)
                                    .arg(filed)
                                    .arg(whole)));
        }

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("Файл сохранён."));
        QCOMPARE(int(dialogs.messages.first().kind), int(dialogs::MessageKind::Information));
        QVERIFY(save->isVisible());
    }

    void cancelledOrFailedSaveLeavesNoFile() {
        ProgramDir program;
        DialogRecorder dialogs;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QAction* save = w.findChild<QAction*>(QStringLiteral("N_save_image"));
        bool hiddenWhileAsked = false;
        dialogs::setResponder({[&](const dialogs::ShownMessage& m) { dialogs.messages << m; },
                               [&](const dialogs::FileRequest&) {
                                   hiddenWhileAsked = !save->isVisible();
                                   return QString();
                               },
                               {}});
        save->trigger();
        QVERIFY(hiddenWhileAsked);
        QVERIFY(save->isVisible());
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(QDir(program.qPath()).entryList(QDir::Files), QStringList());

        // A folder that does not exist: no file, the menu item back, and the reason told.
        const QString nowhere = program.qPath() + QStringLiteral("/нет такой папки/a.bmp");
        dialogs::setResponder({[&](const dialogs::ShownMessage& m) { dialogs.messages << m; },
                               [&](const dialogs::FileRequest&) { return nowhere; },
                               {}});
        save->trigger();
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(save->isVisible());
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.startsWith(QStringLiteral("Файл не сохранён")));
    }

    // Qt's file dialogs, opened from the main window under the program's theme, keep their
    // own look: tool buttons that show their pictures (not plain blue squares) and the
    // desktop's font in the file list (not the main window's bold 16 px, which cut its columns).
    void fileDialogsKeepTheirOwnLook_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("scheme picture (open)") << QStringLiteral("N_Shema_ust");
        QTest::newRow("screen picture (save)") << QStringLiteral("N_save_image");
    }
    void fileDialogsKeepTheirOwnLook() {
        QFETCH(QString, command);
        const fixtures::BlueTheme theme;
        ProgramDir program;
        QVERIFY(QDir(program.qPath()).mkdir(QStringLiteral("Images")));
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        int toolButtons = 0;
        QStringList blueSquares;
        QString listFont;
        QTimer inspector;
        inspector.setInterval(20);
        connect(&inspector, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
                return;
            inspector.stop();
            QCoreApplication::processEvents();
            const QColor themeBlue(0x2f, 0x6d, 0xb5);
            for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
                if (!button->isVisible())
                    continue;
                ++toolButtons;
                const QImage picture = button->grab().toImage();
                int blue = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        blue += fixtures::isNear(picture.pixelColor(x, y), themeBlue, 40);
                if (blue * 2 > picture.width() * picture.height())
                    blueSquares << button->objectName();
            }
            const QFont font =
                dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"))->font();
            if (font.bold() || font.pixelSize() == 16)
                listFont = font.toString();
            dialog->reject();
        });
        inspector.start();
        w.findChild<QAction*>(command)->trigger();
        QVERIFY(!inspector.isActive());
        QVERIFY(toolButtons > 0);
        QVERIFY2(blueSquares.isEmpty(), qPrintable(blueSquares.join(QStringLiteral(", "))));
        QVERIFY2(listFont.isEmpty(), qPrintable(listFont));
    }

    // The save dialog offers the Pictures folder only where there is one; otherwise the
    // program directory, never a folder name as the file name.
    void saveDialogOpensInPicturesOnlyWhereItExists() {
        ProgramDir program;
        DialogRecorder dialogs; // cancels
        QTemporaryDir home;
        const EnvironmentValue homeDir("HOME", home.path());
        const EnvironmentValue configDir("XDG_CONFIG_HOME", home.path() + "/.config");
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        QAction* save = w.findChild<QAction*>(QStringLiteral("N_save_image"));

        save->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(QDir(dialogs.fileRequests.last().initialFolder).absolutePath(),
                 QDir(program.qPath()).absolutePath());

        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
        save->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(QDir(dialogs.fileRequests.last().initialFolder).absolutePath(),
                 QDir(home.path() + QStringLiteral("/Pictures")).absolutePath());
    }

    void aboutWindowListsTheCapabilities() {
        ProgramDir program;
        AboutWindow about;
        LayoutDocument document(std::filesystem::current_path());
        MainWindow w(document);
        w.attachWindow(MainWindow::WindowCommand::About, &about);
        w.findChild<QAction*>(QStringLiteral("N_o_prilojenii"))->trigger();
        QVERIFY(about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("Окно о приложении"));
        QCOMPARE(about.size(), QSize(645, 630));
        auto* text = about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        // The capability list letter for letter, spaces included, then an empty line before
        // the contact and release notes.
        const QStringList capabilities = {
            QStringLiteral("Приложение может:"),
            QStringLiteral("1.Расчитывать длины, углы и координаты карданного "),
            QStringLiteral("   вала при разных координатах и углах установки"),
            QStringLiteral("   коробки передач (эл. двигателя) в автобусах,"),
            QStringLiteral("   троллейбусах и автомобилях;"),
            QStringLiteral("2.Подбирать соответствующий карданный вал из"),
            QStringLiteral("   базы данных;"),
            QStringLiteral("3.Сохранять результаты расчёта в картинку;"),
            QStringLiteral("4. Вносить и редактировать данные координат установки"),
            QStringLiteral("    коробки передач, мостов и 3D модели в базу данных;"),
            QStringLiteral("5.Визуализировать расчёт в 3D;"),
            QStringLiteral("6.Пересчитывать удельный дисбаланс и дисбаланс;"),
            QStringLiteral("7.Расчитывать критическую частоту карданной передачи по"),
            QStringLiteral("    ГОСТ 1686-2006;"),
            QStringLiteral("8.Вести дополнительные расчёты углов в шарнирах."),
            QString(),
        };
        const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(lines.size() > capabilities.size());
        QCOMPARE(lines.mid(0, capabilities.size()), capabilities);
        QVERIFY(!text->isReadOnly());
    }

    // "Trebuchet MS" is seldom installed: its stand-in must keep every line within the
    // 629 px field, beside its vertical scroll bar.
    void aboutTextFitsItsFieldInWidth() {
        AboutWindow about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* text = about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QCOMPARE(text->geometry(), QRect(8, 56, 629, 566));
        const QFontMetrics metrics(text->font());
        const int room = text->viewport()->width() - 2 * int(text->document()->documentMargin());
        for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= room,
                     qPrintable(QStringLiteral("%1 px of %2: %3")
                                    .arg(metrics.horizontalAdvance(line))
                                    .arg(room)
                                    .arg(line)));
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(DocumentsTest)
#include "test_documents.moc"

// The message component's real box: information or error icon, the one "Yes" button,
// the application title; the question's real box with its three answers; and the seam
// that lets tests answer instead of a human.
#include "widgets/dialogs.h"
#include "widgets/message_component.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace cardan;

class DialogsTest : public QObject {
    Q_OBJECT

    struct SeenBox {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    };

    // Reads the modal box once it is up, then closes it with its only button.
    static SeenBox readAndCloseModalBox(const std::function<void()>& show) {
        SeenBox seen;
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = {box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton* button : box->buttons())
                seen.buttons << button->text();
            box->buttons().constFirst()->click();
        });
        show();
        return seen;
    }

  public:
    // What a desktop's title bar takes for `title`: the title in bold type of up to 11
    // points beside the window's icon and three buttons (Windows: 16 px and 3 x 46 px).
    static int titleBarNeeds(const QString& title) {
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPointSizeF(11);
        return QFontMetrics(font).horizontalAdvance(title) + 16 + 3 * 46;
    }

  private slots:
    // A box with a short text is still as wide as its title bar needs, so the desktop
    // never cuts the title ("Расчёт…го вала"), inside a window with the main window's
    // large type as well.
    void everyBoxIsWideEnoughForItsTitle() {
        QWidget plain;
        QWidget large;
        large.setStyleSheet(QStringLiteral(
            "QMessageBox, QMessageBox QWidget { font-family: Tahoma; font-size: 16px; "
            "font-weight: bold; }"));
        const std::function<void(QWidget*)> shows[] = {
            [](QWidget* owner) { MessageComponent(owner).showInformation(QStringLiteral("Да.")); },
            [](QWidget* owner) { MessageComponent(owner).showError(QStringLiteral("Нет.")); },
            [](QWidget* owner) {
                (void)dialogs::askYesNoCancel(owner, {QString(), QStringLiteral("Так?")});
            },
            [](QWidget* owner) {
                dialogs::show(owner, {dialogs::MessageKind::Plain,
                                      QStringLiteral("Подтверждение подключения к базе"),
                                      QStringLiteral("Ок.")});
            },
        };
        for (QWidget* owner : {&plain, &large})
            for (const auto& show : shows) {
                int width = 0;
                QString title;
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box)
                        return;
                    width = box->width();
                    title = box->windowTitle();
                    box->buttons().constFirst()->click();
                });
                show(owner);
                QVERIFY(!title.isEmpty());
                QVERIFY2(width >= titleBarNeeds(title), qPrintable(QStringLiteral("%1: %2 < %3")
                                                                       .arg(title)
                                                                       .arg(width)
                                                                       .arg(titleBarNeeds(title))));
            }
    }

    // Each button of the real question box gives its answer; Escape is "Отмена".
    void questionBoxAnswersByItsButtons() {
        const struct {
            const char* press; // a button's text, or "" for the Escape key
            dialogs::Answer answer;
        } cases[] = {{"Да", dialogs::Answer::Yes},
                     {"Нет", dialogs::Answer::No},
                     {"Отмена", dialogs::Answer::Cancel},
                     {"", dialogs::Answer::Cancel}};
        for (const auto& c : cases) {
            QStringList buttons;
            QString text;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                text = box->text();
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                if (*c.press == 0) {
                    QTest::keyClick(box, Qt::Key_Escape);
                    return;
                }
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QString::fromUtf8(c.press))
                        button->click();
            });
            QWidget owner;
            const dialogs::Answer answer = dialogs::askYesNoCancel(
                &owner, {QString(), QStringLiteral("Сохранить изменения в компоновке?")});
            QCOMPARE(int(answer), int(c.answer));
            QCOMPARE(text, QStringLiteral("Сохранить изменения в компоновке?"));
            buttons.sort();
            QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"),
                                           QStringLiteral("Отмена")}));
        }
    }

    void messageComponentShowsOneYesButton_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("icon");
        QTest::newRow("information") << false << int(QMessageBox::Information);
        QTest::newRow("error") << true << int(QMessageBox::Critical);
    }
    void messageComponentShowsOneYesButton() {
        QFETCH(bool, error);
        QFETCH(int, icon);
        QWidget owner;
        MessageComponent Message_Glav(&owner);
        const SeenBox seen = readAndCloseModalBox([&] {
            error ? Message_Glav.showError(QStringLiteral("Файл сохранён."))
                  : Message_Glav.showInformation(QStringLiteral("Файл сохранён."));
        });
        QCOMPARE(seen.text, QStringLiteral("Файл сохранён."));
        QCOMPARE(seen.title, QStringLiteral("Расчёт карданного вала"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("Yes")});
    }

    // A name typed without an extension takes the extension of the type chosen in the real
    // dialog, not the first type's: a report saved as Word is a .docx.
    void aTypedNameTakesTheChosenTypesExtension() {
        QTemporaryDir folder;
        const struct {
            int type;
            const char* extension;
        } cases[] = {{0, "pdf"}, {1, "docx"}};
        for (const auto& c : cases) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!types || !name)
                    return dialog->reject();
                types->setCurrentIndex(0);
                for (int i = 0; i < c.type; ++i) // the type chosen as by the keyboard
                    QTest::keyClick(types, Qt::Key_Down);
                name->setText(QStringLiteral("отчёт"));
                QMetaObject::invokeMethod(dialog, "accept"); // as the Save button does
            });
            const QString chosen = dialogs::askFile(
                nullptr, {dialogs::FileMode::Save, QStringLiteral("Отчёт"), folder.path(),
                          QStringLiteral("PDF (*.pdf);;Word (*.docx)"), QStringLiteral("pdf")});
            QCOMPARE(QFileInfo(chosen).fileName(),
                     QStringLiteral("отчёт.") + QString::fromLatin1(c.extension));
        }
    }

    void responderAnswersInsteadOfTheDialogs() {
        QList<dialogs::ShownMessage> shown;
        QList<dialogs::FileRequest> asked;
        dialogs::setResponder({[&](const dialogs::ShownMessage& m) { shown << m; },
                               [&](const dialogs::FileRequest& r) {
                                   asked << r;
                                   return QStringLiteral("/tmp/a.bmp");
                               },
                               {}});
        dialogs::showError(nullptr, QStringLiteral("Нет файла"));
        const QString chosen = dialogs::askFile(
            nullptr, {dialogs::FileMode::Save, QStringLiteral("t"), {}, {}, QStringLiteral("bmp")});
        dialogs::clearResponder();

        QCOMPARE(chosen, QStringLiteral("/tmp/a.bmp"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(int(shown[0].kind), int(dialogs::MessageKind::Error));
        QCOMPARE(shown[0].title, QStringLiteral("Расчёт карданного вала"));
    }
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"

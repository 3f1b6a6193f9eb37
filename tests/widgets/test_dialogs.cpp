// The message component's real box: information or error icon, the one "Yes" button,
// the application title; the question's real box with its three answers; and the seam
// that lets tests answer instead of a human.
#include "widgets/dialogs.h"
#include "widgets/message_component.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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

  private slots:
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

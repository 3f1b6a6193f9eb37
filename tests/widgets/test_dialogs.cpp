// The message component's real box: information or error icon, the one "Yes" button,
// the application title; and the seam that lets tests answer instead of a human.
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
                               }});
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

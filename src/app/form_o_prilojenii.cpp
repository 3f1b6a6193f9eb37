// About window: a small picture over a bold capability list the engineer may type into.
#include "form_o_prilojenii.h"

#include "app_resources.h"
#include "svg_picture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace cardan {

// The lines are joined with single newlines, so the text has no trailing newline; the empty
// QString in the list becomes a blank line between the numbered capabilities and the closing
// lines.
QString AboutWindow::initialText() {
    const QStringList lines = {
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
        QStringLiteral("Версия 18.0."),
        QStringLiteral("Замечания и предложения по программе направляйте"),
        QStringLiteral("   в группу проектирования трансмиссий."),
    };
    return lines.join(QLatin1Char('\n'));
}

// The flags give a fixed-size title bar with only a close button; Memo1 is made in the initialiser
// list, so it exists before the body sets it up.
AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Memo1(new QPlainTextEdit(this)) {
    initAppResources();
    setObjectName(QStringLiteral("Form_o_prilojenii"));
    setWindowTitle(QStringLiteral("Окно о приложении"));
    // The size is fixed before centring, since the move below subtracts rect().center(): for 645
    // by 630 that centre is (322, 314).
    setFixedSize(645, 630);
    setCursor(Qt::PointingHandCursor);
    // With no primary screen the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* picture = new SvgPicture(QStringLiteral(":/cardan/app/about.svg"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(280, 8, 41, 41);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The memo leaves an 8-pixel margin on the left, right and bottom (8 + 629 = 637 of 645, 56 +
    // 566 = 622 of 630) and starts just below the picture.
    Memo1->setGeometry(8, 56, 629, 566);
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPixelSize(19);
    font.setBold(true);
    Memo1->setFont(font);
    // No wrapping, with both scroll bars always on, keeps the indented continuation lines as
    // typed; longer lines scroll sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(initialText());
}

} // namespace cardan

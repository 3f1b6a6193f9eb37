// Supplementary window: its four tabs, the calculate and reset handlers over the window's
// record, the two "Схема" buttons and the report document.
#include "form_rashetov.h"

#include "angle_pictures.h"
#include "calculation_schemes.h"
#include "scheme_windows.h"
#include "supplementary/report/critical_speed_report.h"
#include "widgets/dialogs.h"
#include "widgets/drawn_icon.h"
#include "widgets/numeric_field.h"
#include "widgets/outcome_report.h"
#include "widgets/window_frame.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace cardan {

namespace {

// The window's fixed client size. Its width less 12 is also what the tab bar shares out among the
// tabs.
constexpr QSize kClientSize{933, 648};

// The window's faces: tab, group and button captions in Tahoma, the numbers in Times New
// Roman, centred; sought values in red, the critical speed's results in green.
const char* const kWindowStyle = R"(
QTabBar { font-family: Tahoma; font-size: 16px; font-weight: bold; }
QGroupBox, QLabel, QCheckBox { font-family: Tahoma; font-size: 15px; font-weight: bold; }
QPushButton, QToolButton { font-family: Tahoma; font-size: 16px; font-weight: bold; }
QLineEdit { font-family: "Times New Roman"; font-size: 15px; font-weight: bold; }
QToolButton { background-color: #2f6db5; border: none; padding: 3px; }
QToolButton:hover { background-color: #3a7fd5; }
QToolButton:pressed { background-color: #1f5aa6; }
*[tint="red"] { color: #c81e1e; }
*[tint="green"] { color: #12852b; }
)";

// The four long tab captions shared out across the window's width, each wrapped onto as many
// lines as it needs, so that every tab is in sight at the caption size of the window.
class WrappingTabBar : public QTabBar {
  public:
    explicit WrappingTabBar(int totalWidth, QWidget* parent)
        : QTabBar(parent), totalWidth_(totalWidth) {
        // With no expanding and no scroll buttons, each tab keeps exactly the width tabSizeHint
        // gives it.
        setExpanding(false);
        setUsesScrollButtons(false);
        setDrawBase(false);
    }

  protected:
    QSize tabSizeHint(int index) const override {
        // Every tab gets the same box. 921 / 4 gives 230 px each under integer division, and the
        // height is the tallest wrapped caption plus 14. max(1, …) keeps an empty bar from
        // dividing by zero.
        const int width = totalWidth_ / std::max(1, count());
        int height = 0;
        for (int i = 0; i < count(); ++i)
            height = std::max(height, captionBox(width, tabText(i)).height());
        // The index is not needed because all tabs share one size.
        Q_UNUSED(index);
        return {width, height + 14};
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            const QString caption = option.text;
            // The style draws only the tab's shape. The caption is then drawn wrapped, inset 6 px
            // at the sides and 4 px at top and bottom.
            option.text.clear();
            p.drawControl(QStyle::CE_TabBarTabShape, option);
            p.setPen(option.palette.color(QPalette::WindowText));
            p.drawText(option.rect.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap,
                       caption);
        }
    }

  private:
    QRect captionBox(int width, const QString& caption) const {
        // The 12 px taken off the width matches the two 6 px insets in paintEvent, so the measured
        // and the drawn captions wrap alike. The height of 1000 leaves room for any number of
        // lines.
        return fontMetrics().boundingRect(QRect(0, 0, width - 12, 1000),
                                          Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
    int totalWidth_;
};

class TabWidget : public QTabWidget {
  public:
    TabWidget(int totalWidth, QWidget* parent) : QTabWidget(parent) {
        // Qt requires the tab bar to be set before any tab is added, which holds because this
        // constructor runs before the window's addTab calls.
        setTabBar(new WrappingTabBar(totalWidth, this));
    }
};

// The recalculation buttons of the imbalance tab: an arrow down to an equals sign.
QIcon recalculationPicture() {
    return drawnIcon([](QPainter& p, const QRectF& r) {
        // The icon is drawn on a 24-unit grid scaled to the smaller side of the icon rectangle and
        // centred in it. The grid holds a shaft from 2 to 12, a head reaching 16, and two bars at
        // 18.5 and 22.
        const double u = std::min(r.width(), r.height()) / 24;
        p.translate(r.center() - QPointF(12 * u, 12 * u));
        p.setPen(QPen(Qt::white, 2.4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12 * u, 2 * u), QPointF(12 * u, 12 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(6 * u, 10 * u), QPointF(18 * u, 10 * u), QPointF(12 * u, 16 * u)}));
        p.setPen(QPen(Qt::white, 2.4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5 * u, 18.5 * u), QPointF(19 * u, 18.5 * u));
        p.drawLine(QPointF(5 * u, 22 * u), QPointF(19 * u, 22 * u));
    });
}

// The report button: a page with a large W.
QIcon reportPicture() {
    return drawnIcon([](QPainter& p, const QRectF& r) {
        const double u = std::min(r.width(), r.height()) / 24;
        p.translate(r.center() - QPointF(12 * u, 12 * u));
        p.setPen(QPen(QColor(20, 45, 110), 1.2 * u));
        p.setBrush(Qt::white);
        // The page outline is cut between (15, 1) and (20, 6) to show a folded corner.
        p.drawPolygon(
            QPolygonF({QPointF(4 * u, 1 * u), QPointF(15 * u, 1 * u), QPointF(20 * u, 6 * u),
                       QPointF(20 * u, 23 * u), QPointF(4 * u, 23 * u)}));
        p.setPen(QPen(QColor(31, 90, 166), 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(
            QPolygonF({QPointF(6.5 * u, 8 * u), QPointF(9 * u, 19 * u), QPointF(12 * u, 11 * u),
                       QPointF(15 * u, 19 * u), QPointF(17.5 * u, 8 * u)}));
    });
}

// A button of the window: the hand cursor, its hint shown, and no focus taken, so that a
// value typed into a field and not yet left counts as typed when the button runs.
template <class Button>
Button* speedButton(const char* objectName, const QString& caption, const QString& hint,
                    QWidget* parent) {
    auto* button = new Button(parent);
    button->setObjectName(QString::fromUtf8(objectName));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    // The button is owned by `parent`.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* pictureButton(const char* objectName, const QIcon& picture, const QString& hint,
                           QWidget* parent) {
    auto* button = speedButton<QToolButton>(objectName, QString(), hint, parent);
    button->setIcon(picture);
    // The icon is shown at 28×28 with no caption.
    button->setIconSize(QSize(28, 28));
    return button;
}

NumericField* numericField(const char* objectName, const QString& hint, QWidget* parent) {
    // showFields and the report look fields up with findChild by the same names given here.
    auto* field = new NumericField(QString::fromUtf8(objectName), parent);
    field->setToolTip(hint);
    field->setAlignment(Qt::AlignCenter);
    // The width is fixed at 96 px; the angles tab lifts this limit for its fields on the pictures.
    field->setFixedWidth(96);
    return field;
}

QLabel* caption(const QString& text, QWidget* parent, const char* tint = nullptr) {
    auto* label = new QLabel(text, parent);
    // The tint property is matched by the *[tint="…"] rules of the window's style; without a tint
    // the default colour holds.
    if (tint)
        label->setProperty("tint", QString::fromLatin1(tint));
    return label;
}

// One row of a grid: the caption before the field, the unit after it.
NumericField* addRow(QGridLayout* grid, int row, int column, const QString& before,
                     const char* objectName, const QString& hint, const QString& unit = {},
                     const char* tint = nullptr) {
    // Each row takes three grid columns: the caption at `column`, the field at column + 1 and the
    // unit at column + 2.
    QWidget* parent = grid->parentWidget();
    auto* field = numericField(objectName, hint, parent);
    auto* label = caption(before, parent, tint);
    label->setBuddy(field);
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(field, row, column + 1);
    if (tint)
        field->setProperty("tint", QString::fromLatin1(tint));
    if (!unit.isEmpty())
        grid->addWidget(caption(unit, parent, tint), row, column + 2);
    return field;
}

QGroupBox* group(const char* objectName, const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromUtf8(objectName));
    return box;
}

std::string utf8(const QString& text) {
    // The report's functions take std::string, here in UTF-8.
    return text.toUtf8().toStdString();
}

} // namespace

SupplementaryWindow::SupplementaryWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Rashetov"));
    setWindowTitle(QStringLiteral("Окно обходных и дополнительных расчётов"));
    setStyleSheet(QString::fromLatin1(kWindowStyle));

    // The tab bar is built before the tabs are added, and every field is created together with its
    // page.
    PageControl1 = new TabWidget(kClientSize.width() - 12, this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createCoordinatePage(),
                         QStringLiteral("Координаты точки привязки силового агрегата"));
    PageControl1->addTab(createImbalancePage(),
                         QStringLiteral("Пересчёт удельного дисбаланса и дисбаланса"));
    PageControl1->addTab(
        createCriticalSpeedPage(),
        QStringLiteral("Критической частоты карданной передачи по ГОСТ 1686-2006"));
    PageControl1->addTab(createAnglesPage(),
                         QStringLiteral("Результирующих углов в шарнирах карданной передачи"));
    PageControl1->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // The binding is made only after all four pages exist.
    binding_ = std::make_unique<RecordBinding<RashetovValues>>(this, values_);
    binding_->refresh(); // "0,0" everywhere, "0,00" for the outside diameter

    setFixedFrame(this, kClientSize);
    // Reads the operating system's user name for the report.
    FormCreate();
}

SupplementaryWindow::~SupplementaryWindow() = default;

QWidget* SupplementaryWindow::createCoordinatePage() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(tabSheetName(RashetovTab::Koordin_tohki).data()));
    auto* box = group("GroupBox_Koordin_Z",
                      QStringLiteral("Координаты Z точки привязки силового агрегата:"), page);
    auto* boxLayout = new QVBoxLayout(box);

    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("Введите исходные данные:"), box));
    top->addStretch(1);
    SpeedButton_Shema = speedButton<QPushButton>("SpeedButton_Shema", QStringLiteral("Схема"),
                                                 QStringLiteral("Показать схему"), box);
    top->addWidget(SpeedButton_Shema);
    boxLayout->addLayout(top);

    // The axle's fields on the left, the power unit's and L_x on the right.
    auto* grid = new QGridLayout;
    // The left block fills columns 0–2 and the right one columns 4–6. Column 3 is a gap of at
    // least 60 px, and the stretch of column 6 holds both blocks to the left.
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    addRow(grid, 0, 0, QStringLiteral("Lред м="), "NE_L_red_m",
           QStringLiteral("Длина редуктора моста"));
    addRow(grid, 1, 0, QStringLiteral("Lшар кв м="), "NE_L_har_kv_m",
           QStringLiteral("Длина шарнира карданного вала моста"));
    addRow(grid, 2, 0, QStringLiteral("Alfa м v="), "NE_alfa_m_v",
           QStringLiteral("Угол наклона моста в вертикальной плоскости"));
    addRow(grid, 3, 0, QStringLiteral("Alfa м h="), "NE_alfa_m_h",
           QStringLiteral("Угол наклона моста в горизонтальной плоскости"));
    addRow(grid, 4, 0, QStringLiteral("Alfa шар м h="), "NE_alfa_рфк_m_h",
           QStringLiteral("Угол в шарнире кард вала в горизонтальной плоскости"));
    CheckBox_plus_or_ = new QCheckBox(QStringLiteral("+ или -"), box);
    CheckBox_plus_or_->setObjectName(QStringLiteral("CheckBox_plus_or_"));
    // The check box takes column 2, the unit column of the left block, in the joint angle's row.
    grid->addWidget(CheckBox_plus_or_, 4, 2);
    addRow(grid, 5, 0, QStringLiteral("Lнач ред м="), "NE_L_nah_red_m",
           QStringLiteral("Длина Z начала редуктора моста"));
    addRow(grid, 0, 4, QStringLiteral("Lкпп="), "NE_L_kpp", QStringLiteral("Длина КПП"));
    addRow(grid, 1, 4, QStringLiteral("Lшар кв кпп="), "NE_L_har_kv_kpp",
           QStringLiteral("Длина шарнира карданного вала КПП"));
    addRow(grid, 2, 4, QStringLiteral("Alfa кпп v="), "NE_alfa_kpp_v",
           QStringLiteral("Угол наклона КПП в вертикальной плоскости"));
    addRow(grid, 3, 4, QStringLiteral("Alfa кпп h="), "NE_alfa_kpp_h",
           QStringLiteral("Угол наклона КПП в горизонтальной плоскости"));
    addRow(grid, 4, 4, QStringLiteral("Lx="), "NE_Lx",
           QStringLiteral("Координата Х точки привязки силового агрегата"));
    grid->setColumnMinimumWidth(3, 60);
    grid->setColumnStretch(6, 1);
    boxLayout->addLayout(grid);
    boxLayout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    SpeedButton4 = speedButton<QPushButton>("SpeedButton4", QStringLiteral(" Расчитать"),
                                            QStringLiteral(" Расчитать"), box);
    auto* result = new QGridLayout;
    // The red tint colours both the caption and the field.
    NE_Z = addRow(result, 0, 0, QStringLiteral("Координата Z="), "NE_Z",
                  QStringLiteral("Координата Z точки привязки силового агрегата"), {}, "red");
    // The tint is taken off the field again, so only the caption "Координата Z=" stays red.
    NE_Z->setProperty("tint", QVariant());
    SpeedButton1 = speedButton<QPushButton>("SpeedButton1", QStringLiteral(" Обнулить"),
                                            QStringLiteral(" Обнулить"), box);
    bottom->addWidget(SpeedButton4);
    bottom->addStretch(1);
    bottom->addLayout(result);
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton1);
    boxLayout->addLayout(bottom);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);

    connect(SpeedButton4, &QPushButton::clicked, this, &SupplementaryWindow::SpeedButton4Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &SupplementaryWindow::SpeedButton1Click);
    connect(SpeedButton_Shema, &QPushButton::clicked, this,
            &SupplementaryWindow::SpeedButton_ShemaClick);
    return page;
}

QWidget* SupplementaryWindow::createImbalancePage() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(tabSheetName(RashetovTab::Disbalans).data()));
    auto* box = group("GroupBox_Disbalans",
                      QStringLiteral("Пересчёт удельного дисбаланса и дисбаланса:"), page);
    auto* boxLayout = new QVBoxLayout(box);

    // Each block: its two inputs, the recalculation button, the result under it.
    const auto block = [&](const char* name, const QString& title, QToolButton** button,
                           const char* buttonName) {
        // Each block is a group with its own grid. The picture button is written through `button`
        // into the window's member, so the connect calls below see it.
        auto* inner = group(name, title, box);
        auto* grid = new QGridLayout(inner);
        grid->setVerticalSpacing(10);
        *button =
            pictureButton(buttonName, recalculationPicture(), QStringLiteral(" Расчитать"), inner);
        return std::pair{inner, grid};
    };
    auto [upper, upperGrid] =
        block("GroupBox_UDB", QStringLiteral("Знаем дисбаланс находим удельный:"), &SpeedButton_UDB,
              "SpeedButton_UDB");
    addRow(upperGrid, 0, 0, QStringLiteral("ДБ="), "NE_DB_i", QStringLiteral("Дисбаланс"),
           QStringLiteral("г*см"));
    addRow(upperGrid, 1, 0, QStringLiteral("m="), "NE_m_i", QStringLiteral("Масса кард вала"),
           QStringLiteral("кг"));
    // The button goes in row 2 in the field column, between the two inputs and the result.
    upperGrid->addWidget(SpeedButton_UDB, 2, 1, Qt::AlignCenter);
    addRow(upperGrid, 3, 0, QStringLiteral("УДБ="), "NE_UDB", QStringLiteral("Удельный дисбаланс"),
           QStringLiteral("(г*мм)/кг"));
    // Item (3, 0) is the result's caption, so the caption is tinted red and the field is not.
    upperGrid->itemAtPosition(3, 0)->widget()->setProperty("tint", QStringLiteral("red"));
    upperGrid->setColumnStretch(3, 1);

    auto [lower, lowerGrid] =
        block("GroupBox_DB", QStringLiteral("Знаем удельный находим дисбаланс:"), &SpeedButton_DB,
              "SpeedButton_DB");
    addRow(lowerGrid, 0, 0, QStringLiteral("УДБ="), "NE_UDB_i",
           QStringLiteral("Удельный дисбаланс"), QStringLiteral("(г*мм)/кг"));
    addRow(lowerGrid, 1, 0, QStringLiteral("m="), "NE_m_i_1", QStringLiteral("Масса кард вала"),
           QStringLiteral("кг"));
    lowerGrid->addWidget(SpeedButton_DB, 2, 1, Qt::AlignCenter);
    // The result of the lower block, under the name SpeedButton_DBClick shows.
    addRow(lowerGrid, 3, 0, QStringLiteral("ДБ="), "NE_UDB_1", QStringLiteral("Дисбаланс"),
           QStringLiteral("г*см"));
    lowerGrid->itemAtPosition(3, 0)->widget()->setProperty("tint", QStringLiteral("red"));
    lowerGrid->setColumnStretch(3, 1);

    auto* blocks = new QHBoxLayout;
    blocks->addWidget(upper);
    blocks->addWidget(lower);
    boxLayout->addLayout(blocks);
    boxLayout->addStretch(1);
    SpeedButton_Obnulit = speedButton<QPushButton>(
        "SpeedButton_Obnulit", QStringLiteral(" Обнулить"), QStringLiteral(" Обнулить"), box);
    // One reset button serves both blocks of the tab.
    boxLayout->addWidget(SpeedButton_Obnulit, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);

    connect(SpeedButton_UDB, &QToolButton::clicked, this,
            &SupplementaryWindow::SpeedButton_UDBClick);
    connect(SpeedButton_DB, &QToolButton::clicked, this, &SupplementaryWindow::SpeedButton_DBClick);
    connect(SpeedButton_Obnulit, &QPushButton::clicked, this,
            &SupplementaryWindow::SpeedButton_ObnulitClick);
    return page;
}

QWidget* SupplementaryWindow::createCriticalSpeedPage() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(tabSheetName(RashetovTab::Kritih_hastoty).data()));
    auto* box = group("GroupBox_Kritich", QStringLiteral("Частота вращения кард вала"), page);
    auto* boxLayout = new QVBoxLayout(box);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    auto* modelLabel = caption(QStringLiteral("Модель:"), box);
    Edit_Model = new QLineEdit(box);
    Edit_Model->setObjectName(QStringLiteral("Edit_Model"));
    modelLabel->setBuddy(Edit_Model);
    grid->addWidget(modelLabel, 0, 0, Qt::AlignRight);
    // The model field spans columns 1–3 and is a plain line edit, not a numeric field.
    grid->addWidget(Edit_Model, 0, 1, 1, 3);
    addRow(grid, 1, 0, QStringLiteral("n  max дв="), "НЕ_Двиг", QStringLiteral("Частота двигателя"),
           QStringLiteral("об/мин"));
    // A gear ratio such as 0,78 keeps both decimals: rounded to 0,8 it moved n кпп by 90
    // об/мин and the share of the critical speed by 2 %.
    auto* ratio = addRow(grid, 2, 0, QStringLiteral("i max КПП="), "НЕ_i_КПП",
                         QStringLiteral("Передаточное число КПП"));
    ratio->setDecimals(2);
    Диам_наруж_вала = addRow(grid, 3, 0, QStringLiteral("D тр вал="), "Диам_наруж_вала",
                             QStringLiteral("Наружный диам трубы вала"), QStringLiteral("см"));
    // The outside diameter keeps two decimals.
    Диам_наруж_вала->setDecimals(2);
    addRow(grid, 4, 0, QStringLiteral("d тр вал="), "Диам_внутр_вала",
           QStringLiteral("Внутренний диам трубы вала"), QStringLiteral("см"));
    addRow(grid, 5, 0, QStringLiteral("L шар вал="), "Длина_на_схеме",
           QStringLiteral("Длина для расчета смотри схему"), QStringLiteral("см"));
    // Row 6 has no unit: StaticText39 takes columns 2–3 of the same row. Both the caption and the
    // field are green.
    addRow(grid, 6, 0, QStringLiteral("n  кпп="), "НЕ_кард_вала", {}, {}, "green");
    // This label's object name is among the critical speed results, so showFields rewrites its
    // text from the record's texts table.
    StaticText39 =
        caption(QString::fromUtf8(kStaticText39Initial.data(), int(kStaticText39Initial.size())),
                box, "green");
    StaticText39->setObjectName(QStringLiteral("StaticText39"));
    grid->addWidget(StaticText39, 6, 2, 1, 2);
    // A fixed red note under the percentage.
    StaticText40 = caption(QStringLiteral("(допустимо не более 80%)"), box, "red");
    StaticText40->setObjectName(QStringLiteral("StaticText40"));
    grid->addWidget(StaticText40, 7, 2, 1, 2);
    addRow(grid, 8, 0, QStringLiteral("n  кр вала="), "НЕ_критич_вала", {},
           QStringLiteral("об/мин"), "green");
    grid->setColumnStretch(3, 1);
    boxLayout->addLayout(grid);
    boxLayout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Rash_Kritih_chastotu = speedButton<QPushButton>(
        "Rash_Kritih_chastotu", QStringLiteral(" Расчитать"), QStringLiteral(" Расчитать"), box);
    SpeedButton3 = speedButton<QPushButton>("SpeedButton3", QStringLiteral(" Обнулить"),
                                            QStringLiteral(" Обнулить"), box);
    SpeedButton2 = speedButton<QPushButton>("SpeedButton2", QStringLiteral("Схема"),
                                            QStringLiteral("Показать схему"), box);
    // The report button, drawn as a page with a W.
    SpeedButton5 = pictureButton("SpeedButton5", reportPicture(), QStringLiteral("В Word"), box);
    buttons->addWidget(Rash_Kritih_chastotu);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton5);
    boxLayout->addLayout(buttons);

    // The scheme the report carries: the same drawing as the scheme window's, kept hidden.
    Image1 = new CriticalSpeedScheme(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The scheme is in no layout, so it is hidden rather than left showing over the page at its
    // default geometry.
    Image1->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);

    connect(Rash_Kritih_chastotu, &QPushButton::clicked, this,
            &SupplementaryWindow::Rash_Kritih_chastotuClick);
    connect(SpeedButton3, &QPushButton::clicked, this, &SupplementaryWindow::SpeedButton3Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &SupplementaryWindow::SpeedButton2Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &SupplementaryWindow::SpeedButton5Click);
    return page;
}

QWidget* SupplementaryWindow::createAnglesPage() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(tabSheetName(RashetovTab::Result_ugly).data()));
    auto* shaft = new JointAnglesPicture(page);
    shaft->setObjectName(QStringLiteral("Image_ugly"));
    auto* resultant = new ResultantAnglesFormula(page);
    resultant->setObjectName(QStringLiteral("Image_rez"));
    auto* equivalent = new EquivalentAngleFormula(page);
    equivalent->setObjectName(QStringLiteral("Image_ekv"));

    const auto onPicture = [](DrawnPicture* picture, const QRectF& place, const char* name,
                              const QString& hint, bool result) {
        auto* field = numericField(name, hint, picture);
        // numericField fixed the width at 96, which would clamp the geometry placeFields sets.
        // Lifting both limits lets the field take the scaled width of its place.
        field->setMinimumWidth(0);
        field->setMaximumWidth(QWIDGETSIZE_MAX);
        if (result)
            field->setProperty("tint", QStringLiteral("red"));
        // Input fields stay plain; result fields are red and have no hint.
        picture->placeField(field, place);
    };
    using J = JointAnglesPicture;
    onPicture(shaft, J::place(J::Bv1), "bv_1", QStringLiteral("вертикальный в 1 шарнире"), false);
    onPicture(shaft, J::place(J::Bv2), "bv_2", QStringLiteral("вертикальный во 2 шарнире"), false);
    onPicture(shaft, J::place(J::Bh1), "bh_1", QStringLiteral("горизонтальный в 1 шарнире"), false);
    onPicture(shaft, J::place(J::Bh2), "bh_2", QStringLiteral("горизонтальный во 2 шарнире"),
              false);
    using R = ResultantAnglesFormula;
    onPicture(resultant, R::place(R::Brez1), "brez1", QString(), true);
    onPicture(resultant, R::place(R::Brez2), "brez2", QString(), true);
    onPicture(equivalent, EquivalentAngleFormula::place(), "be", QString(), true);

    SpeedButton6 = speedButton<QPushButton>("SpeedButton6", QStringLiteral(" Расчитать"),
                                            QStringLiteral(" Расчитать"), page);
    auto* right = new QVBoxLayout;
    // The two formulas share the right column's height equally, and the shaft picture and the
    // right column share the width equally.
    right->addWidget(resultant, 1);
    right->addWidget(equivalent, 1);
    right->addWidget(SpeedButton6, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(shaft, 1);
    layout->addLayout(right, 1);

    connect(SpeedButton6, &QPushButton::clicked, this, &SupplementaryWindow::SpeedButton6Click);
    return page;
}

void SupplementaryWindow::setSchemeWindows(SchemeWindow* coordinates, SchemeWindow* criticalSpeed) {
    // The windows are only referred to. A click whose window was never given does nothing.
    coordinateSchemeWindow_ = coordinates;
    criticalSpeedSchemeWindow_ = criticalSpeed;
}

void SupplementaryWindow::FormCreate() {
    // The name goes into the critical speed report.
    userName_ = QString::fromStdString(report::operatingSystemUserName());
}

void SupplementaryWindow::showFields(const std::vector<std::string_view>& names) {
    const FieldTable<RashetovValues>& table = fieldTable<RashetovValues>();
    // For each name, a number member goes to the NumericField of that object name and a text
    // member to the QLabel of that name. A name found in neither table changes nothing.
    for (const std::string_view name : names) {
        const QString objectName = QString::fromUtf8(name.data(), int(name.size()));
        for (const auto& [field, member] : table.numbers)
            if (auto* control = findChild<NumericField*>(objectName); control && field == name)
                control->setValue(values_.*member);
        for (const auto& [field, member] : table.texts)
            if (field == name)
                if (auto* label = findChild<QLabel*>(objectName))
                    label->setText(QString::fromStdString(values_.*member));
    }
}

void SupplementaryWindow::runCalculation(Outcome (*calculation)(RashetovValues&),
                                         std::initializer_list<std::string_view> results) {
    // The calculation writes into values_ directly.
    const Outcome outcome = calculation(values_);
    // The results are shown only when the outcome is done; the outcome is reported in every case,
    // with a stop shown as an error.
    if (outcome.isDone())
        showFields(results);
    reportOutcome(this, Message_Rash, outcome, StopShown::AsError);
}

void SupplementaryWindow::runReset(void (*reset)(RashetovValues&), RashetovTab tab) {
    // After the reset, every numeric field of the tab's table is shown again; text fields are not
    // refreshed here.
    reset(values_);
    std::vector<std::string_view> names;
    for (const auto& number : tabFieldTable(tab).numbers)
        names.push_back(number.first);
    showFields(names);
}

void SupplementaryWindow::SpeedButton4Click() {
    runCalculation(&calculateZCoordinate, {"NE_Z"});
}
void SupplementaryWindow::SpeedButton1Click() {
    runReset(&resetZCoordinateTab, RashetovTab::Koordin_tohki);
}
void SupplementaryWindow::SpeedButton_UDBClick() {
    runCalculation(&calculateSpecificImbalance, {"NE_UDB"});
}
void SupplementaryWindow::SpeedButton_DBClick() {
    runCalculation(&calculateImbalance, {"NE_UDB_1"});
}
void SupplementaryWindow::SpeedButton_ObnulitClick() {
    runReset(&resetImbalanceTab, RashetovTab::Disbalans);
}
void SupplementaryWindow::Rash_Kritih_chastotuClick() {
    // The results include StaticText39, whose text carries the share of the critical speed.
    runCalculation(&calculateCriticalSpeed, {"НЕ_кард_вала", "НЕ_критич_вала", "StaticText39"});
}
void SupplementaryWindow::SpeedButton3Click() {
    runReset(&resetCriticalSpeedTab, RashetovTab::Kritih_hastoty);
}
void SupplementaryWindow::SpeedButton6Click() {
    // The two resultant angles and the equivalent angle, the red fields on the formulas.
    runCalculation(&calculateJointAngles, {"brez1", "brez2", "be"});
}

void SupplementaryWindow::SpeedButton_ShemaClick() {
    if (coordinateSchemeWindow_)
        coordinateSchemeWindow_->showInFront();
}

void SupplementaryWindow::SpeedButton2Click() {
    if (criticalSpeedSchemeWindow_)
        criticalSpeedSchemeWindow_->showInFront();
}

bool SupplementaryWindow::opensSavedDocuments() {
    // Only the exact value "1" stops saved reports from opening; any other value, or no variable,
    // lets them open.
    return qEnvironmentVariable("CARDAN_NO_OPEN_DOCUMENTS") != QLatin1String("1");
}

void SupplementaryWindow::SpeedButton5Click() {
    // The dialog proposes the documents folder, or the home folder when none is known.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialogs::FileRequest request;
    request.mode = dialogs::FileMode::Save;
    request.title = QString::fromUtf8(report::kReportDialogTitle);
    // A folder followed by a file name proposes the name in the dialog.
    request.initialFolder = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                .filePath(QString::fromUtf8(report::kReportProposedFileName));
    request.filter = QString::fromUtf8(report::kReportFileFilter);
    request.defaultExtension = QStringLiteral("docx");
    const QString path = dialogs::askFile(this, request);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;

    // The report prints what the tab shows, as shown; it does not recalculate.
    const auto shown = [this](const char* name) {
        // Every name used here must exist among the tab's fields. The text is taken as displayed,
        // with its decimal comma.
        return utf8(findChild<NumericField*>(QString::fromUtf8(name))->text());
    };
    report::CriticalSpeedReport document;
    document.vehicleModel = utf8(Edit_Model->text());
    document.engineSpeed = shown("НЕ_Двиг");
    document.gearRatio = shown("НЕ_i_КПП");
    document.outsideDiameter = shown("Диам_наруж_вала");
    document.insideDiameter = shown("Диам_внутр_вала");
    document.length = shown("Длина_на_схеме");
    document.outputShaftSpeed = shown("НЕ_кард_вала");
    document.criticalSpeed = shown("НЕ_критич_вала");
    document.percentCaption = utf8(StaticText39->text());
    document.userName = utf8(userName_);
    document.dateText = report::todayShortDate();
    // The scheme is rendered at its design size, at scale 1, and the same pixel size goes to the
    // document.
    const QSize schemeSize = CriticalSpeedScheme::kDesignSize;
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG bytes are written into `png` through the buffer.
    buffer.open(QIODevice::WriteOnly);
    Image1->rendered(schemeSize).save(&buffer, "PNG");
    document.schemePng = png.toStdString();
    document.schemeWidthPx = schemeSize.width();
    document.schemeHeightPx = schemeSize.height();

    // When the save fails, the failure is reported and no document is opened.
    if (const Outcome saved = report::writeCriticalSpeedReport(document, utf8(path));
        !saved.isDone()) {
        reportOutcome(this, Message_Rash, saved);
        return;
    }
    // A report that cannot be opened is still saved, so this is only information and names the
    // file's path.
    if (opensSavedDocuments() && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Message_Rash.showInformation(
            QStringLiteral("Отчёт сохранён в файл:\n%1\nОткрыть его не удалось: нет программы "
                           "для документов Word.")
                .arg(QDir::toNativeSeparators(path)));
}

} // namespace cardan

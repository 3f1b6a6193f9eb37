// The two panels of the main window: "Исходные данные:" (record Ishod_dannye) and
// "Результаты расчёта:" (record Rezult_rash). Every field carries its window name, by
// which the record binding finds it.
#include "form_glavn.h"
#include "widgets/numeric_field.h"
#include "widgets/radio_group.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace cardan {

namespace {

// Fixed widths keep each column of fields aligned whatever their contents; fork lengths are a
// little narrower so the two designation fields beside them fit.
constexpr int kInputFieldWidthPx = 84;
constexpr int kForkLengthWidthPx = 70;
constexpr int kResultFieldWidthPx = 78;

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// The name is converted from UTF-8, so the Cyrillic field names in the results panel reach the
// binding intact.
NumericField* numeric(const char* name, int widthPx, QWidget* parent) {
    auto* field = new NumericField(QString::fromUtf8(name), parent);
    field->setFixedWidth(widthPx);
    return field;
}

// The object name is what the record binding looks the field up by, so it must match the record's
// field name exactly.
QLineEdit* textField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    return box;
}

// A group of the input panel, never narrower than its caption: a layout widens a group for
// its caption's text but not for the caption's indent and padding in the theme (6 px, and
// 4 px each side), so a caption longer than the fields lost its last letters
// ("Координаты моста:" its colon).
class WholeCaptionGroup : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;
    // Example: a caption 120 px wide gives a minimum width of at least 120 + 14 + 2 = 136 px, even
    // when the fields alone would need less.
    QSize minimumSizeHint() const override {
        constexpr int kCaptionIndentAndPaddingPx = 6 + 2 * 4;
        QSize hint = QGroupBox::minimumSizeHint();
        hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(title()) +
                                                 kCaptionIndentAndPaddingPx + 2 /* frame */));
        return hint;
    }
};

// A group of the results panel, whose width the panel fixes, with a caption that nearly
// fills it: drawn a pixel size smaller for as long as it would reach the frame, because at
// a screen scale of 150 % or 200 %, or in a font standing in for Tahoma, the letters come
// out wider than the caption's measure at 100 % and ran over the frame's edge.
class FittedCaptionGroup : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QGroupBox::resizeEvent(event);
        fitCaption();
    }

  private:
    // Example: with the parent at 13 px and a group 250 px wide, a caption 245 px wide at 13 px
    // needs 245 + 12 = 257 > 250, so it drops to 12 px. If it then measures 226 px, 226 + 12 = 238
    // fits, and the loop stops at 12.
    void fitCaption() {
        // The caption's indent and padding in the panel (2 px, 1 px each side), the frame,
        // and room for the rounding of the letters at a fractional scale.
        constexpr int kCaptionRoomPx = 2 + 2 * 1 + 2 + 6;
        // Floor of the shrinking: below 11 px the caption is left to overrun rather than become
        // unreadable.
        constexpr int kSmallestPx = 11;
        // From the size the panel's other captions have, the largest that keeps it clear.
        const int windowPx = parentWidget() ? parentWidget()->font().pixelSize() : -1;
        // pixelSize() is -1 when the parent font is set in points, and there is no parent before
        // the group is placed; in either case nothing is fitted.
        if (windowPx <= 0)
            return;
        QFont caption = font();
        int size = windowPx;
        caption.setPixelSize(size);
        while (size > kSmallestPx &&
               QFontMetrics(caption).horizontalAdvance(title()) + kCaptionRoomPx > width())
            caption.setPixelSize(--size);
        // Returns early when the size equals the one already applied (or the window size before
        // any fit), so the style sheet, and the relayout it brings, is not reset on every resize.
        if (size == (fittedPx_ > 0 ? fittedPx_ : windowPx))
            return;
        fittedPx_ = size;
        // Back at the window size, the style sheet is cleared so the caption follows the parent's
        // font again instead of a fixed pixel size.
        setStyleSheet(size == windowPx
                          ? QString()
                          : QStringLiteral("QGroupBox { font-size: %1px; }").arg(size));
    }

    // 0 until the first fit; then the pixel size the style sheet carries, or the window size after
    // clearing it.
    int fittedPx_ = 0;
};

// The owner may be null; the grid is then nested with addLayout, as the input panel's text rows
// are.
QGridLayout* tightGrid(QWidget* owner, int rowSpacingPx = 3) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(rowSpacingPx);
    return grid;
}

// The results panel holds some thirty rows in the window's height: rows sit closer.
QGridLayout* resultsGrid(QWidget* owner) {
    // Row spacing of 1 px and smaller margins than tightGrid's, to fit the panel's rows into its
    // height.
    QGridLayout* grid = tightGrid(owner, 1);
    grid->setContentsMargins(4, 0, 4, 2);
    return grid;
}

// One "caption field" pair in a grid row, the caption right-aligned against its field.
void addPair(QGridLayout* grid, int row, int column, const QString& text, QWidget* field) {
    // The label takes the field's parent, so the field must already have one when it is passed in;
    // every caller creates fields with a parent.
    auto* label = caption(text, field->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

} // namespace

// The panel starts at the top left at 641 by 473 px; its contents are stacked in one column of
// grids and rows.
QGroupBox* MainWindow::createInputPanel(QWidget* parent) {
    auto* panel = group(QStringLiteral("Исходные данные:"), parent);
    panel->setObjectName(QStringLiteral("GroupBox_Ishod_dannye"));
    panel->setGeometry(0, 0, 641, 473);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);

    // Free texts and the designations the applies write.
    auto* texts = tightGrid(nullptr);
    // Array order is row order: Model on row 0 down to the shaft on row 4.
    const std::pair<const char*, QString> textRows[] = {
        {"Edit_Model", QStringLiteral("Модель:")},
        {"Edit_Dvig", QStringLiteral("Двигатель:")},
        {"Edit_KPP", QStringLiteral("КПП(АКПП), эл. двиг.:")},
        {"Edit_Most", QStringLiteral("Мост:")},
        {"Edit_Kardan", QStringLiteral("Вал карданный:")},
    };
    int row = 0;
    for (const auto& [name, text] : textRows)
        addPair(texts, row++, 0, text, textField(name, panel));
    column->addLayout(texts);

    auto* middle = new QHBoxLayout;
    auto* suspension = new WholeCaptionGroup(QStringLiteral("Подвеска моста:"), panel);
    auto* suspensionGrid = tightGrid(suspension);
    addPair(suspensionGrid, 0, 0, QStringLiteral("Величина пробоя:"),
            numeric("NE__proboy", kInputFieldWidthPx, suspension));
    addPair(suspensionGrid, 1, 0, QStringLiteral("Величина отбоя:"),
            numeric("NE__otboy", kInputFieldWidthPx, suspension));
    middle->addWidget(suspension);

    auto* forks = new WholeCaptionGroup(QStringLiteral("Фланцы-вилки:"), panel);
    auto* forksGrid = tightGrid(forks);
    addPair(forksGrid, 0, 0, QStringLiteral("Lкпп:"),
            numeric("NE_flan_vil_KPP", kForkLengthWidthPx, forks));
    // A pair at column 2 fills grid columns 2 and 3, beside the length pair in columns 0 and 1.
    addPair(forksGrid, 0, 2, QStringLiteral("Размерность:"), textField("Edit_flan_vil_KPP", forks));
    addPair(forksGrid, 1, 0, QStringLiteral("Lмост:"),
            numeric("NE_flan_vil_most", kForkLengthWidthPx, forks));
    addPair(forksGrid, 1, 2, QStringLiteral("Размерность:"),
            textField("Edit_flan_vil_most", forks));
    // The forks group takes the stretch, so the spare width goes to it and the suspension group
    // stays at its minimum.
    middle->addWidget(forks, 1);
    column->addLayout(middle);

    // Who calculated, and the running date stamp beside it for the saved picture.
    auto* signature = new QHBoxLayout;
    signature->setContentsMargins(6, 0, 6, 0);
    signature->addWidget(caption(QStringLiteral("Расчитал:"), panel));
    auto* author = textField("Edit1", panel);
    author->setFixedWidth(300);
    signature->addWidget(author);
    signature->addStretch(1);
    // "Дата" is only the initial text; the object name lets the date stamp label be found like the
    // fields.
    StaticText_Data = caption(QStringLiteral("Дата"), panel);
    StaticText_Data->setObjectName(QStringLiteral("StaticText_Data"));
    signature->addWidget(StaticText_Data);
    column->addLayout(signature);

    auto* bottom = new QHBoxLayout;
    auto* unit =
        new WholeCaptionGroup(QStringLiteral("Координаты (*) привязки КПП(АКПП), эл.двиг."), panel);
    auto* unitGrid = tightGrid(unit);
    addPair(unitGrid, 0, 0, QStringLiteral("X:"), numeric("NE_X", kInputFieldWidthPx, unit));
    addPair(unitGrid, 1, 0, QStringLiteral("Y:"), numeric("NE_Y", kInputFieldWidthPx, unit));
    addPair(unitGrid, 2, 0, QStringLiteral("Z:"), numeric("NE_Z", kInputFieldWidthPx, unit));
    addPair(unitGrid, 0, 2, QStringLiteral("al_V:"), numeric("NE_al_v", kInputFieldWidthPx, unit));
    addPair(unitGrid, 1, 2, QStringLiteral("al_G:"), numeric("NE_al_g", kInputFieldWidthPx, unit));
    auto* lengths = new QGridLayout;
    lengths->setHorizontalSpacing(6);
    addPair(lengths, 0, 0, QStringLiteral("Длина КПП  L="),
            numeric("NE_L_KPP", kInputFieldWidthPx, unit));
    addPair(lengths, 1, 0, QStringLiteral("Длина переходника  L="),
            numeric("NE_L_perehSAE", kInputFieldWidthPx, unit));
    lengths->setColumnStretch(2, 1);
    // The two length rows are a nested grid spanning rows 3–4 and columns 0–3, below the
    // coordinate pairs. Column 4 takes the stretch, which keeps the fields packed to the left.
    unitGrid->addLayout(lengths, 3, 0, 2, 4);
    unitGrid->setColumnStretch(4, 1);
    bottom->addWidget(unit, 1);

    auto* axle = new WholeCaptionGroup(QStringLiteral("Координаты моста:"), panel);
    auto* axleGrid = tightGrid(axle);
    const std::pair<const char*, QString> axleRows[] = {
        {"NE_X_most", QStringLiteral("Lx:")},      {"NE_Y_most", QStringLiteral("Ly:")},
        {"NE_Z_most", QStringLiteral("Lz:")},      {"NE_al_v_most", QStringLiteral("al_V:")},
        {"NE_al_g_most", QStringLiteral("al_G:")},
    };
    // The row counter is reused from the text rows and restarted for the axle's five pairs, rows 0
    // to 4.
    row = 0;
    for (const auto& [name, text] : axleRows)
        addPair(axleGrid, row++, 0, text, numeric(name, kInputFieldWidthPx, axle));
    bottom->addWidget(axle);
    column->addLayout(bottom);
    column->addStretch(1);
    return panel;
}

QGroupBox* MainWindow::createResultsPanel(QWidget* parent) {
    // The leading spaces in the title move the caption to the right inside the panel's frame.
    auto* panel = group(QStringLiteral("                Результаты расчёта:"), parent);
    panel->setObjectName(QStringLiteral("GroupBox_rezult_rash"));
    // The panel sits to the right at x = 944, 374 by 855 px, tall enough for the full column of
    // result groups.
    panel->setGeometry(944, 0, 374, 855);
    // The longest group caption nearly fills the panel's width.
    panel->setStyleSheet(QStringLiteral("QGroupBox::title { left: 2px; padding: 0 1px; }"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    const int w = kResultFieldWidthPx;

    // Shown while the inputs differ from what the last run read.
    Label_rezult_ustareli = caption(
        QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"), panel);
    Label_rezult_ustareli->setObjectName(QStringLiteral("Label_rezult_ustareli"));
    Label_rezult_ustareli->setWordWrap(true);
    Label_rezult_ustareli->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Hidden at first; it sits above the groups, so showing it pushes them down.
    Label_rezult_ustareli->hide();
    column->addWidget(Label_rezult_ustareli);

    auto* joints = group(QStringLiteral("Координаты центров шарниров:"), panel);
    auto* jointsGrid = resultsGrid(joints);
    // Each header spans two columns, so it sits over its caption-and-field pair: the axle pairs
    // take columns 0–1, the unit pairs 2–3.
    jointsGrid->addWidget(caption(QStringLiteral("Моста:"), joints), 0, 0, 1, 2);
    jointsGrid->addWidget(caption(QStringLiteral("МКПП(АКПП):"), joints), 0, 2, 1, 2);
    const char* axleJoint[] = {"NE_koordin_harnir_most_x", "NE_koordin_harnir_most_y",
                               "NE_koordin_harnir_most_z"};
    const char* unitJoint[] = {"NE_koordin_harnir_KPP_x", "NE_koordin_harnir_KPP_y",
                               "NE_koordin_harnir_KPP_z"};
    const QString axisCaptions[] = {QStringLiteral("X="), QStringLiteral("Y="),
                                    QStringLiteral("Z=")};
    // Rows 1 to 3 hold X, Y and Z, with the axle joint on the left and the unit joint on the right
    // of each row.
    for (int i = 0; i < 3; ++i) {
        addPair(jointsGrid, i + 1, 0, axisCaptions[i], numeric(axleJoint[i], w, joints));
        addPair(jointsGrid, i + 1, 2, axisCaptions[i], numeric(unitJoint[i], w, joints));
    }
    column->addWidget(joints);

    auto* lengths =
        new FittedCaptionGroup(QStringLiteral("Длина кард вала по шарнирам и фланцам:"), panel);
    auto* lengthsGrid = resultsGrid(lengths);
    lengthsGrid->addWidget(caption(QStringLiteral("В номинальном положении:"), lengths), 0, 0, 1,
                           4);
    addPair(lengthsGrid, 1, 0, QStringLiteral("Lш="), numeric("NE_Lkard_harnir", w, lengths));
    addPair(lengthsGrid, 1, 2, QStringLiteral("Lф="), numeric("NE_Lkard_flan", w, lengths));
    lengthsGrid->addWidget(caption(QStringLiteral("В крайних положениях:"), lengths), 2, 0, 1, 4);
    lengthsGrid->addWidget(caption(QStringLiteral("Пробоя:"), lengths), 3, 0, 1, 2);
    lengthsGrid->addWidget(caption(QStringLiteral("Отбоя:"), lengths), 3, 2, 1, 2);
    addPair(lengthsGrid, 4, 0, QStringLiteral("Lфп="), numeric("NE_Lkard_flan_proboy", w, lengths));
    addPair(lengthsGrid, 4, 2, QStringLiteral("Lфо="), numeric("NE_Lkard_flan_otboy", w, lengths));
    column->addWidget(lengths);

    auto* angles = group(QStringLiteral("Углы в шарнирах (градусы)"), panel);
    auto* anglesGrid = resultsGrid(angles);
    // Trace of the rows: 0 caption, 1 axle bv/bh, 2 caption, 3 unit bv/bh, 4 caption, 5
    // resultants, 6 caption, 7 be with the verdict, 8 Пробоя/Отбоя headers, 9 axle extremes, 10
    // unit extremes.
    int row = 0;
    anglesGrid->addWidget(caption(QStringLiteral("Моста номиналь.:"), angles), row++, 0, 1, 4);
    addPair(anglesGrid, row, 0, QStringLiteral("bv="), numeric("NE_bv_most", w, angles));
    addPair(anglesGrid, row++, 2, QStringLiteral("bh="), numeric("NE_bh_most", w, angles));
    anglesGrid->addWidget(caption(QStringLiteral("МКПП(АКПП) номиналь.:"), angles), row++, 0, 1, 4);
    addPair(anglesGrid, row, 0, QStringLiteral("bv="), numeric("NE_bv_KPP", w, angles));
    addPair(anglesGrid, row++, 2, QStringLiteral("bh="), numeric("NE_bh_KPP", w, angles));
    anglesGrid->addWidget(caption(QStringLiteral("Результирующие:"), angles), row++, 0, 1, 4);
    auto* brezMost = numeric("NE_brez_most", w, angles);
    brezMost->setToolTip(QStringLiteral("Моста"));
    auto* brezKpp = numeric("NE_brez_KPP", w, angles);
    brezKpp->setToolTip(QStringLiteral("КПП"));
    addPair(anglesGrid, row, 0, QStringLiteral("brezМ="), brezMost);
    addPair(anglesGrid, row++, 2, QStringLiteral("brezК="), brezKpp);
    anglesGrid->addWidget(caption(QStringLiteral("Эквивалентный угол:"), angles), row++, 0, 1, 4);
    addPair(anglesGrid, row, 0, QStringLiteral("be="), numeric("NE_be", w, angles));
    // The verdict starts with the before-the-first-run text that refreshSweep compares against.
    // The length is passed explicitly, so the text need not end in a null character.
    auto* verdict = caption(
        QString::fromUtf8(kVerdictBeforeFirstRun.data(), int(kVerdictBeforeFirstRun.size())),
        angles);
    // This object name matches the results record's field StaticText_v_norme, so the binding
    // writes the verdict here.
    verdict->setObjectName(QStringLiteral("StaticText_v_norme"));
    anglesGrid->addWidget(verdict, row++, 2, 1, 2);
    // Resultant angles at the extreme positions of the suspension.
    anglesGrid->addWidget(caption(QStringLiteral("Пробоя:"), angles), row, 1);
    anglesGrid->addWidget(caption(QStringLiteral("Отбоя:"), angles), row++, 3);
    anglesGrid->addWidget(caption(QStringLiteral("Моста:"), angles), row, 0);
    anglesGrid->addWidget(numeric("NEУголПробояРезультМоста", w, angles), row, 1);
    anglesGrid->addWidget(numeric("NEУголОтбояРезультМоста", w, angles), row++, 3);
    anglesGrid->addWidget(caption(QStringLiteral("МКПП(АКПП):"), angles), row, 0, 1, 1);
    anglesGrid->addWidget(numeric("NEУголПробояРезультКПП", w, angles), row, 1);
    anglesGrid->addWidget(numeric("NEУголОтбояРезультКПП", w, angles), row++, 3);
    column->addWidget(angles);

    auto* planes = group(QStringLiteral("Углы к основным плоскостям:"), panel);
    auto* planesGrid = resultsGrid(planes);
    planesGrid->addWidget(caption(QStringLiteral("Вертикальный:"), planes), 0, 0, 1, 2);
    planesGrid->addWidget(caption(QStringLiteral("Горизонтальный:"), planes), 0, 2, 1, 2);
    addPair(planesGrid, 1, 0, QStringLiteral("bv="), numeric("NE_v_osnovn_pl", w, planes));
    addPair(planesGrid, 1, 2, QStringLiteral("bh="), numeric("NE_h_osnovn_pl", w, planes));
    column->addWidget(planes);

    auto* phases = group(QStringLiteral("Разварот вилок при схеме Z-W"), panel);
    auto* phasesGrid = resultsGrid(phases);
    phasesGrid->addWidget(caption(QStringLiteral("Моста:"), phases), 0, 0, 1, 2);
    phasesGrid->addWidget(caption(QStringLiteral("КПП(АКПП):"), phases), 0, 2, 1, 2);
    addPair(phasesGrid, 1, 0, QStringLiteral("fi="), numeric("NE_fi_most", w, phases));
    addPair(phasesGrid, 1, 2, QStringLiteral("fi="), numeric("NE_fi_KPP", w, phases));
    // The scheme choice spans all four columns on row 2, its two options side by side; like the
    // fields, it is found by its name.
    auto* scheme = new RadioGroup(
        QStringLiteral("RadioGroup_shema"), QStringLiteral("Выбор схемы установки:"),
        {QStringLiteral("схема Z-Z"), QStringLiteral("схема Z-W")}, phases, Qt::Horizontal);
    phasesGrid->addWidget(scheme, 2, 0, 1, 4);
    phasesGrid->addWidget(caption(QStringLiteral("Суммарный:"), phases), 3, 0, 1, 2);
    addPair(phasesGrid, 4, 0, QStringLiteral("fi="), numeric("NE_fi_summar", w, phases));
    column->addWidget(phases);
    // The stretch takes the spare height at the bottom, so the groups stay packed at the top of
    // the panel.
    column->addStretch(1);
    return panel;
}

} // namespace cardan

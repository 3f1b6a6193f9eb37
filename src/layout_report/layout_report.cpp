// The layout report's content from the layout, and its two writers: the PDF painted page by
// page with QPainter on a QPdfWriter, the .docx through the document writer of the reports.
#include "layout_report/layout_report.h"

#include "layout/kinematics.h"
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout/text_writing.h"
#include "layout/whole_file.h"
#include "layout_report/sweep_chart.h"
#include "schemes/scheme_pictures.h"
#include "supplementary/report/docx_package.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace cardan {

namespace {

// --- Content -----------------------------------------------------------------------------

const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

// The least reserve the catalogue shaft leaves at each end of its length range, mm, as the
// transfer asks of it.
constexpr double kShaftReserveMm = 12.0;

// Converts with QString::fromStdString, so the std::string fields are taken as UTF-8 text; every
// window string below goes through here.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A number as the results panel's fields show it.
QString shown(double value) {
    // Uses fieldNumber's default formatting, so a number in the report reads the same as in the
    // results panel.
    return q(fieldNumber(value));
}

// Default, and any colour not listed, comes out black, the same as a plain cell.
QColor colourOf(FontColour colour) {
    switch (colour) {
    case FontColour::Green:
        return kGreen;
    case FontColour::Red:
        return kRed;
    case FontColour::Default:
        break;
    }
    return Qt::black;
}

// A plain cell is black and left-aligned; the third field is the right-alignment flag that number
// cells set.
ReportCell cell(const QString& text) {
    return {text, Qt::black, false};
}

// Number cells are right-aligned so the digits line up down a column in both the PDF and the
// .docx.
ReportCell number(double value, QColor colour = Qt::black) {
    return {shown(value), colour, true};
}

// The last field is keepWithNext. paginate then keeps a heading on the same page as the block
// after it, and the .docx gets the same flag.
ReportText heading(const QString& text, bool newPage = false) {
    return {text, ReportText::Style::Heading, Qt::black, newPage, true};
}

// Captions are also kept with the next block, so a table or picture is never separated from its
// caption by a page break.
ReportText caption(const QString& text) {
    return {text, ReportText::Style::Note, Qt::black, false, true};
}

// Body text is not kept with the next block; it may end a page.
ReportText body(const QString& text, QColor colour = Qt::black) {
    return {text, ReportText::Style::Body, colour, false, false};
}

QString dateText(const QDate& date) {
    // The document is Russian, whatever the machine's locale: 17.12.2026.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QLocale::ShortFormat);
}

// The verdict of a resultant angle at its limit, in the panel's words and colour.
ReportCell resultantVerdict(FontColour axle, FontColour powerUnit) {
    // The row is within norm only when both joints are green. A red or a Default colour on either
    // side gives the exceeding verdict in red.
    const bool within = axle == FontColour::Green && powerUnit == FontColour::Green;
    return {q(std::string(within ? kVerdictWithinNorm : kVerdictExceeds)), within ? kGreen : kRed,
            false};
}

// Puts the two scheme images on one white canvas with a 40 px gap. The canvas is as tall as the
// taller image, and the white fill also covers the space under the shorter one.
QImage schemesSideBySide() {
    const QImage side = schemes::sideViewScheme();
    const QImage top = schemes::topViewScheme();
    QImage both(side.width() + top.width() + 40, std::max(side.height(), top.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, side);
    painter.drawImage(side.width() + 40, 0, top);
    return both;
}

// Builds the first page: the title, a parameter table from the window fields, the 3D view or a
// note in its place, and the schemes picture.
void addTitlePage(LayoutReport& report, const Layout& layout, const ReportSources& sources) {
    const Ishod_dannye& in = layout.inputs;
    report.blocks.push_back(ReportText{report.title, ReportText::Style::Title});
    ReportTable titleBlock{{55, 125},
                           {{cell(QStringLiteral("Параметр")), cell(QStringLiteral("Значение"))}}};
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Модель"), q(in.Edit_Model)},
        {QStringLiteral("Двигатель"), q(in.Edit_Dvig)},
        {QStringLiteral("КПП(АКПП), эл. двиг."), q(in.Edit_KPP)},
        {QStringLiteral("Мост"), q(in.Edit_Most)},
        {QStringLiteral("Вал карданный"), q(in.Edit_Kardan)},
        {QStringLiteral("Расчитал"), q(in.Edit1)},
        {QStringLiteral("Дата"), dateText(sources.date)},
        {QStringLiteral("Файл компоновки"), sources.layoutFileName.isEmpty()
                                                ? QStringLiteral("не сохранена")
                                                : sources.layoutFileName},
    };
    for (const auto& [name, value] : rows)
        titleBlock.rows.push_back({cell(name), cell(value)});
    report.blocks.push_back(titleBlock);

    report.blocks.push_back(caption(QStringLiteral("Вид компоновки 3D")));
    // A null picture puts a brown note in its place. The note is the caller's viewNote, or
    // kNoViewNote when that is empty.
    if (!sources.viewPicture.isNull())
        report.blocks.push_back(
            ReportPicture{sources.viewPicture, kViewPictureWidthMm, kViewPictureHeightMm});
    else
        report.blocks.push_back(
            body(sources.viewNote.isEmpty() ? QString::fromUtf8(kNoViewNote) : sources.viewNote,
                 QColor(0xa0, 0x50, 0x00)));

    report.blocks.push_back(caption(QStringLiteral("Схема установки: вид сбоку и вид сверху")));
    const QImage schemes = schemesSideBySide();
    // The schemes picture is 170 mm wide, and its height keeps the image's aspect. For example, a
    // 2000×800 px canvas gives 170·800/2000 = 68 mm.
    const double width = 170;
    report.blocks.push_back(
        ReportPicture{schemes, width, width * schemes.height() / schemes.width()});
}

// The inputs section starts on a new page. Both tables have column widths that add up to the 180
// mm body width.
void addInputs(LayoutReport& report, const Layout& layout) {
    const Ishod_dannye& in = layout.inputs;
    report.blocks.push_back(heading(QStringLiteral("Исходные данные"), true));
    report.blocks.push_back(caption(QStringLiteral("Координаты привязки, мм, и углы, °")));
    ReportTable placement{
        {70, 55, 55},
        {{cell(QStringLiteral("Величина")), cell(QStringLiteral("КПП(АКПП), эл. двиг. (*)")),
          cell(QStringLiteral("Мост"))}}};
    placement.rows.push_back(
        {cell(QStringLiteral("X / Lx")), number(in.NE_X), number(in.NE_X_most)});
    placement.rows.push_back(
        {cell(QStringLiteral("Y / Ly")), number(in.NE_Y), number(in.NE_Y_most)});
    placement.rows.push_back(
        {cell(QStringLiteral("Z / Lz")), number(in.NE_Z), number(in.NE_Z_most)});
    placement.rows.push_back(
        {cell(QStringLiteral("al_V")), number(in.NE_al_v), number(in.NE_al_v_most)});
    placement.rows.push_back(
        {cell(QStringLiteral("al_G")), number(in.NE_al_g), number(in.NE_al_g_most)});
    placement.rows.push_back({cell(QStringLiteral("Фланец-вилка L, мм (Lкпп, Lмост)")),
                              number(in.NE_flan_vil_KPP), number(in.NE_flan_vil_most)});
    placement.rows.push_back({cell(QStringLiteral("Фланец-вилка, размерность")),
                              cell(q(in.Edit_flan_vil_KPP)), cell(q(in.Edit_flan_vil_most))});
    report.blocks.push_back(placement);

    report.blocks.push_back(caption(QStringLiteral("Длины и подвеска моста, мм")));
    ReportTable lengths{{125, 55},
                        {{cell(QStringLiteral("Величина")), cell(QStringLiteral("Значение"))}}};
    lengths.rows.push_back({cell(QStringLiteral("Длина КПП L")), number(in.NE_L_KPP)});
    lengths.rows.push_back({cell(QStringLiteral("Длина переходника L")), number(in.NE_L_perehSAE)});
    lengths.rows.push_back({cell(QStringLiteral("Величина пробоя")), number(in.NE__proboy)});
    lengths.rows.push_back({cell(QStringLiteral("Величина отбоя")), number(in.NE__otboy)});
    report.blocks.push_back(lengths);
}

// The results follow the inputs on the same page. Each row of the joints table pairs the axle
// value with the power unit value.
void addResults(LayoutReport& report, const Layout& layout) {
    const Rezult_rash& r = layout.results;
    report.blocks.push_back(heading(QStringLiteral("Результаты расчёта")));
    report.blocks.push_back(caption(QStringLiteral("По шарнирам")));
    ReportTable joints{{62, 30, 30, 20, 38},
                       {{cell(QStringLiteral("Величина")), cell(QStringLiteral("Моста")),
                         cell(QStringLiteral("МКПП(АКПП)")), cell(QStringLiteral("Норма")),
                         cell(QStringLiteral("Оценка"))}}};
    // Rows with no limit get empty norm and verdict cells, so every row has the five cells that
    // the column widths describe.
    const auto pair = [&joints](const QString& name, double axle, double unit) {
        joints.rows.push_back({cell(name), number(axle), number(unit), cell({}), cell({})});
    };
    pair(QStringLiteral("Центр шарнира X, мм"), r.NE_koordin_harnir_most_x,
         r.NE_koordin_harnir_KPP_x);
    pair(QStringLiteral("Центр шарнира Y, мм"), r.NE_koordin_harnir_most_y,
         r.NE_koordin_harnir_KPP_y);
    pair(QStringLiteral("Центр шарнира Z, мм"), r.NE_koordin_harnir_most_z,
         r.NE_koordin_harnir_KPP_z);
    pair(QStringLiteral("Угол bv номинальный, °"), r.NE_bv_most, r.NE_bv_KPP);
    pair(QStringLiteral("Угол bh номинальный, °"), r.NE_bh_most, r.NE_bh_KPP);
    // One limit text, "≤ N°", is shared by all three resultant rows.
    const QString limit = QStringLiteral("≤ %1°").arg(shown(kResultantAngleLimitDeg));
    const auto resultant = [&](const QString& name, double axle, FontColour axleColour, double unit,
                               FontColour unitColour) {
        joints.rows.push_back({cell(name), number(axle, colourOf(axleColour)),
                               number(unit, colourOf(unitColour)), cell(limit),
                               resultantVerdict(axleColour, unitColour)});
    };
    // The nominal resultant rows take the colours the run stored. The extreme rows below get
    // theirs from resultantAngleColour applied to the value alone.
    resultant(QStringLiteral("Результирующий brez, °"), r.NE_brez_most, r.brezMostColour,
              r.NE_brez_KPP, r.brezKppColour);
    // The extreme positions are judged against the same limit.
    resultant(QStringLiteral("Результирующий при пробое, °"), r.NEУголПробояРезультМоста,
              resultantAngleColour(r.NEУголПробояРезультМоста), r.NEУголПробояРезультКПП,
              resultantAngleColour(r.NEУголПробояРезультКПП));
    resultant(QStringLiteral("Результирующий при отбое, °"), r.NEУголОтбояРезультМоста,
              resultantAngleColour(r.NEУголОтбояРезультМоста), r.NEУголОтбояРезультКПП,
              resultantAngleColour(r.NEУголОтбояРезультКПП));
    pair(QStringLiteral("Разворот вилок fi, °"), r.NE_fi_most, r.NE_fi_KPP);
    report.blocks.push_back(joints);

    report.blocks.push_back(caption(QStringLiteral("Вал")));
    ReportTable shaft{{92, 30, 20, 38},
                      {{cell(QStringLiteral("Величина")), cell(QStringLiteral("Значение")),
                        cell(QStringLiteral("Норма")), cell(QStringLiteral("Оценка"))}}};
    const auto single = [&shaft](const QString& name, double value) {
        shaft.rows.push_back({cell(name), number(value), cell({}), cell({})});
    };
    single(QStringLiteral("Длина по шарнирам Lш, мм"), r.NE_Lkard_harnir);
    single(QStringLiteral("Длина по фланцам Lф, мм"), r.NE_Lkard_flan);
    single(QStringLiteral("Длина по фланцам при пробое Lфп, мм"), r.NE_Lkard_flan_proboy);
    single(QStringLiteral("Длина по фланцам при отбое Lфо, мм"), r.NE_Lkard_flan_otboy);
    // The equivalent angle row takes its verdict text from the run's StaticText_v_norme, and both
    // the value and the verdict are painted in beColour.
    shaft.rows.push_back({cell(QStringLiteral("Эквивалентный угол be, °")),
                          number(r.NE_be, colourOf(r.beColour)),
                          cell(QStringLiteral("< %1°").arg(shown(kEquivalentAngleLimitDeg))),
                          {q(r.StaticText_v_norme), colourOf(r.beColour), false}});
    single(QStringLiteral("Угол к вертикальной плоскости bv, °"), r.NE_v_osnovn_pl);
    single(QStringLiteral("Угол к горизонтальной плоскости bh, °"), r.NE_h_osnovn_pl);
    single(QStringLiteral("Суммарный разворот вилок fi, °"), r.NE_fi_summar);
    // Only kSchemeZZ is shown as Z-Z. Any other value of RadioGroup_shema is printed as Z-W.
    shaft.rows.push_back(
        {cell(QStringLiteral("Схема установки")),
         cell(r.RadioGroup_shema == kSchemeZZ ? QStringLiteral("Z-Z") : QStringLiteral("Z-W")),
         cell({}), cell({})});
    report.blocks.push_back(shaft);
}

// Gives a green withinText or a red pastText, depending on within.
ReportCell judged(bool within, const QString& withinText, const QString& pastText) {
    return {within ? withinText : pastText, within ? kGreen : kRed, false};
}

// Adds the exact-kinematics section on its own page, based on the study that was saved with the
// layout.
void addKinematics(LayoutReport& report, const Layout& layout, const KinematicsStudy& study) {
    report.blocks.push_back(heading(QStringLiteral("Точная кинематика"), true));
    // When the study is faulty, the section holds only its heading and the fault message in red.
    // No table is computed.
    if (const Outcome fault = kinematicsStudyFault(study); !fault.isDone()) {
        report.blocks.push_back(body(q(fault.message), kRed));
        return;
    }
    const DrivelineAxes axes = drivelineAxes(layout);
    const DrivelineKinematics k = drivelineKinematics(axes, study.rpm);
    // The engineer's typed offset is used when there is one; otherwise the layout's optimal offset
    // is used. Every "at φ" figure below is computed at this phase.
    const double phase = study.phaseTyped ? study.phaseDeg : k.phaseOptimalDeg;
    const RevolutionFigures studied = revolutionFigures(axes, phase, study.rpm);
    report.blocks.push_back(caption(
        QStringLiteral("Частота вращения вала %1 об/мин; смещение вилок φ = %2° (%3)")
            .arg(q(fieldNumber(study.rpm, 0)), shown(phase),
                 study.phaseTyped ? QStringLiteral("задано") : QStringLiteral("оптимальное"))));
    ReportTable table{{92, 30, 22, 36},
                      {{cell(QStringLiteral("Величина")), cell(QStringLiteral("Значение")),
                        cell(QStringLiteral("Норма")), cell(QStringLiteral("Оценка"))}}};
    // Value cells are right-aligned in the given colour. A row with no limit keeps an empty norm
    // and a default, empty verdict cell.
    const auto row = [&table](const QString& name, const QString& value, QColor colour = Qt::black,
                              const QString& norm = {}, ReportCell verdict = {}) {
        table.rows.push_back({cell(name), {value, colour, true}, cell(norm), verdict});
    };
    row(QStringLiteral("Угол в шарнире КПП в пространстве, °"), shown(k.jointAnglePowerUnitDeg));
    row(QStringLiteral("Угол в шарнире моста в пространстве, °"), shown(k.jointAngleAxleDeg));
    row(QStringLiteral("Оптимальное смещение вилок φ*, °"), shown(k.phaseOptimalDeg));
    const auto unevenness = [&](const QString& name, const RevolutionFigures& figures) {
        // The limit is inclusive. U is shown with five decimals and the limit with four, so a
        // value just over the limit is still visible as different.
        const bool within = figures.unevenness() <= kUnevennessLimit;
        row(name, q(fieldNumber(figures.unevenness(), 5)), within ? kGreen : kRed,
            QStringLiteral("≤ %1").arg(q(fieldNumber(kUnevennessLimit, 4))),
            judged(within, QStringLiteral("В норме"), QStringLiteral("Превышает")));
    };
    // Three U rows are compared side by side: the studied phase, the in-phase case (φ = 0), and
    // the optimal φ*.
    unevenness(QStringLiteral("Неравномерность U при φ"), studied);
    unevenness(QStringLiteral("Неравномерность U при φ = 0 (в фазе)"), k.inPhase);
    unevenness(QStringLiteral("Неравномерность U при φ*"), k.optimal);
    row(QStringLiteral("Эквивалентный угол точный при φ, °"), shown(studied.equivalentAngleDeg));
    // The shaft's own acceleration comes from the driveline kinematics, which do not depend on the
    // phase. The axle-input acceleration below comes from the studied figures, so it changes with
    // φ.
    const bool shaftWithin = k.shaftAccelerationPeakRadS2 <= kShaftAccelerationLimitRadS2;
    row(QStringLiteral("Ускорение вала (инерционное возбуждение), рад/с²"),
        shown(k.shaftAccelerationPeakRadS2), shaftWithin ? kGreen : kRed,
        QStringLiteral("≤ %1").arg(q(fieldNumber(kShaftAccelerationLimitRadS2, 0))),
        judged(shaftWithin, QStringLiteral("В норме"), QStringLiteral("Превышает")));
    const bool axleWithin = studied.outputAccelerationPeakRadS2 <= kOutputAccelerationLimitRadS2;
    row(QStringLiteral("Ускорение входа моста при φ (крутильное возбуждение), рад/с²"),
        shown(studied.outputAccelerationPeakRadS2), axleWithin ? kGreen : kRed,
        QStringLiteral("≤ %1").arg(q(fieldNumber(kOutputAccelerationLimitRadS2, 0))),
        judged(axleWithin, QStringLiteral("В норме"), QStringLiteral("Превышает")));
    report.blocks.push_back(table);
    report.blocks.push_back(body(
        QStringLiteral("Оптимальное смещение: %1.").arg(q(phaseDirectionText(k.phaseOptimalDeg)))));
    // A second direction sentence is added only when the offset was typed, since otherwise it
    // would repeat the optimal one.
    if (study.phaseTyped)
        report.blocks.push_back(
            body(QStringLiteral("Исследуемое смещение: %1.").arg(q(phaseDirectionText(phase)))));
}

// Adds the suspension-travel section: a chart over kSweepPlotSteps steps, followed by the
// catalogue shaft's reserves over the same rows.
void addSweep(LayoutReport& report, const Layout& layout) {
    report.blocks.push_back(heading(QStringLiteral("Ход подвески"), true));
    // On a sweep fault the section ends after the red message. The catalogue-shaft part below is
    // skipped as well.
    if (const Outcome fault = sweepFault(layout, kSweepPlotSteps); !fault.isDone()) {
        report.blocks.push_back(body(q(fault.message), kRed));
        return;
    }
    const std::vector<ShaftAtTravel> rows = suspensionSweep(layout, kSweepPlotSteps);
    const QSize chartSize(1100, 640); // the sweep window's plot
    SweepPlotTexts texts;
    // texts is filled in by the chart call and read afterwards for the worst-point line and the
    // optional note.
    const QImage chart = sweepChartPicture(layout, rows, kinematicsSweep(layout, kSweepPlotSteps),
                                           chartSize, 2, texts);
    report.blocks.push_back(caption(
        QStringLiteral("Длина вала между фланцами и углы в шарнирах по ходу моста от полного "
                       "отбоя до полного пробоя (%1 шагов)")
            .arg(kSweepPlotSteps)));
    // The chart is placed 170 mm wide with the plot's aspect kept: 170·640/1100 ≈ 98.9 mm tall.
    report.blocks.push_back(
        ReportPicture{chart, 170, 170.0 * chartSize.height() / chartSize.width()});
    report.blocks.push_back(body(texts.worstPoints));
    if (!texts.note.isEmpty())
        report.blocks.push_back(body(texts.note, QColor(0xa0, 0x50, 0x00)));

    // The transferred shaft: its reserves at both ends over the whole travel.
    report.blocks.push_back(heading(QStringLiteral("Вал из каталога")));
    const TransferredShaft& shaft = layout.transferredShaft;
    // When no shaft was transferred, a single sentence replaces the reserve table.
    if (!shaft.transferred) {
        report.blocks.push_back(body(QStringLiteral("Вал из каталога не передан.")));
        return;
    }
    // The key is negated, so the shortest flange length has the largest key. The second call uses
    // the plain length to pick the longest.
    const ShaftAtTravel& shortest =
        worstRow(rows, [](const ShaftAtTravel& row) { return -row.lengthFlangesMm; });
    const ShaftAtTravel& longest =
        worstRow(rows, [](const ShaftAtTravel& row) { return row.lengthFlangesMm; });
    // The reserve at Lmin is the shortest length minus the shaft's Lmin, and the reserve at Lmax
    // is the shaft's Lmax minus the longest length. For example, shortest 700 with Lmin 680 gives
    // 20, which is green; longest 790 with Lmax 800 gives 10, which is red.
    const double atLmin = shortest.lengthFlangesMm - shaft.lminMm;
    const double atLmax = shaft.lmaxMm - longest.lengthFlangesMm;
    const auto travel = [](const ShaftAtTravel& row) {
        return QStringLiteral("при ходе %1 мм").arg(shown(row.travelMm));
    };
    // A reserve of exactly kShaftReserveMm, 12 mm, counts as enough.
    const auto reserveColour = [](double reserve) {
        return reserve >= kShaftReserveMm ? kGreen : kRed;
    };
    ReportTable table{{92, 48, 40},
                      {{cell(QStringLiteral("Величина")), cell(QStringLiteral("Значение")),
                        cell(QStringLiteral("Ход моста"))}}};
    table.rows.push_back({cell(QStringLiteral("Вал")), cell(q(shaft.nomer)), cell({})});
    table.rows.push_back({cell(QStringLiteral("Lmin вала, мм")), number(shaft.lminMm), cell({})});
    table.rows.push_back({cell(QStringLiteral("Lmax вала, мм")), number(shaft.lmaxMm), cell({})});
    table.rows.push_back({cell(QStringLiteral("Наименьшая длина Lф, мм")),
                          number(shortest.lengthFlangesMm), cell(travel(shortest))});
    table.rows.push_back({cell(QStringLiteral("Наибольшая длина Lф, мм")),
                          number(longest.lengthFlangesMm), cell(travel(longest))});
    table.rows.push_back({cell(QStringLiteral("Запас до Lmin, мм (не менее 12)")),
                          number(atLmin, reserveColour(atLmin)), cell(travel(shortest))});
    table.rows.push_back({cell(QStringLiteral("Запас до Lmax, мм (не менее 12)")),
                          number(atLmax, reserveColour(atLmax)), cell(travel(longest))});
    // Both reserves must reach 12 mm. In the example above, 20 and 10 give "Запас недостаточен" in
    // red.
    const bool enough = atLmin >= kShaftReserveMm && atLmax >= kShaftReserveMm;
    table.rows.push_back({cell(QStringLiteral("Оценка")),
                          {enough ? QStringLiteral("Запас достаточен по всему ходу")
                                  : QStringLiteral("Запас недостаточен"),
                           enough ? kGreen : kRed, false},
                          cell({})});
    report.blocks.push_back(table);
}

void addNotes(LayoutReport& report, const ReportSources& sources) {
    report.blocks.push_back(heading(QStringLiteral("Примечания")));
    // Empty notes print "Нет." so the section never stands without text.
    report.blocks.push_back(
        body(sources.notes.empty() ? QStringLiteral("Нет.") : q(sources.notes)));
}

// --- The PDF -------------------------------------------------------------------------------

constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kLeftMm = 20, kRightMm = 10, kTopMm = 15, kBottomMm = 15;
constexpr double kFooterMm = 8; // above the bottom margin
// 210 − 20 − 10 = 180 mm. Every table in the report sums its column widths to this value.
constexpr double kBodyWidthMm = kPageWidthMm - kLeftMm - kRightMm;
// 297 − 15 − 15 − 8 = 259 mm is the space paginate can fill on each page. The footer band sits
// below it.
constexpr double kBodyHeightMm = kPageHeightMm - kTopMm - kBottomMm - kFooterMm;
// At 300 dpi, one millimetre is about 11.8 device pixels.
constexpr int kPdfDpi = 300;
constexpr double kCellPadMm = 1.0;
constexpr const char* kFont = "PT Sans";

// Title is 16 pt, Heading 13 pt, Note 9 pt. Body, and any other style, is 10 pt. The .docx uses
// the same sizes.
double pointSize(ReportText::Style style) {
    switch (style) {
    case ReportText::Style::Title:
        return 16;
    case ReportText::Style::Heading:
        return 13;
    case ReportText::Style::Note:
        return 9;
    case ReportText::Style::Body:
        break;
    }
    return 10;
}

bool isBold(ReportText::Style style) {
    return style == ReportText::Style::Title || style == ReportText::Style::Heading;
}

constexpr double kTableSizePt = 9;

// Measures and paints blocks on a single writer. Heights from heightMm must match what paint
// draws, because paginate relies on them; the two therefore use the same fonts and widths.
class PdfPages {
  public:
    explicit PdfPages(QPdfWriter& writer) : writer_(writer) {}

    // Converts millimetres to writer pixels: 25.4 mm gives 300 px.
    double px(double mm) const { return mm / 25.4 * kPdfDpi; }

    QFont font(double sizePt, bool bold) const {
        QFont f(QString::fromLatin1(kFont));
        f.setPointSizeF(sizePt);
        f.setBold(bold);
        // "fi" stays two letters, so the text found in the PDF is the one typed.
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }

    // Height of a text wrapped into `widthMm`, mm.
    double textHeightMm(const QString& text, const QFont& f, double widthMm) const {
        // Metrics are taken on the writer itself, so text is measured at the same resolution it is
        // painted at.
        const QFontMetricsF metrics(f, &writer_);
        // The 1e9-tall box means only the width limits wrapping, so the whole wrapped height is
        // measured.
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, px(widthMm), 1e9), Qt::TextWordWrap, text);
        // Empty text still takes one line's height. The result is converted back from pixels to mm
        // (px / 300 · 25.4).
        return std::max(bounds.height(), metrics.height()) / kPdfDpi * 25.4;
    }

    double heightMm(const ReportBlock& block) const {
        if (const auto* t = std::get_if<ReportText>(&block))
            return textHeightMm(t->text, font(pointSize(t->style), isBold(t->style)),
                                kBodyWidthMm) +
                   spacingAfterMm(*t);
        // A table is the sum of its row heights plus a 3 mm gap after it. A picture gets a 2 mm
        // gap.
        if (const auto* table = std::get_if<ReportTable>(&block)) {
            double total = 0;
            for (std::size_t r = 0; r < table->rows.size(); ++r)
                total += rowHeightMm(*table, r);
            return total + 3;
        }
        const auto& picture = std::get<ReportPicture>(block);
        return picture.heightMm + 2;
    }

    // The spacing is counted only in the height. paint leaves it blank, which puts 4, 2 or 1.5 mm
    // under a title, a heading or other text.
    double spacingAfterMm(const ReportText& t) const {
        return t.style == ReportText::Style::Title     ? 4
               : t.style == ReportText::Style::Heading ? 2
                                                       : 1.5;
    }

    // A row is as tall as its tallest cell, each cell wrapped to its column minus both pads, plus
    // the pads. The header row (r = 0) is measured in bold, just as it is painted.
    double rowHeightMm(const ReportTable& table, std::size_t r) const {
        double height = 0;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c)
            height =
                std::max(height, textHeightMm(table.rows[r][c].text, font(kTableSizePt, r == 0),
                                              table.columnWidthsMm[c] - 2 * kCellPadMm));
        return height + 2 * kCellPadMm;
    }

    void paint(QPainter& painter, const ReportBlock& block, double topMm) const {
        if (const auto* t = std::get_if<ReportText>(&block)) {
            painter.setFont(font(pointSize(t->style), isBold(t->style)));
            painter.setPen(t->colour);
            const int align =
                (t->style == ReportText::Style::Title ? Qt::AlignHCenter : Qt::AlignLeft) |
                Qt::TextWordWrap;
            // The 1000 mm box keeps drawText from clipping at the bottom. Where the next block
            // starts depends only on the height paginate reserved.
            painter.drawText(QRectF(px(kLeftMm), px(topMm), px(kBodyWidthMm), px(1000)), align,
                             t->text);
        } else if (const auto* table = std::get_if<ReportTable>(&block)) {
            paintTable(painter, *table, topMm);
        } else {
            const auto& picture = std::get<ReportPicture>(block);
            // The picture is centred in the body: a 170 mm picture starts at 20 + (180 − 170) / 2
            // = 25 mm.
            const double left = kLeftMm + (kBodyWidthMm - picture.widthMm) / 2;
            painter.drawImage(
                QRectF(px(left), px(topMm), px(picture.widthMm), px(picture.heightMm)),
                picture.image);
        }
    }

    void paintTable(QPainter& painter, const ReportTable& table, double topMm) const {
        double width = 0;
        for (double w : table.columnWidthsMm)
            width += w;
        // The table is centred in the same way. All tables here are 180 mm wide, so they start at
        // the 20 mm left margin.
        const double left = kLeftMm + (kBodyWidthMm - width) / 2;
        double y = topMm;
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), px(0.2)));
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const double h = rowHeightMm(table, r);
            double x = left;
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                const double w = table.columnWidthsMm[c];
                const QRectF box(px(x), px(y), px(w), px(h));
                if (r == 0)
                    painter.fillRect(box, QColor(0xE6, 0xE6, 0xE6));
                // The pen is reset for every cell because the text colour set below replaces the
                // grey border pen.
                painter.setPen(QPen(QColor(0x80, 0x80, 0x80), px(0.2)));
                painter.drawRect(box);
                const ReportCell& c0 = table.rows[r][c];
                painter.setFont(font(kTableSizePt, r == 0));
                painter.setPen(c0.colour);
                // The text sits 1 mm inside the border, is centred vertically, and wraps the same
                // way rowHeightMm measured it.
                painter.drawText(
                    box.adjusted(px(kCellPadMm), px(kCellPadMm), -px(kCellPadMm), -px(kCellPadMm)),
                    (c0.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                        Qt::TextWordWrap,
                    c0.text);
                x += w;
            }
            y += h;
        }
    }

  private:
    QPdfWriter& writer_;
};

// Holds a pointer into report.blocks, so the report must outlive the list and keep its blocks
// unchanged. topMm is measured from the paper's top edge.
struct Placed {
    const ReportBlock* block;
    int page;
    double topMm;
};

// Blocks onto pages: a block that does not fit where it stands starts a new page (a table
// or picture is never split), and a heading or caption goes with the block it introduces.
std::vector<Placed> paginate(const LayoutReport& report, const PdfPages& pages, int& pageCount) {
    std::vector<Placed> placed;
    int page = 0;
    // y is measured from the top margin. It is zero only when the page is still empty.
    double y = 0; // below the top margin
    const auto& blocks = report.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ReportBlock& block = blocks[i];
        const auto* text = std::get_if<ReportText>(&block);
        double needed = pages.heightMm(block);
        // A kept text adds the next block's height, so a heading and its table move to the new
        // page together.
        if (text && text->keepWithNext && i + 1 < blocks.size())
            needed += pages.heightMm(blocks[i + 1]);
        // The first block never breaks on newPage, because nothing has been placed yet. A block at
        // the top of a page is placed even if it is taller than 259 mm, because y > 0 fails there.
        if ((text && text->newPage && !placed.empty()) || (y > 0 && y + needed > kBodyHeightMm)) {
            ++page;
            y = 0;
        }
        // The writer's margins are zero, so the top margin is added here to give paper
        // coordinates.
        placed.push_back({&block, page, kTopMm + y});
        // Only the block's own height advances y; the next block's height counted above was just a
        // check.
        y += pages.heightMm(block);
    }
    // Page indexes start at zero, so the count is the last index plus one. An empty report still
    // gives one page.
    pageCount = page + 1;
    return placed;
}

// Every save failure is reported in this form, giving the path and the reason.
QString saveFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить отчёт в файл «%1»: %2.").arg(path, reason);
}

// Encodes the image as PNG in memory and returns the bytes for the .docx picture.
std::string png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Black gives an empty string, and other colours give uppercase RRGGBB without '#'. For example,
// kRed gives "FF0000" and kGreen gives "008000".
std::string hex(const QColor& colour) {
    return colour == QColor(Qt::black) ? std::string()
                                       : colour.name().mid(1).toUpper().toStdString();
}

} // namespace

Outcome reportFault(const Layout& layout) {
    // While the verdict text still shows its before-first-run value, no run has filled the
    // results, so no report is made.
    if (layout.results.StaticText_v_norme == kVerdictBeforeFirstRun)
        return Outcome::stopped("Отчёт не составлен: расчёт карданного вала ещё не выполнен.");
    return Outcome::done();
}

// Collects the content once; either writer can then render it. The section order here is the order
// of the pages.
LayoutReport buildLayoutReport(const Layout& layout, const ReportSources& sources) {
    LayoutReport report;
    report.title = QStringLiteral("Компоновка карданной передачи");
    report.author = q(layout.inputs.Edit1);
    QStringList shortForm{report.title};
    // The footer lists the title, then the model and author only when they are non-empty, then the
    // date, joined with " · ".
    for (const std::string& part : {layout.inputs.Edit_Model, layout.inputs.Edit1})
        if (!part.empty())
            shortForm << q(part);
    shortForm << dateText(sources.date);
    report.footer = shortForm.join(QStringLiteral(" · "));
    addTitlePage(report, layout, sources);
    addInputs(report, layout);
    addResults(report, layout);
    addKinematics(report, layout, sources.kinematics);
    addSweep(report, layout);
    addNotes(report, sources);
    return report;
}

Outcome writeLayoutReportPdf(const LayoutReport& report, const QString& path) {
    // The PDF is built in memory and written to the path only after painting ends. A failure to
    // begin therefore leaves the file untouched.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        // Zero page margins make painter coordinates equal to paper coordinates; the report's own
        // margin constants place everything.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(report.title);
        writer.setCreator(report.author);
        const PdfPages pages(writer);
        // Pagination runs before painting so the total page count is known for each "стр. N из M"
        // footer.
        int pageCount = 1;
        const std::vector<Placed> placed = paginate(report, pages, pageCount);
        QPainter painter;
        if (!painter.begin(&writer))
            return Outcome::failed(
                saveFailure(path, QStringLiteral("не удалось начать документ PDF")).toStdString());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        int page = 0;
        // The rule is drawn 2 mm below the body, at 297 − 15 − 8 + 2 = 276 mm. The footer text
        // sits 0.5 mm under it, with the short form on the left and the page number on the right.
        const auto footer = [&](int number) {
            const double top = kPageHeightMm - kBottomMm - kFooterMm + 2;
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pages.px(0.2)));
            painter.drawLine(QPointF(pages.px(kLeftMm), pages.px(top)),
                             QPointF(pages.px(kPageWidthMm - kRightMm), pages.px(top)));
            painter.setFont(pages.font(8, false));
            painter.setPen(Qt::black);
            const QRectF line(pages.px(kLeftMm), pages.px(top + 0.5), pages.px(kBodyWidthMm),
                              pages.px(5));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, report.footer);
            painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral("стр. %1 из %2").arg(number).arg(pageCount));
        };
        for (const Placed& p : placed) {
            // Each page is finished with its footer before newPage starts the next one.
            while (page < p.page) {
                footer(page + 1);
                writer.newPage();
                ++page;
            }
            pages.paint(painter, *p.block, p.topMm);
        }
        // The last page gets its footer here, since the loop adds footers only when moving to a
        // new page.
        footer(page + 1);
        painter.end();
    }
    // The file is written only once the painter has ended and the braces have closed the writer.
    if (const Outcome written = writeWholeFile(path.toStdString(), bytes.toStdString());
        !written.isDone())
        return Outcome::failed(saveFailure(path, q(written.message)).toStdString());
    return Outcome::done();
}

// Maps each block to its .docx counterpart with the same fonts, sizes and colours. The pagination
// is left to the word processor through the page-break and keep-with-next flags.
Outcome writeLayoutReportDocx(const LayoutReport& report, const QString& path) {
    report::DocxDocument document;
    document.title = report.title.toStdString();
    document.creator = report.author.toStdString();
    document.footer = report.footer.toStdString();
    document.font = kFont;
    document.leftMarginMm = kLeftMm;
    document.rightMarginMm = kRightMm;
    document.topMarginMm = kTopMm;
    // The bottom margin includes the footer band, 15 + 8 = 23 mm, so the body height matches the
    // PDF.
    document.bottomMarginMm = kBottomMm + kFooterMm;
    bool breakBefore = false;
    for (const ReportBlock& block : report.blocks) {
        if (const auto* t = std::get_if<ReportText>(&block)) {
            report::DocxParagraph p;
            p.text = t->text.toStdString();
            p.sizePt = pointSize(t->style);
            p.bold = isBold(t->style);
            p.centred = t->style == ReportText::Style::Title;
            p.colour = hex(t->colour);
            p.pageBreakBefore = t->newPage;
            p.keepWithNext = t->keepWithNext;
            document.blocks.push_back(p);
        } else if (const auto* table = std::get_if<ReportTable>(&block)) {
            report::DocxTable out;
            out.columnWidthsMm = table->columnWidthsMm;
            out.sizePt = kTableSizePt;
            for (const auto& row : table->rows) {
                std::vector<report::DocxCell> cells;
                for (const ReportCell& c : row)
                    cells.push_back({c.text.toStdString(), false, hex(c.colour), "", c.alignRight});
                out.rows.push_back(std::move(cells));
            }
            document.blocks.push_back(out);
        } else {
            const auto& picture = std::get<ReportPicture>(block);
            document.blocks.push_back(report::DocxPicture{png(picture.image), picture.widthMm,
                                                          picture.heightMm, breakBefore});
        }
    }
    const Outcome written = report::writeDocxDocument(document, path.toStdString());
    return written;
}

Outcome writeLayoutReport(const LayoutReport& report, const QString& path) {
    // The suffix is lower-cased, so "report.PDF" goes to the PDF writer. Any other suffix fails
    // without writing a file.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("pdf"))
        return writeLayoutReportPdf(report, path);
    if (extension == QLatin1String("docx"))
        return writeLayoutReportDocx(report, path);
    return Outcome::failed(
        saveFailure(path, QStringLiteral("отчёт пишется в файл PDF (.pdf) или Word (.docx)"))
            .toStdString());
}

// Whitespace is collapsed first. Then the characters listed and control characters become '_', so
// "A/B  1" becomes "A_B 1" and the name is "Отчёт A_B 1 <yyyy-MM-dd>.<extension>". An empty model
// is left out.
QString proposedReportFileName(const Layout& layout, const QDate& date, const QString& extension) {
    QString model = q(layout.inputs.Edit_Model).simplified();
    for (QChar& c : model)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    QStringList parts{QStringLiteral("Отчёт")};
    if (!model.isEmpty())
        parts << model;
    parts << date.toString(QStringLiteral("yyyy-MM-dd"));
    return parts.join(QLatin1Char(' ')) + QLatin1Char('.') + extension;
}

} // namespace cardan

// The kinematics window over the layout core's exact kinematics. The joint axes and the
// in-phase and optimal figures are computed once per run; a change of the studied offset or
// speed computes one revolution again and replaces the curves' points in place, so the plots
// follow the field as it is typed.
#include "form_kinematika.h"

#include "layout/units.h"
#include "picture_export.h"
#include "widgets/numeric_field.h"
#include "widgets/outcome_report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

// Shows the exact kinematics of the driveline for one studied fork offset and shaft speed. refresh
// computes the joint axes and the kinematics of a completed run, fills the angle labels, then
// calls replot. replot computes one revolution at the studied phase and speed, replaces the
// curves' points, moves the tolerance bands and axis ranges, and recolours the figures. The phase
// and speed fields write a new study to the document, and the document's changed signal brings the
// window back to refresh or replot. A hidden window only marks itself stale and refreshes when it
// is shown.
QT_CHARTS_USE_NAMESPACE

namespace cardan {

namespace {

// Points of a plotted revolution: one per degree.
constexpr int kCurvePoints = 361;

// kWithin colours a figure inside its limit, kPast one beyond it, and kGrey every figure while the
// results are out of date.
const QColor kWithin(0x00, 0x80, 0x00);
const QColor kPast(0xff, 0x00, 0x00);
const QColor kGrey(0x90, 0x90, 0x90);
const QColor kRatioColour(0x1f, 0x5f, 0xbf);
const QColor kShaftColour(0x94, 0x67, 0xbd);
const QColor kAxleColour(0xe0, 0x7b, 0x00);

// Uses the decimal comma and swaps the ASCII hyphen for the minus sign U+2212: −1.5 with one
// decimal becomes "−1,5".
QString number(double value, int decimals) {
    return QLocale(QLocale::Russian, QLocale::Russia)
        .toString(value, 'f', decimals)
        .replace(QLatin1Char('-'), QChar(0x2212));
}

QString words(const std::string& text) {
    return QString::fromStdString(text);
}

// The axis keeps its range while it holds [lo, hi] without being more than twice as wide:
// a new range lays the whole chart out again, which costs more than the curves themselves.
void keepRange(QValueAxis& axis, double lo, double hi) {
    const double span = hi - lo;
    if (axis.min() <= lo && axis.max() >= hi && axis.max() - axis.min() <= 2 * span)
        return;
    axis.setRange(lo - 0.25 * span, hi + 0.25 * span);
    axis.applyNiceNumbers();
}

// The series is added to the chart here, because attachAxis needs a series already in the chart.
QLineSeries* line(QChart& chart, const QString& name, const QColor& colour, Qt::PenStyle style,
                  qreal width) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(colour, width, style));
    chart.addSeries(series);
    return series;
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    // Axis labels then use the Russian decimal comma, matching number().
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(title);
    return chart;
}

QValueAxis* turnAxis(QChart& chart) {
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Угол поворота вала КПП от плоскости её шарнира, °"));
    x->setLabelFormat(QStringLiteral("%.0f"));
    x->setRange(0, 360);
    // Nine ticks on 0..360 put one every 45°.
    x->setTickCount(9);
    chart.addAxis(x, Qt::AlignBottom);
    return x;
}

// A horizontal line over the whole revolution.
void level(QLineSeries& series, double value) {
    // Two points draw the straight line, and replace swaps the points in one step.
    series.replace(QVector<QPointF>{{0, value}, {360, value}});
}

void attach(QLineSeries* series, QValueAxis* x, QValueAxis* y) {
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

KinematicsWindow::KinematicsWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_Kinematika"));
    setWindowTitle(QStringLiteral("Окно кинематики карданной передачи"));

    // Every figure label wraps and can be selected and copied with the mouse.
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    Label_out_of_date = label("Label_out_of_date");
    Label_out_of_date->setText(
        QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"));
    Label_out_of_date->setStyleSheet(QStringLiteral("color: #a05000; font-weight: bold;"));
    Label_out_of_date->hide();

    auto* angles = new QGroupBox(QStringLiteral("Углы в шарнирах и смещение вилок"), this);
    angles->setObjectName(QStringLiteral("GroupBox_ugly"));
    auto* anglesGrid = new QVBoxLayout(angles);
    Label_ugol_KPP = label("Label_ugol_KPP");
    Label_ugol_most = label("Label_ugol_most");
    Label_fi_opt = label("Label_fi_opt");
    Label_fi_summar = label("Label_fi_summar");
    for (QLabel* l : {Label_ugol_KPP, Label_ugol_most, Label_fi_opt, Label_fi_summar})
        anglesGrid->addWidget(l);

    auto* study = new QGroupBox(QStringLiteral("Исследуемое положение"), this);
    study->setObjectName(QStringLiteral("GroupBox_issled"));
    auto* studyGrid = new QGridLayout(study);
    NE_fi_issled = new NumericField(QStringLiteral("NE_fi_issled"), study);
    NE_fi_issled->setDecimals(1);
    NE_n_vala = new NumericField(QStringLiteral("NE_n_vala"), study);
    NE_n_vala->setDecimals(0);
    Button_fi_opt = new QPushButton(QStringLiteral("Оптимальное φ*"), study);
    Button_fi_opt->setObjectName(QStringLiteral("Button_fi_opt"));
    studyGrid->addWidget(new QLabel(QStringLiteral("Смещение вилок φ, °:"), study), 0, 0);
    studyGrid->addWidget(NE_fi_issled, 0, 1);
    studyGrid->addWidget(Button_fi_opt, 0, 2);
    studyGrid->addWidget(new QLabel(QStringLiteral("Частота вращения вала, об/мин:"), study), 1, 0);
    studyGrid->addWidget(NE_n_vala, 1, 1);
    Label_U = label("Label_U");
    Label_ekv = label("Label_ekv");
    Label_uskor_vala = label("Label_uskor_vala");
    Label_uskor_mosta = label("Label_uskor_mosta");
    int row = 2;
    for (QLabel* l : {Label_U, Label_ekv, Label_uskor_vala, Label_uskor_mosta})
        studyGrid->addWidget(l, row++, 0, 1, 3);

    // The phase field marks the phase as typed. The speed field passes false, so it leaves the
    // phase's typed flag as it is.
    connect(NE_fi_issled, &NumericField::valueChanged, this, [this] { studyChanged(true); });
    connect(NE_n_vala, &NumericField::valueChanged, this, [this] { studyChanged(false); });
    // Leaving the speed field commits it even if a half-typed value was refused while typing, and
    // reports a refusal then.
    connect(NE_n_vala, &QLineEdit::editingFinished, this, [this] { speedTyped(); });
    connect(Button_fi_opt, &QPushButton::clicked, this, &KinematicsWindow::Button_fi_optClick);

    buildPlots();

    Button_save_png = new QPushButton(QStringLiteral("Сохранить PNG…"), this);
    Button_save_png->setObjectName(QStringLiteral("Button_save_png"));
    Button_save_svg = new QPushButton(QStringLiteral("Сохранить SVG…"), this);
    Button_save_svg->setObjectName(QStringLiteral("Button_save_svg"));
    connect(Button_save_png, &QPushButton::clicked, this, &KinematicsWindow::Button_save_pngClick);
    connect(Button_save_svg, &QPushButton::clicked, this, &KinematicsWindow::Button_save_svgClick);

    auto* top = new QHBoxLayout;
    top->addWidget(angles, 3);
    top->addWidget(study, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_save_png);
    buttons->addWidget(Button_save_svg);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label_out_of_date);
    column->addLayout(top);
    column->addWidget(plots_, 1);
    column->addLayout(buttons);
    resize(1180, 860);

    // Only results, working values and kinematics matter here. A hidden window defers the work to
    // showEvent through stale_. New results or working values need new joint axes through refresh;
    // a change of the study alone needs only replot.
    connect(&document_, &LayoutDocument::changed, this, [this](LayoutDocument::Changes what) {
        using Change = LayoutDocument::Change;
        if (!(what & (Change::Results | Change::WorkingValues | Change::Kinematics)))
            return;
        if (!isVisible()) {
            stale_ = true;
            return;
        }
        if (what & (Change::Results | Change::WorkingValues))
            refresh();
        else
            replot();
    });
}

void KinematicsWindow::buildPlots() {
    plots_ = new QWidget(this);
    plots_->setObjectName(QStringLiteral("Panel_grafiki"));
    auto* column = new QVBoxLayout(plots_);
    column->setContentsMargins(0, 0, 0, 0);

    ratioChart_ = newChart(QStringLiteral("Отношение скоростей входа моста и вала КПП за оборот "
                                          "(штрихи — допуск неравномерности U = 0,0027)"));
    QValueAxis* x = turnAxis(*ratioChart_);
    ratioAxis_ = new QValueAxis;
    ratioAxis_->setTitleText(QStringLiteral("ω моста / ω КПП"));
    ratioAxis_->setLabelFormat(QStringLiteral("%.4f"));
    ratioChart_->addAxis(ratioAxis_, Qt::AlignLeft);
    ratioCurve_ =
        line(*ratioChart_, QStringLiteral("ω моста / ω КПП"), kRatioColour, Qt::SolidLine, 2.5);
    unevennessLow_ = line(*ratioChart_, QStringLiteral("Допуск U = 0,0027 около середины"),
                          kRatioColour.darker(130), Qt::DashLine, 1.5);
    // The upper band line has no name and a hidden legend marker, so the band appears once in the
    // legend.
    unevennessHigh_ = line(*ratioChart_, QString(), kRatioColour.darker(130), Qt::DashLine, 1.5);
    for (QLineSeries* s : {ratioCurve_, unevennessLow_, unevennessHigh_})
        attach(s, x, ratioAxis_);
    for (QLegendMarker* marker : ratioChart_->legend()->markers(unevennessHigh_))
        marker->setVisible(false);

    accelerationChart_ = newChart(QStringLiteral("Угловые ускорения"));
    x = turnAxis(*accelerationChart_);
    accelerationAxis_ = new QValueAxis;
    accelerationAxis_->setTitleText(QStringLiteral("ε, рад/с²"));
    accelerationAxis_->setLabelFormat(QStringLiteral("%.0f"));
    accelerationChart_->addAxis(accelerationAxis_, Qt::AlignLeft);
    shaftCurve_ = line(*accelerationChart_, QStringLiteral("Вал (инерционное возбуждение)"),
                       kShaftColour, Qt::SolidLine, 2.5);
    axleCurve_ = line(*accelerationChart_, QStringLiteral("Вход моста (крутильное возбуждение)"),
                      kAxleColour, Qt::SolidLine, 2.5);
    attach(shaftCurve_, x, accelerationAxis_);
    attach(axleCurve_, x, accelerationAxis_);
    const struct {
        const char* name;
        double limit;
        QColor colour;
    } limits[] = {{"Предел вала ±1000 рад/с²", kShaftAccelerationLimitRadS2, kShaftColour},
                  {"Предел моста ±300 рад/с²", kOutputAccelerationLimitRadS2, kAxleColour}};
    for (const auto& l : limits)
        for (double sign : {1.0, -1.0}) {
            QLineSeries* limit =
                line(*accelerationChart_, sign > 0 ? QString::fromUtf8(l.name) : QString(),
                     l.colour.darker(130), Qt::DashLine, 1.5);
            // These levels are set once, while the curves' points are replaced on every replot.
            level(*limit, sign * l.limit);
            attach(limit, x, accelerationAxis_);
            if (sign < 0)
                for (QLegendMarker* marker : accelerationChart_->legend()->markers(limit))
                    marker->setVisible(false);
        }

    Chart_skorost = new QChartView(ratioChart_, plots_);
    Chart_skorost->setObjectName(QStringLiteral("Chart_skorost"));
    Chart_uskorenie = new QChartView(accelerationChart_, plots_);
    Chart_uskorenie->setObjectName(QStringLiteral("Chart_uskorenie"));
    for (QChartView* view : {Chart_skorost, Chart_uskorenie}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(900, 280);
        column->addWidget(view, 1);
    }
}

// With no typed phase, the optimal phase of the last computed kinematics is used, so kinematics_
// must be current before this is read.
double KinematicsWindow::studiedPhaseDeg() const {
    const KinematicsStudy& study = document_.kinematicsStudy();
    return study.phaseTyped ? study.phaseDeg : kinematics_.phaseOptimalDeg;
}

void KinematicsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_)
        refresh();
}

// The results count as computed once the verdict differs from the before-first-run text. Otherwise
// the labels and curves are cleared and one line tells why.
void KinematicsWindow::refresh() {
    stale_ = false;
    const Layout& layout = document_.layout();
    const Rezult_rash& r = layout.results;
    computed_ = r.StaticText_v_norme != kVerdictBeforeFirstRun;
    if (!computed_) {
        for (QLabel* l : {Label_ugol_KPP, Label_ugol_most, Label_fi_opt, Label_fi_summar, Label_U,
                          Label_ekv, Label_uskor_vala, Label_uskor_mosta})
            l->clear();
        Label_ugol_KPP->setText(QStringLiteral("Карданный вал ещё не рассчитан."));
        for (QLineSeries* s : {ratioCurve_, shaftCurve_, axleCurve_})
            s->clear();
        return;
    }
    // Order matters: the kinematics are built from these axes, and replot then reads
    // kinematics_.phaseOptimalDeg through studiedPhaseDeg.
    axes_ = drivelineAxes(layout);
    kinematics_ = drivelineKinematics(axes_, document_.kinematicsStudy().rpm);
    Label_ugol_KPP->setText(
        QStringLiteral("Шарнир КПП(АКПП): точный угол %1° — результирующий по панели brezК %2°")
            .arg(number(kinematics_.jointAnglePowerUnitDeg, 3), number(r.NE_brez_KPP, 3)));
    Label_ugol_most->setText(
        QStringLiteral("Шарнир моста: точный угол %1° — результирующий по панели brezМ %2°")
            .arg(number(kinematics_.jointAngleAxleDeg, 3), number(r.NE_brez_most, 3)));
    Label_fi_opt->setText(QStringLiteral("Оптимальное смещение вилок φ* = %1°: %2.")
                              .arg(number(kinematics_.phaseOptimalDeg, 1),
                                   words(phaseDirectionText(kinematics_.phaseOptimalDeg))));
    Label_fi_summar->setText(
        QStringLiteral("По панели: суммарный разворот вилок fi = %1° (%2); эквивалентный угол be "
                       "= %3°.")
            .arg(number(r.NE_fi_summar, 1),
                 r.RadioGroup_shema == kSchemeZZ ? QStringLiteral("схема Z-Z")
                                                 : QStringLiteral("схема Z-W"),
                 number(r.NE_be, 3)));
    replot();
}

void KinematicsWindow::replot() {
    if (!computed_)
        return;
    const KinematicsStudy& study = document_.kinematicsStudy();
    // Only a new speed needs new kinematics; the joint axes are reused.
    if (study.rpm != kinematics_.rpm) {
        kinematics_ = drivelineKinematics(axes_, study.rpm);
    }
    const double phase = studiedPhaseDeg();
    {
        // Blocking the signals keeps these writes from re-entering studyChanged. A focused field
        // is not overwritten, so the text being typed stays as it is.
        const QSignalBlocker quietPhase(NE_fi_issled);
        const QSignalBlocker quietSpeed(NE_n_vala);
        if (!NE_fi_issled->hasFocus())
            NE_fi_issled->setValue(phase);
        if (!NE_n_vala->hasFocus())
            NE_n_vala->setValue(study.rpm);
    }
    studied_ = revolutionFigures(axes_, phase, study.rpm);
    shaftPeak_ = kinematics_.shaftAccelerationPeakRadS2;

    const std::vector<RevolutionPoint> curve =
        revolutionCurve(axes_, phase, study.rpm, kCurvePoints);
    QVector<QPointF> ratio, shaft, axle;
    ratio.reserve(kCurvePoints);
    shaft.reserve(kCurvePoints);
    axle.reserve(kCurvePoints);
    for (const RevolutionPoint& p : curve) {
        ratio.append({p.inputAngleDeg, p.speedRatio});
        shaft.append({p.inputAngleDeg, p.shaftAccelerationRadS2});
        axle.append({p.inputAngleDeg, p.outputAccelerationRadS2});
    }
    // Replacing the points in place keeps the series, their pens and their axes.
    ratioCurve_->replace(ratio);
    shaftCurve_->replace(shaft);
    axleCurve_->replace(axle);

    // The band of the permitted unevenness around the curve's middle: the curve stays inside
    // it exactly when U is within the limit.
    const double middle = 0.5 * (studied_.speedRatioMin + studied_.speedRatioMax);
    level(*unevennessLow_, middle - 0.5 * kUnevennessLimit);
    level(*unevennessHigh_, middle + 0.5 * kUnevennessLimit);
    // The half span is at least 0.55 × 1.4 = 0.77 limits, wider than the band's half of 0.5 limit,
    // so the band always stays in view. A larger unevenness gets a margin of 10% of its size on
    // each side.
    const double halfSpan = 0.55 * std::max(studied_.unevenness(), 1.4 * kUnevennessLimit);
    keepRange(*ratioAxis_, middle - halfSpan, middle + halfSpan);
    // The shaft limit is included, so its dashed lines stay within the range.
    const double steepest =
        std::max({studied_.outputAccelerationPeakRadS2, shaftPeak_, kShaftAccelerationLimitRadS2});
    keepRange(*accelerationAxis_, -1.1 * steepest, 1.1 * steepest);
    const QString speedTitle =
        QStringLiteral("Угловые ускорения при %1 об/мин").arg(number(study.rpm, 0));
    // The title is set only when the speed changes, not on every edit of the phase.
    if (accelerationChart_->title() != speedTitle)
        accelerationChart_->setTitle(speedTitle);

    Label_U->setText(QStringLiteral("Неравномерность U = %1 (предел 0,0027)")
                         .arg(number(studied_.unevenness(), 5)));
    Label_ekv->setText(QStringLiteral("Эквивалентный угол (точно) = %1° (один шарнир той же "
                                      "неравномерности)")
                           .arg(number(studied_.equivalentAngleDeg, 3)));
    Label_uskor_vala->setText(QStringLiteral("Угловое ускорение вала до %1 рад/с² (предел 1000)")
                                  .arg(number(shaftPeak_, 1)));
    Label_uskor_mosta->setText(QStringLiteral("Угловое ускорение входа моста до %1 рад/с² (предел "
                                              "300)")
                                   .arg(number(studied_.outputAccelerationPeakRadS2, 1)));
    paintFigures();
}

void KinematicsWindow::paintFigures() {
    // Out of date overrides both states and greys every figure; otherwise each figure is green
    // within its limit and red past it. The equivalent angle follows the unevenness verdict.
    const bool even = studied_.unevenness() <= kUnevennessLimit;
    const std::pair<QLabel*, bool> figures[] = {
        {Label_U, even},
        {Label_ekv, even},
        {Label_uskor_vala, shaftPeak_ <= kShaftAccelerationLimitRadS2},
        {Label_uskor_mosta, studied_.outputAccelerationPeakRadS2 <= kOutputAccelerationLimitRadS2},
    };
    for (const auto& [figure, within] : figures)
        figure->setStyleSheet(QStringLiteral("color: %1;")
                                  .arg((outOfDate_ ? kGrey
                                        : within   ? kWithin
                                                   : kPast)
                                           .name()));
    for (QLabel* l : {Label_ugol_KPP, Label_ugol_most, Label_fi_opt, Label_fi_summar})
        l->setStyleSheet(outOfDate_ ? QStringLiteral("color: %1;").arg(kGrey.name()) : QString());
    // The charts are dimmed while out of date but keep their curves.
    for (QChart* chart : {ratioChart_, accelerationChart_})
        chart->setOpacity(outOfDate_ ? 0.35 : 1.0);
}

void KinematicsWindow::showOutOfDate(bool outOfDate) {
    outOfDate_ = outOfDate;
    Label_out_of_date->setVisible(outOfDate);
    paintFigures();
}

// The study is copied, so a refused value never reaches the document. A half-typed speed is
// dropped silently here and is dealt with by speedTyped when the field is left.
void KinematicsWindow::studyChanged(bool phaseTyped) {
    KinematicsStudy study = document_.kinematicsStudy();
    if (phaseTyped) {
        study.phaseTyped = true;
        study.phaseDeg = NE_fi_issled->value();
    }
    study.rpm = NE_n_vala->value();
    // A speed half typed ("0" on the way to "0,5" is none) waits for the field to be left.
    if (!kinematicsStudyFault(study).isDone())
        return;
    (void)document_.setKinematicsStudy(study); // checked just above
}

// On refusal, the field gets back the document's speed without emitting a change, and the reason
// is reported.
void KinematicsWindow::speedTyped() {
    KinematicsStudy study = document_.kinematicsStudy();
    study.rpm = NE_n_vala->value();
    const Outcome set = document_.setKinematicsStudy(study);
    if (!set.isDone()) {
        const QSignalBlocker quiet(NE_n_vala);
        NE_n_vala->setValue(document_.kinematicsStudy().rpm);
        reportOutcome(this, messages_, set);
    }
}

// Clearing the typed flag makes the studied phase the optimal one again.
void KinematicsWindow::Button_fi_optClick() {
    KinematicsStudy study = document_.kinematicsStudy();
    study.phaseTyped = false;
    if (study == document_.kinematicsStudy())
        replot(); // the field may show a typed value the document never took
    else
        (void)document_.setKinematicsStudy(study); // a valid study stays valid
}

// Grabs the panel holding both charts, without the figure labels above it.
QImage KinematicsWindow::plotImage() const {
    return plots_->grab().toImage();
}

bool KinematicsWindow::savePng(const QString& file) {
    return cardan::savePng(this, plotImage(), file);
}

bool KinematicsWindow::saveSvg(const QString& file) {
    // The SVG is drawn from the same plots panel as the PNG.
    return cardan::saveSvg(this, *plots_, windowTitle(), file);
}

// An empty name from the dialog does nothing, and the save's result is not used here.
void KinematicsWindow::Button_save_pngClick() {
    const QString file =
        askPictureFile(this, QStringLiteral("Сохранение графиков кинематики"), false);
    if (!file.isEmpty())
        savePng(file);
}

void KinematicsWindow::Button_save_svgClick() {
    const QString file =
        askPictureFile(this, QStringLiteral("Сохранение графиков кинематики"), true);
    if (!file.isEmpty())
        saveSvg(file);
}

} // namespace cardan

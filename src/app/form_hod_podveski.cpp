// The suspension sweep window: the sweep of the layout core plotted with Qt Charts (a Qt
// module in Debian of the same release as Qt Widgets, with Qt 6 versions, drawing through
// the same painter that writes the SVG), saved as PNG or SVG as every plot window saves.
#include "form_hod_podveski.h"

#include "layout/sweep.h"
#include "picture_export.h"
#include "widgets/window_frame.h"

#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

QT_CHARTS_USE_NAMESPACE

namespace cardan {

namespace {

// The curves' colours, kept apart for a print in grey as well.
const QColor kLengthColour(0x1f, 0x5f, 0xbf);
const QColor kAxleColour(0xd6, 0x27, 0x28);
const QColor kPowerUnitColour(0x2c, 0xa0, 0x2c);
const QColor kEquivalentColour(0x94, 0x67, 0xbd);
const QColor kExactEquivalentColour(0x17, 0x9e, 0xb0);
const QColor kBandColour(0xff, 0xb0, 0x40, 0x60);

QString number(double value, int decimals) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(value, 'f', decimals);
}

QString travelText(double travel) {
    return QStringLiteral("при ходе %1 мм")
        .arg(number(travel, 1).replace(QLatin1Char('-'), QChar(0x2212)));
}

QLineSeries* curve(const QString& name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine,
                   qreal width = 2.5) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour, width, style);
    series->setPen(pen);
    return series;
}

// The curve's worst point drawn over it, kept out of the legend; its label is placed by the
// window, clear of the other points.
QScatterSeries* worstPoint(QChart& chart, QValueAxis& x, QValueAxis& y, const QColor& colour,
                           double travel, double value, const QString& label) {
    auto* point = new QScatterSeries;
    point->setName(label);
    point->setMarkerSize(11);
    point->setColor(colour);
    point->setBorderColor(Qt::black);
    point->append(travel, value);
    chart.addSeries(point);
    point->attachAxis(&x);
    point->attachAxis(&y);
    for (QLegendMarker* marker : chart.legend()->markers(point))
        marker->setVisible(false);
    return point;
}

// A worst point's label on a light ground, so that a curve passing under it does not
// cross its letters.
class PointLabel : public QGraphicsSimpleTextItem {
  public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        painter->fillRect(boundingRect(), QColor(255, 255, 255, 210));
        QGraphicsSimpleTextItem::paint(painter, option, widget);
    }
};

// Where a label of `size` may stand beside `marker`, nearest first: above, below, right,
// left and the four corners, at a gap that grows ring by ring.
std::vector<QRectF> labelPlaces(const QRectF& marker, const QSizeF& size) {
    std::vector<QRectF> places;
    const QPointF centre = marker.center();
    for (int ring = 0; ring < 4; ++ring) {
        const qreal gap = 3 + ring * (size.height() + 2);
        const qreal above = marker.top() - gap - size.height();
        const qreal below = marker.bottom() + gap;
        const qreal right = marker.right() + gap;
        const qreal left = marker.left() - gap - size.width();
        const qreal middleX = centre.x() - size.width() / 2;
        const qreal middleY = centre.y() - size.height() / 2;
        for (const QPointF& topLeft :
             {QPointF(middleX, above), QPointF(middleX, below), QPointF(right, middleY),
              QPointF(left, middleY), QPointF(right, above), QPointF(left, above),
              QPointF(right, below), QPointF(left, below)})
            places.emplace_back(topLeft, size);
    }
    return places;
}

qreal overlapArea(const QRectF& place, const std::vector<QRectF>& taken) {
    qreal area = 0;
    for (const QRectF& other : taken) {
        const QRectF common = place.intersected(other);
        area += common.width() * common.height();
    }
    return area;
}

} // namespace

SuspensionSweepWindow::SuspensionSweepWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Hod_podveski"));
    setWindowTitle(QStringLiteral("Ход подвески"));

    chart_ = new QChart;
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setTitle(QStringLiteral("Карданный вал по ходу подвески"));
    Chart_hod = new QChartView(chart_, this);
    Chart_hod->setObjectName(QStringLiteral("Chart_hod"));
    Chart_hod->setRenderHint(QPainter::Antialiasing);
    Chart_hod->setMinimumSize(900, 560);
    // The labels follow the plot whenever it is laid out anew (a resize, new ranges).
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeWorstLabels(); });

    Label_out_of_date = new QLabel(
        QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"), this);
    Label_out_of_date->setObjectName(QStringLiteral("Label_out_of_date"));
    Label_out_of_date->setWordWrap(true);
    Label_out_of_date->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Label_out_of_date->hide();

    Label_worst = new QLabel(this);
    Label_worst->setObjectName(QStringLiteral("Label_worst"));
    Label_worst->setWordWrap(true);
    Label_worst->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_note = new QLabel(this);
    Label_note->setObjectName(QStringLiteral("Label_note"));
    Label_note->setWordWrap(true);
    Label_note->setStyleSheet(QStringLiteral("color: #a05000;"));
    Label_note->hide();

    Button_save_png = new QPushButton(QStringLiteral("Сохранить PNG…"), this);
    Button_save_png->setObjectName(QStringLiteral("Button_save_png"));
    Button_save_svg = new QPushButton(QStringLiteral("Сохранить SVG…"), this);
    Button_save_svg->setObjectName(QStringLiteral("Button_save_svg"));
    connect(Button_save_png, &QPushButton::clicked, this,
            &SuspensionSweepWindow::Button_save_pngClick);
    connect(Button_save_svg, &QPushButton::clicked, this,
            &SuspensionSweepWindow::Button_save_svgClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_save_png);
    buttons->addWidget(Button_save_svg);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label_out_of_date);
    column->addWidget(Chart_hod, 1);
    column->addWidget(Label_worst);
    column->addWidget(Label_note);
    column->addLayout(buttons);
    resize(1120, 740);
}

void SuspensionSweepWindow::showCentredOver(const QWidget& owner) {
    QRect frame = frameGeometry();
    frame.moveCenter(owner.frameGeometry().center());
    if (const QScreen* screen = owner.screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(std::max(available.left(),
                                std::min(frame.left(), available.right() + 1 - frame.width())));
        frame.moveTop(std::max(available.top(),
                               std::min(frame.top(), available.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
    show();
}

void SuspensionSweepWindow::clearWorstMarks() {
    for (const WorstMark& mark : worstMarks_)
        delete mark.label;
    worstMarks_.clear();
}

void SuspensionSweepWindow::markWorst(QScatterSeries* point, const QPointF& value,
                                      const QString& label) {
    auto* text = new PointLabel(label, chart_);
    text->setFont(point->pointLabelsFont());
    text->setBrush(point->color().darker(140));
    text->setZValue(100); // over the curves
    worstMarks_.push_back({point, value, text});
}

void SuspensionSweepWindow::placeWorstLabels() {
    if (worstMarks_.empty())
        return;
    const QRectF area = chart_->plotArea();
    std::vector<QRectF> taken; // every marker, then each label as it is placed
    for (const WorstMark& mark : worstMarks_) {
        const QPointF at = chart_->mapToPosition(mark.value, mark.point);
        const qreal half = mark.point->markerSize() / 2 + 2; // the border and a pixel's air
        taken.emplace_back(at.x() - half, at.y() - half, 2 * half, 2 * half);
    }
    for (std::size_t i = 0; i < worstMarks_.size(); ++i) {
        const QRectF marker = taken[i];
        const QSizeF size = worstMarks_[i].label->boundingRect().size();
        QRectF best;
        qreal bestOverlap = -1;
        for (const QRectF& place : labelPlaces(marker, size)) {
            // Inside the plot first; a label that fits nowhere there keeps the least overlap.
            const qreal overlap = overlapArea(place.adjusted(-1, -1, 1, 1), taken) +
                                  (area.contains(place) ? 0 : size.width() * size.height() * 4);
            if (bestOverlap < 0 || overlap < bestOverlap) {
                best = place;
                bestOverlap = overlap;
            }
            if (overlap == 0)
                break;
        }
        worstMarks_[i].label->setPos(best.topLeft());
        taken.push_back(best);
    }
}

std::vector<SuspensionSweepWindow::WorstPointMark> SuspensionSweepWindow::worstPointMarks() const {
    std::vector<WorstPointMark> marks;
    for (const WorstMark& mark : worstMarks_) {
        const QPointF at = chart_->mapToPosition(mark.value, mark.point);
        const qreal half = mark.point->markerSize() / 2;
        marks.push_back({mark.label->text(),
                         QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half),
                         QRectF(mark.label->pos(), mark.label->boundingRect().size())});
    }
    return marks;
}

void SuspensionSweepWindow::showSweep(const Layout& layout) {
    clearWorstMarks();
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    rows_.clear();
    exactRows_.clear();
    if (const Outcome fault = sweepFault(layout, kSweepDefaultSteps * 5); !fault.isDone()) {
        Label_worst->setText(QString::fromStdString(fault.message));
        Label_note->hide();
        return;
    }
    rows_ = suspensionSweep(layout, kSweepDefaultSteps * 5);
    exactRows_ = kinematicsSweep(layout, kSweepDefaultSteps * 5);
    plot(layout);
}

void SuspensionSweepWindow::plot(const Layout& layout) {
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Ход моста, мм (пробой +, отбой −)"));
    x->setLabelFormat(QStringLiteral("%.0f"));
    auto* angle = new QValueAxis;
    angle->setTitleText(QStringLiteral("Угол, °"));
    angle->setLabelFormat(QStringLiteral("%.1f"));
    auto* length = new QValueAxis;
    length->setTitleText(QStringLiteral("Длина между фланцами Lф, мм"));
    length->setLabelFormat(QStringLiteral("%.0f"));
    length->setLinePenColor(kLengthColour);
    length->setLabelsColor(kLengthColour);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(angle, Qt::AlignLeft);
    chart_->addAxis(length, Qt::AlignRight);

    const auto add = [this, x](QAbstractSeries* series, QValueAxis* y) {
        chart_->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    const double first = rows_.front().travelMm, last = rows_.back().travelMm;

    // The transferred shaft's range under the curves, its 12 mm reserves dashed inside it.
    const TransferredShaft& shaft = layout.transferredShaft;
    double lowest = rows_.front().lengthFlangesMm, highest = lowest;
    for (const ShaftAtTravel& row : rows_) {
        lowest = std::min(lowest, row.lengthFlangesMm);
        highest = std::max(highest, row.lengthFlangesMm);
    }
    if (shaft.transferred) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{first, shaft.lmaxMm}, {last, shaft.lmaxMm}});
        lower->append({{first, shaft.lminMm}, {last, shaft.lminMm}});
        auto* band = new QAreaSeries(upper, lower);
        band->setName(QStringLiteral("Вал %1").arg(QString::fromStdString(shaft.nomer)));
        band->setBrush(kBandColour);
        band->setPen(QPen(kBandColour.darker(150), 1));
        add(band, length);
        const double reserve = 12.0; // the transfer's reserve at each end
        auto* reserves =
            curve(QStringLiteral("Запас 12 мм"), kBandColour.darker(200), Qt::DashLine, 1.5);
        reserves->append({{first, shaft.lminMm + reserve}, {last, shaft.lminMm + reserve}});
        add(reserves, length);
        auto* reserveTop = curve(QString(), kBandColour.darker(200), Qt::DashLine, 1.5);
        reserveTop->append({{first, shaft.lmaxMm - reserve}, {last, shaft.lmaxMm - reserve}});
        add(reserveTop, length);
        for (QLegendMarker* marker : chart_->legend()->markers(reserveTop))
            marker->setVisible(false);
        lowest = std::min(lowest, shaft.lminMm);
        highest = std::max(highest, shaft.lmaxMm);
    }

    auto* lengthCurve = curve(QStringLiteral("Lф, мм"), kLengthColour);
    auto* axleCurve = curve(QStringLiteral("brezМ (мост)"), kAxleColour);
    auto* powerUnitCurve = curve(QStringLiteral("brezК (КПП)"), kPowerUnitColour);
    auto* equivalentCurve = curve(QStringLiteral("be"), kEquivalentColour);
    double steepest = 0;
    for (const ShaftAtTravel& row : rows_) {
        lengthCurve->append(row.travelMm, row.lengthFlangesMm);
        axleCurve->append(row.travelMm, row.resultantAxleDeg);
        powerUnitCurve->append(row.travelMm, row.resultantPowerUnitDeg);
        equivalentCurve->append(row.travelMm, row.equivalentDeg);
        steepest = std::max(
            {steepest, row.resultantAxleDeg, row.resultantPowerUnitDeg, row.equivalentDeg});
    }
    // The exact equivalent angle, the fork offset left where the nominal position wants it.
    auto* exactCurve = curve(QStringLiteral("be точный (смещение вилок φ* номинала)"),
                             kExactEquivalentColour, Qt::DashDotLine);
    for (const KinematicsAtTravel& row : exactRows_) {
        exactCurve->append(row.travelMm, row.exactEquivalentDeg);
        steepest = std::max(steepest, row.exactEquivalentDeg);
    }
    auto* resultantLimit =
        curve(QStringLiteral("Предел brez 6°"), kAxleColour.darker(130), Qt::DashLine, 1.5);
    resultantLimit->append({{first, kResultantAngleLimitDeg}, {last, kResultantAngleLimitDeg}});
    auto* equivalentLimit =
        curve(QStringLiteral("Предел be 3°"), kEquivalentColour.darker(130), Qt::DashLine, 1.5);
    equivalentLimit->append({{first, kEquivalentAngleLimitDeg}, {last, kEquivalentAngleLimitDeg}});
    add(lengthCurve, length);
    for (QLineSeries* series :
         {axleCurve, powerUnitCurve, equivalentCurve, exactCurve, resultantLimit, equivalentLimit})
        add(series, angle);

    // The worst point of each curve: the largest angle; for the length the least reserve
    // to the transferred shaft's range, or without one the longest shaft.
    const ShaftAtTravel& axleWorst =
        worstRow(rows_, [](const ShaftAtTravel& r) { return r.resultantAxleDeg; });
    const ShaftAtTravel& powerUnitWorst =
        worstRow(rows_, [](const ShaftAtTravel& r) { return r.resultantPowerUnitDeg; });
    const ShaftAtTravel& equivalentWorst =
        worstRow(rows_, [](const ShaftAtTravel& r) { return r.equivalentDeg; });
    const auto reserveOf = [&shaft](const ShaftAtTravel& r) {
        return std::min(r.lengthFlangesMm - shaft.lminMm, shaft.lmaxMm - r.lengthFlangesMm);
    };
    const ShaftAtTravel& lengthWorst =
        shaft.transferred
            ? worstRow(rows_, [&reserveOf](const ShaftAtTravel& r) { return -reserveOf(r); })
            : worstRow(rows_, [](const ShaftAtTravel& r) { return r.lengthFlangesMm; });

    const struct {
        QValueAxis* axis;
        QColor colour;
        double travel, value;
        QString label;
    } worst[] = {
        {length, kLengthColour, lengthWorst.travelMm, lengthWorst.lengthFlangesMm,
         QStringLiteral("Lф %1 мм").arg(number(lengthWorst.lengthFlangesMm, 1))},
        {angle, kAxleColour, axleWorst.travelMm, axleWorst.resultantAxleDeg,
         QStringLiteral("brezМ %1°").arg(number(axleWorst.resultantAxleDeg, 2))},
        {angle, kPowerUnitColour, powerUnitWorst.travelMm, powerUnitWorst.resultantPowerUnitDeg,
         QStringLiteral("brezК %1°").arg(number(powerUnitWorst.resultantPowerUnitDeg, 2))},
        {angle, kEquivalentColour, equivalentWorst.travelMm, equivalentWorst.equivalentDeg,
         QStringLiteral("be %1°").arg(number(equivalentWorst.equivalentDeg, 2))},
    };
    for (const auto& point : worst)
        markWorst(worstPoint(*chart_, *x, *point.axis, point.colour, point.travel, point.value,
                             point.label),
                  QPointF(point.travel, point.value), point.label);

    x->setRange(first, last > first ? last : first + 1);
    angle->setRange(0, std::ceil(std::max(steepest, kResultantAngleLimitDeg) * 1.15));
    const double margin = std::max(5.0, (highest - lowest) * 0.1);
    length->setRange(std::floor(lowest - margin), std::ceil(highest + margin));
    x->applyNiceNumbers();
    // The lengths read on round values, a step of 1, 2 or 5 times a power of ten (2 100,
    // 2 110, …); their grid lines would cross the angles' own, so only the angles draw them.
    length->applyNiceNumbers();
    length->setGridLineVisible(false);

    QString lengthWords =
        QStringLiteral("Lф = %1 мм %2")
            .arg(number(lengthWorst.lengthFlangesMm, 1), travelText(lengthWorst.travelMm));
    if (shaft.transferred)
        lengthWords += QStringLiteral(" (наименьший запас до Lmin…Lmax вала: %1 мм)")
                           .arg(number(reserveOf(lengthWorst), 1));
    else
        lengthWords += QStringLiteral(" (наибольшая длина)");
    const KinematicsAtTravel* exactWorst = &exactRows_.front();
    for (const KinematicsAtTravel& row : exactRows_)
        if (row.exactEquivalentDeg > exactWorst->exactEquivalentDeg)
            exactWorst = &row;
    placeWorstLabels(); // also when the plot keeps its place and so tells no change
    Label_worst->setText(
        QStringLiteral("Наихудшие точки: %1; brezМ = %2° %3; brezК = %4° %5; be = %6° %7; "
                       "be точный = %8° %9 (ускорение входа моста до %10 рад/с² при %11 об/мин).")
            .arg(lengthWords, number(axleWorst.resultantAxleDeg, 3), travelText(axleWorst.travelMm),
                 number(powerUnitWorst.resultantPowerUnitDeg, 3),
                 travelText(powerUnitWorst.travelMm), number(equivalentWorst.equivalentDeg, 3),
                 travelText(equivalentWorst.travelMm), number(exactWorst->exactEquivalentDeg, 3),
                 travelText(exactWorst->travelMm))
            .arg(number(
                     std::max_element(exactRows_.begin(), exactRows_.end(),
                                      [](const KinematicsAtTravel& a, const KinematicsAtTravel& b) {
                                          return a.outputAccelerationPeakRadS2 <
                                                 b.outputAccelerationPeakRadS2;
                                      })
                         ->outputAccelerationPeakRadS2,
                     1),
                 number(kKinematicsDefaultRpm, 0)));

    // The run's bump and rebound lengths follow the axle window's travels; the sweep the
    // main window's, as the bump and rebound angles do. Say so when the two disagree.
    const AxleValues& most = layout.axle;
    const Ishod_dannye& ishod = layout.inputs;
    const bool differ = most.NE_proboy != ishod.NE__proboy || most.NE_otboy != ishod.NE__otboy;
    Label_note->setVisible(differ);
    if (differ)
        Label_note->setText(
            QStringLiteral("Ход построен по величинам главного окна (пробой %1, отбой %2 мм). В "
                           "окне моста указаны другие (пробой %3, отбой %4 мм): по ним на панели "
                           "результатов рассчитаны длины Lфп и Lфо.")
                .arg(number(ishod.NE__proboy, 1), number(ishod.NE__otboy, 1),
                     number(most.NE_proboy, 1), number(most.NE_otboy, 1)));
}

void SuspensionSweepWindow::setResultsOutOfDate(bool outOfDate) {
    Label_out_of_date->setVisible(outOfDate);
}

QString SuspensionSweepWindow::worstPointsText() const {
    return Label_worst->text();
}

namespace {

constexpr int kCaptionMarginPx = 8;

} // namespace

int SuspensionSweepWindow::captionsHeight(int width) const {
    int height = 0;
    for (const QLabel* label : {Label_worst, Label_note}) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        height +=
            kCaptionMarginPx + QFontMetrics(label->font())
                                   .boundingRect(QRect(0, 0, width - 2 * kCaptionMarginPx, 100000),
                                                 Qt::TextWordWrap, label->text())
                                   .height();
    }
    return height > 0 ? height + kCaptionMarginPx : 0;
}

void SuspensionSweepWindow::drawCaptions(QPainter& painter, int top, int width) const {
    int y = top;
    for (const QLabel* label : {Label_worst, Label_note}) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        y += kCaptionMarginPx;
        label->ensurePolished(); // the note's colour comes from its style sheet
        const QRect room(kCaptionMarginPx, y, width - 2 * kCaptionMarginPx, 100000);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        QRect drawn;
        painter.drawText(room, Qt::TextWordWrap, label->text(), &drawn);
        y += drawn.height();
    }
}

QImage SuspensionSweepWindow::plotImage() const {
    const QPixmap plot = Chart_hod->grab();
    const qreal ratio = plot.devicePixelRatio();
    const QSize size(Chart_hod->width(), Chart_hod->height() + captionsHeight(Chart_hod->width()));
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawPixmap(0, 0, plot);
    drawCaptions(painter, Chart_hod->height(), Chart_hod->width());
    return picture;
}

bool SuspensionSweepWindow::savePng(const QString& file) {
    return cardan::savePng(this, plotImage(), file);
}

bool SuspensionSweepWindow::saveSvg(const QString& file) {
    const QSize size(Chart_hod->width(), Chart_hod->height() + captionsHeight(Chart_hod->width()));
    return cardan::saveSvg(this, size, windowTitle(), file, [this, size](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        Chart_hod->render(&painter);
        drawCaptions(painter, Chart_hod->height(), Chart_hod->width());
    });
}

void SuspensionSweepWindow::Button_save_pngClick() {
    const QString file =
        askPictureFile(this, QStringLiteral("Сохранение графика хода подвески"), false);
    if (!file.isEmpty())
        savePng(file);
}

void SuspensionSweepWindow::Button_save_svgClick() {
    const QString file =
        askPictureFile(this, QStringLiteral("Сохранение графика хода подвески"), true);
    if (!file.isEmpty())
        saveSvg(file);
}

} // namespace cardan

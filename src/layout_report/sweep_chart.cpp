// The suspension sweep chart with Qt Charts (a Qt module in Debian of the same release as
// Qt Widgets, with Qt 6 versions), drawn the same on screen, into the window's PNG and SVG
// and onto the report's page.
#include "layout_report/sweep_chart.h"

#include "layout/sweep.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

// Lets the Qt Charts class names below be used without their namespace prefix.
QT_CHARTS_USE_NAMESPACE

namespace cardan {

namespace {

// The curves' colours, kept apart for a print in grey as well.
const QColor kLengthColour(0x1f, 0x5f, 0xbf);
const QColor kAxleColour(0xd6, 0x27, 0x28);
const QColor kPowerUnitColour(0x2c, 0xa0, 0x2c);
const QColor kEquivalentColour(0x94, 0x67, 0xbd);
const QColor kExactEquivalentColour(0x17, 0x9e, 0xb0);
// The fourth value is the alpha, so the band under the curves stays translucent and the curves and
// grid show through it.
const QColor kBandColour(0xff, 0xb0, 0x40, 0x60);

// Fixed-point text with the given decimals in the Russian locale, so it uses a decimal comma and
// grouped thousands: 2105.26 with one decimal reads "2 105,3".
QString number(double value, int decimals) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(value, 'f', decimals);
}

// A negative travel gets a true minus sign in place of the hyphen the locale writes, so -45 reads
// "при ходе −45,0 мм".
QString travelText(double travel) {
    return QStringLiteral("при ходе %1 мм")
        .arg(number(travel, 1).replace(QLatin1Char('-'), QChar(0x2212)));
}

// Makes an unparented line series with the given pen; each one made here is later added to the
// chart, which then owns it.
QLineSeries* curve(const QString& name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine,
                   qreal width = 2.5) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour, width, style);
    series->setPen(pen);
    return series;
}

// The curve's worst point drawn over it, with its value when `pointLabels`, kept out of the
// legend.
SweepWorstPoint markWorst(QChart& chart, QValueAxis& x, QValueAxis& y, const QColor& colour,
                          double travel, double value, const QString& label, bool pointLabels) {
    // A one-point scatter series; the label serves as its name and as its point-label format, and
    // it holds no point tags, so it is shown as written.
    auto* point = new QScatterSeries;
    point->setName(label);
    point->setMarkerSize(11);
    point->setColor(colour);
    point->setBorderColor(Qt::black);
    point->append(travel, value);
    point->setPointLabelsVisible(pointLabels);
    point->setPointLabelsFormat(label);
    point->setPointLabelsColor(colour.darker(140));
    // The series must be on the chart, and the axes already added, before it can be attached to
    // them.
    chart.addSeries(point);
    point->attachAxis(&x);
    point->attachAxis(&y);
    // Legend markers exist only once the series is added, so they can be hidden only after
    // `addSeries`.
    for (QLegendMarker* marker : chart.legend()->markers(point))
        marker->setVisible(false);
    // Returns the series, its point and its label so the caller can find the mark again.
    return {point, QPointF(travel, value), label};
}

} // namespace

// The smaller distance from the flange length to either end of the shaft's range, negative once
// the length is outside it: Lmin 1900, Lmax 2100 and 2080 mm give min(180, 20) = 20 mm.
double lengthReserve(const TransferredShaft& shaft, double lengthFlangesMm) {
    return std::min(lengthFlangesMm - shaft.lminMm, shaft.lmaxMm - lengthFlangesMm);
}

void prepareSweepChart(QChart& chart) {
    // Makes the axis labels follow the chart's Russian locale, as `number` does for the texts.
    chart.setLocalizeNumbers(true);
    chart.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.setTitle(QStringLiteral("Карданный вал по ходу подвески"));
}

// Rebuilds the whole chart on each call, so it can replot the same chart again. `rows` and
// `exactRows` must not be empty: their first, last and largest elements are read with no check.
SweepPlotTexts plotSweep(QChart& chart, const Layout& layout,
                         const std::vector<ShaftAtTravel>& rows,
                         const std::vector<KinematicsAtTravel>& exactRows, bool pointLabels) {
    // Removing the series deletes them, but a removed axis is only released from the chart, hence
    // the explicit delete.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    SweepPlotTexts texts;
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
    // One travel axis at the bottom, shared by every series; angles go on the left axis, lengths
    // on the right one.
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(angle, Qt::AlignLeft);
    chart.addAxis(length, Qt::AlignRight);

    const auto add = [&chart, x](QAbstractSeries* series, QValueAxis* y) {
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    // The travel range comes from the first and last rows, so the rows are expected in order of
    // travel.
    const double first = rows.front().travelMm, last = rows.back().travelMm;

    // The transferred shaft's range under the curves, its 12 mm reserves dashed inside it.
    const TransferredShaft& shaft = layout.transferredShaft;
    // The length axis range starts from the curve's own extremes and is widened below to the
    // shaft's whole range when one is transferred.
    double lowest = rows.front().lengthFlangesMm, highest = lowest;
    for (const ShaftAtTravel& row : rows) {
        lowest = std::min(lowest, row.lengthFlangesMm);
        highest = std::max(highest, row.lengthFlangesMm);
    }
    if (shaft.transferred) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{first, shaft.lmaxMm}, {last, shaft.lmaxMm}});
        lower->append({{first, shaft.lminMm}, {last, shaft.lminMm}});
        // The area between the Lmax and Lmin lines is filled as the shaft's permitted length
        // range.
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
        // The upper reserve line repeats the lower one's look; its legend marker is hidden so
        // "Запас 12 мм" is listed only once.
        auto* reserveTop = curve(QString(), kBandColour.darker(200), Qt::DashLine, 1.5);
        reserveTop->append({{first, shaft.lmaxMm - reserve}, {last, shaft.lmaxMm - reserve}});
        add(reserveTop, length);
        for (QLegendMarker* marker : chart.legend()->markers(reserveTop))
            marker->setVisible(false);
        lowest = std::min(lowest, shaft.lminMm);
        highest = std::max(highest, shaft.lmaxMm);
    }

    auto* lengthCurve = curve(QStringLiteral("Lф, мм"), kLengthColour);
    auto* axleCurve = curve(QStringLiteral("brezМ (мост)"), kAxleColour);
    auto* powerUnitCurve = curve(QStringLiteral("brezК (КПП)"), kPowerUnitColour);
    auto* equivalentCurve = curve(QStringLiteral("be"), kEquivalentColour);
    // The largest angle of all angle curves, starting at 0, sets the top of the angle axis.
    double steepest = 0;
    for (const ShaftAtTravel& row : rows) {
        lengthCurve->append(row.travelMm, row.lengthFlangesMm);
        axleCurve->append(row.travelMm, row.resultantAxleDeg);
        powerUnitCurve->append(row.travelMm, row.resultantPowerUnitDeg);
        equivalentCurve->append(row.travelMm, row.equivalentDeg);
        steepest = std::max(
            {steepest, row.resultantAxleDeg, row.resultantPowerUnitDeg, row.equivalentDeg});
    }
    // The exact equivalent angle, the fork offset left where the nominal position wants it.
    auto* exactCurve =
        curve(QStringLiteral("be точный (φ* номинала)"), kExactEquivalentColour, Qt::DashDotLine);
    // The exact rows are plotted at their own travels, which need not match `rows`.
    for (const KinematicsAtTravel& row : exactRows) {
        exactCurve->append(row.travelMm, row.exactEquivalentDeg);
        steepest = std::max(steepest, row.exactEquivalentDeg);
    }
    auto* resultantLimit =
        curve(QStringLiteral("Предел brez 6°"), kAxleColour.darker(130), Qt::DashLine, 1.5);
    resultantLimit->append({{first, kResultantAngleLimitDeg}, {last, kResultantAngleLimitDeg}});
    auto* equivalentLimit =
        curve(QStringLiteral("Предел be 3°"), kEquivalentColour.darker(130), Qt::DashLine, 1.5);
    equivalentLimit->append({{first, kEquivalentAngleLimitDeg}, {last, kEquivalentAngleLimitDeg}});
    // Only the length curve goes on the right axis; the angle curves and both limit lines share
    // the left one.
    add(lengthCurve, length);
    for (QLineSeries* series :
         {axleCurve, powerUnitCurve, equivalentCurve, exactCurve, resultantLimit, equivalentLimit})
        add(series, angle);

    // The worst point of each curve: the largest angle; for the length the least reserve
    // to the transferred shaft's range, or without one the longest shaft.
    const ShaftAtTravel& axleWorst =
        worstRow(rows, [](const ShaftAtTravel& r) { return r.resultantAxleDeg; });
    const ShaftAtTravel& powerUnitWorst =
        worstRow(rows, [](const ShaftAtTravel& r) { return r.resultantPowerUnitDeg; });
    const ShaftAtTravel& equivalentWorst =
        worstRow(rows, [](const ShaftAtTravel& r) { return r.equivalentDeg; });
    const auto reserveOf = [&shaft](const ShaftAtTravel& r) {
        return lengthReserve(shaft, r.lengthFlangesMm);
    };
    // With a shaft, taking the largest negated reserve selects the row with the least reserve;
    // without one, the longest length.
    const ShaftAtTravel& lengthWorst =
        shaft.transferred
            ? worstRow(rows, [&reserveOf](const ShaftAtTravel& r) { return -reserveOf(r); })
            : worstRow(rows, [](const ShaftAtTravel& r) { return r.lengthFlangesMm; });

    // `texts.worst` holds the marks in this order: length, axle, power unit, equivalent.
    texts.worst.push_back(markWorst(
        chart, *x, *length, kLengthColour, lengthWorst.travelMm, lengthWorst.lengthFlangesMm,
        QStringLiteral("Lф %1 мм").arg(number(lengthWorst.lengthFlangesMm, 1)), pointLabels));
    texts.worst.push_back(markWorst(
        chart, *x, *angle, kAxleColour, axleWorst.travelMm, axleWorst.resultantAxleDeg,
        QStringLiteral("brezМ %1°").arg(number(axleWorst.resultantAxleDeg, 2)), pointLabels));
    texts.worst.push_back(
        markWorst(chart, *x, *angle, kPowerUnitColour, powerUnitWorst.travelMm,
                  powerUnitWorst.resultantPowerUnitDeg,
                  QStringLiteral("brezК %1°").arg(number(powerUnitWorst.resultantPowerUnitDeg, 2)),
                  pointLabels));
    texts.worst.push_back(markWorst(
        chart, *x, *angle, kEquivalentColour, equivalentWorst.travelMm,
        equivalentWorst.equivalentDeg,
        QStringLiteral("be %1°").arg(number(equivalentWorst.equivalentDeg, 2)), pointLabels));

    // A sweep whose last travel is not above its first still gets an axis 1 mm wide.
    x->setRange(first, last > first ? last : first + 1);
    // 15% headroom over the larger of the steepest angle and the limit, rounded up: a steepest
    // 7.3° above the limit gives 7.3 × 1.15 = 8.395, so the axis runs 0–9°.
    angle->setRange(0, std::ceil(std::max(steepest, kResultantAngleLimitDeg) * 1.15));
    // At least 5 mm each side, otherwise 10% of the span: lengths 1900–2100 give 20 mm, and the
    // axis runs 1880–2120 before nice numbers widen it.
    const double margin = std::max(5.0, (highest - lowest) * 0.1);
    length->setRange(std::floor(lowest - margin), std::ceil(highest + margin));
    // Nice numbers may move the ends outward to round ticks, after the ranges are set.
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
    // The first row with the largest exact angle wins; ties keep the earlier travel.
    const KinematicsAtTravel* exactWorst = &exactRows.front();
    for (const KinematicsAtTravel& row : exactRows)
        if (row.exactEquivalentDeg > exactWorst->exactEquivalentDeg)
            exactWorst = &row;
    // `QString::arg` takes at most nine strings at once, so %10 and %11 are filled by a second
    // call. The acceleration is the largest peak over all exact rows, quoted at the default speed.
    texts.worstPoints =
        QStringLiteral("Наихудшие точки: %1; brezМ = %2° %3; brezК = %4° %5; be = %6° %7; "
                       "be точный = %8° %9 (ускорение входа моста до %10 рад/с² при %11 об/мин).")
            .arg(lengthWords, number(axleWorst.resultantAxleDeg, 3), travelText(axleWorst.travelMm),
                 number(powerUnitWorst.resultantPowerUnitDeg, 3),
                 travelText(powerUnitWorst.travelMm), number(equivalentWorst.equivalentDeg, 3),
                 travelText(equivalentWorst.travelMm), number(exactWorst->exactEquivalentDeg, 3),
                 travelText(exactWorst->travelMm))
            .arg(number(
                     std::max_element(exactRows.begin(), exactRows.end(),
                                      [](const KinematicsAtTravel& a, const KinematicsAtTravel& b) {
                                          return a.outputAccelerationPeakRadS2 <
                                                 b.outputAccelerationPeakRadS2;
                                      })
                         ->outputAccelerationPeakRadS2,
                     1),
                 number(kKinematicsDefaultRpm, 0));

    // The run's bump and rebound lengths follow the axle window's travels; the sweep the
    // main window's, as the bump and rebound angles do. Say so when the two disagree.
    const AxleValues& most = layout.axle;
    const Ishod_dannye& ishod = layout.inputs;
    // Exact comparison of the two windows' travels: any difference at all produces the note.
    const bool differ = most.NE_proboy != ishod.NE__proboy || most.NE_otboy != ishod.NE__otboy;
    if (differ)
        texts.note =
            QStringLiteral("Ход построен по величинам главного окна (пробой %1, отбой %2 мм). В "
                           "окне моста указаны другие (пробой %3, отбой %4 мм): по ним на панели "
                           "результатов рассчитаны длины Lфп и Lфо.")
                .arg(number(ishod.NE__proboy, 1), number(ishod.NE__otboy, 1),
                     number(most.NE_proboy, 1), number(most.NE_otboy, 1));
    return texts;
}

// Draws the same chart off screen into an image of `size` logical pixels times `pixelRatio`, and
// fills `texts` as `plotSweep` returns them.
QImage sweepChartPicture(const Layout& layout, const std::vector<ShaftAtTravel>& rows,
                         const std::vector<KinematicsAtTravel>& exactRows, const QSize& size,
                         double pixelRatio, SweepPlotTexts& texts) {
    // In a view that never shows, as the window holds it: the view lays the chart out.
    auto* chart = new QChart;
    prepareSweepChart(*chart);
    // The view and its chart are destroyed on return; the returned image does not depend on them.
    QChartView view(chart); // owns the chart
    view.setRenderHint(QPainter::Antialiasing);
    // Sized before plotting so the layout the view gives the chart matches the picture.
    view.resize(size);
    texts = plotSweep(*chart, layout, rows, exactRows);
    // A hidden widget gets its resize, which sizes the chart, when it is first grabbed.
    (void)view.grab(QRect(0, 0, 1, 1));
    QCoreApplication::sendPostedEvents();
    // 935 × 550 logical pixels at a ratio of 2.2 give 2057 × 1210 device pixels. RGB32 has no
    // alpha, so the image is first filled white.
    QImage picture(size * pixelRatio, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene as the view shows it, scaled to the picture's device pixels.
    view.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())), view.viewport()->rect());
    painter.end();
    return picture;
}

} // namespace cardan

// The suspension sweep drawn as a chart: the length between the flanges, the two resultant
// joint angles and the equivalent angle over the axle travel, their limits, the exact
// equivalent angle with the fork offset where the shaft was assembled, the transferred
// catalogue shaft's length band with its reserves, and the worst point of each curve. The
// sweep window shows it and the layout report prints it.
#pragma once

#include "layout/records.h"
#include "layout/shaft.h"
#include "layout/sweep.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <vector>

namespace QtCharts {
class QChart;
class QScatterSeries;
} // namespace QtCharts

namespace cardan {

// The travel steps of the plotted sweep.
inline constexpr int kSweepPlotSteps = 5 * 20;

// A curve's worst point as plotted: its marker's series, where it stands and its label.
struct SweepWorstPoint {
    QtCharts::QScatterSeries* series = nullptr;
    QPointF value;
    QString label;
};

// What the chart's words say beside it, and the worst points it marked.
struct SweepPlotTexts {
    QString worstPoints; // "Наихудшие точки: ..."
    QString note;        // "" or why the main window's travels differ from the axle window's
    std::vector<SweepWorstPoint> worst;
};

// A chart set up as the sweep window shows it, without series.
void prepareSweepChart(QtCharts::QChart& chart);

// Removes what the chart showed, then plots `rows` (a sweep of `layout`, not empty) and the
// exact kinematics over the same travels on it. With `pointLabels` the chart labels each
// worst point itself; without, the caller places the labels (the window keeps them clear of
// every marker and label).
SweepPlotTexts plotSweep(QtCharts::QChart& chart, const Layout& layout,
                         const std::vector<ShaftAtTravel>& rows,
                         const std::vector<KinematicsAtTravel>& exactRows, bool pointLabels = true);

// The chart of the sweep drawn off screen at `size` logical pixels, `pixelRatio` device
// pixels each, with the words that go beside it. Needs a QApplication (the chart is a
// graphics widget).
QImage sweepChartPicture(const Layout& layout, const std::vector<ShaftAtTravel>& rows,
                         const std::vector<KinematicsAtTravel>& exactRows, const QSize& size,
                         double pixelRatio, SweepPlotTexts& texts);

// The least reserve between the length and the shaft's range, mm.
double lengthReserve(const TransferredShaft& shaft, double lengthFlangesMm);

} // namespace cardan

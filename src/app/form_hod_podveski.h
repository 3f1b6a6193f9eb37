// The window "Ход подвески": the shaft over the axle travel from full rebound to full bump
// (the main window's travels), plotted with Qt Charts: the length between the flanges, the
// two resultant joint angles and the equivalent angle, their limits, the exact equivalent
// angle with the fork offset where the shaft was assembled, the transferred catalogue
// shaft's length band with its reserves, and the worst point of each curve.
#pragma once

#include "layout/records.h"
#include "layout/shaft.h"
#include "layout/sweep.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <vector>

class QGraphicsSimpleTextItem;
class QLabel;
class QPainter;
class QPushButton;

namespace QtCharts {
class QChart;
class QChartView;
class QScatterSeries;
} // namespace QtCharts

namespace cardan {

class SuspensionSweepWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SuspensionSweepWindow(QWidget* parent = nullptr);

    // Sweeps the layout (which holds a completed run) and plots it anew.
    void showSweep(const Layout& layout);
    // Says over the plot that the run's results no longer belong to the inputs.
    void setResultsOutOfDate(bool outOfDate);

    const std::vector<ShaftAtTravel>& rows() const { return rows_; }
    // The exact kinematics over the same travels, at the default shaft speed.
    const std::vector<KinematicsAtTravel>& exactRows() const { return exactRows_; }
    // "Наихудшие точки: ..." naming each curve's worst point, or why there is no plot.
    QString worstPointsText() const;
    // The picture the PNG holds: the plot as the window shows it, with the worst points'
    // line and the note on disagreeing travels beneath it.
    QImage plotImage() const;

    // A curve's worst point as drawn, in the chart's coordinates: its marker and its label.
    struct WorstPointMark {
        QString text;
        QRectF marker, label;
    };
    std::vector<WorstPointMark> worstPointMarks() const;

    // Shows the window centred over `owner` (kept on the owner's screen).
    void showCentredOver(const QWidget& owner);

    // The save buttons' work on a chosen file; false with the reason shown.
    bool savePng(const QString& file);
    bool saveSvg(const QString& file);

    void Button_save_pngClick();
    void Button_save_svgClick();

  private:
    void plot(const Layout& layout);
    void markWorst(QtCharts::QScatterSeries* point, const QPointF& value, const QString& label);
    void clearWorstMarks();
    // Puts each worst point's label beside its marker, clear of every marker and label.
    void placeWorstLabels();
    // The worst points' line and the note, wrapped to `width`, as the saved pictures show
    // them under the plot.
    int captionsHeight(int width) const;
    void drawCaptions(QPainter& painter, int top, int width) const;

    std::vector<ShaftAtTravel> rows_;
    std::vector<KinematicsAtTravel> exactRows_;
    struct WorstMark {
        QtCharts::QScatterSeries* point;
        QPointF value;
        QGraphicsSimpleTextItem* label;
    };
    std::vector<WorstMark> worstMarks_;
    QtCharts::QChart* chart_ = nullptr;
    QtCharts::QChartView* Chart_hod = nullptr;
    QLabel* Label_out_of_date = nullptr;
    QLabel* Label_worst = nullptr;
    QLabel* Label_note = nullptr;
    QPushButton* Button_save_png = nullptr;
    QPushButton* Button_save_svg = nullptr;
};

} // namespace cardan

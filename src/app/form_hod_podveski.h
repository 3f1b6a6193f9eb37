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
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace QtCharts {
class QChart;
class QChartView;
} // namespace QtCharts

namespace cardan {

class SuspensionSweepWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SuspensionSweepWindow(QWidget* parent = nullptr);

    // Sweeps the layout (which holds a completed run) and plots it anew.
    void showSweep(const Layout& layout);

    const std::vector<ShaftAtTravel>& rows() const { return rows_; }
    // The exact kinematics over the same travels, at the default shaft speed.
    const std::vector<KinematicsAtTravel>& exactRows() const { return exactRows_; }
    // "Наихудшие точки: ..." naming each curve's worst point, or why there is no plot.
    QString worstPointsText() const;
    // The plot as the window shows it and the PNG holds it.
    QImage plotImage() const;

    // The save buttons' work on a chosen file; false with the reason shown.
    bool savePng(const QString& file);
    bool saveSvg(const QString& file);

    void Button_save_pngClick();
    void Button_save_svgClick();

  private:
    void plot(const Layout& layout);

    std::vector<ShaftAtTravel> rows_;
    std::vector<KinematicsAtTravel> exactRows_;
    QtCharts::QChart* chart_ = nullptr;
    QtCharts::QChartView* Chart_hod = nullptr;
    QLabel* Label_worst = nullptr;
    QLabel* Label_note = nullptr;
    QPushButton* Button_save_png = nullptr;
    QPushButton* Button_save_svg = nullptr;
};

} // namespace cardan

// The window "Окно кинематики карданной передачи": the exact joint kinematics of the
// layout's last run beside the panel's approximations (the joint angles beside the
// resultants, the optimal fork offset in words beside NE_fi_summar), a fork offset and a
// shaft speed to study (kept in the document, so the layout file keeps them), and plots
// over one revolution with Qt Charts: the speed ratio of the axle input with its
// unevenness against 0.0027, the shaft's and the axle input's angular accelerations with
// their limits of 1000 and 300 rad/s². Every figure is green within its limit, red past it.
#pragma once

#include "document/layout_document.h"
#include "layout/kinematics.h"
#include "widgets/message_component.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

namespace QtCharts {
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
} // namespace QtCharts

namespace cardan {

class NumericField;

class KinematicsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit KinematicsWindow(LayoutDocument& document, QWidget* parent = nullptr);

    // Everything again from the document's last run and study.
    void refresh();
    // The studied offset's figures and the plots again, the joint axes kept: what a change
    // of the offset or speed field costs.
    void replot();

    // The results shown no longer match the inputs: the caption says so and the figures
    // turn grey until the next run.
    void showOutOfDate(bool outOfDate);
    bool isShownOutOfDate() const { return outOfDate_; }

    const DrivelineKinematics& kinematics() const { return kinematics_; }
    // The figures at the studied offset and speed.
    const RevolutionFigures& studied() const { return studied_; }
    double studiedPhaseDeg() const;

    // The plots as the window shows them and the PNG holds them.
    QImage plotImage() const;
    bool savePng(const QString& file);
    bool saveSvg(const QString& file);

    void Button_save_pngClick();
    void Button_save_svgClick();
    void Button_fi_optClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildPlots();
    // A field typed: the offset (`phaseTyped`) or the speed.
    void studyChanged(bool phaseTyped);
    void speedTyped();
    void paintFigures();

    LayoutDocument& document_;
    MessageComponent messages_{this};
    DrivelineAxes axes_{};
    DrivelineKinematics kinematics_;
    RevolutionFigures studied_;
    double shaftPeak_ = 0;
    bool computed_ = false;
    bool outOfDate_ = false;
    bool stale_ = true; // the document changed while the window was hidden

    QLabel* Label_out_of_date = nullptr;
    QLabel* Label_ugol_KPP = nullptr;
    QLabel* Label_ugol_most = nullptr;
    QLabel* Label_fi_opt = nullptr;
    QLabel* Label_fi_summar = nullptr;
    NumericField* NE_fi_issled = nullptr;
    NumericField* NE_n_vala = nullptr;
    QPushButton* Button_fi_opt = nullptr;
    QLabel* Label_U = nullptr;
    QLabel* Label_ekv = nullptr;
    QLabel* Label_uskor_vala = nullptr;
    QLabel* Label_uskor_mosta = nullptr;
    QWidget* plots_ = nullptr;
    QtCharts::QChart* ratioChart_ = nullptr;
    QtCharts::QChart* accelerationChart_ = nullptr;
    QtCharts::QChartView* Chart_skorost = nullptr;
    QtCharts::QChartView* Chart_uskorenie = nullptr;
    QtCharts::QLineSeries* ratioCurve_ = nullptr;
    QtCharts::QLineSeries* unevennessLow_ = nullptr;
    QtCharts::QLineSeries* unevennessHigh_ = nullptr;
    QtCharts::QLineSeries* shaftCurve_ = nullptr;
    QtCharts::QLineSeries* axleCurve_ = nullptr;
    QtCharts::QValueAxis* ratioAxis_ = nullptr;
    QtCharts::QValueAxis* accelerationAxis_ = nullptr;
    QPushButton* Button_save_png = nullptr;
    QPushButton* Button_save_svg = nullptr;
};

} // namespace cardan

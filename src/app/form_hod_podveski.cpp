// The suspension sweep window: the sweep of the layout core plotted on the shared sweep
// chart (drawing through the same painter that writes the SVG), saved as PNG or SVG as
// every plot window saves.
#include "form_hod_podveski.h"

#include "layout/sweep.h"
#include "layout_report/sweep_chart.h"
#include "picture_export.h"
#include "widgets/window_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

QT_CHARTS_USE_NAMESPACE

namespace cardan {

SuspensionSweepWindow::SuspensionSweepWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Hod_podveski"));
    setWindowTitle(QStringLiteral("Ход подвески"));

    chart_ = new QChart;
    prepareSweepChart(*chart_);
    Chart_hod = new QChartView(chart_, this);
    Chart_hod->setObjectName(QStringLiteral("Chart_hod"));
    Chart_hod->setRenderHint(QPainter::Antialiasing);
    Chart_hod->setMinimumSize(900, 560);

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
    column->addWidget(Chart_hod, 1);
    column->addWidget(Label_worst);
    column->addWidget(Label_note);
    column->addLayout(buttons);
    resize(1120, 740);
}

void SuspensionSweepWindow::showSweep(const Layout& layout) {
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    rows_.clear();
    exactRows_.clear();
    if (const Outcome fault = sweepFault(layout, kSweepPlotSteps); !fault.isDone()) {
        Label_worst->setText(QString::fromStdString(fault.message));
        Label_note->hide();
        return;
    }
    rows_ = suspensionSweep(layout, kSweepPlotSteps);
    exactRows_ = kinematicsSweep(layout, kSweepPlotSteps);
    plot(layout);
}

void SuspensionSweepWindow::plot(const Layout& layout) {
    const SweepPlotTexts texts = plotSweep(*chart_, layout, rows_, exactRows_);
    Label_worst->setText(texts.worstPoints);
    Label_note->setVisible(!texts.note.isEmpty());
    Label_note->setText(texts.note);
}

QString SuspensionSweepWindow::worstPointsText() const {
    return Label_worst->text();
}

QImage SuspensionSweepWindow::plotImage() const {
    return Chart_hod->grab().toImage();
}

bool SuspensionSweepWindow::savePng(const QString& file) {
    return cardan::savePng(this, plotImage(), file);
}

bool SuspensionSweepWindow::saveSvg(const QString& file) {
    return cardan::saveSvg(this, *Chart_hod, windowTitle(), file);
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

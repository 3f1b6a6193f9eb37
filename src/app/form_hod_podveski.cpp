// The suspension sweep window: the sweep of the layout core plotted on the shared sweep
// chart (drawing through the same painter that writes the SVG), saved as PNG or SVG as
// every plot window saves.
#include "form_hod_podveski.h"

#include "layout/sweep.h"
#include "layout_report/sweep_chart.h"
#include "picture_export.h"
#include "widgets/window_frame.h"

#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>

// Plots the suspension sweep and labels each curve's worst point. showSweep drops the old marks,
// series and axes, checks the layout with sweepFault, then computes the sweep rows and the exact
// kinematics rows and hands both to plotSweep. plotSweep fills the chart and returns the worst
// points and the caption texts. Each worst point becomes a PointLabel on the chart, and
// placeWorstLabels moves the labels clear of the markers and of each other again whenever the plot
// area changes. plotImage and saveSvg draw the chart view and, below it, the same visible
// captions, so the saved pictures carry the window's texts.
QT_CHARTS_USE_NAMESPACE

namespace cardan {

namespace {

// A worst point's label on a light ground, so that a curve passing under it does not
// cross its letters.
class PointLabel : public QGraphicsSimpleTextItem {
  public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        // The ground has alpha 210 of 255, so a curve under the label stays faintly visible.
        painter->fillRect(boundingRect(), QColor(255, 255, 255, 210));
        QGraphicsSimpleTextItem::paint(painter, option, widget);
    }
};

// Where a label of `size` may stand beside `marker`, nearest first: above, below, right,
// left and the four corners, at a gap that grows ring by ring.
std::vector<QRectF> labelPlaces(const QRectF& marker, const QSizeF& size) {
    // Four rings of eight places give 32 candidates, all of the label's own size.
    std::vector<QRectF> places;
    const QPointF centre = marker.center();
    for (int ring = 0; ring < 4; ++ring) {
        // With a label 12 px high, the rings' gaps are 3, 17, 31 and 45 px, so each ring clears
        // the previous ring's label height plus 2 px.
        const qreal gap = 3 + ring * (size.height() + 2);
        // The label's top is set so that its bottom edge sits `gap` above the marker; `left`
        // likewise puts its right edge `gap` left of the marker.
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
    // The order matters: the caller stops at the first place that overlaps nothing, so earlier
    // places win ties at zero.
    return places;
}

// Each taken rectangle is counted on its own, so a place over two taken rectangles scores both
// areas; a rectangle that does not intersect adds zero.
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
    prepareSweepChart(*chart_);
    Chart_hod = new QChartView(chart_, this);
    Chart_hod->setObjectName(QStringLiteral("Chart_hod"));
    Chart_hod->setRenderHint(QPainter::Antialiasing);
    Chart_hod->setMinimumSize(900, 560);
    // The labels follow the plot whenever it is laid out anew (a resize, new ranges).
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeWorstLabels(); });

    // This stays hidden until setResultsOutOfDate(true).
    Label_out_of_date = new QLabel(
        QStringLiteral("Результаты не соответствуют исходным данным — выполните расчёт"), this);
    Label_out_of_date->setObjectName(QStringLiteral("Label_out_of_date"));
    Label_out_of_date->setWordWrap(true);
    Label_out_of_date->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Label_out_of_date->hide();

    // Holds either the worst-points text from plotSweep or, when the sweep is refused, the fault's
    // message.
    Label_worst = new QLabel(this);
    Label_worst->setObjectName(QStringLiteral("Label_worst"));
    Label_worst->setWordWrap(true);
    Label_worst->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_note = new QLabel(this);
    Label_note->setObjectName(QStringLiteral("Label_note"));
    Label_note->setWordWrap(true);
    // The note shows only when plotSweep returns a non-empty note; see plot.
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

// Centres the window on the owner's frame, then clamps it into the owner's screen's available
// area. With an available width of 1920 from x = 0 and a frame 1120 wide, the left edge is kept
// between 0 and 1920 − 1120 = 800. The +1 is there because QRect::right() is left + width − 1.
// Without a screen, the window is only centred.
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

// Must run before the series are removed: removeAllSeries deletes the series each mark points at,
// and a later plotAreaChanged would then map through a deleted series.
void SuspensionSweepWindow::clearWorstMarks() {
    for (const WorstMark& mark : worstMarks_)
        delete mark.label;
    worstMarks_.clear();
}

void SuspensionSweepWindow::markWorst(QScatterSeries* point, const QPointF& value,
                                      const QString& label) {
    // Parented to the chart, so the label is drawn with it, and the positions from mapToPosition
    // can be used directly as its pos.
    auto* text = new PointLabel(label, chart_);
    text->setFont(point->pointLabelsFont());
    text->setBrush(point->color().darker(140));
    text->setZValue(100); // over the curves
    // Only the series and the data value are kept; the label's place is worked out again from them
    // on every layout.
    worstMarks_.push_back({point, value, text});
}

// Greedy placement in mark order. Every marker's square is reserved first, so no label covers any
// marker. Then each label takes the candidate with the smallest score and is added to `taken`, so
// the later labels avoid it.
void SuspensionSweepWindow::placeWorstLabels() {
    if (worstMarks_.empty())
        return;
    const QRectF area = chart_->plotArea();
    std::vector<QRectF> taken; // every marker, then each label as it is placed
    for (const WorstMark& mark : worstMarks_) {
        const QPointF at = chart_->mapToPosition(mark.value, mark.point);
        // A marker size of 10 gives half = 7, a reserved square of 14 × 14 px.
        const qreal half = mark.point->markerSize() / 2 + 2; // the border and a pixel's air
        taken.emplace_back(at.x() - half, at.y() - half, 2 * half, 2 * half);
    }
    for (std::size_t i = 0; i < worstMarks_.size(); ++i) {
        // taken[i] is still marker i's square, because the labels are appended only after all the
        // markers.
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
            // Because the places come nearest first, this keeps the nearest place that is free.
            if (overlap == 0)
                break;
        }
        worstMarks_[i].label->setPos(best.topLeft());
        taken.push_back(best);
    }
}

// Reports each mark's text, its marker square (without the 2 px margin used in placement) and its
// label's current rectangle, all in chart coordinates.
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
    // removeAxis gives the axis back to the caller, so it is deleted here; the next plot adds
    // fresh axes.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    rows_.clear();
    exactRows_.clear();
    // On a fault, the chart and both row sets stay empty, and only the message is shown.
    if (const Outcome fault = sweepFault(layout, kSweepPlotSteps); !fault.isDone()) {
        Label_worst->setText(QString::fromStdString(fault.message));
        Label_note->hide();
        return;
    }
    rows_ = suspensionSweep(layout, kSweepPlotSteps);
    // Uses the same step count as the sweep above.
    exactRows_ = kinematicsSweep(layout, kSweepPlotSteps);
    plot(layout);
}

void SuspensionSweepWindow::plot(const Layout& layout) {
    const SweepPlotTexts texts = plotSweep(*chart_, layout, rows_, exactRows_, false);
    for (const SweepWorstPoint& point : texts.worst)
        markWorst(point.series, point.value, point.label);
    placeWorstLabels(); // also when the plot keeps its place and so tells no change
    Label_worst->setText(texts.worstPoints);
    Label_note->setVisible(!texts.note.isEmpty());
    Label_note->setText(texts.note);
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

// Must agree with drawCaptions, or the picture would be cut short or padded. Each shown label adds
// a margin plus its wrapped text height at the given width less two margins, and one closing
// margin is added. Wrapped heights of 34 and 17 give 8 + 34 + 8 + 17 + 8 = 75. isHidden is true
// only for an explicit hide, so this works while the window itself is not shown.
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
        // The label's palette carries the colour set by its style sheet, so the picture matches
        // the window.
        painter.setPen(label->palette().color(QPalette::WindowText));
        QRect drawn;
        painter.drawText(room, Qt::TextWordWrap, label->text(), &drawn);
        y += drawn.height();
    }
}

// grab returns the view at the screen's device pixel ratio. The image is made that many times
// larger, and its ratio is set so that the painter works in widget pixels. At ratio 2, with a 900
// × 560 view and 75 px of captions, the image is 1800 × 1270.
QImage SuspensionSweepWindow::plotImage() const {
    const QPixmap plot = Chart_hod->grab();
    const qreal ratio = plot.devicePixelRatio();
    const QSize size(Chart_hod->width(), Chart_hod->height() + captionsHeight(Chart_hod->width()));
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // RGB32 has no alpha, so the whole image is filled white first and the caption area gets a
    // background.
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
    // The same height as plotImage, so the PNG and the SVG frame the same content.
    const QSize size(Chart_hod->width(), Chart_hod->height() + captionsHeight(Chart_hod->width()));
    return cardan::saveSvg(this, size, windowTitle(), file, [this, size](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        Chart_hod->render(&painter);
        drawCaptions(painter, Chart_hod->height(), Chart_hod->width());
    });
}

// An empty name from the dialog does nothing. savePng's result is not used here; a failure's
// reason is shown by the save call itself.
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

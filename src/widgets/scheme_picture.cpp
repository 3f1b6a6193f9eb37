// The drawing kit of the scheme pictures: the proportion-keeping frame, the dimension
// lines, arrows, arcs and labels drawn the same way on every picture, and the two picture
// widgets keeping their fields at their places as they resize.
#include "widgets/scheme_picture.h"

#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cardan {

namespace scheme {

namespace {

// The angle's arc from `fromDeg` to `toDeg`, run on past each ray by `overrunDeg`, with
// each arrow head coming to its ray along the arc from `headChordDeg` outside the angle
// (inside it when negative).
void drawAngle(QPainter& p, const ArcPoint& arc, double fromDeg, double toDeg, double overrunDeg,
               double headChordDeg, int fewestSteps, double arrow) {
    const double sense = toDeg >= fromDeg ? 1 : -1;
    const double start = fromDeg - sense * overrunDeg;
    const double end = toDeg + sense * overrunDeg;
    // Steps of a degree or less: smooth at any radius the schemes use.
    const int steps = std::max(fewestSteps, int(std::ceil(std::abs(end - start))));
    QPolygonF line;
    for (int i = 0; i <= steps; ++i)
        line << arc(start + (end - start) * i / steps);
    setLinePen(p, kDimension, 1);
    p.drawPolyline(line);
    drawArrowHead(p, arc(fromDeg), arc(fromDeg) - arc(fromDeg - sense * headChordDeg), arrow);
    drawArrowHead(p, arc(toDeg), arc(toDeg) - arc(toDeg + sense * headChordDeg), arrow);
}

// `text` in the painter's font aligned in `box`, its ink on a white ground reaching
// `margin` past it on either side.
void drawOnGround(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
                  const QColor& colour, double margin) {
    const QRectF ink = p.boundingRect(box, int(align), text);
    p.fillRect(ink.adjusted(-margin, 0, margin, 0), kBackground);
    p.setPen(colour);
    p.drawText(box, int(align), text);
}

// Smoothing on and the whole `area` cleared to the background.
void startPainting(QPainter& p, const QRectF& area) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(area, kBackground);
}

} // namespace

QRectF keptProportions(const QSize& size, double widestAspect, double tallestAspect) {
    const double width = std::max(size.width(), 1);
    const double height = std::max(size.height(), 1);
    const double w = std::min(width, widestAspect * height);
    const double h = std::min(height, w / tallestAspect);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

double onPixel(double coordinate) {
    return std::floor(coordinate) + 0.5;
}

QPointF direction(double degreesAboveHorizontal) {
    const double a = qDegreesToRadians(degreesAboveHorizontal);
    return {std::cos(a), -std::sin(a)};
}

QPointF perpendicular(const QPointF& v) {
    return {v.y(), -v.x()};
}

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

QRect clampedInto(const QRectF& place, const QSize& widget) {
    const QSize size = place.size().toSize();
    const int x = std::clamp(qRound(place.x()), 0, std::max(0, widget.width() - size.width()));
    const int y = std::clamp(qRound(place.y()), 0, std::max(0, widget.height() - size.height()));
    return {QPoint(x, y), size};
}

void setLinePen(QPainter& p, const QColor& colour, double width, Qt::PenStyle style) {
    QPen pen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
    // In pen widths: a thinner line has shorter dashes.
    if (style == Qt::DashDotLine)
        pen.setDashPattern({12, 3, 2, 3});
    else if (style == Qt::DashLine)
        pen.setDashPattern({5, 3});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void drawArrowHead(QPainter& p, const QPointF& tip, const QPointF& towardTip, double length,
                   const QColor& colour) {
    const double norm = scheme::length(towardTip);
    if (norm <= 0)
        return;
    const QPointF d = towardTip / norm;
    const QPointF n = perpendicular(d);
    const QPointF base = tip - d * length;
    p.save();
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({tip, base + n * (length * 0.3), base - n * (length * 0.3)}));
    p.restore();
}

void drawLinearDimension(QPainter& p, const QPointF& from, const QPointF& to, double arrow,
                         const QColor& colour, double width) {
    setLinePen(p, colour, width, Qt::SolidLine);
    p.drawLine(from, to);
    drawArrowHead(p, from, from - to, arrow, colour);
    drawArrowHead(p, to, to - from, arrow, colour);
}

void drawExtensionLine(QPainter& p, const QPointF& from, const QPointF& to) {
    setLinePen(p, kDimension, 0.8);
    p.drawLine(from, to);
}

ArcPoint circleArc(const QPointF& centre, double radius) {
    return [centre, radius](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return centre + QPointF(std::cos(a), -std::sin(a)) * radius;
    };
}

void drawAngleDimension(QPainter& p, const ArcPoint& arc, double fromDeg, double toDeg,
                        double overrunDeg, double arrow) {
    // Each tip on its ray, the head coming along the arc from outside the angle.
    drawAngle(p, arc, fromDeg, toDeg, overrunDeg, overrunDeg, 2, arrow);
}

void drawAngleArc(QPainter& p, const QPointF& centre, double radius, double fromDeg, double toDeg,
                  double arrow) {
    // Outside when the arc is too short for two heads and a gap between them.
    const double arcLength = qDegreesToRadians(std::abs(toDeg - fromDeg)) * radius;
    const bool outside = arcLength < 3 * arrow;
    const double overrun = outside ? qRadiansToDegrees(1.8 * arrow / radius) : 0;
    const double step = qRadiansToDegrees(arrow / radius);
    drawAngle(p, circleArc(centre, radius), fromDeg, toDeg, overrun, outside ? step : -step, 4,
              arrow);
}

QFont labelFont(const QFont& base, bool italic, int pixelSize) {
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setItalic(italic);
    return f;
}

QFont designFont(int size, bool bold, bool italic) {
    QFont f(QStringLiteral("Tahoma"));
    // In pixels, so that the widget and a rendered image, whatever their resolutions, letter
    // the drawing alike.
    f.setPixelSize(std::max(1, size));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void drawLabel(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
               const QColor& colour) {
    drawOnGround(p, box, text, align, colour, 1);
}

void drawLabelAt(QPainter& p, const QPointF& centre, const QString& text, const QFont& font,
                 const QColor& colour) {
    p.save();
    p.setFont(font);
    drawOnGround(p, QRectF(centre - QPointF(200, 50), QSizeF(400, 100)), text, Qt::AlignCenter,
                 colour, 2);
    p.restore();
}

} // namespace scheme

DimensionScheme::DimensionScheme(int placeCount, QWidget* parent)
    : QWidget(parent), fields_(std::size_t(std::max(placeCount, 0)), nullptr) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DimensionScheme::keepField(int place, QWidget* field) {
    if (!field || place < 0 || std::size_t(place) >= fields_.size())
        return;
    if (field->parentWidget() != this) {
        field->setParent(this);
        field->show();
    }
    if (QWidget* previous = fields_[place]; previous && previous != field)
        previous->disconnect(this);
    fields_[place] = field;
    connect(field, &QObject::destroyed, this, [this, place, field] {
        if (fields_[place] == field)
            fields_[place] = nullptr;
    });
    // A field never sized by hand takes the size it asks for.
    if (!field->testAttribute(Qt::WA_Resized))
        field->resize(field->sizeHint());
    field->raise();
    placeFields();
    update(); // the names drawn by the fields move with them
}

QSize DimensionScheme::fieldSizeAt(int place, const QSize& usual) const {
    const QWidget* field = hasField(place) ? fields_[place] : nullptr;
    return field ? field->size() : usual;
}

bool DimensionScheme::hasField(int place) const {
    return place >= 0 && std::size_t(place) < fields_.size() && fields_[place];
}

void DimensionScheme::startDrawing(QPainter& p) const {
    scheme::startPainting(p, rect());
}

void DimensionScheme::placeFields() {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (QWidget* field = fields_[i])
            field->setGeometry(placeOf(int(i), field->size()));
}

void DimensionScheme::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFields();
}

DrawnPicture::DrawnPicture(const QSizeF& designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF DrawnPicture::drawingArea(const QSizeF& pixels) const {
    const double scale =
        std::min(pixels.width() / designSize_.width(), pixels.height() / designSize_.height());
    const QSizeF size = designSize_ * scale;
    return {QPointF((pixels.width() - size.width()) / 2, (pixels.height() - size.height()) / 2),
            size};
}

void DrawnPicture::paintInto(QPainter& p, const QSizeF& pixels) const {
    scheme::startPainting(p, QRectF(QPointF(0, 0), pixels));
    const QRectF area = drawingArea(pixels);
    if (area.isEmpty())
        return;
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / designSize_.width(), area.height() / designSize_.height());
    draw(p);
    p.restore();
}

void DrawnPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintInto(p, size());
}

QImage DrawnPicture::rendered(const QSize& pixels) const {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(scheme::kBackground);
    QPainter p(&image);
    paintInto(p, pixels);
    return image;
}

void DrawnPicture::placeField(QWidget* field, const QRectF& place) {
    field->setParent(this);
    fields_.emplace_back(field, place);
    placeFields();
}

void DrawnPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFields();
}

void DrawnPicture::placeFields() {
    const QRectF area = drawingArea(size());
    const double scale = area.width() / designSize_.width();
    for (const auto& [field, place] : fields_) {
        const QRectF r(area.topLeft() + place.topLeft() * scale, place.size() * scale);
        // A field never gets lower than its text needs, whatever the picture's size.
        const int height = std::max(qRound(r.height()), field->minimumSizeHint().height());
        field->setGeometry(qRound(r.x()), qRound(r.center().y() - height / 2.0), qRound(r.width()),
                           height);
    }
}

} // namespace cardan

// The shared part of the scheme pictures: keeping the fields at their places as the scheme
// resizes, the proportion-keeping frame, and the dimension lines, arrows, arcs and labels
// drawn the same way on every picture.
#include "dimension_scheme.h"

#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cardan {

namespace scheme {

// The frame is centred and fits the widget, at most widestAspect times as wide as high and at
// least tallestAspect times; e.g. 1000×400 with 2 and 1 gives w = min(1000, 800) = 800, h =
// min(400, 800) = 400, so the rectangle is (100, 0, 800, 400). A zero side counts as one pixel.
QRectF keptProportions(const QSize& size, double widestAspect, double tallestAspect) {
    const double width = std::max(size.width(), 1);
    const double height = std::max(size.height(), 1);
    const double w = std::min(width, widestAspect * height);
    const double h = std::min(height, w / tallestAspect);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// Moves a coordinate to the middle of its pixel, so an antialiased one-pixel line covers one pixel
// instead of two half pixels: 10,7 gives 10,5.
double onPixel(double coordinate) {
    return std::floor(coordinate) + 0.5;
}

// The sine is negated because widget y grows downward: 90 degrees gives (0, −1), straight up on
// screen.
QPointF direction(double degreesAboveHorizontal) {
    const double a = qDegreesToRadians(degreesAboveHorizontal);
    return {std::cos(a), -std::sin(a)};
}

// A quarter turn of the vector: (1, 0) gives (0, −1), which is up on screen.
QPointF perpendicular(const QPointF& v) {
    return {v.y(), -v.x()};
}

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

// The field keeps its size and only its corner moves into the widget; e.g. x 190 with width 50 in
// a widget 200 wide becomes 150. A field larger than the widget is put at 0.
QRect clampedInto(const QRectF& place, const QSize& widget) {
    const QSize size = place.size().toSize();
    const int x = std::clamp(qRound(place.x()), 0, std::max(0, widget.width() - size.width()));
    const int y = std::clamp(qRound(place.y()), 0, std::max(0, widget.height() - size.height()));
    return {QPoint(x, y), size};
}

// The brush is cleared so that shapes drawn after this pen are outlined, not filled.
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

// A filled triangle whose tip lies on `tip`, with its base `length` back against towardTip and
// half as wide as 0,3 of `length`; a zero direction draws nothing. save and restore give the
// caller back its pen and brush.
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
    // Each head points away from the other end, so both arrows face outward.
    drawArrowHead(p, from, from - to, arrow, colour);
    drawArrowHead(p, to, to - from, arrow, colour);
}

ArcPoint circleArc(const QPointF& centre, double radius) {
    // The point at an angle in degrees, counted counter-clockwise on screen from the right.
    return [centre, radius](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return centre + QPointF(std::cos(a), -std::sin(a)) * radius;
    };
}

void drawAngleDimension(QPainter& p, const ArcPoint& arc, double fromDeg, double toDeg,
                        double overrunDeg, double arrow) {
    // sense lets the arc run either way; the overrun goes past both rays. From 0 to 30 with 5
    // gives start −5, end 35 and 40 steps.
    const double sense = toDeg >= fromDeg ? 1 : -1;
    const double start = fromDeg - sense * overrunDeg;
    const double end = toDeg + sense * overrunDeg;
    // Steps of a degree or less: smooth at any radius the schemes use.
    const int steps = std::max(2, int(std::ceil(std::abs(end - start))));
    QPolygonF line;
    for (int i = 0; i <= steps; ++i)
        line << arc(start + (end - start) * i / steps);
    setLinePen(p, kDimension, 1, Qt::SolidLine);
    p.drawPolyline(line);
    // Each tip on its ray, the head coming along the arc from outside the angle.
    drawArrowHead(p, arc(fromDeg), arc(fromDeg) - arc(start), arrow);
    drawArrowHead(p, arc(toDeg), arc(toDeg) - arc(end), arrow);
}

QFont labelFont(const QFont& base, bool italic, int pixelSize) {
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setItalic(italic);
    return f;
}

void drawLabel(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
               const QColor& colour) {
    // The text's ink is wiped with the background, one pixel wider each side, so that lines under
    // a label do not cross its letters.
    const QRectF ink = p.boundingRect(box, int(align), text);
    p.fillRect(ink.adjusted(-1, 0, 1, 0), kBackground);
    p.setPen(colour);
    p.drawText(box, int(align), text);
}

} // namespace scheme

// One slot per place, empty at first; a negative count gives none. Painting is opaque because
// startDrawing fills the whole rectangle.
DimensionScheme::DimensionScheme(int placeCount, QWidget* parent)
    : QWidget(parent), fields_(std::size_t(std::max(placeCount, 0)), nullptr) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// A null field or a place out of range is ignored. The previous field in the slot loses its
// connections to this scheme; the lambda clears the slot only while it still holds this field.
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

// The size of the field kept at the place, else `usual`.
QSize DimensionScheme::fieldSizeAt(int place, const QSize& usual) const {
    const QWidget* field = hasField(place) ? fields_[place] : nullptr;
    return field ? field->size() : usual;
}

bool DimensionScheme::hasField(int place) const {
    return place >= 0 && std::size_t(place) < fields_.size() && fields_[place];
}

void DimensionScheme::startDrawing(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), scheme::kBackground);
}

void DimensionScheme::placeFields() {
    // placeOf decides where each field goes from its present size; the field's size is not changed
    // here.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (QWidget* field = fields_[i])
            field->setGeometry(placeOf(int(i), field->size()));
}

void DimensionScheme::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, then the fields follow the new size.
    QWidget::resizeEvent(event);
    placeFields();
}

} // namespace cardan

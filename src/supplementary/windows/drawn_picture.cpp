// Scaling of the drawn pictures, the fields kept on them, and the drawing helpers they share.
#include "drawn_picture.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cardan {

DrawnPicture::DrawnPicture(const QSizeF& designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    // Qt can skip erasing the background before each paint because paintInto fills every pixel of
    // the widget with the ground colour first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Finds the largest rectangle with the design's proportions that fits in `pixels`, centred in
// them. For example, a 430×560 design in 860×700 pixels gives scale = min(2, 1.25) = 1.25, size
// 537.5×700, and top-left ((860 − 537.5) / 2, 0) = (161.25, 0). The division means the design size
// must not be zero on either side.
QRectF DrawnPicture::drawingArea(const QSizeF& pixels) const {
    const double scale =
        std::min(pixels.width() / designSize_.width(), pixels.height() / designSize_.height());
    const QSizeF size = designSize_ * scale;
    return {QPointF((pixels.width() - size.width()) / 2, (pixels.height() - size.height()) / 2),
            size};
}

void DrawnPicture::paintInto(QPainter& p, const QSizeF& pixels) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The whole surface is grounded, so the bands beside or above the centred area come out white
    // as well.
    p.fillRect(QRectF(QPointF(0, 0), pixels), sketch::kGround);
    const QRectF area = drawingArea(pixels);
    // A zero-width or zero-height widget gives an empty area, and only the ground is painted.
    if (area.isEmpty())
        return;
    // save/restore keeps the translation and scale off the caller's painter, which may be an
    // image's painter.
    p.save();
    p.translate(area.topLeft());
    // Both factors are equal because the area keeps the design's proportions, so circles stay
    // round.
    p.scale(area.width() / designSize_.width(), area.height() / designSize_.height());
    draw(p);
    p.restore();
}

void DrawnPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole widget is repainted whatever region the event names.
    paintInto(p, size());
}

// Only draw() reaches the image, so fields placed on the picture are not in it. A size with other
// proportions than the design's gets white bands.
QImage DrawnPicture::rendered(const QSize& pixels) const {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(sketch::kGround);
    QPainter p(&image);
    paintInto(p, pixels);
    return image;
}

void DrawnPicture::placeField(QWidget* field, const QRectF& place) {
    // The field is only reparented; the vector holds a plain pointer, and Qt's parent owns the
    // field.
    field->setParent(this);
    fields_.emplace_back(field, place);
    // The field is placed at once, so one added after the picture already has its size sits right
    // without waiting for a resize.
    placeFields();
}

void DrawnPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handler runs first; placeFields then reads the new size().
    placeFields();
}

void DrawnPicture::placeFields() {
    const QRectF area = drawingArea(size());
    // The width ratio alone serves as the scale because drawingArea keeps both ratios equal.
    const double scale = area.width() / designSize_.width();
    for (const auto& [field, place] : fields_) {
        const QRectF r(area.topLeft() + place.topLeft() * scale, place.size() * scale);
        // A field never gets lower than its text needs, whatever the picture's size.
        const int height = std::max(qRound(r.height()), field->minimumSizeHint().height());
        field->setGeometry(qRound(r.x()), qRound(r.center().y() - height / 2.0), qRound(r.width()),
                           height);
    }
}

namespace sketch {

QFont letters(int size, bool bold, bool italic) {
    QFont f(QStringLiteral("Tahoma"));
    // In pixels, so that the widget and a rendered image, whatever their resolutions, letter
    // the drawing alike.
    f.setPixelSize(std::max(1, size));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void linePen(QPainter& p, const QColor& colour, double width, Qt::PenStyle style) {
    QPen pen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dash patterns in pen widths, so at width 1 the centre line is 12 on, 3 off, 2 on,
    // 3 off.
    if (style == Qt::DashDotLine)
        pen.setDashPattern({12, 3, 2, 3});
    else if (style == Qt::DashLine)
        pen.setDashPattern({5, 3});
    p.setPen(pen);
    // The brush is cleared, so shapes drawn next are outlined unless the caller sets a brush
    // afterwards.
    p.setBrush(Qt::NoBrush);
}

QPointF along(double degreesAboveHorizontal) {
    const double a = qDegreesToRadians(degreesAboveHorizontal);
    // Y is negated because screen Y runs down: 90° gives (0, −1), straight up.
    return {std::cos(a), -std::sin(a)};
}

QPointF normalTo(const QPointF& unit) {
    // (x, y) becomes (y, −x): (1, 0) gives (0, −1), up on screen.
    return {unit.y(), -unit.x()};
}

void arrowHead(QPainter& p, const QPointF& tip, const QPointF& towardTip, double size) {
    const double norm = std::hypot(towardTip.x(), towardTip.y());
    // Only the direction of towardTip counts; a zero vector draws no head.
    if (norm <= 0)
        return;
    const QPointF d = towardTip / norm;
    const QPointF n = normalTo(d);
    const QPointF base = tip - d * size;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kDimension);
    p.drawPolygon(QPolygonF({tip, base + n * (size * 0.3), base - n * (size * 0.3)}));
    p.restore();
}

// Each head points outward: at `from` the direction is from − to.
void dimension(QPainter& p, const QPointF& from, const QPointF& to, double arrow) {
    linePen(p, kDimension, 1);
    p.drawLine(from, to);
    arrowHead(p, from, from - to, arrow);
    arrowHead(p, to, to - from, arrow);
}

void extension(QPainter& p, const QPointF& from, const QPointF& to) {
    linePen(p, kDimension, 0.8);
    p.drawLine(from, to);
}

void angleArc(QPainter& p, const QPointF& centre, double radius, double fromDeg, double toDeg,
              double arrow) {
    const auto at = [&](double deg) { return centre + along(deg) * radius; };
    // The arc may run either way, so sense flips the overrun and the arrows for toDeg < fromDeg.
    const double sense = toDeg >= fromDeg ? 1 : -1;
    // A small angle has its arrows outside, pointing in at the two rays, as draughtsmen draw
    // it: the arc runs past each ray and each head comes along it from there.
    const double arcLength = qDegreesToRadians(std::abs(toDeg - fromDeg)) * radius;
    // Radius 105 and arrow 9 from 180° to 190° give an arc of 0.1745 · 105 ≈ 18.3, which is under
    // 27, so the arrows go outside. The overrun is 1.8 · 9 / 105 rad ≈ 8.84°, so the arc runs from
    // 171.16° to 198.84°.
    const bool outside = arcLength < 3 * arrow;
    const double overrun = outside ? qRadiansToDegrees(1.8 * arrow / radius) : 0;
    const double start = fromDeg - sense * overrun;
    const double end = toDeg + sense * overrun;
    // The polyline has about one segment per degree and at least four.
    const int steps = std::max(4, int(std::ceil(std::abs(end - start))));
    QPolygonF line;
    for (int i = 0; i <= steps; ++i)
        line << at(start + (end - start) * i / steps);
    linePen(p, kDimension, 1);
    p.drawPolyline(line);
    const double step = qRadiansToDegrees(arrow / radius);
    // Outside, each head comes from beyond its ray pointing in; inside, it comes from within the
    // arc pointing out to the ray.
    const double fromBehind = outside ? -sense * step : sense * step;
    arrowHead(p, at(fromDeg), at(fromDeg) - at(fromDeg + fromBehind), arrow);
    arrowHead(p, at(toDeg), at(toDeg) - at(toDeg - fromBehind), arrow);
}

void label(QPainter& p, const QPointF& centre, const QString& text, const QFont& font,
           const QColor& colour) {
    p.save();
    p.setFont(font);
    // Lines break under the text: only the text's bounding box, widened 2 units on each side, is
    // painted white.
    const QRectF box(centre - QPointF(200, 50), QSizeF(400, 100));
    const QRectF ink = p.boundingRect(box, Qt::AlignCenter, text);
    p.fillRect(ink.adjusted(-2, 0, 2, 0), kGround);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

} // namespace sketch

} // namespace cardan

// The scheme of the coordinate entry tab drawn with QPainter from the widget's size: the
// drawing's geometry is worked out in one place (schemeGeometry) and both the painting and
// the places of the fields are read from it, so a field always stands at the line it gives
// the value of, whatever the size of the tab.
#include "attachment_scheme.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

namespace cardan {

namespace {

using namespace scheme;

// The angles as drawn: large enough to see, whatever values the fields hold.
constexpr double kTiltDeg = 10; // the power unit's axis to the horizontal, side view
constexpr double kTurnDeg = 12; // the power unit's axis to the vehicle's axis, top view

// Beyond these proportions the drawing keeps its shape and the rest stays blank.
constexpr double kWidestAspect = 1.9;
constexpr double kTallestAspect = 1.1;

// Where along Y and Z the fields stand, from the attachment point's end.
constexpr double kFieldBelowMiddle = 0.55;

// Everything the scheme draws and places, in widget pixels. The views are aligned: the
// wheel axis and the attachment point are at the same X in both.
struct SchemeGeometry {
    QRectF content;  // the area drawn in
    double dividerY; // between the side view (above) and the top view (below)
    double arrow;    // length of an arrow head

    // Side view.
    QPointF wheelCentre;
    double wheelRadius;
    QPointF attachSide;   // the attachment point
    QPointF unitAxisSide; // unit vector along the power unit axis toward the engine
    double xLineY;        // the X dimension line
    double yLineX;        // the Y dimension line
    // Top view.
    double axleX;
    double vehicleAxisY; // the longitudinal axis
    double trackHalf;    // wheel centre to vehicle axis
    QPointF attachTop;
    QPointF unitAxisTop;
    double zLineX;
    // Common to both views.
    double gearboxLength, engineLength;
    double arcRadius; // of the angle dimensions, centred on the attachment point
    double sideHeight, topHeight;
};

SchemeGeometry schemeGeometry(const QSize& size) {
    SchemeGeometry g;
    g.content = keptProportions(size, kWidestAspect, kTallestAspect);
    const double w = g.content.width(), h = g.content.height();
    const double left = g.content.left(), top = g.content.top();
    const double half = h / 2;
    g.sideHeight = g.topHeight = half;
    g.dividerY = onPixel(top + half);
    g.arrow = std::clamp(0.018 * w, 6.0, 10.0);

    g.axleX = onPixel(left + 0.12 * w);
    const double attachX = onPixel(left + 0.66 * w);
    g.gearboxLength = 0.13 * w;
    g.engineLength = 0.20 * w;
    // Past the gearbox's output end, so that the arc stands clear of the housing.
    g.arcRadius = g.gearboxLength + 0.055 * w;

    g.wheelRadius = std::min(0.17 * half, 0.09 * w);
    g.wheelCentre = QPointF(g.axleX, onPixel(top + 0.72 * half));
    g.attachSide = QPointF(attachX, onPixel(top + 0.36 * half));
    g.unitAxisSide = direction(kTiltDeg);
    g.xLineY = onPixel(top + 0.905 * half);
    g.yLineX = onPixel(g.axleX + g.wheelRadius + 0.02 * w);

    const double topTop = g.dividerY;
    g.vehicleAxisY = onPixel(topTop + 0.58 * half);
    g.trackHalf = 0.34 * half;
    g.attachTop = QPointF(attachX, onPixel(g.vehicleAxisY - 0.22 * half));
    g.unitAxisTop = direction(kTurnDeg);
    g.zLineX = g.yLineX;
    return g;
}

// A housing drawn along the axis from `start` for `length`, with half-heights at its two
// ends (a bell tapers, a block does not).
QPolygonF housing(const QPointF& start, const QPointF& axis, double length, double halfStart,
                  double halfEnd) {
    const QPointF n = perpendicular(axis);
    const QPointF end = start + axis * length;
    return QPolygonF(
        {start + n * halfStart, end + n * halfEnd, end - n * halfEnd, start - n * halfStart});
}

// The angle between a reference ray (pointing left, to the gearbox side) and the power
// unit's axis ray, centred on the attachment point. Qt's angles run counter-clockwise from
// 3 o'clock: the reference ray points at 180, the axis ray below it at 180 + angle.
void drawUnitAngle(QPainter& p, const QPointF& vertex, double radius, double angleDeg,
                   double arrow) {
    drawAngleDimension(p, circleArc(vertex, radius), 180, 180 + angleDeg,
                       qRadiansToDegrees(1.6 * arrow / radius), arrow);
}

// The attachment point: the flywheel-housing face where the power unit is held.
void drawAttachmentMark(QPainter& p, const QPointF& at) {
    const double r = 4.5;
    p.setPen(QPen(kMark, 1.4));
    p.setBrush(kBackground);
    p.drawEllipse(at, r, r);
    p.drawLine(at - QPointF(r + 3, 0), at + QPointF(r + 3, 0));
    p.drawLine(at - QPointF(0, r + 3), at + QPointF(0, r + 3));
}

// Engine and gearbox along the axis through the attachment point: the engine block on the
// +axis side, the gearbox with its clutch bell on the other, the output flange at its end.
// `scale` is the half-height of the engine block.
void drawPowerUnit(QPainter& p, const SchemeGeometry& g, const QPointF& attach, const QPointF& axis,
                   double scale) {
    const double bellLength = 0.28 * g.gearboxLength;
    const double flangeLength = 0.08 * g.gearboxLength;
    const double caseLength = g.gearboxLength - bellLength - flangeLength;
    const QPointF back = -axis;
    const QPolygonF parts[] = {
        // The engine's flywheel housing, then its block.
        housing(attach, axis, 0.15 * g.engineLength, 0.80 * scale, 0.95 * scale),
        housing(attach + axis * (0.15 * g.engineLength), axis, 0.85 * g.engineLength, scale, scale),
        // The gearbox: clutch bell, case, output flange.
        housing(attach, back, bellLength, 0.80 * scale, 0.55 * scale),
        housing(attach + back * bellLength, back, caseLength, 0.55 * scale, 0.45 * scale),
        housing(attach + back * (bellLength + caseLength), back, flangeLength, 0.30 * scale,
                0.30 * scale),
    };
    p.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(kBodyFill);
    for (const QPolygonF& part : parts)
        p.drawPolygon(part);
    // The housing face itself, heavier: the plane the coordinates refer to.
    const QPointF n = perpendicular(axis);
    p.setPen(QPen(kOutline, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(attach + n * (0.80 * scale), attach - n * (0.80 * scale));
}

void drawSideView(QPainter& p, const SchemeGeometry& g) {
    const QPointF wheel = g.wheelCentre;
    const double r = g.wheelRadius;
    const QPointF attach = g.attachSide;
    const QPointF axis = g.unitAxisSide;
    const double unitHalf = 0.15 * g.sideHeight;

    // The driving axle end-on: the tyre, the rim, the axle housing with the final drive's
    // nose toward the power unit.
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(kDarkFill);
    p.drawEllipse(wheel, r, r);
    p.setBrush(kBodyFill);
    p.drawEllipse(wheel, 0.62 * r, 0.62 * r);
    p.drawPolygon(
        housing(wheel + QPointF(0.25 * r, 0), QPointF(1, 0), 0.75 * r, 0.26 * r, 0.16 * r));
    p.drawEllipse(wheel, 0.34 * r, 0.34 * r);

    drawPowerUnit(p, g, attach, axis, unitHalf);

    // Centre lines: the wheel's, its axis level carried to the Y dimension, and the power
    // unit's axis carried past the gearbox to the angle's arc.
    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    p.drawLine(QPointF(wheel.x() - r - 6, wheel.y()), QPointF(g.yLineX + 6, wheel.y()));
    p.drawLine(QPointF(wheel.x(), wheel.y() - r - 6), QPointF(wheel.x(), wheel.y() + r + 4));
    p.drawLine(attach + axis * (g.engineLength + 8), attach - axis * (g.arcRadius + 5));

    // Extension lines: down to the X dimension from the wheel axis and the attachment
    // point; the horizontal through the attachment point, to the Y dimension and the angle.
    setLinePen(p, kDimension, 0.8, Qt::SolidLine);
    p.drawLine(QPointF(wheel.x(), wheel.y() + r + 4), QPointF(wheel.x(), g.xLineY + 5));
    p.drawLine(attach + QPointF(0, unitHalf), QPointF(attach.x(), g.xLineY + 5));
    setLinePen(p, kDimension, 0.8, Qt::DashLine);
    p.drawLine(attach, QPointF(g.yLineX - 5, attach.y()));

    drawLinearDimension(p, QPointF(wheel.x(), g.xLineY), QPointF(attach.x(), g.xLineY), g.arrow);
    drawLinearDimension(p, QPointF(g.yLineX, wheel.y()), QPointF(g.yLineX, attach.y()), g.arrow);
    drawUnitAngle(p, attach, g.arcRadius, kTiltDeg, g.arrow);
    drawAttachmentMark(p, attach);
}

void drawTopView(QPainter& p, const SchemeGeometry& g) {
    const double half = g.topHeight;
    const double axleX = g.axleX;
    const double axisY = g.vehicleAxisY;
    const QPointF attach = g.attachTop;
    const QPointF axis = g.unitAxisTop;
    const double tyreLength = 2 * g.wheelRadius, tyreWidth = 0.14 * half;

    // The axle across the vehicle: its housing, a wheel at each end and the final drive in
    // the middle with its nose toward the power unit.
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(kBodyFill);
    p.drawRect(QRectF(axleX - 0.035 * half, axisY - g.trackHalf, 0.07 * half, 2 * g.trackHalf));
    p.drawPolygon(housing(QPointF(axleX, axisY), QPointF(1, 0), 0.10 * half + 0.5 * g.wheelRadius,
                          0.07 * half, 0.04 * half));
    p.drawEllipse(QPointF(axleX, axisY), 0.09 * half, 0.09 * half);
    p.setBrush(kDarkFill);
    for (double side : {-1.0, 1.0})
        p.drawRoundedRect(QRectF(axleX - tyreLength / 2, axisY + side * g.trackHalf - tyreWidth / 2,
                                 tyreLength, tyreWidth),
                          3, 3);

    drawPowerUnit(p, g, attach, axis, 0.13 * half);

    // The vehicle's longitudinal axis, the wheel axis across it and the power unit's axis.
    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    p.drawLine(QPointF(g.content.left() + 4, axisY), QPointF(g.content.right() - 4, axisY));
    p.drawLine(QPointF(axleX, axisY - g.trackHalf - tyreWidth / 2 - 5),
               QPointF(axleX, axisY + g.trackHalf + tyreWidth / 2 + 5));
    p.drawLine(attach + axis * (g.engineLength + 8), attach - axis * (g.arcRadius + 5));

    // Parallel to the longitudinal axis through the attachment point: the extension line of
    // Z and the reference of the angle.
    setLinePen(p, kDimension, 0.8, Qt::DashLine);
    p.drawLine(attach, QPointF(g.zLineX - 5, attach.y()));

    drawLinearDimension(p, QPointF(g.zLineX, axisY), QPointF(g.zLineX, attach.y()), g.arrow);
    drawUnitAngle(p, attach, g.arcRadius, kTurnDeg, g.arrow);
    drawAttachmentMark(p, attach);
}

} // namespace

AttachmentScheme::AttachmentScheme(QWidget* parent) : DimensionScheme(kDimensionCount, parent) {}

QSize AttachmentScheme::sizeHint() const {
    return {600, 420};
}

QRect AttachmentScheme::fieldPlace(Dimension dimension, const QSize& fieldSize) const {
    const SchemeGeometry g = schemeGeometry(size());
    const double w = fieldSize.width(), h = fieldSize.height();
    QRectF place(0, 0, w, h);
    switch (dimension) {
    case X: // on its line, halfway between the wheel axis and the attachment point
        place.moveCenter(QPointF((g.axleX + g.attachSide.x()) / 2, g.xLineY));
        break;
    case Y: // beside its line, about halfway up: clear of the power unit's axis above
        place.moveTopLeft(QPointF(
            g.yLineX + kFieldGap + 2,
            g.attachSide.y() + kFieldBelowMiddle * (g.wheelCentre.y() - g.attachSide.y()) - h / 2));
        break;
    case Z:
        place.moveTopLeft(QPointF(
            g.zLineX + kFieldGap + 2,
            g.attachTop.y() + kFieldBelowMiddle * (g.vehicleAxisY - g.attachTop.y()) - h / 2));
        break;
    case AlV: // on the horizontal through the attachment point, just short of the arc
    case AlG: {
        const QPointF vertex = dimension == AlV ? g.attachSide : g.attachTop;
        const double arcX = vertex.x() - g.arcRadius;
        place.moveBottomRight(QPointF(arcX - kFieldGap - 2, vertex.y() - kFieldGap));
        break;
    }
    }
    return clampedInto(place, size());
}

QPointF AttachmentScheme::dimensionMiddle(Dimension dimension) const {
    const SchemeGeometry g = schemeGeometry(size());
    switch (dimension) {
    case X:
        return {(g.axleX + g.attachSide.x()) / 2, g.xLineY};
    case Y:
        return {g.yLineX, (g.wheelCentre.y() + g.attachSide.y()) / 2};
    case Z:
        return {g.zLineX, (g.vehicleAxisY + g.attachTop.y()) / 2};
    case AlV:
    case AlG: {
        const bool side = dimension == AlV;
        const QPointF vertex = side ? g.attachSide : g.attachTop;
        // Halfway between the reference ray (pointing back, 180 degrees) and the axis.
        const double halfway = 180 + (side ? kTiltDeg : kTurnDeg) / 2;
        return vertex + direction(halfway) * g.arcRadius;
    }
    }
    return {};
}

void AttachmentScheme::placeField(Dimension dimension, QWidget* field) {
    keepField(dimension, field);
}

QRect AttachmentScheme::placeOf(int place, const QSize& fieldSize) const {
    return fieldPlace(Dimension(place), fieldSize);
}

void AttachmentScheme::paintEvent(QPaintEvent*) {
    QPainter p(this);
    startDrawing(p);
    const SchemeGeometry g = schemeGeometry(size());

    drawSideView(p, g);
    drawTopView(p, g);
    p.setPen(QPen(kDivider, 1));
    p.drawLine(QPointF(g.content.left() + 4, g.dividerY),
               QPointF(g.content.right() - 4, g.dividerY));

    // Captions of the views and the names of the dimensions.
    QSize fieldOf[kDimensionCount];
    for (int i = 0; i < kDimensionCount; ++i)
        fieldOf[i] = fieldSizeAt(i);
    QFont caption = labelFont(font(), false);
    caption.setBold(true);
    p.setFont(caption);
    p.setPen(kOutline);
    const double left = g.content.left() + 6;
    p.drawText(QRectF(left, g.content.top() + 3, 200, 18), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Вид сбоку"));
    p.drawText(QRectF(left, g.dividerY + 3, 200, 18), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Вид сверху"));

    p.setFont(labelFont(font(), true));
    const double letter = 18;
    // X over its line, between the wheel axis and its field.
    const QRect xField = fieldPlace(X, fieldOf[X]);
    drawLabel(p,
              QRectF(g.axleX + g.arrow + 2, g.xLineY - letter - 1,
                     std::max(0.0, xField.left() - g.axleX - g.arrow - 4), letter),
              QStringLiteral("X"), Qt::AlignHCenter | Qt::AlignBottom);
    // Y and Z on the far side of their lines from their fields.
    const double yMiddle = fieldPlace(Y, fieldOf[Y]).center().y();
    drawLabel(p, QRectF(g.yLineX - 3 - letter, yMiddle - letter / 2, letter, letter),
              QStringLiteral("Y"), Qt::AlignRight | Qt::AlignVCenter);
    const double zMiddle = fieldPlace(Z, fieldOf[Z]).center().y();
    drawLabel(p, QRectF(g.zLineX - 3 - letter, zMiddle - letter / 2, letter, letter),
              QStringLiteral("Z"), Qt::AlignRight | Qt::AlignVCenter);
    // The angles' names over their fields.
    for (const auto& [dimension, name] :
         {std::pair{AlV, QStringLiteral("α верт")}, std::pair{AlG, QStringLiteral("α гор")}}) {
        const QRect field = fieldPlace(dimension, fieldOf[dimension]);
        drawLabel(p, QRectF(field.left(), field.top() - letter - 1, field.width(), letter), name,
                  Qt::AlignRight | Qt::AlignBottom);
    }
}

} // namespace cardan

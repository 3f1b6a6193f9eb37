// The fork-flange drawing worked out from the widget's size in one place (forkGeometry):
// the painting and the places of the two fields are read from it. The line widths and
// arrows scale with the drawing, so that the small picture beside the working values
// reads as well as the large one on the entry tab.
#include "fork_flange_scheme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace cardan {

namespace {

using namespace scheme;

// Beyond these proportions the drawing keeps its shape and the rest stays blank.
constexpr double kWidestAspect = 2.0;
constexpr double kTallestAspect = 1.2;

// The size drop-down's usual size: the drawing leaves it room left of the flange.
const QSize kUsualDropDown(110, 26);
// Below these sizes the picture is the small one beside the working values: drawn across
// its whole width, without the diameter, the name of L and the hidden lines, which would
// crowd it.
constexpr double kFieldsWidth = 240, kFieldsHeight = 130;

struct ForkGeometry {
    QRectF content;
    bool small;  // beside the working values: no fields, no names, no hidden lines
    double line; // the outline's width; the thin lines follow it
    double arrow;
    double axisY;
    // The flange: its face (toward the companion flange, on the left), its thickness and
    // radius, the bolt circle's radius.
    double faceX, thickness, flangeRadius, boltRadius;
    // The fork: the neck from the flange's back to the yoke, whose two ears hold the cross.
    double neckHalf, yokeX;
    QPointF joint;      // the cross centre
    double earOffset;   // from the axis to an ear's bore
    double bossRadius;  // of the rounded end of an ear around its bore
    double diameterX;   // the flange's diameter dimension line
    double lengthLineY; // the L dimension line
};

ForkGeometry forkGeometry(const QSize& size) {
    ForkGeometry g;
    g.content = keptProportions(size, kWidestAspect, kTallestAspect);
    const double w = g.content.width(), h = g.content.height();
    const double left = g.content.left(), top = g.content.top();
    g.small = w < kFieldsWidth || h < kFieldsHeight;
    g.line = std::clamp(h / 165, 0.8, 1.6);
    g.arrow = std::clamp(0.035 * h, 3.5, 9.0);

    g.axisY = top + (g.small ? 0.38 : 0.40) * h;
    g.flangeRadius = 0.30 * h;
    g.boltRadius = 0.72 * g.flangeRadius;
    g.thickness = std::max(0.035 * w, 3.0);
    g.earOffset = 0.22 * h;
    g.bossRadius = 0.075 * h;
    g.neckHalf = 0.12 * h;
    // The drop-down stands left of the diameter line, the diameter line left of the face.
    const double diameterGap = std::max(0.045 * w, 12.0);
    const double dropDownRoom = kUsualDropDown.width() + 10.0 + kFieldGap + 2 + diameterGap;
    g.faceX = left + (g.small ? 0.08 * w : std::max(0.30 * w, dropDownRoom));
    g.diameterX = onPixel(g.faceX - diameterGap);
    const double jointX = left + w - g.bossRadius - (g.small ? 0.04 : 0.06) * w;
    g.joint = QPointF(jointX, g.axisY);
    g.yokeX = g.faceX + g.thickness + 0.30 * (jointX - g.faceX);
    const double lowest = g.axisY + std::max(g.flangeRadius, g.earOffset + g.bossRadius);
    g.lengthLineY = onPixel(lowest + (g.small ? 0.11 : 0.13) * h);
    return g;
}

// The fork's outline from the flange's back: the neck, the yoke widening to the two ears,
// each ear rounded about its bore, the gap between the ears closed by a round crotch.
QPainterPath forkOutline(const ForkGeometry& g) {
    const double back = g.faceX + g.thickness, axis = g.axisY;
    const double outer = g.earOffset + g.bossRadius; // from the axis to an ear's outer edge
    const double inner = g.earOffset - g.bossRadius; // to its inner edge
    const double crotchX = g.joint.x() - 1.8 * g.bossRadius;
    const double shoulderX = g.yokeX + 0.35 * (crotchX - g.yokeX);
    const double r = g.bossRadius;
    QPainterPath path;
    path.moveTo(back, axis - g.neckHalf);
    path.lineTo(g.yokeX, axis - g.neckHalf);
    path.lineTo(shoulderX, axis - outer);
    path.lineTo(g.joint.x(), axis - outer);
    // The upper ear's end, round about its bore.
    path.arcTo(QRectF(g.joint.x() - r, axis - g.earOffset - r, 2 * r, 2 * r), 90, -180);
    path.lineTo(crotchX, axis - inner);
    path.arcTo(QRectF(crotchX - inner, axis - inner, 2 * inner, 2 * inner), 90, 180);
    path.lineTo(g.joint.x(), axis + inner);
    path.arcTo(QRectF(g.joint.x() - r, axis + g.earOffset - r, 2 * r, 2 * r), 90, -180);
    path.lineTo(shoulderX, axis + outer);
    path.lineTo(g.yokeX, axis + g.neckHalf);
    path.lineTo(back, axis + g.neckHalf);
    path.closeSubpath();
    return path;
}

void drawFlange(QPainter& p, const ForkGeometry& g) {
    const QRectF disc(g.faceX, g.axisY - g.flangeRadius, g.thickness, 2 * g.flangeRadius);
    p.setPen(QPen(kOutline, g.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(kBodyFill);
    p.drawRect(disc);
    // The bolts through the flange: their heads on the back, their holes seen through the
    // disc as hidden lines.
    const double head = std::max(0.28 * g.thickness, 0.06 * g.flangeRadius);
    const double bolt = 0.07 * g.flangeRadius;
    for (double side : {-1.0, 1.0}) {
        const double y = g.axisY + side * g.boltRadius;
        p.setPen(QPen(kOutline, g.line));
        p.setBrush(kDarkFill);
        p.drawRect(QRectF(g.faceX + g.thickness, y - 1.6 * bolt, head, 3.2 * bolt));
        if (g.small)
            continue;
        setLinePen(p, kOutline, 0.6 * g.line, Qt::DashLine);
        p.drawLine(QPointF(g.faceX, y - bolt), QPointF(g.faceX + g.thickness, y - bolt));
        p.drawLine(QPointF(g.faceX, y + bolt), QPointF(g.faceX + g.thickness, y + bolt));
    }
    // The face itself, heavier: the plane L is measured to.
    p.setPen(QPen(kOutline, 1.8 * g.line, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(g.faceX, g.axisY - g.flangeRadius),
               QPointF(g.faceX, g.axisY + g.flangeRadius));
}

// The cross between the ears: its arms going into the ears' bores (seen through the ears as
// hidden lines), its body with the other pair of arms seen end-on, and the joint centre
// marked in red.
void drawCross(QPainter& p, const ForkGeometry& g) {
    const QPointF c = g.joint;
    const double arm = 0.55 * g.bossRadius;
    const double inner = g.earOffset - g.bossRadius;
    if (!g.small) {
        setLinePen(p, kOutline, 0.6 * g.line, Qt::DashLine);
        for (double side : {-1.0, 1.0})
            for (double edge : {-arm / 2, arm / 2})
                p.drawLine(
                    QPointF(c.x() + edge, c.y() + side * inner),
                    QPointF(c.x() + edge, c.y() + side * (g.earOffset + 0.6 * g.bossRadius)));
    }
    p.setPen(QPen(kOutline, g.line));
    p.setBrush(kDarkFill);
    p.drawRect(QRectF(c.x() - arm / 2, c.y() - inner, arm, 2 * inner));
    p.setBrush(kBodyFill);
    p.drawEllipse(c, 0.95 * g.bossRadius, 0.95 * g.bossRadius);
    const double mark = std::max(0.45 * g.bossRadius, 2.0);
    p.setPen(QPen(kMark, std::max(1.2 * g.line, 0.9)));
    p.setBrush(kBackground);
    p.drawEllipse(c, mark, mark);
    p.drawLine(c - QPointF(1.5 * mark, 0), c + QPointF(1.5 * mark, 0));
    p.drawLine(c - QPointF(0, 1.5 * mark), c + QPointF(0, 1.5 * mark));
}

void drawLength(QPainter& p, const ForkGeometry& g) {
    const double thin = std::max(0.6 * g.line, 0.5);
    const double below = g.lengthLineY + std::max(0.6 * g.arrow, 2.0);
    // Extension lines: from the flange face's lower edge and down the ears' bore axis.
    setLinePen(p, kMark, thin, Qt::SolidLine);
    p.drawLine(QPointF(g.faceX, g.axisY + g.flangeRadius + 2 * thin), QPointF(g.faceX, below));
    p.drawLine(QPointF(g.joint.x(), g.axisY + g.earOffset + g.bossRadius + 2 * thin),
               QPointF(g.joint.x(), below));
    drawLinearDimension(p, QPointF(g.faceX, g.lengthLineY), QPointF(g.joint.x(), g.lengthLineY),
                        g.arrow, kMark, std::max(g.line * 0.8, 0.7));
}

void drawDiameter(QPainter& p, const ForkGeometry& g) {
    const double top = g.axisY - g.flangeRadius, bottom = g.axisY + g.flangeRadius;
    setLinePen(p, kDimension, 0.8, Qt::SolidLine);
    p.drawLine(QPointF(g.faceX - 3, top), QPointF(g.diameterX - 5, top));
    p.drawLine(QPointF(g.faceX - 3, bottom), QPointF(g.diameterX - 5, bottom));
    drawLinearDimension(p, QPointF(g.diameterX, top), QPointF(g.diameterX, bottom), g.arrow);
}

} // namespace

ForkFlangeScheme::ForkFlangeScheme(QWidget* parent) : DimensionScheme(kPlaceCount, parent) {}

QSize ForkFlangeScheme::sizeHint() const {
    return {420, 260};
}

QRect ForkFlangeScheme::fieldPlace(Place place, const QSize& fieldSize) const {
    QRectF rect(QPointF(0, 0), QSizeF(fieldSize));
    switch (place) {
    case Length: // on its line, halfway between the flange face and the joint centre
        rect.moveCenter(dimensionMiddle(Length));
        break;
    case Size: { // left of the flange's diameter line, level with its middle on the axis
        const QPointF middle = dimensionMiddle(Size);
        rect.moveCenter(middle);
        rect.moveRight(middle.x() - kFieldGap - 2);
        break;
    }
    }
    return clampedInto(rect, size());
}

QPointF ForkFlangeScheme::dimensionMiddle(Place place) const {
    const ForkGeometry g = forkGeometry(size());
    if (place == Size)
        return {g.diameterX, g.axisY};
    return {(g.faceX + g.joint.x()) / 2, g.lengthLineY};
}

void ForkFlangeScheme::placeField(Place place, QWidget* field) {
    keepField(place, field);
}

QRect ForkFlangeScheme::placeOf(int place, const QSize& fieldSize) const {
    return fieldPlace(Place(place), fieldSize);
}

void ForkFlangeScheme::paintEvent(QPaintEvent*) {
    QPainter p(this);
    startDrawing(p);
    const ForkGeometry g = forkGeometry(size());

    p.setPen(QPen(kOutline, g.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(kBodyFill);
    p.drawPath(forkOutline(g));
    drawFlange(p, g);
    drawCross(p, g);

    // The shaft's axis through the flange and the fork; the ears' bore axis through the
    // joint centre.
    const double thin = std::max(0.6 * g.line, 0.5);
    const double overhang = std::max(0.03 * g.content.width(), 3.0);
    setLinePen(p, kCentreLine, thin, Qt::DashDotLine);
    p.drawLine(QPointF(g.faceX - overhang, g.axisY),
               QPointF(g.joint.x() + g.bossRadius + overhang, g.axisY));
    p.drawLine(QPointF(g.joint.x(), g.axisY - g.earOffset - g.bossRadius - overhang),
               QPointF(g.joint.x(), g.axisY + g.earOffset + g.bossRadius + overhang));

    drawLength(p, g);
    if (g.small)
        return;
    drawDiameter(p, g);
    // L on its line, between the flange face and its field.
    const QRect field = fieldPlace(Length, fieldSizeAt(Length));
    p.setFont(labelFont(font(), true, 14));
    const double letter = 18;
    const double from = g.faceX + g.arrow + 2;
    drawLabel(
        p, QRectF(from, g.lengthLineY - letter / 2, std::max(0.0, field.left() - from - 2), letter),
        QStringLiteral("L"), Qt::AlignCenter, kMark);
}

} // namespace cardan

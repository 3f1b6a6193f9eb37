// Drawing of the Z coordinate scheme and of the critical speed scheme. The angles are drawn
// larger than a real layout has them so that each reads as an angle.
#include "calculation_schemes.h"

#include <QPainter>
#include <algorithm>

namespace cardan {

namespace {

using namespace scheme;

// Angles of the drawing, degrees above the horizontal.
constexpr double kAxleHorizontal = 10;  // α_mh
constexpr double kJointHorizontal = 14; // α_j, added to α_mh along the shaft
constexpr double kUnitHorizontal = 10;  // α_kh
constexpr double kAxleVertical = 10;    // α_mv
constexpr double kShaftVertical = 3;
constexpr double kUnitVertical = 10; // α_kv

// Lengths of the drawn parts, design pixels.
constexpr double kFinalDrive = 150;
constexpr double kJoint = 60;
constexpr double kShaft = 330;
constexpr double kUnit = 170;

enum class Part { Housing, Joint, Tube };

// One part lying along its centre line from `start` at `angleDeg`; returns its far end.
QPointF drawPart(QPainter& p, const QPointF& start, double angleDeg, double length, Part part,
                 double width) {
    p.save();
    p.translate(start);
    p.rotate(-angleDeg);
    setLinePen(p, kOutline, 1.6);
    switch (part) {
    case Part::Housing:
        p.setBrush(kBodyFill);
        p.drawRoundedRect(QRectF(0, -width / 2, length, width), 6, 6);
        break;
    case Part::Tube:
        p.setBrush(kBodyFill);
        p.drawRect(QRectF(0, -width / 2, length, width));
        break;
    case Part::Joint: {
        // Two forks on a cross: the cardan joint as the schemes draw it.
        p.setBrush(kDarkFill);
        p.drawRect(QRectF(0, -width / 2, length * 0.3, width));
        p.drawRect(QRectF(length * 0.7, -width / 2, length * 0.3, width));
        p.setBrush(kBackground);
        const QPointF centre(length / 2, 0);
        p.drawEllipse(centre, width * 0.32, width * 0.32);
        p.drawLine(centre - QPointF(width * 0.22, width * 0.22),
                   centre + QPointF(width * 0.22, width * 0.22));
        p.drawLine(centre - QPointF(width * 0.22, -width * 0.22),
                   centre + QPointF(width * 0.22, -width * 0.22));
        break;
    }
    }
    p.restore();
    return start + direction(angleDeg) * length;
}

void centreLine(QPainter& p, const QPointF& from, const QPointF& to) {
    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    p.drawLine(from, to);
}

// A dimension of a part set off to one side of its centre line, with its extension lines.
void alignedDimension(QPainter& p, const QPointF& from, const QPointF& to, double offset,
                      const QString& text, const QFont& font) {
    const QPointF d = (to - from) / QLineF(from, to).length();
    const QPointF n = perpendicular(d) * offset;
    const QPointF overrun = perpendicular(d) * (offset > 0 ? 6 : -6);
    drawExtensionLine(p, from, from + n + overrun);
    drawExtensionLine(p, to, to + n + overrun);
    drawLinearDimension(p, from + n, to + n, 10);
    drawLabelAt(p, (from + to) / 2 + n, text, font);
}

// One view of the Z coordinate scheme: the axle's final drive, its joint, the shaft, the
// power unit's joint and the power unit, each at its angle, ending at the attachment point.
// The top view and the side view differ only by these dimensions.
struct ChainView {
    QString title;
    QPointF titleAt;
    QPointF start;     // of the axle's final drive
    double referenceY; // the line the angles and Z are measured from
    double axleDeg, shaftDeg, unitDeg;
    double axleWidth, jointWidth, unitWidth;
    QString axleAngle, jointAngle, unitAngle; // the joint's angle is shown when named
    bool lengths;                             // the parts' lengths, Z_0, Z and L_x
};

const ChainView kTopView{QStringLiteral("Вид сверху"),
                         {544, 28},
                         {190, 330},
                         400,
                         kAxleHorizontal,
                         kAxleHorizontal + kJointHorizontal,
                         kUnitHorizontal,
                         70,
                         40,
                         90,
                         QStringLiteral("Alfa м h"),
                         QStringLiteral("Alfa шар м h (±)"),
                         QStringLiteral("Alfa кпп h"),
                         true};
const ChainView kSideView{QStringLiteral("Вид сбоку"),
                          {544, 505},
                          {190, 660},
                          660,
                          kAxleVertical,
                          kShaftVertical,
                          kUnitVertical,
                          56,
                          36,
                          80,
                          QStringLiteral("Alfa м v"),
                          QString(),
                          QStringLiteral("Alfa кпп v"),
                          false};

// The ends of the parts along a view's chain.
struct Chain {
    QPointF start, axleJoint, shaftStart, shaftEnd, unitStart, point;
};

void drawLengths(QPainter& p, const ChainView& view, const Chain& c, const QFont& font) {
    alignedDimension(p, c.start, c.axleJoint, -58, QStringLiteral("Lред м"), font);
    alignedDimension(p, c.axleJoint, c.shaftStart, -58, QStringLiteral("Lшар кв м"), font);
    alignedDimension(p, c.shaftEnd, c.unitStart, 68, QStringLiteral("Lшар кв кпп"), font);
    alignedDimension(p, c.unitStart, c.point, 68, QStringLiteral("Lкпп"), font);

    // Z_0 and Z measured from the reference line, L_x along it.
    const double reference = view.referenceY;
    drawExtensionLine(p, c.start, QPointF(52, c.start.y()));
    drawLinearDimension(p, QPointF(60, reference), QPointF(60, c.start.y()), 10);
    drawLabelAt(p, {60, (reference + c.start.y()) / 2}, QStringLiteral("Lнач ред м"), font);
    const double zAt = c.point.x() + 50;
    drawExtensionLine(p, c.point, QPointF(zAt + 8, c.point.y()));
    drawLinearDimension(p, QPointF(zAt, reference), QPointF(zAt, c.point.y()), 10);
    drawLabelAt(p, {zAt + 4, (reference + c.point.y()) / 2}, QStringLiteral("Z"),
                designFont(18, true), kMark);
    const double lxAt = 450;
    drawExtensionLine(p, c.start, QPointF(c.start.x(), lxAt + 8));
    drawExtensionLine(p, c.point, QPointF(c.point.x(), lxAt + 8));
    drawLinearDimension(p, QPointF(c.start.x(), lxAt), QPointF(c.point.x(), lxAt), 10);
    drawLabelAt(p, {(c.start.x() + c.point.x()) / 2, lxAt}, QStringLiteral("Lx"), font);
}

void drawView(QPainter& p, const ChainView& view) {
    const QFont font = designFont(15, true);
    drawLabelAt(p, view.titleAt, view.title, designFont(18, true), kOutline);

    // The reference line: Z = 0 from above, the wheel axis' level from the side.
    setLinePen(p, kCentreLine, 1.2, Qt::DashDotLine);
    p.drawLine(QPointF(40, view.referenceY), QPointF(1060, view.referenceY));

    Chain c;
    c.start = view.start;
    c.axleJoint = c.start + direction(view.axleDeg) * kFinalDrive;
    c.shaftStart = c.axleJoint + direction(view.axleDeg) * kJoint;
    c.shaftEnd = c.shaftStart + direction(view.shaftDeg) * kShaft;
    c.unitStart = c.shaftEnd + direction(view.unitDeg) * kJoint;
    c.point = c.unitStart + direction(view.unitDeg) * kUnit;

    // The axle's axis is carried on past its joint where the joint's angle is measured from it.
    const bool jointAngle = !view.jointAngle.isEmpty();
    centreLine(p, c.start - direction(view.axleDeg) * 120,
               jointAngle ? c.shaftStart + direction(view.axleDeg) * 150 : c.shaftStart);
    centreLine(p, c.shaftStart, c.shaftEnd);
    centreLine(p, c.shaftEnd, c.point + direction(view.unitDeg) * 120);

    drawPart(p, c.start, view.axleDeg, kFinalDrive, Part::Housing, view.axleWidth);
    drawPart(p, c.axleJoint, view.axleDeg, kJoint, Part::Joint, view.jointWidth);
    drawPart(p, c.shaftStart, view.shaftDeg, kShaft, Part::Tube, 16);
    drawPart(p, c.shaftEnd, view.unitDeg, kJoint, Part::Joint, view.jointWidth);
    drawPart(p, c.unitStart, view.unitDeg, kUnit, Part::Housing, view.unitWidth);

    // The attachment point sought.
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    p.drawEllipse(c.point, 6, 6);

    if (view.lengths)
        drawLengths(p, view, c, font);

    // The axle's angle behind the start, the joint's beyond the axle's joint, the power
    // unit's beyond the attachment point.
    drawExtensionLine(p, c.start, c.start - QPointF(120, 0));
    drawAngleArc(p, c.start, 105, 180, 180 + view.axleDeg, 9);
    drawLabelAt(p, c.start + QPointF(-85, -30), view.axleAngle, font);
    if (jointAngle) {
        drawAngleArc(p, c.shaftStart, 130, view.axleDeg, view.shaftDeg, 9);
        drawLabelAt(p, c.shaftStart + QPointF(190, 6), view.jointAngle, font);
    }
    drawExtensionLine(p, c.point, c.point + QPointF(125, 0));
    drawAngleArc(p, c.point, 105, 0, view.unitDeg, 9);
    drawLabelAt(p, c.point + QPointF(60, -52), view.unitAngle, font);
    if (view.lengths)
        drawLabelAt(p, c.point + QPointF(-60, 70), QStringLiteral("точка привязки"), designFont(13),
                    kMark);
}

} // namespace

CoordinateScheme::CoordinateScheme(QWidget* parent) : DrawnPicture(kDesignSize, parent) {}

void CoordinateScheme::draw(QPainter& p) const {
    drawView(p, kTopView);
    setLinePen(p, kDarkFill, 1);
    p.drawLine(QPointF(30, 478), QPointF(1058, 478));
    drawView(p, kSideView);
}

CriticalSpeedScheme::CriticalSpeedScheme(QWidget* parent) : DrawnPicture(kDesignSize, parent) {}

void CriticalSpeedScheme::draw(QPainter& p) const {
    const double axis = 92;
    const QFont small = designFont(11, true);

    const auto flange = [&](double x) {
        setLinePen(p, kOutline, 1.4);
        p.setBrush(kDarkFill);
        p.drawRect(QRectF(x, axis - 34, 8, 68));
        // The size over its flange, kept inside the picture.
        drawLabelAt(p, {std::clamp(x + 4, 44.0, 344.0), axis - 48}, QStringLiteral("ISO T-150"),
                    small, kOutline);
    };
    const auto joint = [&](double centreX) {
        drawPart(p, QPointF(centreX - 12, axis), 0, 24, Part::Joint, 30);
    };
    const auto tube = [&](double from, double to, double width) {
        drawPart(p, QPointF(from, axis), 0, to - from, Part::Tube, width);
    };

    centreLine(p, QPointF(6, axis), QPointF(382, axis));
    flange(14);
    joint(34);
    tube(46, 140, 18);
    // The intermediate rubber-metal support: a bearing in a rubber ring, on its bracket.
    const double support = 150;
    setLinePen(p, kOutline, 1.4);
    p.setBrush(kDarkFill);
    p.drawRect(QRectF(support - 10, axis + 22, 20, 40));
    p.drawRect(QRectF(support - 26, axis + 62, 52, 6));
    p.setBrush(kBodyFill);
    p.drawRoundedRect(QRectF(support - 12, axis - 24, 24, 48), 5, 5);
    setLinePen(p, kOutline, 1);
    for (double y = axis - 20; y <= axis + 16; y += 6)
        p.drawLine(QPointF(support - 10, y + 6), QPointF(support - 4, y));
    for (double y = axis - 20; y <= axis + 16; y += 6)
        p.drawLine(QPointF(support + 4, y + 6), QPointF(support + 10, y));
    tube(162, 166, 14);
    // The shaft of variable length: its joint behind the support, the splined sleeve, the tube
    // and the far joint.
    const double nearJoint = 178;
    const double farJoint = 346;
    joint(nearJoint);
    tube(190, 248, 26);
    tube(248, 334, 18);
    joint(farJoint);
    flange(360);
    drawLabelAt(p, {support, axis - 44}, QStringLiteral("опора"), small, kOutline);

    const double shaftDim = 176;
    const double driveDim = 210;
    drawExtensionLine(p, QPointF(nearJoint, axis + 18), QPointF(nearJoint, shaftDim + 6));
    drawExtensionLine(p, QPointF(farJoint, axis + 18), QPointF(farJoint, driveDim + 6));
    drawExtensionLine(p, QPointF(support, axis + 70), QPointF(support, driveDim + 6));
    drawLinearDimension(p, QPointF(nearJoint, shaftDim), QPointF(farJoint, shaftDim), 8);
    drawLinearDimension(p, QPointF(support, driveDim), QPointF(farJoint, driveDim), 8);
    const QFont symbol = designFont(15, true, true);
    drawLabelAt(p, {(nearJoint + farJoint) / 2, shaftDim}, QStringLiteral("L"), symbol);
    drawLabelAt(p, {(support + farJoint) / 2, driveDim}, QStringLiteral("L"), symbol);
    p.setFont(small);
    p.setPen(kDimension);
    p.drawText(QRectF(4, shaftDim - 9, nearJoint - 10, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("вал переменной длины"));
    p.drawText(QRectF(4, driveDim - 9, support - 10, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("с опорой"));
}

} // namespace cardan

// Drawing of the Z coordinate scheme and of the critical speed scheme. The angles are drawn
// larger than a real layout has them so that each reads as an angle.
#include "calculation_schemes.h"

#include <QPainter>
#include <algorithm>

namespace cardan {

namespace {

using namespace sketch;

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
    linePen(p, kOutline, 1.6);
    switch (part) {
    case Part::Housing:
        p.setBrush(kBody);
        p.drawRoundedRect(QRectF(0, -width / 2, length, width), 6, 6);
        break;
    case Part::Tube:
        p.setBrush(kBody);
        p.drawRect(QRectF(0, -width / 2, length, width));
        break;
    case Part::Joint: {
        // Two forks on a cross: the cardan joint as the schemes draw it.
        p.setBrush(kDark);
        p.drawRect(QRectF(0, -width / 2, length * 0.3, width));
        p.drawRect(QRectF(length * 0.7, -width / 2, length * 0.3, width));
        p.setBrush(kGround);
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
    return start + along(angleDeg) * length;
}

void centreLine(QPainter& p, const QPointF& from, const QPointF& to) {
    linePen(p, kAxis, 1, Qt::DashDotLine);
    p.drawLine(from, to);
}

// A dimension of a part set off to one side of its centre line, with its extension lines.
void alignedDimension(QPainter& p, const QPointF& from, const QPointF& to, double offset,
                      const QString& text, const QFont& font) {
    const QPointF d = (to - from) / QLineF(from, to).length();
    const QPointF n = normalTo(d) * offset;
    const QPointF overrun = normalTo(d) * (offset > 0 ? 6 : -6);
    extension(p, from, from + n + overrun);
    extension(p, to, to + n + overrun);
    dimension(p, from + n, to + n, 10);
    label(p, (from + to) / 2 + n, text, font);
}

void drawTopView(QPainter& p) {
    const QFont font = letters(15, true);
    label(p, {544, 28}, QStringLiteral("Вид сверху"), letters(18, true), kOutline);

    // The reference line Z = 0 and the start of the axle's final drive at Z_0 off it.
    const double reference = 400;
    const QPointF start(190, 330);
    linePen(p, kAxis, 1.2, Qt::DashDotLine);
    p.drawLine(QPointF(40, reference), QPointF(1060, reference));

    const double shaftAngle = kAxleHorizontal + kJointHorizontal;
    const QPointF axleJoint = start + along(kAxleHorizontal) * kFinalDrive;
    const QPointF shaftStart = axleJoint + along(kAxleHorizontal) * kJoint;
    const QPointF shaftEnd = shaftStart + along(shaftAngle) * kShaft;
    const QPointF unitStart = shaftEnd + along(kUnitHorizontal) * kJoint;
    const QPointF point = unitStart + along(kUnitHorizontal) * kUnit;

    centreLine(p, start - along(kAxleHorizontal) * 120, shaftStart + along(kAxleHorizontal) * 150);
    centreLine(p, shaftStart, shaftEnd);
    centreLine(p, shaftEnd, point + along(kUnitHorizontal) * 120);

    drawPart(p, start, kAxleHorizontal, kFinalDrive, Part::Housing, 70);
    drawPart(p, axleJoint, kAxleHorizontal, kJoint, Part::Joint, 40);
    drawPart(p, shaftStart, shaftAngle, kShaft, Part::Tube, 16);
    drawPart(p, shaftEnd, kUnitHorizontal, kJoint, Part::Joint, 40);
    drawPart(p, unitStart, kUnitHorizontal, kUnit, Part::Housing, 90);

    // The attachment point sought.
    p.setPen(Qt::NoPen);
    p.setBrush(kSought);
    p.drawEllipse(point, 6, 6);

    alignedDimension(p, start, axleJoint, -58, QStringLiteral("Lред м"), font);
    alignedDimension(p, axleJoint, shaftStart, -58, QStringLiteral("Lшар кв м"), font);
    alignedDimension(p, shaftEnd, unitStart, 68, QStringLiteral("Lшар кв кпп"), font);
    alignedDimension(p, unitStart, point, 68, QStringLiteral("Lкпп"), font);

    // Z_0 and Z measured from the reference line, L_x along it.
    extension(p, start, QPointF(52, start.y()));
    dimension(p, QPointF(60, reference), QPointF(60, start.y()), 10);
    label(p, {60, (reference + start.y()) / 2}, QStringLiteral("Lнач ред м"), font);
    const double zAt = point.x() + 50;
    extension(p, point, QPointF(zAt + 8, point.y()));
    dimension(p, QPointF(zAt, reference), QPointF(zAt, point.y()), 10);
    label(p, {zAt + 4, (reference + point.y()) / 2}, QStringLiteral("Z"), letters(18, true),
          kSought);
    const double lxAt = 450;
    extension(p, start, QPointF(start.x(), lxAt + 8));
    extension(p, point, QPointF(point.x(), lxAt + 8));
    dimension(p, QPointF(start.x(), lxAt), QPointF(point.x(), lxAt), 10);
    label(p, {(start.x() + point.x()) / 2, lxAt}, QStringLiteral("Lx"), font);

    // α_mh behind the start, α_j beyond the axle's joint, α_kh beyond the attachment point.
    extension(p, start, start - QPointF(120, 0));
    angleArc(p, start, 105, 180, 180 + kAxleHorizontal, 9);
    label(p, start + QPointF(-85, -30), QStringLiteral("Alfa м h"), font);
    angleArc(p, shaftStart, 130, kAxleHorizontal, shaftAngle, 9);
    label(p, shaftStart + QPointF(190, 6), QStringLiteral("Alfa шар м h (±)"), font);
    extension(p, point, point + QPointF(125, 0));
    angleArc(p, point, 105, 0, kUnitHorizontal, 9);
    label(p, point + QPointF(60, -52), QStringLiteral("Alfa кпп h"), font);
    label(p, point + QPointF(-60, 70), QStringLiteral("точка привязки"), letters(13), kSought);
}

void drawSideView(QPainter& p) {
    const QFont font = letters(15, true);
    linePen(p, kDark, 1);
    p.drawLine(QPointF(30, 478), QPointF(1058, 478));
    label(p, {544, 505}, QStringLiteral("Вид сбоку"), letters(18, true), kOutline);

    const double ground = 660;
    const QPointF start(190, ground);
    linePen(p, kAxis, 1.2, Qt::DashDotLine);
    p.drawLine(QPointF(40, ground), QPointF(1060, ground));

    const QPointF axleJoint = start + along(kAxleVertical) * kFinalDrive;
    const QPointF shaftStart = axleJoint + along(kAxleVertical) * kJoint;
    const QPointF shaftEnd = shaftStart + along(kShaftVertical) * kShaft;
    const QPointF unitStart = shaftEnd + along(kUnitVertical) * kJoint;
    const QPointF point = unitStart + along(kUnitVertical) * kUnit;

    centreLine(p, start - along(kAxleVertical) * 120, shaftStart);
    centreLine(p, shaftStart, shaftEnd);
    centreLine(p, shaftEnd, point + along(kUnitVertical) * 120);
    drawPart(p, start, kAxleVertical, kFinalDrive, Part::Housing, 56);
    drawPart(p, axleJoint, kAxleVertical, kJoint, Part::Joint, 36);
    drawPart(p, shaftStart, kShaftVertical, kShaft, Part::Tube, 16);
    drawPart(p, shaftEnd, kUnitVertical, kJoint, Part::Joint, 36);
    drawPart(p, unitStart, kUnitVertical, kUnit, Part::Housing, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(kSought);
    p.drawEllipse(point, 6, 6);

    extension(p, start, start - QPointF(120, 0));
    angleArc(p, start, 105, 180, 180 + kAxleVertical, 9);
    label(p, start + QPointF(-85, -30), QStringLiteral("Alfa м v"), font);
    extension(p, point, point + QPointF(125, 0));
    angleArc(p, point, 105, 0, kUnitVertical, 9);
    label(p, point + QPointF(60, -52), QStringLiteral("Alfa кпп v"), font);
}

} // namespace

CoordinateScheme::CoordinateScheme(QWidget* parent) : DrawnPicture(kDesignSize, parent) {}

void CoordinateScheme::draw(QPainter& p) const {
    drawTopView(p);
    drawSideView(p);
}

CriticalSpeedScheme::CriticalSpeedScheme(QWidget* parent) : DrawnPicture(kDesignSize, parent) {}

void CriticalSpeedScheme::draw(QPainter& p) const {
    const double axis = 92;
    const QFont small = letters(11, true);

    const auto flange = [&](double x) {
        linePen(p, kOutline, 1.4);
        p.setBrush(kDark);
        p.drawRect(QRectF(x, axis - 34, 8, 68));
        // The size over its flange, kept inside the picture.
        label(p, {std::clamp(x + 4, 44.0, 344.0), axis - 48}, QStringLiteral("ISO T-150"), small,
              kOutline);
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
    linePen(p, kOutline, 1.4);
    p.setBrush(kDark);
    p.drawRect(QRectF(support - 10, axis + 22, 20, 40));
    p.drawRect(QRectF(support - 26, axis + 62, 52, 6));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(support - 12, axis - 24, 24, 48), 5, 5);
    linePen(p, kOutline, 1);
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
    label(p, {support, axis - 44}, QStringLiteral("опора"), small, kOutline);

    const double shaftDim = 176;
    const double driveDim = 210;
    extension(p, QPointF(nearJoint, axis + 18), QPointF(nearJoint, shaftDim + 6));
    extension(p, QPointF(farJoint, axis + 18), QPointF(farJoint, driveDim + 6));
    extension(p, QPointF(support, axis + 70), QPointF(support, driveDim + 6));
    dimension(p, QPointF(nearJoint, shaftDim), QPointF(farJoint, shaftDim), 8);
    dimension(p, QPointF(support, driveDim), QPointF(farJoint, driveDim), 8);
    const QFont symbol = letters(15, true, true);
    label(p, {(nearJoint + farJoint) / 2, shaftDim}, QStringLiteral("L"), symbol);
    label(p, {(support + farJoint) / 2, driveDim}, QStringLiteral("L"), symbol);
    p.setFont(small);
    p.setPen(kDimension);
    p.drawText(QRectF(4, shaftDim - 9, nearJoint - 10, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("вал переменной длины"));
    p.drawText(QRectF(4, driveDim - 9, support - 10, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("с опорой"));
}

} // namespace cardan

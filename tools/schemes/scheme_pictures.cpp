// Draws the scheme pictures. The drawing is a sketch, not to scale: angles are shown
// larger than in a real driveline so that they can be read. Vehicle X runs to the right
// (the power unit on the right, the axle on the left); in the side view Y is up, in the
// top view Z points down the page, so both views are right-handed seen by the engineer.
#include "schemes/scheme_pictures.h"

#include "layout/program_directory.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QtMath>

namespace cardan::schemes {

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 620;

const QColor kInk(20, 30, 45);
const QColor kBody(205, 212, 222);
const QColor kShaft(70, 90, 120);
const QColor kJoint(200, 30, 30);
const QColor kAngle(20, 110, 40);
const QColor kDimension(30, 70, 170);

// Scheme coordinates: millimetres of the sketch with Y up, mapped onto the picture.
class Sketch {
  public:
    explicit Sketch(QImage& image) : p_(&image) {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        p_.fillRect(image.rect(), Qt::white);
    }

    QPointF at(QPointF scheme) const { return {scheme.x(), kHeight - scheme.y()}; }

    void font(int pixelSize, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(pixelSize);
        f.setBold(bold);
        p_.setFont(f);
    }

    void text(QPointF scheme, const QString& s, QColor colour = kInk, int pixelSize = 15,
              bool bold = false) {
        font(pixelSize, bold);
        p_.setPen(colour);
        p_.drawText(at(scheme), s);
    }

    void line(QPointF a, QPointF b, QColor colour, double width = 1.5,
              Qt::PenStyle style = Qt::SolidLine) {
        p_.setPen(QPen(colour, width, style, Qt::RoundCap));
        p_.drawLine(at(a), at(b));
    }

    void arrow(QPointF from, QPointF to, QColor colour, double width = 1.5) {
        line(from, to, colour, width);
        const QLineF shaft(at(to), at(from));
        QLineF left = shaft, right = shaft;
        left.setLength(12);
        right.setLength(12);
        left.setAngle(shaft.angle() + 20);
        right.setAngle(shaft.angle() - 20);
        p_.setBrush(colour);
        p_.setPen(Qt::NoPen);
        p_.drawPolygon(QPolygonF({at(to), left.p2(), right.p2()}));
    }

    // A body along an axis: a rectangle from `start` going `length` in direction
    // `angleDeg` (scheme degrees, counter-clockwise from +X), `height` across.
    void body(QPointF start, double angleDeg, double length, double height, const QString& label) {
        const double a = qDegreesToRadians(angleDeg);
        const QPointF along(std::cos(a), std::sin(a)), across(-std::sin(a), std::cos(a));
        const QPolygonF outline({at(start + across * (height / 2)),
                                 at(start + along * length + across * (height / 2)),
                                 at(start + along * length - across * (height / 2)),
                                 at(start - across * (height / 2))});
        p_.setPen(QPen(kInk, 1.5));
        p_.setBrush(kBody);
        p_.drawPolygon(outline);
        font(15, true);
        const QPointF middle = at(start + along * (length / 2));
        p_.save();
        p_.translate(middle);
        p_.rotate(-angleDeg);
        p_.setPen(kInk);
        p_.drawText(QRectF(-length / 2, -height / 2, length, height), Qt::AlignCenter, label);
        p_.restore();
    }

    void flange(QPointF centre, double angleDeg, double height) {
        body(centre, angleDeg, 10, height, QString());
    }

    void joint(QPointF centre, const QString& label, QPointF labelOffset) {
        p_.setPen(QPen(kJoint, 2));
        p_.setBrush(Qt::white);
        p_.drawEllipse(at(centre), 9, 9);
        p_.drawLine(at(centre) + QPointF(-6, -6), at(centre) + QPointF(6, 6));
        p_.drawLine(at(centre) + QPointF(-6, 6), at(centre) + QPointF(6, -6));
        text(centre + labelOffset, label, kJoint, 15, true);
    }

    // An angle between two directions (scheme degrees) at `vertex`, with its name.
    void angle(QPointF vertex, double fromDeg, double toDeg, double radius, const QString& name,
               QPointF labelOffset) {
        QPainterPath arc;
        const QPointF c = at(vertex);
        const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        arc.arcMoveTo(box, fromDeg);
        arc.arcTo(box, fromDeg, toDeg - fromDeg);
        p_.setPen(QPen(kAngle, 2));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(arc);
        text(vertex + labelOffset, name, kAngle, 17, true);
    }

    // A dimension between two points, drawn offset by `offset` with extension lines.
    void dimension(QPointF a, QPointF b, QPointF offset, const QString& name) {
        line(a, a + offset, kDimension, 1, Qt::DashLine);
        line(b, b + offset, kDimension, 1, Qt::DashLine);
        arrow((a + b) / 2 + offset, a + offset, kDimension, 1.2);
        arrow((a + b) / 2 + offset, b + offset, kDimension, 1.2);
        const bool vertical = std::abs(b.x() - a.x()) < std::abs(b.y() - a.y());
        text((a + b) / 2 + offset + (vertical ? QPointF(-30, -6) : QPointF(-10, 8)), name,
             kDimension, 16, true);
    }

    void dashed(QPointF a, QPointF b) { line(a, b, QColor(120, 120, 120), 1, Qt::DashDotLine); }

    QPainter& painter() { return p_; }

  private:
    QPainter p_;
};

QPointF polar(QPointF from, double angleDeg, double length) {
    const double a = qDegreesToRadians(angleDeg);
    return from + QPointF(std::cos(a), std::sin(a)) * length;
}

double directionDeg(QPointF from, QPointF to) {
    return qRadiansToDegrees(std::atan2(to.y() - from.y(), to.x() - from.x()));
}

// Everything both views share: the axle and its input axis on the left, the power unit
// on the right, the fork-flanges, the two joints and the shaft between them. `axleDeg`
// and `unitDeg` are the sketch directions of the two axes (toward +X).
struct Driveline {
    QPointF axleCentre, inputBase, axleFlange, axleJoint;
    QPointF attachment, unitOutput, unitJoint;
    double axleDeg, unitDeg, shaftDeg;
};

Driveline drawDriveline(Sketch& s, double axleDeg, double unitDeg, double inputOffset,
                        bool sideView) {
    Driveline d;
    d.axleDeg = axleDeg;
    d.unitDeg = unitDeg;
    d.axleCentre = {220, 250};
    d.inputBase = d.axleCentre + QPointF(0, inputOffset);
    d.axleFlange = polar(d.inputBase, axleDeg, 120);
    d.axleJoint = polar(d.inputBase, axleDeg, 180);
    d.attachment = {1060, 400};
    d.unitOutput = polar(d.attachment, unitDeg + 180, 240);
    d.unitJoint = polar(d.unitOutput, unitDeg + 180, 70);
    d.shaftDeg = directionDeg(d.axleJoint, d.unitJoint);

    // Axle: in the side view the wheel and the housing round the axle line, in the top
    // view the beam across the vehicle with the wheels at its ends.
    QPainter& p = s.painter();
    if (sideView) {
        p.setPen(QPen(kInk, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(s.at(d.axleCentre), 150, 150);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBody);
        p.drawEllipse(s.at(d.axleCentre), 60, 60);
    } else {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBody);
        p.drawRect(QRectF(s.at(d.axleCentre + QPointF(-35, 170)), QSizeF(70, 340)));
        for (double z : {170.0, -170.0 - 60})
            p.drawRect(QRectF(s.at(d.axleCentre + QPointF(-110, z + 60)), QSizeF(220, 60)));
    }
    s.text(d.axleCentre + (sideView ? QPointF(-25, -110) : QPointF(45, -150)),
           QStringLiteral("Мост"), kInk, 18, true);
    s.body(d.inputBase, axleDeg, 110, 56, QStringLiteral("редуктор"));
    s.flange(d.axleFlange, axleDeg, 90);

    // Power unit with its attachment point (*) at the housing face toward the engine.
    s.body(d.unitOutput, unitDeg, 240, 140, QStringLiteral("КПП(АКПП), эл. двиг."));
    s.flange(polar(d.unitOutput, unitDeg + 180, 10), unitDeg, 90);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kInk);
    p.drawEllipse(s.at(d.attachment), 4, 4);
    s.text(d.attachment + QPointF(-12, 20), QStringLiteral("(*)"), kInk, 16, true);

    // Fork-flanges and the shaft.
    s.line(d.unitOutput, d.unitJoint, kInk, 6);
    s.line(d.axleFlange, d.axleJoint, kInk, 6);
    s.line(d.unitJoint, d.axleJoint, kShaft, 12);
    s.joint(d.unitJoint, QStringLiteral("Шарнир КПП"), QPointF(-40, 26));
    s.joint(d.axleJoint, QStringLiteral("Шарнир моста"), QPointF(-50, -36));
    return d;
}

void drawAxes(Sketch& s, const QString& second, bool downward) {
    const QPointF origin(40, downward ? 150 : 40);
    s.arrow(origin, origin + QPointF(80, 0), kInk, 2);
    s.text(origin + QPointF(86, -6), QStringLiteral("X"), kInk, 16, true);
    s.arrow(origin, origin + QPointF(0, downward ? -80 : 80), kInk, 2);
    s.text(origin + QPointF(8, downward ? -80 : 72), second, kInk, 16, true);
}

// The placement angles of both axes and the two joint angles, all at the joints: the axle
// axis and the power unit axis are drawn on through their joints, with a horizontal
// reference beside each. `plane` is "v" or "h", `placement` "al_v" or "al_g".
void drawAngles(Sketch& s, const Driveline& d, const QString& plane, const QString& placement) {
    const QPointF m = d.axleJoint, k = d.unitJoint;
    s.dashed(m, polar(m, d.axleDeg, 240));
    s.dashed(m, m + QPointF(240, 0));
    s.angle(m, d.axleDeg, d.shaftDeg, 80, QStringLiteral("β") + plane + QStringLiteral("2"),
            QPointF(50, 34));
    s.angle(m, 0, d.axleDeg, 170, placement + QStringLiteral("_reduk"), QPointF(150, -28));

    s.dashed(k, polar(k, d.unitDeg + 180, 240));
    s.dashed(k, k - QPointF(240, 0));
    s.angle(k, d.shaftDeg + 180, d.unitDeg + 180, 80,
            QStringLiteral("β") + plane + QStringLiteral("1"), QPointF(-125, -50));
    s.angle(k, d.unitDeg + 180, 180, 200, placement, QPointF(-250, 14));
}

void drawLegend(Sketch& s, const QStringList& lines) {
    double y = 150;
    for (const QString& line : lines) {
        s.text({560, y}, line, kInk, 14);
        y -= 22;
    }
}

} // namespace

QImage sideViewScheme() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    Sketch s(image);
    s.text({30, kHeight - 40}, QStringLiteral("Схема установки карданного вала: вид сбоку"), kInk,
           22, true);
    drawAxes(s, QStringLiteral("Y"), false);
    const Driveline d = drawDriveline(s, 5, 3, 40, true);
    drawAngles(s, d, QStringLiteral("v"), QStringLiteral("al_v"));

    s.dimension(d.axleCentre, d.inputBase, QPointF(-100, 0), QStringLiteral("Ly"));
    s.dimension(d.inputBase, d.axleFlange, QPointF(0, -80), QStringLiteral("Lx"));
    s.dimension(d.axleFlange, d.axleJoint, QPointF(0, -80), QStringLiteral("Lмост"));
    s.dimension(d.unitJoint, d.unitOutput, QPointF(0, 110), QStringLiteral("Lкпп"));
    s.dimension(d.unitOutput, d.attachment, QPointF(0, 110), QStringLiteral("L"));
    drawLegend(s, {QStringLiteral("(*) — точка привязки КПП: X, Y, Z"),
                   QStringLiteral("βv1, βv2 — углы в шарнирах КПП и моста"),
                   QStringLiteral("Lш — длина вала между центрами шарниров"),
                   QStringLiteral("Lф = Lш + Lкпп + Lмост — длина вала по фланцам")});
    return image;
}

QImage topViewScheme() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    Sketch s(image);
    s.text({30, kHeight - 40}, QStringLiteral("Схема установки карданного вала: вид сверху"), kInk,
           22, true);
    drawAxes(s, QStringLiteral("Z"), true);
    // A positive horizontal angle turns an axis toward -Z, which is up the page here.
    const Driveline d = drawDriveline(s, 5, 3, 30, false);
    drawAngles(s, d, QStringLiteral("h"), QStringLiteral("al_g"));

    s.dimension(d.axleCentre, d.inputBase, QPointF(-100, 0), QStringLiteral("Lz"));
    s.dimension(d.inputBase, d.axleFlange, QPointF(0, -80), QStringLiteral("Lx"));
    drawLegend(s, {QStringLiteral("(*) — точка привязки КПП: X, Y, Z"),
                   QStringLiteral("βh1, βh2 — углы в шарнирах КПП и моста"),
                   QStringLiteral("Результирующий угол шарнира: √(βv² + βh²)")});
    return image;
}

QByteArray toBmp24(const QImage& image) {
    // Qt writes every image that is not 1- or 8-bit as a 24-bit bitmap.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return {};
    return bytes;
}

const std::vector<SchemeFile>& schemeFiles() {
    static const std::vector<SchemeFile> files{
        {std::string(program_directory::kSideViewScheme), sideViewScheme},
        {std::string(program_directory::kTopViewScheme), topViewScheme},
    };
    return files;
}

} // namespace cardan::schemes

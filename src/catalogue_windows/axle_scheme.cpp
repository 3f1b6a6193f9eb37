// The axle scheme drawn with QPainter from the widget's size: the sketch is built in
// space, in sketch units, and projected onto the widget (axleGeometry); the painting and
// the places of the fields are both read from it, so a field always stands at the line it
// gives the value of, whatever the size of the tab.
#include "axle_scheme.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace cardan {

namespace {

using namespace scheme;

// Beyond these proportions the drawing keeps its shape and the rest stays blank.
constexpr double kWidestAspect = 2.1;
constexpr double kTallestAspect = 1.65;

// The projection: X to the right and a little down, Y straight up, Z toward the viewer
// slanting down to the right, shortened. The far hub then stands up on the left, clear of
// the input axis and its dimensions, which run to the right.
constexpr double kXSlantDeg = 8;
constexpr double kZSlantDeg = 40;
constexpr double kZScale = 0.6;

// The sketch in its own units, a hundredth of the drawing's height. Not to scale: each
// part is as large as it needs to be read.
constexpr double kTrackHalf = 60; // axle centre to a hub
constexpr double kHubRadius = 9, kHubWidth = 6;
constexpr double kTubeRadius = 2.4;
constexpr double kBanjoRadius = 13; // the axle housing's round bulge about the final drive
// The input axis as drawn: its base point, its length to the flange face, its angles.
constexpr double kBaseLy = 14, kBaseLz = 14, kReachLx = 48;
constexpr double kRiseDeg = 12; // al_v: rising as it goes forward
constexpr double kTurnDeg = 28; // al_g: toward -Z as it goes forward
constexpr double kCarrierRadius = 7, kNoseRadius = 4.5, kCarrierLength = 22;
constexpr double kFlangeRadius = 7, kFlangeThickness = 1.8;
// The dimensions: Ly stands back along -X from the base point, Lz below the axle, Lx
// above the input axis; the angles' arcs at the flange and at its foot on the axle level.
constexpr double kLyBack = 26, kLzBelow = 18, kLxAbove = 12;
constexpr double kRiseArc = 22, kTurnArc = 24;
constexpr double kTripodLength = 11;
constexpr double kRayOverhang = 4; // pixels of a ray past its arc

// Where the sketch's 0-th point stands in the drawing, in sketch units from its top left,
// and the width the sketch with its fields takes, in drawing heights.
constexpr double kOriginRight = 60, kOriginDown = 55;
constexpr double kSketchWidth = 1.7;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(const Vec& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unitOf(const Vec& a) {
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return n > 0 ? a * (1 / n) : a;
}

const Vec kAlongX{1, 0, 0}, kUp{0, 1, 0}, kAcross{0, 0, 1};

// The parallel projection of the sketch onto the widget.
struct Projection {
    QPointF origin;     // the 0-th point
    QPointF ex, ey, ez; // the sketch's unit vectors, drawn
    QPointF operator()(const Vec& p) const { return origin + ex * p.x + ey * p.y + ez * p.z; }
};

// A circle of the sketch about `centre`, across `axis`, as drawn.
QPolygonF circleOf(const Projection& at, const Vec& centre, const Vec& axis, double radius) {
    const Vec a = unitOf(axis);
    const Vec u = unitOf(cross(a, std::abs(a.y) < 0.9 ? kUp : kAlongX));
    const Vec v = cross(a, u);
    QPolygonF circle;
    constexpr int kSides = 64;
    for (int i = 0; i < kSides; ++i) {
        const double t = 2 * M_PI * i / kSides;
        circle << at(centre + u * (radius * std::cos(t)) + v * (radius * std::sin(t)));
    }
    return circle;
}

// The outline of a set of points: a body of revolution drawn is the hull of its end circles.
QPolygonF hullOf(QPolygonF points) {
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    const auto turn = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QPolygonF hull;
    for (int pass = 0; pass < 2; ++pass) {
        const int start = hull.size();
        for (const QPointF& p : points) {
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull << p;
        }
        hull.pop_back(); // each chain's last point starts the other
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

// A body of revolution from `a` to `b` with these end radii, drawn.
QPolygonF bodyOf(const Projection& at, const Vec& a, const Vec& b, double radiusA, double radiusB) {
    return hullOf(circleOf(at, a, b - a, radiusA) + circleOf(at, b, b - a, radiusB));
}

struct AxleGeometry {
    QRectF content;
    double unit;  // pixels per sketch unit
    double arrow; // length of an arrow head
    Projection at;
    Vec axis;       // the input axis' direction
    Vec level;      // its horizontal projection: the axis as it runs before it rises
    Vec normal;     // square to the axis in its vertical plane, upward
    Vec foot;       // below the base point on the axle line (P)
    Vec base;       // the input axis' base point (B)
    Vec flange;     // the flange face's centre (F)
    Vec flangeFoot; // below it on the axle centre's level
    // The dimension lines as drawn.
    QPointF lxFrom, lxTo, lyFrom, lyTo, lzFrom, lzTo;
};

AxleGeometry axleGeometry(const QSize& size) {
    AxleGeometry g;
    g.content = keptProportions(size, kWidestAspect, kTallestAspect);
    g.unit = g.content.height() / 100;
    g.arrow = std::clamp(0.022 * g.content.height(), 5.0, 9.0);
    const double u = g.unit;
    g.at.ex = direction(-kXSlantDeg) * u;
    g.at.ey = QPointF(0, -u);
    g.at.ez = direction(-kZSlantDeg) * (kZScale * u);
    // Wider than the sketch needs: the extra width goes to both sides alike.
    const double needed = kSketchWidth * g.content.height();
    const double spare = std::max(0.0, g.content.width() - needed) / 2;
    g.at.origin =
        QPointF(g.content.left() + spare + kOriginRight * u, g.content.top() + kOriginDown * u);

    const double rise = qDegreesToRadians(kRiseDeg), turn = qDegreesToRadians(kTurnDeg);
    g.level = {std::cos(turn), 0, -std::sin(turn)};
    g.axis = g.level * std::cos(rise) + kUp * std::sin(rise);
    g.normal = kUp * std::cos(rise) - g.level * std::sin(rise);
    g.foot = {0, 0, kBaseLz};
    g.base = {0, kBaseLy, kBaseLz};
    g.flange = g.base + g.axis * kReachLx;
    g.flangeFoot = {g.flange.x, 0, g.flange.z};

    g.lxFrom = g.at(g.base + g.normal * kLxAbove);
    g.lxTo = g.at(g.flange + g.normal * kLxAbove);
    const Vec back = kAlongX * -kLyBack;
    g.lyFrom = g.at(g.foot + back);
    g.lyTo = g.at(g.base + back);
    const Vec below = kUp * -kLzBelow;
    g.lzFrom = g.at(below);
    g.lzTo = g.at(g.foot + below);
    return g;
}

// An angle of the sketch as drawn: its arc, from the first ray to the second, and where the
// two rays end, a little past the arc.
struct AngleSketch {
    ArcPoint arc;
    double spanDeg = 0;
    double overrunDeg = 0; // of the arc past each ray: about one and a half arrow lengths
    QPointF vertex;
    QPointF rayEnds[2];
};

// The angle between `from` and `to`, in their plane, at `vertex`, of this radius.
AngleSketch angleSketch(const AxleGeometry& g, const Vec& vertex, const Vec& from, const Vec& to,
                        double spanDeg, double radius) {
    AngleSketch a;
    const Projection at = g.at;
    // The plane's second direction: square to `from`, on the side of `to`.
    const double span = qDegreesToRadians(spanDeg);
    const Vec across = (to - from * std::cos(span)) * (1 / std::sin(span));
    a.arc = [at, vertex, from, across, radius](double deg) {
        const double t = qDegreesToRadians(deg);
        return at(vertex + from * (radius * std::cos(t)) + across * (radius * std::sin(t)));
    };
    a.spanDeg = spanDeg;
    a.overrunDeg = qRadiansToDegrees(1.5 * g.arrow / (radius * g.unit));
    a.vertex = at(vertex);
    const double reach = radius + kRayOverhang / g.unit;
    a.rayEnds[0] = at(vertex + from * reach);
    a.rayEnds[1] = at(vertex + to * reach);
    return a;
}

// al_v in the vertical plane of the axis, at the flange face, from the level line up to the
// axis; al_g in the horizontal plane on the axle centre's level, below the flange face,
// from the line along X to the axis' horizontal projection.
AngleSketch riseAngle(const AxleGeometry& g) {
    return angleSketch(g, g.flange, g.level, g.axis, kRiseDeg, kRiseArc);
}
AngleSketch turnAngle(const AxleGeometry& g) {
    return angleSketch(g, g.flangeFoot, kAlongX, g.level, kTurnDeg, kTurnArc);
}

// The right edge of what an angle draws: its arc past both rays, and the rays' ends.
double rightEdge(const AngleSketch& a) {
    double right = std::max(a.rayEnds[0].x(), a.rayEnds[1].x());
    for (double deg = -a.overrunDeg; deg <= a.spanDeg + a.overrunDeg; deg += 0.5)
        right = std::max(right, a.arc(deg).x());
    return right;
}

// A hub with its brake drum at `z` across. The viewer sees the near hub from outside, its
// studs and cap, and the far one from inside, where the axle tube comes in.
void drawHub(QPainter& p, const Projection& at, double z) {
    const double outward = z > 0 ? 1 : -1;
    const Vec inner{0, 0, z - outward * kHubWidth / 2}, outer{0, 0, z + outward * kHubWidth / 2};
    p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kDarkFill);
    p.drawPolygon(bodyOf(at, inner, outer, kHubRadius, kHubRadius));
    p.setBrush(kBodyFill);
    if (z < 0) {
        p.drawPolygon(circleOf(at, inner, kAcross, kHubRadius));
        p.drawPolygon(circleOf(at, inner, kAcross, 0.55 * kHubRadius));
        return;
    }
    p.drawPolygon(circleOf(at, outer, kAcross, kHubRadius));
    p.setBrush(kDarkFill);
    for (int i = 0; i < 6; ++i) {
        const double t = M_PI / 3 * i;
        const Vec stud = outer + Vec{std::cos(t), std::sin(t), 0} * (0.68 * kHubRadius);
        p.drawPolygon(circleOf(at, stud, kAcross, 0.9));
    }
    p.setBrush(kBodyFill);
    p.drawPolygon(bodyOf(at, outer, outer + kAcross * 1.5, 0.36 * kHubRadius, 0.30 * kHubRadius));
}

void drawAxle(QPainter& p, const AxleGeometry& g) {
    const Projection& at = g.at;
    const QPen outline(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Back to front: the far hub and its tube, the housing's bulge, the near tube and hub,
    // then the final drive's carrier with the input flange, which stands in front of all.
    drawHub(p, at, -kTrackHalf);
    p.setPen(outline);
    p.setBrush(kBodyFill);
    const double tubeEnd = kTrackHalf - kHubWidth / 2;
    p.drawPolygon(bodyOf(at, {0, 0, -tubeEnd}, {0, 0, 0}, kTubeRadius, kTubeRadius));
    const QPointF centre = at({0, 0, 0});
    const double bulge = kBanjoRadius * g.unit;
    p.drawEllipse(centre, bulge, bulge);
    // The rear cover on the bulge, on the side the viewer sees.
    p.drawPolygon(circleOf(at, {-0.45 * kBanjoRadius, 0, 0}, kAlongX, 0.7 * kBanjoRadius));
    p.drawPolygon(bodyOf(at, {0, 0, 0}, {0, 0, tubeEnd}, kTubeRadius, kTubeRadius));
    drawHub(p, at, kTrackHalf);

    p.setPen(outline);
    p.setBrush(kBodyFill);
    const Vec noseEnd = g.base + g.axis * kCarrierLength;
    p.drawPolygon(bodyOf(at, g.base, noseEnd, kCarrierRadius, kNoseRadius));
    // The pinion shaft out of the nose, and the flange on it, its face forward.
    const Vec flangeBack = g.flange - g.axis * kFlangeThickness;
    p.drawPolygon(bodyOf(at, noseEnd, flangeBack, 0.45 * kNoseRadius, 0.45 * kNoseRadius));
    p.setBrush(kDarkFill);
    p.drawPolygon(bodyOf(at, flangeBack, g.flange, kFlangeRadius, kFlangeRadius));
    p.setBrush(kBodyFill);
    p.drawPolygon(circleOf(at, flangeBack, g.axis, kFlangeRadius));
    p.setBrush(kDarkFill);
    for (int i = 0; i < 4; ++i) {
        const double t = M_PI / 4 + M_PI / 2 * i;
        const Vec side = unitOf(cross(g.axis, kUp));
        const Vec up = cross(side, g.axis);
        const Vec hole =
            flangeBack + (side * std::cos(t) + up * std::sin(t)) * (0.7 * kFlangeRadius);
        p.drawPolygon(circleOf(at, hole, g.axis, 0.9));
    }
}

// The axis tripod at the 0-th point, over the housing: the vehicle's own axes.
void drawTripod(QPainter& p, const AxleGeometry& g, const QFont& font) {
    const QPointF o = g.at({0, 0, 0});
    const std::pair<Vec, QString> axes[] = {
        {kAlongX, QStringLiteral("X")}, {kUp, QStringLiteral("Y")}, {kAcross, QStringLiteral("Z")}};
    p.setFont(font);
    for (const auto& [axis, name] : axes) {
        const QPointF tip = g.at(axis * kTripodLength);
        p.setPen(QPen(kMark, 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(o, tip - (tip - o) * (0.5 * g.arrow / length(tip - o)));
        drawArrowHead(p, tip, tip - o, 0.9 * g.arrow, kMark);
        const QPointF beyond = tip + (tip - o) * (9.0 / length(tip - o));
        p.setPen(kMark);
        p.drawText(QRectF(beyond.x() - 8, beyond.y() - 8, 16, 16), int(Qt::AlignCenter), name);
    }
    p.setPen(QPen(kMark, 1.4));
    p.setBrush(kBackground);
    p.drawEllipse(o, 3.2, 3.2);
}

// The lines the dimensions are read from: the axle's and the input axis' centre lines, the
// input axis' vertical plane down to the axle centre's level, and the extension lines.
void drawConstruction(QPainter& p, const AxleGeometry& g) {
    const Projection& at = g.at;
    // The vertical plane of the input axis, faintly: the axis rises in it by al_v, and
    // where it meets the axle centre's level it shows the turn al_g.
    QColor plane = kCentreLine;
    plane.setAlpha(22);
    p.setPen(Qt::NoPen);
    p.setBrush(plane);
    p.drawPolygon(QPolygonF({at(g.foot), at(g.base), at(g.flange), at(g.flangeFoot)}));

    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    const double beyond = kTrackHalf + kHubWidth + 4;
    p.drawLine(at({0, 0, -beyond}), at({0, 0, beyond}));

    setLinePen(p, kDimension, 0.8, Qt::DashLine);
    p.drawLine(at(g.foot), at(g.base));
    p.drawLine(at(g.flange), at(g.flangeFoot));
    p.drawLine(at(g.foot), at(g.flangeFoot));
    // The rays the angles are measured from; the axis itself is the centre line.
    const AngleSketch rise = riseAngle(g), turn = turnAngle(g);
    p.drawLine(rise.vertex, rise.rayEnds[0]);
    p.drawLine(turn.vertex, turn.rayEnds[0]);
    p.drawLine(turn.vertex, turn.rayEnds[1]);

    // Extension lines: back along -X from the base point and its foot to Ly, down from the
    // axle centre and the foot to Lz, up from the base point and the flange face to Lx.
    setLinePen(p, kDimension, 0.8, Qt::SolidLine);
    const Vec back = kAlongX * -(kLyBack + 2);
    p.drawLine(at(g.foot), at(g.foot + back));
    p.drawLine(at(g.base), at(g.base + back));
    p.drawLine(at({0, -kBanjoRadius - 1, 0}), at({0, -kLzBelow - 2, 0}));
    p.drawLine(at(g.foot - kUp * (kTubeRadius + 1)), at(g.foot - kUp * (kLzBelow + 2)));
    const Vec& up = g.normal;
    p.drawLine(at(g.base + up * (kCarrierRadius + 1)), at(g.base + up * (kLxAbove + 2)));
    p.drawLine(at(g.flange + up * (kFlangeRadius + 1)), at(g.flange + up * (kLxAbove + 2)));
}

void drawDimensions(QPainter& p, const AxleGeometry& g) {
    drawLinearDimension(p, g.lxFrom, g.lxTo, g.arrow);
    drawLinearDimension(p, g.lyFrom, g.lyTo, g.arrow);
    drawLinearDimension(p, g.lzFrom, g.lzTo, g.arrow);
    for (const AngleSketch& a : {riseAngle(g), turnAngle(g)})
        drawAngleDimension(p, a.arc, 0, a.spanDeg, a.overrunDeg, g.arrow);
    // The base point: where the input axis' dimensions start.
    const QPointF base = g.at(g.base);
    p.setPen(QPen(kMark, 1.4));
    p.setBrush(kBackground);
    p.drawEllipse(base, 3.5, 3.5);
}

} // namespace

AxleScheme::AxleScheme(QWidget* parent) : DimensionScheme(kDimensionCount, parent) {}

QSize AxleScheme::sizeHint() const {
    return {560, 330};
}

QRect AxleScheme::fieldPlace(Dimension dimension, const QSize& fieldSize) const {
    const AxleGeometry g = axleGeometry(size());
    const double w = fieldSize.width(), h = fieldSize.height();
    const QPointF middle = dimensionMiddle(dimension);
    const double gap = kFieldGap + 2;
    QRectF place(0, 0, w, h);
    switch (dimension) {
    case Lx: { // above its line, clear of it at the corner where the rising line comes nearest
        const QPointF run = g.lxTo - g.lxFrom;
        const double slope = std::abs(run.y() / run.x());
        place.moveCenter(QPointF(middle.x(), middle.y() - gap - h / 2 - slope * w / 2));
        break;
    }
    case Ly: // left of its line, level with its middle
        place.moveCenter(QPointF(middle.x() - gap - w / 2, middle.y()));
        break;
    case Lz: { // below the line on the left, its upper right corner at the line's middle
        const QPointF run = (g.lzTo - g.lzFrom) / length(g.lzTo - g.lzFrom);
        const QPointF downLeft(-run.y(), run.x());
        place.moveTopRight(middle + downLeft * gap);
        break;
    }
    case AlV: // right of the arc and its rays, level with the arc's middle
        place.moveCenter(QPointF(rightEdge(riseAngle(g)) + gap + w / 2, middle.y()));
        break;
    case AlG:
        place.moveCenter(QPointF(rightEdge(turnAngle(g)) + gap + w / 2, middle.y()));
        break;
    }
    return clampedInto(place, size());
}

QPointF AxleScheme::dimensionMiddle(Dimension dimension) const {
    const AxleGeometry g = axleGeometry(size());
    switch (dimension) {
    case Lx:
        return (g.lxFrom + g.lxTo) / 2;
    case Ly:
        return (g.lyFrom + g.lyTo) / 2;
    case Lz:
        return (g.lzFrom + g.lzTo) / 2;
    case AlV:
        return riseAngle(g).arc(kRiseDeg / 2);
    case AlG:
        return turnAngle(g).arc(kTurnDeg / 2);
    }
    return {};
}

void AxleScheme::placeField(Dimension dimension, QWidget* field) {
    keepField(dimension, field);
}

QRect AxleScheme::placeOf(int place, const QSize& fieldSize) const {
    return fieldPlace(Dimension(place), fieldSize);
}

void AxleScheme::paintEvent(QPaintEvent*) {
    QPainter p(this);
    startDrawing(p);
    const AxleGeometry g = axleGeometry(size());

    drawConstruction(p, g);
    drawAxle(p, g);
    // The centre lines again over the bodies, where they are read.
    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    p.drawLine(g.at(g.base), riseAngle(g).rayEnds[1]);
    drawTripod(p, g, labelFont(font(), true, 12));
    drawDimensions(p, g);

    QSize fieldOf[kDimensionCount];
    for (int i = 0; i < kDimensionCount; ++i)
        fieldOf[i] = fieldSizeAt(i);
    p.setFont(labelFont(font(), true));
    const double letter = 18;
    // The names of the lengths on the far side of their lines from their fields.
    const QPointF lx = dimensionMiddle(Lx);
    drawLabel(p, QRectF(lx.x() - 20, lx.y() + 3, 40, letter), QStringLiteral("Lx"),
              Qt::AlignHCenter | Qt::AlignTop);
    const QPointF ly = dimensionMiddle(Ly);
    drawLabel(p, QRectF(ly.x() + 4, ly.y() - letter / 2, 30, letter), QStringLiteral("Ly"),
              Qt::AlignLeft | Qt::AlignVCenter);
    const QPointF lz = dimensionMiddle(Lz);
    drawLabel(p, QRectF(lz.x() + 4, lz.y() - letter - 2, 30, letter), QStringLiteral("Lz"),
              Qt::AlignLeft | Qt::AlignBottom);
    // The angles' names over their fields.
    for (const auto& [dimension, name] :
         {std::pair{AlV, QStringLiteral("α верт")}, std::pair{AlG, QStringLiteral("α гор")}}) {
        const QRect field = fieldPlace(dimension, fieldOf[dimension]);
        drawLabel(p, QRectF(field.left(), field.top() - letter - 1, field.width(), letter), name,
                  Qt::AlignLeft | Qt::AlignBottom);
    }
    // The 0-th point's name, beside the tripod.
    p.setFont(labelFont(font(), false, 12));
    p.setPen(kMark);
    const QPointF o = g.at({0, 0, 0});
    p.drawText(QRectF(o.x() - 20, o.y() - 16, 14, 14), int(Qt::AlignRight | Qt::AlignBottom),
               QStringLiteral("0"));
}

} // namespace cardan

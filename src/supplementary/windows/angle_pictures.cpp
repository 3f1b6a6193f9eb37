// Drawing of the resultant-angle tab's pictures. The formulas are set as rich text so that
// the indices, the squares and the bar of the root scale with the picture.
#include "angle_pictures.h"

#include <QPainter>
#include <QPolygonF>
#include <QTextDocument>
#include <algorithm>

namespace cardan {

namespace {

using namespace scheme;

constexpr QSizeF kField{76, 28};

// Sets `text` to a formula in the italic serif face of the pictures.
void formulaText(QTextDocument& text, const QString& html, int size, const QColor& colour) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(size);
    font.setItalic(true);
    text.setDefaultFont(font);
    text.setDocumentMargin(0);
    text.setHtml(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), html));
}

// A formula in rich text whose left end stands at `left` on the line through `middleY`;
// returns its width.
double formula(QPainter& p, const QPointF& left, double middleY, const QString& html, int size,
               const QColor& colour = kOutline) {
    QTextDocument text;
    formulaText(text, html, size, colour);
    p.save();
    p.translate(left.x(), middleY - text.size().height() / 2);
    text.drawContents(&p);
    p.restore();
    return text.idealWidth();
}

// `before`, the root sign with its bar over `radicand`, then `after`, on one line.
void formulaWithRoot(QPainter& p, double left, double middleY, const QString& before,
                     const QString& radicand, const QString& after, int size) {
    double x = left + formula(p, {left, 0}, middleY, before, size) + size * 0.2;
    QTextDocument inner;
    formulaText(inner, radicand, size, kOutline);
    const double top = middleY - inner.size().height() / 2 - 1;
    const double bottom = middleY + inner.size().height() / 2 - size * 0.15;
    const double sign = size * 0.55;
    const double width = inner.idealWidth() + size * 0.3;
    setLinePen(p, kOutline, std::max(1.0, size / 16.0));
    p.drawPolyline(QPolygonF({QPointF(x, middleY + size * 0.05),
                              QPointF(x + sign * 0.25, middleY - size * 0.05),
                              QPointF(x + sign * 0.55, bottom), QPointF(x + sign, top),
                              QPointF(x + sign + width, top)}));
    formula(p, {x + sign + size * 0.15, 0}, middleY, radicand, size);
    x += sign + width + size * 0.2;
    formula(p, {x, 0}, middleY, after, size);
}

// The degree sign after a field, as a small raised "о".
void degreeAfter(QPainter& p, const QRectF& field) {
    p.setFont(designFont(15, true));
    p.setPen(kDimension);
    p.drawText(QRectF(field.right() + 3, field.top() - 8, 16, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("о"));
}

// "β v1 =" before a field, the degree sign after it.
void fieldSymbol(QPainter& p, const QRectF& field, const QString& html) {
    formula(p, field.topLeft() + QPointF(-66, 0), field.center().y(), html + QStringLiteral(" ="),
            19, kDimension);
    degreeAfter(p, field);
}

// Two joints and the shaft between them, the outer axes level; an angle at each joint
// between the outer axis carried on and the shaft.
void shaftView(QPainter& p, double top, const QString& title, const QPointF& first,
               const QPointF& second, const QString& firstAngle, const QString& secondAngle) {
    drawLabelAt(p, {215, top + 18}, title, designFont(16, true), kOutline);
    const QLineF shaft(first, second);
    const double shaftDeg = shaft.angle() > 180 ? shaft.angle() - 360 : shaft.angle();

    setLinePen(p, kCentreLine, 1, Qt::DashDotLine);
    p.drawLine(QPointF(14, first.y()), first + QPointF(100, 0));
    p.drawLine(second - QPointF(100, 0), QPointF(416, second.y()));
    p.drawLine(first, second);

    setLinePen(p, kOutline, 1.6);
    p.setBrush(kBodyFill);
    p.drawRoundedRect(QRectF(14, first.y() - 26, 54, 52), 5, 5); // power unit
    p.drawRect(QRectF(68, first.y() - 6, first.x() - 80, 12));
    p.drawRoundedRect(QRectF(380, second.y() - 30, 38, 60), 5, 5); // axle
    p.drawRect(QRectF(second.x() + 12, second.y() - 6, 380 - second.x() - 12, 12));
    p.save();
    p.translate(first);
    p.rotate(-shaftDeg);
    p.drawRect(QRectF(12, -7, shaft.length() - 24, 14));
    p.restore();
    for (const QPointF& joint : {first, second}) {
        p.setBrush(kBackground);
        p.drawEllipse(joint, 10, 10);
        p.drawLine(joint + QPointF(-7, -7), joint + QPointF(7, 7));
        p.drawLine(joint + QPointF(-7, 7), joint + QPointF(7, -7));
    }

    // At the first joint between the input axis carried on and the shaft; at the second
    // between the output axis carried back and the shaft, on the free side of the joint.
    drawAngleArc(p, first, 80, 0, shaftDeg, 7);
    drawAngleArc(p, second, 80, 180, 180 + shaftDeg, 7);
    // Each symbol just past its arc, on the side of the axis away from the shaft.
    const double away = shaftDeg < 0 ? -16 : 16;
    const QPointF firstLabel = first + QPointF(92, away);
    const QPointF secondLabel = second + QPointF(-92, -away);
    formula(p, firstLabel - QPointF(15, 0), firstLabel.y(), firstAngle, 19, kDimension);
    formula(p, secondLabel - QPointF(15, 0), secondLabel.y(), secondAngle, 19, kDimension);
}

const QString kBv1 = QStringLiteral("β<sub>v1</sub>");
const QString kBv2 = QStringLiteral("β<sub>v2</sub>");
const QString kBh1 = QStringLiteral("β<sub>h1</sub>");
const QString kBh2 = QStringLiteral("β<sub>h2</sub>");

} // namespace

JointAnglesPicture::JointAnglesPicture(QWidget* parent) : DrawnPicture(kDesignSize, parent) {}

QRectF JointAnglesPicture::place(Place at) {
    switch (at) {
    case Bv1:
        return {QPointF(150, 56), kField};
    case Bv2:
        return {QPointF(300, 226), kField};
    case Bh1:
        return {QPointF(150, 508), kField};
    case Bh2:
        return {QPointF(300, 330), kField};
    }
    return {};
}

void JointAnglesPicture::draw(QPainter& p) const {
    shaftView(p, 0, QStringLiteral("Главный вид"), {120, 130}, {310, 190}, kBv1, kBv2);
    setLinePen(p, kDarkFill, 1);
    p.drawLine(QPointF(10, 284), QPointF(420, 284));
    shaftView(p, 290, QStringLiteral("Вид сверху"), {120, 470}, {310, 400}, kBh1, kBh2);
    fieldSymbol(p, place(Bv1), kBv1);
    fieldSymbol(p, place(Bv2), kBv2);
    fieldSymbol(p, place(Bh1), kBh1);
    fieldSymbol(p, place(Bh2), kBh2);
}

ResultantAnglesFormula::ResultantAnglesFormula(QWidget* parent)
    : DrawnPicture(kDesignSize, parent) {}

QRectF ResultantAnglesFormula::place(Place at) {
    return {QPointF(368, at == Brez1 ? 86 : 176), kField};
}

void ResultantAnglesFormula::draw(QPainter& p) const {
    drawLabelAt(p, {235, 24}, QStringLiteral("Результирующие углы в шарнирах:"),
                designFont(16, true), kOutline);
    const auto line = [&](Place at, const QString& index, const QString& v, const QString& h) {
        formulaWithRoot(p, 14, place(at).center().y(),
                        QStringLiteral("β<sub>рез%1</sub> = arctg").arg(index),
                        QStringLiteral("tg<sup>2</sup>%1 + tg<sup>2</sup>%2").arg(v, h),
                        QStringLiteral("="), 22);
        degreeAfter(p, place(at));
    };
    line(Brez1, QStringLiteral("1"), kBv1, kBh1);
    line(Brez2, QStringLiteral("2"), kBv2, kBh2);
}

EquivalentAngleFormula::EquivalentAngleFormula(QWidget* parent)
    : DrawnPicture(kDesignSize, parent) {}

QRectF EquivalentAngleFormula::place() {
    return {QPointF(214, 176), kField};
}

void EquivalentAngleFormula::draw(QPainter& p) const {
    drawLabelAt(p, {235, 24}, QStringLiteral("Эквивалентный угол карданной передачи:"),
                designFont(16, true), kOutline);
    formulaWithRoot(p, 40, 80, QStringLiteral("β<sub>э</sub> ="),
                    QStringLiteral("|β<sup>2</sup><sub>рез1</sub> − β<sup>2</sup><sub>рез2</sub>|"),
                    QStringLiteral("≤ 3<sup>о</sup>"), 24);
    p.setFont(designFont(14, true));
    p.setPen(kMark);
    p.drawText(QRectF(10, 112, 450, 24), Qt::AlignCenter,
               QStringLiteral("Эквивалентный угол не должен превышать 3°"));
    fieldSymbol(p, place(), QStringLiteral("β<sub>э</sub>"));
}

} // namespace cardan

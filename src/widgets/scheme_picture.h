// The drawing kit of every scheme picture with fields standing on it: one palette, the
// dimension lines, arrows, angle arcs and labels drawn the same way on every picture, and
// the two kinds of picture widget that keep their fields in place as they resize. A
// picture whose drawing is worked out from the widget's size (the catalogue windows'
// schemes) is a DimensionScheme; a picture drawn in design units and scaled evenly into
// the widget (the supplementary window's schemes and formulas) is a DrawnPicture.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace cardan {

namespace scheme {

// The drawing in blues, the dimensions in black: the dimension lines read as notes on the
// drawing, not as parts of it. Red marks the point a set of values is measured from or to,
// or the value sought.
inline const QColor kBackground{255, 255, 255};
inline const QColor kOutline{20, 45, 110};
inline const QColor kBodyFill{214, 226, 244};
inline const QColor kDarkFill{150, 162, 186};
inline const QColor kCentreLine{40, 90, 170};
inline const QColor kDimension{25, 25, 25};
inline const QColor kMark{200, 30, 30};
inline const QColor kDivider{200, 208, 220};

// The size a numeric field is taken to have while none stands at its dimension.
inline const QSize kUsualField{84, 24};
constexpr int kFieldGap = 4; // between a field and the line it stands by

// The part of a widget of this size a drawing takes: all of it between the two
// proportions, centred with blank margins beyond them, so the drawing keeps its shape.
QRectF keptProportions(const QSize& size, double widestAspect, double tallestAspect);

// A one-pixel line along a pixel row or column stays crisp when it runs through the
// pixels' centres.
double onPixel(double coordinate);
// The unit vector at this angle above the horizontal; screen Y runs down.
QPointF direction(double degreesAboveHorizontal);
// A quarter turn, upward for a vector pointing right.
QPointF perpendicular(const QPointF& v);
double length(const QPointF& v);

// A field's place moved inside the widget, as little as it takes.
QRect clampedInto(const QRectF& place, const QSize& widget);

void setLinePen(QPainter& p, const QColor& colour, double width,
                Qt::PenStyle style = Qt::SolidLine);
void drawArrowHead(QPainter& p, const QPointF& tip, const QPointF& towardTip, double length,
                   const QColor& colour = kDimension);
// A linear dimension between two points with its arrows pointing out to the extension lines.
void drawLinearDimension(QPainter& p, const QPointF& from, const QPointF& to, double arrow,
                         const QColor& colour = kDimension, double width = 1);
// An extension line from a drawn point out to where its dimension line runs.
void drawExtensionLine(QPainter& p, const QPointF& from, const QPointF& to);

// A point on an angle's arc by its parameter in degrees: a circle on the screen, or the
// picture of a circle lying in a plane of a sketch in space.
using ArcPoint = std::function<QPointF(double degrees)>;
// The circle about `centre`, its degrees counted counter-clockwise from 3 o'clock, as Qt does.
ArcPoint circleArc(const QPointF& centre, double radius);
// The angle between the rays at `fromDeg` and `toDeg`. A small angle has its arrows outside,
// pointing in at the two rays, as draughtsmen draw it: the arc runs past each ray by
// `overrunDeg`, and each head comes along the arc from there.
void drawAngleDimension(QPainter& p, const ArcPoint& arc, double fromDeg, double toDeg,
                        double overrunDeg, double arrow);
// The angle on the circle about `centre` from one ray to the other, its arrows inside the
// arc where it has room for them, outside (the arc running on past the rays) where not.
void drawAngleArc(QPainter& p, const QPointF& centre, double radius, double fromDeg, double toDeg,
                  double arrow);

// The widget's face at a size in pixels, upright or italic, for the names of dimensions.
QFont labelFont(const QFont& base, bool italic, int pixelSize = 13);
// The face of a drawing's letters at a size in design units.
QFont designFont(int size, bool bold = false, bool italic = false);
// A label with a white ground, so that a line under it breaks for it.
void drawLabel(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
               const QColor& colour = kDimension);
// Text in `font` centred on a point, on a white ground.
void drawLabelAt(QPainter& p, const QPointF& centre, const QString& text, const QFont& font,
                 const QColor& colour = kDimension);

} // namespace scheme

// A scheme picture keeping fields (children of its own) at their places, also when it
// resizes. Each picture says where a field of a given size stands for each of its places.
class DimensionScheme : public QWidget {
    Q_OBJECT
  protected:
    DimensionScheme(int placeCount, QWidget* parent);

    // Keeps `field` at `place`: the field becomes the scheme's child, takes the size it asks
    // for unless it was sized by hand, and stands over the drawing. A field already at the
    // place is left where it stood.
    void keepField(int place, QWidget* field);
    // The size of the field at `place`, or `usual` while none stands there.
    QSize fieldSizeAt(int place, const QSize& usual = scheme::kUsualField) const;
    bool hasField(int place) const;

    // Where a field of this size stands for `place` at the scheme's present size.
    virtual QRect placeOf(int place, const QSize& fieldSize) const = 0;

    // A painter over the scheme's background, with smoothing on.
    void startDrawing(QPainter& p) const;

    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeFields();
    std::vector<QWidget*> fields_;
};

// A picture drawn anew at whatever size it is shown: the drawing is made in design units and
// scaled evenly into the widget, centred on a white ground, so lines and letters stay crisp
// and circles stay round. Fields placed on it stand at their design places as it resizes.
class DrawnPicture : public QWidget {
    Q_OBJECT
  public:
    QSizeF designSize() const { return designSize_; }

    // Keeps `field` (made the picture's child) over the design rectangle `place`.
    void placeField(QWidget* field, const QRectF& place);

    // The drawing alone, at exactly this many pixels, for a document or a file.
    QImage rendered(const QSize& pixels) const;

    QSize sizeHint() const override { return designSize_.toSize(); }

  protected:
    DrawnPicture(const QSizeF& designSize, QWidget* parent);

    // Draws in design units; the painter is already scaled and smoothing is on.
    virtual void draw(QPainter& p) const = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRectF drawingArea(const QSizeF& pixels) const;
    void paintInto(QPainter& p, const QSizeF& pixels) const;
    void placeFields();

    QSizeF designSize_;
    std::vector<std::pair<QWidget*, QRectF>> fields_;
};

} // namespace cardan

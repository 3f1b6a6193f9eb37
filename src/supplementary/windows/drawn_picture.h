// A picture drawn anew at whatever size it is shown: the drawing is made in design units and
// scaled evenly into the widget, centred on a white ground, so lines and letters stay crisp
// and circles stay round. Fields placed on it stand at their design places as it resizes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <utility>
#include <vector>

class QPainter;

namespace cardan {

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

namespace sketch {

// The colours of the supplementary schemes: the parts in blues, the dimensions in black,
// what is sought in red.
inline const QColor kGround{255, 255, 255};
inline const QColor kOutline{20, 45, 110};
inline const QColor kBody{214, 226, 244};
inline const QColor kDark{150, 162, 186};
inline const QColor kAxis{40, 90, 170};
inline const QColor kDimension{25, 25, 25};
inline const QColor kSought{200, 30, 30};

// A face for the drawing's letters at a size in design units.
QFont letters(int size, bool bold = false, bool italic = false);

void linePen(QPainter& p, const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine);
// The unit vector at an angle above the horizontal (screen Y runs down).
QPointF along(double degreesAboveHorizontal);
QPointF normalTo(const QPointF& unit); // a quarter turn, upward for a vector pointing right

void arrowHead(QPainter& p, const QPointF& tip, const QPointF& towardTip, double size);
// A dimension line between two points with its arrows at both ends.
void dimension(QPainter& p, const QPointF& from, const QPointF& to, double arrow);
// An extension line from a drawn point out to where its dimension line runs.
void extension(QPainter& p, const QPointF& from, const QPointF& to);
// An angle's arc about `centre` from one ray to the other, angles counted counter-clockwise
// from 3 o'clock, arrows at both rays.
void angleArc(QPainter& p, const QPointF& centre, double radius, double fromDeg, double toDeg,
              double arrow);
// Text centred on a point, on a white ground so a line under it breaks for it.
void label(QPainter& p, const QPointF& centre, const QString& text, const QFont& font,
           const QColor& colour = kDimension);

} // namespace sketch

} // namespace cardan

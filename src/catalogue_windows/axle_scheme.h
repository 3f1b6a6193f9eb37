// The scheme of the axle window, drawn anew at any size: the driving axle sketched in
// isometric (X along the vehicle to the right, Y up, Z across toward the viewer) with its
// two hubs, the final drive housing in the middle and its input (pinion) axis pointing
// forward to the input flange. The 0-th point is the axle centre, marked by the axis
// tripod. The input axis starts at its base point, Lz across and Ly above the axle centre;
// the flange face stands Lx along the axis from it; the axis rises by al_v in its vertical
// plane and is turned by al_g in the horizontal plane. Each dimension's field stands on the
// scheme at its dimension line.
#pragma once

#include "widgets/scheme_picture.h"

namespace cardan {

class AxleScheme : public DimensionScheme {
    Q_OBJECT
  public:
    enum Dimension { Lx, Ly, Lz, AlV, AlG };
    static constexpr int kDimensionCount = AlG + 1;

    explicit AxleScheme(QWidget* parent = nullptr);

    // Keeps `field` (a child of this widget) at its dimension, also when the scheme resizes.
    void placeField(Dimension dimension, QWidget* field);
    // Where a field of this size stands for a dimension, at the scheme's present size.
    QRect fieldPlace(Dimension dimension, const QSize& fieldSize) const;
    // The middle of a dimension's line or arc at the present size: the field stands by it.
    QPointF dimensionMiddle(Dimension dimension) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    QRect placeOf(int place, const QSize& fieldSize) const override;
};

} // namespace cardan

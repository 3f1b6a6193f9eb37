// The scheme of the coordinate entry tab, drawn anew at any size: the power unit and the
// driving axle in a side view (upper half) and a top view (lower half). X runs along the
// vehicle from the driving axle's wheel axis to the attachment point (the flywheel-housing
// face of the power unit), Y is the attachment point's height above the wheel axis, Z its
// lateral offset from the vehicle's longitudinal axis, al_v the power unit axis' angle to
// the horizontal in the side view and al_g its angle to the longitudinal axis from above.
// Each dimension's field stands on the scheme at its dimension line.
#pragma once

#include "widgets/scheme_picture.h"

namespace cardan {

class AttachmentScheme : public DimensionScheme {
    Q_OBJECT
  public:
    enum Dimension { X, Y, Z, AlV, AlG };
    static constexpr int kDimensionCount = AlG + 1;

    explicit AttachmentScheme(QWidget* parent = nullptr);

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

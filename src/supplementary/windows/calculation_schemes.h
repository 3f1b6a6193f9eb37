// The two calculation schemes of the supplementary window, drawn anew at any size: the
// scheme of the Z coordinate of the power unit's attachment point (top and side views with
// every length and angle of the first tab), and the scheme of the critical speed, which
// defines the length L of the GOST 1686-2006 calculation.
#pragma once

#include "widgets/scheme_picture.h"

namespace cardan {

// Top view: the axle's final drive from Z_0 off the reference line, its joint, the shaft at
// the axle's angle plus or minus the joint angle, the power unit's joint and the power unit
// ending at the attachment point at L_x and Z. Side view: the two parts' vertical angles.
class CoordinateScheme : public DrawnPicture {
    Q_OBJECT
  public:
    static constexpr QSize kDesignSize{1088, 731};
    explicit CoordinateScheme(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// A cardan drive between two ISO T-150 flanges: a first shaft ending in an intermediate
// rubber-metal support, then a joint and a shaft of variable length with its far joint.
// L is measured from the joint behind the support to the far joint for the shaft alone,
// and from the support to the far joint for the drive with the support.
class CriticalSpeedScheme : public DrawnPicture {
    Q_OBJECT
  public:
    static constexpr QSize kDesignSize{388, 242};
    explicit CriticalSpeedScheme(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

} // namespace cardan

// The three pictures of the resultant-angle tab, drawn anew at any size: the two-joint shaft
// in the main view with its vertical joint angles and in the top view with its horizontal
// ones, the formulas of the resultant angles, and the formula of the equivalent angle with
// its 3° limit. The tab's fields stand on them next to their symbols, each followed by the
// degree sign.
#pragma once

#include "widgets/scheme_picture.h"

#include <QRectF>

namespace cardan {

class JointAnglesPicture : public DrawnPicture {
    Q_OBJECT
  public:
    enum Place { Bv1, Bv2, Bh1, Bh2 };
    static constexpr QSize kDesignSize{430, 560};
    static QRectF place(Place at);
    explicit JointAnglesPicture(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

class ResultantAnglesFormula : public DrawnPicture {
    Q_OBJECT
  public:
    enum Place { Brez1, Brez2 };
    static constexpr QSize kDesignSize{470, 260};
    static QRectF place(Place at);
    explicit ResultantAnglesFormula(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

class EquivalentAngleFormula : public DrawnPicture {
    Q_OBJECT
  public:
    static constexpr QSize kDesignSize{470, 260};
    static QRectF place();
    explicit EquivalentAngleFormula(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

} // namespace cardan

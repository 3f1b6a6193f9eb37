// The fork-flange drawn from the side, anew at any size: the flange with its bolts, the
// fork with its two ears and the cross between them, and the length L in red from the
// joint centre (the cross centre) to the flange face, the length the shaft calculation
// counts from the joint to the companion flange. On the entry tab the length field stands
// on the L line and the size drop-down at the flange's diameter; beside the working values
// the same drawing is a small picture without fields.
#pragma once

#include "widgets/scheme_picture.h"

namespace cardan {

class ForkFlangeScheme : public DimensionScheme {
    Q_OBJECT
  public:
    enum Place { Length, Size };
    static constexpr int kPlaceCount = Size + 1;

    explicit ForkFlangeScheme(QWidget* parent = nullptr);

    // Keeps `field` (a child of this widget) at its place, also when the scheme resizes.
    void placeField(Place place, QWidget* field);
    // Where a field of this size stands for a place, at the scheme's present size.
    QRect fieldPlace(Place place, const QSize& fieldSize) const;
    // The middle of the place's dimension line: of L, or of the flange's diameter.
    QPointF dimensionMiddle(Place place) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    QRect placeOf(int place, const QSize& fieldSize) const override;
};

} // namespace cardan

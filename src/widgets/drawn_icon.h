// Pictures of buttons drawn anew at every size they are asked for: on a screen scaled to
// 150 % or 200 % the icon is painted at the device resolution, sharp, rather than a small
// raster stretched and blurred.
#pragma once

#include <QIcon>
#include <QRectF>
#include <functional>

class QPainter;

namespace cardan {

// `draw` paints into `area` (in the pixmap's own pixels), smoothing on.
QIcon drawnIcon(std::function<void(QPainter&, const QRectF& area)> draw);

// A drawing made in a square of `designSide` units, scaled evenly into the area asked for
// and centred in it.
QIcon drawnIcon(double designSide, std::function<void(QPainter&)> draw);

// An icon made by `make` the first time it is drawn: the style's standard pictures are
// looked up in the desktop's icon themes and decoded from files, which a window that shows
// them only in its menus need not wait for while it opens.
QIcon iconWhenDrawn(std::function<QIcon()> make);

} // namespace cardan

// The SVG drawn in the paint event: the painter already works at the device resolution.
#include "svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace cardan {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(resource, this)) {}

void SvgPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    renderer_->render(&p, QRectF(rect()));
}

} // namespace cardan

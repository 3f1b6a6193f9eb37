// Activity indicator: a turning ring of sectors, the brightest one moving on every frame.
#include "activity_indicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

namespace cardan {

ActivityIndicator::ActivityIndicator(const QString& objectName, QWidget* parent)
    : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setInterval(kFrameDelayMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kSectorCount;
        update();
    });
    resize(48, 48);
    hide();
}

void ActivityIndicator::start() {
    frame_ = 0;
    show();
    raise();
    timer_->start();
    repaint(); // the entry that follows blocks the event loop
}

void ActivityIndicator::stop() {
    timer_->stop();
    hide();
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double side = qMin(outer.width(), outer.height());
    const QRectF ring(outer.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QRectF hole = ring.adjusted(side * 0.28, side * 0.28, -side * 0.28, -side * 0.28);
    const double span = 360.0 / kSectorCount;
    for (int s = 0; s < kSectorCount; ++s) {
        // The sector of the present frame is the brightest; those behind it fade out.
        const int age = (frame_ - s + kSectorCount) % kSectorCount;
        QColor colour(Qt::white);
        colour.setAlphaF(1.0 - 0.75 * age / (kSectorCount - 1));
        QPainterPath sector;
        const double start = 90 - s * span;
        sector.arcMoveTo(ring, start - 2);
        sector.arcTo(ring, start - 2, -(span - 4));
        sector.arcTo(hole, start - span + 2, span - 4);
        sector.closeSubpath();
        painter.fillPath(sector, colour);
        painter.setPen(QPen(QColor(0x1f, 0x5a, 0xa6, 90), 1));
        painter.drawPath(sector);
    }
}

} // namespace cardan

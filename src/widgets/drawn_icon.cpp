// The icon engine behind the drawn pictures: every size is painted, none is scaled from
// another.
#include "drawn_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <optional>

namespace cardan {

namespace {

// An engine whose pixmaps are painted by its own paint() at the size asked for. Qt asks for
// the size in device pixels (the logical size times the ratio) and marks the pixmap's
// ratio itself.
class PaintedIconEngine : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }
};

class DrawnIconEngine : public PaintedIconEngine {
  public:
    explicit DrawnIconEngine(std::function<void(QPainter&, const QRectF&)> draw)
        : draw_(std::move(draw)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        draw_(*p, rect);
        p->restore();
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(draw_); }

  private:
    std::function<void(QPainter&, const QRectF&)> draw_;
};

// Painted at a ratio of one, the made icon is asked for the same device pixels in turn.
class IconWhenDrawnEngine : public PaintedIconEngine {
  public:
    explicit IconWhenDrawnEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(p, rect, Qt::AlignCenter, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override {
        return made().availableSizes(mode, state);
    }

    QIconEngine* clone() const override {
        auto* copy = new IconWhenDrawnEngine(make_);
        copy->icon_ = icon_;
        return copy;
    }

  private:
    const QIcon& made() const {
        if (!icon_)
            icon_ = make_();
        return *icon_;
    }

    std::function<QIcon()> make_;
    mutable std::optional<QIcon> icon_;
};

} // namespace

QIcon iconWhenDrawn(std::function<QIcon()> make) {
    return QIcon(new IconWhenDrawnEngine(std::move(make)));
}

QIcon drawnIcon(std::function<void(QPainter&, const QRectF& area)> draw) {
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

QIcon drawnIcon(double designSide, std::function<void(QPainter&)> draw) {
    return drawnIcon([designSide, draw = std::move(draw)](QPainter& p, const QRectF& area) {
        const double scale = std::min(area.width(), area.height()) / designSide;
        p.translate(area.center() - QPointF(designSide, designSide) * scale / 2);
        p.scale(scale, scale);
        draw(p);
    });
}

} // namespace cardan

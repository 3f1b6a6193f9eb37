// Roll-up panel: a caption bar over a body; rolling up keeps the panel's top and shrinks it
// to the bar, unrolling gives back the height it had.
#include "rollup_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

namespace cardan {

namespace {
// The rolled-up panel is this height plus the frame at top and bottom; a frame width of 1 gives 30
// px.
constexpr int kCaptionBarHeightPx = 28;
}

RollUpPanel::RollUpPanel(const QString& objectName, const QString& caption, QWidget* parent)
    : QFrame(parent), captionBar_(new QWidget(this)), caption_(new QLabel(caption, captionBar_)),
      rollUp_(new QToolButton(captionBar_)), close_(new QToolButton(captionBar_)),
      body_(new QWidget(this)) {
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    captionBar_->setObjectName(QStringLiteral("captionBar"));
    captionBar_->setStyleSheet(
        QStringLiteral("#captionBar { background-color: #1f5aa6; } QLabel { color: white; }"));
    caption_->setObjectName(QStringLiteral("caption"));
    rollUp_->setObjectName(QStringLiteral("rollUpButton"));
    rollUp_->setText(QStringLiteral("▴"));
    rollUp_->setToolTip(QStringLiteral("Свернуть"));
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(QStringLiteral("Закрыть"));

    auto* bar = new QHBoxLayout(captionBar_);
    bar->setContentsMargins(6, 0, 2, 0);
    bar->addWidget(caption_, 1);
    bar->addWidget(rollUp_);
    bar->addWidget(close_);

    // One button rolls both ways; setRolledUp swaps its arrow and tooltip.
    connect(rollUp_, &QToolButton::clicked, this, [this] { setRolledUp(!rolledUp_); });
    // Closing only hides the panel, so show() brings it back rolled up or not, as it was.
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
}

void RollUpPanel::setRolledUp(bool rolledUp) {
    // Returning early on the same state keeps a second roll-up from saving the bar's height as the
    // unrolled one.
    if (rolledUp == rolledUp_)
        return;
    rolledUp_ = rolledUp;
    if (rolledUp_) {
        // Unrolling gives back exactly this height, not whatever the panel was resized to while
        // rolled up.
        unrolledHeight_ = height();
        body_->hide();
        resize(width(), kCaptionBarHeightPx + 2 * frameWidth());
    } else {
        body_->show();
        resize(width(), unrolledHeight_);
    }
    rollUp_->setText(rolledUp_ ? QStringLiteral("▾") : QStringLiteral("▴"));
    rollUp_->setToolTip(rolledUp_ ? QStringLiteral("Развернуть") : QStringLiteral("Свернуть"));
}

// Bar and body are placed by hand inside the frame: the bar takes the top 28 px and the body the
// rest, so height 200 with frame 1 leaves a body of 170.
void RollUpPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int f = frameWidth();
    captionBar_->setGeometry(f, f, width() - 2 * f, kCaptionBarHeightPx);
    body_->setGeometry(f, f + kCaptionBarHeightPx, width() - 2 * f,
                       height() - 2 * f - kCaptionBarHeightPx);
}

} // namespace cardan

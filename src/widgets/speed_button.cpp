// Speed buttons: a caption, a hint, and no focus taken.
#include "speed_button.h"

#include <QPushButton>

namespace cardan {

QPushButton* makeSpeedButton(const QString& caption, const char* objectName, const QString& hint,
                             QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(objectName));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace cardan

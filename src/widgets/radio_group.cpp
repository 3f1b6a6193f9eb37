// Radio group: the items as radio buttons under the caption.
#include "radio_group.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace cardan {

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
                       QWidget* parent, Qt::Orientation orientation)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* column = new QBoxLayout(
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Each button's id is its index in `items`, so checkedId() and button(index) read and
        // write item indexes directly.
        buttons_->addButton(button, i);
        column->addWidget(button);
    }
    // idToggled fires for the button turned off as well as the one turned on; only the checked one
    // is passed on, so a change emits once.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index with no button (out of range or -1) is ignored and the current choice stays.
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

} // namespace cardan

// Message component of a window: routes its boxes through the shared dialog seam.
#include "message_component.h"

#include "dialogs.h"

namespace cardan {

void MessageComponent::showInformation(const QString& text) const {
    dialogs::show(owner_, {dialogs::MessageKind::Information, dialogs::applicationTitle(), text});
}

void MessageComponent::showError(const QString& text) const {
    dialogs::show(owner_, {dialogs::MessageKind::Error, dialogs::applicationTitle(), text});
}

} // namespace cardan

// Reporting a calculation's outcome in the window that ran it.
#include "outcome_report.h"

#include "dialogs.h"

namespace cardan {

// Done shows nothing; Stopped goes to the window's own message component, in its error form only
// when `stop` is AsError; Failed skips the component for the shared error box over `window`.
void reportOutcome(QWidget* window, const MessageComponent& messages, const Outcome& outcome,
                   StopShown stop) {
    const QString text = QString::fromStdString(outcome.message);
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        break;
    case Outcome::Kind::Stopped:
        if (stop == StopShown::AsError)
            messages.showError(text);
        else
            messages.showInformation(text);
        break;
    case Outcome::Kind::Failed:
        dialogs::showError(window, text);
        break;
    }
}

} // namespace cardan

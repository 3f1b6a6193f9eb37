// How a window tells the engineer the end of an action it ran: a validation stop in the
// window's own message component, a model or file that failed to load in the application's
// default error box with the loader's text. An action that ran through says nothing.
#pragma once

#include "layout/outcome.h"
#include "message_component.h"

class QWidget;

namespace cardan {

// How the message component shows a validation stop: as information, or in its error form
// (the supplementary calculations' checks).
enum class StopShown { AsInformation, AsError };

void reportOutcome(QWidget* window, const MessageComponent& messages, const Outcome& outcome,
                   StopShown stop = StopShown::AsInformation);

} // namespace cardan

// How a window tells the engineer the end of a calculation it ran: a validation stop in
// the window's own message component, a model that failed to load in the application's
// default error box with the loader's text. A calculation that ran through says nothing.
#pragma once

#include "layout/outcome.h"
#include "message_component.h"

class QWidget;

namespace cardan {

void reportOutcome(QWidget* window, const MessageComponent& messages, const Outcome& outcome);

} // namespace cardan

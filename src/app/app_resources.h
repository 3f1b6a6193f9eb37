// The program's pictures (splash, connect button, about) and its font stand-ins, made
// available by every window of the program itself, so the windows also work without the
// start-up, as in the tests.
#pragma once

namespace cardan {

void initAppResources();

} // namespace cardan

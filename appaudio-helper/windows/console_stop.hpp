#pragma once

namespace wrenhold::appaudio_helper {

// Ctrl+C, Ctrl+Break, console close, log-off and shut-down set the stop flag;
// other console events go to the next handler.
void install_console_stop();

}  // namespace wrenhold::appaudio_helper

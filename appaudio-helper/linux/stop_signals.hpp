#pragma once

namespace wrenhold::appaudio_helper {

// SIGINT, SIGTERM and SIGHUP set the stop flag (the console control events of
// this platform). They do not restart interrupted calls, so a sleeping or
// blocked capture thread sees the stop at once. SIGPIPE is ignored: a reader
// that goes away shows up as a failed write, which ends capture in order.
void install_stop_signals();

}  // namespace wrenhold::appaudio_helper

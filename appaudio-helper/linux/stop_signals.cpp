/*
 * Turns termination signals into a store on the shared stop flag, which the rest of the program
 * can poll.
 */
#include "linux/stop_signals.hpp"

#include <signal.h>

#include "core/stop_flag.hpp"

namespace wrenhold::appaudio_helper {
namespace {

// Runs in signal context, where few operations are permitted, so it does nothing beyond the store.
void request_stop(int) { stop_flag().store(true); }

}  // namespace

void install_stop_signals() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace wrenhold::appaudio_helper

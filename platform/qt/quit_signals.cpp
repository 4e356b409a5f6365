/*
 * Turns process signals into a callback on the Qt event loop. The handler writes a byte to a pipe,
 * a socket notifier watches the other end, and its slot empties the pipe and runs the quit
 * callback once. The pipe is global because a signal handler gets no context argument.
 */
#include "quit_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace wrenhold::qt {

namespace {

// The handler may only write to a pipe; the main thread reads it.
int g_signal_pipe[2] = {-1, -1};
constexpr std::array kQuitSignals{SIGTERM, SIGHUP, SIGINT};

void on_signal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    int saved = errno;
    auto byte = static_cast<char>(number);
    [[maybe_unused]] auto written = ::write(g_signal_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::~QuitSignals() {
    if (notifier_) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int number : kQuitSignals) {
            ::sigaction(number, &action, nullptr);
        }
    }
}

bool QuitSignals::install(std::function<void()> on_quit) {
    if (g_signal_pipe[0] < 0 && ::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    on_quit_ = std::move(on_quit);
    notifier_ = std::make_unique<QSocketNotifier>(g_signal_pipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        // The pipe is non-blocking, so the loop ends once it is empty. Bytes left behind would
        // wake the notifier again.
        char drained[16];
        while (::read(g_signal_pipe[0], drained, sizeof drained) > 0) {
        }
        if (quitting_) {
            return;
        }
        quitting_ = true;
        on_quit_();
    });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kQuitSignals) {
        if (::sigaction(number, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace wrenhold::qt

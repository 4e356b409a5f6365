/*
 * Turns console control events into a request to stop, by setting the shared stop flag. Windows
 * runs the handler on a separate thread, so it only stores the flag and returns.
 */
#include "windows/console_stop.hpp"

#include <windows.h>

#include "core/stop_flag.hpp"

namespace wrenhold::appaudio_helper {
namespace {

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            stop_flag().store(true);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void install_console_stop() { SetConsoleCtrlHandler(on_console_event, TRUE); }

}  // namespace wrenhold::appaudio_helper

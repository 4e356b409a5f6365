#pragma once

#include <memory>

#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/desktop_app.hpp"
#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::qt {

// The desktop program's windows, tray, single-instance guard and event loop
// on Qt WebEngine. The program describes itself with plain data and answers
// through platform::AppDelegate; no Qt type shows through this header.
class DesktopWindowSystem {
public:
    // Hands the browser arguments to the engine and creates the application
    // object: the program's first Qt step. argc must outlive this object.
    DesktopWindowSystem(int& argc, char** argv, platform::DesktopApp app);
    ~DesktopWindowSystem();
    DesktopWindowSystem(const DesktopWindowSystem&) = delete;
    DesktopWindowSystem& operator=(const DesktopWindowSystem&) = delete;

    // True when an instance of the program already runs and has taken over:
    // this process should end.
    bool hand_over_to_running_instance();

    // The window shell commands act on; valid as long as this object.
    platform::WindowShell& windows();

    // Creates the main window, its media permission policy and the tray, and
    // starts listening for second launches; page calls and window events go
    // to program, which must outlive this object's event loop.
    Status open(platform::AppDelegate& program);

    // Shows the main window and runs the event loop until the program exits.
    // Returns the exit status.
    int run();

    // The program asked to be started again once this instance has gone:
    // the caller starts it after destroying this object, which lets go of the
    // single-instance guard.
    bool restart_requested() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace wrenhold::qt

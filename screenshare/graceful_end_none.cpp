#include "screenshare/graceful_end.hpp"

namespace wrenhold::screenshare {

// Windows ends launchers with TerminateProcess, as it always has.
std::unique_ptr<GracefulEnd> watch_for_graceful_end(int) { return nullptr; }

}  // namespace wrenhold::screenshare

#include "screenshare/screenshare_commands.hpp"

namespace wrenhold::screenshare {

void register_screenshare_commands(shell::CommandTable&, shell::ShellContext&) {}

}  // namespace wrenhold::screenshare

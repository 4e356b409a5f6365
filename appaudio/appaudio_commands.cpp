#include "appaudio/appaudio_commands.hpp"

namespace wrenhold::appaudio {

void register_appaudio_commands(shell::CommandTable&, shell::ShellContext&) {}

}  // namespace wrenhold::appaudio

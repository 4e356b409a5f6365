#pragma once

#include <sys/types.h>

namespace wrenhold::posix::detail {

// Takes over a child whose owner went away while it still ran, and reaps it
// when it ends so that it never lingers as a zombie. One background thread,
// started on demand and gone again once nothing is left to reap.
void adopt_orphan(pid_t pid);

}  // namespace wrenhold::posix::detail

#pragma once

#include <chrono>

#include "wrenhold/core/result.hpp"
#include "wrenhold/platform/process.hpp"

namespace wrenhold::screenshare {

// How long one GStreamer tool run (an element probe, a device listing) may
// take: the listings share a small pool of workers, and a hung tool must not
// hold one for ever. The first run after a plugin change rebuilds
// GStreamer's registry, which takes seconds on a busy machine.
inline constexpr std::chrono::milliseconds kToolRunBound{15000};

// Runs a program to its end like run_to_completion, but ends it after `bound`
// and reports that as a failure. Pipes are read on threads of their own that
// are never waited for: a grandchild may keep a pipe open past the end.
Result<platform::CompletedProcess> run_bounded(platform::ProcessLauncher& processes,
                                               platform::ProcessSpec spec,
                                               std::chrono::milliseconds bound = kToolRunBound);

}  // namespace wrenhold::screenshare

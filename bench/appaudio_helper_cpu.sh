#!/usr/bin/env bash
# CPU time of the audio capture helper per minute of capture.
exec bash "$(dirname "$0")/../appaudio-helper/bench/helper_cpu.sh"

#!/usr/bin/env bash
# CPU time of the application-audio helper per minute of capture.
# BENCH_SECONDS sets the length of each measured run (default 20 s).
set -euo pipefail
BIN="${WRENHOLD_BIN:-${WRENHOLD_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}/bin}"
exec "$BIN/bench-appaudio-helper-cpu" "${BENCH_SECONDS:-20}"

#!/usr/bin/env bash
# Bytes per second through a capture session's output path (pipe read,
# frame cutting, base64, serialised data event), against the helper's
# 384,000 bytes per second.
set -euo pipefail
BIN="${WRENHOLD_BIN:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/bin}"
exec "$BIN/bench-appaudio-reader-events" --benchmark_counters_tabular=true "$@"

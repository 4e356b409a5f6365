#!/usr/bin/env bash
# Start-up time and memory of the desktop program against its floor.
exec node "$(dirname "$0")/desktop_startup.mjs" "${BENCH_ROUNDS:-5}"

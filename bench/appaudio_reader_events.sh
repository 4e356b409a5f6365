#!/usr/bin/env bash
# Throughput of the shell's audio reader and event path.
exec bash "$(dirname "$0")/../appaudio/bench/reader_events.sh"

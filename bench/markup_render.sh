#!/usr/bin/env bash
# The message renderer in headless Chromium: 1,000 mixed messages and the hostile worst case,
# each against the floor of an empty list measured in the same run (bench/markup-render.mjs).
# Needs the web client's npm packages; builds the renderer's gallery page itself.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
exec timeout 900 node "$ROOT/bench/markup-render.mjs" "$@"

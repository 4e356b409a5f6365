#!/usr/bin/env bash
# The chat's message list in headless Chromium: switching to a 50-message channel, and scrolling a
# 10,000-message channel (frame times, JavaScript heap). Needs the built local server and web client
# (./wrenhold bench builds both) and the web client's npm packages.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
[ -f "$ROOT/devserver/dist/src/main.js" ] || (cd "$ROOT/devserver" && npm run --silent build)
[ -f "$ROOT/webclient/dist/index.html" ] || (cd "$ROOT/webclient" && npm run --silent build)
exec timeout 600 node "$ROOT/bench/chat-message-list.mjs" "$@"

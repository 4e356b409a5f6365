#!/usr/bin/env bash
# CPU the local media server spends forwarding two participants' audio (and one camera) for a
# minute. Needs the built local server and the web client's npm packages (./wrenhold bench does both).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
[ -f "$ROOT/devserver/dist/src/main.js" ] || (cd "$ROOT/devserver" && npm run --silent build)
exec timeout 300 node "$ROOT/bench/media-forwarding.mjs" "$@"

#!/usr/bin/env bash
# The Windows suite: builds the Windows programs, then runs their tests under
# Wine in a prefix made for this run alone and removed after it.
#   run_wine_suite.sh <Windows build folder> <report.xml> [Linux wrenhold-host]
# WRENHOLD_WINE64 and WRENHOLD_WINESERVER name Wine's programs (Debian's
# wine64 package keeps them in /usr/lib/wine).
set -uo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../../.." && pwd)"
BUILD="$1" REPORT="$2" LINUX_HOST="${3:-}"
WINE64="${WRENHOLD_WINE64:-/usr/lib/wine/wine64}"
WINESERVER="${WRENHOLD_WINESERVER:-/usr/lib/wine/wineserver}"

say() { printf '[windows] %s\n' "$*"; }
[ -x "$WINE64" ] || { say "no Wine at $WINE64 (Debian: wine64)"; exit 1; }

started=$(date +%s)
WRENHOLD_WINDOWS_BUILD_DIR="$BUILD" "$ROOT/wrenhold" build-windows || { say "the Windows build failed"; exit 1; }
built=$(date +%s)

PREFIX="$(mktemp -d /tmp/wrenhold-wine-XXXXXX)"
export WINEPREFIX="$PREFIX" WINEDEBUG=-all WRENHOLD_WINE64="$WINE64" WRENHOLD_LINUX_HOST="$LINUX_HOST"
cleanup() { timeout 30 "$WINESERVER" -k >/dev/null 2>&1; rm -rf "$PREFIX"; }
trap cleanup EXIT

# A new prefix takes about ten seconds to set up; once, before any test.
timeout 180 "$WINE64" wineboot -i >/dev/null 2>&1 || { say "Wine could not set up a prefix in $PREFIX"; exit 1; }
# The Wine server and the prefix's own services start with the first program
# and inherit its output; started here, with none, they cannot keep a test's
# output open (ctest would wait for them), and they stay until the end.
"$WINESERVER" -p </dev/null >/dev/null 2>&1
timeout 60 "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1
prefixed=$(date +%s)

reports="$BUILD/test-reports"
rm -rf "$reports"; mkdir -p "$reports"
status=0
# Wine now and then fails to create a process: the test program itself (no output at all) or a
# child it starts ("cannot start …: Internal error"), about twice in a hundred runs here and never
# again when run alone. A failed program gets one more run; one that passes only then is named.
log="$reports/ctest.log"
ctest --test-dir "$BUILD" --output-on-failure -j "${WRENHOLD_JOBS:-2}" --timeout 300 \
  --repeat until-pass:2 --output-junit "$reports/ctest.xml" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
retried=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) \.+ *\*\*\*.*/\1/p' "$log" | sort -u | tr '\n' ' ')
if [ "$status" -eq 0 ] && [ -n "$retried" ]; then say "passed only on a second run under Wine: $retried"; fi
python3 "$HERE/merge_reports.py" "$reports/ctest.xml" "$reports" "$REPORT" || status=1
finished=$(date +%s)
say "build $((built - started)) s, prefix $((prefixed - built)) s, tests $((finished - prefixed)) s"
exit "$status"

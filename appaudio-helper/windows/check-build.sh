#!/usr/bin/env bash
# Build check of the Windows helper: cross-compiles WrenholdAppAudioCapture.exe
# with mingw-w64 and every warning as an error. Prints "ok" or the failure and
# exits non-zero on failure.
set -uo pipefail

HELPER_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${WRENHOLD_MINGW_BUILD_DIR:-${WRENHOLD_BUILD_DIR:-$HELPER_DIR/../build}/appaudio-helper-mingw}"
LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT

fail() {
  echo "appaudio-helper windows build: FAILED ($1)"
  cat "$LOG"
  exit 1
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "appaudio-helper windows build: FAILED (x86_64-w64-mingw32-g++-posix not found; install g++-mingw-w64-x86-64-posix)"; exit 1; }

cmake -S "$HELPER_DIR" -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$HELPER_DIR/windows/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >"$LOG" 2>&1 || fail "configure"
cmake --build "$BUILD_DIR" --target WrenholdAppAudioCapture -j "${WRENHOLD_JOBS:-2}" >>"$LOG" 2>&1 || fail "compile"
[ -f "$BUILD_DIR/bin/WrenholdAppAudioCapture.exe" ] || fail "no WrenholdAppAudioCapture.exe produced"
echo "ok"

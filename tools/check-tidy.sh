#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy, every warning an error) on the C++ files changed against the
# branch point with origin/main (or main), or against the last commit when there is no such
# branch or it is the branch itself; uncommitted and new files count as changed. Only changed
# files, so that it stays fast: a full run over the tree takes far longer than a test run should.
#   tools/check-tidy.sh [files...]       (default: the changed files)
# Environment: WRENHOLD_BUILD_DIR (holds compile_commands.json; default build/),
#              WRENHOLD_JOBS (parallel clang-tidy runs; default 2),
#              WRENHOLD_TIDY_BASE (the commit to compare with, instead of the branch point),
#              WRENHOLD_TIDY_MAX_FILES (most files checked in one run, default 20; 0 for no limit).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${WRENHOLD_BUILD_DIR:-$ROOT/build}"
JOBS="${WRENHOLD_JOBS:-2}"
# A file takes 5 to 20 seconds of one core: 20 files keep a run within a couple of minutes.
MAX_FILES="${WRENHOLD_TIDY_MAX_FILES:-20}"
# One translation unit pulls in Qt and the standard library; more than this means a stuck run.
PER_FILE_SECONDS=300
cd "$ROOT"

command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is not installed" >&2; exit 1; }
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "check-tidy: skipped, no compile database at $BUILD/compile_commands.json (configure the build first)"
  exit 0
fi

base_commit() {
  if [ -n "${WRENHOLD_TIDY_BASE:-}" ]; then
    git rev-parse --verify --quiet "$WRENHOLD_TIDY_BASE^{commit}" || {
      echo "check-tidy: WRENHOLD_TIDY_BASE=$WRENHOLD_TIDY_BASE is not a commit" >&2
      return 1
    }
    return 0
  fi
  local head branch base
  head="$(git rev-parse HEAD)"
  for branch in origin/main main; do
    base="$(git merge-base HEAD "$branch" 2>/dev/null)" || continue
    if [ "$base" != "$head" ]; then
      echo "$base"
      return 0
    fi
  done
  git rev-parse --verify --quiet HEAD~1 || true
}

changed_files() {
  local base
  base="$(base_commit)"
  {
    if [ -n "$base" ]; then git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.hpp' '*.cc' '*.h'; fi
    git ls-files --others --exclude-standard -- '*.cpp' '*.hpp' '*.cc' '*.h'
  } | grep -Ev '(^|/)(node_modules|build[^/]*)/' | sort -u
}

if [ $# -gt 0 ]; then
  candidates=("$@")
else
  mapfile -t candidates < <(changed_files)
fi

# clang-tidy needs a compile command: a source file is checked itself, a header through the
# source file of the same name (its diagnostics in headers are kept by HeaderFilterRegex).
mapfile -t compiled < <(node -e '
  const entries = require(process.argv[1]);
  for (const entry of entries) console.log(require("node:path").resolve(entry.directory, entry.file));
' "$BUILD/compile_commands.json" | sort -u)
is_compiled() { printf '%s\n' "${compiled[@]}" | grep -qxF "$ROOT/$1"; }

units=()
for file in "${candidates[@]}"; do
  [ -f "$file" ] || { echo "check-tidy: no such file, skipped: $file"; continue; }
  case "$file" in
    *.cpp | *.cc)
      if is_compiled "$file"; then units+=("$file"); else echo "check-tidy: not in this build, skipped: $file"; fi
      ;;
    *)
      source_file=""
      for extension in cpp cc; do
        if [ -f "${file%.*}.$extension" ] && is_compiled "${file%.*}.$extension"; then source_file="${file%.*}.$extension"; break; fi
      done
      if [ -n "$source_file" ]; then units+=("$source_file"); else echo "check-tidy: header without a source file in this build, skipped: $file"; fi
      ;;
  esac
done
mapfile -t units < <(printf '%s\n' "${units[@]}" | sed '/^$/d' | sort -u)

if [ "${#units[@]}" -eq 0 ]; then
  echo "check-tidy: no changed C++ files to check"
  exit 0
fi

if [ "$MAX_FILES" -gt 0 ] && [ "${#units[@]}" -gt "$MAX_FILES" ]; then
  echo "check-tidy: ${#units[@]} changed files; checking the first $MAX_FILES only, these are NOT checked" \
    "(run with WRENHOLD_TIDY_MAX_FILES=0 to check them): ${units[*]:$MAX_FILES}"
  units=("${units[@]:0:$MAX_FILES}")
fi

echo "check-tidy: checking ${#units[@]} file(s) with $JOBS job(s): ${units[*]}"
if ! printf '%s\0' "${units[@]}" | xargs -0 -n1 -P "$JOBS" \
  timeout "$PER_FILE_SECONDS" clang-tidy -p "$BUILD" --quiet --warnings-as-errors='*'; then
  echo "check-tidy: clang-tidy found problems (or a file took longer than ${PER_FILE_SECONDS}s)" >&2
  exit 1
fi
echo "check-tidy: ${#units[@]} file(s) clean"

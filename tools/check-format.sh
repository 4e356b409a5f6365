#!/usr/bin/env bash
# Fails when a C++ file of the project differs from the committed style (.clang-format).
# Checks tracked files and new files git does not ignore; build folders and node_modules are
# never part of the project's sources.
#   tools/check-format.sh [files...]     (default: every C++ file of the project)
# To fix: clang-format -i <file>
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 1; }

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc' \
      | grep -Ev '(^|/)(node_modules|build[^/]*)/' \
      | sort -u \
      | while IFS= read -r file; do [ -f "$file" ] && printf '%s\n' "$file"; done
  )
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-format: no C++ files"
  exit 0
fi

if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files follow .clang-format"

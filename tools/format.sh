#!/usr/bin/env bash
# Formats every C and C++ file of the tree with the project's .clang-format,
# or, with --check, lists the files that differ and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
      echo "not formatted: $f (run tools/format.sh)"
      status=1
    fi
  done
  exit $status
fi
clang-format -i "${files[@]}"

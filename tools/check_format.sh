#!/usr/bin/env bash
# Fails, naming each one, when a tracked C++ file is not as clang-format 14 and .clang-format
# would write it. `tools/check_format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || true)
if [ -z "$tool" ]; then
  echo "check_format: clang-format-14 is not installed (bash tools/setup.sh format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.hpp')
if [ "${1:-}" = --fix ]; then
  printf '%s\n' "${files[@]}" | xargs -r -n 50 "$tool" -i --style=file
  exit 0
fi
# One run over every file: starting clang-format once per file cost twenty times as long.
rc=0
report=$("$tool" --style=file --dry-run -Werror "${files[@]}" 2>&1) || rc=$?
mapfile -t bad < <(printf '%s\n' "$report" | sed -n -E 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s (tools/check_format.sh --fix)\n' "${bad[@]}"
  echo "check_format: ${#bad[@]} of ${#files[@]} files are not formatted"
  exit 1
fi
if [ "$rc" -ne 0 ]; then
  printf '%s\n' "$report" >&2
  echo "check_format: clang-format failed (exit code $rc)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"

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
bad=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (tools/check_format.sh --fix)"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "check_format: $bad of ${#files[@]} files are not formatted"
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"

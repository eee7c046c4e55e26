#!/usr/bin/env bash
# Fails, naming each file, when a C++ source differs from what clang-format makes of it
# (the `.clang-format` at the top). Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench engine game tests tools \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) && exit 0
mapfile -t bad < <(grep -oE '^[^:]+\.(cpp|h):[0-9]+' <<<"$report" | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
  echo "check-format: clang-format failed: $report" >&2
  exit 1
fi
echo "check-format: ${#bad[@]} file(s) differ from .clang-format:" >&2
printf '  %s\n' "${bad[@]}" >&2
echo "check-format: fix with  clang-format -i ${bad[*]}" >&2
exit 1

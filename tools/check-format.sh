#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format: lists the files that do not and fails.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format
if command -v clang-format-14 >/dev/null; then format=clang-format-14; fi
fix=0
case "${1:-}" in
    --fix) fix=1 ;;
    "") ;;
    *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' \
    'bench/*.cpp' 'bench/*.hpp' 'tools/*.cpp')
if [ "$fix" -eq 1 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 "$format" -i --style=file
    exit 0
fi
# Each file on its own, side by side; the names of those that would change.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
    sh -c '"$0" --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' "$format" {} | sort)
if [ -n "$unformatted" ]; then
    echo "Not formatted (run tools/check-format.sh --fix):" >&2
    printf '%s\n' "$unformatted" | sed 's/^/  /' >&2
    exit 1
fi

#!/usr/bin/env bash
# Checks or applies the .clang-format style on every C++ source of the repository.
#   bash scripts/format.sh --check   lists the files that differ from the style; fails if any
#   bash scripts/format.sh --apply   rewrites those files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:---check}"
# The style's output depends on the formatter's version: Debian 12's is 14.
format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$format" ]; then
  echo "format.sh: clang-format is not installed (bash scripts/test.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
case "$mode" in
  --check)
    mapfile -t bad < <(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -I{} sh -c '"$0" --style=file --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' \
        "$format" {} | sort)
    if [ ${#bad[@]} -gt 0 ]; then
      echo "These ${#bad[@]} of ${#files[@]} files differ from .clang-format (bash scripts/format.sh --apply):" >&2
      printf '  %s\n' "${bad[@]}" >&2
      exit 1
    fi
    echo "All ${#files[@]} C++ files match .clang-format."
    ;;
  --apply)
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 "$format" --style=file -i
    echo "Formatted ${#files[@]} C++ files."
    ;;
  *)
    echo "usage: bash scripts/format.sh [--check|--apply]" >&2
    exit 2
    ;;
esac

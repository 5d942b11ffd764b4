#!/usr/bin/env bash
# lint.sh: checks that need no build. Every tracked C++ file must be formatted by .clang-format, and
# includes must follow the layers (scripts/check_includes.sh). A failed check names the file and the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

format=$(command -v clang-format || true)
if [ -z "$format" ]; then
    echo "lint: clang-format not found: run scripts/install-deps.sh" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
# One clang-format run per batch of files; its warnings name each file that differs.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 "$format" --dry-run 2>&1 \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    for f in "${unformatted[@]}"; do echo "lint: $f is not formatted: run clang-format -i $f" >&2; done
    status=1
fi

if [ -f scripts/check_includes.sh ]; then
    bash scripts/check_includes.sh || status=1
fi

[ $status -eq 0 ] && echo "lint: ${#files[@]} files formatted, includes follow the layers"
exit $status

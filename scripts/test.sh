#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the release build (GCC), the address and undefined
# behaviour sanitizer build (clang), then the server's tests under the thread sanitizer (clang; its build
# preset builds only the server and its tests, to keep the run short).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "== lint"
bash scripts/lint.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
status=0
for preset in default asan tsan; do
    echo "== $preset: build"
    bash scripts/build.sh "$preset"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the release build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "== lint"
bash scripts/lint.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
status=0
for preset in default asan; do
    echo "== $preset: build"
    bash scripts/build.sh "$preset"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status

#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: configure once and build one preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}; shift || true
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
else
    cmake --build --preset "$preset" -j "$jobs"
fi

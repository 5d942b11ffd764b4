#!/usr/bin/env bash
# Builds the two probes of this folder in the build tree: the one that includes SDL from above engine/sdl
# must fail with SDL's header not found; the one that includes engine/sdl headers must build.
# Usage: private_link_test.sh BUILD_DIR CMAKE
set -uo pipefail
build=$1
cmake=$2
status=0
output=$("$cmake" --build "$build" --target sdl_reach_probe 2>&1)
if [ $? -eq 0 ]; then
    echo "FAIL: a library above engine/sdl compiled an include of SDL.h" >&2
    status=1
elif ! grep -qE "SDL\.h.*(No such file|not found)" <<<"$output"; then
    echo "FAIL: the probe failed, but not for the missing SDL header:" >&2
    echo "$output" >&2
    status=1
else
    echo "ok   SDL.h is out of reach above engine/sdl"
fi
if ! output=$("$cmake" --build "$build" --target sdl_headers_probe 2>&1); then
    echo "FAIL: engine/sdl headers do not compile without SDL:" >&2
    echo "$output" >&2
    status=1
else
    echo "ok   engine/sdl headers compile without SDL"
fi
exit $status

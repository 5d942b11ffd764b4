#!/usr/bin/env bash
# Installs maivor-cli and the data into a temporary prefix, moves the prefix elsewhere, and validates the
# installed assets from there: the program must find its files beside itself, not in the build or source
# tree. Usage: install_test.sh BUILD_DIR CMAKE
set -uo pipefail
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in cli data; do
    if ! "$cmake" --install "$build" --prefix "$work/installed" --component "$component" >"$work/log" 2>&1; then
        echo "FAIL: installing the $component component:" >&2
        cat "$work/log" >&2
        exit 1
    fi
done
mv "$work/installed" "$work/moved"
if ! output=$(cd / && "$work/moved/bin/maivor-cli" validate 2>&1); then
    echo "FAIL: maivor-cli validate from the moved prefix:" >&2
    echo "$output" >&2
    exit 1
fi
if ! grep -q "errors: 0" <<<"$output"; then
    echo "FAIL: unexpected validate output: $output" >&2
    exit 1
fi
echo "ok   an installed, moved maivor-cli validates its own assets"

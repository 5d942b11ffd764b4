#!/usr/bin/env bash
# The lint (scripts/lint.sh with scripts/check_includes.sh) on a small repository made in a temporary
# folder: it passes on files that follow the rules and fails, naming the file and the fix, on a file that
# is not formatted, on SDL included outside engine/sdl, and on framework/utility including the engine.
# Usage: lint_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/scripts"
cp "$source_dir/scripts/lint.sh" "$source_dir/scripts/check_includes.sh" "$work/scripts/"
cp "$source_dir/.clang-format" "$work/"
git -C "$work" init -q

# Writes FILE with the given lines and adds it to the index (the lint reads tracked files).
add_file() {
    local file=$1
    shift
    mkdir -p "$work/$(dirname "$file")"
    printf '%s\n' "$@" >"$work/$file"
    git -C "$work" add "$file"
}
remove_file() { git -C "$work" rm -q -f "$1"; }

# expect NAME STATUS PATTERN...: runs the lint; its status must be STATUS and its output must hold every
# PATTERN (fixed strings).
expect() {
    local name=$1 status=$2
    shift 2
    local output actual=0
    output=$(bash "$work/scripts/lint.sh" 2>&1) || actual=$?
    if [ "$actual" -ne "$status" ]; then
        echo "FAIL $name: lint exited $actual, expected $status; output:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
        return
    fi
    for pattern in "$@"; do
        if ! grep -qF -- "$pattern" <<<"$output"; then
            echo "FAIL $name: the output does not hold '$pattern'; output:" >&2
            echo "$output" >&2
            failures=$((failures + 1))
            return
        fi
    done
    echo "ok   $name"
}

add_file engine/sdl/window.cpp '#include <SDL.h>' '' 'int Window();'
add_file engine/runtime/clock.h '#pragma once' 'int Now();'
add_file core/card.cpp '#include "engine/runtime/clock.h"' '' 'int Card();'
expect "files that follow the rules pass" 0 "lint: 3 files formatted"

add_file core/messy.cpp 'int   Messy( ) {return 1;}'
expect "a file that is not formatted fails" 1 "core/messy.cpp is not formatted" "clang-format -i core/messy.cpp"
remove_file core/messy.cpp

add_file core/screen.cpp '#include <SDL.h>' '' 'int Screen();'
expect "SDL outside engine/sdl fails" 1 "core/screen.cpp: #include <SDL.h>" "only engine/sdl uses sdl"
remove_file core/screen.cpp

add_file framework/utility/wait.h '#pragma once' '#include "engine/runtime/clock.h"'
expect "framework/utility including the engine fails" 1 "framework/utility/wait.h: #include \"engine/runtime/clock.h\"" \
    "move the code to framework/engine_utility"
remove_file framework/utility/wait.h

add_file engine/runtime/log.cpp '#include "core/rules/card.h"'
expect "a layer including one above it fails" 1 "engine/runtime/log.cpp: #include \"core/rules/card.h\"" \
    "engine/runtime does not link core"
remove_file engine/runtime/log.cpp

add_file gadgets/gadget.cpp '#include "core/rules/card.h"'
expect "a folder outside the table fails" 1 "add gadgets to the table"
remove_file gadgets/gadget.cpp

[ "$failures" -eq 0 ]

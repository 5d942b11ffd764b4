#!/usr/bin/env bash
# fuzz.sh: builds the libFuzzer targets of fuzz/ (clang-16, address and undefined-behaviour sanitizers, in
# build/fuzz) and runs them. Each target keeps its corpus in build/fuzz/corpus/TARGET, seeded from
# fuzz/seeds/TARGET (the reference samples and the tests' own bodies); crashes, hangs and leaks land in
# build/fuzz/findings/TARGET. Replay one with: build/fuzz/fuzz/TARGET FILE.
# Usage: fuzz.sh [TARGET|all] [SECONDS]   (default: all, 600 seconds per target)
#   FUZZ_JOBS=N   parallel fuzzing processes per target (default 2; the machine may be shared)
# Targets: fuzz_json_message fuzz_binary_message fuzz_message_body fuzz_stored_game
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-600}
jobs=${FUZZ_JOBS:-2}
all=(fuzz_json_message fuzz_binary_message fuzz_message_body fuzz_stored_game)
if [ "$target" = all ]; then targets=("${all[@]}"); else targets=("$target"); fi
for t in "${targets[@]}"; do
    if [[ ! " ${all[*]} " =~ " $t " ]]; then
        echo "fuzz: no target '$t' (one of: ${all[*]}, all)" >&2
        exit 2
    fi
done
command -v clang++-16 >/dev/null || { echo "fuzz: clang++-16 not found: run scripts/install-deps.sh" >&2; exit 1; }

build=build/fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 \
        -DMAIVOR_FUZZ=ON -DMAIVOR_BUILD_TESTS=OFF -DMAIVOR_BUILD_BENCH=OFF -DMAIVOR_WERROR=ON
fi
cmake --build "$build" -j4 --target "${targets[@]}"

for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    echo "fuzz: $t for $seconds s with $jobs jobs"
    # The limits refuse what the server's own bounds allow: a 1 MiB body inflates to at most 1 MiB, and
    # one message may take a few hundred MiB while it is read.
    (cd "$findings" && ASAN_OPTIONS=detect_leaks=1 "$OLDPWD/$build/fuzz/$t" -max_total_time="$seconds" \
        -jobs="$jobs" -workers="$jobs" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
        -artifact_prefix="$PWD/" "$OLDPWD/$corpus" "$OLDPWD/fuzz/seeds/$t") || status=$?
    if [ "${status:-0}" -ne 0 ]; then
        echo "fuzz: $t found a fault: see $findings" >&2
        exit 1
    fi
done

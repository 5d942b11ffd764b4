#!/usr/bin/env bash
# Resident memory of the game after 10 and after 1,000 rounds played by the automatic player, headless
# through the real screens: a round that keeps something alive shows up as growth. Prints the rounds
# played and the peak resident set of each run; the second must not be higher than the first (beyond 2 %
# of noise in where the allocator's peak falls).
#   bash bench/bot_memory.sh [ROUNDS_SHORT ROUNDS_LONG]     (default 10 1000)
# Uses build/default/app/maivor (build it first: cmake --build build/default --target maivor) and
# /usr/bin/time (Debian package time).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MAIVOR_GAME:-build/default/app/maivor}
short=${1:-10}
long=${2:-1000}
[ -x "$game" ] || { echo "bot_memory: $game is not built" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bot_memory: /usr/bin/time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/maivor-bot-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
script="$work/script.txt"
bash bench/bot_script.sh 60 > "$script"

# run ROUNDS: plays until ROUNDS rounds are won; prints "ROUNDS_WON PEAK_KB FRAMES"
frames_per_round=0
run() {
    local rounds=$1 data="$work/data_$1" frames
    if [ "$frames_per_round" -eq 0 ]; then frames=$((rounds * 400)); else frames=$((rounds * frames_per_round)); fi
    rm -rf "$data"
    /usr/bin/time -f "%M" -o "$work/peak_$1" "$game" --headless --dev --seed 11 --bot-speed 10 --bot-misclick 0 \
        --bot-timeout 0 --fixed-dt 0.0333 --size 270x480 --frames "$frames" --script "$script" --data-dir "$data" \
        > "$work/log_$1.txt" 2>&1
    local peak
    peak=$(tail -1 "$work/peak_$1")
    local won
    # A long run may have moved the first part of the file to analytics.jsonl.1.
    won=$(cat "$data/analytics.jsonl.1" "$data/analytics.jsonl" 2>/dev/null | grep -c '"event":"Level Finish"' || true)
    echo "$won $peak $frames"
}

read -r won_short peak_short frames_short < <(run "$short")
[ "$won_short" -gt 0 ] || { echo "bot_memory: no round was won; see the log" >&2; exit 1; }
frames_per_round=$(( (frames_short + won_short - 1) / won_short ))
read -r won_long peak_long frames_long < <(run "$long")
echo "after $won_short rounds ($frames_short frames): peak resident ${peak_short} kB"
echo "after $won_long rounds ($frames_long frames): peak resident ${peak_long} kB"
if [ "$peak_long" -gt $((peak_short + peak_short / 50)) ]; then
    echo "bot_memory: memory grows with the rounds played" >&2
    exit 1
fi

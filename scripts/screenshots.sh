#!/usr/bin/env bash
# A picture of every window of the game, headless, at a tall phone's size, in English and in Russian.
#   bash scripts/screenshots.sh [OUT_DIR] [WINDOW NAME...]
# MAIVOR_SIZE=WIDTHxHEIGHT pictures another display (a short phone 720x1280, a tablet 1536x2048).
# Each window is opened with --screen NAME on a fresh data folder (a new player's), and frame 150 (later
# for the windows reached through a played round) is saved as OUT_DIR/<language>/<window name>.png.
# Without names: every window that the game has. Build the game first (scripts/build.sh default maivor).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MAIVOR_GAME:-build/default/app/maivor}
size=${MAIVOR_SIZE:-540x1170}
out=${1:-$(mktemp -d "${TMPDIR:-/tmp}/maivor-windows.XXXXXX")}
shift || true
[ -x "$game" ] || { echo "screenshots: $game is not built" >&2; exit 1; }
windows=("$@")
if [ ${#windows[@]} -eq 0 ]; then
    windows=("Main Screen" "Personalization" "Pre Level" "Game" "Post Level" "Results" "Save Me" "Pause"
             "Generic Yes No" "Ask Save Me" "Wait"
             "Options" "Status" "How To Play" "Info" "Authors" "Language" "More Games"
             "Player Stats" "Rate Game" "Feedback Begin" "Feedback End" "Do You Like Game" "Leaderboard")
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/maivor-windows-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
declare -A locales=([en]=en_US.UTF-8 [ru]=ru_RU.UTF-8)
# The windows that follow a round played to its end (or part of the way) are pictured once they settle.
declare -A lengths=([Post Level]=330 [Results]=330 [Ask Save Me]=200)
# The windows pictured as a returning player sees them: a short first run on the same data folder goes
# through what a new player is shown once (the first pre-level screen opens the how-to-play pages).
declare -A returning=([Pre Level]=150)
for language in en ru; do
    mkdir -p "$out/$language"
    for window in "${windows[@]}"; do
        frames=${lengths[$window]:-150}
        rm -rf "$work/data" "$work/shots"
        if [ -n "${returning[$window]:-}" ]; then
            LANGUAGE=$language LANG=${locales[$language]} "$game" --headless --dev --seed 3 --fixed-dt 0.0333 \
                --frames "${returning[$window]}" --size "$size" --screen "$window" --data-dir "$work/data" \
                > "$work/log.txt" 2>&1 || true
        fi
        if ! LANGUAGE=$language LANG=${locales[$language]} "$game" --headless --dev \
            --seed 3 --fixed-dt 0.0333 --frames "$frames" --size "$size" --screen "$window" --data-dir "$work/data" \
            --screenshot-dir "$work/shots" > "$work/log.txt" 2>&1; then
            echo "screenshots: $window ($language) failed:" >&2
            tail -5 "$work/log.txt" >&2
            continue
        fi
        grep -h '\[error\]' "$work/log.txt" | sed "s/^/$language $window: /" >&2 || true
        cp "$work/shots/$(printf 'frame_%06d.png' "$frames")" "$out/$language/$window.png"
    done
done
echo "Pictures: $out"

#!/usr/bin/env bash
# Resident memory of the game while the automatic player plays round after round headless through the real
# screens: a round or a game that keeps something alive shows up as growth.
#
# One run; its resident set is read every 10 ms and the finished rounds and games from its analytics. Two
# moments of two games are compared:
#   - the end of round AT (default 10) of the first game, against the same round of the first game begun
#     after ROUNDS (default 1000) rounds were won;
#   - the peak of each of those two games, which holds its lost round, the crash and the results screen.
# The same point of a game is compared because memory follows the game's stage: a late round deals more
# cells than an early one, and a game's end shows windows its rounds do not. The player first looks at the
# main menu for a few seconds, as a person does, so the windows are built ahead there as in a real session.
# The game runs in its own default window (540 × 960), as a player's would: the caches' limits and the
# sizes of what they hold follow the window's size.
# The later figures must not be higher than the first beyond 2 %. Two things move them a little without
# growth: the first game's tenth round comes before the first game's end, so the texts of the windows
# shown at a game's end (and of the rating question, after the third game) are drawn for the first time
# later, and their glyphs stay cached; and the picture cache, full at its limit from the first rounds on,
# holds up to one large picture less than its limit at any moment.
# It takes about 12 minutes.
#   bash bench/bot_memory.sh [ROUNDS [AT]]
# Uses build/default/app/maivor (build it first: cmake --build build/default --target maivor).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MAIVOR_GAME:-build/default/app/maivor}
rounds=${1:-1000}
at=${2:-10}
[ -x "$game" ] || { echo "bot_memory: $game is not built" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/maivor-bot-memory.XXXXXX")
pid=
# The game is stopped and waited for before its folder goes: a game still writing would leave files.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
data=$work/data
bash bench/bot_script.sh $((rounds + 20)) 4 > "$work/script.txt"
"$game" --headless --dev --seed 11 --bot-speed 10 --bot-misclick 0 --bot-timeout 0 --fixed-dt 0.0333 \
    --frames $(((rounds + 200) * 400)) --script "$work/script.txt" --data-dir "$data" \
    > "$work/log.txt" 2>&1 &
pid=$!

analytics=$data/analytics.jsonl
inode="" offset=0
# The "Level Finish" and "Game Finished" events written since the last call, in order, one a line.
new_events() {
    [ -f "$analytics" ] || return 0
    local now size
    now=$(stat -c %i "$analytics" 2>/dev/null) || return 0
    if [ -n "$inode" ] && [ "$now" != "$inode" ]; then
        # Moved aside at its size limit: the rest of the old file first, then the new one from its start.
        tail -c +$((offset + 1)) "$analytics.1" 2>/dev/null | grep -o '"event":"\(Level Finish\|Game Finished\)"' || true
        offset=0
    fi
    inode=$now
    size=$(stat -c %s "$analytics" 2>/dev/null) || return 0
    [ "$size" -gt "$offset" ] || return 0
    head -c "$size" "$analytics" | tail -c +$((offset + 1)) | grep -o '"event":"\(Level Finish\|Game Finished\)"' || true
    offset=$size
}

# Also shown, not judged: a game after the rating question and the first games' ends were seen once.
warm=5
won=0 round=0 number=1 peak=0
first_at="" first_peak="" later="" later_at="" later_peak="" warm_at="" warm_peak=""
while [ -z "$later_peak" ]; do
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    if [ -z "$rss" ]; then
        echo "bot_memory: the game stopped after $won rounds, before the end of the measured game; its log:" >&2
        tail -20 "$work/log.txt" >&2
        exit 1
    fi
    [ "$rss" -gt "$peak" ] && peak=$rss
    new_events > "$work/events"
    while read -r event; do
        case $event in
            *"Level Finish"*)
                won=$((won + 1))
                round=$((round + 1))
                if [ "$round" -eq "$at" ]; then
                    [ "$number" -eq 1 ] && first_at=$rss
                    [ "$number" -eq "$warm" ] && warm_at=$rss
                    [ "$number" = "$later" ] && later_at=$rss
                fi
                ;;
            *"Game Finished"*)
                [ "$number" -eq 1 ] && first_peak=$peak
                [ "$number" -eq "$warm" ] && warm_peak=$peak
                [ "$number" = "$later" ] && later_peak=$peak
                number=$((number + 1))
                round=0
                peak=$rss
                [ -z "$later" ] && [ "$won" -ge "$rounds" ] && later=$number
                ;;
        esac
    done < "$work/events"
    sleep 0.01
done
[ -n "$first_at" ] && [ -n "$later_at" ] || { echo "bot_memory: a game ended before round $at" >&2; exit 1; }

echo "game 1: resident ${first_at} kB at the end of round $at; peak ${first_peak} kB"
echo "game $warm (after the first games' first uses): resident ${warm_at:-?} kB at the end of round $at; peak ${warm_peak:-?} kB"
echo "game $later (begun after $rounds rounds): resident ${later_at} kB at the end of round $at; peak ${later_peak} kB"
status=0
if [ "$later_at" -gt $((first_at + first_at / 50)) ]; then
    echo "bot_memory: memory at round $at grows with the rounds played" >&2
    status=1
fi
if [ "$later_peak" -gt $((first_peak + first_peak / 50)) ]; then
    echo "bot_memory: a game's peak memory grows with the rounds played" >&2
    status=1
fi
exit $status

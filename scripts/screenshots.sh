#!/usr/bin/env bash
# A picture of every window of the game, headless, at a tall phone's size, in English and in Russian.
#   bash scripts/screenshots.sh [OUT_DIR] [WINDOW NAME...]
# MAIVOR_SIZE=WIDTHxHEIGHT pictures another display (a short phone 720x1280, a tablet 1536x2048).
# Each window is opened with --screen NAME on a fresh data folder (a new player's), and frame 150 (later
# for the windows reached through a played round) is saved as OUT_DIR/<language>/<window name>.png.
# Without names: every window that the game has. The game talks to a maivor-server of this script's own,
# on a free loopback port with its database in a temporary folder, that holds a few players with scores
# (sent as the game sends them, through maivor-cli and curl), so the leaderboard shows rows. Build them
# first: scripts/build.sh default maivor maivor-server maivor-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MAIVOR_GAME:-build/default/app/maivor}
server=${MAIVOR_SERVER:-build/default/server/maivor-server}
cli=${MAIVOR_CLI:-build/default/tools/maivor-cli}
size=${MAIVOR_SIZE:-540x1170}
out=${1:-$(mktemp -d "${TMPDIR:-/tmp}/maivor-windows.XXXXXX")}
shift || true
for program in "$game" "$server" "$cli"; do
    [ -x "$program" ] || { echo "screenshots: $program is not built (scripts/build.sh default maivor maivor-server maivor-cli)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "screenshots: curl not found: run scripts/install-deps.sh" >&2; exit 1; }
windows=("$@")
if [ ${#windows[@]} -eq 0 ]; then
    windows=("Main Screen" "Personalization" "Pre Level" "Game" "Post Level" "Results" "Save Me" "Pause"
             "Generic Yes No" "Ask Save Me" "Wait"
             "Options" "Status" "How To Play" "Info" "Authors" "Language" "More Games"
             "Player Stats" "Rate Game" "Feedback Begin" "Feedback End" "Do You Like Game" "Leaderboard")
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/maivor-windows-run.XXXXXX")
server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=""
    fi
}
clean_up() {
    stop_server
    rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

# A few players, each a device of its own that sends its best score in a message of the game's protocol.
score_message() {
    local device=$1 score=$2
    printf '{"$type":"Ostrane.Messages.RpcMessage, Ostrane","DeviceId":"%s","BundleVersion":"1.0","DevicePlatform":1,' "$device"
    printf '"RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib","$values":['
    printf '{"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"00000000-0000-0000-0000-000000000001","FunctionName":"SetMyScore",'
    printf '"Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":['
    printf '{"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":%s,"TypeName":"System.Int64"},' "$score"
    printf '{"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":0,"TypeName":"System.Int32"}]}}]}}'
}

# Starts the leaderboard server on the database in folder $1 and sets server_url. Port 0 takes a free
# port, which the server names in its log once it listens. The data is thrown away, so commits need not
# survive a power loss (--sync normal).
launch_server() {
    local folder=$1 port=""
    stop_server
    "$server" --port 0 --sync normal --db "$folder/board.sqlite" --data-dir "$folder" > "$folder/log.txt" 2>&1 &
    server_pid=$!
    for _ in $(seq 500); do
        port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$folder/log.txt")
        [ -n "$port" ] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.02
    done
    if [ -z "$port" ]; then
        echo "screenshots: maivor-server did not start:" >&2
        tail -5 "$folder/log.txt" >&2
        exit 1
    fi
    server_url="http://127.0.0.1:$port/"
}

# The board every window is shown with: the players above, in a database of its own.
mkdir -p "$work/board"
launch_server "$work/board"
player=0
for score in 48210 36975 29040 21580 17325 12890 8460 3715; do
    player=$((player + 1))
    score_message "screenshots-player-$player" "$score" | "$cli" rpc encode > "$work/board/message.bin"
    if ! status=$(curl -sS -o /dev/null -w '%{http_code}' --data-binary @"$work/board/message.bin" "$server_url") ||
        [ "$status" != 200 ]; then
        echo "screenshots: maivor-server did not take the score of player $player (HTTP ${status:-none})" >&2
        tail -5 "$work/board/log.txt" >&2
        exit 1
    fi
done
stop_server

# Each window gets a server on a fresh copy of that board, so the players the game became in earlier
# runs (each new data folder is a new device) are not on the board it shows.
start_server() {
    rm -rf "$work/server"
    mkdir -p "$work/server"
    cp "$work/board/board.sqlite" "$work/server/"
    launch_server "$work/server"
}

declare -A locales=([en]=en_US.UTF-8 [ru]=ru_RU.UTF-8)
# The windows that follow a round played to its end (or part of the way) are pictured once they settle.
declare -A lengths=([Post Level]=330 [Results]=330 [Ask Save Me]=200)
# The windows pictured as a returning player sees them: a short first run on the same data folder goes
# through what a new player is shown once (the first pre-level screen opens the how-to-play pages).
declare -A returning=([Pre Level]=150)
failed=()  # the windows without a picture
for language in en ru; do
    mkdir -p "$out/$language"
    for window in "${windows[@]}"; do
        frames=${lengths[$window]:-150}
        rm -rf "$work/data" "$work/shots"
        start_server
        if [ -n "${returning[$window]:-}" ]; then
            LANGUAGE=$language LANG=${locales[$language]} "$game" --headless --dev --seed 3 --fixed-dt 0.0333 \
                --frames "${returning[$window]}" --size "$size" --screen "$window" --data-dir "$work/data" \
                --server "$server_url" \
                > "$work/log.txt" 2>&1 || true
        fi
        if ! LANGUAGE=$language LANG=${locales[$language]} "$game" --headless --dev \
            --seed 3 --fixed-dt 0.0333 --frames "$frames" --size "$size" --screen "$window" --data-dir "$work/data" \
            --server "$server_url" --screenshot-dir "$work/shots" > "$work/log.txt" 2>&1; then
            echo "screenshots: $window ($language) failed:" >&2
            tail -5 "$work/log.txt" >&2
            failed+=("$window ($language)")
            continue
        fi
        grep -h '\[error\]' "$work/log.txt" | sed "s/^/$language $window: /" >&2 || true
        cp "$work/shots/$(printf 'frame_%06d.png' "$frames")" "$out/$language/$window.png"
    done
done
echo "Pictures: $out"
if [ ${#failed[@]} -gt 0 ]; then
    echo "screenshots: no picture of ${#failed[@]} window(s): ${failed[*]}" >&2
    exit 1
fi

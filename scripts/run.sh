#!/usr/bin/env bash
# Installs what is missing, builds and runs the game.
#   bash scripts/run.sh [maivor options...]
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the game opens its window; without one the automatic
# player plays it headless for a minute of game time (scripts/demo.script answers the windows it leaves
# to a person) and screenshots are saved into a temporary folder, whose path it prints. It runs with the
# development profile (settings/profile.dev.json) unless --profile FILE is given. When that profile's
# server is the local one, maivor-server is started on its own database for as long as the game runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

targets=(maivor)
grep -q "add_executable(maivor-server" server/CMakeLists.txt 2>/dev/null && targets+=(maivor-server)
bash scripts/build.sh default "${targets[@]}"

args=("$@")
profile=""
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
        --profile) profile="${args[i + 1]:-}" ;;
        --profile=*) profile="${args[i]#--profile=}" ;;
    esac
done
if [ -z "$profile" ]; then
    profile=settings/profile.dev.json
    args=(--dev "${args[@]}")
fi

server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT

local_server_port=7580
if [ -x build/default/server/maivor-server ] && [ -f "$profile" ] &&
    grep -Eq '"ServerType"[[:space:]]*:[[:space:]]*("Local"|2)' "$profile"; then
    if (: </dev/tcp/127.0.0.1/$local_server_port) 2>/dev/null; then
        echo "A server already answers on 127.0.0.1:$local_server_port; the game uses it."
    else
        build/default/server/maivor-server --port "$local_server_port" &
        server_pid=$!
        for _ in $(seq 50); do
            (: </dev/tcp/127.0.0.1/$local_server_port) 2>/dev/null && break
            kill -0 "$server_pid" 2>/dev/null || { echo "maivor-server did not start" >&2; server_pid=""; break; }
            sleep 0.1
        done
    fi
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    build/default/app/maivor "${args[@]}"
else
    # No display: the automatic player plays a new player's first minute, headless, on a data folder of
    # its own, and a picture is saved every two seconds of game time.
    run=$(mktemp -d "${TMPDIR:-/tmp}/maivor-run.XXXXXX")
    echo "No display: the automatic player plays for 60 seconds of game time; screenshots go to $run/shots"
    build/default/app/maivor --headless --frames 1800 --fixed-dt 0.0333 --size 540x1170 \
        --bot-speed 10 --script scripts/demo.script --data-dir "$run/data" \
        --screenshot-dir "$run/shots" --screenshot-every 60 "${args[@]}"
    echo "Screenshots: $run/shots; what was shown: $run/data/analytics.jsonl"
fi

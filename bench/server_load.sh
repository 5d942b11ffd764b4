#!/usr/bin/env bash
# Messages per second of maivor-server on loopback for the leaderboard viewer's message (SetMyScore,
# GetMyLeaderboardData, GetMaxLeaderboardPlace) with 1,000,000 stored players. Not run by the tests.
#
#   bash bench/server_load.sh            # SYNC=full|normal, PLAYERS, BODIES, DURATION, CONNECTIONS, THREADS
#
# The bodies are prepared once with maivor-cli rpc encode and posted in turn by wrk; each one is a
# stored player's message, half of them with a score that beats the player's best (a write the first time
# it is sent), the rest with a lower one (the usual case: the viewer re-sends the best on every reload).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/server-load}"
players="${PLAYERS:-1000000}"
bodies="${BODIES:-2000}"
duration="${DURATION:-20s}"
connections="${CONNECTIONS:-32}"
threads="${THREADS:-4}"
sync="${SYNC:-full}"
port="${PORT:-7599}"

if ! command -v wrk >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends wrk
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAIVOR_BUILD_TESTS=OFF -DMAIVOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target maivor-server maivor-cli >/dev/null

work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "preparing $bodies bodies"
mkdir -p "$work/bodies"
for ((n = 0; n < bodies; n++)); do
    device="seed-$(( (n * 7919) % players ))"
    if (( n % 2 == 0 )); then score=$((10000000 + n)); else score=$((n % 1000)); fi
    args_type='"$type":"Ostrane.Messages.RpcArgument[], Ostrane"'
    arg='"$type":"Ostrane.Messages.RpcArgument, Ostrane"'
    friends='{"$type":"System.String[], mscorlib","$values":[]}'
    call='"$type":"Ostrane.Messages.RpcCall, Ostrane"'
    printf '%s' "{\"\$type\":\"Ostrane.Messages.RpcMessage, Ostrane\",\"DeviceId\":\"$device\",\"BundleVersion\":\"1.4.0\",\"DevicePlatform\":1,
\"RpcCalls\":{\"\$type\":\"System.Collections.Generic.List\`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib\",\"\$values\":[
{$call,\"ID\":\"a-$n\",\"FunctionName\":\"SetMyScore\",\"Args\":{$args_type,\"\$values\":[{$arg,\"RawArg\":$score,\"TypeName\":\"System.Int64\"},{$arg,\"RawArg\":0,\"TypeName\":\"System.Int32\"}]}},
{$call,\"ID\":\"b-$n\",\"FunctionName\":\"GetMyLeaderboardData\",\"Args\":{$args_type,\"\$values\":[{$arg,\"RawArg\":0,\"TypeName\":\"Ostrane.LeaderboardType\"},{$arg,\"RawArg\":$friends,\"TypeName\":\"System.String[]\"},{$arg,\"RawArg\":0,\"TypeName\":\"System.Int32\"},{$arg,\"RawArg\":$score,\"TypeName\":\"System.Int64\"}]}},
{$call,\"ID\":\"c-$n\",\"FunctionName\":\"GetMaxLeaderboardPlace\",\"Args\":{$args_type,\"\$values\":[{$arg,\"RawArg\":0,\"TypeName\":\"Ostrane.LeaderboardType\"},{$arg,\"RawArg\":$friends,\"TypeName\":\"System.String[]\"},{$arg,\"RawArg\":0,\"TypeName\":\"System.Int32\"}]}}]},
\"CurrentTimeUtc\":\"2026-12-23T12:00:00.0000000Z\",\"CurrentLocalTime\":\"2026-12-23T12:00:00.0000000\"}" \
        | "$build/tools/maivor-cli" rpc encode > "$work/bodies/body-$n.bin"
done

cat > "$work/post.lua" <<'LUA'
local bodies = {}
local next = 0
function init(args)
    for i = 0, tonumber(args[2]) - 1 do
        local file = assert(io.open(args[1] .. "/body-" .. i .. ".bin", "rb"))
        bodies[#bodies + 1] = file:read("*a")
        file:close()
    end
    next = math.random(#bodies) - 1
end
function request()
    next = next % #bodies + 1
    return wrk.format("POST", "/", {["Content-Type"] = "application/octet-stream"}, bodies[next])
end
LUA

echo "starting maivor-server with $players generated players (sync $sync)"
started=$(date +%s.%N)
"$build/server/maivor-server" --db "$work/load.sqlite" --port "$port" --sync "$sync" --seed-players "$players" \
    2> "$work/server.log" &
server_pid=$!
until grep -q "listening on" "$work/server.log"; do
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; exit 1; }
    sleep 0.2
done
echo "ready after $(echo "$(date +%s.%N) - $started" | bc) s (seeding and the rank index): $(grep 'players on the all-time board' "$work/server.log" | sed 's/.*: //')"

wrk -t"$threads" -c"$connections" -d"$duration" --latency -s "$work/post.lua" "http://127.0.0.1:$port/" -- "$work/bodies" "$bodies"
echo "server log: $(grep -c 'answered in' "$work/server.log") answered, $(grep -c 'refused' "$work/server.log") refused"

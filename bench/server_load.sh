#!/usr/bin/env bash
# Messages per second and answer times (p50, p99) of maivor-server on loopback with 1,000,000 stored
# players, beside a redis-server doing the equivalent sorted-set work (ZADD GT + ZREVRANK + ZCARD per
# message, pipelined) on the same connections, for two workloads, in one run. Not run by the tests.
#
#   bash bench/server_load.sh     # PLAYERS, SECONDS_PER_RUN, CONNECTIONS, BUILD (programs built there)
#   PERF=server.perf bash bench/server_load.sh    # also records a call-graph profile of maivor-server
#                                                 # while it serves (perf report -i server.perf)
#   WORKLOADS="writes" bash bench/server_load.sh  # only these workloads (default: mixed writes)
#
# Workloads (bench/server_load.cpp sends them): "mixed", the leaderboard viewer's message (SetMyScore,
# GetMyLeaderboardData, GetMaxLeaderboardPlace) of a stored player, half of them a new best and half a
# lower score; "writes", every message a new best, of a stored player or of a new one in turn.
# Durability per write on both sides: maivor-server with --sync full (a commit waits for the disk; one
# sync covers every message waiting), redis-server with appendonly and appendfsync always.
# A third run has maivor-server keep its boards in a redis-server of its own (--store, appendfsync
# always); STORE_RUN=0 leaves it out.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/server-load}"
players="${PLAYERS:-1000000}"
seconds="${SECONDS_PER_RUN:-20}"
connections="${CONNECTIONS:-32}"
port="${PORT:-7599}"
redis_port="${REDIS_PORT:-7598}"
store_run="${STORE_RUN:-1}"
store_port="${STORE_PORT:-7597}"
store_redis_port="${STORE_REDIS_PORT:-7596}"

command -v redis-server >/dev/null || { echo "redis-server is missing: bash scripts/install-deps.sh" >&2; exit 1; }
if [ -z "${BUILD:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAIVOR_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target maivor-server maivor-server-load >/dev/null
fi
load="$build/bench/maivor-server-load"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

echo "maivor-server: seeding $players players"
"$build/server/maivor-server" --db "$work/load.sqlite" --port "$port" --sync full --seed-players "$players" \
    --message-rate 0 --new-player-rate 0 2> "$work/server.log" &
pids+=($!)
until grep -q "listening on" "$work/server.log"; do
    kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/server.log"; exit 1; }
    sleep 0.2
done

echo "redis-server: seeding $players players"
redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work" --appendonly yes --appendfsync always \
    --save "" > "$work/redis.log" 2>&1 &
pids+=($!)
until redis-cli -p "$redis_port" ping >/dev/null 2>&1; do sleep 0.2; done
"$load" redis-seed "$redis_port" "$players"

if [ "$store_run" = 1 ]; then
    echo "maivor-server on the Redis store: seeding $players players"
    redis-server --port "$store_redis_port" --bind 127.0.0.1 --dir "$work" --appendonly yes \
        --appendfilename store.aof --appendfsync always --save "" > "$work/store-redis.log" 2>&1 &
    pids+=($!)
    until redis-cli -p "$store_redis_port" ping >/dev/null 2>&1; do sleep 0.2; done
    "$build/server/maivor-server" --store "redis://127.0.0.1:$store_redis_port" --port "$store_port" \
        --seed-players "$players" --message-rate 0 --new-player-rate 0 2> "$work/store-server.log" &
    pids+=($!)
    until grep -q "listening on" "$work/store-server.log"; do
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/store-server.log"; exit 1; }
        sleep 0.2
    done
fi

# The seeding's writes reach the disk before any run, so no run pays for them in its syncs.
sync
workloads="${WORKLOADS:-mixed writes}"
if [ -n "${PERF:-}" ]; then
    perf record -g -o "$PERF" -p "${pids[0]}" >/dev/null 2>&1 &
    pids+=($!)
fi
declare -A rate
for workload in $workloads; do
    if [ "$store_run" = 1 ]; then
        line=$("$load" maivor "$store_port" "$connections" "$seconds" "$players" "$workload")
        echo "$line (Redis store)"
        rate[store-$workload]=$(echo "$line" | awk '{print $3}')
    fi
    line=$("$load" maivor "$port" "$connections" "$seconds" "$players" "$workload")
    echo "$line"
    rate[maivor-$workload]=$(echo "$line" | awk '{print $3}')
    line=$("$load" redis "$redis_port" "$connections" "$seconds" "$players" "$workload")
    echo "$line"
    rate[redis-$workload]=$(echo "$line" | awk '{print $3}')
done
for workload in $workloads; do
    echo "$workload: maivor-server / redis-server = $(echo "scale=2; ${rate[maivor-$workload]} / ${rate[redis-$workload]}" | bc)"
    [ "$store_run" = 1 ] && echo "$workload: maivor-server on the Redis store / redis-server = $(echo "scale=2; ${rate[store-$workload]} / ${rate[redis-$workload]}" | bc)"
done
echo "server log: $(grep -c 'answered in' "$work/server.log") answered, $(grep -c 'refused' "$work/server.log") refused"

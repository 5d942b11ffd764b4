// Load for bench/server_load.sh: CONNECTIONS clients send the leaderboard viewer's message (SetMyScore,
// GetMyLeaderboardData, GetMaxLeaderboardPlace) as fast as they are answered, and the program prints
// messages per second and the 50th and 99th percentile of the answer time. Against redis-server it does
// the equivalent sorted-set work per message instead (ZADD GT, ZREVRANK, ZCARD, pipelined). The bodies
// for maivor-server are encoded before the clock starts, so neither side's load costs more than
// sending its requests and reading the answers.
//
//   maivor-server-load maivor PORT CONNECTIONS SECONDS PLAYERS mixed|writes [--settings FILE ...]
//   maivor-server-load redis  PORT CONNECTIONS SECONDS PLAYERS mixed|writes
//   maivor-server-load redis-seed PORT PLAYERS
//
// Workloads: "writes" makes every message a new best, of a stored player or of a new one (every other
// message); "mixed" makes half the messages a new best of a stored player and half a lower score (the
// viewer re-sends the best on every reload). Stored players are "seed-<n>" for n below PLAYERS.
#include <hiredis.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/utility/any_value.h"
#include "framework/utility/json_type.h"
#include "shared/leaderboard_type.h"
#include "shared/rpc_message.h"
#include "shared/rpc_message_utility.h"
#include "shared/wire_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using Denovra::Utility::AnyValue;
using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;

// Scores of stored players are below 10,000,000. A new best is above them and grows with every message
// of its connection; connections run at about the same pace, so a score is also above the scores other
// connections sent before it.
constexpr std::int64_t FirstBest = 20'000'000;

struct Sent {
    std::string Device;
    std::int64_t Score;
};

Sent NextMessage(bool writes, std::mt19937_64& random, std::int64_t players, int connection, int connections,
                 std::int64_t& counter) {
    ++counter;
    const bool newBest = writes || counter % 2 == 0;
    const bool newPlayer = writes && counter % 2 == 0;
    Sent sent;
    sent.Device = newPlayer ? "load-" + std::to_string(connection) + "-" + std::to_string(counter)
                            : "seed-" + std::to_string(random() % static_cast<std::uint64_t>(players));
    sent.Score =
        newBest ? FirstBest + counter * connections + connection : static_cast<std::int64_t>(random() % 1000);
    return sent;
}

std::vector<std::uint8_t> Body(const Sent& sent) {
    RpcMessage message;
    message.DeviceId = sent.Device;
    message.BundleVersion = "1.4.0";
    message.DevicePlatform = RpcMessage::Platform::Android;
    const auto board = AnyValue::From(Ostrane::LeaderboardType::AllTime);
    const auto friends = AnyValue::From(Denovra::Utility::Array<std::string>{});
    const auto level = AnyValue::From(std::int32_t{0});
    using Args = std::vector<AnyValue>;
    message.RpcCalls.push_back(RpcCall("SetMyScore", std::nullopt, Args{AnyValue::From(sent.Score), level}));
    message.RpcCalls.push_back(RpcCall("GetMyLeaderboardData", std::nullopt,
                                       Args{board, friends, level, AnyValue::From(sent.Score)}));
    message.RpcCalls.push_back(RpcCall("GetMaxLeaderboardPlace", std::nullopt, Args{board, friends, level}));
    return Denovra::Utility::RpcMessageUtility::Serialize(message);
}

struct Totals {
    std::vector<double> Millis;
    std::int64_t Failed = 0;
};

void Report(const char* server, const char* workload, double seconds, std::vector<Totals>& perConnection) {
    std::vector<double> all;
    std::int64_t failed = 0;
    for (auto& totals : perConnection) {
        all.insert(all.end(), totals.Millis.begin(), totals.Millis.end());
        failed += totals.Failed;
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))];
    };
    std::printf("%-13s %-6s %9.0f messages/s  p50 %6.2f ms  p99 %6.2f ms  (%zu answered, %lld failed)\n",
                server, workload, static_cast<double>(all.size()) / seconds, at(0.50), at(0.99), all.size(),
                static_cast<long long>(failed));
}

// The bodies of one connection's messages, made before the clock starts: encoding a body costs the load
// generator far more than formatting the equivalent Redis commands, and it must not take processor time
// from the server being measured. A connection that sends all of them makes the rest as it goes.
struct Bodies {
    std::string Bytes;              // the bodies one after another
    std::vector<std::size_t> Ends;  // where each ends in Bytes
};

// Enough bodies for this many messages per second and connection (well above what either server
// answers on one machine), so a run normally never makes one while measured.
constexpr double PrebuiltPerSecond = 1200;

template <class Work>
void RunLoad(int connections, double seconds, Work work, std::vector<Totals>& totals) {
    totals.assign(static_cast<std::size_t>(connections), {});
    for (auto& each : totals) each.Millis.reserve(static_cast<std::size_t>(seconds * PrebuiltPerSecond));
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] { work(c, end, totals[static_cast<std::size_t>(c)]); });
    for (auto& thread : threads) thread.join();
}

double Millis(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

redisContext* ConnectRedis(int port) {
    redisContext* redis = redisConnect("127.0.0.1", port);
    if (redis == nullptr || redis->err) {
        std::fprintf(stderr, "cannot reach redis-server on port %d\n", port);
        std::exit(1);
    }
    return redis;
}

}  // namespace

int main(int argc, char** argv) {
    Ostrane::WireKeyOptions keyOptions;
    Base::OptionTable table(
        "usage: maivor-server-load maivor|redis PORT CONNECTIONS SECONDS PLAYERS mixed|writes\n"
        "       maivor-server-load redis-seed PORT PLAYERS\n");
    table.AcceptOperands(true);
    table.Add(Ostrane::WireKeyOptionGroup(keyOptions));
    const Base::Result<Base::CommandLine> line = table.Parse(argc, argv);
    if (!line) {
        std::fprintf(stderr, "error: %s\n", line.Error().c_str());
        return 2;
    }
    if (line->HelpAsked) {
        std::fputs(table.Help().c_str(), stdout);
        return 0;
    }
    const std::vector<std::string>& args = line->Operands;
    const Base::Result<Ostrane::WireKeys> keys = Ostrane::ResolveWireKeys(keyOptions);
    if (args.size() == 3 && args[0] == "redis-seed") {
        redisContext* redis = ConnectRedis(std::stoi(args[1]));
        const std::int64_t players = std::stoll(args[2]);
        std::mt19937_64 random(20261223);
        for (std::int64_t n = 0; n < players; n += 1000) {
            const std::int64_t last = std::min(players, n + 1000);
            for (std::int64_t k = n; k < last; ++k)
                redisAppendCommand(redis, "ZADD board %lld seed-%lld",
                                   static_cast<long long>(random() % 10'000'000), static_cast<long long>(k));
            for (std::int64_t k = n; k < last; ++k) {
                void* reply = nullptr;
                if (redisGetReply(redis, &reply) != REDIS_OK) return 1;
                freeReplyObject(reply);
            }
        }
        redisFree(redis);
        return 0;
    }
    if (args.size() != 6 || (args[0] != "maivor" && args[0] != "redis") ||
        (args[5] != "mixed" && args[5] != "writes")) {
        std::fputs(
            "usage: maivor-server-load maivor|redis PORT CONNECTIONS SECONDS PLAYERS mixed|writes\n"
            "       maivor-server-load redis-seed PORT PLAYERS\n",
            stderr);
        return 2;
    }
    if (!keys) {
        std::fprintf(stderr, "error: %s\n", keys.Error().c_str());
        return 2;
    }
    Denovra::Utility::RpcMessageUtility::SetKeys(*keys);
    const int port = std::stoi(args[1]);
    const int connections = std::stoi(args[2]);
    const double seconds = std::stod(args[3]);
    const std::int64_t players = std::stoll(args[4]);
    const bool writes = args[5] == "writes";

    std::vector<Totals> totals;
    if (args[0] == "maivor") {
        std::vector<Bodies> bodies(static_cast<std::size_t>(connections));
        std::vector<std::mt19937_64> randoms;
        std::vector<std::int64_t> counters;
        for (int c = 0; c < connections; ++c) {
            randoms.emplace_back(static_cast<std::uint64_t>(c) + 1);
            counters.push_back(c);
        }
        {
            const auto prebuilt = static_cast<std::size_t>(seconds * PrebuiltPerSecond);
            std::vector<std::thread> makers;
            for (int c = 0; c < connections; ++c)
                makers.emplace_back([&, c] {
                    Bodies& mine = bodies[static_cast<std::size_t>(c)];
                    for (std::size_t i = 0; i < prebuilt; ++i) {
                        const auto body =
                            Body(NextMessage(writes, randoms[static_cast<std::size_t>(c)], players, c,
                                             connections, counters[static_cast<std::size_t>(c)]));
                        mine.Bytes.append(body.begin(), body.end());
                        mine.Ends.push_back(mine.Bytes.size());
                    }
                });
            for (auto& maker : makers) maker.join();
        }
        std::atomic<std::int64_t> madeWhileMeasured{0};
        RunLoad(
            connections, seconds,
            [&](int c, Clock::time_point end, Totals& out) {
                httplib::Client http("127.0.0.1", port);
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);
                const Bodies& mine = bodies[static_cast<std::size_t>(c)];
                std::size_t next = 0;
                std::vector<std::uint8_t> made;
                while (Clock::now() < end) {
                    const char* body = nullptr;
                    std::size_t size = 0;
                    if (next < mine.Ends.size()) {
                        const std::size_t begin = next == 0 ? 0 : mine.Ends[next - 1];
                        body = mine.Bytes.data() + begin;
                        size = mine.Ends[next] - begin;
                        ++next;
                    } else {
                        made = Body(NextMessage(writes, randoms[static_cast<std::size_t>(c)], players, c,
                                                connections, counters[static_cast<std::size_t>(c)]));
                        madeWhileMeasured.fetch_add(1, std::memory_order_relaxed);
                        body = reinterpret_cast<const char*>(made.data());
                        size = made.size();
                    }
                    const auto started = Clock::now();
                    const auto response = http.Post("/", body, size, "application/octet-stream");
                    if (response && response->status == 200)
                        out.Millis.push_back(Millis(started));
                    else
                        ++out.Failed;
                }
            },
            totals);
        Report("maivor-server", args[5].c_str(), seconds, totals);
        if (madeWhileMeasured > 0)
            std::fprintf(stderr, "maivor-server-load: %lld bodies were made while measured\n",
                         static_cast<long long>(madeWhileMeasured.load()));
        return 0;
    }
    RunLoad(
        connections, seconds,
        [&](int c, Clock::time_point end, Totals& out) {
            redisContext* redis = ConnectRedis(port);
            std::mt19937_64 random(static_cast<std::uint64_t>(c) + 1);
            std::int64_t counter = c;
            while (Clock::now() < end) {
                const Sent sent = NextMessage(writes, random, players, c, connections, counter);
                const auto started = Clock::now();
                const long long score = sent.Score;
                redisAppendCommand(redis, "ZADD board GT %lld %s", score, sent.Device.c_str());
                redisAppendCommand(redis, "ZREVRANK board %s", sent.Device.c_str());
                redisAppendCommand(redis, "ZCARD board");
                bool ok = true;
                for (int i = 0; i < 3; ++i) {
                    void* reply = nullptr;
                    if (redisGetReply(redis, &reply) != REDIS_OK) ok = false;
                    if (reply && static_cast<redisReply*>(reply)->type == REDIS_REPLY_ERROR) ok = false;
                    freeReplyObject(reply);
                }
                if (ok)
                    out.Millis.push_back(Millis(started));
                else
                    ++out.Failed;
            }
            redisFree(redis);
        },
        totals);
    Report("redis-server", args[5].c_str(), seconds, totals);
    return 0;
}

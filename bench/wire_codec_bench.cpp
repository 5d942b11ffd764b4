// Encoding and decoding a typical leaderboard message: the viewer's three calls on the way out, and
// an answer with a chunk of 100 rows, the caller's row and the place count on the way back.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"
#include "shared/rpc_message_utility.h"

namespace {

using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;
using Denovra::Utility::RpcMessageUtility;
using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;
using Ostrane::Messages::RpcArgument;
using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;

// Both directions use this one pair; a body has to be read with the keys it was written with.
const Ostrane::WireKeys Keys{"BENCHPASSPHRASE0123456789ABCD", "0123abcd-4567-89ef-0123-456789abcdef"};

RpcMessage Request() {
    RpcMessage message;
    message.DeviceId = "3f2a9c1e-7d44-4b1a-9a63-2c0e5b7d9f10";
    message.GoogleId = "g-1234567890";
    message.BundleVersion = "1.4.0";
    message.DevicePlatform = RpcMessage::Platform::Android;
    // One wrapped list serves both leaderboard calls below.
    const auto friends = AnyValue::From(Array<std::string>{"g-1", "g-2", "g-3", "g-4", "g-5"});
    // The integer types are spelled out because AnyValue::From() takes its type from the argument,
    // and a bare literal would be an int whatever the call expects.
    message.RpcCalls = {
        RpcCall("SetMyScore", std::nullopt,
                std::vector{AnyValue::From(std::int64_t{123456}), AnyValue::From(std::int32_t{0})}),
        RpcCall("GetMyLeaderboardData", std::nullopt,
                std::vector{AnyValue::From(LeaderboardType::AllTime), friends,
                            AnyValue::From(std::int32_t{0}), AnyValue::From(std::int64_t{123456})}),
        RpcCall(
            "GetMaxLeaderboardPlace", std::nullopt,
            std::vector{AnyValue::From(LeaderboardType::AllTime), friends, AnyValue::From(std::int32_t{0})}),
    };
    return message;
}

RpcMessage Answer() {
    RpcMessage message;
    Array<LeaderboardPlayerData> rows;
    // Row 0 has id 1000, score 9,000,000 and place 201; row 99 has id 1099, score 8,996,337 and
    // place 300. No two rows are equal, so the body is not one row repeated.
    for (int i = 0; i < 100; ++i)
        rows.push_back({std::to_string(1000 + i), 9'000'000 - i * 37, 201 + i, 201 + i, "", 1000 + i});
    message.RpcResponses = {{"a", RpcArgument::Of(rows)},
                            {"b", RpcArgument::Of(LeaderboardPlayerData{"1", 123456, 250, 250, "", 1})},
                            {"c", RpcArgument::Of(std::int32_t{1'000'000})}};
    return message;
}

// The caller builds the message once, so only Serialize() is measured. The size is kept outside
// the lambda to outlive the loop, and it is the last body's size that is reported.
void Encode(benchmark::State& state, const RpcMessage& message) {
    std::size_t bytes = 0;
    Bench::RunFramesCountingAllocations(state, [&] {
        const auto body = RpcMessageUtility::Serialize(message, Keys);
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    });
    state.counters["body_bytes"] = static_cast<double>(bytes);
}

void Decode(benchmark::State& state, const RpcMessage& message) {
    // Encoded once before the loop, so its time and allocations stay out of the decoding result.
    const auto body = RpcMessageUtility::Serialize(message, Keys);
    bool failed = false;
    Bench::RunFramesCountingAllocations(state, [&] {
        auto read = RpcMessageUtility::Deserialize(body, Keys);
        // There are two layers to test, the result of the read and the message inside it; the code
        // below dereferences both.
        if (!read || !*read) {
            // The lambda can only end its own frame, so it leaves a flag, and the run is marked as
            // an error after the loop.
            failed = true;
            return;
        }
        // The receiver converts the results, as the client does.
        for (const auto& response : (*read)->RpcResponses) benchmark::DoNotOptimize(&response.Result->Arg());
        // A request carries only calls and an answer only responses, so one of these two loops is
        // empty for each message.
        for (const auto& call : (*read)->RpcCalls)
            for (const auto& arg : call.Args) benchmark::DoNotOptimize(&arg.Arg());
    });
    if (failed) state.SkipWithError("the body did not decode");
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void BM_EncodeRequest(benchmark::State& state) {
    // The temporary message lives until Encode() returns, so passing it by reference is enough.
    Encode(state, Request());
}
void BM_DecodeRequest(benchmark::State& state) {
    Decode(state, Request());
}
void BM_EncodeAnswerWith100Rows(benchmark::State& state) {
    Encode(state, Answer());
}
void BM_DecodeAnswerWith100Rows(benchmark::State& state) {
    Decode(state, Answer());
}

BENCHMARK(BM_EncodeRequest);
BENCHMARK(BM_DecodeRequest);
BENCHMARK(BM_EncodeAnswerWith100Rows);
BENCHMARK(BM_DecodeAnswerWith100Rows);

}  // namespace

BENCHMARK_MAIN();

/*
 * Checks the encode and decode actions of the rpc command. Encoding turns message JSON into a gzip
 * stream, scrambled with a key stream made from the pass phrase and the scramble key; decoding
 * goes the other way and prints JSON. A helper here computes the key stream itself, so the tests
 * can look inside an encoded body and also build one from a binary reference message. Bad input
 * must give status 2, no output and a single error line without the pass phrase in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/utils.h"
#include "tests/support/run_program.h"

namespace {

const std::string Cli = MAIVOR_CLI;
// The 29 characters are the length that encode insists on. In UTF-16 they make the 58 bytes after
// which the phrase repeats in the key stream.
const std::string Phrase = "TESTPASSPHRASE0123456789ABCDE";
const std::string Key = "0123abcd-4567-89ef-0123-456789abcdef";

// The defaults form a working pair, so a test can replace the phrase or the key alone and know
// which one causes the failure.
std::vector<std::string> Rpc(const std::string& action, const std::string& phrase = Phrase,
                             const std::string& key = Key) {
    return {Cli, "rpc", action, "--pass-phrase", phrase, "--scramble-key", key};
}

const std::string MessageText = R"({
  "$type": "Ostrane.Messages.RpcMessage, Ostrane",
  "DeviceId": "device-1",
  "DevicePlatform": 1,
  "RpcCalls": {"$type": "System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib", "$values": [
    {"$type": "Ostrane.Messages.RpcCall, Ostrane", "ID": "11111111-2222-3333-4444-555555555555", "FunctionName": "SetMyScore",
     "Args": {"$type": "Ostrane.Messages.RpcArgument[], Ostrane", "$values": [
       {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": 1234, "TypeName": "System.Int64"},
       {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": 0, "TypeName": "System.Int32"}]}}]},
  "CurrentTimeUtc": "2021-03-04T05:06:07.1234567Z"
})";

// The key stream written out: each UTF-16 byte of the key XORed with the pass phrase's at i mod 58.
std::string Unscramble(std::string body) {
    std::vector<unsigned char> stream;
    // The key's 36 characters make 72 bytes, after which the stream repeats. Odd bytes are the
    // zero high halves of ASCII characters, so they leave the body unchanged. At i = 0 the key's 0
    // (0x30) and the phrase's T (0x54) give 0x64; at i = 58 the phrase starts over while the key
    // has reached its character 29, counted from 0.
    for (std::size_t i = 0; i < 72; ++i) {
        const unsigned char keyByte = i % 2 ? 0 : static_cast<unsigned char>(Key[i / 2]);
        const std::size_t s = i % 58;
        const unsigned char saltByte = s % 2 ? 0 : static_cast<unsigned char>(Phrase[s / 2]);
        stream.push_back(keyByte ^ saltByte);
    }
    for (std::size_t j = 0; j < body.size(); ++j) body[j] = static_cast<char>(body[j] ^ stream[j % 72]);
    return body;
}

TEST(CliRpcTest, EncodeThenDecodeGivesTheMessageBack) {
    const ProgramRun encoded = RunProgram(Rpc("encode"), MessageText);
    ASSERT_EQ(encoded.Status, 0) << encoded.Err;
    // Under the scramble lies one gzip stream (magic bytes, deflate).
    const std::string gzip = Unscramble(encoded.Out);
    // A gzip header takes ten bytes, so a useful stream is longer, and the three index reads below
    // stay in range.
    ASSERT_GT(gzip.size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>(gzip[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(gzip[1]), 0x8B);
    EXPECT_EQ(gzip[2], 8);

    const ProgramRun decoded = RunProgram(Rpc("decode"), encoded.Out);
    ASSERT_EQ(decoded.Status, 0) << decoded.Err;
    EXPECT_NE(decoded.Out.find(R"("FunctionName": "SetMyScore")"), std::string::npos) << decoded.Out;
    EXPECT_NE(decoded.Out.find(R"("RawArg": 1234)"), std::string::npos);
    // The seven fractional digits must survive the trip; cutting the time to milliseconds would
    // lose the final 4567.
    EXPECT_NE(decoded.Out.find(R"("CurrentTimeUtc": "2021-03-04T05:06:07.1234567Z")"), std::string::npos);
    // The decoded text encodes to a body that decodes to the same text.
    const ProgramRun again = RunProgram(Rpc("decode"), RunProgram(Rpc("encode"), decoded.Out).Out);
    EXPECT_EQ(again.Out, decoded.Out);
}

TEST(CliRpcTest, DecodeReadsABodyInTheBinaryObjectStream) {
    std::ifstream file(std::string(MAIVOR_SOURCE_DIR) + "/tests/reference/nrbf-rpcmessage.bin",
                       std::ios::binary);
    // Stream buffer iterators copy the raw bytes, whitespace included. A file that cannot be
    // opened gives an empty vector, which the next check catches.
    const std::vector<std::uint8_t> stream{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(stream.empty());
    // Compression comes before the scramble, because decode removes the scramble first and then
    // unpacks the gzip stream.
    const std::vector<std::uint8_t> gzip = Ostrane::Utils::CompressGzip(stream);
    const std::string body =
        Unscramble(std::string(gzip.begin(), gzip.end()));  // the scramble is its own inverse

    const ProgramRun decoded = RunProgram(Rpc("decode"), body);
    ASSERT_EQ(decoded.Status, 0) << decoded.Err;
    EXPECT_TRUE(decoded.Err.empty()) << decoded.Err;
    EXPECT_NE(decoded.Out.find(R"("FunctionName": "GetLeaderboardSlice")"), std::string::npos) << decoded.Out;
    EXPECT_NE(decoded.Out.find(R"("BundleVersion": "1.4.0")"), std::string::npos) << decoded.Out;
}

TEST(CliRpcTest, BadInputGivesOneLineAndStatusTwo) {
    // A correctly encoded body for the wrong-phrase case, so that the phrase is its sole fault.
    const std::string body = RunProgram(Rpc("encode"), MessageText).Out;
    struct Case {
        std::vector<std::string> Args;
        std::string Input;
        std::string Says;
    };
    // The other phrase also has 29 characters, so the length rule does not stop it. Its first
    // stream byte is 0x7F instead of 0x64, which turns the leading gzip byte 0x1F into 0x04, and
    // the body cannot be read.
    const std::vector<Case> cases = {
        {Rpc("decode"), "", "Trying to deserialize message with zero length"},
        {Rpc("decode"), "not a body", "the body cannot be read"},
        {Rpc("decode", "OTHERPASSPHRASE0123456789ABCD"), body, "the body cannot be read"},
        {Rpc("encode"), "not json", "Json error in RpcMessageUtility: "},
        {Rpc("encode"), R"({"$type": "System.IO.FileInfo, mscorlib"})", "Json error in RpcMessageUtility: "},
        {Rpc("encode", "short"), MessageText, "29 characters"},
        {Rpc("encode", Phrase, "not-a-guid"), MessageText, "GUID"},
        {{Cli, "rpc", "send"}, "", "unknown rpc action 'send'"},
        {{Cli, "rpc"}, "", "usage: maivor-cli rpc"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = RunProgram(c.Args, c.Input);
        EXPECT_EQ(result.Status, 2) << c.Says;
        EXPECT_TRUE(result.Out.empty()) << c.Says;
        const auto lines = Lines(result.Err);
        ASSERT_EQ(lines.size(), 1u) << result.Err;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.Says), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find(Phrase), std::string::npos);
    }
}

}  // namespace

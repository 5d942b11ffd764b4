// maivor-cli rpc decode|encode: a wire body on standard input to the message's JSON text, and back.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/utility/json_serializer.h"
#include "shared/rpc_message_utility.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

namespace {

constexpr std::size_t MaxInflatedBytes = 64u << 20;

std::string ReadStandardInput() {
    std::cin >> std::noskipws;
    return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

// Collects what the codec and the JSON reader would log, so a fault becomes the command's one error line.
class Faults {
  public:
    Faults() {
        Denovra::Utility::JsonSerializer::SetErrorSink([this](std::string_view line) { Add(line); });
        Denovra::Utility::RpcMessageUtility::SetErrorSink([this](std::string_view line) { Add(line); });
    }
    ~Faults() {
        Denovra::Utility::JsonSerializer::SetErrorSink(nullptr);
        Denovra::Utility::RpcMessageUtility::SetErrorSink(nullptr);
    }
    void ThrowIfAny() const {
        if (!_first.empty()) throw UsageError(_first);
    }

  private:
    void Add(std::string_view line) {
        if (_first.empty()) _first = std::string(line);
    }
    std::string _first;
};

int Decode(const Ostrane::WireKeys& keys) {
    const std::string input = ReadStandardInput();
    const Faults faults;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    const auto read = Denovra::Utility::RpcMessageUtility::Deserialize(std::span(bytes, input.size()), keys,
                                                                       MaxInflatedBytes);
    // A body in the binary object stream is first tried as JSON, which logs its fault before the codec
    // falls back: what was logged only matters when no message came out.
    if (!read) throw UsageError("the body cannot be read: " + read.Error());
    if (!*read) {
        faults.ThrowIfAny();
        throw UsageError("the body holds no message");
    }
    std::cout << Denovra::Utility::JsonSerializer::Instance().SerializeText(**read) << "\n";
    return 0;
}

int Encode(const Ostrane::WireKeys& keys) {
    const std::string input = ReadStandardInput();
    const Faults faults;
    Ostrane::Messages::RegisterWireTypes();
    const auto read =
        Denovra::Utility::JsonSerializer::Instance().DeserializeText<Ostrane::Messages::RpcMessage>(input);
    faults.ThrowIfAny();
    if (!read || !*read) throw UsageError("the text holds no message (null)");
    const std::vector<std::uint8_t> body = Denovra::Utility::RpcMessageUtility::Serialize(**read, keys);
    faults.ThrowIfAny();
    std::fwrite(body.data(), 1, body.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int RpcCommand(const Args& args, const Options& options) {
    const Base::Result<Ostrane::WireKeys> keys = Ostrane::ResolveWireKeys(options.Keys);
    if (!keys) throw UsageError(keys.Error());
    if (args.size() != 1)
        throw UsageError(
            "usage: maivor-cli rpc decode|encode [--pass-phrase P] [--scramble-key K] [--settings FILE]");
    if (args[0] == "decode") return Decode(*keys);
    if (args[0] == "encode") return Encode(*keys);
    throw UsageError("unknown rpc action '" + args[0] + "' (decode or encode)");
}

}  // namespace Maivor::Cli

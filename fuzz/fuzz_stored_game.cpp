// The readers of what the game keeps on the device: a stored entry revealed with the pass phrase, the
// JSON text of each stored type, and the saved game's action log (Base64 in a JSON text, or raw).
//
// The first byte chooses what the rest is:
//   0      the action log's bytes;
//   1      a stored entry's text, revealed under a fixed key;
//   other  a revealed entry's JSON text, read as every stored type; a text holds the saved game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/game_action.h"
#include "core/records/game_statistics.h"
#include "framework/storage/prefs_obfuscation.h"
#include "framework/utility/base64.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/time_span.h"
#include "shared/rpc_call.h"
#include "shared/rpc_message.h"

namespace {

using Denovra::Utility::JsonSerializer;

void ReadActionLog(const std::vector<std::uint8_t>& bytes) {
    try {
        for (const auto& action : Maivor::Core::GameActionSerializer::Deserialize(bytes))
            (void)action->ToString();
    } catch (const std::runtime_error&) {
        // A damaged log is refused with its reason; the game then starts anew.
    }
}

void ReadStoredJson(std::string_view text) {
    const JsonSerializer& json = JsonSerializer::Instance();
    if (const auto saved = json.DeserializeText<std::string>(text); saved && *saved)
        if (const auto bytes = Denovra::Utility::FromBase64(**saved)) ReadActionLog(*bytes);
    (void)json.DeserializeText<int>(text);
    (void)json.DeserializeText<bool>(text);
    (void)json.DeserializeText<Denovra::Utility::TimeSpan>(text);
    (void)json.DeserializeText<std::vector<Maivor::Core::GameStatistics::GameInfo>>(text);
    (void)json.DeserializeText<std::vector<Ostrane::Messages::RpcCall>>(text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    JsonSerializer::SetErrorSink([](std::string_view) {});
    Ostrane::Messages::RegisterWireTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0]) {
        case 0:
            ReadActionLog(std::vector<std::uint8_t>(data + 1, data + size));
            break;
        case 1: {
            static const Denovra::Utility::PrefsObfuscation obfuscation("FUZZ-PASS-PHRASE");
            (void)obfuscation.Reveal("Game.Actions", rest);
            break;
        }
        default:
            ReadStoredJson(rest);
            break;
    }
    return 0;
}

/*
 * Builds remote calls, renders them as short text, and makes their ids. The constructor stamps a
 * new id and moves each given value into an argument, keeping the order; ToString later prints the
 * start of that id. The id generator belongs to the thread, so calls can be made on several
 * threads without a lock.
 */
#include "shared/rpc_call.h"

#include <cstdint>
#include <random>

namespace Ostrane::Messages {

RpcCall::RpcCall(std::string funcName, std::optional<std::string> callbackFuncName,
                 std::optional<std::vector<Denovra::Utility::AnyValue>> args)
    : ID(NewId()), FunctionName(std::move(funcName)), CallbackFunctionName(std::move(callbackFuncName)) {
    if (args) {
        Args.reserve(args->size());
        for (auto& arg : *args) Args.emplace_back(std::move(arg));
    }
}

std::string RpcCall::ToString() const {
    std::string arguments;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (i > 0) arguments += ", ";
        arguments += Args[i].ToString();
    }
    // An id shorter than 8 characters is shown whole, and a missing one prints as null.
    const std::string id = ID ? ID->substr(0, 8) : "null";
    return "{ " + FunctionName.value_or("") + "(" + arguments + "); ID " + id + " }";
}

std::string RpcCall::NewId() {
    // Call ids only need to be unique; they are not drawn from the game's generator, whose draws are
    // part of the saved-game contract.
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t draw = generator();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(draw >> (8 * j));
    }
    // Byte 6 keeps its low four bits and takes the version mark, byte 8 keeps its low six and
    // takes the variant: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 15];
    }
    return text;
}

}  // namespace Ostrane::Messages

/*
 * Renders a response's result as text, leaving the place blank when it is missing, and reads the
 * pass phrase from the installed keys.
 */
#include "shared/rpc_message.h"

#include "shared/rpc_message_utility.h"

namespace Ostrane::Messages {

std::string RpcMessage::RpcResponse::ToString() const {
    return "{ Result: " + (Result ? Result->ToString() : std::string()) + " }";
}

std::string RpcMessage::EncryptionKey() {
    return Denovra::Utility::RpcMessageUtility::Keys().PassPhrase;
}

}  // namespace Ostrane::Messages

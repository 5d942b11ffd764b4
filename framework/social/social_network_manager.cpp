/*
 * Keeps the two networks in function-local statics and drives their start. Start runs StartUp as a
 * routine, which signs in to the internal network and, a frame and 0.1 seconds later, restores the
 * platform's state. GetUserIds then reads both to fill a message.
 */
#include "framework/social/social_network_manager.h"

#include "framework/social/client_profile.h"

namespace Denovra::SocialNetwork {

namespace {

std::unique_ptr<InternalSocialNetwork>& Internal() {
    static std::unique_ptr<InternalSocialNetwork> network;
    return network;
}

// Made tells "not made yet" from "set to none": after SetPlatformNetwork(nullptr) Network is null
// but Made is true, so PlatformOrNone returns null and does not build the default.
struct PlatformSlot {
    std::unique_ptr<ISocialNetwork> Network;
    bool Made = false;
};

PlatformSlot& Platform() {
    static PlatformSlot slot;
    return slot;
}

#if defined(MAIVOR_DEVELOPMENT) && MAIVOR_DEVELOPMENT
constexpr bool SimulateSignIn = true;
#else
constexpr bool SimulateSignIn = false;
#endif

ISocialNetwork* PlatformOrNone() {
    PlatformSlot& slot = Platform();
    if (!slot.Made) {
        slot.Network =
            std::make_unique<GooglePlayNetwork>(std::make_unique<DesktopGameService>(), SimulateSignIn);
        slot.Made = true;
    }
    return slot.Network.get();
}

}  // namespace

InternalSocialNetwork& SocialNetworkManager::GetInternalSocialNetwork() {
    if (!Internal()) Internal() = std::make_unique<InternalSocialNetwork>();
    return *Internal();
}

// Call this only when the platform network has not been set to none, since the pointer is
// dereferenced here.
ISocialNetwork& SocialNetworkManager::PlatformNetwork() {
    return *PlatformOrNone();
}

void SocialNetworkManager::SetPlatformNetwork(std::unique_ptr<ISocialNetwork> network) {
    Platform().Network = std::move(network);
    Platform().Made = true;
}

void SocialNetworkManager::ResetNetworks() {
    Internal().reset();
    Platform().Network.reset();
    // With Made false again the next use builds the default network, unlike after setting none.
    Platform().Made = false;
}

void SocialNetworkManager::Start() {
    StartRoutine(StartUp());
}

Engine::Routine SocialNetworkManager::StartUp() {
    GetInternalSocialNetwork().Login(false);
    co_await NextFrame();
    co_await Seconds(0.1f);
    if (ISocialNetwork* platform = PlatformOrNone()) platform->RestoreLoginState();
}

bool SocialNetworkManager::GetUserIds(Ostrane::Messages::RpcMessage& message) {
    message.BundleVersion = Denovra::Utility::ClientProfile::Current().BundleVersion;
    message.DevicePlatform = Ostrane::Messages::RpcMessage::Platform::Android;
    const ISocialPlayer* internal = GetInternalSocialNetwork().Player();
    // Every message carries the device's id, also one sent before the internal sign-in.
    message.DeviceId = internal && internal->SocialNetworkId() ? *internal->SocialNetworkId()
                                                               : InternalSocialNetwork::PlayerId();
    const ISocialNetwork* platform = PlatformOrNone();
    // Without a platform network there is no state to wait for, so the message may go at once.
    if (!platform) return true;
    if (const ISocialPlayer* player = platform->Player()) message.GoogleId = player->SocialNetworkId();
    return platform->StateRestored();
}

}  // namespace Denovra::SocialNetwork

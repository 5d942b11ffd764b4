/*
 * Gives the device a player of its own and signs it in without asking any service. Login builds
 * the player from PlayerId, and Logout drops the player but leaves the stored id in place for the
 * next Login.
 */
#include "framework/social/internal_social_network.h"

#include "framework/social/device_info.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace Denovra::SocialNetwork {

using Denovra::Utility::EncryptedPlayerPrefs;

std::string InternalSocialNetwork::PlayerId() {
    const std::optional<std::string> stored =
        EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(DeviceIDKey);
    // An empty stored text counts as no id, so it is replaced by the device's identifier below.
    if (stored && !stored->empty()) return *stored;
    const std::string id = Denovra::Utility::DeviceInfo::UniqueIdentifier();
    (void)EncryptedPlayerPrefs::SetObject(DeviceIDKey, id);
    return id;
}

bool InternalSocialNetwork::IsLoggedIn() const {
    return _player && _player->SocialNetworkId() && !_player->SocialNetworkId()->empty();
}

Engine::Promise<bool> InternalSocialNetwork::Login(bool) {
    _player = std::make_unique<InternalPlayer>(PlayerId(), "Player", std::nullopt);
    _stateRestored = true;
    return Engine::Promise<bool>::Resolved(true);
}

Engine::Promise<bool> InternalSocialNetwork::Logout() {
    _player.reset();
    return Engine::Promise<bool>::Resolved(true);
}

}  // namespace Denovra::SocialNetwork

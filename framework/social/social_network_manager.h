#pragma once
// The two identities behind the local player: the internal network (the device's own id) and the
// platform network. When it starts it signs in to the first and restores the sign-in state of the second;
// until that has settled, GetUserIds holds back every server message.
#include <memory>

#include "engine/runtime/component.h"
#include "framework/social/google_play_network.h"
#include "framework/social/internal_social_network.h"
#include "shared/rpc_message.h"

namespace Denovra::SocialNetwork {

class SocialNetworkManager final : public Engine::Component {
  public:
    static SocialNetworkManager* Instance() { return _instance; }
    // Made on first use.
    static InternalSocialNetwork& GetInternalSocialNetwork();
    // Made on first use: a GooglePlayNetwork over the desktop stand-in, signing in by simulation in
    // development builds.
    static ISocialNetwork& PlatformNetwork();
    // Replaces the platform network (the platform layer at start-up, tests); none drops it.
    static void SetPlatformNetwork(std::unique_ptr<ISocialNetwork> network);
    // Forgets both networks (tests).
    static void ResetNetworks();

    static bool AppPaused() { return _appPaused; }
    static bool AppHasFocus() { return _appHasFocus; }
    static void OnApplicationPause(bool paused) { _appPaused = paused; }
    static void OnApplicationFocus(bool focus) { _appHasFocus = focus; }

    // Fills the player fields of a message; true when it may go (the platform state is restored).
    static bool GetUserIds(Ostrane::Messages::RpcMessage& message);

  protected:
    void Awake() override { _instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

  private:
    Engine::Routine StartUp();

    inline static SocialNetworkManager* _instance = nullptr;
    inline static bool _appPaused = false;
    inline static bool _appHasFocus = true;
};

}  // namespace Denovra::SocialNetwork

#pragma once
// A game scene with the server link's services (frame waiter, social networks, server API, HTTP poller)
// over a real preference store in a temporary folder, talking to the real server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/runtime/http_client.h"
#include "engine/runtime/scene.h"
#include "framework/engine_utility/frame_waiter.h"
#include "framework/network/server_controller.h"
#include "framework/social/social_network_manager.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "shared/rpc_message_utility.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"

namespace ClientTests {

using Denovra::Utility::ServerController;
using TestSupport::ServerProcess;
using TestSupport::TempFolder;
using TestSupport::TestKeys;

class ClientFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Denovra::Utility::RpcMessageUtility::SetKeys(TestKeys);
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(settings.Ok()) << settings.Error();
        ASSERT_EQ(Denovra::Utility::EncryptedPlayerPrefs::Open(_folder.Path() / "prefs", *settings).Ok(),
                  true);
        StartServer();
        ServerController::ResetInternetTest();
        ServerController::SetReachabilityProbe([this] { return _reachable; });
        StartGame();
    }

    void TearDown() override {
        StopGame();
        ServerController::SetReachabilityProbe(nullptr);
        ServerController::ResetInternetTest();
        Denovra::Utility::EncryptedPlayerPrefs::Close();
        Denovra::Utility::ClientProfile::Install({});
    }

    // The first start takes a free port; a restart takes the same one again, as a server back up would.
    void StartServer() {
        _server = std::make_unique<ServerProcess>(
            TestSupport::ServerOptions{.Database = _folder.Path() / "server.sqlite", .Port = _port});
        _port = _server->Port();
    }

    // A fresh scene: as after the app was started again.
    void StartGame(std::optional<std::string> url = std::nullopt) {
        Denovra::Utility::ClientProfile profile;
        profile.ServerUrlOverride = url ? *url : "http://127.0.0.1:" + std::to_string(_port) + "/";
        StartGameWith(profile);
    }
    void StartGameWith(const Denovra::Utility::ClientProfile& profile) {
        Denovra::Utility::ClientProfile::Install(profile);
        Denovra::SocialNetwork::SocialNetworkManager::ResetNetworks();
        Denovra::SocialNetwork::SocialNetworkManager::SetPlatformNetwork(
            std::make_unique<Denovra::SocialNetwork::GooglePlayNetwork>(
                std::make_unique<Denovra::SocialNetwork::DesktopGameService>(), false));
        _scene = std::make_unique<Engine::Scene>();
        _scene->SetFixedDeltaTime(0.05f);
        auto services = Engine::Object::Create("Services");
        services->AddComponent<Denovra::Utility::FrameWaiter>();
        services->AddComponent<Denovra::SocialNetwork::SocialNetworkManager>();
        _controller = &services->AddComponent<ServerController>();
        services->AddComponent<Engine::HttpPoller>();
        _scene->Add(std::move(services));
        // The platform sign-in at start-up settles.
        RunUntil(
            [] { return Denovra::SocialNetwork::SocialNetworkManager::PlatformNetwork().StateRestored(); });
    }

    void StopGame() {
        _scene.reset();
        _controller = nullptr;
    }

    ServerController& Server() { return *_controller; }
    Denovra::Utility::RpcClient& Client() { return _controller->Client(); }

    void Frame() { _scene->Frame(); }
    // Frames until the condition holds (false after about 20 s of real time).
    bool RunUntil(const std::function<bool()>& holds) {
        for (int i = 0; i < 20000; ++i) {
            if (holds()) return true;
            Frame();
            usleep(1000);
        }
        return holds();
    }
    bool RunUntilIdle() {
        return RunUntil([this] { return !Client().IsSendingMessage() && !Client().HasPendingMessage(); });
    }

    TempFolder _folder;
    int _port = 0;
    bool _reachable = true;
    std::unique_ptr<ServerProcess> _server;
    std::unique_ptr<Engine::Scene> _scene;
    ServerController* _controller = nullptr;
};

}  // namespace ClientTests

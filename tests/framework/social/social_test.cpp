// The device's player id, the platform sign-in, the player fields of a message, player pictures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/runtime/http_client.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "framework/engine_utility/frame_waiter.h"
#include "framework/social/client_profile.h"
#include "framework/social/device_info.h"
#include "framework/social/player_icon_cache.h"
#include "framework/social/social_network_manager.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Denovra::SocialNetwork;
using Denovra::Utility::DeviceInfo;
using Denovra::Utility::EncryptedPlayerPrefs;

// Runs the social layer on a real preferences store and a scene that is stepped by hand, so
// sign-in delays are counted in frames instead of waited for. Each test starts with an open store,
// reset networks and a Services object carrying a FrameWaiter and an HttpPoller, and calls Frames
// to move pending work forward. The store, the networks, the device identifier and the picture
// cache are reached through static calls, so what one test sets there has to be undone before the
// next.
class SocialTest : public ::testing::Test {
  protected:
    TestSupport::TempFolder _temp{"social"};
    void SetUp() override {
        _folder = _temp.Path();
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(settings.Ok());
        ASSERT_TRUE(EncryptedPlayerPrefs::Open(_folder, *settings).Ok());
        SocialNetworkManager::ResetNetworks();
        // Each frame is 0.05 s of game time, so 20 frames make one second however long they really
        // take.
        _scene.SetFixedDeltaTime(0.05f);
        auto services = Engine::Object::Create("Services");
        services->AddComponent<Denovra::Utility::FrameWaiter>();
        _host = &services->AddComponent<Engine::HttpPoller>();
        // _host was taken before this move and is used after it. The scene now holds the object,
        // so both raw pointers are good only while the scene lives.
        _services = &_scene.Add(std::move(services));
    }
    void TearDown() override {
        // Drops an identifier forced by a test, such as "another-device", which would otherwise
        // reach the next one.
        DeviceInfo::SetUniqueIdentifier(std::nullopt);
        SocialNetworkManager::ResetNetworks();
        EncryptedPlayerPrefs::Close();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _scene.Frame();
    }

    std::filesystem::path _folder;
    Engine::Scene _scene;
    Engine::Object* _services = nullptr;
    Engine::Component* _host = nullptr;
};

TEST_F(SocialTest, PlayerIdIsTheDeviceIdentifierOnceAndStaysWhenTheIdentifierChanges) {
    const std::string deviceId = DeviceInfo::UniqueIdentifier();
    EXPECT_EQ(deviceId.size(), 36u);
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), deviceId);  // kept beside the store
    EXPECT_EQ(InternalSocialNetwork::PlayerId(), deviceId);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(InternalSocialNetwork::DeviceIDKey),
              deviceId);

    // The PlayerId call above has already stored the first id under DeviceIDKey, so this change
    // comes too late: the login below must still report the stored one.
    DeviceInfo::SetUniqueIdentifier("another-device");
    InternalSocialNetwork network;
    EXPECT_FALSE(network.IsLoggedIn());
    ASSERT_TRUE(network.Login(false).Value());
    EXPECT_TRUE(network.IsLoggedIn());
    EXPECT_TRUE(network.StateRestored());
    EXPECT_EQ(network.Player()->SocialNetworkId(), deviceId);
    EXPECT_EQ(network.Player()->Name(), "Player");
}

TEST_F(SocialTest, DesktopSignInFailsAtOnceAndStoresNothing) {
    GooglePlayNetwork network(std::make_unique<DesktopGameService>(), false);
    Engine::LogCapture log;
    const auto signedIn = network.RestoreLoginState();
    ASSERT_TRUE(signedIn.IsResolved());
    EXPECT_FALSE(signedIn.Value());
    EXPECT_TRUE(network.StateRestored());
    EXPECT_FALSE(network.IsLoggedIn());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Information),
              std::vector<std::string>{"GooglePlayNetwork.Authenticate: False"});
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(GooglePlayNetwork::LoginStateKey));
    network.PublishScores(10);  // not signed in: nothing, no error
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SocialTest, SecondLoginWhileOneRunsResolvesWhenTheFirstEnds) {
    GooglePlayNetwork network(std::make_unique<DesktopGameService>(), true);
    const auto first = network.Login(false);
    const auto second = network.Login(false);
    EXPECT_TRUE(network.IsLoggingIn());
    EXPECT_FALSE(network.IsLoggedIn());
    Frames(30);  // 1.5 s of game time
    EXPECT_TRUE(first.IsPending());
    EXPECT_TRUE(second.IsPending());
    // Now 45 frames, or 2.25 s, have passed: the sign-in has to end between 1.5 s and here, and
    // both futures with it.
    Frames(15);
    ASSERT_TRUE(first.IsResolved());
    ASSERT_TRUE(second.IsResolved());
    EXPECT_TRUE(first.Value());
    EXPECT_TRUE(second.Value());
    EXPECT_TRUE(network.StateRestored());
    EXPECT_TRUE(EncryptedPlayerPrefs::GetObjectOrEmpty<bool>(GooglePlayNetwork::LoginStateKey));
    ASSERT_TRUE(network.Logout().Value());
    EXPECT_FALSE(network.IsLoggedIn());
    EXPECT_FALSE(EncryptedPlayerPrefs::GetObjectOrEmpty<bool>(GooglePlayNetwork::LoginStateKey));
}

TEST_F(SocialTest, MessageWaitsForTheStartUpSignInThenCarriesTheDeviceIdAlone) {
    SocialNetworkManager::SetPlatformNetwork(
        std::make_unique<GooglePlayNetwork>(std::make_unique<DesktopGameService>(), true));
    _services->AddComponent<SocialNetworkManager>();
    Ostrane::Messages::RpcMessage message;
    Frames(1);
    EXPECT_FALSE(SocialNetworkManager::GetUserIds(message));
    // With the first frame this makes 61, or 3.05 s, well past the 2.25 s by which the same
    // sign-in has ended in the test above.
    Frames(60);
    ASSERT_TRUE(SocialNetworkManager::GetUserIds(message));
    EXPECT_EQ(message.DeviceId, InternalSocialNetwork::PlayerId());
    EXPECT_FALSE(message.GoogleId);
    EXPECT_EQ(message.DevicePlatform, Ostrane::Messages::RpcMessage::Platform::Android);
    EXPECT_EQ(message.BundleVersion, Denovra::Utility::ClientProfile::Current().BundleVersion);
}

TEST_F(SocialTest, PictureStillShownIsNotDownloadedAgain) {
    httplib::Server server;
    // Atomic because the handler counts on the server's thread while the test reads on its own.
    std::atomic<int> downloads{0};
    server.Get("/owl.svg", [&](const httplib::Request&, httplib::Response& response) {
        ++downloads;
        response.set_content("<svg/>", "image/svg+xml");
    });
    // Binding comes before the thread starts, so the port is known when the address is built;
    // listen_after_bind then blocks, hence the separate thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    Denovra::Utility::PlayerIconCache::Clear();
    Denovra::Utility::PlayerIconCache::SetRoutineHost(_host);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/owl.svg";

    std::shared_ptr<const Denovra::Utility::PlayerPicture> shown, again;
    bool missingCalled = false;
    Denovra::Utility::PlayerIconCache::Get(url, [&](auto picture) { shown = picture; });
    Denovra::Utility::PlayerIconCache::Get(url + ".missing", [&](auto) { missingCalled = true; });
    // Waits for the picture and also for no active requests, so the missing one has ended too
    // before missingCalled is checked. The limit of 5000 rounds, each sleeping 1 ms, keeps a lost
    // reply from hanging the test.
    for (int i = 0; i < 5000 && (!shown || Engine::HttpClient::ActiveCount() > 0); ++i) {
        Frames(1);
        usleep(1000);
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::string(shown->Bytes.begin(), shown->Bytes.end()), "<svg/>");
    EXPECT_FALSE(missingCalled);  // a failed download calls nothing
    // No frame runs before the comparison, so a picture still held must be delivered inside the
    // call. Comparing the pointers proves it is the same object, not an equal copy.
    Denovra::Utility::PlayerIconCache::Get(url, [&](auto picture) { again = picture; });
    EXPECT_EQ(again, shown);
    EXPECT_EQ(downloads.load(), 1);

    // These are the test's only owners of the picture; once both let go, the next request has to
    // download it again.
    shown.reset();
    again.reset();
    Denovra::Utility::PlayerIconCache::Get(url, [&](auto picture) { again = picture; });
    for (int i = 0; i < 5000 && !again; ++i) {
        Frames(1);
        usleep(1000);
    }
    EXPECT_TRUE(again);
    EXPECT_EQ(downloads.load(), 2);  // the cache held it weakly
    // The cache is static, so it must forget the host before the scene that holds it is destroyed.
    Denovra::Utility::PlayerIconCache::SetRoutineHost(nullptr);
    server.stop();
    serving.join();
}

}  // namespace

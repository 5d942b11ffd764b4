/*
 * Signs the player in through a platform game service, or lets a timer stand in for it, and passes
 * scores, achievements and views on to that service. Login raises _isLoggingIn; EndLogin or the
 * finish lambda of SimulateLogin lowers it, runs the queued actions and then resolves the promise.
 * Both finishers are reached through a weak pointer to _alive, so an answer that arrives after the
 * network is destroyed does nothing.
 */
#include "framework/social/google_play_network.h"

#include "engine/runtime/log.h"
#include "framework/engine_utility/frame_waiter.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace Denovra::SocialNetwork {

using Denovra::Utility::EncryptedPlayerPrefs;

GooglePlayNetwork::GooglePlayNetwork(std::unique_ptr<IPlatformGameService> service, bool simulateLogin)
    : _service(std::move(service)),
      _simulate(simulateLogin),
      _alive(std::make_shared<GooglePlayNetwork*>(this)) {
    _service->Activate();
}

bool GooglePlayNetwork::IsLoggedIn() const {
    // While a sign-in runs this is false whatever the service says, so both finishers lower the
    // flag before they run the queue, whose actions ask IsLoggedIn().
    if (_isLoggingIn) return false;
    if (_simulate) return _simulatedLoggedIn;
    return _service->IsAuthenticated();
}

Engine::Promise<bool> GooglePlayNetwork::Login(bool) {
    if (IsLoggedIn()) return Engine::Promise<bool>::Resolved(true);
    Engine::Promise<bool> promise;
    // A second call during a sign-in does not ask the service again: it gets a promise of its own,
    // resolved from the queue with the outcome of the running sign-in.
    if (_isLoggingIn) {
        _postLoginActions.emplace_back([this, promise]() mutable { promise.Resolve(IsLoggedIn()); });
        return promise;
    }
    // Raised before Authenticate because a service may answer inside the call, as
    // DesktopGameService does; raised afterwards, it would stay true.
    _isLoggingIn = true;
    if (_simulate) return SimulateLogin();
    std::weak_ptr<GooglePlayNetwork*> alive = _alive;
    _service->Authenticate([alive, promise](bool success) {
        if (const auto self = alive.lock()) (*self)->EndLogin(success, promise);
    });
    return promise;
}

void GooglePlayNetwork::EndLogin(bool success, Engine::Promise<bool> promise) {
    Engine::Log::Info(std::string("GooglePlayNetwork.Authenticate: ") + (success ? "True" : "False"));
    _isLoggingIn = false;
    if (success) StoreLoginState(true);
    IteratePostLoginActions();
    // Set after a failure too: GetUserIds in SocialNetworkManager answers false until the state is
    // restored, so a refused sign-in must settle it as well.
    _stateRestored = true;
    promise.Resolve(success);
}

Engine::Promise<bool> GooglePlayNetwork::SimulateLogin() {
    Engine::Promise<bool> promise;
    std::weak_ptr<GooglePlayNetwork*> alive = _alive;
    auto finish = [alive, promise](bool success) mutable {
        const auto self = alive.lock();
        if (!self) return;
        GooglePlayNetwork& network = **self;
        network._isLoggingIn = false;
        network._stateRestored = true;
        network._simulatedLoggedIn = success;
        if (success) StoreLoginState(true);
        network.IteratePostLoginActions();
        promise.Resolve(success);
    };
    // Without a frame waiter the wait cannot run; the sign-in then ends at once, failed, so that nothing
    // waits for it forever.
    Denovra::Utility::FrameWaiter::WaitForSeconds(SimulatedLoginSeconds)
        .Then([finish]() mutable { finish(true); })
        .Catch([finish](const Engine::PromiseError&) mutable { finish(false); });
    return promise;
}

void GooglePlayNetwork::IteratePostLoginActions() {
    // The queue is taken out before it runs, so an action that calls Login again adds to the
    // emptied member and not to the vector being walked.
    auto actions = std::move(_postLoginActions);
    _postLoginActions.clear();
    for (auto& action : actions) action();
}

Engine::Promise<bool> GooglePlayNetwork::RestoreLoginState() {
    const bool stored = EncryptedPlayerPrefs::GetObjectOrEmpty<bool>(LoginStateKey, false);
    // AlwaysLogin starts as true, so the stored flag decides only once a caller has switched that
    // off.
    if (AlwaysLogin || stored) return Login(false);
    _stateRestored = true;
    return Engine::Promise<bool>::Resolved(false);
}

void GooglePlayNetwork::StoreLoginState(bool state) {
    (void)EncryptedPlayerPrefs::SetObject(LoginStateKey, state);
}

Engine::Promise<bool> GooglePlayNetwork::Logout() {
    // Lowered first, since IsLoggedIn() is false while it is set and SignOut would then be
    // skipped.
    _isLoggingIn = false;
    if (IsLoggedIn() && !_simulate) _service->SignOut();
    _simulatedLoggedIn = false;
    StoreLoginState(false);
    return Engine::Promise<bool>::Resolved(true);
}

// The returned function owns its copy of the name, so it can outlive this call until the service
// answers.
std::function<void(bool)> GooglePlayNetwork::ErrorCheck(std::string name) {
    return [name = std::move(name)](bool success) {
        if (!success) Engine::Log::Error("GooglePlayNetwork.ErrorCheck(" + name + "): failed");
    };
}

void GooglePlayNetwork::PublishScores(int score) {
    if (IsLoggedIn())
        _service->ReportScore(score, Denovra::Utility::ClientProfile::Current().LeaderboardId,
                              ErrorCheck("PublishScores"));
}

void GooglePlayNetwork::ShowLeaderBoardUI() {
    if (IsLoggedIn()) _service->ShowLeaderboardUI(Denovra::Utility::ClientProfile::Current().LeaderboardId);
}

void GooglePlayNetwork::ShowAchievementsUI() {
    if (IsLoggedIn()) _service->ShowAchievementsUI();
}

void GooglePlayNetwork::ReportProgress(std::string_view achievementId) {
    _service->ReportProgress(achievementId, 100.0, {});
}

}  // namespace Denovra::SocialNetwork

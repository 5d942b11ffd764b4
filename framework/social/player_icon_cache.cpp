/*
 * Hands the picture for an address to a callback, from the cache or after a download. Get checks
 * the address and the host, then starts Download there as a routine.
 */
#include "framework/social/player_icon_cache.h"

#include "engine/runtime/http_client.h"
#include "engine/runtime/log.h"

namespace Denovra::Utility {

void PlayerIconCache::SetRoutineHost(Engine::Component* host) {
    _host = host;
}

void PlayerIconCache::Get(const std::optional<std::string>& url, Callback callback) {
    if (!url) return;
    if (!_host || !_host->IsActiveAndEnabled()) {
        Engine::Log::Warning("PlayerIconCache.Get: no active server object to download " + *url);
        return;
    }
    _host->StartRoutine(Download(*url, std::move(callback)));
}

// Both parameters are taken by value because the coroutine outlives the caller's arguments while
// it waits.
Engine::Routine PlayerIconCache::Download(std::string url, Callback callback) {
    if (const auto it = _avatarCache.find(url); it != _avatarCache.end()) {
        if (auto picture = it->second.lock()) {
            if (callback) callback(std::move(picture));
            co_return;
        }
    }
    Engine::HttpRequest request = Engine::HttpClient::Get(url);
    co_await Engine::Until([&request] { return request.IsDone(); });
    if (!request.Response()) co_return;
    auto picture = std::make_shared<PlayerPicture>(PlayerPicture{url, request.Response()->Body});
    // Drops entries whose picture nobody holds any more; otherwise each address ever shown would
    // leave a dead entry behind.
    std::erase_if(_avatarCache, [](const auto& entry) { return entry.second.expired(); });
    _avatarCache[url] = picture;
    if (callback) callback(std::move(picture));
}

}  // namespace Denovra::Utility

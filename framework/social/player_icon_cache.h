#pragma once
// Player pictures by address, downloaded over HTTP GET. The cache holds each picture weakly: while some
// row still shows it, asking again for the same address answers at once without a download.
//
// Downloads run as routines on the routine host (the server API object sets itself with SetRoutineHost
// when it awakes); the callback is not called when the download fails or the host goes away first.
// A picture is the downloaded bytes; the display layer decodes them into its texture.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/component.h"

namespace Denovra::Utility {

struct PlayerPicture {
    std::string Url;
    std::vector<std::uint8_t> Bytes;
};

class PlayerIconCache {
  public:
    using Callback = std::function<void(std::shared_ptr<const PlayerPicture>)>;

    static void Get(const std::optional<std::string>& url, Callback callback);

    static void SetRoutineHost(Engine::Component* host);
    static Engine::Component* RoutineHost() { return _host; }
    static void Clear() { _avatarCache.clear(); }

  private:
    static Engine::Routine Download(std::string url, Callback callback);

    inline static Engine::Component* _host = nullptr;
    inline static std::unordered_map<std::string, std::weak_ptr<const PlayerPicture>> _avatarCache;
};

}  // namespace Denovra::Utility

#pragma once
// The check of a platform sign-in proof (a sign-in token of the platform game service). The server links
// a platform id to a player only through such a check; without a checker, platform ids are only the keys
// that friends boards look up.
#include <string>
#include <string_view>

#include "base/result.h"

namespace Maivor::Server {

class PlatformSignInVerifier {
  public:
    virtual ~PlatformSignInVerifier() = default;
    // The platform id the token proves, or why it proves none. May take a while (it may ask the
    // platform); it is called outside every lock of the server, from several threads at once.
    virtual Base::Result<std::string> ProvenGoogleId(std::string_view token) = 0;
};

}  // namespace Maivor::Server

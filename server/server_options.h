#pragma once
// The command line of maivor-server.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/wire_keys.h"

namespace Maivor::Server {

struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 7580;
    std::filesystem::path Database;  // --db; default: maivor-server.sqlite in the data folder
    std::size_t Threads = 0;         // 0: 64, or four per processor when that is more
    std::int32_t AdInterval = 3;
    bool FullSync = true;          // --sync full|normal
    std::int64_t SeedPlayers = 0;  // --seed-players N: add N generated players at start (load tests)
    Ostrane::WireKeys Keys;
    bool Help = false;
};

struct ServerOptionsResult {
    ServerOptions Options;
    std::string Error;
};

ServerOptionsResult ParseServerOptions(int argc, const char* const* argv);

extern const char* const ServerUsage;

}  // namespace Maivor::Server

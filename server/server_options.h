#pragma once
// The command line of maivor-server.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/option_table.h"
#include "base/result.h"
#include "shared/wire_keys.h"

namespace Maivor::Server {

struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 7580;
    std::filesystem::path Database;  // --db; default: maivor-server.sqlite in the data folder
    std::size_t Threads = 0;         // workers for messages that check sign-ins; 0: 64, or 4 per processor
    std::int32_t AdInterval = 3;
    bool FullSync = true;  // --sync full|normal
    std::int64_t CheckpointMillis =
        10000;                     // --checkpoint-ms N: logged commits reach the database within N ms
    std::int64_t SeedPlayers = 0;  // --seed-players N: add N generated players at start (load tests)
    std::int64_t MaxScore = 2'147'483'647;  // --max-score N: the highest score taken
    double MessagesPerSecond = 2;           // --message-rate N: per player, with bursts of 30 times N
    double NewPlayersPerHour = 360;         // --new-player-rate N: per address, with bursts of 30
    unsigned ConnectionsPerAddress = 64;    // --connections-per-address N
    std::filesystem::path TlsCertificate;   // --tls-cert FILE (PEM); with --tls-key: HTTPS
    std::filesystem::path TlsKey;           // --tls-key FILE (PEM)
    std::string Store;                      // --store redis://HOST:PORT; empty: the SQLite file
    std::int32_t RedisWait = 0;             // --redis-wait N: Redis replicas that must hold each write
    std::int32_t RedisWaitMillis = 1000;    // --redis-wait-ms N: how long a write waits for them
    Ostrane::WireKeys Keys;
    bool Help = false;
};

// The server's own options, read into options (which must outlive the table).
Base::OptionGroup ServerOptionGroup(ServerOptions& options);

// The whole command line: the server's options, the data folder and the wire keys, with the keys and the
// database resolved; or the fault in the arguments (what is wrong and with which option).
Base::Result<ServerOptions> ParseServerOptions(int argc, const char* const* argv);

// The text of --help: every option of the program, by layer.
std::string ServerHelp();

}  // namespace Maivor::Server

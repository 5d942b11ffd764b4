#include "server/server_options.h"

#include <charconv>
#include <limits>

#include "engine/runtime/data_dir.h"
#include "server/redis_leaderboard_store.h"

namespace Maivor::Server {

const char* const ServerUsage =
    "usage: maivor-server [--host H] [--port P] [--db FILE] [--data-dir DIR] [--threads N]\n"
    "                     [--ad-interval N] [--sync full|normal] [--checkpoint-ms N] [--seed-players N]\n"
    "                     [--max-score N] [--message-rate N] [--new-player-rate N]\n"
    "                     [--connections-per-address N] [--tls-cert FILE --tls-key FILE]\n"
    "                     [--store redis://HOST:PORT [--redis-wait N] [--redis-wait-ms N]]\n"
    "                     [--settings FILE] [--pass-phrase P] [--scramble-key K]\n"
    "  serves the game's remote calls by HTTP POST at / (default 127.0.0.1:7580; --port 0 takes a free "
    "port)\n"
    "  --db FILE           the SQLite database (default: maivor-server.sqlite in the data folder)\n"
    "  --store redis://HOST:PORT  keep the boards in Redis instead, shared by every server that uses it\n"
    "  --redis-wait N      each write also waits until N Redis replicas hold it (WAIT), for at most\n"
    "                      --redis-wait-ms (default 1000); a write they miss fails\n"
    "  --sync normal       commits survive a crash of the server but not of the machine (faster)\n"
    "  --checkpoint-ms N   commits go to a log beside the database first; they go into the database\n"
    "                      within N ms (default 10000; 0: at once)\n"
    "  --seed-players N    adds N generated players with scores before serving (load tests)\n"
    "  --max-score N       the highest score taken (default 2147483647, the most a game can reach)\n"
    "  --message-rate N    messages per second a player may send, in bursts of 30 times N (default 2;\n"
    "                      0: no limit); more get 429\n"
    "  --new-player-rate N new players per hour one address may make, in bursts of 30 (default 360;\n"
    "                      0: no limit); more get 429\n"
    "  --threads N         workers that run messages which check platform sign-ins (default: 64, or\n"
    "                      4 per processor when more)\n"
    "  --connections-per-address N  connections one address may hold at once (default 64)\n"
    "  --tls-cert FILE, --tls-key FILE  serve HTTPS with this certificate and key (PEM)\n";

namespace {
bool Number(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t* out) {
    std::int64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    *out = value;
    return true;
}
}  // namespace

Base::Result<ServerOptions> ParseServerOptions(int argc, const char* const* argv) {
    ServerOptions options;
    const Engine::DataDirArguments dataDir = Engine::ParseDataDirArguments(argc, argv);
    if (!dataDir.Error.empty()) return Base::Fail(dataDir.Error);
    std::vector<std::string> args = dataDir.Rest;
    const Ostrane::WireKeysResult keys = Ostrane::ResolveWireKeys(args);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
            return options;
        }
        if (i + 1 >= args.size())
            return Base::Fail(name.rfind("--", 0) == 0 ? name + " needs a value"
                                                       : "unexpected argument '" + name + "'");
        const std::string& value = args[++i];
        std::int64_t number = 0;
        const auto bad = [&](const std::string& what) {
            return Base::Fail(name + " must be " + what + ", not '" + value + "'");
        };
        if (name == "--host") {
            options.Host = value;
        } else if (name == "--port") {
            if (!Number(value, 0, 65535, &number)) return bad("a port from 0 to 65535");
            options.Port = static_cast<int>(number);
        } else if (name == "--db") {
            if (value.empty()) return bad("a file");
            options.Database = value;
        } else if (name == "--store") {
            std::string why;
            if (!ParseRedisUrl(value, why)) return Base::Fail("--store: " + why);
            options.Store = value;
        } else if (name == "--redis-wait") {
            if (!Number(value, 0, 1000, &number)) return bad("a number from 0 to 1000");
            options.RedisWait = static_cast<std::int32_t>(number);
        } else if (name == "--redis-wait-ms") {
            if (!Number(value, 1, 600'000, &number)) return bad("a number from 1 to 600000");
            options.RedisWaitMillis = static_cast<std::int32_t>(number);
        } else if (name == "--threads") {
            if (!Number(value, 1, 1024, &number)) return bad("a number from 1 to 1024");
            options.Threads = static_cast<std::size_t>(number);
        } else if (name == "--ad-interval") {
            if (!Number(value, 0, std::numeric_limits<std::int32_t>::max(), &number))
                return bad("a number of 0 or more");
            options.AdInterval = static_cast<std::int32_t>(number);
        } else if (name == "--sync") {
            if (value != "full" && value != "normal") return bad("full or normal");
            options.FullSync = value == "full";
        } else if (name == "--checkpoint-ms") {
            if (!Number(value, 0, 3'600'000, &number)) return bad("a number from 0 to 3600000");
            options.CheckpointMillis = number;
        } else if (name == "--seed-players") {
            if (!Number(value, 0, 100'000'000, &number)) return bad("a number from 0 to 100000000");
            options.SeedPlayers = number;
        } else if (name == "--connections-per-address") {
            if (!Number(value, 1, 1'000'000, &number)) return bad("a number from 1 to 1000000");
            options.ConnectionsPerAddress = static_cast<unsigned>(number);
        } else if (name == "--tls-cert" || name == "--tls-key") {
            if (value.empty()) return bad("a file");
            (name == "--tls-cert" ? options.TlsCertificate : options.TlsKey) = value;
        } else if (name == "--max-score") {
            if (!Number(value, 0, std::numeric_limits<std::int64_t>::max(), &number))
                return bad("a number of 0 or more");
            options.MaxScore = number;
        } else if (name == "--message-rate") {
            if (!Number(value, 0, 1'000'000, &number)) return bad("a number from 0 to 1000000");
            options.MessagesPerSecond = static_cast<double>(number);
        } else if (name == "--new-player-rate") {
            if (!Number(value, 0, 1'000'000'000, &number)) return bad("a number from 0 to 1000000000");
            options.NewPlayersPerHour = static_cast<double>(number);
        } else {
            return Base::Fail("unknown option '" + name + "'");
        }
    }
    if (options.TlsCertificate.empty() != options.TlsKey.empty())
        return Base::Fail("--tls-cert and --tls-key go together");
    if (!keys.Ok()) return Base::Fail(keys.Error);
    options.Keys = keys.Keys;
    if (options.Database.empty()) {
        const Base::Result<std::filesystem::path> folder = Engine::ResolveDataDir(dataDir);
        if (!folder.Ok()) return Base::Fail(folder.Error());
        options.Database = *folder / "maivor-server.sqlite";
    }
    return options;
}

}  // namespace Maivor::Server

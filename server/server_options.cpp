/*
 * Turns the arguments of maivor-server into a ServerOptions. Each option is a name, a help text
 * and a setter that checks the value and writes it straight into the caller's ServerOptions, or
 * answers with the reason it was refused. ParseServerOptions builds the table over a local set of
 * targets, lets it parse, and only then resolves the wire keys and the database path, which may
 * depend on several options at once. ServerHelp builds the same table to print its text, so
 * parsing and help share one list.
 */
#include "server/server_options.h"

#include <limits>

#include "base/parse_number.h"
#include "engine/runtime/data_dir.h"
#include "server/redis_leaderboard_store.h"

namespace Maivor::Server {

namespace {

constexpr const char* Usage =
    "usage: maivor-server [options]\n"
    "  serves the game's remote calls by HTTP POST at /; a player or an address over its rate gets 429\n";

// " (default N)" and the like, from the defaults of ServerOptions, so the help text cannot drift from them.
std::string Shown(double value) {
    // The cast drops the fraction: the default rate 2.0 shows as "2", where std::to_string on the
    // double would give "2.000000". The default highest score, 2147483647, passes through a double
    // without loss.
    return std::to_string(static_cast<long long>(value));
}

// A whole number from min to max, handed to store.
template <typename Store>
Base::Option Number(std::string name, std::string help, std::int64_t min, std::int64_t max, Store store) {
    // Both limits are inclusive. The check comes before store runs, so the narrowing casts in the
    // setters lose nothing as long as max fits the field: --port stops at 65535 and its field is
    // an int.
    return Base::Value(std::move(name), "N", std::move(help),
                       [min, max, store](const std::string& value) -> Base::Result<void> {
                           const auto number = Base::ParseNumber<std::int64_t>(value);
                           if (!number || *number < min || *number > max) {
                               // A max that is just the end of an integer type says nothing
                               // useful, so the message then names only the lower limit. For
                               // --port 70000 the text is "must be a number from 0 to 65535, not
                               // '70000'"; for --ad-interval -1 it is "must be a number of 0 or
                               // more, not '-1'".
                               const std::string range =
                                   max == std::numeric_limits<std::int64_t>::max() ||
                                           max == std::numeric_limits<std::int32_t>::max()
                                       ? "a number of " + std::to_string(min) + " or more"
                                       : "a number from " + std::to_string(min) + " to " +
                                             std::to_string(max);
                               return Base::Fail("must be " + range + ", not '" + value + "'");
                           }
                           store(*number);
                           return Base::Success();
                       });
}

// The setter keeps a reference to target, which must outlive the option.
Base::Option File(std::string name, std::string help, std::filesystem::path& target) {
    return Base::Value(std::move(name), "FILE", std::move(help),
                       [&target](const std::string& value) -> Base::Result<void> {
                           // An empty path stands for "not given" in ServerOptions: it selects the
                           // default database and turns up in the check of the TLS pair. An empty
                           // argument is therefore refused rather than stored.
                           if (value.empty()) return Base::Fail("must be a file, not ''");
                           target = value;
                           return Base::Success();
                       })
        .Needing("a file");
}

// Where the parsed options go before they are resolved.
struct CommandLineTargets {
    // The result itself. The two members after it are raw input that ParseServerOptions still has
    // to resolve into Database and Keys.
    ServerOptions Options;
    std::optional<std::filesystem::path> DataDir;
    Ostrane::WireKeyOptions Keys;
};

// The setters of the server's group write into targets through references, so targets must stay in
// place for as long as the table is used. The help lists the groups by layer, from the server down
// to the wire keys.
Base::OptionTable Table(CommandLineTargets& targets) {
    Base::OptionTable table(Usage);
    table.Add(ServerOptionGroup(targets.Options));
    table.Add(Engine::DataDirOptionGroup(targets.DataDir));
    table.Add(Ostrane::WireKeyOptionGroup(targets.Keys));
    return table;
}

}  // namespace

Base::OptionGroup ServerOptionGroup(ServerOptions& options) {
    // The help takes its defaults from a fresh object, so it shows the built-in values even when
    // options already holds others.
    const ServerOptions defaults;
    Base::OptionGroup group{"server (maivor-server)", {}};
    group.Options = {
        Base::Value("--host", "H", "the address to listen on (default " + defaults.Host + ")",
                    [&options](const std::string& value) -> Base::Result<void> {
                        if (value.empty()) return Base::Fail("must be an address, not ''");
                        options.Host = value;
                        return Base::Success();
                    }),
        Number("--port", "the port to listen on (default " + Shown(defaults.Port) + "; 0 takes a free port)",
               0, 65535, [&options](std::int64_t n) { options.Port = static_cast<int>(n); }),
        File("--db", "the SQLite database (default: maivor-server.sqlite in the data folder)",
             options.Database),
        Base::Value("--store", "redis://HOST:PORT",
                    "keep the boards in Redis instead, shared by every server that uses it",
                    [&options](const std::string& value) -> Base::Result<void> {
                        // The address is parsed here only to refuse a malformed one while the
                        // command line is read. The parsed form is dropped and the text is what
                        // gets stored.
                        if (const Base::Result<RedisAddress> parsed = ParseRedisUrl(value); !parsed)
                            return Base::Fail(parsed.Error());
                        options.Store = value;
                        return Base::Success();
                    }),
        Number("--redis-wait",
               "each write also waits until N Redis replicas hold it (WAIT); one they miss fails", 0, 1000,
               [&options](std::int64_t n) { options.RedisWait = static_cast<std::int32_t>(n); }),
        Number("--redis-wait-ms",
               "how long a write waits for those replicas (default " + Shown(defaults.RedisWaitMillis) + ")",
               1, 600'000,
               [&options](std::int64_t n) { options.RedisWaitMillis = static_cast<std::int32_t>(n); }),
        Base::Value("--sync", "full|normal",
                    "normal: commits survive a crash of the server but not of the machine (faster)",
                    [&options](const std::string& value) -> Base::Result<void> {
                        if (value != "full" && value != "normal")
                            return Base::Fail("must be full or normal, not '" + value + "'");
                        // Only the two words checked above get here, so anything but "full" means
                        // normal.
                        options.FullSync = value == "full";
                        return Base::Success();
                    }),
        Number("--threads",
               "workers that run messages which check platform sign-ins (default: 64, or 4 per "
               "processor when more)",
               1, 1024, [&options](std::int64_t n) { options.Threads = static_cast<std::size_t>(n); }),
        Number("--checkpoint-ms",
               "commits go to a log beside the database first, and into it within N ms (default " +
                   Shown(defaults.CheckpointMillis) + "; 0: at once)",
               0, 3'600'000, [&options](std::int64_t n) { options.CheckpointMillis = n; }),
        Number("--ad-interval", "rounds between advertisements (default " + Shown(defaults.AdInterval) + ")",
               0, std::numeric_limits<std::int32_t>::max(),
               [&options](std::int64_t n) { options.AdInterval = static_cast<std::int32_t>(n); }),
        Number("--seed-players", "adds N generated players with scores before serving (load tests)", 0,
               100'000'000, [&options](std::int64_t n) { options.SeedPlayers = n; }),
        Number("--max-score",
               "the highest score taken (default " + Shown(static_cast<double>(defaults.MaxScore)) + ")", 0,
               std::numeric_limits<std::int64_t>::max(),
               [&options](std::int64_t n) { options.MaxScore = n; }),
        Number("--message-rate",
               "messages a player may send per second, bursts of 30 x N (default " +
                   Shown(defaults.MessagesPerSecond) + "; 0: no limit)",
               0, 1'000'000,
               [&options](std::int64_t n) { options.MessagesPerSecond = static_cast<double>(n); }),
        Number("--new-player-rate",
               "new players an address may make per hour, bursts of 30 (default " +
                   Shown(defaults.NewPlayersPerHour) + "; 0: no limit)",
               0, 1'000'000'000,
               [&options](std::int64_t n) { options.NewPlayersPerHour = static_cast<double>(n); }),
        Number("--connections-per-address",
               "connections one address may hold at once (default " + Shown(defaults.ConnectionsPerAddress) +
                   ")",
               1, 1'000'000,
               [&options](std::int64_t n) { options.ConnectionsPerAddress = static_cast<unsigned>(n); }),
        File("--tls-cert", "serve HTTPS with this certificate (PEM; with --tls-key)", options.TlsCertificate),
        File("--tls-key", "the certificate's key (PEM; with --tls-cert)", options.TlsKey),
    };
    // A rule over two options cannot sit in either setter, because they may come in any order. The
    // pair passes when both paths are empty or both are set; --tls-cert alone compares false with
    // true and fails.
    group.Check = [&options]() -> Base::Result<void> {
        if (options.TlsCertificate.empty() != options.TlsKey.empty())
            return Base::Fail("--tls-cert and --tls-key go together");
        return Base::Success();
    };
    return group;
}

// A failed step returns its own error text at once, and the later steps do not run. The targets
// are declared before the table that refers to them, so they also outlive it.
Base::Result<ServerOptions> ParseServerOptions(int argc, const char* const* argv) {
    CommandLineTargets targets;
    const Base::OptionTable table = Table(targets);
    const Base::Result<Base::CommandLine> line = table.Parse(argc, argv);
    if (!line) return Base::Fail(line.Error());
    ServerOptions& options = targets.Options;
    // Help returns before the keys and the data folder are resolved, so a fault in either cannot
    // keep the help from being shown. Keys and a Database that was not given stay unresolved in
    // this result.
    if (line->HelpAsked) {
        options.Help = true;
        return options;
    }
    const Base::Result<Ostrane::WireKeys> keys = Ostrane::ResolveWireKeys(targets.Keys);
    if (!keys) return Base::Fail(keys.Error());
    options.Keys = *keys;
    // The data folder is resolved only when --db is missing, so a run that names its database does
    // not depend on it. This does not look at --store, so outside help the path is filled in even
    // for a server on Redis.
    if (options.Database.empty()) {
        const Base::Result<std::filesystem::path> folder = Engine::ResolveDataDir(targets.DataDir);
        if (!folder) return Base::Fail(folder.Error());
        options.Database = *folder / "maivor-server.sqlite";
    }
    return options;
}

std::string ServerHelp() {
    // The table needs somewhere to write, but nothing is parsed here, so these targets keep their
    // defaults.
    CommandLineTargets unused;
    return Table(unused).Help();
}

}  // namespace Maivor::Server

/*
 * Starts the server process and keeps it running until it is told to stop. The options choose one
 * store, a LeaderboardService is filled from it, and a message handler and an HTTP endpoint are
 * put on top, each holding on to the one before. The main thread then stays in Listen, while a
 * second thread waits for the stop signal. The exit code is 2 for options that do not parse, 1 for
 * a failed bind or an exception, and 0 otherwise.
 */
#include <signal.h>

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/runtime/clock.h"
#include "server/http_endpoint.h"
#include "server/redis_leaderboard_store.h"
#include "server/server_options.h"
#include "server/sqlite_leaderboard_store.h"

using namespace Maivor::Server;

namespace {
// Reads in binary, so the bytes arrive unchanged. A file that does not open throws, which main
// logs before it exits with 1.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
    const Base::Result<ServerOptions> parsed = ParseServerOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "error: %s\n", parsed.Error().c_str());
        return 2;
    }
    if (parsed->Help) {
        std::fputs(ServerHelp().c_str(), stdout);
        return 0;
    }
    const ServerOptions& options = *parsed;

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A thread inherits the mask of the thread that makes it, so this must run before anything
    // below can start one. sigwait also needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared outside the try block, so that the catch can still log after the objects inside are
    // destroyed.
    ServerLog log;
    Engine::SystemTimeSource time;
    try {
        std::unique_ptr<LeaderboardStore> store;
        std::string where;
        if (!options.Store.empty()) {
            Base::Result<RedisAddress> parsed = ParseRedisUrl(options.Store);
            assert(parsed && "--store is checked when the options are read");
            RedisAddress address = std::move(*parsed);
            // The password comes from the environment, so it shows in no command line.
            if (const char* password = std::getenv("MAIVOR_REDIS_PASSWORD")) address.Password = password;
            auto redis = std::make_unique<RedisLeaderboardStore>(std::move(address), options.RedisWait,
                                                                 options.RedisWaitMillis);
            if (options.SeedPlayers > 0) {
                redis->SeedPlayers(options.SeedPlayers, 20261223, time.UtcTicks());
                log.Info("added " + std::to_string(options.SeedPlayers) + " generated players");
            }
            store = std::move(redis);
            where = "store " + options.Store;
        } else {
            // With an error code, a directory that cannot be made does not throw here. A bare file
            // name has no parent path, so nothing is made for it.
            std::error_code ignored;
            if (options.Database.has_parent_path())
                std::filesystem::create_directories(options.Database.parent_path(), ignored);
            SqliteStoreSettings settings;
            settings.FullSync = options.FullSync;
            settings.CheckpointAfter = std::chrono::milliseconds(options.CheckpointMillis);
            if (options.CheckpointMillis == 0) settings.CheckpointChanges = 1;
            auto sqlite = std::make_unique<SqliteLeaderboardStore>(options.Database, settings, &log);
            // Seeding must come before Rebuild, which reads the store into memory once.
            if (options.SeedPlayers > 0) {
                sqlite->SeedPlayers(options.SeedPlayers, 20261223, time.UtcTicks());
                log.Info("added " + std::to_string(options.SeedPlayers) + " generated players");
            }
            store = std::move(sqlite);
            where = "database " + options.Database.string();
        }
        LeaderboardService service(*store, time);
        service.Rebuild();
        log.Info(where + ": " + std::to_string(service.AllTimeCount()) + " players on the all-time board");

        MessageLimits limits;
        limits.Functions.MaxScore = options.MaxScore;
        limits.Messages = {30 * options.MessagesPerSecond, options.MessagesPerSecond};
        // The hourly rate becomes one per second: 7200 an hour gives {30, 2}, and 0 gives {0, 0}.
        limits.NewPlayers = {options.NewPlayersPerHour > 0 ? 30.0 : 0.0, options.NewPlayersPerHour / 3600};
        MessageHandler handler(service, options.Keys, limits, FunctionSettings{options.AdInterval}, log,
                               time);
        HttpSettings http;
        http.Workers = options.Threads;
        http.MaxConnectionsPerAddress = options.ConnectionsPerAddress;
        if (!options.TlsCertificate.empty()) {
            http.TlsCertificatePem = ReadFile(options.TlsCertificate);
            http.TlsKeyPem = ReadFile(options.TlsKey);
        }
        HttpEndpoint endpoint(handler, log, http);
        // Bound before the stopper exists: returning with a thread not yet joined would end the
        // process through std::terminate.
        if (!endpoint.Bind(options.Host, options.Port)) return 1;
        std::thread stopper([&endpoint, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            endpoint.Stop();
        });
        log.Info("listening on " + options.Host + ":" + std::to_string(endpoint.Port()) +
                 (http.TlsCertificatePem.empty() ? "" : " (HTTPS)"));
        endpoint.Listen();
        // Listen may return without a signal, with the stopper still in sigwait; this wakes it so
        // that join returns. If a signal woke it already, this one stays blocked in that thread
        // and does no harm.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        log.Info("stopped");
    } catch (const std::exception& error) {
        log.Error(std::string("maivor-server: ") + error.what());
        return 1;
    }
    return 0;
}

/*
 * Starts a private redis-server as a child process and ends it with the object. The constructor
 * picks a free port, spawns the server and polls until it answers PING; if the child exits first,
 * it tries again on another port. The destructor stops the child and waits for it, so the
 * temporary folder outlives the server that writes into it.
 */
#include "tests/support/redis_process.h"

#include <hiredis/hiredis.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "tests/support/server_process.h"

extern char** environ;

namespace TestSupport {

std::string RedisProcess::Program() {
    for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

RedisProcess::RedisProcess(Sync sync) {
    const std::string program = Program();
    if (program.empty()) throw std::runtime_error("redis-server is not installed");
    // A port taken by someone else between FreePort and the start makes redis-server exit: try another.
    for (int attempt = 0; attempt < 20; ++attempt) {
        _port = FreePort();
        // The empty --save value turns snapshots off, leaving the append-only file to hold the
        // data. Without daemonizing, the spawned pid stays that of the server itself, which
        // waitpid and kill rely on.
        std::vector<std::string> args = {program,
                                         "--port",
                                         std::to_string(_port),
                                         "--bind",
                                         "127.0.0.1",
                                         "--dir",
                                         _folder.Path().string(),
                                         "--appendonly",
                                         "yes",
                                         "--appendfsync",
                                         sync == Sync::EveryWrite ? "always" : "everysec",
                                         "--save",
                                         "",
                                         "--daemonize",
                                         "no",
                                         "--loglevel",
                                         "warning",
                                         "--logfile",
                                         (_folder.Path() / "redis.log").string()};
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + program);
        // Waits for the first answer to PING, or for the process to end.
        for (;;) {
            int status = 0;
            // WNOHANG gives 0 while the child runs. Once it has exited, this call reaps it, and -1
            // marks that no child is left.
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                break;
            }
            redisContext* context = redisConnect("127.0.0.1", _port);
            if (context && !context->err) {
                auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
                // PONG arrives as a status reply; an error reply or none means another round of
                // polling.
                const bool ready = reply && reply->type == REDIS_REPLY_STATUS;
                if (reply) freeReplyObject(reply);
                redisFree(context);
                if (ready) return;
            } else if (context) {
                // A failed connection still yields a context that has to be freed.
                redisFree(context);
            }
            usleep(2000);
        }
    }
    throw std::runtime_error("redis-server did not start; see " + (_folder.Path() / "redis.log").string());
}

RedisProcess::~RedisProcess() {
    // Also protects kill, for which 0 and -1 would address whole groups of processes.
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
}

}  // namespace TestSupport

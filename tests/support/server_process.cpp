#include "tests/support/server_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace ClientTests {

int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

ServerProcess::ServerProcess(std::filesystem::path database, int port, int adInterval,
                             const std::string& store)
    : _database(std::move(database)), _port(port) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string portText = std::to_string(port), adText = std::to_string(adInterval),
                      db = _database.string();
    std::vector<std::string> args = {MAIVOR_SERVER,
                                     "--host",
                                     "127.0.0.1",
                                     "--port",
                                     portText,
                                     "--db",
                                     db,
                                     "--threads",
                                     "2",
                                     "--sync",
                                     "normal",
                                     "--ad-interval",
                                     adText,
                                     "--pass-phrase",
                                     TestKeys.PassPhrase,
                                     "--scramble-key",
                                     TestKeys.ScrambleKey};
    if (!store.empty()) args.insert(args.end(), {"--store", store});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&_pid, MAIVOR_SERVER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    _log = pipeEnds[0];
    if (spawned != 0) throw std::runtime_error("cannot start " MAIVOR_SERVER);
    fcntl(_log, F_SETFL, O_NONBLOCK);
    for (int waited = 0; waited < 200; ++waited) {
        ReadLog(true);
        for (const auto& line : _lines)
            if (line.find("listening on") != std::string::npos) return;
    }
    Kill();
    throw std::runtime_error("maivor-server did not start listening");
}

ServerProcess::~ServerProcess() {
    Kill();
    if (_log >= 0) close(_log);
}

void ServerProcess::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}

void ServerProcess::ReadLog(bool block) {
    if (_log < 0) return;
    if (block) {
        pollfd wait{_log, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(_log, buffer, sizeof buffer);
        if (got <= 0) break;
        _pending.append(buffer, static_cast<std::size_t>(got));
    }
    for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
        _lines.push_back(_pending.substr(0, end));
        _pending.erase(0, end + 1);
    }
}

std::vector<std::string> ServerProcess::MessageLines() {
    ReadLog(false);
    std::vector<std::string> messages;
    for (const auto& line : _lines)
        if (line.find("message from") != std::string::npos) messages.push_back(line);
    return messages;
}

}  // namespace ClientTests

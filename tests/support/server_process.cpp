/*
 * Runs the server as a child process and follows its log through a pipe. The constructor spawns
 * it, starts a thread that collects log lines, and waits until one of them tells the port. The
 * thread and MessageLines both read the same pipe, so _mutex guards _pending, _lines and _ended.
 * Teardown goes kill, join, close: the child's death ends the log, which lets the thread finish
 * before its descriptor goes.
 */
#include "tests/support/server_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <stdexcept>

extern char** environ;

namespace TestSupport {

// Port 0 in the zeroed address lets the kernel choose, and getsockname reads the choice back. The
// socket is closed before returning, so the number is not reserved.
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

int ClosedPort() {
    // The initializer runs once, so later calls return the same port. SOCK_CLOEXEC keeps programs
    // started by the tests from inheriting the socket.
    static const int port = [] {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot bind a loopback port");
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        return static_cast<int>(ntohs(address.sin_port));  // the socket stays open until the program ends
    }();
    return port;
}

ServerProcess::ServerProcess(ServerOptions options) {
    std::vector<std::string> args = {MAIVOR_SERVER,
                                     "--host",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(options.Port),
                                     "--db",
                                     options.Database.string(),
                                     "--sync",
                                     options.Sync,
                                     "--ad-interval",
                                     std::to_string(options.AdInterval),
                                     "--pass-phrase",
                                     TestKeys.PassPhrase,
                                     "--scramble-key",
                                     TestKeys.ScrambleKey};
    if (options.Threads > 0) args.insert(args.end(), {"--threads", std::to_string(options.Threads)});
    if (!options.Store.empty()) args.insert(args.end(), {"--store", options.Store});
    args.insert(args.end(), options.ExtraArguments.begin(), options.ExtraArguments.end());
    std::vector<char*> argv;
    // These pointers go into the strings of args, which must not change from here until the spawn.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for the server's log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int spawned = posix_spawn(&_pid, MAIVOR_SERVER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end open, the log would never reach end of file and a server that
    // ended early would go unnoticed.
    close(pipeEnds[1]);
    _log = pipeEnds[0];
    // posix_spawn returns its error. The destructor does not run after a throwing constructor, so
    // the pipe is closed here.
    if (spawned != 0) {
        _pid = -1;
        close(_log);
        throw std::runtime_error("cannot start " MAIVOR_SERVER);
    }
    // ReadAvailable reads until the pipe is empty with _mutex held; a blocking read would stall
    // there and lock out the other users.
    fcntl(_log, F_SETFL, O_NONBLOCK);
    _drain = std::thread([this] { Drain(); });

    // The log names the port it listens on; a server that ends first has said why in its log.
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    std::unique_lock lock(_mutex);
    // The wait is the loop's step, so lines already collected are checked before sleeping, and
    // seen keeps each from being matched twice. Lines come before _ended, so a port logged just
    // before the end still counts.
    for (std::size_t seen = 0;; _changed.wait(lock)) {
        for (; seen < _lines.size(); ++seen) {
            std::smatch match;
            if (std::regex_search(_lines[seen], match, listening)) {
                _port = std::stoi(match[1]);
                return;
            }
        }
        if (_ended) break;
    }
    std::string log;
    for (const auto& line : _lines) log += "\n" + line;
    // Drain needs the mutex to finish, so joining with it held would deadlock.
    lock.unlock();
    Kill();
    _drain.join();
    close(_log);
    throw std::runtime_error("maivor-server ended before it was listening:" + log);
}

ServerProcess::~ServerProcess() {
    Kill();
    if (_drain.joinable()) _drain.join();
    if (_log >= 0) close(_log);
}

void ServerProcess::Kill() {
    // Makes a second call harmless: kill with -1 would signal every process it may reach.
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // Reaps the child, and returns only once it is gone.
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}

bool ServerProcess::ReadAvailable() {
    char buffer[4096];
    bool open = true;
    for (;;) {
        const ssize_t got = read(_log, buffer, sizeof buffer);
        if (got > 0) {
            _pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // EAGAIN means the pipe is empty for now; a read of 0 means every write end is closed.
        open = got < 0 && (errno == EAGAIN || errno == EINTR);
        break;
    }
    // An unfinished line waits for its rest: "ab\ncd" adds "ab" and keeps "cd" in _pending.
    for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
        _lines.push_back(_pending.substr(0, end));
        _pending.erase(0, end + 1);
    }
    return open;
}

void ServerProcess::Drain() {
    for (bool open = true; open;) {
        pollfd wait{_log, POLLIN, 0};
        // Waits without the mutex, so MessageLines can get in while the log is quiet. If it
        // empties the pipe first, the read below just finds nothing.
        poll(&wait, 1, -1);
        const std::lock_guard lock(_mutex);
        open = ReadAvailable();
        _ended = !open;
        _changed.notify_all();
    }
}

std::vector<std::string> ServerProcess::MessageLines() {
    const std::lock_guard lock(_mutex);
    // Reads the pipe itself, since the thread may not yet have picked up what the server has
    // already written.
    if (!_ended) _ended = !ReadAvailable();
    std::vector<std::string> messages;
    for (const auto& line : _lines)
        if (line.find("message from") != std::string::npos) messages.push_back(line);
    return messages;
}

}  // namespace TestSupport

#pragma once
// The built maivor-server as a child process on a loopback port, with its own database file (or a store
// named by URL). Its log (standard error) is read all the time, so the server never blocks on a full pipe,
// and kept, so tests can see how calls were grouped into messages.
#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wire_fixture.h"

namespace TestSupport {

// The keys every test server and client here speak with.
using WireFixture::TestKeys;

// A port that was free a moment ago.
int FreePort();

// A loopback port where nothing listens, for the whole test program: it is bound and never listened on,
// so a connection to it is refused at once and no other program can take it.
int ClosedPort();

struct ServerOptions {
    std::filesystem::path Database = {};
    int Port = 0;            // 0: the server takes a free port, which Port() then tells
    std::string Store = {};  // a --store URL, or empty for the database file
    std::string Sync = "normal";
    int Threads = 2;  // 0: the server's own default
    int AdInterval = 7;
    std::vector<std::string> ExtraArguments = {};
};

class ServerProcess {
  public:
    // Starts the server and returns once it listens; throws when it ends before that.
    explicit ServerProcess(ServerOptions options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    // Lines of "message from ..." logged so far, from the start: everything the server has written by the
    // time of the call.
    std::vector<std::string> MessageLines();
    // Ends the server at once (SIGKILL), as a crash would.
    void Kill();

  private:
    // Moves what the pipe holds into _lines; called with _mutex held. False at the end of the log.
    bool ReadAvailable();
    void Drain();

    pid_t _pid = -1;
    int _log = -1;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _ended = false;
    std::string _pending;
    std::vector<std::string> _lines;
    std::thread _drain;
};

}  // namespace TestSupport

#pragma once
// The built maivor-server as a child process on a loopback port, with its own database in a temporary
// folder. Its log (standard error) is read back so tests can see how calls were grouped into messages.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/wire_keys.h"
#include "tests/support/temp_folder.h"

namespace ClientTests {

inline const Ostrane::WireKeys TestKeys{"TESTPASSPHRASE0123456789ABCDE",
                                        "0123abcd-4567-89ef-0123-456789abcdef"};

using TestSupport::TempFolder;

// A port that was free a moment ago.
int FreePort();

class ServerProcess {
  public:
    // store: a --store URL, or empty for the database file.
    ServerProcess(std::filesystem::path database, int port, int adInterval = 7,
                  const std::string& store = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    // Lines of "message from ..." logged so far, from the start.
    std::vector<std::string> MessageLines();
    void Kill();

  private:
    void ReadLog(bool block);

    std::filesystem::path _database;
    int _port;
    pid_t _pid = -1;
    int _log = -1;
    std::string _pending;
    std::vector<std::string> _lines;
};

}  // namespace ClientTests

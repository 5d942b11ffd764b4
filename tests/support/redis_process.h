#pragma once
// A redis-server of its own for a test: a free loopback port, its files in a temporary folder, and
// every write on disk before it answers (appendfsync always) unless the test does not check what
// survives a crash of Redis itself. Stopped with the object.
#include <sys/types.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace TestSupport {

class RedisProcess {
  public:
    // The program tests run, or empty when it is not installed.
    static std::string Program();

    enum class Sync {
        EveryWrite,   // appendfsync always: an answered write survives a crash of the machine
        EverySecond,  // appendfsync everysec: for tests of what Redis holds, not of what it keeps
    };

    // Starts it and waits until it answers; throws when it cannot.
    explicit RedisProcess(Sync sync = Sync::EveryWrite);
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(_port); }

  private:
    TempFolder _folder{"redis"};
    int _port = 0;
    pid_t _pid = -1;
};

}  // namespace TestSupport

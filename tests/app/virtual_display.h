#pragma once
// An X server without a screen (Xvfb) on a display number of its own choosing, for tests that need a real
// X11 window. Absent when Xvfb is not installed; the server is stopped when the object goes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace AppTest {

class VirtualDisplay {
  public:
    static bool Installed() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

    // Starts Xvfb and waits until it names its display (it writes the number once it accepts clients).
    VirtualDisplay() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (_pid > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return _display; }

  private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace AppTest

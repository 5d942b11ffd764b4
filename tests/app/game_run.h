#pragma once
// The built game program run as a child process, as a player's machine or CI would run it: its exit
// status and everything it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/server_process.h"

namespace AppTest {

// A finished run of the game: how it ended and everything it printed.
struct GameRun {
    int ExitCode = -1;  // -1 when it was killed by a signal
    std::string Output;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `environment` goes before the command ("DISPLAY=:5 "), `arguments` after it; both as shell text.
// A development run talks to the local server on 127.0.0.1:7580. A test must not reach one that happens to
// run there (a developer's scripts/run.sh), so every run's server is a port where nothing listens; a test
// that names its own --server wins, as the last of a repeated option does.
inline GameRun RunGame(const std::string& arguments, const std::filesystem::path& outputFile,
                       const std::string& environment = {}) {
    const std::string command = environment + "'" + MAIVOR_GAME_BINARY +
                                "' --server http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()) +
                                "/ " + arguments + " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadText(outputFile);
    return run;
}

inline std::string Quoted(const std::filesystem::path& path) {
    return std::string("'").append(path.string()).append("'");
}

}  // namespace AppTest

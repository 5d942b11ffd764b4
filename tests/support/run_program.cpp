/*
 * Runs a program to its end with pipes on its three standard streams. The parent feeds the input
 * and gathers both outputs in one poll loop, then reaps the child and turns its wait status into
 * the result. The loop ends when both outputs reach end of file, not when the child exits.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input) {
    // A program may end before it reads all its input (a bad option, a missing folder): writing the rest
    // must fail with EPIPE, not end the test process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        return {};
    }
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // A copy of in[1] left open here would keep the child's own standard input from ever
        // ending.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The outputs reach end of file only once no write end is open, the parent's included.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    std::size_t written = 0;
    if (input.empty()) close(in[1]);
    bool inputOpen = !input.empty(), outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        // poll skips a negative descriptor, so a closed input reports nothing.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inputOpen ? in[1] : -1, POLLOUT, 0}};
        poll(fds, 3, 10000);
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            // A hang-up can come without POLLIN; the read that then returns 0 clears the flag.
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.Out : run.Err).append(buffer, static_cast<std::size_t>(n));
            } else {
                (i == 0 ? outOpen : errOpen) = false;
            }
        }
        if (inputOpen && (fds[2].revents & (POLLOUT | POLLERR))) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n <= 0 || written == input.size()) {
                close(in[1]);
                inputOpen = false;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (inputOpen) close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\nb\n" gives two lines, not a third empty one.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

#pragma once
// Runs a program with standard input from a string and collects its standard output and exit status.
#include <string>
#include <vector>

// A finished run of a program: what it printed and how it ended.
struct ProgramRun {
    int Status = -1;  // the exit status; -1 when the program could not start or was killed by a signal
    std::string Out;
    std::string Err;
};

ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input = {});
std::vector<std::string> Lines(const std::string& text);

#pragma once
// Runs a program with standard input from a string and collects its standard output and exit status.
#include <string>
#include <vector>

struct ProgramResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = {});
std::vector<std::string> Lines(const std::string& text);

#pragma once
// The commands of maivor-cli. main reads the whole command line once, through one table of the option
// groups the command takes (main.cpp lists them), and hands the command its operands (the arguments that
// are not options) and the options. A command writes its result to standard output and returns the exit
// status. Bad input (arguments, options, what the user gave on standard input) throws UsageError, which
// main reports as one line with status 2; a failure at run time (stored data that cannot be opened or
// read, an asset folder with errors) throws RunError, reported the same way with status 1.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/option_table.h"
#include "shared/wire_keys.h"

namespace Maivor::Cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The exit statuses: done, failed at run time, bad input.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitBadInput = 2;

using Args = std::vector<std::string>;

// simulate's own options.
struct SimulateOptions {
    std::int64_t Seed = 0;       // --seed N
    std::int64_t Rounds = 1000;  // --rounds N: at most that many
    double Misclick = 0;         // --misclick P
    bool Continue = false;       // --continue: go on from the game stored in --data-dir
};

// Every option of the tool; a command reads those of the groups it takes.
struct Options {
    std::optional<std::filesystem::path> Assets;         // --assets DIR, a folder that exists
    std::optional<std::filesystem::path> DataDir;        // --data-dir DIR
    std::optional<std::filesystem::path> PrefsSettings;  // --prefs-settings FILE
    Ostrane::WireKeyOptions Keys;                        // --settings, --pass-phrase, --scramble-key
    SimulateOptions Simulate;
};

// The tool's own options that several commands take: --assets DIR.
Base::OptionGroup AssetOptionGroup(Options& options);
Base::OptionGroup SimulateOptionGroup(SimulateOptions& options);

int ValidateCommand(const Args& operands, const Options& options);
int RandomCommand(const Args& operands, const Options& options);
int TableCommand(const Args& operands, const Options& options);
int SimulateCommand(const Args& operands, const Options& options);
int SaveCommand(const Args& operands, const Options& options);
int PrefsCommand(const Args& operands, const Options& options);
int RpcCommand(const Args& operands, const Options& options);

// Parsing helpers shared by the commands. An integer from min to max, or what it must be.
Base::Result<std::int64_t> IntegerValue(std::string_view text, std::int64_t min, std::int64_t max);
// The same for an operand named what; UsageError when it is not one.
std::int64_t ParseInteger(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max);
// A number from 0 to 1, or what it must be.
Base::Result<double> FractionValue(std::string_view text);
// The bundled asset folder, or nothing when this build has none.
std::optional<std::filesystem::path> BundledAssets();
// An asset folder named on the command line; UsageError when it is not a folder.
std::filesystem::path AssetFolderArgument(const std::string& text);
// The asset folder of --assets, else the bundled one; UsageError when there is neither.
std::filesystem::path AssetFolderOrDefault(const std::optional<std::filesystem::path>& option);
// Opens the stored preferences in folder with the storage settings (--prefs-settings FILE, or the default).
// With mustExist, a folder without stored preferences is a usage error instead of a new, empty store.
void OpenPrefs(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& settingsFile,
               bool mustExist);

}  // namespace Maivor::Cli

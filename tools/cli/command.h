#pragma once
// The commands of maivor-cli. A command reads its arguments, writes its result to standard output and
// returns the exit status. Bad input (arguments, options, what the user gave on standard input) throws
// UsageError, which main reports as one line with status 2; a failure at run time (stored data that cannot
// be opened or read, an asset folder with errors) throws RunError, reported the same way with status 1.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

int ValidateCommand(const Args& args);
int RandomCommand(const Args& args);
int TableCommand(const Args& args);
int SimulateCommand(const Args& args);
int SaveCommand(const Args& args);
int PrefsCommand(const Args& args);
int RpcCommand(const Args& args);

// Parsing helpers shared by the commands.
std::int64_t ParseInteger(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max);
// A number from 0 to 1.
double ParseFraction(std::string_view text, std::string_view what);
// Removes "--name VALUE" from args and returns VALUE.
std::optional<std::string> TakeOption(Args& args, std::string_view name);
// The bundled asset folder, or nothing when this build has none.
std::optional<std::filesystem::path> BundledAssets();
// An asset folder named on the command line; UsageError when it is not a folder.
std::filesystem::path AssetFolderArgument(const std::string& text);
// The asset folder of --assets, else the bundled one, else the test assets of the source tree.
std::filesystem::path AssetFolderOrDefault(const std::optional<std::string>& option);
// The same for an option that names a file.
std::optional<std::filesystem::path> TakePathOption(Args& args, std::string_view name);
// Removes "--data-dir DIR" from args: the folder it names, or nothing when it is not given.
std::optional<std::filesystem::path> TakeDataDir(Args& args);
// Opens the stored preferences in folder with the storage settings (--prefs-settings FILE, or the default).
// With mustExist, a folder without stored preferences is a usage error instead of a new, empty store.
void OpenPrefs(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& settingsFile,
               bool mustExist);

}  // namespace Maivor::Cli

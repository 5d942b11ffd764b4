#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/runtime/share_dir.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

std::int64_t ParseInteger(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(std::string(what) + " must be an integer from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + std::string(text) + "'");
    return value;
}

double ParseFraction(std::string_view text, std::string_view what) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 1))
        throw UsageError(std::string(what) + " must be a number from 0 to 1, not '" + copy + "'");
    return value;
}

std::optional<std::string> TakeOption(Args& args, std::string_view name) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return std::nullopt;
    if (it + 1 == args.end()) throw UsageError(std::string(name) + " needs a value");
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

std::optional<std::filesystem::path> BundledAssets() {
    std::error_code error;
    const std::filesystem::path bundled = Engine::ShareDir() / "assets";
    if (std::filesystem::is_directory(bundled, error)) return bundled;
    return std::nullopt;
}

std::filesystem::path AssetFolderArgument(const std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_directory(text, error))
        throw UsageError("asset folder '" + text + "' does not exist");
    return text;
}

std::filesystem::path AssetFolderOrDefault(const std::optional<std::string>& option) {
    if (option) return AssetFolderArgument(*option);
    if (auto bundled = BundledAssets()) return *bundled;
    throw UsageError("no asset folder beside this program (" + (Engine::ShareDir() / "assets").string() +
                     "); name one with --assets");
}

std::optional<std::filesystem::path> TakePathOption(Args& args, std::string_view name) {
    auto value = TakeOption(args, name);
    if (!value) return std::nullopt;
    return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> TakeDataDir(Args& args) {
    const auto folder = TakeOption(args, "--data-dir");
    if (!folder) return std::nullopt;
    if (folder->empty()) throw UsageError("--data-dir needs a folder");
    return std::filesystem::absolute(*folder);
}

void OpenPrefs(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& settingsFile,
               bool mustExist) {
    std::error_code error;
    if (mustExist && !std::filesystem::exists(folder / Engine::PrefsStore::FileName, error))
        throw UsageError("there are no stored preferences in " + folder.string());
    const auto settings = Denovra::Utility::ResolveStorageSettings(settingsFile);
    if (!settings.Ok()) throw UsageError(settings.Error);
    if (auto opened = Denovra::Utility::EncryptedPlayerPrefs::Open(folder, settings.Settings); !opened.Ok())
        throw RunError(opened.Error());
}

}  // namespace Maivor::Cli

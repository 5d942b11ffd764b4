/*
 * Turns command-line text into checked values and finds or opens the folders the commands work on.
 * Functions that return a Result leave the wording of the failure to their caller, while the
 * others throw UsageError, which main reports with status 2. OpenPrefs also throws RunError, for a
 * store that does not open although its settings were resolved.
 */
#include <cstdlib>

#include "base/parse_number.h"
#include "engine/runtime/share_dir.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {

Base::Result<std::int64_t> IntegerValue(std::string_view text, std::int64_t min, std::int64_t max) {
    const auto value = Base::ParseNumber<std::int64_t>(text);
    // Both bounds are allowed values. The failed parse is tested first, since an empty value must
    // not be dereferenced.
    if (!value || *value < min || *value > max)
        return Base::Fail("must be an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                          ", not '" + std::string(text) + "'");
    return *value;
}

std::int64_t ParseInteger(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max) {
    const Base::Result<std::int64_t> value = IntegerValue(text, min, max);
    // The error starts with "must be", so the name in front completes the sentence: "COUNT must be
    // an integer from 0 to 100000000, not 'x'".
    if (!value) throw UsageError(std::string(what) + " " + value.Error());
    return *value;
}

Base::Result<double> FractionValue(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Requiring end at the end of the copy refuses "0.5x". Empty text needs its own test, because
    // there strtod stops at the start, which is also the end. The range is written negated so that
    // NaN, which fails both comparisons, is refused too.
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 1))
        return Base::Fail("must be a number from 0 to 1, not '" + copy + "'");
    return value;
}

Base::OptionGroup AssetOptionGroup(Options& options) {
    // The parser keeps a reference to options, so options must outlive the returned group.
    return {"common options (maivor-cli)",
            {Base::Value("--assets", "DIR", "the asset folder (default: the bundled assets)",
                         [&options](const std::string& value) -> Base::Result<void> {
                             // With an error_code, a path that cannot be examined counts as no
                             // folder instead of throwing a filesystem_error.
                             std::error_code error;
                             if (value.empty() || !std::filesystem::is_directory(value, error))
                                 return Base::Fail("asset folder '" + value + "' does not exist");
                             options.Assets = value;
                             return Base::Success();
                         })
                 .Needing("a folder")}};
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

std::filesystem::path AssetFolderOrDefault(const std::optional<std::filesystem::path>& option) {
    if (option) return *option;
    if (auto bundled = BundledAssets()) return *bundled;
    throw UsageError("no asset folder beside this program (" + (Engine::ShareDir() / "assets").string() +
                     "); name one with --assets");
}

void OpenPrefs(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& settingsFile,
               bool mustExist) {
    std::error_code error;
    // Comes before the settings are resolved, so a missing store is the error reported even when
    // the settings are bad too.
    if (mustExist && !std::filesystem::exists(folder / Engine::PrefsStore::FileName, error))
        throw UsageError("there are no stored preferences in " + folder.string());
    const auto settings = Denovra::Utility::ResolveStorageSettings(settingsFile);
    if (!settings.Ok()) throw UsageError(settings.Error());
    if (auto opened = Denovra::Utility::EncryptedPlayerPrefs::Open(folder, *settings); !opened.Ok())
        throw RunError(opened.Error());
}

}  // namespace Maivor::Cli

#include "app/startup/app_options.h"

#include <string_view>

namespace Maivor::App {

AppOptions ParseAppOptions(const std::vector<std::string>& arguments) {
    AppOptions options;
    auto fail = [&options](const std::string& text) {
        if (options.Error.empty()) options.Error = text;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            options.Rest.insert(options.Rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                                arguments.end());
            break;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name == "--gallery" || name == "--character-sheet" || name == "--dev") {
            if (value) fail(name + ": takes no value");
            (name == "--gallery" ? options.Gallery
             : name == "--dev"   ? options.Development
                                 : options.CharacterSheet) = true;
            continue;
        }
        if (name != "--profile" && name != "--assets" && name != "--prefs-settings") {
            options.Rest.push_back(argument);
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                fail(name + ": needs a " + (name == "--assets" ? "folder" : "file"));
                continue;
            }
            value = arguments[++i];
        }
        if (value->empty()) {
            fail(name + ": needs a " + (name == "--assets" ? "folder" : "file"));
            continue;
        }
        const auto path = std::filesystem::absolute(std::filesystem::path(*value));
        (name == "--profile"  ? options.ProfileFile
         : name == "--assets" ? options.AssetFolder
                              : options.PrefsSettingsFile) = path;
    }
    if (options.Gallery && options.CharacterSheet) fail("--gallery and --character-sheet: choose one");
    return options;
}

std::filesystem::path BundledAssetFolder() {
    return MAIVOR_BUNDLED_ASSETS;
}
std::filesystem::path ReleaseProfileFile() {
    return std::filesystem::path(MAIVOR_SETTINGS_DIR) / "profile.json";
}
std::filesystem::path DevelopmentProfileFile() {
    return std::filesystem::path(MAIVOR_SETTINGS_DIR) / "profile.dev.json";
}

}  // namespace Maivor::App

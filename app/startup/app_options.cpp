#include "app/startup/app_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/runtime/share_dir.h"

namespace Maivor::App {

namespace {

enum class ValueKind { File, Folder, Speed, Chance, Name };

struct ValueOption {
    std::string_view Name;
    ValueKind Kind;
};

constexpr ValueOption ValueOptions[] = {
    {"--profile", ValueKind::File},        {"--assets", ValueKind::Folder},
    {"--prefs-settings", ValueKind::File}, {"--bot-speed", ValueKind::Speed},
    {"--bot-misclick", ValueKind::Chance}, {"--bot-timeout", ValueKind::Chance},
    {"--script", ValueKind::File},         {"--screen", ValueKind::Name},
};

const char* Needs(ValueKind kind) {
    switch (kind) {
        case ValueKind::File:
            return "a file";
        case ValueKind::Folder:
            return "a folder";
        case ValueKind::Speed:
            return "a speed of 0 or more, like 10";
        case ValueKind::Chance:
            return "a chance from 0 to 1, like 0.025";
        case ValueKind::Name:
            return "a window name, like \"Pre Level\"";
    }
    return "a value";
}

std::optional<float> ParseNumber(const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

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
        const ValueOption* option = nullptr;
        for (const ValueOption& known : ValueOptions)
            if (known.Name == name) option = &known;
        if (!option) {
            options.Rest.push_back(argument);
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                fail(name + ": needs " + Needs(option->Kind));
                continue;
            }
            value = arguments[++i];
        }
        if (value->empty()) {
            fail(name + ": needs " + Needs(option->Kind));
            continue;
        }
        switch (option->Kind) {
            case ValueKind::File:
            case ValueKind::Folder: {
                const auto path = std::filesystem::absolute(std::filesystem::path(*value));
                (name == "--profile"  ? options.ProfileFile
                 : name == "--assets" ? options.AssetFolder
                 : name == "--script" ? options.ScriptFile
                                      : options.PrefsSettingsFile) = path;
                break;
            }
            case ValueKind::Speed:
            case ValueKind::Chance: {
                const std::optional<float> number = ParseNumber(*value);
                const bool chance = option->Kind == ValueKind::Chance;
                if (!number || *number < 0 || (chance && *number > 1)) {
                    fail(name + ": needs " + Needs(option->Kind) + ", not '" + *value + "'");
                    break;
                }
                (name == "--bot-speed"      ? options.BotSpeed
                 : name == "--bot-misclick" ? options.BotMisclickChance
                                            : options.BotTimeoutChance) = *number;
                break;
            }
            case ValueKind::Name:
                options.Screen = *value;
                break;
        }
    }
    if (options.Gallery && options.CharacterSheet) fail("--gallery and --character-sheet: choose one");
    return options;
}

std::filesystem::path BundledAssetFolder() {
    return Engine::ShareDir() / "assets";
}
std::filesystem::path ReleaseProfileFile() {
    return Engine::ShareDir() / "settings" / "profile.json";
}
std::filesystem::path DevelopmentProfileFile() {
    return Engine::ShareDir() / "settings" / "profile.dev.json";
}

}  // namespace Maivor::App

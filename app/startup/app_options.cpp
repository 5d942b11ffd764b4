/*
 * Turns the game's own command line into an AppOptions and names the default asset folder and
 * profile files. The options hold references into the caller's struct and write to it as their
 * values are read, while the group's check compares two of the finished fields.
 */
#include "app/startup/app_options.h"

#include "engine/runtime/share_dir.h"

namespace Maivor::App {

Base::Option PathOption(std::string name, std::string valueName, std::string help, std::string needs,
                        std::optional<std::filesystem::path>& target) {
    // The reader keeps its own copy of needs, which is used once more after it, so needs is copied
    // and not moved. The target is held by reference and must outlive the option.
    return Base::Value(std::move(name), std::move(valueName), std::move(help),
                       [&target, needs](const std::string& value) -> Base::Result<void> {
                           if (value.empty()) return Base::Fail("needs " + needs);
                           // A relative path is fixed against the working directory at this
                           // moment; whether it exists is not tested here.
                           target = std::filesystem::absolute(std::filesystem::path(value));
                           return Base::Success();
                       })
        .Needing(needs);
}

Base::OptionGroup AppOptionGroup(AppOptions& options) {
    Base::OptionGroup group{"game (app)", {}};
    group.Options = {
        Base::Flag("--gallery", "show the widget gallery instead of the game", options.Gallery),
        Base::Flag("--character-sheet", "show every character in every colour, and the pre-level animations",
                   options.CharacterSheet),
        PathOption("--profile", "FILE", "run with another app profile", "a file", options.ProfileFile),
        PathOption("--assets", "DIR", "another asset folder than the bundled one", "a folder",
                   options.AssetFolder),
    };
    group.Check = [&options]() -> Base::Result<void> {
        // Either flag alone passes; the clash shows only when both fields are seen together.
        if (options.Gallery && options.CharacterSheet)
            return Base::Fail("--gallery and --character-sheet: choose one");
        return Base::Success();
    };
    return group;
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

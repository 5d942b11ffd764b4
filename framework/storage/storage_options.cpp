/*
 * Describes the command-line option that names the storage settings file.
 */
#include "framework/storage/storage_options.h"

namespace Denovra::Utility {

Base::OptionGroup StorageOptionGroup(std::optional<std::filesystem::path>& settingsFile) {
    return {"stored preferences (framework)",
            {Base::Value("--prefs-settings", "FILE",
                         "the storage settings (JSON with \"PassPhrase\") of the stored preferences",
                         [&settingsFile](const std::string& value) -> Base::Result<void> {
                             if (value.empty()) return Base::Fail("needs a file");
                             // The path is fixed against the working directory at parse time, so a
                             // later directory change cannot point it elsewhere. Whether the file
                             // exists shows only when it is loaded.
                             settingsFile = std::filesystem::absolute(std::filesystem::path(value));
                             return Base::Success();
                         })
                 .Needing("a file")}};
}

}  // namespace Denovra::Utility

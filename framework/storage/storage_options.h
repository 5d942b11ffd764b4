#pragma once
// `--prefs-settings FILE`: the storage settings file (storage_settings.h) of the stored preferences, for
// every program that opens them.
#include <filesystem>
#include <optional>

#include "base/option_table.h"

namespace Denovra::Utility {

// The file, made absolute, goes to settingsFile (which must outlive the table).
Base::OptionGroup StorageOptionGroup(std::optional<std::filesystem::path>& settingsFile);

}  // namespace Denovra::Utility

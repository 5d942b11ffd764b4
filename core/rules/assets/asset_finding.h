#pragma once
#include <string>

namespace Maivor::Core {

// One thing the loader or the authoring checks found, with where it was found.
struct AssetFinding {
    enum class Severity { Warning, Error };
    Severity Level = Severity::Error;
    std::string File;   // relative to the asset folder
    std::string Asset;  // asset name, empty when the file as a whole is at fault
    std::string Text;

    // "error: rules/red.json: RedInSecondColumn: missing field 'Action'"
    std::string ToString() const;
};

}  // namespace Maivor::Core

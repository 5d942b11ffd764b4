#pragma once
// How long the phone vibrates for each kind of act.
#include <cstdint>
#include <string>
#include <vector>

namespace Denovra::Utility {

enum class VibrationType : std::int32_t { SuccessfulCardClick = 0, Misclick = 1 };

struct VibrationConfig {
    struct VibrationTypeLength {
        VibrationType Type = VibrationType::SuccessfulCardClick;
        float Length = 0;  // seconds
    };
    std::string Name;
    std::vector<VibrationTypeLength> VibrationLengths;

    // The first entry of the type, or nullptr.
    const VibrationTypeLength* Find(VibrationType type) const {
        for (const auto& entry : VibrationLengths)
            if (entry.Type == type) return &entry;
        return nullptr;
    }
};

}  // namespace Denovra::Utility

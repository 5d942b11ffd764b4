/*
 * Outcomes of showing an ad, and their names as text for reports.
 */
#pragma once
#include <string_view>

namespace Maivor::Common {

enum class AdShowResult { Failed = 0, Success = 1, NotReady = 2, Skipped = 3 };

constexpr std::string_view ToString(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed:
            return "Failed";
        case AdShowResult::Success:
            return "Success";
        case AdShowResult::NotReady:
            return "NotReady";
        case AdShowResult::Skipped:
            return "Skipped";
    }
    // Reached only by a value outside the enumerators, such as a cast 7, which reads as "Failed".
    return "Failed";
}

}  // namespace Maivor::Common

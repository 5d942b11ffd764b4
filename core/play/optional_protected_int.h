#pragma once
// A protected counter that may hold no value (a cell plus a presence flag), as the game's "round of the
// last save-me" needs. Assigning another ProtectedInt copies its words and draws nothing; assigning an int
// makes a new cell and draws one number; reset() draws nothing.
#include <optional>

#include "core/play/protected_int.h"

namespace Maivor::Core {

using OptionalProtectedInt = std::optional<ProtectedInt>;

}  // namespace Maivor::Core

#pragma once
// SafeInvoke: calls a callback (with a value) when it is present; a missing callback does nothing.
#include <utility>

namespace Denovra::Utility {

template <typename Callback, typename... Args>
void SafeInvoke(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace Denovra::Utility

/*
 * Free bytes are counted under a mutex; a Hold's end returns its share through Give.
 */
#include "server/inflight_budget.h"

#include <algorithm>

namespace Maivor::Server {

InflightBudget::Hold InflightBudget::Take(std::size_t bytes) {
    bytes = std::min(bytes, _capacity);
    std::unique_lock lock(_mutex);
    _freed.wait(lock, [&] { return _free >= bytes; });
    _free -= bytes;
    return Hold(*this, bytes);
}

void InflightBudget::Give(std::size_t bytes) {
    {
        const std::lock_guard lock(_mutex);
        _free += bytes;
    }
    // Waiters need different amounts, so each must recheck.
    _freed.notify_all();
}

}  // namespace Maivor::Server

#include "server/rate_limiter.h"

#include <algorithm>

namespace Maivor::Server {

bool RateLimiter::Take(const std::string& key, double now) {
    if (_rule.Burst <= 0) return true;
    const std::lock_guard lock(_mutex);
    if (_buckets.size() >= _forgetAt) Forget(now);
    auto [it, added] = _buckets.try_emplace(key, Bucket{_rule.Burst, now});
    Bucket& bucket = it->second;
    if (!added) {
        bucket.Tokens = std::min(_rule.Burst, bucket.Tokens + (now - bucket.Updated) * _rule.PerSecond);
        bucket.Updated = now;
    }
    if (bucket.Tokens < 1) return false;
    bucket.Tokens -= 1;
    return true;
}

void RateLimiter::Forget(double now) {
    std::erase_if(_buckets, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        return bucket.Tokens + (now - bucket.Updated) * _rule.PerSecond >= _rule.Burst;
    });
    // The sweep runs again once the table has doubled, so it costs O(1) per key on average.
    _forgetAt = std::max<std::size_t>(4096, 2 * _buckets.size());
}

}  // namespace Maivor::Server

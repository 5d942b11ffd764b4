#pragma once
// Token buckets by key (a device id, an address): each key may spend Burst tokens at once and gets
// PerSecond back over time. Keys whose bucket has filled up again are forgotten, so the table holds only
// the keys that spent recently.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Maivor::Server {

struct BucketRule {
    double Burst = 0;      // tokens a key may spend at once; 0: no limit
    double PerSecond = 0;  // tokens a key gets back per second
};

class RateLimiter {
  public:
    explicit RateLimiter(BucketRule rule) : _rule(rule) {}

    // Takes one token of key at the monotonic time now (seconds); false when the key has none left.
    bool Take(const std::string& key, double now);

  private:
    struct Bucket {
        double Tokens;
        double Updated;
    };
    void Forget(double now);

    BucketRule _rule;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    std::size_t _forgetAt = 4096;
};

}  // namespace Maivor::Server

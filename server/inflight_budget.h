#pragma once
// A bound on the memory that all messages being inflated and read take together: each message holds its
// worst case while it is inflated and read, and waits while the others hold the whole budget.
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Maivor::Server {

class InflightBudget {
  public:
    explicit InflightBudget(std::size_t bytes) : _free(bytes), _capacity(bytes) {}

    class Hold {
      public:
        Hold(InflightBudget& budget, std::size_t bytes) : _budget(&budget), _bytes(bytes) {}
        Hold(Hold&& other) noexcept : _budget(other._budget), _bytes(other._bytes) {
            other._budget = nullptr;
        }
        Hold& operator=(Hold&&) = delete;
        ~Hold() {
            if (_budget) _budget->Give(_bytes);
        }

      private:
        InflightBudget* _budget;
        std::size_t _bytes;
    };

    // Waits until bytes are free and holds them until the Hold ends; asking for more than the whole
    // budget holds the whole budget.
    Hold Take(std::size_t bytes);

  private:
    void Give(std::size_t bytes);

    std::mutex _mutex;
    std::condition_variable _freed;
    std::size_t _free;
    std::size_t _capacity;
};

}  // namespace Maivor::Server

#pragma once
// A reader-writer lock that lets a waiting writer in before readers that come after it. With a steady
// stream of readers that overlap one another, a lock that always admits readers would keep a writer out
// for ever; this one holds new readers back while a writer waits. Meets the needs of std::shared_lock and
// std::unique_lock.
#include <pthread.h>

#include <cassert>

namespace Maivor::Server {

class WriterFirstMutex {
  public:
    WriterFirstMutex() {
        pthread_rwlockattr_t attributes;
        pthread_rwlockattr_init(&attributes);
        // Writer-first needs readers that do not take the lock again while holding it.
        pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        [[maybe_unused]] const int made = pthread_rwlock_init(&_lock, &attributes);
        assert(made == 0 && "a lock without memory of its own cannot fail to be made");
        pthread_rwlockattr_destroy(&attributes);
    }
    ~WriterFirstMutex() { pthread_rwlock_destroy(&_lock); }
    WriterFirstMutex(const WriterFirstMutex&) = delete;
    WriterFirstMutex& operator=(const WriterFirstMutex&) = delete;

    void lock() { pthread_rwlock_wrlock(&_lock); }
    void unlock() { pthread_rwlock_unlock(&_lock); }
    void lock_shared() { pthread_rwlock_rdlock(&_lock); }
    void unlock_shared() { pthread_rwlock_unlock(&_lock); }

  private:
    pthread_rwlock_t _lock;
};

}  // namespace Maivor::Server

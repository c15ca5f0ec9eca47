#pragma once

// Locks whose use Clang's thread-safety analysis (-Wthread-safety) checks: a field names the
// lock that guards it (GUARDED_BY), a function the locks it takes (EXCLUDES) or needs held
// (REQUIRES), so that a reader sees at the declaration which lock to hold and the style check
// finds an access without it. The annotations vanish for other compilers.

#include <chrono>
#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define TREVALUNDA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TREVALUNDA_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) TREVALUNDA_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY TREVALUNDA_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) TREVALUNDA_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) TREVALUNDA_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) TREVALUNDA_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) TREVALUNDA_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) TREVALUNDA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) TREVALUNDA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) TREVALUNDA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define EXCLUDES(...) TREVALUNDA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) TREVALUNDA_THREAD_ANNOTATION(assert_capability(x))
#define RETURN_CAPABILITY(x) TREVALUNDA_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS TREVALUNDA_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace trevalunda {

// A mutex that the analysis knows. It waits on a condition itself, so that the analysis sees the
// lock held before and after the wait.
class CAPABILITY("mutex") Mutex {
  public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() ACQUIRE() { mutex_.lock(); }
    void Unlock() RELEASE() { mutex_.unlock(); }

    // Waits, without the lock meanwhile, until the condition is notified (or wakes spuriously:
    // the caller checks what it waits for in a loop).
    void Wait(std::condition_variable& condition) REQUIRES(this) {
        std::unique_lock lock(mutex_, std::adopt_lock);
        condition.wait(lock);
        lock.release();
    }
    // The same until the time at the latest; false when the time has come.
    bool WaitUntil(std::condition_variable& condition, std::chrono::steady_clock::time_point until)
        REQUIRES(this) {
        std::unique_lock lock(mutex_, std::adopt_lock);
        const bool notified = condition.wait_until(lock, until) == std::cv_status::no_timeout;
        lock.release();
        return notified;
    }

  private:
    std::mutex mutex_;
};

// A mutex that one thread may take again while it holds it; each take is released once. The
// analysis checks it as a plain mutex, so a function takes it once, and a function that it
// calls may take it again.
class CAPABILITY("mutex") RecursiveMutex {
  public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock() ACQUIRE() { mutex_.lock(); }
    void Unlock() RELEASE() { mutex_.unlock(); }
    // For std::unique_lock, which a caller keeps beyond the function that took it.
    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

  private:
    std::recursive_mutex mutex_;
};

// Holds the mutex while it lives.
template <typename Lockable>
class SCOPED_CAPABILITY Locked {
  public:
    explicit Locked(Lockable& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~Locked() RELEASE() { mutex_.Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    Lockable& mutex_;
};

using MutexLock = Locked<Mutex>;
using RecursiveMutexLock = Locked<RecursiveMutex>;

}  // namespace trevalunda

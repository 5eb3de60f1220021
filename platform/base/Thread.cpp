/*
 * Ties every operating-system thread that asks for one to a shared Thread object through a
 * thread_local holder, filled on the first current() call or, for detached threads, before the
 * body runs. When the thread ends, the holder's destructor sets the finished flag and tells the
 * run loop, if one was made. The main thread is a process-wide slot filled by the first claim
 * under its own lock. Name and run loop pointer are guarded by each thread's mutex, while the
 * number and the flags are atomics read without it.
 */
#include "base/Thread.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "base/Error.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"

namespace base {

struct Thread::Impl {
    mutable base::Mutex mutex;
    std::string name;
    std::atomic<std::uint64_t> number{0};
    std::atomic<bool> isMain{false};
    std::atomic<bool> finished{false};
    Dictionary dictionary;
    std::shared_ptr<RunLoop> runLoop;
};

// Defined in RunLoop.cpp.
std::shared_ptr<RunLoop> makeRunLoop(const std::shared_ptr<Thread>& thread);
void runLoopThreadEnded(RunLoop& loop);

namespace {

// Starts at 2 because makeMain() assigns 1 itself.
std::atomic<std::uint64_t> gNextNumber{2};

struct MainState {
    base::Mutex mutex;
    std::shared_ptr<Thread> main;
};

MainState& mainState() {
    // Never deleted, so the mutex and the pointer stay usable while static objects are being
    // destroyed at exit.
    static auto* state = new MainState;  // lives for the process
    return *state;
}

// The calling thread's Thread object; marks it finished when the thread ends.
struct CurrentHolder {
    std::shared_ptr<Thread> thread;
    ~CurrentHolder();
};

thread_local CurrentHolder tCurrent;

void setSystemName(const std::string& name) {
    // Linux takes at most 16 bytes with the terminator and refuses a longer name outright instead
    // of cutting it.
    std::string shortName = name.substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

}  // namespace

Thread::Thread(std::unique_ptr<Impl> p) : impl_(std::move(p)) {}
Thread::~Thread() = default;

// Reaches the private parts of Thread for the helpers of this file.
struct ThreadFactory {
    static std::shared_ptr<Thread> make(std::string name) {
        auto p = std::make_unique<Thread::Impl>();
        p->name = std::move(name);
        p->number = gNextNumber.fetch_add(1);
        // Plain new, because make_shared cannot reach the private constructor.
        return std::shared_ptr<Thread>(new Thread(std::move(p)));
    }
    static void markFinished(Thread& thread) {
        thread.impl_->finished = true;
        std::shared_ptr<RunLoop> loop;
        {
            // The pointer is copied under the lock and used after it, so the run loop's shutdown
            // runs without this mutex held.
            std::lock_guard lock(thread.impl_->mutex);
            loop = thread.impl_->runLoop;
        }
        if (loop) runLoopThreadEnded(*loop);
    }
    static void makeMain(Thread& thread) {
        thread.impl_->isMain = true;
        thread.impl_->number = 1;
        // Reached from claimMain() with the main-state mutex held, so the lock order is main state
        // first, then thread.
        std::lock_guard lock(thread.impl_->mutex);
        thread.impl_->name = "main";
    }
};

namespace {

std::shared_ptr<Thread> makeThreadObject(std::string name) { return ThreadFactory::make(std::move(name)); }

CurrentHolder::~CurrentHolder() {
    // A thread that never got a Thread object has nothing to mark.
    if (thread) ThreadFactory::markFinished(*thread);
}

}  // namespace

std::shared_ptr<Thread> Thread::current() {
    if (!tCurrent.thread) tCurrent.thread = makeThreadObject({});
    return tCurrent.thread;
}

unsigned Thread::processorCount() {
    // hardware_concurrency() may answer 0 when the count is unknown; max turns that into 1.
    static const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

std::shared_ptr<Thread> Thread::main() {
    auto& state = mainState();
    {
        // This lock must end before claimMain(), which takes the same mutex.
        std::lock_guard lock(state.mutex);
        if (state.main) return state.main;
    }
    claimMain();
    std::lock_guard lock(state.mutex);
    return state.main;
}

void Thread::claimMain() {
    auto self = current();
    auto& state = mainState();
    std::lock_guard lock(state.mutex);
    if (state.main) {
        if (state.main == self) return;
        throw InternalInconsistency("Another thread is already the main thread");
    }
    // Number and name are set before the slot is filled, so whoever reads the slot finds them in
    // place.
    ThreadFactory::makeMain(*self);
    state.main = self;
}

bool Thread::isMainThread() {
    if (!tCurrent.thread) return false;  // the main thread got its object when it was claimed
    // Relaxed is enough: the flag is set by claimMain() on the calling thread's own object, so
    // here a thread reads its own write.
    return tCurrent.thread->impl_->isMain.load(std::memory_order_relaxed);
}

std::shared_ptr<Thread> Thread::detach(std::string name, std::function<void()> body) {
    auto thread = makeThreadObject(std::move(name));
    std::thread([thread, body = std::move(body)]() mutable {
        // Set before the body runs, so that current() inside it answers the object detach()
        // returned instead of making a second one.
        tCurrent.thread = thread;
        setSystemName(thread->name());
        body();
        // Drops the body's captures while the thread still counts as unfinished; isFinished()
        // turns true only later, in the holder's destructor.
        body = nullptr;
    }).detach();
    return thread;
}

std::string Thread::name() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->name;
}

void Thread::setName(std::string name) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->name = name;
    }
    // pthread_self() names the calling thread, so a rename from elsewhere must not reach it.
    if (tCurrent.thread.get() == this) setSystemName(name);
}

std::uint64_t Thread::number() const { return impl_->number.load(std::memory_order_relaxed); }

std::string Thread::description() const {
    std::string n = name();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<Thread: %p>", static_cast<const void*>(this));
    return std::string(buffer) + "{number = " + std::to_string(number()) +
           ", name = " + (n.empty() ? "(null)" : n) + "}";
}

Dictionary& Thread::threadDictionary() { return impl_->dictionary; }

bool Thread::isMain() const { return impl_->isMain.load(std::memory_order_relaxed); }

bool Thread::isFinished() const { return impl_->finished.load(); }

RunLoop& Thread::runLoop() { return *runLoopShared(); }

std::shared_ptr<RunLoop> Thread::runLoopShared() {
    std::lock_guard lock(impl_->mutex);
    // Made under the lock, so that two threads asking at once share one loop. shared_from_this()
    // needs an owning shared_ptr, which ThreadFactory::make() provides.
    if (!impl_->runLoop) impl_->runLoop = makeRunLoop(shared_from_this());
    return impl_->runLoop;
}

namespace detail {
// The one test behind ZK_DCHECK_MAIN_THREAD and assertMainThread: before any thread is the main one,
// every thread passes.
bool onMainThread() {
    if (Thread::isMainThread()) return true;
    auto& state = mainState();
    std::lock_guard lock(state.mutex);
    return !state.main;
}
}  // namespace detail

void assertMainThread([[maybe_unused]] std::string_view what) {
#if ZK_DCHECK_IS_ON
    if (!detail::onMainThread()) throw InternalInconsistency(std::string(what) + " must be used on the main thread");
#endif
}

}  // namespace base

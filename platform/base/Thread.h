#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

class RunLoop;

// A thread of the process. Threads made with `detach` and foreign threads (the process's first thread,
// std::thread) alike get a Thread object on first use of `current()`; each has its own run loop,
// created on first use.
class Thread : public std::enable_shared_from_this<Thread> {
public:
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    static std::shared_ptr<Thread> current();
    // The main thread: the thread that claimed it, or that first asked for it (or for the main run loop).
    static std::shared_ptr<Thread> main();
    // Makes the calling thread the main thread (number 1, name "main"). The test main and the programs'
    // `main` call it first thing. Throws InternalInconsistency when another thread already is the main one.
    static void claimMain();
    static bool isMainThread();

    // The processors the machine has, at least 1; asked of the system once.
    static unsigned processorCount();

    // Starts a detached thread that runs `body` and ends.
    static std::shared_ptr<Thread> detach(std::string name, std::function<void()> body);

    std::string name() const;
    // Names the thread (also its system name, cut to 15 bytes, when called on the thread itself).
    void setName(std::string name);
    // 1 for the main thread, 2, 3, … for the others in the order they got their Thread object.
    std::uint64_t number() const;
    // "<Thread: 0x…>{number = N, name = …}"; a thread without a name shows "(null)".
    std::string description() const;
    // The thread's own dictionary; touch it only on the thread itself.
    Dictionary& threadDictionary();
    bool isMain() const;
    // The body of a detached thread has returned (foreign threads: the thread has ended).
    bool isFinished() const;

    // The thread's run loop (created on first use; usable from any thread for `perform`).
    RunLoop& runLoop();
    std::shared_ptr<RunLoop> runLoopShared();

private:
    struct Impl;
    friend struct ThreadFactory;
    explicit Thread(std::unique_ptr<Impl> p);
    std::unique_ptr<Impl> impl_;
};

// Throws InternalInconsistency "<what> must be used on the main thread" when called off the main thread
// (once a main thread exists). Live where the ZK_DCHECK_* checks are (ZK_DCHECK_IS_ON) and with the same test
// as ZK_DCHECK_MAIN_THREAD; otherwise checks nothing.
void assertMainThread(std::string_view what = "This object");

}  // namespace base

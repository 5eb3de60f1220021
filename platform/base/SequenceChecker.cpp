#include "base/SequenceChecker.h"

#include <cstdio>
#include <cstdlib>

#include "base/DispatchQueue.h"

namespace base {

SequenceChecker::SequenceChecker(Bind bind) {
    if (bind == Bind::Now) bindToCurrent();
}

SequenceChecker::~SequenceChecker() = default;

void SequenceChecker::bindToCurrent() const {
    auto queue = DispatchQueue::current();
    // Tasks of a global queue run on any of its threads at once: such a caller is bound to its thread.
    if (queue && queue->kind() == DispatchQueue::Kind::Global) queue = nullptr;
    queue_ = queue;
    thread_ = queue ? std::thread::id() : std::this_thread::get_id();
    bound_ = true;
}

bool SequenceChecker::isCurrent() const {
    std::lock_guard lock(mutex_);
    if (!bound_) {
        bindToCurrent();
        return true;
    }
    if (thread_ != std::thread::id()) return thread_ == std::this_thread::get_id();
    auto queue = queue_.lock();
    return queue && queue->isCurrent();
}

void SequenceChecker::detach() {
    std::lock_guard lock(mutex_);
    bound_ = false;
    queue_.reset();
    thread_ = std::thread::id();
}

namespace detail {
void checkFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

}  // namespace base

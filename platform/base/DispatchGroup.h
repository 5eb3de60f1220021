#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/SequenceChecker.h"

namespace base {

class DispatchQueue;

// Tracks a set of tasks: `enter`/`leave` pairs or `async` tasks; `notify` runs a task once all have left.
class DispatchGroup : public std::enable_shared_from_this<DispatchGroup> {
public:
    static std::shared_ptr<DispatchGroup> make();

    void enter();
    // Throws InternalInconsistency "Unbalanced call to DispatchGroup::leave" without a matching `enter`.
    void leave();
    void async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> task);
    // Queues `task` on `queue` once the group is empty (at once when it already is).
    void notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> task);
    // Blocks until the group is empty or `timeoutSeconds` of real time passed (negative: no limit);
    // answers whether it became empty.
    bool wait(double timeoutSeconds = -1);

private:
    DispatchGroup() = default;
    base::Mutex mutex_;
    std::condition_variable_any cv_;
    std::int64_t count_ = 0;
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> notifications_;
};

}  // namespace base

#include "base/Operation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "base/Error.h"
#include "base/SequenceChecker.h"

namespace base {

struct Operation::Impl {
    std::atomic<bool> executing{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> started{false};
    std::atomic<bool> enqueued{false};

    mutable base::Mutex mutex;
    std::vector<std::shared_ptr<Operation>> dependencies;
    std::vector<std::pair<Operation*, ObserverToken>> dependencyTokens;
    std::function<void()> completion;
    std::string name;
    struct Observer {
        std::uint64_t id;
        StateObserver fn;
        std::atomic<bool> removed{false};
    };
    std::vector<std::shared_ptr<Observer>> observers;
    std::uint64_t nextId = 1;

    base::Mutex finishedMutex;
    std::condition_variable_any finishedCv;
};

Operation::Operation() : impl_(std::make_unique<Impl>()) {}

Operation::~Operation() {
    // The tokens on dependencies go first, while this object is still whole.
    std::vector<std::pair<Operation*, ObserverToken>> tokens;
    {
        std::lock_guard lock(impl_->mutex);
        tokens.swap(impl_->dependencyTokens);
    }
}

void Operation::start() {
    if (isExecuting() || isFinished() || impl_->started.exchange(true))
        throw InternalInconsistency("Operation is already executing or finished");
    if (!isCancelled() && !isReady()) {
        impl_->started = false;
        throw InternalInconsistency("Operation is not ready");
    }
    if (isCancelled()) {
        willChangeValueForKey(kOperationIsFinishedKey);
        impl_->finished = true;
        didChangeValueForKey(kOperationIsFinishedKey);
        return;
    }
    willChangeValueForKey(kOperationIsExecutingKey);
    impl_->executing = true;
    didChangeValueForKey(kOperationIsExecutingKey);
    main();
    willChangeValueForKey(kOperationIsExecutingKey);
    willChangeValueForKey(kOperationIsFinishedKey);
    impl_->executing = false;
    impl_->finished = true;
    didChangeValueForKey(kOperationIsExecutingKey);
    didChangeValueForKey(kOperationIsFinishedKey);
}

void Operation::cancel() {
    if (impl_->cancelled.load()) return;
    willChangeValueForKey(kOperationIsCancelledKey);
    bool was = impl_->cancelled.exchange(true);
    didChangeValueForKey(kOperationIsCancelledKey);
    if (!was && !isExecuting() && !isFinished()) {
        willChangeValueForKey(kOperationIsReadyKey);
        didChangeValueForKey(kOperationIsReadyKey);
    }
}

bool Operation::isReady() const {
    if (isCancelled()) return true;
    std::vector<std::shared_ptr<Operation>> deps;
    {
        std::lock_guard lock(impl_->mutex);
        deps = impl_->dependencies;
    }
    return std::all_of(deps.begin(), deps.end(), [](const auto& dep) { return dep->isFinished(); });
}

bool Operation::isExecuting() const { return impl_->executing.load(); }
bool Operation::isFinished() const { return impl_->finished.load(); }
bool Operation::isCancelled() const { return impl_->cancelled.load(); }

void Operation::addDependency(const std::shared_ptr<Operation>& dependency) {
    if (!dependency || dependency.get() == this) return;
    if (isExecuting() || isFinished())
        throw InternalInconsistency("A dependency cannot be added to an executing or finished operation");
    std::weak_ptr<Operation> weak = weak_from_this();
    bool owned = !weak.expired();
    Operation* raw = this;  // an operation not owned by a shared_ptr drops this token in its destructor
    auto token =
        dependency->addStateObserver([weak, owned, raw](Operation& dep, std::string_view key, bool prior) {
            if (prior || key != kOperationIsFinishedKey || !dep.isFinished()) return;
            if (!owned) {
                raw->dependencyFinished();
            } else if (auto self = weak.lock()) {
                self->dependencyFinished();
            }
        });
    {
        std::lock_guard lock(impl_->mutex);
        if (std::find(impl_->dependencies.begin(), impl_->dependencies.end(), dependency) != impl_->dependencies.end())
            return;
        impl_->dependencies.push_back(dependency);
        impl_->dependencyTokens.emplace_back(dependency.get(), std::move(token));
    }
    willChangeValueForKey(kOperationIsReadyKey);
    didChangeValueForKey(kOperationIsReadyKey);
}

void Operation::removeDependency(const std::shared_ptr<Operation>& dependency) {
    ObserverToken token;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = std::find(impl_->dependencies.begin(), impl_->dependencies.end(), dependency);
        if (it == impl_->dependencies.end()) return;
        impl_->dependencies.erase(it);
        auto t = std::find_if(impl_->dependencyTokens.begin(), impl_->dependencyTokens.end(),
                              [&](const auto& p) { return p.first == dependency.get(); });
        if (t != impl_->dependencyTokens.end()) {
            token = std::move(t->second);
            impl_->dependencyTokens.erase(t);
        }
    }
    willChangeValueForKey(kOperationIsReadyKey);
    didChangeValueForKey(kOperationIsReadyKey);
}

std::vector<std::shared_ptr<Operation>> Operation::dependencies() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->dependencies;
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(impl_->mutex);
    impl_->completion = std::move(block);
}

bool Operation::hasCompletionBlock() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<bool>(impl_->completion);
}

void Operation::waitUntilFinished() {
    std::unique_lock lock(impl_->finishedMutex);
    while (!isFinished()) impl_->finishedCv.wait_for(lock, std::chrono::milliseconds(50));
}

std::string Operation::name() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->name;
}

void Operation::setName(std::string name) {
    std::lock_guard lock(impl_->mutex);
    impl_->name = std::move(name);
}

ObserverToken Operation::addStateObserver(StateObserver observer) {
    auto entry = std::make_shared<Impl::Observer>();
    entry->fn = std::move(observer);
    {
        std::lock_guard lock(impl_->mutex);
        entry->id = impl_->nextId++;
        impl_->observers.push_back(entry);
    }
    // The operation outlives its tokens only when owned by a shared_ptr; otherwise guard by a weak entry.
    std::weak_ptr<Operation> weakSelf = weak_from_this();
    std::weak_ptr<Impl::Observer> weakEntry = entry;
    Impl* p = impl_.get();
    bool owned = !weakSelf.expired();
    return ObserverToken([weakSelf, weakEntry, p, owned] {
        auto e = weakEntry.lock();
        if (!e) return;  // the operation is gone
        e->removed = true;
        std::shared_ptr<Operation> self;
        if (owned) {
            self = weakSelf.lock();
            if (!self) return;
        }
        std::shared_ptr<Impl::Observer> dropped;
        std::lock_guard lock(p->mutex);
        auto it = std::find(p->observers.begin(), p->observers.end(), e);
        if (it != p->observers.end()) {
            dropped = std::move(*it);
            p->observers.erase(it);
        }
    });
}

void Operation::notifyObservers(std::string_view key, bool prior) {
    std::vector<std::shared_ptr<Impl::Observer>> snapshot;
    {
        std::lock_guard lock(impl_->mutex);
        snapshot = impl_->observers;
    }
    for (const auto& o : snapshot)
        if (!o->removed.load()) o->fn(*this, key, prior);
}

void Operation::willChangeValueForKey(std::string_view key) { notifyObservers(key, true); }

void Operation::didChangeValueForKey(std::string_view key) {
    if (key == kOperationIsFinishedKey && isFinished()) {
        std::function<void()> completion;
        {
            std::lock_guard lock(impl_->mutex);
            completion = std::move(impl_->completion);
            impl_->completion = nullptr;
        }
        if (completion) completion();
        {
            std::lock_guard lock(impl_->finishedMutex);
            impl_->finishedCv.notify_all();
        }
    }
    notifyObservers(key, false);
}

void Operation::dependencyFinished() {
    willChangeValueForKey(kOperationIsReadyKey);
    didChangeValueForKey(kOperationIsReadyKey);
}

bool Operation::markEnqueued() { return !impl_->enqueued.exchange(true); }

}  // namespace base

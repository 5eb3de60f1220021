#include "base/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "base/BlockOperation.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"

namespace base {
namespace {

struct Observer {
    std::uint64_t id = 0;
    std::string name;  // empty: any
    bool hasSender = false;
    const void* senderIdentity = nullptr;
    std::weak_ptr<void> sender;
    std::shared_ptr<OperationQueue> queue;
    NotificationCenter::Block block;
    bool hasOwner = false;
    const void* ownerIdentity = nullptr;
    std::weak_ptr<const void> owner;
    std::atomic<bool> removed{false};

    bool gone() const { return removed.load() || (hasOwner && owner.expired()); }
    bool matches(const Notification& n) const {
        if (!name.empty() && name != n.name) return false;
        // A sender that is gone matches nothing, even a new object at the same address.
        if (hasSender && (n.object.get() != senderIdentity || sender.expired())) return false;
        return true;
    }
};

}  // namespace

struct NotificationCenter::Impl {
    mutable base::Mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
    std::uint64_t nextId = 1;

    void add(const std::shared_ptr<Observer>& o) {
        std::lock_guard lock(mutex);
        o->id = nextId++;
        observers.push_back(o);
    }
    // Removes observers for which `pred` holds; they are released outside the lock.
    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<std::shared_ptr<Observer>> dropped;
        std::lock_guard lock(mutex);
        auto it = std::stable_partition(observers.begin(), observers.end(),
                                        [&](const auto& o) { return !pred(*o); });
        for (auto i = it; i != observers.end(); ++i) {
            (*i)->removed = true;
            dropped.push_back(std::move(*i));
        }
        observers.erase(it, observers.end());
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new std::shared_ptr<NotificationCenter>(make());  // lives for the process
    return **center;
}

std::shared_ptr<NotificationCenter> NotificationCenter::make() {
    return std::shared_ptr<NotificationCenter>(new NotificationCenter);
}

ObserverToken NotificationCenter::addObserver(std::string_view name, const std::shared_ptr<void>& sender,
                                              const std::shared_ptr<OperationQueue>& queue, Block block) {
    auto o = std::make_shared<Observer>();
    o->name = std::string(name);
    o->hasSender = static_cast<bool>(sender);
    o->senderIdentity = sender.get();
    o->sender = sender;
    o->queue = queue;
    o->block = std::move(block);
    impl_->add(o);
    std::weak_ptr<Impl> weakCenter = impl_;
    std::weak_ptr<Observer> weakObserver = o;
    return ObserverToken([weakCenter, weakObserver] {
        auto observer = weakObserver.lock();
        if (!observer) return;
        observer->removed = true;
        if (auto center = weakCenter.lock())
            center->removeIf([&](const Observer& x) { return &x == observer.get(); });
    });
}

void NotificationCenter::addObserver(const std::shared_ptr<const void>& observer, std::string_view name,
                                     const std::shared_ptr<void>& sender, Block block) {
    if (!observer) return;
    auto o = std::make_shared<Observer>();
    o->name = std::string(name);
    o->hasSender = static_cast<bool>(sender);
    o->senderIdentity = sender.get();
    o->sender = sender;
    o->block = std::move(block);
    o->hasOwner = true;
    o->ownerIdentity = observer.get();
    o->owner = observer;
    impl_->add(o);
}

void NotificationCenter::removeObserver(const void* observer) {
    impl_->removeIf([&](const Observer& o) { return o.hasOwner && o.ownerIdentity == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* sender) {
    impl_->removeIf([&](const Observer& o) {
        return o.hasOwner && o.ownerIdentity == observer && (name.empty() || o.name == name) &&
               (!sender || o.senderIdentity == sender);
    });
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    bool prune = false;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& o : impl_->observers) {
            if (o->gone()) {
                prune = true;
                continue;
            }
            if (o->matches(notification)) snapshot.push_back(o);
        }
    }
    if (prune) impl_->removeIf([](const Observer& o) { return o.gone(); });
    for (const auto& o : snapshot) {
        // An owner-tied observer's owner is held for the call, so that it cannot end on another thread
        // while its block runs.
        std::shared_ptr<const void> owner;
        if (o->hasOwner && !(owner = o->owner.lock())) continue;
        if (o->gone()) continue;
        if (o->queue && OperationQueue::currentQueue() != o->queue) {
            auto op = BlockOperation::make([o, notification] { o->block(notification); });
            o->queue->addOperation(op);
            op->waitUntilFinished();
        } else {
            o->block(notification);
        }
    }
}

void NotificationCenter::post(std::string_view name, std::shared_ptr<void> sender, Dictionary userInfo) {
    post(Notification(std::string(name), std::move(sender), std::move(userInfo)));
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(
        std::count_if(impl_->observers.begin(), impl_->observers.end(), [](const auto& o) { return !o->gone(); }));
}

}  // namespace base

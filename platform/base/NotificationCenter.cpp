/*
 * Keeps the registered observers in an immutable table that is replaced under the mutex, while a
 * post walks the table it took without holding the lock, so blocks may register, remove or post
 * again. Removal has two halves: a flag on the observer, which a post already under way sees, and
 * a new table without it. A registration ends through its token or, when tied to an owner, once
 * that owner is gone or removed; leftovers are swept out by the next registration or by a post
 * that meets them.
 */
#include "base/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/BlockOperation.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"

namespace base {
namespace {

// One registration. Apart from `removed`, its fields are filled in before it enters a table and
// stay unchanged, so posts on several threads can read them unlocked.
struct Observer {
    std::uint64_t id = 0;
    std::string name;  // empty: any
    bool hasSender = false;
    // Only compared, never dereferenced; the weak pointer below tells whether the address still
    // belongs to the same object.
    const void* senderIdentity = nullptr;
    std::weak_ptr<void> sender;
    std::shared_ptr<OperationQueue> queue;
    NotificationCenter::Block block;
    bool hasOwner = false;
    const void* ownerIdentity = nullptr;
    std::weak_ptr<const void> owner;
    // Atomic because it is set while a post on another thread may be reading it.
    std::atomic<bool> removed{false};

    bool gone() const { return removed.load() || (hasOwner && owner.expired()); }
    bool matches(const Notification& n) const {
        if (!name.empty() && name != n.name) return false;
        // A sender that is gone matches nothing, even a new object at the same address.
        if (hasSender && (n.object.get() != senderIdentity || sender.expired())) return false;
        return true;
    }
};

// The registered observers, immutable once built.
struct ObserverTable {
    using List = std::vector<std::shared_ptr<Observer>>;

    List all;  // in registration order
    // Per name, its observers and those of every name, in registration order.
    std::unordered_map<std::string, List> byName;
    // Serves names nobody registered for, and seeds the list of a name when that name first
    // appears.
    List anyName;  // those of every name

    // Any-name A, then B for "x", then any-name C give byName["x"] = A, B, C and anyName = A, C.
    explicit ObserverTable(List observers) : all(std::move(observers)) {
        for (const auto& o : all) {
            if (o->name.empty()) {
                anyName.push_back(o);
                for (auto& [name, list] : byName) list.push_back(o);
            } else {
                auto [it, added] = byName.try_emplace(o->name);
                if (added) it->second = anyName;
                it->second.push_back(o);
            }
        }
    }
    // The observers that may match `name`.
    const List& candidates(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? anyName : it->second;
    }
};

}  // namespace

struct NotificationCenter::Impl {
    using List = ObserverTable::List;

    mutable base::Mutex mutex;
    // Replaced as a whole on every change and never changed in place, so that a post reads it unlocked.
    std::shared_ptr<const ObserverTable> observers = std::make_shared<const ObserverTable>(List{});
    std::uint64_t nextId = 1;

    std::shared_ptr<const ObserverTable> current() const {
        std::lock_guard lock(mutex);
        return observers;
    }
    void add(const std::shared_ptr<Observer>& o) {
        // Declared before the lock so that it is destroyed after unlocking: releasing the old
        // table can destroy observers, and what their blocks captured may call back into the
        // center.
        std::shared_ptr<const ObserverTable> previous;
        std::lock_guard lock(mutex);
        o->id = nextId++;
        List next;
        next.reserve(observers->all.size() + 1);
        for (const auto& existing : observers->all)
            if (!existing->gone()) next.push_back(existing);  // those gone since go now
        next.push_back(o);
        previous = std::exchange(observers, std::make_shared<const ObserverTable>(std::move(next)));
    }
    // Removes observers for which `pred` holds; they are released outside the lock.
    template <class Pred>
    void removeIf(Pred pred) {
        std::shared_ptr<const ObserverTable> previous;
        std::lock_guard lock(mutex);
        List next;
        next.reserve(observers->all.size());
        for (const auto& o : observers->all) {
            // The flag is needed besides leaving the table, because a post may still be walking an
            // older table that holds the observer.
            if (pred(*o))
                o->removed = true;
            else
                next.push_back(o);
        }
        if (next.size() != observers->all.size())
            previous = std::exchange(observers, std::make_shared<const ObserverTable>(std::move(next)));
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new std::shared_ptr<NotificationCenter>(make());  // lives for the process
    return **center;
}

// The constructor is private, which rules out std::make_shared here.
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
    // The token refers to both weakly: it may outlive the center, and it does not keep the block's
    // captures alive.
    std::weak_ptr<Impl> weakCenter = impl_;
    std::weak_ptr<Observer> weakObserver = o;
    return ObserverToken([weakCenter, weakObserver] {
        auto observer = weakObserver.lock();
        if (!observer) return;
        // Flagged first, so that a post still walking its table skips the observer even if the
        // center is gone by now.
        observer->removed = true;
        if (auto center = weakCenter.lock())
            center->removeIf([&](const Observer& x) { return &x == observer.get(); });
    });
}

void NotificationCenter::addObserver(const std::shared_ptr<const void>& observer, std::string_view name,
                                     const std::shared_ptr<void>& sender, Block block) {
    // An empty owner would count as expired from the start, so nothing is registered.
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
    // Observers made with a token have no owner and are left alone.
    impl_->removeIf([&](const Observer& o) { return o.hasOwner && o.ownerIdentity == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* sender) {
    // An empty name or null sender matches every registration of this owner. A given one matches
    // only registrations made for exactly that name or sender, not those made for any.
    impl_->removeIf([&](const Observer& o) {
        return o.hasOwner && o.ownerIdentity == observer && (name.empty() || o.name == name) &&
               (!sender || o.senderIdentity == sender);
    });
}

void NotificationCenter::post(const Notification& notification) {
    // The list at this moment is the snapshot: an observer added later is not in it.
    const auto observers = impl_->current();
    // Only noted during the walk and done once at the end, since each removal builds a new table.
    bool prune = false;
    for (const auto& o : observers->candidates(notification.name)) {
        // Asked right before each call, so that an observer removed by an earlier block of this
        // same post is skipped.
        if (o->gone()) {
            prune = true;
            continue;
        }
        if (!o->matches(notification)) continue;
        // An owner-tied observer's owner is held for the call, so that it cannot end on another thread
        // while its block runs.
        std::shared_ptr<const void> owner;
        // A failed lock means that the owner ended after the check above.
        if (o->hasOwner && !(owner = o->owner.lock())) continue;
        // A block whose queue is already the current one runs directly: waiting here for an
        // operation on that same queue could block for good if it runs one at a time.
        if (o->queue && OperationQueue::currentQueue() != o->queue) {
            auto op = BlockOperation::make([o, notification] { o->block(notification); });
            o->queue->addOperation(op);
            // Waiting keeps the registration order across queues, and keeps the owner alive until
            // the block is done.
            op->waitUntilFinished();
        } else {
            o->block(notification);
        }
    }
    if (prune) impl_->removeIf([](const Observer& o) { return o.gone(); });
}

void NotificationCenter::post(std::string_view name, std::shared_ptr<void> sender, Dictionary userInfo) {
    post(Notification(std::string(name), std::move(sender), std::move(userInfo)));
}

std::size_t NotificationCenter::observerCount() const {
    const auto observers = impl_->current();
    // Counted afresh, because the table can still hold observers whose owner has gone.
    return static_cast<std::size_t>(
        std::count_if(observers->all.begin(), observers->all.end(), [](const auto& o) { return !o->gone(); }));
}

}  // namespace base

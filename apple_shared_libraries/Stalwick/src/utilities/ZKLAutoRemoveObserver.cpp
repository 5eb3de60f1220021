#include "utilities/ZKLAutoRemoveObserver.h"

#include "base/Notification.h"

ZKLAutoRemoveObserver::ZKLAutoRemoveObserver(const void* observer, const void* sender, std::string name,
                                             base::ObserverToken blockObserver)
    : observer_(observer), sender_(sender), name_(std::move(name)), blockObserver_(std::move(blockObserver)) {}

ZKLAutoRemoveObserver::~ZKLAutoRemoveObserver() {
    if (blockObserver_) blockObserver_.reset();
    else base::NotificationCenter::defaultCenter().removeObserver(observer_, name_, sender_);
}

void ZKLAutoRemoveObserver::addObserver(const std::shared_ptr<base::Object>& observer, Selector selector,
                                        std::string_view name, const std::shared_ptr<void>& sender) {
    if (!observer || !selector) return;
    // Weak: the observer is never called once its last owner let go, not even while it is destroyed.
    std::weak_ptr<base::Object> weak = observer;
    base::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(observer), name, sender,
        [weak, selector = std::move(selector)](const base::Notification& notification) {
            if (auto target = weak.lock()) selector(*target, notification);
        });
    auto record = std::make_shared<ZKLAutoRemoveObserver>(observer.get(), sender.get(), std::string(name),
                                                          base::ObserverToken());
    observer->setAssociatedObject(record.get(), record);
}

void ZKLAutoRemoveObserver::addObserver(base::Object& owner, std::string_view name, const std::shared_ptr<void>& sender,
                                        const std::shared_ptr<base::OperationQueue>& queue,
                                        base::NotificationCenter::Block block) {
    if (!block) return;
    auto token = base::NotificationCenter::defaultCenter().addObserver(name, sender, queue, std::move(block));
    auto record = std::make_shared<ZKLAutoRemoveObserver>(&owner, sender.get(), std::string(name), std::move(token));
    owner.setAssociatedObject(record.get(), record);
}

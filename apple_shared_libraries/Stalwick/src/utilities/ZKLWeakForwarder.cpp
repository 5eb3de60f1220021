#include "utilities/ZKLWeakForwarder.h"

#include "base/Class.h"

std::shared_ptr<ZKLWeakForwarder> ZKLWeakForwarder::forwardTo(const std::shared_ptr<base::Object>& target,
                                                               base::Object& owner) {
    auto forwarder = std::make_shared<ZKLWeakForwarder>();
    forwarder->setRealDelegate(target);
    forwarder->setRealDelegateClass(target ? target->objectClass() : nullptr);
    owner.setAssociatedObject(forwarder.get(), forwarder);
    return forwarder;
}

std::shared_ptr<base::Object> ZKLWeakForwarder::realDelegate() const {
    std::lock_guard lock(mutex_);
    return realDelegate_.lock();
}

void ZKLWeakForwarder::setRealDelegate(const std::shared_ptr<base::Object>& delegate) {
    std::lock_guard lock(mutex_);
    realDelegate_ = delegate;
}

const base::Class* ZKLWeakForwarder::realDelegateClass() const {
    std::lock_guard lock(mutex_);
    return realDelegateClass_;
}

void ZKLWeakForwarder::setRealDelegateClass(const base::Class* cls) {
    std::lock_guard lock(mutex_);
    realDelegateClass_ = cls;
}

base::Value ZKLWeakForwarder::perform(std::string_view name, const std::vector<base::Value>& arguments) const {
    const auto target = realDelegate();
    return target ? target->perform(name, arguments) : base::Value();
}

bool ZKLWeakForwarder::respondsTo(std::string_view name) const {
    const auto target = realDelegate();
    return target && target->respondsTo(name);
}

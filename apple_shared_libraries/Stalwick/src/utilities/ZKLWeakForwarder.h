#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

namespace base {
class Class;
}

// Passes messages on to a weakly held target and drops them once the target is gone (a result then reads
// as zero or none). Made by forwardTo, it lives exactly as long as the object it is attached to.
// Thread-safe.
class ZKLWeakForwarder {
public:
    // A forwarder for `target`, attached to `owner`.
    static std::shared_ptr<ZKLWeakForwarder> forwardTo(const std::shared_ptr<base::Object>& target, base::Object& owner);

    ZKLWeakForwarder() = default;
    ZKLWeakForwarder(const ZKLWeakForwarder&) = delete;
    ZKLWeakForwarder& operator=(const ZKLWeakForwarder&) = delete;

    std::shared_ptr<base::Object> realDelegate() const;
    void setRealDelegate(const std::shared_ptr<base::Object>& delegate);
    // The target's class when it was set (registered classes only; null otherwise).
    const base::Class* realDelegateClass() const;
    void setRealDelegateClass(const base::Class* cls);

    // A registered operation of the target; null when the target is gone or does not answer it.
    base::Value perform(std::string_view name, const std::vector<base::Value>& arguments = {}) const;
    bool respondsTo(std::string_view name) const;

    // `message(target)` when the target is alive and a T; otherwise nothing, or a value-initialised result.
    template <class T, class F>
    auto send(F&& message) const -> std::invoke_result_t<F, T&> {
        using R = std::invoke_result_t<F, T&>;
        if (auto target = std::dynamic_pointer_cast<T>(realDelegate())) return std::invoke(std::forward<F>(message), *target);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    mutable base::Mutex mutex_;
    std::weak_ptr<base::Object> realDelegate_;
    const base::Class* realDelegateClass_ = nullptr;
};

#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/Value.h"

// A comparison function of two items of a grouped array. Copies share one function: two comparators are
// equal when they are copies of one another, which is how a sorted array tells "the same comparator
// again" from a new one.
class TAVRComparator {
public:
    using Function = std::function<std::weak_ordering(const base::Value&, const base::Value&)>;

    TAVRComparator() = default;
    TAVRComparator(std::nullptr_t) {}
    template <class F>
        requires std::is_invocable_r_v<std::weak_ordering, F&, const base::Value&, const base::Value&> &&
                 (!std::same_as<std::remove_cvref_t<F>, TAVRComparator>)
    TAVRComparator(F f) : function_(std::make_shared<const Function>(std::move(f))) {}

    // The comparison the named operation of the items gives ("compare:", "caseInsensitiveCompare:", or an
    // operation an object class registers, answering -1, 0 or 1 for its one argument). An item that does
    // not answer the operation compares the same as everything, as a message it does not implement is
    // ignored.
    static TAVRComparator forSelector(std::string_view selector);

    explicit operator bool() const { return static_cast<bool>(function_); }
    std::weak_ordering operator()(const base::Value& a, const base::Value& b) const { return (*function_)(a, b); }
    bool operator==(const TAVRComparator& other) const { return function_ == other.function_; }

private:
    std::shared_ptr<const Function> function_;
};

#pragma once

#include <functional>
#include <memory>

#include "base/Object.h"
#include "base/Value.h"

class STWUnitTestDataPremise;

// A fixture value handler: an operation of a handler object (held weakly) that takes the column's value
// and a premise and answers the value to use.
class STWUnitTestSpecialMethod : public base::Object {
public:
    using Method = std::function<base::Value(void* handler, const base::Value& value, const STWUnitTestDataPremise& premise)>;

    STWUnitTestSpecialMethod(std::weak_ptr<void> handler, Method method)
        : handler_(std::move(handler)), method_(std::move(method)) {}

    const std::weak_ptr<void>& handler() const { return handler_; }
    const Method& method() const { return method_; }

    // The operation's answer; null when the handler no longer exists.
    base::Value invoke(const base::Value& value, const STWUnitTestDataPremise& premise) const {
        auto handler = handler_.lock();
        if (!handler || !method_) return base::Value();
        return method_(handler.get(), value, premise);
    }

    std::string className() const override { return "STWUnitTestSpecialMethod"; }

private:
    std::weak_ptr<void> handler_;
    Method method_;
};

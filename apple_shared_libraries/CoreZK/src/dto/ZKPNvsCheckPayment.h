#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// A check payment of a v2 sales receipt: its check number.
class ZKPNvsCheckPayment : public base::Object {
public:
    ZKPNvsCheckPayment() = default;

    const std::optional<std::string>& checkNum() const { return checkNum_; }
    void setCheckNum(std::optional<std::string> v) { checkNum_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> checkNum_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// A cash payment of a v2 sales receipt; element "Cash" with its description.
class ZKPNvsCashPayment : public base::Object {
public:
    ZKPNvsCashPayment() = default;

    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(std::optional<std::string> v) { desc_ = std::move(v); }

    std::shared_ptr<ZKPNvsCashPayment> copy() const { return std::make_shared<ZKPNvsCashPayment>(*this); }
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> desc_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"

// One tax line of a v2 transaction record: the sales tax and its amount.
class ZKPNvsTxnTaxLineItem : public base::Object {
public:
    ZKPNvsTxnTaxLineItem() = default;

    const std::shared_ptr<ZKPNvsId>& taxId() const { return taxId_; }
    void setTaxId(std::shared_ptr<ZKPNvsId> v) { taxId_ = std::move(v); }
    const std::optional<std::string>& taxName() const { return taxName_; }
    void setTaxName(std::optional<std::string> v) { taxName_ = std::move(v); }
    const std::optional<base::Decimal>& amount() const { return amount_; }
    void setAmount(std::optional<base::Decimal> v) { amount_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPNvsId> taxId_;
    std::optional<std::string> taxName_;
    std::optional<base::Decimal> amount_;
};

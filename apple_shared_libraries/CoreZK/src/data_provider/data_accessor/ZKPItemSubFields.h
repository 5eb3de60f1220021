#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

// The light fields of an item, as the item accessor's table holds them.
class ZKPItemSubFields : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    std::string className() const override { return "ZKPItemSubFields"; }
    // "id=%@; name=%@; desc=%@; parentId=%@; price=%@".
    std::string description() const override;

    const OptionalString& itemId() const { return itemId_; }
    void setItemId(OptionalString v) { itemId_ = std::move(v); }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString v) { name_ = std::move(v); }
    const OptionalString& desc() const { return desc_; }
    void setDesc(OptionalString v) { desc_ = std::move(v); }
    const OptionalString& parentId() const { return parentId_; }
    void setParentId(OptionalString v) { parentId_ = std::move(v); }
    const std::optional<base::Decimal>& price() const { return price_; }
    void setPrice(std::optional<base::Decimal> v) { price_ = std::move(v); }
    const std::optional<base::Date>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<base::Date> v) { createTime_ = v; }
    const std::optional<base::Date>& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(std::optional<base::Date> v) { lastUpdateTime_ = v; }
    const std::optional<base::Decimal>& ratePercent() const { return ratePercent_; }
    void setRatePercent(std::optional<base::Decimal> v) { ratePercent_ = std::move(v); }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }
    const OptionalString& type() const { return type_; }
    void setType(OptionalString v) { type_ = std::move(v); }
    bool priceIncludesTax() const { return priceIncludesTax_; }
    void setPriceIncludesTax(bool v) { priceIncludesTax_ = v; }
    bool taxable() const { return taxable_; }
    void setTaxable(bool v) { taxable_ = v; }
    const OptionalString& salesTaxCodeId() const { return salesTaxCodeId_; }
    void setSalesTaxCodeId(OptionalString v) { salesTaxCodeId_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString itemId_;
    OptionalString name_;
    OptionalString desc_;
    OptionalString parentId_;
    std::optional<base::Decimal> price_;
    std::optional<base::Date> createTime_;
    std::optional<base::Date> lastUpdateTime_;
    std::optional<base::Decimal> ratePercent_;
    OptionalString syncToken_;
    OptionalString type_;
    bool priceIncludesTax_ = false;
    bool taxable_ = false;
    OptionalString salesTaxCodeId_;
};

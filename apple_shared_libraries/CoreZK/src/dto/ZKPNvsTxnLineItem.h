#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"

// One line of a v2 transaction record: the item or discount it sells, quantity, price or percent, amount,
// tax code and taxability.
class ZKPNvsTxnLineItem : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;
    using NvsId = std::shared_ptr<ZKPNvsId>;

    const NvsId& id() const { return id_; }
    void setId(NvsId v) { id_ = std::move(v); }
    const NvsId& UOMId() const { return UOMId_; }
    void setUOMId(NvsId v) { UOMId_ = std::move(v); }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    bool isGroupMember() const { return isGroupMember_; }
    void setIsGroupMember(bool v) { isGroupMember_ = v; }
    const OptionalDecimal& amount() const { return amount_; }
    void setAmount(OptionalDecimal v) { amount_ = std::move(v); }
    bool isTaxable() const { return isTaxable_; }
    void setIsTaxable(bool v) { isTaxable_ = v; }
    const NvsId& itemId() const { return itemId_; }
    void setItemId(NvsId v) { itemId_ = std::move(v); }
    const OptionalString& itemName() const { return itemName_; }
    void setItemName(OptionalString v) { itemName_ = std::move(v); }
    // "Fixed Asset", "Payment" and the other item types.
    const OptionalString& itemType() const { return itemType_; }
    void setItemType(OptionalString v) { itemType_ = std::move(v); }
    const OptionalDecimal& quantity() const { return quantity_; }
    void setQuantity(OptionalDecimal v) { quantity_ = std::move(v); }
    const OptionalDecimal& unitPrice() const { return unitPrice_; }
    void setUnitPrice(OptionalDecimal v) { unitPrice_ = std::move(v); }
    const OptionalDecimal& ratePercent() const { return ratePercent_; }
    void setRatePercent(OptionalDecimal v) { ratePercent_ = std::move(v); }
    const NvsId& discountId() const { return discountId_; }
    void setDiscountId(NvsId v) { discountId_ = std::move(v); }
    const OptionalString& discountName() const { return discountName_; }
    void setDiscountName(OptionalString v) { discountName_ = std::move(v); }
    const OptionalDecimal& discountRatePercent() const { return discountRatePercent_; }
    void setDiscountRatePercent(OptionalDecimal v) { discountRatePercent_ = std::move(v); }
    const OptionalDecimal& discountAmount() const { return discountAmount_; }
    void setDiscountAmount(OptionalDecimal v) { discountAmount_ = std::move(v); }
    const NvsId& salesTaxCodeId() const { return salesTaxCodeId_; }
    void setSalesTaxCodeId(NvsId v) { salesTaxCodeId_ = std::move(v); }
    const OptionalString& salesTaxCodeName() const { return salesTaxCodeName_; }
    void setSalesTaxCodeName(OptionalString v) { salesTaxCodeName_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    NvsId id_;
    NvsId UOMId_;
    OptionalString descriptionText_;
    bool isGroupMember_ = false;
    OptionalDecimal amount_;
    bool isTaxable_ = false;
    NvsId itemId_;
    OptionalString itemName_;
    OptionalString itemType_;
    OptionalDecimal quantity_;
    OptionalDecimal unitPrice_;
    OptionalDecimal ratePercent_;
    NvsId discountId_;
    OptionalString discountName_;
    OptionalDecimal discountRatePercent_;
    OptionalDecimal discountAmount_;
    NvsId salesTaxCodeId_;
    OptionalString salesTaxCodeName_;
};

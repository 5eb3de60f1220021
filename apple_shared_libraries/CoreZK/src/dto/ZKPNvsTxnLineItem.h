#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "dto/ZKPNvsCustomField.h"
#include "dto/ZKPNvsId.h"

class ZKPTransactionLineItem;

// One line of a v2 transaction record, element "Line": the item or discount it sells, quantity, price or
// percent, amount, tax code and taxability, and the references the model does not read. The service date
// is the service's text.
class ZKPNvsTxnLineItem : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;
    using NvsId = std::shared_ptr<ZKPNvsId>;

    ZKPNvsTxnLineItem() = default;

    const NvsId& id() const { return id_; }
    void setId(NvsId v) { id_ = std::move(v); }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    bool isGroupMember() const { return isGroupMember_; }
    void setIsGroupMember(bool v) { isGroupMember_ = v; }
    const std::shared_ptr<ZKPNvsCustomField>& customField() const { return customField_; }
    void setCustomField(std::shared_ptr<ZKPNvsCustomField> v) { customField_ = std::move(v); }
    const OptionalDecimal& amount() const { return amount_; }
    void setAmount(OptionalDecimal v) { amount_ = std::move(v); }
    const NvsId& classId() const { return classId_; }
    void setClassId(NvsId v) { classId_ = std::move(v); }
    const OptionalString& classNameText() const { return className_; }
    void setClassName(OptionalString v) { className_ = std::move(v); }
    bool isTaxable() const { return isTaxable_; }
    void setIsTaxable(bool v) { isTaxable_ = v; }
    const NvsId& itemId() const { return itemId_; }
    void setItemId(NvsId v) { itemId_ = std::move(v); }
    const OptionalString& itemName() const { return itemName_; }
    void setItemName(OptionalString v) { itemName_ = std::move(v); }
    const OptionalString& itemType() const { return itemType_; }
    void setItemType(OptionalString v) { itemType_ = std::move(v); }
    const OptionalDecimal& unitPrice() const { return unitPrice_; }
    void setUnitPrice(OptionalDecimal v) { unitPrice_ = std::move(v); }
    const OptionalDecimal& ratePercent() const { return ratePercent_; }
    void setRatePercent(OptionalDecimal v) { ratePercent_ = std::move(v); }
    const NvsId& priceLevelId() const { return priceLevelId_; }
    void setPriceLevelId(NvsId v) { priceLevelId_ = std::move(v); }
    const OptionalString& priceLevelName() const { return priceLevelName_; }
    void setPriceLevelName(OptionalString v) { priceLevelName_ = std::move(v); }
    const OptionalDecimal& quantity() const { return quantity_; }
    void setQuantity(OptionalDecimal v) { quantity_ = std::move(v); }
    const NvsId& UOMId() const { return UOMId_; }
    void setUOMId(NvsId v) { UOMId_ = std::move(v); }
    const OptionalString& UOMAbbrv() const { return UOMAbbrv_; }
    void setUOMAbbrv(OptionalString v) { UOMAbbrv_ = std::move(v); }
    const NvsId& overrideItemAccountId() const { return overrideItemAccountId_; }
    void setOverrideItemAccountId(NvsId v) { overrideItemAccountId_ = std::move(v); }
    const OptionalString& overrideItemAccountName() const { return overrideItemAccountName_; }
    void setOverrideItemAccountName(OptionalString v) { overrideItemAccountName_ = std::move(v); }
    const NvsId& discountId() const { return discountId_; }
    void setDiscountId(NvsId v) { discountId_ = std::move(v); }
    const OptionalString& discountName() const { return discountName_; }
    void setDiscountName(OptionalString v) { discountName_ = std::move(v); }
    const OptionalDecimal& discountAmount() const { return discountAmount_; }
    void setDiscountAmount(OptionalDecimal v) { discountAmount_ = std::move(v); }
    const OptionalDecimal& discountRatePercent() const { return discountRatePercent_; }
    void setDiscountRatePercent(OptionalDecimal v) { discountRatePercent_ = std::move(v); }
    const NvsId& salesTaxCodeId() const { return salesTaxCodeId_; }
    void setSalesTaxCodeId(NvsId v) { salesTaxCodeId_ = std::move(v); }
    const OptionalString& salesTaxCodeName() const { return salesTaxCodeName_; }
    void setSalesTaxCodeName(OptionalString v) { salesTaxCodeName_ = std::move(v); }
    const OptionalString& custom1() const { return custom1_; }
    void setCustom1(OptionalString v) { custom1_ = std::move(v); }
    const OptionalString& custom2() const { return custom2_; }
    void setCustom2(OptionalString v) { custom2_ = std::move(v); }
    const OptionalString& serviceDate() const { return serviceDate_; }
    void setServiceDate(OptionalString v) { serviceDate_ = std::move(v); }
    const NvsId& txnId() const { return txnId_; }
    void setTxnId(NvsId v) { txnId_ = std::move(v); }
    const NvsId& txnLineId() const { return txnLineId_; }
    void setTxnLineId(NvsId v) { txnLineId_ = std::move(v); }

    // A new model line (no defaults) with the id, texts, flags, amounts, item, tax code and discount.
    std::shared_ptr<ZKPTransactionLineItem> zkpLineItem() const;
    // Every id and the custom field copied; the rest shared.
    std::shared_ptr<ZKPNvsTxnLineItem> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    NvsId id_;
    OptionalString descriptionText_;
    bool isGroupMember_ = false;
    std::shared_ptr<ZKPNvsCustomField> customField_;
    OptionalDecimal amount_;
    NvsId classId_;
    OptionalString className_;
    bool isTaxable_ = false;
    NvsId itemId_;
    OptionalString itemName_;
    OptionalString itemType_;
    OptionalDecimal unitPrice_;
    OptionalDecimal ratePercent_;
    NvsId priceLevelId_;
    OptionalString priceLevelName_;
    OptionalDecimal quantity_;
    NvsId UOMId_;
    OptionalString UOMAbbrv_;
    NvsId overrideItemAccountId_;
    OptionalString overrideItemAccountName_;
    NvsId discountId_;
    OptionalString discountName_;
    OptionalDecimal discountAmount_;
    OptionalDecimal discountRatePercent_;
    NvsId salesTaxCodeId_;
    OptionalString salesTaxCodeName_;
    OptionalString custom1_;
    OptionalString custom2_;
    OptionalString serviceDate_;
    NvsId txnId_;
    NvsId txnLineId_;
};

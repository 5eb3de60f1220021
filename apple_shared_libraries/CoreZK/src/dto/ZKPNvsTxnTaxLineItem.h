#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "dto/ZKPNvsCustomField.h"
#include "dto/ZKPNvsId.h"

// One tax line of a v2 transaction record, element "TaxLine": the sales tax and its amount.
class ZKPNvsTxnTaxLineItem : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using NvsId = std::shared_ptr<ZKPNvsId>;

    ZKPNvsTxnTaxLineItem() = default;

    const NvsId& id() const { return id_; }
    void setId(NvsId v) { id_ = std::move(v); }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    bool isGroupMember() const { return isGroupMember_; }
    void setIsGroupMember(bool v) { isGroupMember_ = v; }
    const std::shared_ptr<ZKPNvsCustomField>& customField() const { return customField_; }
    void setCustomField(std::shared_ptr<ZKPNvsCustomField> v) { customField_ = std::move(v); }
    const std::optional<base::Decimal>& amount() const { return amount_; }
    void setAmount(std::optional<base::Decimal> v) { amount_ = std::move(v); }
    const NvsId& taxId() const { return taxId_; }
    void setTaxId(NvsId v) { taxId_ = std::move(v); }
    const OptionalString& taxName() const { return taxName_; }
    void setTaxName(OptionalString v) { taxName_ = std::move(v); }

    // The id, the custom field and the tax id copied; the rest shared.
    std::shared_ptr<ZKPNvsTxnTaxLineItem> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    NvsId id_;
    OptionalString descriptionText_;
    bool isGroupMember_ = false;
    std::shared_ptr<ZKPNvsCustomField> customField_;
    std::optional<base::Decimal> amount_;
    NvsId taxId_;
    OptionalString taxName_;
};

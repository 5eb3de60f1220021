#pragma once

#include <memory>
#include <string>

#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPPurchaseTransaction.h"
#include "model/accounting/ZKPVendor.h"

// A vendor bill: what is owed to the vendor, with the payables account in accountRef and bill lines.
// It validates as every purchase does (lines, number, total, texts, class, splits).
class ZKPBill : public ZKPPurchaseTransaction {
public:
    ZKPBill() = default;

    const std::shared_ptr<ZKPVendor>& vendorRef() const { return vendorRef_; }
    void setVendorRef(std::shared_ptr<ZKPVendor> v) { vendorRef_ = std::move(v); }

    std::string getType() const override { return "Bill"; }
    // The bill's attachments of category "Receipt"; when there are none, all its image attachments.
    std::vector<std::shared_ptr<ZKPAttachable>> attachedImages() const;

    [[nodiscard]] std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> copyPurchaseTransaction(
        bool copyLineItemIds) const override;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;

    // The layer's body, then "VendorRef.value" and "APAccountRef.value".
    void toV3Map(base::Dictionary& body) const override;
    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPVendor> vendorRef_;
};

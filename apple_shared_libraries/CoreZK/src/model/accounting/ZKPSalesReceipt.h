#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/accounting/ZKPSalesTransaction.h"
#include "model/payment_processing/ZKPMerchantChargeReceipt.h"

class ZKPNvsSalesReceiptModOperation;
class ZKPNvsSalesReceiptReadOperation;

// A sale paid on the spot (cash, check or card, with the card charge's receipt when paid by card). Its
// balance is always 0, whatever was stored.
class ZKPSalesReceipt : public ZKPSalesTransaction {
public:
    static constexpr std::int64_t kErrorAmount = 1008;
    static constexpr std::int64_t kErrorNoLines = 1009;
    static constexpr std::int64_t kErrorNumberTooLong = 1163;

    ZKPSalesReceipt() = default;

    // The sales layer's new transaction for the customer with the company's default message.
    static std::shared_ptr<ZKPSalesReceipt> transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer);

    static std::string getDefaultTemplateName() { return "Custom Sales Receipt"; }
    static std::shared_ptr<ZKPNvsSalesReceiptReadOperation> nvsReadOperation();
    static std::shared_ptr<ZKPNvsSalesReceiptModOperation> nvsModOperation();
    std::string getType() const override { return "sales_receipt"; }

    const OptionalString& salesReceiptNumber() const { return salesReceiptNumber_; }
    void setSalesReceiptNumber(OptionalString v) { salesReceiptNumber_ = std::move(v); }
    OptionalString txnNumber() const override { return salesReceiptNumber_; }
    void setTxnNumber(OptionalString v) override { salesReceiptNumber_ = std::move(v); }
    const std::shared_ptr<ZKPMerchantChargeReceipt>& masReceipt() const { return masReceipt_; }
    void setMasReceipt(std::shared_ptr<ZKPMerchantChargeReceipt> v) { masReceipt_ = std::move(v); }

    // Always 0.
    const OptionalDecimal& balance() const override;

    // The transaction's identity, plus the number.
    void copyIdentityTo(ZKPTransaction& other) const;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;
    // The sales layer's name, else the localized "No customer selected".
    std::string searchableContactName() const override;

    // The sales validation with 1163 for 1160 and 1009 for 1063 (no customer check).
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The transaction's amount check with 1008 for 1010.
    [[nodiscard]] ZKPValidationResult validateAmount() const override;

    // The sales body, then "DepositToAccountRef.value".
    void toV3Map(base::Dictionary& body) const override;
    // The sales record, then on its header the number, no billing address, and the payment method with
    // the one payment of its kind (a check's number a single space when there is none).
    void toNvsV2Dto(base::Object& dto) const override;

    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    OptionalString salesReceiptNumber_;
    std::shared_ptr<ZKPMerchantChargeReceipt> masReceipt_;
};

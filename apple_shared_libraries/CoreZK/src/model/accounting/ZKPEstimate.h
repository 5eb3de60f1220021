#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/attachables/ZKPAttachable.h"

class ZKPInvoice;
class ZKPNvsEstimateModOperation;
class ZKPNvsEstimateReadOperation;

// Configuration key of the status a new estimate starts with (whatever text it holds; none when absent).
inline constexpr std::string_view ZKP_INITIAL_ESTIMATE_STATUS_KEY = "initialEstimateStatus";

// A price quoted to a customer before any sale. Its status ("Pending", "Accepted", "Closed", "Rejected") is
// the billable layer's and is set from outside; an estimate neither closed nor rejected converts into an
// invoice. The expiration date is a held day; the days past it count to today's local day, once.
class ZKPEstimate : public ZKPSalesTransaction {
public:
    // The day count is not computed yet.
    static constexpr std::int32_t kNumDaysExpiredNotComputed = std::numeric_limits<std::int32_t>::max();

    static constexpr std::int64_t kErrorAmount = 1017;
    static constexpr std::int64_t kErrorNoLines = 1018;
    static constexpr std::int64_t kErrorNoCustomer = 1019;
    static constexpr std::int64_t kErrorCannotConvert = 1023;
    static constexpr std::int64_t kErrorConvertedAmountDiffers = 1037;
    static constexpr std::int64_t kErrorNumberTooLong = 1161;

    static constexpr std::string_view kStatusAccepted = "Accepted";
    static constexpr std::string_view kStatusClosed = "Closed";
    static constexpr std::string_view kStatusRejected = "Rejected";

    // The sales layer's start; "Pending", inactive, days expired not computed.
    ZKPEstimate();

    // The sales layer's new transaction for the customer, active, with the customer's terms and the
    // configured initial status.
    static std::shared_ptr<ZKPEstimate> transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer);

    static std::string getDefaultTemplateName() { return "Custom Estimate"; }
    static std::shared_ptr<ZKPNvsEstimateReadOperation> nvsReadOperation();
    static std::shared_ptr<ZKPNvsEstimateModOperation> nvsModOperation();
    std::string getType() const override { return "estimate"; }

    const OptionalString& estimateNumber() const { return estimateNumber_; }
    void setEstimateNumber(OptionalString v) { estimateNumber_ = std::move(v); }
    OptionalString txnNumber() const override { return estimateNumber_; }
    void setTxnNumber(OptionalString v) override { estimateNumber_ = std::move(v); }
    bool isActive() const { return isActive_; }
    void setIsActive(bool v) { isActive_ = v; }
    const OptionalString& acceptedBy() const { return acceptedBy_; }
    void setAcceptedBy(OptionalString v) { acceptedBy_ = std::move(v); }
    // A held day.
    const std::optional<base::Date>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<base::Date> v) { expirationDate_ = v; }
    const std::optional<base::Date>& acceptedDate() const { return acceptedDate_; }
    void setAcceptedDate(std::optional<base::Date> v) { acceptedDate_ = v; }
    const std::shared_ptr<ZKPAttachable>& signatureImageAttachable() const { return signatureImageAttachable_; }
    void setSignatureImageAttachable(std::shared_ptr<ZKPAttachable> v) { signatureImageAttachable_ = std::move(v); }
    // The class of the invoice a conversion makes: ZKPInvoice here.
    virtual const base::Class& convertToInvoiceKlass() const;

    // The kept count; computed on first read.
    std::int32_t numDaysExpired() const;
    void setNumDaysExpired(std::int32_t v) { numDaysExpired_ = v; }
    // Stores the days from the expiration day to today's local day (positive once expired; 0 without an
    // expiration date).
    void calcNumDaysExpired() const;

    // Unless the status is "Closed" or "Rejected".
    bool canConvertToInvoice() const;
    // A new invoice made from the estimate (dated today's day, "Payable", terms and due date from the
    // customer or the company, the company's message); none, without an error, when the estimate cannot be
    // converted. A failed copy answers 1023 for 1032 and 1037 for 1036.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> convertToInvoice() const;

    // The transaction's identity, plus number, acceptance, expiration and signature.
    void copyIdentityTo(ZKPTransaction& other) const;
    // A copy that is an estimate is active with the initial status.
    using ZKPSalesTransaction::copyTransaction;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass) const override;
    // The copy keeps the active flag.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;

    // The localized text of a known status; any other status as it is.
    static OptionalString localizedStatusForStatus(const OptionalString& status);
    OptionalString localizedStatus() const { return localizedStatusForStatus(status()); }

    // The sales validation with 1161 for 1160 and 1018 for 1063; then 1019 without a customer id.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The transaction's amount check with 1017 for 1010.
    [[nodiscard]] ZKPValidationResult validateAmount() const override;

    // The sales body, then "TxnStatus", "AcceptedBy", "ExpirationDate" and "AcceptedDate" (days).
    void toV3Map(base::Dictionary& body) const override;
    // The sales adjustments, then "estimateNumber" from "DocNumber" (a random number without one).
    void fudgeServerJSONData(base::Dictionary& body) const override;
    // The sales record, then on its header the number, due date, "Active" or "NotActive" and the terms.
    void toNvsV2Dto(base::Object& dto) const override;

    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    OptionalString estimateNumber_;
    bool isActive_ = false;
    OptionalString acceptedBy_;
    std::optional<base::Date> expirationDate_;
    std::optional<base::Date> acceptedDate_;
    std::shared_ptr<ZKPAttachable> signatureImageAttachable_;
    mutable std::int32_t numDaysExpired_ = kNumDaysExpiredNotComputed;
};

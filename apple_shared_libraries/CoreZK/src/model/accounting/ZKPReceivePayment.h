#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepositToAccount.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPPaymentTransaction.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "model/payment_processing/ZKPMerchantChargeReceipt.h"

// Money received from a customer (or job) and applied to its open invoices ("Payment"): one line per
// invoice with the amount applied and what the invoice still owes. A new payment collects the customer's
// unpaid invoices and those of its jobs billed with it, in due-date order; the received total is spread over
// them (an invoice whose balance equals the total exactly takes it all, else the oldest due first). The
// payment number is its transaction number, so the base's number rules act on it.
class ZKPReceivePayment : public ZKPPaymentTransaction {
public:
    static constexpr std::size_t kPaymentNumberMaxContentLength = 21;
    static constexpr std::int64_t kErrorNoCustomer = 1066;
    static constexpr std::int64_t kErrorNegativeAmount = 1067;
    static constexpr std::int64_t kErrorNoAmount = 1068;
    static constexpr std::int64_t kErrorNumberTooLong = 1074;
    static constexpr std::int64_t kErrorCreditMemoNotEditable = 1076;
    static constexpr std::int64_t kErrorAmountTooLarge = 1088;

    ZKPReceivePayment() = default;

    // A new payment being edited, dated today's day (12:00 UTC of the local day), total 0, of the customer,
    // with a line at 0 for each of its open invoices when a customer is given.
    static std::shared_ptr<ZKPReceivePayment> transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    // The configured "maximumPaymentAmount"; none when the key is absent.
    static OptionalDecimal maximumPaymentAmount();

    const std::shared_ptr<ZKPMerchantChargeReceipt>& masReceipt() const { return masReceipt_; }
    void setMasReceipt(std::shared_ptr<ZKPMerchantChargeReceipt> v) { masReceipt_ = std::move(v); }
    // The credit memos applied, as the decimal's text; none when none was applied.
    const OptionalString& creditMemoAmount() const { return creditMemoAmount_; }
    void setCreditMemoAmount(OptionalString v) { creditMemoAmount_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethod>& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(std::shared_ptr<ZKPPaymentMethod> v) { paymentMethod_ = std::move(v); }
    const std::shared_ptr<ZKPDepositToAccount>& depositToAccount() const { return depositToAccount_; }
    void setDepositToAccount(std::shared_ptr<ZKPDepositToAccount> v) { depositToAccount_ = std::move(v); }

    OptionalString contactName() const { return contact() ? contact()->name() : std::nullopt; }
    bool hasCreditMemo() const { return creditMemoAmount_.has_value(); }
    // A total of 0 and no credit memo.
    bool isVoid() const { return totalAmount().isZero() && !hasCreditMemo(); }
    OptionalString txnNumber() const override { return paymentNumber(); }
    void setTxnNumber(OptionalString v) override { setPaymentNumber(std::move(v)); }
    std::string getType() const override { return "payment"; }

    // While editing, a contact other than the current one moves the saved lines to the removed lines and
    // drops the line list; the contact is stored in every case.
    void setContact(std::shared_ptr<ZKPContact> v) override;
    // The contact's unpaid invoices (and its jobs'): a held line of an invoice's id takes the new invoice
    // object, any other invoice gets a new line; then the lines are ordered by due day, stably, lines
    // without a due date after the others.
    void addInvoicesForCustomer();

    // Spreads the total over the lines and answers what no invoice took. A line whose invoice holds no
    // balance first takes its invoice as the data provider reads it; an invoice the provider does not know
    // refuses the spread with the provider's error, before anything changes. The lines' balances are read
    // next; each saved line's amount is added back to its invoice's balance once.
    [[nodiscard]] std::expected<base::Decimal, ZKPError> adjustInvoicePaymentsForReceivedPayment();
    // The lines' amounts, rounded to 2 places half away from zero; 0 without lines.
    base::Decimal calculateTotalInvoicePayments() const;
    // The total less calculateTotalInvoicePayments.
    base::Decimal calculateOverpaymentAmount() const;
    // Drops the lines of amount 0, recording the saved ones as removed.
    void removeZeroPayments();
    // Reads each line's invoice again and drops the lines whose invoice is gone (not recorded as removed).
    void removeDeletedInvoices();

    // 1066 without a customer id, 1074 for a number over 21 characters, then the base's rules with
    // validateAmount.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // 1068 for a total of 0 or none, 1088 above maximumPaymentAmount, 1067 for the base's 1010.
    [[nodiscard]] ZKPValidationResult validateAmount() const override;

    // The layer's copy with the credit memo amount, payment method and deposit account.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> copyPayment() const override;
    // The layer's copy for editing; 1076 for a payment that applied a credit memo.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> copyPaymentForEdit() const override;

    // The top-level customer's name of a job, the customer's name; else the localized "No customer selected".
    std::string searchableContactName() const override;

    // The layer's body without "AutoDocNumber", then the payment method, the deposit account and "Line".
    void toV3Map(base::Dictionary& body) const override;
    // One entry per line ("Amount", "LinkedTxn" with the invoice's id and "Invoice"); none without lines.
    std::optional<base::Array> getV3PaymentLines() const;
    // The transaction's fill-ins, then "CustomerRef.value".
    void fudgeServerJSONData(base::Dictionary& body) const override;

    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    // The lines ordered by their invoices' due days (a strict weak order).
    void sortLinesByDueDate();

    std::shared_ptr<ZKPMerchantChargeReceipt> masReceipt_;
    OptionalString creditMemoAmount_;
    std::shared_ptr<ZKPPaymentMethod> paymentMethod_;
    std::shared_ptr<ZKPDepositToAccount> depositToAccount_;
};

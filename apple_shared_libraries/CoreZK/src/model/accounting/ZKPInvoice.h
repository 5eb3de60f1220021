#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPSalesTransaction.h"

class ZKPEstimate;
class ZKPNvsInvoiceModOperation;
class ZKPNvsInvoiceReadOperation;
class ZKPNvsTxnHeader;

// A sale billed to a customer for later payment: its number, whether and how it may be paid online, the
// receivables account, the amount already paid (deposit not included, taken off the balance by the scheme)
// and the estimates it was made from, each held as an identity-only estimate.
class ZKPInvoice : public ZKPSalesTransaction {
public:
    using EstimateList = std::vector<std::shared_ptr<ZKPEstimate>>;
    using TransactionList = std::vector<std::shared_ptr<ZKPTransaction>>;

    static constexpr std::int64_t kErrorNoLines = 1002;
    static constexpr std::int64_t kErrorNoCustomer = 1003;
    static constexpr std::int64_t kErrorNegativeBalance = 1004;
    static constexpr std::int64_t kErrorLinkedCharges = 1137;
    static constexpr std::int64_t kErrorNumberTooLong = 1162;

    // What an invoice takes from the company: the payment flags and the home currency. The flags: on the
    // services platform bank-transfer and card payment as online transactions with payments are enabled
    // (`online`); otherwise the payment network when the company supports it (`ovr`).
    struct CompanyDefaults {
        std::optional<bool> online;
        bool ovr = false;
        OptionalString homeCurrency;
        // The shared provider's answers now; while a CompanyDefaultsScope lives on this thread, its defaults.
        static CompanyDefaults current();
        void applyPaymentFlags(ZKPInvoice& invoice) const;
    };

    // Invoices made on this thread while it lives take `defaults` rather than reading the cache: a reply
    // parsed off the threads that own the cache's connections makes its invoices so.
    class CompanyDefaultsScope {
    public:
        explicit CompanyDefaultsScope(CompanyDefaults defaults);
        ~CompanyDefaultsScope();
        CompanyDefaultsScope(const CompanyDefaultsScope&) = delete;
        CompanyDefaultsScope& operator=(const CompanyDefaultsScope&) = delete;

    private:
        CompanyDefaults defaults_;
        const CompanyDefaults* previous_;
    };

    // The sales layer's start, the payment flags, and the company's home currency.
    ZKPInvoice();
    // The same from answers taken once, for the many invoices of one read.
    explicit ZKPInvoice(const CompanyDefaults& defaults);

    // The company's payment flags, as CompanyDefaults says.
    static void setPaymentFlag(ZKPInvoice& invoice);
    // The sales layer's new transaction for the customer, due on its date, or by the customer's (else the
    // company's default) terms; balance 0, the company's message and the payment flags.
    static std::shared_ptr<ZKPInvoice> transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer);

    static std::string getDefaultTemplateName() { return "Tavrik Product Invoice"; }
    static std::shared_ptr<ZKPNvsInvoiceReadOperation> nvsReadOperation();
    static std::shared_ptr<ZKPNvsInvoiceModOperation> nvsModOperation();
    std::string getType() const override { return "invoice"; }

    const OptionalString& invoiceNumber() const { return invoiceNumber_; }
    void setInvoiceNumber(OptionalString v) { invoiceNumber_ = std::move(v); }
    OptionalString txnNumber() const override { return invoiceNumber_; }
    void setTxnNumber(OptionalString v) override { invoiceNumber_ = std::move(v); }
    bool allowOvrPayment() const { return allowOvrPayment_; }
    void setAllowOvrPayment(bool v) { allowOvrPayment_ = v; }
    bool allowOnlinePayment() const { return allowOnlinePayment_; }
    void setAllowOnlinePayment(bool v) { allowOnlinePayment_ = v; }
    bool allowOnlineACHPayment() const { return allowOnlineACHPayment_; }
    void setAllowOnlineACHPayment(bool v) { allowOnlineACHPayment_ = v; }
    bool allowOnlineCreditCardPayment() const { return allowOnlineCreditCardPayment_; }
    void setAllowOnlineCreditCardPayment(bool v) { allowOnlineCreditCardPayment_ = v; }
    const OptionalString& eInvoiceStatus() const { return eInvoiceStatus_; }
    void setEInvoiceStatus(OptionalString v) { eInvoiceStatus_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& arAccount() const { return arAccount_; }
    void setArAccount(std::shared_ptr<ZKPAccount> v) { arAccount_ = std::move(v); }
    const EstimateList& estimates() const { return estimates_; }
    const OptionalDecimal& paymentAmount() const { return paymentAmount_; }
    void setPaymentAmount(OptionalDecimal v) { paymentAmount_ = std::move(v); }

    OptionalDecimal additionalDeductibleAmount() const override { return paymentAmount_; }
    // Total − balance, less the deposit when there is a deposit line, is not 0 (NO without a balance).
    bool hasPayment() const;
    // The estimates become new estimates holding the id of each transaction given, in order.
    void linkEstimates(const TransactionList& transactions);
    void linkEstimates(const EstimateList& estimates);

    // The transaction's identity, plus the number.
    void copyIdentityTo(ZKPTransaction& other) const;
    // The sales copy with the four payment flags and the transaction source.
    using ZKPSalesTransaction::copyTransaction;
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass) const override;
    // The sales copy for editing with the number, online status, flags, receivables account, deposit and
    // its account, the amount paid (taken off the copy's balance), the source and the estimates.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;

    // The sales validation with 1162 for 1160 and 1002 for 1063; then 1003 without a customer id.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The balance is present and not below 0, else 1004 (the total is not checked).
    [[nodiscard]] ZKPValidationResult validateAmount() const override;
    // The transaction's check, then 1137 when a stored link of this invoice names a charge, credit or time
    // activity.
    [[nodiscard]] ZKPValidationResult canViewTransaction() const override;

    // The sales body, then the estimates added to "LinkedTxn" (the stored links kept), the deposit, the
    // four payment flags, "ARAccountRef.value", "TxnSource" and, with a deposit, "DepositToAccountRef.value".
    void toV3Map(base::Dictionary& body) const override;
    // The sales adjustments, then "invoiceNumber" from "DocNumber" (a random number without one) and no
    // "Amount" on description-only lines.
    void fudgeServerJSONData(base::Dictionary& body) const override;
    // The sales record, then on its header the number, due date, balance and terms.
    void toNvsV2Dto(base::Object& dto) const override;
    // The header's sales term: a v2 id of the terms' external id and their name; both cleared without terms.
    static void fillNvsTerms(ZKPNvsTxnHeader& header, const std::shared_ptr<ZKPTerms>& terms);

    std::string description() const override;
    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    OptionalString invoiceNumber_;
    bool allowOvrPayment_ = false;
    bool allowOnlinePayment_ = false;
    bool allowOnlineACHPayment_ = false;
    bool allowOnlineCreditCardPayment_ = false;
    OptionalString eInvoiceStatus_;
    std::shared_ptr<ZKPAccount> arAccount_;
    EstimateList estimates_;
    OptionalDecimal paymentAmount_;
};

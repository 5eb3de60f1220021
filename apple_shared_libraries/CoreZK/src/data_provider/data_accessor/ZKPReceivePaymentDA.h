#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "base/Value.h"
#include "data_provider/data_accessor/ZKPTransactionDA.h"
#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPInvoice;
class ZKPReceivePayment;

// The invoice lines of the received payments (received_payment_lineitem_table_v3): one row per payment line
// that pays an invoice, numbered by its place among all the payment's lines; replaced per payment.
class ZKPReceivePaymentLineItemDA : public ZKPTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPReceivePaymentLineItemDA"; }
    static std::shared_ptr<ZKPReceivePaymentLineItemDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;

    // Deletes the batch's rows, then adds the lines of every dictionary (a deletion stub has none).
    bool updateLineItemsForTransactions(const ZKPV3Batch& entities) override;
    // By paymentTransactionId, in groups of at most 100 ids bound as parameters; NO at the first failure.
    bool deleteLineItemsForTransactions(const ZKPV3Batch& entities) override;
    // NO without an "Id"; one row per line whose first linked transaction is an "Invoice".
    bool addLineItemsForTransaction(const base::Dictionary& entity) override;

    // The payment's lines in invoice due-date order (lines without one last), each with its invoice; a
    // missing invoice becomes a bare invoice of the id, is logged and sets 500000 in the slot. YES.
    bool readLineItemsForPayment(const std::shared_ptr<ZKPReceivePayment>& payment, std::shared_ptr<ZKPError>* error);
    // Payment ids of the invoice's rows; none without an invoice id.
    std::optional<std::vector<std::string>> getPaymentIdsForInvoice(const ZKPInvoice& invoice);
    // Invoice ids of the payment's rows; none without a payment id.
    std::optional<std::vector<std::string>> getInvoiceIdsForPayment(const ZKPReceivePayment& payment);
};

// The company's received payments (received_payment_table_v3). Reads resolve the customer and the payment
// method; the full read adds the invoice lines. A card number is kept by its last four characters only.
class ZKPReceivePaymentDA : public ZKPTransactionDA {
public:
    using PaymentPtr = std::shared_ptr<ZKPReceivePayment>;
    using InvoicePtr = std::shared_ptr<ZKPInvoice>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    std::string className() const override { return "ZKPReceivePaymentDA"; }
    static std::shared_ptr<ZKPReceivePaymentDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::optional<std::string> getTxnType() const override;
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "paymentNumber"; }

    bool updateOneEntity(const base::Value& entity) override;
    bool makesRowsAhead() const override { return true; }
    ZKPRowArguments entityRow(const base::Dictionary& entity) const override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;

    // The first of "CashPayment", "CheckPayment", "CreditCardPayment" and "OtherPayment" present.
    static const base::Dictionary* getPaymentInfo(const base::Dictionary& entity);
    // The lines linked first to a "CreditMemo", summed exactly; none when zero or when a line's "LinkedTxn"
    // is not a list.
    static std::optional<base::Decimal> getCreditMemoAmount(const base::Dictionary& entity);

    // Live payments of active customers; none when there are none.
    std::optional<std::vector<PaymentPtr>> getAllReceivePayments(const SortDescriptors& sort);
    std::optional<std::vector<PaymentPtr>> getAllReceivePaymentsForCustomer(const std::optional<std::string>& customerId,
                                                                            const SortDescriptors& sort);
    // The customer's, then its jobs' level by level.
    std::vector<PaymentPtr> getAllReceivePaymentsForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                    const SortDescriptors& sort);
    // The invoice's payments that are not deleted; none without an id or rows.
    std::optional<std::vector<PaymentPtr>> getPaymentsForInvoice(const ZKPInvoice& invoice);
    // The payment's invoices, deleted ones too; none without an id or rows.
    std::optional<std::vector<InvoicePtr>> getInvoicesForPayment(const ZKPReceivePayment& payment);
    std::int64_t getNumPayments();
    // One {"YYYY-MM": count} dictionary per month of live payments, latest month first; payments without a
    // date are not counted.
    std::vector<base::Dictionary> getNumPaymentsByMonth();

    // The payment with its invoice lines; 500000 in the slot when not found, when an invoice is missing or
    // when the customer is not cached (the payment is answered in the last two cases).
    PaymentPtr getPaymentDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
};

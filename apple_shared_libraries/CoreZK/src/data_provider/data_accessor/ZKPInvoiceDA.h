#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Cache.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "data_provider/data_accessor/ZKPSalesTransactionDA.h"

class ZKPCustomer;
class ZKPInvoice;
class ZKPInvoiceLineItemDA;
class ZKPTransactionLineItemBase;

// The key of the current date in the invoice accessor's dates cache.
inline constexpr std::string_view kCachedTodayKey = "cachedToday";
// A full invoice read without an id.
inline constexpr std::int64_t kZKPErrorInvoiceReadWithoutId = 3108;

// A customer's invoice and balance (a plain record).
class ZKPFunInvoice : public base::Object {
public:
    std::string className() const override { return "ZKPFunInvoice"; }
    std::string description() const override;

    std::optional<std::string> invoiceId;
    std::optional<std::string> customerName;
    std::optional<base::Decimal> balance;
};

// A few fields of an invoice (a plain record).
class ZKPSubFieldsInvoice : public base::Object {
public:
    std::string className() const override { return "ZKPSubFieldsInvoice"; }
    std::string description() const override;

    std::optional<std::string> invoiceId;
    std::optional<std::string> customerName;
    std::optional<std::string> customerId;
    std::optional<std::string> invoiceNumber;
    std::optional<base::Date> txnDate;
    std::optional<base::Date> dueDate;
    std::optional<base::Decimal> totalAmount;
    std::optional<base::Decimal> balance;
    bool allowOvrPayment = false;
    std::optional<std::string> printStatus;
    double subTotal = 0;
    std::shared_ptr<ZKPCustomer> customer;
};

// The company's invoices (invoice_table_v3, 49 columns). Two shapes are read: the summary (24 columns, the
// header joined with its customer's name: only invoices of a cached active customer that are neither
// deleted nor pending) and the full row by id (every invoice), completed with its addresses, lines,
// payment amount and tax details. Every invoice read gets its customer, terms, tax code, accounts,
// department, class and payment method from their accessors. Invoices are not kept in the memory cache.
// The days past due of a query's invoices count to one moment taken when the query starts.
class ZKPInvoiceDA : public ZKPSalesTransactionDA {
public:
    using InvoicePtr = std::shared_ptr<ZKPInvoice>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    std::string className() const override { return "ZKPInvoiceDA"; }
    static std::shared_ptr<ZKPInvoiceDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::vector<int*> declaredColumnSlots() override;
    std::optional<std::string> getTxnType() const override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "invoiceNumber"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;

    // None: under the key-field granularity every invoice of a batch is written and counted as new.
    ZKPReferenceMap entitiesAlreadyAvailableWithKeyFields(const ZKPV3Batch& entities) override;

    // ---- Column lists, joined with ", "
    // The first 23 summary columns, qualified where the customer table has a column of the same name.
    static std::string invoiceOnlySummaryFields();
    std::string getSummaryFields() const override;
    std::string getDetailFields() const override;

    // ---- Reads
    // Summary invoices of the condition (arguments: the condition text, then its bind values; without a text
    // every invoice) among the live, non-pending invoices of active customers; limit 0 is none. Sort keys must name an invoice column (bare
    // or qualified) or "customerName"; others are left out with a warning. None when nothing matches.
    std::optional<std::vector<InvoicePtr>> getInvoiceSummary(const SortDescriptors& sort,
                                                             const std::vector<base::Value>& arguments,
                                                             std::uint64_t limit = 0);
    // The summary invoice with the id; none with 500000 in the slot when the summary query finds none.
    InvoicePtr getInvoiceSummary(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) override;
    // The full invoice, deleted and pending ones included: no id is 3108, no row 500000 in the slot (when
    // given). A slot that already holds an error gets 500000 and the header is answered without addresses,
    // lines or tax details.
    InvoicePtr getInvoiceDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;

    // A full row (as many columns as the field list) by the full reader, any other by the summary reader.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readInvoiceFromSummary(ZKPInvoice& invoice, const sql::ResultSet& resultSet);
    void readInvoiceFromDetail(ZKPInvoice& invoice, const sql::ResultSet& resultSet);
    // Customer, terms, tax code, receivables account, department, class, deposit account and payment method
    // become full objects (null when not found).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;

    // ---- Lists of summary invoices (none when nothing matches). Overdue: a positive balance and a due day
    // before today's day; open and unpaid: a positive balance; paid: a zero balance.
    using InvoiceList = std::optional<std::vector<InvoicePtr>>;
    InvoiceList getAllOverdueInvoices(const SortDescriptors& sort);
    InvoiceList getAllOpenInvoices(const SortDescriptors& sort);
    InvoiceList getAllPaidInvoices(const SortDescriptors& sort);
    InvoiceList getAllOverdueInvoicesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    InvoiceList getAllOpenInvoicesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    InvoiceList getAllUnpaidInvoicesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    InvoiceList getAllPaidInvoicesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    InvoiceList getAllInvoicesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    // Invoices whose transaction day is after the date.
    InvoiceList getAllInvoicesSince(base::Date date, const SortDescriptors& sort);

    // The customer's part, then each job's in the order the customer accessor gives the ids (all jobs; for
    // unpaid, the jobs billed with their parent); each part sorted by itself. Empty when none matches.
    std::vector<InvoicePtr> getAllOverdueInvoicesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                    const SortDescriptors& sort);
    std::vector<InvoicePtr> getAllOpenInvoicesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                 const SortDescriptors& sort);
    std::vector<InvoicePtr> getAllPaidInvoicesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                 const SortDescriptors& sort);
    std::vector<InvoicePtr> getAllInvoicesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                             const SortDescriptors& sort);
    std::vector<InvoicePtr> getAllUnpaidInvoicesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                   const SortDescriptors& sort);

    // The summary invoice with the earliest (latest) transaction day; invoices without one are left out.
    InvoicePtr getOldestInvoiceSummary();
    InvoicePtr getNewestInvoiceSummary();

    // ---- Counts over every live invoice (no customer join, no status filter)
    std::int32_t getNumOverdueInvoices();
    std::int32_t getNumInvoices();
    // One single-entry map per month with invoices, newest first: "YYYY-MM" (UTC) to the count (a decimal).
    std::vector<base::Dictionary> getNumInvoicesByMonth();

    // ---- Balances: the sum of the customer's live, non-pending invoices with a positive balance (type 0 open,
    // 1 overdue), whether the customer is active or not; none when no invoice counts; zero for another type
    // or a failed query.
    std::optional<base::Decimal> calculateBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                                             std::int32_t balanceType);
    std::optional<base::Decimal> getOpenBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    std::optional<base::Decimal> getOverdueBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer);

    // The lines of every invoice, invoice after invoice.
    static std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> collectLineItems(const std::vector<InvoicePtr>& invoices);

    // The line writer of the older line tables: one INSERT per line into `table`, the transaction id under
    // `idField` (both written as quoted identifiers). NO at the first failure, logged as
    // "Unable to update DB table %@ with: %@"; YES for no lines.
    bool addSalesLineItems(const std::vector<std::shared_ptr<ZKPTransactionLineItemBase>>& lines,
                           std::string_view table, std::string_view idField);

    int idIndex = 0, syncTokenIndex = 0, balanceIndex = 0, taxAmountIndex = 0, taxRateIndex = 0,
        txnTaxCodeIdIndex = 0, subTotalIndex = 0, totalAmountIndex = 0, dueDateIndex = 0, txnDateIndex = 0,
        invoiceNumberIndex = 0, currencyCodeIndex = 0, memoIndex = 0, privateNoteIndex = 0,
        shippingAmountIndex = 0, discountRateIndex = 0, discountAmountIndex = 0, taxAfterDiscountIndex = 0,
        depositAmountIndex = 0, termsIdIndex = 0, customerIdIndex = 0, globalTaxCalculationIndex = 0,
        lastUpdateTimeIndex = 0;

private:
    InvoiceList timedSummary(const SortDescriptors& sort, std::vector<base::Value> arguments, const std::string& task,
                             std::uint64_t limit = 0);
    // The per-customer condition (ending "customerId=?") over the ids in one query, split into id order.
    std::vector<InvoicePtr> forCustomerAndJobs(const std::vector<std::string>& ids, std::string_view condition,
                                               bool overdue, const SortDescriptors& sort, const std::string& task);

    // Stores now under kCachedTodayKey; the moment the days past due of the coming rows count to.
    void cacheToday();
    base::Date cachedToday() const;

    base::Cache<std::string, base::Date> datesCache_;
};

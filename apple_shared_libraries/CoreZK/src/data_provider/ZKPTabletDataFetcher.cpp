/*
 * Builds the read operations of a tablet refresh and sends them as one operation request. There
 * are two groups, list entities and transactions; a full refresh sends both, and the two
 * first-time-use fetches send one each. The three entry points share a pattern: fill
 * operationRequest_, set refresher_ and the delegate, and call performDataTransfer last, because
 * it works on that state. How a transaction read is bounded depends on whether its entity type was
 * fetched before.
 */
#include "data_provider/ZKPTabletDataFetcher.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "data_provider/ZKPOperationGenerator.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerMsg.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPGroupItem.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/notes/ZKPNote.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPZKReadOperation.h"

namespace {

// Evaluated for its side effect, registering the class under its name with its superclass; the
// bool merely gives the initializer a variable to run for.
const bool kRegistered = [] {
    base::ClassBuilder<ZKPTabletDataFetcher, ZKPDataFetcher>::lazy("ZKPTabletDataFetcher", [](auto&) {});
    return true;
}();

bool fetchedBefore(const base::Class& cls) {
    return !ZKPDataFetcher::isFirstTimeFetchingEntity(ZKPEntityBase::entityType(cls));
}

// Both ends move by the same number of days, so today stays in the middle: 90 days give a range
// from 90 days back to 90 days ahead. The future half takes in transactions dated later than
// today.
std::shared_ptr<ZKPTransactionFilter> window(base::Date today, std::int64_t days) {
    auto filter = std::make_shared<ZKPTransactionFilter>();
    filter->dateFrom = dateByAddingDaysUTC(today, -days);
    filter->dateTo = dateByAddingDaysUTC(today, days);
    return filter;
}

}  // namespace

std::shared_ptr<ZKPTabletDataFetcher> ZKPTabletDataFetcher::dataFetcher() {
    (void)kRegistered;
    return std::make_shared<ZKPTabletDataFetcher>();
}

// The list reads enter the request before the transaction reads, and both groups travel in the
// same transfer.
void ZKPTabletDataFetcher::refreshLocalCache(const Delegate& delegate) {
    refresher_ = true;
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    operationRequest_->addOperations(prepareNonTransactionOperations());
    operationRequest_->addOperations(prepareTransactionOperations());
    performDataTransfer();
}

// The new request replaces whatever operationRequest_ held, so list reads of an earlier call are
// not sent again.
void ZKPTabletDataFetcher::fetchNonTransactionFTUData(const Delegate& delegate) {
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    operationRequest_->addOperations(prepareNonTransactionOperations());
    refresher_ = true;
    setDelegate(delegate);
    performDataTransfer();
}

void ZKPTabletDataFetcher::fetchTransactionFTUData(const Delegate& delegate) {
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    operationRequest_->addOperations(prepareTransactionOperations());
    refresher_ = true;
    setDelegate(delegate);
    performDataTransfer();
}

ZKPDataFetcher::OperationList ZKPTabletDataFetcher::prepareNonTransactionOperations() const {
    OperationList operations;
    // The generator returns pointers to read operations, and a vector of those does not convert to
    // a vector of base operation pointers, so they are copied over one by one in the order of the
    // class list.
    for (auto& read : ZKPOperationGenerator::generator()->getReadOperationsForClasses(
             {&ZKPCompanyPreferences::runtimeClass, &ZKPSalesTaxCode::runtimeClass, &ZKPJob::runtimeClass,
              &ZKPSalesTax::runtimeClass, &ZKPTerms::runtimeClass, &ZKPCustomerMsg::runtimeClass,
              &ZKPTemplate::runtimeClass, &ZKPCustomer::runtimeClass, &ZKPItem::runtimeClass,
              &ZKPGroupItem::runtimeClass, &ZKPDiscount::runtimeClass, &ZKPPaymentMethod::runtimeClass,
              &ZKPNote::runtimeClass}))
        operations.push_back(read);
    return operations;
}

ZKPDataFetcher::OperationList ZKPTabletDataFetcher::prepareTransactionOperations() const {
    // Taken once, so that every window of this request is centred on the same day even if the
    // clock passes midnight meanwhile.
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    auto openInvoices = std::make_shared<ZKPTransactionFilter>();
    auto paidInvoices = std::make_shared<ZKPTransactionFilter>();
    std::shared_ptr<ZKPTransactionFilter> estimates = std::make_shared<ZKPTransactionFilter>();
    std::shared_ptr<ZKPTransactionFilter> payments = std::make_shared<ZKPTransactionFilter>();
    // Receipts start as null while the others start as empty filters: once receipts have been
    // fetched before, their read gets no filter object at all.
    std::shared_ptr<ZKPTransactionFilter> receipts;
    // One test on the invoice class governs both invoice reads, but the ranges differ: 366 days
    // either side for open invoices, 90 for paid ones.
    if (!fetchedBefore(ZKPInvoice::runtimeClass)) {
        openInvoices = window(today, kOpenInvoiceWindowDays);
        paidInvoices = window(today, kWindowDays);
    }
    // The status must be set after the windows, because window() returns new filter objects and
    // would discard a status set earlier. On later fetches it is the one restriction these two
    // filters carry.
    openInvoices->status = std::string("open");
    paidInvoices->status = std::string("paid");
    if (!fetchedBefore(ZKPSalesReceipt::runtimeClass)) receipts = window(today, kWindowDays);
    // Fetched before: the filter goes out empty.
    if (!fetchedBefore(ZKPEstimate::runtimeClass)) estimates = window(today, kWindowDays);
    if (!fetchedBefore(ZKPReceivePayment::runtimeClass)) payments = window(today, kWindowDays);

    auto generator = ZKPOperationGenerator::generator();
    // An empty optional, meaning no restriction to particular customers. The nullopt passed beside
    // it leaves the type's last update time in force.
    const std::optional<ZKPOperationGenerator::EntityList> everyone;
    // Open invoices pass page size 0 and so take the page size of their type; the other four reads
    // ask for 100 a page.
    return {generator->getReadOperationForTransactionClass(ZKPInvoice::runtimeClass, openInvoices,
                                                           std::nullopt, everyone, 0),
            generator->getReadOperationForTransactionClass(ZKPInvoice::runtimeClass, paidInvoices,
                                                           std::nullopt, everyone, kWindowPageSize),
            generator->getReadOperationForTransactionClass(ZKPSalesReceipt::runtimeClass, receipts,
                                                           std::nullopt, everyone, kWindowPageSize),
            generator->getReadOperationForTransactionClass(ZKPEstimate::runtimeClass, estimates, std::nullopt,
                                                           everyone, kWindowPageSize),
            generator->getReadOperationForTransactionClass(ZKPReceivePayment::runtimeClass, payments,
                                                           std::nullopt, everyone, kWindowPageSize)};
}

#include "base/Clock.h"
#include "base/Date.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPOperationGenerator.h"
#include "dto/ZKPNvsId.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerMsg.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPGroupItem.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPPaymentTransaction.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPZKReadOperation.h"

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
// The first invoice read's window, in whole 24-hour days from now.
constexpr double kFirstInvoiceDaysBack = 403;
constexpr double kFirstInvoiceDaysAhead = 372;
constexpr std::int32_t kEstimatePageSize = 50;
constexpr std::int32_t kPaidInvoicePageSize = 300;
constexpr std::int32_t kSalesReceiptPageSize = 300;
constexpr std::int32_t kReceivePaymentPageSize = 50;

// The entities of a list value (objects that are no entity are left out); none for a value without any.
std::optional<ZKPOperationGenerator::EntityList> entitiesOf(const base::Value& list) {
    const base::Array* array = list.asArray();
    if (!array) return std::nullopt;
    ZKPOperationGenerator::EntityList entities;
    for (const base::Value& value : *array)
        if (auto entity = value.asObjectOf<ZKPEntityBase>()) entities.push_back(std::move(entity));
    return entities;
}

std::shared_ptr<ZKPTransactionFilter> filter(std::optional<std::string> status,
                                             std::optional<base::Date> from, std::optional<base::Date> to) {
    auto made = std::make_shared<ZKPTransactionFilter>();
    made->status = std::move(status);
    made->dateFrom = from;
    made->dateTo = to;
    return made;
}

}  // namespace

// ---- Operation sets

void ZKPDataFetcher::prepareAllNonTransactionDataReadOperations() {
    if (!operationRequest_) operationRequest_ = std::make_shared<ZKPOperationRequest>();
    std::vector<const base::Class*> classes = {&ZKPCompanyPreferences::runtimeClass,
                                               &ZKPSalesTaxCode::runtimeClass,
                                               &ZKPSalesTax::runtimeClass,
                                               &ZKPTerms::runtimeClass,
                                               &ZKPCustomerMsg::runtimeClass,
                                               &ZKPTemplate::runtimeClass,
                                               &ZKPItem::runtimeClass,
                                               &ZKPGroupItem::runtimeClass,
                                               &ZKPDiscount::runtimeClass,
                                               &ZKPPaymentMethod::runtimeClass,
                                               &ZKPCustomer::runtimeClass};
    if (auto informant = ZKPEnablingInformant::configured(); informant && informant->isJobsEnabled())
        classes.push_back(&ZKPJob::runtimeClass);
    for (auto& read : ZKPOperationGenerator::generator()->getReadOperationsForClasses(classes))
        operationRequest_->addOperation(read);
    refresher_ = true;
}

void ZKPDataFetcher::prepareAllTransactionDataReadOperations() {
    if (!operationRequest_) operationRequest_ = std::make_shared<ZKPOperationRequest>();
    for (auto& read : ZKPOperationGenerator::generator()->getReadOperationsForClasses(
             {&ZKPSalesReceipt::runtimeClass, &ZKPEstimate::runtimeClass, &ZKPReceivePayment::runtimeClass}))
        operationRequest_->addOperation(read);
    operationRequest_->addOperation(getInvoicesSummaryReadOperation());
    refresher_ = true;
}

void ZKPDataFetcher::prepareAllCacheableDataReadOperations() {
    prepareAllNonTransactionDataReadOperations();
    prepareAllTransactionDataReadOperations();
}

std::shared_ptr<ZKPZKReadOperation> ZKPDataFetcher::getInvoicesSummaryReadOperation() {
    auto read = ZKPOperationGenerator::generator()->getReadOperationForClass(ZKPInvoice::runtimeClass);
    if (read && isFirstTimeFetchingEntity(ZKPEntityBase::entityType(ZKPInvoice::runtimeClass))) {
        const base::Date now = base::Clock::now();
        read->transactionFilter =
            filter(std::string("open"), now.addingTimeInterval(-kFirstInvoiceDaysBack * kSecondsPerDay),
                   now.addingTimeInterval(kFirstInvoiceDaysAhead * kSecondsPerDay));
    }
    return read;
}

// ---- Refresh and bulk reads

void ZKPDataFetcher::refreshLocalCache(const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    prepareAllCacheableDataReadOperations();
    performDataTransfer();
}

void ZKPDataFetcher::getAllData(const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    prepareAllCacheableDataReadOperations();
    for (const auto& operation : operationRequest_->operations()) {
        auto read = std::dynamic_pointer_cast<ZKPZKReadOperation>(operation);
        if (!read) continue;
        read->updatedSince.reset();
        read->transactionFilter = filter(std::string("all"), base::Date(0), base::Date::distantFuture());
    }
    performDataTransfer();
}

void ZKPDataFetcher::fetchNonTransactionFTUData(const Delegate& delegate) {
    fetchAllNonTransactionEntities(delegate);
}
void ZKPDataFetcher::fetchTransactionFTUData(const Delegate& delegate) {
    fetchAllTransactionEntities(delegate);
}

void ZKPDataFetcher::fetchAllNonTransactionEntities(const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    prepareAllNonTransactionDataReadOperations();
    performDataTransfer();
}

void ZKPDataFetcher::fetchAllTransactionEntities(const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    prepareAllTransactionDataReadOperations();
    performDataTransfer();
}

// ---- Per-customer lists: full reads, restricted to the customers

void ZKPDataFetcher::fetchEstimatesForCustomers(const base::Value& customers, const Delegate& delegate) {
    performOperation(ZKPOperationGenerator::generator()->getReadOperationForTransactionClass(
                         ZKPEstimate::runtimeClass, nullptr, base::Date::distantPast(), entitiesOf(customers),
                         kEstimatePageSize),
                     delegate);
}

void ZKPDataFetcher::fetchPaidInvoices(const Delegate& delegate) {
    fetchPaidInvoicesForCustomers(base::Value(), delegate);
}

void ZKPDataFetcher::fetchPaidInvoicesForCustomers(const base::Value& customers, const Delegate& delegate) {
    performOperation(ZKPOperationGenerator::generator()->getReadOperationForTransactionClass(
                         ZKPInvoice::runtimeClass, filter(std::string("paid"), std::nullopt, std::nullopt),
                         base::Date::distantPast(), entitiesOf(customers), kPaidInvoicePageSize),
                     delegate);
}

void ZKPDataFetcher::fetchSalesReceiptsForCustomers(const base::Value& customers, const Delegate& delegate) {
    performOperation(ZKPOperationGenerator::generator()->getReadOperationForTransactionClass(
                         ZKPSalesReceipt::runtimeClass, nullptr, base::Date::distantPast(),
                         entitiesOf(customers), kSalesReceiptPageSize),
                     delegate);
}

void ZKPDataFetcher::fetchReceivePaymentsForCustomers(const base::Value& customers,
                                                      const Delegate& delegate) {
    performOperation(ZKPOperationGenerator::generator()->getReadOperationForTransactionClass(
                         ZKPReceivePayment::runtimeClass, nullptr, base::Date::distantPast(),
                         entitiesOf(customers), kReceivePaymentPageSize),
                     delegate);
}

// ---- The transactions a payment applies to

namespace {

// One detail read per line of the payment, of a new T carrying the line's transaction id.
template <class T>
std::shared_ptr<ZKPOperationRequest> detailReadsForLines(
    const ZKPDataFetcherProtocol::Entity& paymentObject) {
    auto request = std::make_shared<ZKPOperationRequest>();
    auto payment = std::dynamic_pointer_cast<ZKPPaymentTransaction>(paymentObject);
    if (!payment || !payment->txnLineItems()) return request;
    const ZKPPaymentTransaction::PaymentInfoList lines = *payment->txnLineItems();  // copied first
    auto generator = ZKPOperationGenerator::generator();
    for (const auto& line : lines) {
        if (!line) continue;
        auto transaction = std::make_shared<T>();
        transaction->setInternalId(line->txnId());
        request->addOperation(generator->getDetailReadOperationForObject(transaction, nullptr));
    }
    return request;
}

}  // namespace

void ZKPDataFetcher::fetchInvoicesForPayment(const Entity& payment, const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = detailReadsForLines<ZKPInvoice>(payment);
    refresher_ = true;
    performDataTransfer();
}

void ZKPDataFetcher::fetchBillsForPayment(const Entity& billPayment, const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = detailReadsForLines<ZKPBill>(billPayment);
    refresher_ = true;
    performDataTransfer();
}

// ---- One entity

void ZKPDataFetcher::fetchEntityDetails(const Entity& entityObject, bool includeDependents,
                                        const Delegate& delegate) {
    setDelegate(delegate);
    auto entity = std::dynamic_pointer_cast<ZKPEntityBase>(entityObject);
    auto generator = ZKPOperationGenerator::generator();
    auto transaction = std::dynamic_pointer_cast<ZKPSalesTransaction>(entity);
    // A sales transaction without dependents goes to the v2 data services; a class without a v2 read of
    // its own takes the detail read instead.
    auto nvsRead =
        transaction && !includeDependents ? generator->getNvsTxnReadOperation(transaction) : nullptr;
    if (nvsRead && nvsRead->type()) {
        operationParams_.set(
            "url", base::Value(ZKPAppConfig::sharedInstance()->v2ServiceBaseURLForType(*nvsRead->type())));
        operationRequest_.reset();
        payload_ = nvsRead;
        currentOperation_ = nvsRead;
        performDataTransfer();
        return;
    }
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    auto detail = generator->getDetailReadOperationForObject(entity, nullptr);
    operationRequest_->addOperation(detail);
    currentOperation_ = detail;
    if (includeDependents) prepareAllCacheableDataReadOperations();
    performDataTransfer();
}

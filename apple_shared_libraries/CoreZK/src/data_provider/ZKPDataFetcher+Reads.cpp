#include "data_provider/ZKPDataFetcher.h"
#include "model/protocol/ZKPZKReadOperation.h"

void ZKPDataFetcher::refreshLocalCache(const Delegate&) {}
void ZKPDataFetcher::getAllData(const Delegate&) {}
void ZKPDataFetcher::fetchNonTransactionFTUData(const Delegate&) {}
void ZKPDataFetcher::fetchTransactionFTUData(const Delegate&) {}
void ZKPDataFetcher::fetchAllNonTransactionEntities(const Delegate&) {}
void ZKPDataFetcher::fetchAllTransactionEntities(const Delegate&) {}
void ZKPDataFetcher::fetchEstimatesForCustomers(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::fetchPaidInvoices(const Delegate&) {}
void ZKPDataFetcher::fetchPaidInvoicesForCustomers(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::fetchSalesReceiptsForCustomers(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::fetchReceivePaymentsForCustomers(const base::Value&, const Delegate&) {}
void ZKPDataFetcher::fetchInvoicesForPayment(const Entity&, const Delegate&) {}
void ZKPDataFetcher::fetchBillsForPayment(const Entity&, const Delegate&) {}
void ZKPDataFetcher::fetchEntityDetails(const Entity&, bool, const Delegate&) {}
void ZKPDataFetcher::prepareAllNonTransactionDataReadOperations() {}
void ZKPDataFetcher::prepareAllTransactionDataReadOperations() {}
void ZKPDataFetcher::prepareAllCacheableDataReadOperations() {}
std::shared_ptr<ZKPZKReadOperation> ZKPDataFetcher::getInvoicesSummaryReadOperation() { return nullptr; }

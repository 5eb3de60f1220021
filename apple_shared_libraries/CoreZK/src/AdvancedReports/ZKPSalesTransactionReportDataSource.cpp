/*
 * Fills in the customers of sales-transaction rows and builds the SQL that locates and pages those
 * rows. installRowProcessing sets a block that hands a row to populateCustomerAndRootParent, which
 * looks it up in the shared hierarchy, so a source without a hierarchy leaves both customers null.
 * It also stores the weak self pointer that tableNameForBaseName needs to name a work table.
 */
#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPSalesTransactionThinObject.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPSalesTransactionReportDataSource, ZKPAdvancedReportDataSource>(
    "ZKPSalesTransactionReportDataSource");
}  // namespace

void ZKPSalesTransactionReportDataSource::installRowProcessing(
    const std::shared_ptr<ZKPSalesTransactionReportDataSource>& self) {
    self_ = self;
    // The block is set on this very object, so a strong capture could keep the data source alive
    // for good.
    std::weak_ptr<ZKPSalesTransactionReportDataSource> weakSelf = self;
    setQueryProcessingBlock([weakSelf](const std::shared_ptr<base::Object>& object) {
        auto source = weakSelf.lock();
        auto* row = dynamic_cast<ZKPSalesTransactionThinObject*>(object.get());
        if (source && row) source->populateCustomerAndRootParent(*row);
    });
}

void ZKPSalesTransactionReportDataSource::populateCustomerAndRootParent(ZKPSalesTransactionThinObject& row) const {
    std::shared_ptr<ZKPCustomerHierarchyObject> customer;
    if (customerHierarchy_ && row.customerId())
        if (const auto found = customerHierarchy_->find(*row.customerId()); found != customerHierarchy_->end())
            customer = std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(found->second);
    // The root parent is worked out before the customer is moved into the row; in the other order
    // customer would already be null here. Both setters run even when nothing was found, which
    // clears earlier values.
    row.setRootParentCustomer(customer ? ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*customer, *customerHierarchy_)
                                       : nullptr);
    row.setCustomer(std::move(customer));
}

std::string ZKPSalesTransactionReportDataSource::tableNameForBaseName(std::string_view baseName) {
    auto self = self_.lock();
    if (!self || baseName.empty()) return {};
    return ZKPDBManager::sharedInstance()->uniqueTableNameForObject(self, baseName);
}

std::optional<std::int64_t> ZKPSalesTransactionReportDataSource::firstRowidOfTxnId(std::string_view table,
                                                                                  const std::string& txnId) {
    if (table.empty()) return std::nullopt;
    auto rowids = ZKPDBManager::sharedInstance()->queryForLongsUsingSQL(
        "SELECT MIN(rowid) FROM " + std::string(table) + " WHERE txnId = ?", {base::Value(txnId)});
    // MIN over no matching rows still yields one row, holding NULL, so an empty list is not the
    // only sign of a missing transaction.
    if (rowids.empty() || rowids.front() < 1) return std::nullopt;
    return rowids.front();
}

std::string ZKPSalesTransactionReportDataSource::rowQueryForFields(const std::vector<std::string>& fieldNames,
                                                                  std::string_view table,
                                                                  std::string_view transactionTable) {
    const std::string t(table), txn(transactionTable);
    std::string columns;
    for (const auto& name : fieldNames) columns += (columns.empty() ? "" : ", ") + name;
    // The window is cut by rowid, not by LIMIT: with ?1 = 20 and ?2 = 40 it covers rowids 41 to
    // 60. Gaps in the rowids, or rows whose transaction is not in the joined table, make it
    // shorter than ?1.
    return "SELECT " + columns + " FROM " + t + " INNER JOIN " + txn + " ON " + t + ".txnId = " + txn + ".id WHERE " +
           t + ".rowid > (?2) AND " + t + ".rowid <= (?2 + ?1) ORDER BY " + t + ".rowid";
}

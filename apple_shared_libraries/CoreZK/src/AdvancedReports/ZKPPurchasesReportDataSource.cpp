/*
 * Holds what the purchases lists share: naming their tables, reading rows and finding a purchase's
 * rowid. installRowProcessing has to run first, since it stores the weak self reference that table
 * naming depends on and sets the block that completes rows. A row read then passes through that
 * block, where completeRow attaches customer and account entries from the hierarchies.
 */
#include "AdvancedReports/ZKPPurchasesReportDataSource.h"

#include "AdvancedReports/ZKPAccountHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPPurchaseReportObject.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportDataSource, ZKPAdvancedReportDataSource>::lazy(
        "ZKPPurchasesReportDataSource", [](auto&) {});

// Gives null for a missing hierarchy, a missing id, an unknown id or an entry of another type, so
// a non-null result also proves that the hierarchy exists.
template <class T>
std::shared_ptr<T> entryOf(const std::shared_ptr<const ZKPHierarchy>& hierarchy, const std::optional<std::string>& id) {
    if (!hierarchy || !id) return nullptr;
    const auto found = hierarchy->find(*id);
    return found == hierarchy->end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
}
}  // namespace

void ZKPPurchasesReportDataSource::installRowProcessing(const std::shared_ptr<ZKPPurchasesReportDataSource>& self) {
    self_ = self;
    // The block is stored in the data source itself, so a strong capture would form a cycle and
    // keep it alive forever.
    std::weak_ptr<ZKPPurchasesReportDataSource> weakSelf = self;
    setQueryProcessingBlock([weakSelf](const std::shared_ptr<base::Object>& object) {
        auto source = weakSelf.lock();
        auto row = std::dynamic_pointer_cast<ZKPPurchaseReportObject>(object);
        if (source && row) source->completeRow(*row);
    });
}

void ZKPPurchasesReportDataSource::completeRow(ZKPPurchaseReportObject& row) const {
    if (row.purchasedFromEntityType() == "Customer") {
        // Ids are looked up here only for customers, so a vendor's id is never matched against the
        // customer hierarchy.
        auto customer = entryOf<ZKPCustomerHierarchyObject>(customerHierarchy_, row.purchasedFromId());
        if (customer)
            row.setRootCustomerPurchasedFrom(
                ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*customer, *customerHierarchy_));
        // Moved last, after the root has been found through it. A failed lookup stores null.
        row.setCustomerPurchasedFrom(std::move(customer));
    }
    // The account is completed whatever the payee's type.
    auto account = entryOf<ZKPAccountHierarchyObject>(accountHierarchy_, row.firstLineItemAccountId());
    if (account)
        row.setFirstLineItemRootAccount(ZKPAccountHierarchyObject::findRootParentOfSubAccount(*account, *accountHierarchy_));
    row.setFirstLineItemAccount(std::move(account));
}

std::string ZKPPurchasesReportDataSource::tableNameForBaseName(std::string_view baseName) {
    auto self = self_.lock();
    // Without a live self reference there is no object to derive a unique name from, so the name
    // is empty, as it is for an empty base name.
    if (!self || baseName.empty()) return {};
    return ZKPDBManager::sharedInstance()->uniqueTableNameForObject(self, baseName);
}

base::Value ZKPPurchasesReportDataSource::readRow(const base::IndexPath& indexPath, SectionRange range,
                                                  TAVRObjectFetchCache& cache) {
    const std::string table = indexTableName();
    if (table.empty()) return {};
    return queryForObjectOfClass(ZKPPurchaseReportObject::runtimeClass, indexPath, table, range, &cache);
}

std::optional<std::int64_t> ZKPPurchasesReportDataSource::firstRowidOfObject(const base::Value& object) {
    const auto* row = dynamic_cast<const ZKPPurchaseReportObject*>(object.objectPointer());
    const std::string table = indexTableName();
    if (!row || table.empty()) return std::nullopt;
    // A purchase may occupy several rows, and MIN picks the first in display order.
    auto rowids = ZKPDBManager::sharedInstance()->queryForLongsUsingSQL(
        "SELECT MIN(rowid) FROM " + table + " WHERE txnId = ?", {base::Value(row->txnId())});
    // MIN without a match still yields one row, holding NULL, so an empty list is not the only
    // sign of absence; a value below 1 is refused too.
    if (rowids.empty() || rowids.front() < 1) return std::nullopt;
    return rowids.front();
}

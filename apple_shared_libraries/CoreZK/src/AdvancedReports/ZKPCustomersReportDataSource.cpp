/*
 * Serves a customer list as a single section read from a database table that belongs to this data
 * source. installRowProcessing comes first: it stores the self reference from which table names
 * are derived and installs the block that gives fetched rows their top-level customer. Section and
 * row counts then follow from rowCount_, and row reads go through readRowFromTable, which
 * subclasses can reuse with their own row class and table.
 */
#include "AdvancedReports/ZKPCustomersReportDataSource.h"

#include "AdvancedReports/ZKPCustomerReportObject.h"
#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportDataSource, ZKPAdvancedReportDataSource>::lazy(
        "ZKPCustomersReportDataSource", [](auto&) {});
}

void ZKPCustomersReportDataSource::installRowProcessing(const std::shared_ptr<ZKPCustomersReportDataSource>& self) {
    self_ = self;
    // The block is handed to the source itself, so capturing a strong pointer could form a cycle
    // that keeps the source alive.
    std::weak_ptr<ZKPCustomersReportDataSource> weakSelf = self;
    setQueryProcessingBlock([weakSelf](const std::shared_ptr<base::Object>& object) {
        auto source = weakSelf.lock();
        auto row = std::dynamic_pointer_cast<ZKPCustomerReportObject>(object);
        if (!source || !row) return;
        std::shared_ptr<ZKPCustomerHierarchyObject> root;
        if (const auto& hierarchy = source->customerHierarchy()) {
            const auto found = hierarchy->find(row->contactId());
            if (found != hierarchy->end())
                if (auto customer = std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(found->second))
                    root = ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*customer, *hierarchy);
        }
        // Set even when null, so a row whose customer is not in the hierarchy, or a source without
        // a hierarchy, ends up with no root.
        row->setRootParentCustomer(std::move(root));
    });
}

namespace {
// Gives an empty name when the owner is gone or was never installed, or when there is no base
// name; callers must check for it before building SQL.
std::string tableNameFor(const std::weak_ptr<ZKPCustomersReportDataSource>& owner, std::string_view baseName) {
    auto self = owner.lock();
    if (!self || baseName.empty()) return {};
    return ZKPDBManager::sharedInstance()->uniqueTableNameForObject(self, baseName);
}
}  // namespace

std::string ZKPCustomersReportDataSource::listTableName() { return tableNameFor(self_, listTableBaseName()); }

// Uses a fixed base name whatever the list's own table is. In a subclass whose listTableBaseName
// is the same text, the searched customers are themselves the list.
std::string ZKPCustomersReportDataSource::searchedCustomersTableName() {
    return tableNameFor(self_, "customer_report_searchedcustomers");
}

const base::Class& ZKPCustomersReportDataSource::rowClass() const { return ZKPCustomerReportObject::runtimeClass; }

std::uint64_t ZKPCustomersReportDataSource::countAllSections() { return rowCount_ > 0 ? 1 : 0; }

std::uint64_t ZKPCustomersReportDataSource::countObjectsInSectionAtIndex(std::uint64_t) {
    // A negative count is treated as zero, in line with countAllSections, which then reports no
    // section.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount_, 0));
}

base::Value ZKPCustomersReportDataSource::fetchSectionAtIndex(std::uint64_t) {
    return base::Value(std::static_pointer_cast<base::Object>(
        ZKPCustomerReportSection::titled(sectionTitleKey(), sectionTitleDefault())));
}

base::Value ZKPCustomersReportDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                 TAVRObjectFetchCache& cache) {
    return readRowFromTable(indexPath, {0, countObjectsInSectionAtIndex(0)}, cache);
}

base::Value ZKPCustomersReportDataSource::readRowFromTable(const base::IndexPath& indexPath, SectionRange range,
                                                           TAVRObjectFetchCache& cache) {
    // The timer is created on the first read and reused; resetting it before play makes the logged
    // lap cover this fetch alone.
    if (!fetchTimer_) fetchTimer_ = ZKPPerformanceTimer::timer();
    fetchTimer_->reset();
    fetchTimer_->play();
    // rowClass and listTableBaseName are virtual, so a subclass changes what is read, and from
    // where, without overriding this method.
    auto row = queryForObjectOfClass(rowClass(), indexPath, listTableName(), range, &cache);
    fetchTimer_->logLapWithDescription(std::string(fetchLapText()));
    return row;
}

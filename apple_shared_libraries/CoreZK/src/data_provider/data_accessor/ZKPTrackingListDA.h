#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPListHierarchyDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

// What tells the tracking lists (classes, departments) apart: their table, sub-entry column and its V3 key,
// and the lap texts of the tree list.
struct ZKPTrackingListFamily {
    std::string_view table;
    std::string_view subEntryColumn;
    std::string_view subEntryKey;
    std::string_view queryingLap;
    std::string_view arrangingLap;
    std::string_view mappingsLap;
    std::string_view readingLap;  // with the count
};

// The accessor of a tracking list: nine columns (id, times, syncToken, name, parentId, active,
// fullyQualifiedName and the sub-entry flag, which is written only), the tree list in name order, reads by id
// (whatever the row's state, with the parent chain resolved), by name and by parent, and the duplicate check.
// T is the tracking entity; IsSubEntry its sub-entry flag.
template <class T, bool (T::*IsSubEntry)() const>
class ZKPTrackingListDA : public ZKPListHierarchyDA<T> {
public:
    using typename ZKPListHierarchyDA<T>::OptionalString;
    using typename ZKPListHierarchyDA<T>::EntryList;
    using typename ZKPListHierarchyDA<T>::ChildMap;
    using ZKPDataAccessor::getDetailFields;
    using ZKPDataAccessor::getEntitiesWithSQL;

    virtual const ZKPTrackingListFamily& family() const = 0;

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override {
        metaData.entityClass = &T::runtimeClass;
        metaData.tableName = std::string(family().table);
        metaData.fieldNames = {"id",
                               "createTime",
                               "lastUpdateTime",
                               "syncToken",
                               "name",
                               "parentId",
                               "active",
                               "fullyQualifiedName",
                               std::string(family().subEntryColumn)};
    }

    ZKPEntityPtr entityFromResult(const sql::ResultSet& rs) override {
        auto id = rs.stringForColumn("id");
        if (!id) return nullptr;
        if (auto cached = this->memCache().getEntity(id)) return cached;
        auto entry = std::make_shared<T>();
        entry->setInternalId(id);
        entry->setCreateTime(timeStampForColumn(rs, "createTime"));
        entry->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
        entry->setSyncToken(rs.stringForColumn("syncToken"));
        entry->setName(rs.stringForColumn("name"));
        entry->setIsActive(rs.boolForColumn("active"));
        entry->setFullyQualifiedName(rs.stringForColumn("fullyQualifiedName"));
        if (auto parentId = rs.stringForColumn("parentId"))
            entry->setParent(ZKPEntityBase::hollowInstanceWithId<T>(parentId));
        this->memCache().addEntity(entry);
        return entry;
    }

    // The parent becomes the full entry of its id, or none (then the entry is top-level); the parent's own
    // read resolves its parent in turn.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override {
        auto entry = std::dynamic_pointer_cast<T>(entity);
        if (!entry || !entry->parentId() || !entry->internalId()) return;
        typename ZKPListHierarchyDA<T>::ChainGuard guard(*entry->internalId());
        if (!guard.entered()) return;  // a stored loop: the parent stays as read
        auto parent = byId(entry->parentId());
        // A parent whose chain leads back to the entry keeps its placeholder: no loop of held parents.
        if (zkpWouldCloseParentCycle(*entry, parent, [](const T& node) { return node.parent(); })) return;
        entry->setParent(std::move(parent));
    }

    bool updateOneEntity(const base::Value& entity) override {
        const auto* e = entity.asDictionary();
        if (!e) return true;  // nil or the null object: nothing to write
        std::vector<base::Value> values{ZKPDataAccessor::bindValue(*e, "Id"),
                                        ZKPDataAccessor::metaDataTime(*e, "CreateTime"),
                                        ZKPDataAccessor::metaDataTime(*e, "LastUpdatedTime"),
                                        ZKPDataAccessor::bindValue(*e, "SyncToken"),
                                        ZKPDataAccessor::bindValue(*e, "Name"),
                                        ZKPDataAccessor::bindRefValue(*e, "ParentRef"),
                                        ZKPDataAccessor::bindValue(*e, "Active"),
                                        ZKPDataAccessor::bindValue(*e, "FullyQualifiedName"),
                                        ZKPDataAccessor::bindValue(*e, family().subEntryKey)};
        if (ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(this->getUpdateSQL(), std::move(values)))
            return true;
        ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
        return false;
    }

    // The cached entry with details, else the row of that id whatever its state; null for none.
    std::shared_ptr<T> byId(const OptionalString& id) {
        auto found = this->getDetailById(id);
        return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
    }

    std::shared_ptr<T> entryById(const OptionalString& id) const override {
        return const_cast<ZKPTrackingListDA*>(this)->byId(id);
    }

    // Active live entries under the parent, in table order.
    EntryList subEntriesOf(const std::string& parentId) const override {
        auto found = this->entries(const_cast<ZKPTrackingListDA*>(this)->getEntitiesWithSQL(
            base::format(
                "SELECT %@ FROM %@ WHERE parentId=? AND active=1 AND (deleted IS NULL OR deleted!=1)",
                getDetailFields(), family().table),
            {base::Value(parentId)}));
        return found ? std::move(*found) : EntryList{};
    }

    std::shared_ptr<T> entryNamed(std::string_view name) const override {
        if (name.empty()) return nullptr;
        auto found = this->entries(const_cast<ZKPTrackingListDA*>(this)->getEntitiesWithSQL(
            base::format(
                "SELECT %@ FROM %@ WHERE name=? AND (parentId IS NULL) AND active=1 AND (deleted IS NULL "
                "OR deleted!=1)",
                getDetailFields(), family().table),
            {base::Value(std::string(name))}));
        return found && !found->empty() ? found->front() : nullptr;
    }

    std::optional<EntryList> subEntriesOfEntry(const T& entry) const {
        if (!entry.internalId()) return std::nullopt;
        auto found = subEntriesOf(*entry.internalId());
        if (found.empty()) return std::nullopt;
        return found;
    }

    // All active live entries, depth-first; nil descriptors mean the standard order (by name).
    EntryList allSortedBy(const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
        auto timer = ZKPPerformanceTimer::timer();
        auto rows = this->entries(getEntitiesWithSQL(
            base::format(
                "SELECT %@ FROM %@ WHERE active=1 AND (deleted IS NULL OR deleted!=1) %@", getDetailFields(),
                family().table,
                ZKPQueryDescriptor::getOrderByString(sortDescriptors.value_or(standardSortDescriptors()))),
            {}));
        timer->logLapWithDescription(std::string(family().queryingLap));
        if (!rows) return {};
        timer->logLapWithDescription(std::string(family().arrangingLap));
        auto tree = this->treeOf(*rows, [](const T& entry) { return (entry.*IsSubEntry)(); });
        timer->logLapWithDescription(std::string(family().mappingsLap));
        timer->logLapWithDescription(base::format(family().readingLap, static_cast<long>(tree.size())));
        return tree;
    }

    static std::vector<ZKPSortDescriptor> standardSortDescriptors() { return {{"name", true}}; }
};

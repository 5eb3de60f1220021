#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

class ZKPEntityBase;
class ZKPV3ResponseError;
namespace base {
class Class;
}

// Members of the V3 batch items.
inline constexpr std::string_view ZKP_V3_QUERY = "Query";
inline constexpr std::string_view ZKP_V3_CDC_QUERY_ENTITIES = "CDCQuery.Entities";
inline constexpr std::string_view ZKP_V3_CDC_QUERY_LAST_MODIFY_TIME = "CDCQuery.ChangedSince";

// One item of a V3 batch request: a query, a change-data-capture query, or the creation, update or deletion
// of one entity. Its id pairs the request item with the response item on every page. The generator fills an
// operation on its thread; afterwards only the fetcher's consuming queue changes the paging state
// (entitiesUpdatedSince, index, pageNumber, pageSize).
class ZKPV3Operation : public base::Object {
public:
    // The id is 16 upper-case hexadecimal digits from two draws of the random source (base::Clock).
    ZKPV3Operation();

    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }
    const std::shared_ptr<ZKPEntityBase>& entity() const { return entity_; }
    // A different entity also makes entityClasses the entity's class alone.
    void setEntity(std::shared_ptr<ZKPEntityBase> entity);
    // Registered classes, not owned.
    const std::vector<const base::Class*>& entityClasses() const { return entityClasses_; }
    void setEntityClasses(std::vector<const base::Class*> classes) { entityClasses_ = std::move(classes); }
    // The V3 entity name of each entity class, in order.
    std::vector<std::string> entityNames() const;

    bool isCountQuery() const { return countQuery_; }
    // YES also turns paging off; NO leaves it as it is.
    void setCountQuery(bool countQuery);
    virtual bool isWriteOperation() const { return false; }
    bool isDeleteOperation() const { return isDeleteOperation_; }
    void setIsDeleteOperation(bool value) { isDeleteOperation_ = value; }
    // Only refresh operations advance the stored last-update time.
    bool isRefreshOperation() const { return isRefreshOperation_; }
    void setIsRefreshOperation(bool value) { isRefreshOperation_ = value; }
    bool isFTUOperation() const { return isFTUOperation_; }
    void setIsFTUOperation(bool value) { isFTUOperation_ = value; }
    bool isPaged() const { return isPaged_; }
    void setIsPaged(bool value) { isPaged_ = value; }
    // MAXRESULTS of a page.
    std::int32_t pageSize() const { return pageSize_; }
    void setPageSize(std::int32_t value) { pageSize_ = value; }
    // Zero-based position of the next page's first entity among those changed since entitiesUpdatedSince.
    std::int32_t index() const { return index_; }
    void setIndex(std::int32_t value) { index_ = value; }
    // Counted from 1.
    std::int32_t pageNumber() const { return pageNumber_; }
    void setPageNumber(std::int32_t value) { pageNumber_ = value; }
    base::Date entitiesUpdatedSince() const { return entitiesUpdatedSince_; }
    void setEntitiesUpdatedSince(base::Date value) { entitiesUpdatedSince_ = value; }
    // The cache's key of the last update time of the data the operation refreshes.
    const std::optional<std::string>& lastUpdateTimestampKey() const { return lastUpdateTimestampKey_; }
    void setLastUpdateTimestampKey(std::optional<std::string> key) { lastUpdateTimestampKey_ = std::move(key); }

    // The batch item: a new dictionary filled by fillV3Map.
    base::Dictionary v3Map() const;
    // Adds the operation's members: "bId" and, with an entity, the entity's V3 body under its V3 name; nothing
    // for a first-time-use operation.
    virtual void fillV3Map(base::Dictionary& map) const;

    // The response error of the item's "Fault.Error" list, one V3 error per element in order, about the
    // operation's first entity class and its entity, answering the operation's id.
    static std::shared_ptr<ZKPV3ResponseError> errorFromResponse(const base::Dictionary& response,
                                                                 const ZKPV3Operation* operation);

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::string id_;
    std::shared_ptr<ZKPEntityBase> entity_;
    std::vector<const base::Class*> entityClasses_;
    bool countQuery_ = false;
    bool isDeleteOperation_ = false;
    bool isRefreshOperation_ = false;
    bool isFTUOperation_ = false;
    bool isPaged_ = true;
    std::int32_t pageSize_ = 1000;
    std::int32_t index_ = 0;
    std::int32_t pageNumber_ = 1;
    base::Date entitiesUpdatedSince_ = base::Date(0);
    std::optional<std::string> lastUpdateTimestampKey_;
};

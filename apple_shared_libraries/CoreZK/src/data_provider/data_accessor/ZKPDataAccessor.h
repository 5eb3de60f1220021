#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Class.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"
#include "sql/ResultSet.h"

class ZKPEntityBase;
class ZKPError;

// "Not found" of a read by id.
inline constexpr std::int64_t kZKPErrorEntityNotFound = 500000;
// The base's live-row condition.
inline constexpr std::string_view kZKPLiveRowCondition = "(deleted IS NULL OR deleted!=1)";

// What an accessor knows of its table: the entity class, the table and its columns in read/write order.
class ZKPQueryMetaData : public base::Object {
public:
    std::string className() const override { return "ZKPQueryMetaData"; }

    const base::Class* entityClass = nullptr;
    std::optional<std::string> tableName;
    std::vector<std::string> propertyNames;
    std::vector<std::string> fieldNames;
};

using ZKPEntityPtr = std::shared_ptr<ZKPEntityBase>;
using ZKPEntityList = std::vector<ZKPEntityPtr>;
// None is "no row" (a failed, cancelled or empty query), kept apart from an empty list.
using ZKPOptionalEntityList = std::optional<ZKPEntityList>;
// A null object is "nil"; the error is "not found" (500000).
using ZKPEntityResult = std::expected<ZKPEntityPtr, std::shared_ptr<ZKPError>>;

class ZKPDataAccessorProtocol {
public:
    virtual ~ZKPDataAccessorProtocol() = default;
    virtual std::string entityType() const = 0;
    virtual std::string v3EntityType() const = 0;
    virtual void fillQueryMetaData(ZKPQueryMetaData& metaData) = 0;
    virtual std::int32_t numEntities() = 0;
    virtual bool isEntityAvailable(const std::optional<std::string>& entityId) = 0;
    virtual ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) = 0;
    virtual ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) = 0;
    virtual ZKPOptionalEntityList getEntitiesWithDescriptor(ZKPQueryDescriptor& descriptor,
                                                            std::vector<base::Value> args) = 0;
    virtual ZKPOptionalEntityList getEntitiesWithSQL(std::string_view sql, std::vector<base::Value> args) = 0;
    virtual void aboutToUploadEntity(const ZKPEntityBase& entity) = 0;
    virtual void readEntitiesIntoMemCache() = 0;
};

// The base of every table accessor. A concrete accessor registers its class with
// base::ClassBuilder<Accessor, ZKPDataAccessor> under its name, fills the metadata in fillQueryMetaData,
// makes rows into objects in entityFromResult, and names its column-position slots in columnSlots.
// Instances come from accessor<T>() (one per class, process-wide); construction runs in init(), after the
// object exists, so that the subclass's hooks take part.
class ZKPDataAccessor : public base::Object, public ZKPDataAccessorProtocol {
public:
    ZKPDataAccessor() = default;
    ~ZKPDataAccessor() override = default;

    // ---- Registry

    // The single registered instance of the named accessor class; made and registered on first use. Null
    // when the name names no accessor class.
    static std::shared_ptr<ZKPDataAccessor> accessorForClassName(std::string_view className);
    template <class T>
    static std::shared_ptr<T> accessor() {
        return std::dynamic_pointer_cast<T>(accessorForClassName(base::Class::of<T>()->name()));
    }
    // The accessor of a V3 type name (exact case); null with "Couldn't find accessor for entity type: %@".
    static std::shared_ptr<ZKPDataAccessor> accessorForV3EntityType(const std::optional<std::string>& type);
    // V3 type name to accessor class name.
    static const std::unordered_map<std::string, std::string>& v3TypeMap();
    // Drops every registered instance with its memory cache.
    static void cleanUpAccessors();

    // Construction: metadata, field names from the table when none, properties, column slots, memory cache.
    void init();

    // ---- ZKPDataAccessorProtocol

    std::string entityType() const override;
    std::string v3EntityType() const override;
    // Required of subclasses; the base only warns.
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::int32_t numEntities() override;
    bool isEntityAvailable(const std::optional<std::string>& entityId) override;
    ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    ZKPOptionalEntityList getEntitiesWithDescriptor(ZKPQueryDescriptor& descriptor,
                                                    std::vector<base::Value> args) override;
    ZKPOptionalEntityList getEntitiesWithSQL(std::string_view sql, std::vector<base::Value> args) override;
    void aboutToUploadEntity(const ZKPEntityBase& entity) override;
    void readEntitiesIntoMemCache() override;

    // ---- Hooks

    // One object per row, or null to skip it. Required of subclasses; the base warns and answers null.
    virtual ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet);
    // Child rows of an object a query returned, after its result set is closed. The base does nothing.
    virtual void readDependentsForEntity(const ZKPEntityPtr& entity);
    virtual std::string getDetailFields() const;
    virtual std::string getSummaryFields() const { return getDetailFields(); }
    // The subclass's column-position slots by name ("idIndex", "nameIndex", ...).
    using ColumnSlots = std::vector<std::pair<std::string_view, int*>>;
    virtual ColumnSlots columnSlots() { return {}; }

    // ---- Reads by id

    ZKPEntityList getEntitySummariesWithIds(const std::vector<std::string>& ids);
    ZKPEntityList getEntityDetailsWithIds(const std::vector<std::string>& ids);
    std::unordered_map<std::string, ZKPEntityPtr> getEntitySummaryMapWithIds(const std::vector<std::string>& ids);
    // One value per id, in order: property `valueProperty` of the objects of class `inClass` made from the
    // columns id and `field`, keyed by `keyProperty`; `defaultValue` where none (always, for an empty field).
    std::vector<base::Value> getEntityField(std::string_view field, const std::vector<std::string>& ids,
                                            const base::Value& defaultValue, const base::Class& inClass,
                                            const std::string& keyProperty, const std::string& valueProperty);

    // ---- Support

    std::vector<std::string> getFieldNamesForTable(std::string_view tableName);
    // Removes the object's internalId key, so that the next read after an upload comes from the database.
    void removeEntityFromMemCache(const base::Dictionary& v3Entity);
    void clearMemCache();
    static std::unordered_map<std::string, ZKPEntityPtr> getEntitiesMapFromArray(const ZKPEntityList& entities);
    // The calling thread's result set for the statement; the caller closes it.
    std::expected<sql::ResultSet, base::Error> executeQuery(std::string_view sql, std::vector<base::Value> args = {});
    // The named property of every object, joined with ",".
    static std::string getPropertyValuesList(const std::vector<std::shared_ptr<base::Object>>& objects,
                                             std::string_view propertyName);
    // The internalId values of the entities as the list of an IN condition: one placeholder per id and the
    // values to bind to them, never the ids inside the SQL text.
    struct IdList {
        std::string placeholders;
        std::vector<base::Value> values;
    };
    static IdList getCombinedInternalIdValues(const ZKPEntityList& entities);
    // The V3 dictionaries that carry an "Id", in order.
    static std::vector<base::Dictionary> entitiesWithIDsFromEntities(const std::vector<base::Dictionary>& entities);
    // "?, ?, ?": one placeholder per value.
    static std::string placeholders(std::size_t count);

    const ZKPQueryMetaData& queryMetaData() const { return queryMetaData_; }
    ZKPEntitiesMemCache& memCache() { return *memCache_; }

    static constexpr std::size_t kIdBatchSize = 200;

protected:
    // Stores `position` into the slot of that name; a name without a slot is skipped.
    void setupResultColumnIndices();

    ZKPQueryMetaData queryMetaData_;
    std::shared_ptr<ZKPEntitiesMemCache> memCache_ = std::make_shared<ZKPEntitiesMemCache>();

private:
    ZKPEntityResult getById(const std::optional<std::string>& entityId, bool details);
    ZKPEntityList internalGetEntitiesWithIds(const std::vector<std::string>& ids, bool readDetails,
                                             std::unordered_map<std::string, ZKPEntityPtr>* map);
    void warnNotImplemented(std::string_view operation) const;
};

// Base of the simple list accessors (terms, payment methods, tax rates, tax codes).
class ZKPListEntitiesDA : public ZKPDataAccessor {
public:
    // The active live rows ordered by name; none when there is no such row.
    ZKPOptionalEntityList getAllEntities();
};

#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/data_accessor/ZKPCacheColumns.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"
#include "data_provider/data_accessor/ZKPRowArguments.h"
#include "sql/ResultSet.h"
#include "utilities/ZKPObjectPair.h"

class ZKPEntitiesUpdateInfo;
class ZKPEntityBase;
class ZKPError;
class ZKPPreferencesDA;
class ZKPRtmProperty;

// "Not found" of a read by id.
inline constexpr std::int64_t kZKPErrorEntityNotFound = 500000;
// A batch write that failed.
inline constexpr std::int64_t kZKPErrorBatchWriteFailed = 5000;
// The per-company user default, after the realm offering hash and "-", set when a batch held an entity
// in a foreign currency while multi-currency is on.
inline constexpr std::string_view kZKPMultiCurrencyDetected = "multiCurrencyDetected";
// The base's live-row condition.
inline constexpr std::string_view kZKPLiveRowCondition = "(deleted IS NULL OR deleted!=1)";

// What an accessor knows of its table: the entity class, the table and its columns in read/write order. An
// accessor that declares its table's columns (`columns`, held by the accessor for the program's life) has its
// rows written from them, and fieldNames are their names.
class ZKPQueryMetaData : public base::Object {
public:
    std::string className() const override { return "ZKPQueryMetaData"; }

    const base::Class* entityClass = nullptr;
    std::optional<std::string> tableName;
    std::vector<std::string> propertyNames;
    std::vector<std::string> fieldNames;
    std::span<const ZKPCacheColumn> columns;
};

using ZKPEntityPtr = std::shared_ptr<ZKPEntityBase>;
using ZKPEntityList = std::vector<ZKPEntityPtr>;
// None is "no row" (a failed, cancelled or empty query), kept apart from an empty list.
using ZKPOptionalEntityList = std::optional<ZKPEntityList>;
// A null object is "nil"; the error is "not found" (500000).
using ZKPEntityResult = std::expected<ZKPEntityPtr, std::shared_ptr<ZKPError>>;
// A batch of the V3 service: its entity dictionaries, as the parsed JSON holds them.
using ZKPV3Batch = std::vector<base::Value>;
// Called before the batch's entity at `i` is read in a loop over all of it: asks ahead for the next
// entity's nested containers and for the first lines of the one after (a batch is too large for the caches).
inline void prefetchAround(const ZKPV3Batch& entities, std::size_t i) {
    if (i + 1 < entities.size()) entities[i + 1].prefetchChildren();
    if (i + 2 < entities.size()) entities[i + 2].prefetch(768);
}
// The stored versions of a batch's entities: id to (syncToken text, lastUpdateTime date), nulls for NULL.
using ZKPReferenceMap = std::unordered_map<std::string, ZKPObjectPair>;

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
    // Writes a batch in one transaction (the caller's when it holds one); the latest update time among
    // the entities written or marked deleted (1 January 1970 when none), none on failure.
    virtual std::optional<base::Date> updateEntities(const ZKPV3Batch& entities,
                                                     std::optional<base::Date> oldUpdateTime,
                                                     std::uint64_t* numEntitiesUpdated,
                                                     ZKPEntitiesUpdateInfo* updateInfo, std::shared_ptr<ZKPError>* error) = 0;
};

// The base of every table accessor. A concrete accessor registers its class with
// base::ClassBuilder<Accessor, ZKPDataAccessor>::lazy under its name, fills the metadata in fillQueryMetaData,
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
    std::optional<base::Date> updateEntities(const ZKPV3Batch& entities, std::optional<base::Date> oldUpdateTime,
                                             std::uint64_t* numEntitiesUpdated, ZKPEntitiesUpdateInfo* updateInfo,
                                             std::shared_ptr<ZKPError>* error) override;

    // ---- V3 writes

    // Routes a batch to the accessor of its V3 type and answers the number of entities written. The new
    // high-water mark goes to `modifiedUpdateTimestamp` (none after a failure) and a failure to `error`.
    // Without an accessor: 0, and neither slot is touched.
    static std::uint64_t updateCacheWithV3Entities(const ZKPV3Batch& entities, const std::optional<std::string>& type,
                                                   std::optional<base::Date> lastUpdateTimestamp,
                                                   std::optional<base::Date>* modifiedUpdateTimestamp,
                                                   ZKPEntitiesUpdateInfo* updateInfo, std::shared_ptr<ZKPError>* error);

    // Hooks of the batch write, inside its transaction. The starting and ending hooks answer YES and the
    // contained-entities hook writes nothing in the base; the ending hook runs once on every path.
    virtual bool startingBulkUpdateForEntities(const ZKPV3Batch& entities);
    // Child rows of the whole (non-empty) batch, before any entity row.
    virtual bool updateContainedEntities(const ZKPV3Batch& entities);
    // The entity's row; the base warns and answers NO.
    // Writes the entity's row by the declared columns (nothing for a value that is no dictionary); an accessor
    // without declared columns writes its own.
    virtual bool updateOneEntity(const base::Value& entity);
    // Whether entityRow() makes the row that updateOneEntity writes: a batch write then makes its entities'
    // rows on other threads while it writes the contained entities. The base answers NO; an accessor that
    // writes an entity with this class's updateOneEntity may answer YES (the declared columns read the entity
    // alone).
    virtual bool makesRowsAhead() const { return false; }
    // The row updateOneEntity writes for the entity, made from the entity alone; the base makes that of the
    // declared columns.
    virtual ZKPRowArguments entityRow(const base::Dictionary& entity) const { return columnArguments(entity); }
    virtual bool endingBulkUpdateForEntities(const ZKPV3Batch& entities, bool status);

    // The stored versions of the batch's entities, by the application's data-change granularity: 3 all
    // fields, 2 key fields, else concise; the base answers the concise map for all three.
    ZKPReferenceMap entitiesAlreadyAvailable(const ZKPV3Batch& entities);
    virtual ZKPReferenceMap entitiesAlreadyAvailableWithAllFields(const ZKPV3Batch& entities);
    virtual ZKPReferenceMap entitiesAlreadyAvailableWithKeyFields(const ZKPV3Batch& entities);
    // (id, syncToken, lastUpdateTime) of the rows of the batch's ids, deleted rows included, in IN groups of
    // at most kVersionBatchSize bound ids.
    virtual ZKPReferenceMap entitiesAlreadyAvailableConcise(const ZKPV3Batch& entities);
    // `someVersionExists` is whether the map holds the entity's id; YES when its "SyncToken" and update
    // time equal the stored ones.
    virtual bool doWeHaveTheLatestVersionOfThisEntity(const base::Dictionary& entity,
                                                      const std::optional<base::Date>& lastUpdateTime,
                                                      const ZKPReferenceMap& referenceMap, bool& someVersionExists);
    // YES without a "CurrencyRef" "value" or without a known home currency; else the exact code match.
    static bool doesEntityUseHomeCurrency(const base::Dictionary& entity, ZKPPreferencesDA* prefsAccessor);
    // The same answer for a home currency read once (a batch write reads it once for all its entities).
    static bool usesHomeCurrency(const base::Dictionary& entity, const std::optional<std::string>& home);
    // What a later fetch's soft delete of each batch entity needs to know, read in groups of kVersionBatchSize ids
    // from the table (as isEntityMissingOrMarkedAsDeleted reads one): Skip where the row is missing or deleted,
    // Write where it is not. Ask where the entity does not take the soft delete, its "Id" is not text, its group
    // could not be read, or the id comes earlier in the batch (whose write may change the answer).
    enum class SoftDeletion : std::uint8_t { Ask, Skip, Write };
    std::vector<SoftDeletion> softDeletionsOf(const ZKPV3Batch& entities, const std::optional<std::string>& home);
    // The entity's "CurrencyRef" "value" text, if any.
    static const std::string* currencyCodeOf(const base::Dictionary& entity);
    // Whether a batch's dictionary stands for an entity deleted on the service ("status" "Deleted").
    static bool isDeletionStub(const base::Dictionary& entity);
    // Soft delete of a V3 dictionary's "Id" or a model object's internalId; no row is no error.
    virtual bool markEntityAsDeleted(const base::Value& entity);
    // The row's deleted flag (NULL and no row: NO).
    virtual bool isEntityMarkedAsDeleted(const std::string& entityId);
    // As isEntityMarkedAsDeleted, but YES when there is no row.
    virtual bool isEntityMissingOrMarkedAsDeleted(const std::string& entityId);
    // "INSERT OR REPLACE INTO <table> (<fields>) VALUES (?,…)", built once.
    const std::string& getUpdateSQL() const { return dataUpdateSQL_; }

    // ---- Synchronisation marks (dataupdateinfo_table_v3)

    // 1 January 1970 for no name, no table, no row or a NULL time.
    static base::Date getLastUpdateTimeForData(const std::optional<std::string>& type);
    // YES without writing when the table does not exist.
    static bool setLastUpdateTimeForData(const std::optional<base::Date>& lastUpdateTime,
                                         const std::optional<std::string>& type,
                                         const std::optional<base::Date>& lastFetchTime);
    bool setLastUpdateTime(const std::optional<base::Date>& lastUpdateTime,
                           const std::optional<base::Date>& lastFetchTime);
    static bool hasDataBeenFetched(const std::optional<std::string>& type);
    static bool hasAnyEntityBeenFetched();
    // The local property "zkp.data.lastSyncCompletionTimestamp".
    static std::optional<base::Date> getLastSyncCompletionTimestamp();
    static bool setLastSyncCompletionTimestamp(base::Date timestamp);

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
    // The subclass's column-position slots of its declared columns, in the columns' order; a null for a
    // column it does not read by position.
    virtual std::vector<int*> declaredColumnSlots() { return {}; }

    // ---- Reads by id

    ZKPEntityList getEntitySummariesWithIds(const std::vector<std::string>& ids);
    virtual ZKPEntityList getEntityDetailsWithIds(const std::vector<std::string>& ids);
    std::unordered_map<std::string, ZKPEntityPtr> getEntitySummaryMapWithIds(const std::vector<std::string>& ids);
    // One value per id, in order: property `valueProperty` of the objects of class `inClass` made from the
    // columns id and `field`, keyed by `keyProperty`; `defaultValue` where none (always, for an empty field).
    std::vector<base::Value> getEntityField(std::string_view field, const std::vector<std::string>& ids,
                                            const base::Value& defaultValue, const base::Class& inClass,
                                            const std::string& keyProperty, const std::string& valueProperty);

    // ---- Support

    std::vector<std::string> getFieldNamesForTable(std::string_view tableName);
    // The generic row copier: column i of the row into the i-th of the properties named by the metadata's
    // propertyNames: booleans and chars by the boolean reader, the integer kinds by their readers, doubles,
    // and dates, decimals and texts (or their subclasses); every other kind is left as it is.
    void setPropertiesOnObject(base::Object& object, const sql::ResultSet& resultSet) const;
    // The descriptors of the entity class's properties named in propertyNames, in that order.
    const std::vector<std::shared_ptr<ZKPRtmProperty>>& properties() const { return properties_; }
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
    // Deletes the rows of `table` that belong to the batch's transactions ("Id") of type `txnType`, by its
    // `idColumn` and `typeColumn`, in uncached statements of at most `groupSize` ids; NO at the first failure.
    static bool deleteRowsOfTransactions(const ZKPV3Batch& entities, const std::string& txnType,
                                         std::string_view table, std::string_view idColumn,
                                         std::string_view typeColumn, std::size_t groupSize);

    const ZKPQueryMetaData& queryMetaData() const { return queryMetaData_; }
    ZKPEntitiesMemCache& memCache() { return *memCache_; }

    static constexpr std::size_t kIdBatchSize = 200;
    static constexpr std::size_t kVersionBatchSize = 100;

private:
    // Runs `prefix` + one placeholder per id + ")" over the ids in groups of kVersionBatchSize, and hands `read`
    // each group's range of `ids` and its rows; a group whose query fails is left out.
    static void readInIdGroups(const std::string& prefix, std::vector<base::Value> ids,
                               const std::function<void(std::size_t, std::size_t, sql::ResultSet&)>& read);
    // The entities of a query's rows; `fixedText` keeps the statement of an IN text cached.
    ZKPOptionalEntityList readEntities(std::string_view sql, std::vector<base::Value> args, bool fixedText);

protected:
    // Stores `position` into the slot of that name; a name without a slot is skipped.
    void setupResultColumnIndices();

    ZKPQueryMetaData queryMetaData_;
    std::vector<std::shared_ptr<ZKPRtmProperty>> properties_;
    std::shared_ptr<ZKPEntitiesMemCache> memCache_ = std::make_shared<ZKPEntitiesMemCache>();

    // The entities of a read that are T's, in order; empty when the read failed.
    template <class T>
    static std::vector<std::shared_ptr<T>> entitiesOfClass(const ZKPOptionalEntityList& found) {
        std::vector<std::shared_ptr<T>> out;
        if (!found) return out;
        out.reserve(found->size());
        for (const auto& entity : *found)
            if (auto t = std::dynamic_pointer_cast<T>(entity)) out.push_back(std::move(t));
        return out;
    }
    // The summary `da` reads for the held object's id, as T; null for none, no accessor or an id without a row.
    template <class T>
    static std::shared_ptr<T> summaryOfHeld(ZKPDataAccessorProtocol* da, const std::shared_ptr<T>& held) {
        if (!held || !da) return nullptr;
        auto found = da->getSummaryById(held->internalId());
        return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
    }

    // The row's values (one per field, in field order) as the table stores them: each value of an amount
    // column (NUMERIC affinity in the table's schema) becomes its exact decimal (see amountValue). False, with
    // a logged error, when one is no decimal number: the row must not be written.
    // A row whose amounts are exact already passes at once. `report` false: a refused amount is not logged
    // (for a row made ahead of its write, which is refused, and reported, when it is written).
    bool exactAmounts(std::vector<base::Value>& values) const;
    bool exactAmounts(ZKPRowArguments& row, bool report = true) const;
    // exactAmounts, then getUpdateSQL() with the values; nothing is written when an amount is refused.
    bool updateRow(std::vector<base::Value> values);
    bool updateRow(ZKPRowArguments& row);
    // A value as an amount column holds it: null, integers and decimals as they are; a text or a double as
    // the decimal it is; the decimal that is not a number (which the connection refuses to bind) for any
    // other value, a text that is no decimal number ("NaN", "Infinity") or has more than 38 digits.
    static base::Value amountValue(base::Value value);

    // The dictionary's value at `key` as a statement binds it: null when missing.
    static base::Value bindValue(const base::Dictionary& entity, std::string_view key);
    // The entity's "Id" where it is held, to bind by address; null (binds NULL) without one.
    static const base::Value* idOf(const base::Value& entity);
    // The value under "value" of the dictionary at `key` (a reference), as bindValue answers it.
    static base::Value bindRefValue(const base::Dictionary& entity, std::string_view key);
    // "MetaData" then `key`, parsed as an RFC 3339 date-time; null when missing or not a date-time.
    static base::Value metaDataTime(const base::Dictionary& entity, std::string_view key);
    // The column's value of the entity, as a statement binds it.
    static base::Value columnValue(const ZKPCacheColumn& column, const base::Dictionary& entity,
                                   const base::Dictionary& calculated);
    // The entity's row by the declared columns: one value per column, in their order.
    std::vector<base::Value> columnRow(const base::Dictionary& entity) const;
    // The same as arguments: the values of Key and Ref columns where they are in the entity.
    ZKPRowArguments columnArguments(const base::Dictionary& entity) const;
    // The value bindRefValue copies, where it is; null when missing.
    static const base::Value* refValue(const base::Dictionary& entity, std::string_view key);
    // The identity columns (ZKPCacheColumns::identity) read back by name: creation and update times and the
    // sync token into the entity.
    static void readIdentity(const sql::ResultSet& resultSet, ZKPEntityBase& entity);
    // The row's entity: the memory cache's one for the row's id, else a new T with the id and identity read,
    // filled by `read` from the other columns, then cached. Null for a row without an id.
    template <class T, class Read>
    ZKPEntityPtr cachedOrRead(const sql::ResultSet& resultSet, Read read) {
        auto id = resultSet.stringForColumn("id");
        if (!id) return nullptr;
        if (auto cached = memCache().getEntity(id)) return cached;
        auto entity = std::make_shared<T>();
        entity->setInternalId(id);
        readIdentity(resultSet, *entity);
        read(*entity);
        memCache().addEntity(entity);
        return entity;
    }
    // The values the Calculated columns of the table read; the base has none.
    virtual base::Dictionary calculatedValues(const base::Dictionary& entity) const;
    // Which fields are amount columns, read from the table's schema at the first call (on a thread with a
    // connection of its own: rows made ahead on other threads find them read).
    const std::vector<bool>& amountFields() const;

private:
    // Logs that the amount at `field` of the row (by field, a vector or arguments) is refused.
    template <class Row>
    void logRefusedAmount(const Row& row, std::size_t field) const;
    std::optional<base::Date> writeBatch(const ZKPV3Batch& entities, const std::optional<base::Date>& oldUpdateTime,
                                         std::uint64_t& count, ZKPEntitiesUpdateInfo* updateInfo, bool& endingCalled);
    ZKPEntityResult getById(const std::optional<std::string>& entityId, bool details);
    ZKPEntityList internalGetEntitiesWithIds(const std::vector<std::string>& ids, bool readDetails,
                                             std::unordered_map<std::string, ZKPEntityPtr>* map);
    void warnNotImplemented(std::string_view operation) const;

    std::string dataUpdateSQL_;
    std::string entityMarkedAsDeletedSQL_;
    std::string markDeletedSQL_;
    bool columnsReadCalculated_ = false;
    mutable std::atomic<bool> amountFieldsRead_ = false;
    mutable std::vector<bool> amountFields_;
};

// Base of the simple list accessors (terms, payment methods, tax rates, tax codes).
class ZKPListEntitiesDA : public ZKPDataAccessor {
public:
    // The active live rows ordered by name; none when there is no such row.
    ZKPOptionalEntityList getAllEntities();
};

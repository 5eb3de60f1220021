/*
 * Reads, writes and deletes attachments in attachable_table_v3 and joins them to entities through
 * the link table. The public readers differ only in entity, type, categories and limit: each gets
 * a Statement from one of three builders, may append a limit, and runs it through read. In a
 * Statement the SQL text and the argument list grow together, so every piece of text with a
 * placeholder must add its value at the same moment. Writes tell a whole record from a mere
 * refresh of temporary links. The links themselves are left to associationDA_, which
 * fillQueryMetaData sets and which the other methods test before use.
 */
#include "data_provider/data_accessor/ZKPAttachableDA.h"

#include <algorithm>
#include <unordered_map>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAttachableAssociationDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/attachables/ZKPAttachable.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kTable = "attachable_table_v3";
constexpr std::string_view kLinkTable = "attachable_association_table_v3";
// The leading space lets it be appended directly to a finished condition.
constexpr std::string_view kNewestFirst = " ORDER BY lastUpdateTime DESC";

// Gives null both for a missing key and for a value that is not text.
const std::string* textAt(const base::Dictionary& entity, std::string_view key) {
    const auto* value = entity.find(key);
    return value ? value->asString() : nullptr;
}

bool nonEmptyText(const base::Dictionary& entity, std::string_view key) {
    const auto* text = textAt(entity, key);
    return text && !text->empty();
}

// A coordinate as stored: 10000 when missing or empty, 1000 for "INVALID", else its number.
base::Value coordinate(const base::Dictionary& entity, std::string_view key) {
    const auto* value = entity.find(key);
    // Numeric values are stored unchanged. Text is converted by ZKPGeoLocation, and a missing key
    // or a value of another kind goes there as no string at all.
    if (value && (value->isInteger() || value->isDouble())) return *value;
    const auto* text = value ? value->asString() : nullptr;
    return ZKPGeoLocation::geoCoordinateValueFromString(text ? std::optional<std::string>(*text) : std::nullopt);
}

// Keeps "no result" apart from an empty list and drops rows of another class.
ZKPAttachableDA::OptionalAttachables attachablesOf(const ZKPOptionalEntityList& rows) {
    if (!rows) return std::nullopt;
    ZKPAttachableDA::AttachableList list;
    for (const auto& row : *rows) {
        if (auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(row)) list.push_back(std::move(attachable));
    }
    return list;
}

// An empty category means no filter, not a search for attachments with an empty category.
ZKPAttachableDA::Categories categoryOf(const std::string& category) {
    return category.empty() ? ZKPAttachableDA::Categories{} : ZKPAttachableDA::Categories{category};
}

// LIMIT is the last clause, so its value must be the last argument. Call this after all conditions
// are added; prefix can carry an ORDER BY that the statement still lacks.
void appendLimit(ZKPAttachableDA::Statement& statement, std::string_view prefix, std::int64_t count) {
    statement.sql += std::string(prefix) + " LIMIT ?";
    statement.args.emplace_back(count);
}

}  // namespace

// ---- Metadata and rows

void ZKPAttachableDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPAttachable::runtimeClass;
    metaData.tableName = std::string(kTable);
    // updateOneEntity binds its 17 values in exactly this order, from id to tag. A column added or
    // moved here needs the same change there.
    metaData.fieldNames = {"id",
                           "createTime",
                           "lastUpdateTime",
                           "syncToken",
                           "note",
                           "fileName",
                           "fileAccessUri",
                           "tempDownloadUri",
                           "thumbnailFileAccessUri",
                           "thumbnailTempDownloadUri",
                           "size",
                           "contentType",
                           "category",
                           "latitude",
                           "longitude",
                           "placeName",
                           "tag"};
    // Links cannot be read or written until this has run, since associationDA_ is empty before.
    associationDA_ = accessor<ZKPAttachableAssociationDA>();
}

// Reads columns by name and not by position, so it also serves the contact photo query, whose rows
// carry extra columns in front.
ZKPAttachableDA::AttachablePtr ZKPAttachableDA::attachableSummaryFromResultSet(const sql::ResultSet& rs) {
    auto attachable = std::make_shared<ZKPAttachable>();
    attachable->setInternalId(rs.stringForColumn("id"));
    attachable->setCreateTime(timeStampForColumn(rs, "createTime"));
    attachable->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    attachable->setSyncToken(rs.stringForColumn("syncToken"));
    attachable->setNote(rs.stringForColumn("note"));
    attachable->setFileName(rs.stringForColumn("fileName"));
    attachable->setFileAccessUri(rs.stringForColumn("fileAccessUri"));
    attachable->setTempDownloadUri(rs.stringForColumn("tempDownloadUri"));
    attachable->setThumbnailFileAccessUri(rs.stringForColumn("thumbnailFileAccessUri"));
    attachable->setThumbnailTempDownloadUri(rs.stringForColumn("thumbnailTempDownloadUri"));
    const int size = rs.columnIndexForName("size");
    // The size is set only when the column is present and not NULL, so an unknown size is not
    // taken for 0.
    if (size >= 0 && !rs.columnIsNull(size)) attachable->setSize(rs.intForColumnIndex(size));
    attachable->setContentType(rs.stringForColumn("contentType"));
    attachable->setCategory(rs.stringForColumn("category"));
    const double latitude = rs.doubleForColumn("latitude");
    const double longitude = rs.doubleForColumn("longitude");
    // No location is attached when either coordinate is undetermined, so callers can test for a
    // location instead of comparing special values.
    if (latitude != ZKPGeoLocation::kUndeterminedCoordinate && longitude != ZKPGeoLocation::kUndeterminedCoordinate &&
        latitude != ZKPGeoLocation::kInvalidCoordinate) {
        attachable->setGeoLocation(std::make_shared<ZKPGeoLocation>(latitude, longitude));
    }
    attachable->setPlaceName(rs.stringForColumn("placeName"));
    attachable->setTag(rs.stringForColumn("tag"));
    return attachable;
}

ZKPEntityPtr ZKPAttachableDA::entityFromResult(const sql::ResultSet& rs) { return attachableSummaryFromResultSet(rs); }

// Runs one link query per attachment. Where many are read at once, readAssociationsForAttachables
// does the same in groups.
void ZKPAttachableDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(entity);
    if (!attachable || !associationDA_) return;
    attachable->setAssociations(associationDA_->associationsForAttachable(*attachable));
}

// ---- Writes

bool ZKPAttachableDA::updateContainedEntities(const ZKPV3Batch& entities) {
    if (entities.empty()) return true;
    // The links are part of the attachment records, so the same batch goes on to the link
    // accessor. Without that accessor a non-empty batch counts as failed.
    return associationDA_ && associationDA_->updateWithEntities(entities);
}

// Tells a refresh of temporary links from a whole record by what is absent: {Id, TempDownloadUri}
// is a refresh, while a record with a "SyncToken" or a "status" is not. A key holding JSON null
// counts as absent.
bool ZKPAttachableDA::isJSONUpdateForTemporaryURIs(const base::Value& entity) {
    const auto* fields = entity.asDictionary();
    if (!fields) return false;
    auto present = [&](std::string_view key) {
        const auto* value = fields->find(key);
        return value && !value->isNull();
    };
    return !present("SyncToken") && !present("status");
}

// Judges the batch by its first entry, so a batch should not mix refreshes and whole records.
bool ZKPAttachableDA::areEntitiesUpdatesForTemporaryURIs(const ZKPV3Batch& entities) {
    return !entities.empty() && isJSONUpdateForTemporaryURIs(entities.front());
}

// Takes one of two routes. A link refresh changes just the temporary link columns of an existing
// row, while a whole record writes all columns.
bool ZKPAttachableDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    auto manager = ZKPDBManager::sharedInstance();
    // Done for both kinds of record and before any write, so the clock difference is updated even
    // if the database update fails.
    if (nonEmptyText(*e, "TempDownloadUri"))
        ZKPAttachable::setClockDeltaWithTemporaryDownloadUri(*textAt(*e, "TempDownloadUri"));
    const base::Value id = bindValue(*e, "Id");
    std::string sql;
    bool written = false;
    if (isJSONUpdateForTemporaryURIs(entity)) {
        // A refresh without a new link leaves the stored tempDownloadUri as it is.
        if (nonEmptyText(*e, "TempDownloadUri")) {
            const std::string temp = base::format("UPDATE %@ SET tempDownloadUri=? WHERE id=?", std::string(kTable));
            // A failure here is logged and the thumbnail update still runs; the answer of the
            // method comes from that second update.
            if (!manager->executeUncachedSQLUpdate(temp, {bindValue(*e, "TempDownloadUri"), id})) {
                ZKP_LOG_ERROR(base::format("Unable to update DB with sql query: %@", temp));
            }
        }
        // Without a thumbnail link of its own, the attachment uses the link of the full file as
        // its thumbnail link.
        const base::Value thumbnail = nonEmptyText(*e, "ThumbnailTempDownloadUri") ? bindValue(*e, "ThumbnailTempDownloadUri")
                                                                                  : bindValue(*e, "TempDownloadUri");
        sql = base::format("UPDATE %@ SET thumbnailTempDownloadUri=? WHERE id=?", std::string(kTable));
        written = manager->executeUncachedSQLUpdate(sql, {thumbnail, id});
    } else {
        base::Value category = bindValue(*e, "Category");
        // A missing category is stored as the blank category. A NULL would not match any "category
        // IN (...)" condition, and the attachment would be absent from feed reads.
        if (category.isNull()) category = base::Value(std::string(kAttachableCategoryBlank));
        sql = getUpdateSQL();
        // The values follow the field names of fillQueryMetaData one by one; "Lat" and "Long" go
        // through coordinate first.
        written = manager->executeSQLUpdateWithArgs(
            sql, {id, metaDataTime(*e, "CreateTime"), metaDataTime(*e, "LastUpdatedTime"), bindValue(*e, "SyncToken"),
                  bindValue(*e, "Note"), bindValue(*e, "FileName"), bindValue(*e, "FileAccessUri"),
                  bindValue(*e, "TempDownloadUri"), bindValue(*e, "ThumbnailFileAccessUri"),
                  bindValue(*e, "ThumbnailTempDownloadUri"), bindValue(*e, "Size"), bindValue(*e, "ContentType"),
                  std::move(category), coordinate(*e, "Lat"), coordinate(*e, "Long"), bindValue(*e, "PlaceName"),
                  bindValue(*e, "Tag")});
        // A first version whose file was uploaded from here: its images move to the keys of its id.
        const auto* token = textAt(*e, "SyncToken");
        // Runs only after the row is written. The SyncToken "0" marks the first version; a record
        // with token "1", without a file name or without a text id skips this step.
        if (written && token && *token == "0" && nonEmptyText(*e, "FileName") && id.asString()) {
            ZKPAttachable::recacheFileDataForId(*id.asString(), bindValue(*e, "Size").integerValue(),
                                                *textAt(*e, "FileName"));
        }
    }
    if (written) return true;
    // sql holds the statement of whichever route was taken, so the log names the one that failed.
    ZKP_LOG_ERROR(base::format("Unable to update DB with sql query: %@", sql));
    return false;
}

// Rows are really removed and no flag is kept, so an id without a row counts as deleted. A row
// whose id is NULL or empty counts the same.
bool ZKPAttachableDA::isEntityMarkedAsDeleted(const std::string& entityId) {
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT id FROM %@ WHERE id=?", std::string(kTable)), {base::Value(entityId)});
    if (!rs) return false;  // unknown: the delete runs and reports its own failure
    std::optional<std::string> found;
    if (rs->next()) found = rs->stringForColumnIndex(0);
    rs->close();
    return !found || found->empty();
}

// Missing and deleted cannot be told apart in this table, so both questions have one answer.
bool ZKPAttachableDA::isEntityMissingOrMarkedAsDeleted(const std::string& entityId) {
    return isEntityMarkedAsDeleted(entityId);
}

// With no deleted flag to set, marking removes the row and its links at once.
bool ZKPAttachableDA::markEntityAsDeleted(const base::Value& entity) { return deleteOneEntity(entity); }

bool ZKPAttachableDA::deleteOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;
    const base::Value id = bindValue(*e, "Id");
    // The links go first, while the entity is at hand. If that fails, the failure is logged and
    // the attachment itself is still deleted; the answer reports the second delete alone.
    if (!associationDA_ || !associationDA_->deleteAssociationsForAttachables({entity})) {
        ZKP_LOG_ERROR(base::format("Unable to delete attachable associations for entity from table '%@' with ID %@",
                                   std::string(kTable), id));
    }
    return ZKPDBManager::sharedInstance()->executeUncachedSQLUpdate(
        base::format("DELETE FROM %@ WHERE id IN (?)", std::string(kTable)), {id});
}

// Passes through the V3 dictionary so that the id is found under "Id", as in a record from a
// batch.
bool ZKPAttachableDA::deleteOneAttachable(const ZKPAttachable& attachable) {
    return deleteOneEntity(base::Value(attachable.toV3Dictionary()));
}

// ---- Statements

const ZKPAttachableDA::Categories& ZKPAttachableDA::feedCategories() {
    // Includes the blank category, so attachments stored without one appear in the feed. Contact
    // photos are not listed and stay out of it.
    static const Categories categories{std::string(kAttachableCategoryImage),    std::string(kAttachableCategoryReceipt),
                                       std::string(kAttachableCategoryDocument), std::string(kAttachableCategorySound),
                                       std::string(kAttachableCategoryOther),    std::string(kAttachableCategoryBlank)};
    return categories;
}

// Returns the placeholders and their values in matching order. The caller must put the text into
// its SQL and append the values at the same point.
ZKPAttachableDA::CategoryList ZKPAttachableDA::getSQLListofCategories(const Categories& categories) {
    CategoryList list;
    list.placeholders = placeholders(categories.size());
    for (const auto& category : categories) list.values.emplace_back(category);
    return list;
}

ZKPAttachableDA::CategoryList ZKPAttachableDA::getSQLClauseForFeedCategories() {
    return getSQLListofCategories(feedCategories());
}

namespace {

// With the join, an attachment gives one row per matching link, so it can appear more than once.
// The bare "id" in the join is clear because the link table has no column of that name.
std::string selectAttachables(const ZKPQueryMetaData& metaData, bool joined) {
    std::string fields;
    for (const auto& name : metaData.fieldNames) fields += (fields.empty() ? "" : ",") + name;
    std::string sql = base::format("SELECT %@ FROM %@", fields, std::string(kTable));
    if (joined) sql += base::format(" JOIN %@ ON id=attachableId", std::string(kLinkTable));
    return sql;
}

// " AND category IN (?, …)" (or without "AND" when first), and its values.
void addCategories(ZKPAttachableDA::Statement& statement, const ZKPAttachableDA::Categories& categories, bool first) {
    // No categories means no condition at all, since an empty "IN ()" would not be a useful
    // filter. The parameter first is true directly after "WHERE", where a leading "AND" would
    // break the statement.
    if (categories.empty()) return;
    auto list = ZKPAttachableDA::getSQLListofCategories(categories);
    statement.sql += std::string(first ? " " : " AND ") + "category IN (" + list.placeholders + ")";
    for (auto& value : list.values) statement.args.push_back(std::move(value));
}

// Selects attachments without any link. Without categories the text reads "WHERE NOT EXISTS
// (...)"; with two it reads "WHERE category IN (?, ?) AND NOT EXISTS (...)". NOT EXISTS avoids the
// join, which would return only linked attachments.
ZKPAttachableDA::Statement unassigned(const ZKPQueryMetaData& metaData, const ZKPAttachableDA::Categories& categories) {
    ZKPAttachableDA::Statement statement{selectAttachables(metaData, false) + " WHERE", {}};
    addCategories(statement, categories, true);
    statement.sql += std::string(categories.empty() ? " " : " AND ") +
                     base::format("NOT EXISTS (SELECT 1 FROM %@ WHERE attachableId=%@.id)", std::string(kLinkTable),
                                  std::string(kTable));
    return statement;
}

}  // namespace

// Builds the statement for one entity, for a customer with its jobs, or, when entity is null, for
// attachments not linked to anything. The result is sorted newest first, so a limit can be
// appended directly.
ZKPAttachableDA::Statement ZKPAttachableDA::sqlToRetrieveAttachablesForEntity(const ZKPEntityPtr& entity,
                                                                             const Categories& categories,
                                                                             bool includeSubs) {
    Statement statement;
    if (!entity) {
        statement = unassigned(queryMetaData_, categories);
    } else {
        std::vector<base::Value> ids;
        if (includeSubs) {
            // includeSubs has an effect for customers alone; for another entity the cast gives
            // null and the single-id form is used.
            auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity);
            auto customers = ZKPCustomerDataAccessor::accessor();
            if (customer && customers) {
                const auto family = customers->getAllJobsForCustomer(customer);
                // A family of one is just the customer, so ids stays empty and the plain
                // "linkedEntityId=?" form below serves.
                if (family.size() >= 2) {
                    for (const auto& member : family) {
                        const auto& id = member->externalId();
                        ids.push_back(id ? base::Value(*id) : base::Value());
                    }
                }
            }
        }
        statement.sql = selectAttachables(queryMetaData_, true);
        if (ids.empty()) {
            const auto& id = entity->externalId();
            statement.sql += " WHERE linkedEntityId=?";
            statement.args.push_back(id ? base::Value(*id) : base::Value());
        } else {
            statement.sql += " WHERE linkedEntityId IN (" + placeholders(ids.size()) + ")";
            // The ids are the first placeholders in the text, so they become the start of the
            // list. For a family of three and two categories the arguments are three ids, the
            // type, then two categories: six in all.
            statement.args = std::move(ids);
        }
        statement.sql += " AND linkedEntityType=?";
        // Added after the ids and before the categories, as in the text.
        statement.args.emplace_back(entity->v3EntityType());
        addCategories(statement, categories, false);
    }
    statement.sql += kNewestFirst;
    return statement;
}

// Unlike the other two builders this one adds no ORDER BY, so a caller that wants the newest first
// has to add it. An empty type selects attachments without links.
ZKPAttachableDA::Statement ZKPAttachableDA::sqlToRetrieveAttachablesForV3EntityType(const std::string& type,
                                                                                   const Categories& categories) {
    if (type.empty()) return unassigned(queryMetaData_, categories);
    Statement statement{selectAttachables(queryMetaData_, true) + " WHERE linkedEntityType=?", {base::Value(type)}};
    addCategories(statement, categories, false);
    return statement;
}

ZKPAttachableDA::Statement ZKPAttachableDA::sqlToRetrieveAllAttachablesWithCategories(const Categories& categories) {
    Statement statement{selectAttachables(queryMetaData_, false), {}};
    // WHERE is written only if a condition follows; addCategories then leaves out its "AND".
    if (!categories.empty()) statement.sql += " WHERE";
    addCategories(statement, categories, true);
    statement.sql += kNewestFirst;
    return statement;
}

// ---- Reads

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::read(Statement statement) {
    return attachablesOf(getEntitiesWithSQL(statement.sql, std::move(statement.args)));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntity(const ZKPEntityPtr& entity) {
    // The empty category list means attachments of every category.
    return read(sqlToRetrieveAttachablesForEntity(entity, {}, false));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategory(const ZKPEntityPtr& entity,
                                                                                       const std::string& category) {
    return read(sqlToRetrieveAttachablesForEntity(entity, categoryOf(category), false));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategories(const ZKPEntityPtr& entity,
                                                                                         const Categories& categories) {
    return read(sqlToRetrieveAttachablesForEntity(entity, categories, false));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategoriesLimitedTo(
    const ZKPEntityPtr& entity, const Categories& categories, std::int64_t count) {
    return attachablesForEntityWithCategoriesIncludeSubsLimitedTo(entity, categories, false, count);
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategoryIncludeSubs(
    const ZKPEntityPtr& entity, const std::string& category, bool includeSubs) {
    return read(sqlToRetrieveAttachablesForEntity(entity, categoryOf(category), includeSubs));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategoriesIncludeSubs(
    const ZKPEntityPtr& entity, const Categories& categories, bool includeSubs) {
    return read(sqlToRetrieveAttachablesForEntity(entity, categories, includeSubs));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForEntityWithCategoriesIncludeSubsLimitedTo(
    const ZKPEntityPtr& entity, const Categories& categories, bool includeSubs, std::int64_t count) {
    auto statement = sqlToRetrieveAttachablesForEntity(entity, categories, includeSubs);
    // The statement already ends in its ORDER BY, so no prefix is needed and LIMIT keeps the
    // newest rows.
    appendLimit(statement, "", count);
    return read(std::move(statement));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::feedAttachablesForEntity(const ZKPEntityPtr& entity) {
    return read(sqlToRetrieveAttachablesForEntity(entity, feedCategories(), false));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::feedAttachablesForEntityLimitedTo(const ZKPEntityPtr& entity,
                                                                                        std::int64_t count) {
    // Feed reads are ordinary category reads with the list of feedCategories.
    return attachablesForEntityWithCategoriesIncludeSubsLimitedTo(entity, feedCategories(), false, count);
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::feedAttachablesForEntityIncludeSubs(const ZKPEntityPtr& entity,
                                                                                          bool includeSubs) {
    return read(sqlToRetrieveAttachablesForEntity(entity, feedCategories(), includeSubs));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForV3EntityTypeWithCategory(const std::string& type,
                                                                                             const std::string& category) {
    return read(sqlToRetrieveAttachablesForV3EntityType(type, categoryOf(category)));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForV3EntityTypeWithCategories(
    const std::string& type, const Categories& categories) {
    return read(sqlToRetrieveAttachablesForV3EntityType(type, categories));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::attachablesForV3EntityTypeWithCategoriesLimitedTo(
    const std::string& type, const Categories& categories, std::int64_t count) {
    auto statement = sqlToRetrieveAttachablesForV3EntityType(type, categories);
    // The builder for types leaves the order open, so kNewestFirst goes in before LIMIT. Without
    // it the limit would keep an arbitrary choice of rows.
    appendLimit(statement, kNewestFirst, count);
    return read(std::move(statement));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::feedAttachablesForV3EntityType(const std::string& type) {
    // Without a limit the rows come in no set order, in contrast to the limited form.
    return attachablesForV3EntityTypeWithCategories(type, feedCategories());
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::feedAttachablesForV3EntityTypeLimitedTo(const std::string& type,
                                                                                              std::int64_t count) {
    return attachablesForV3EntityTypeWithCategoriesLimitedTo(type, feedCategories(), count);
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::allAttachables() {
    // An empty filter drops the WHERE clause, so linked and unlinked attachments are all read.
    return read(sqlToRetrieveAllAttachablesWithCategories({}));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::allAttachablesWithCategory(const std::string& category) {
    return read(sqlToRetrieveAllAttachablesWithCategories(categoryOf(category)));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::allAttachablesWithCategories(const Categories& categories) {
    return read(sqlToRetrieveAllAttachablesWithCategories(categories));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::allAttachablesWithCategoriesLimitedTo(const Categories& categories,
                                                                                            std::int64_t count) {
    auto statement = sqlToRetrieveAllAttachablesWithCategories(categories);
    appendLimit(statement, "", count);
    return read(std::move(statement));
}

ZKPAttachableDA::OptionalAttachables ZKPAttachableDA::allFeedAttachables() {
    return allAttachablesWithCategories(feedCategories());
}

ZKPAttachableDA::AttachablePtr ZKPAttachableDA::firstAttachableForEntity(const ZKPEntityPtr& entity,
                                                                         const std::string& category) {
    auto found = attachablesForEntityWithCategory(entity, category);
    // The first row is the most recently updated one, because the statement sorts newest first.
    return found && !found->empty() ? found->front() : nullptr;
}

ZKPAttachableDA::AttachablePtr ZKPAttachableDA::getAttachableDetailById(const std::optional<std::string>& attachableId) {
    auto found = getDetailById(attachableId);
    // The detail read can give no result, a null entity or one of another class; all three come
    // out as null.
    return found ? std::dynamic_pointer_cast<ZKPAttachable>(*found) : nullptr;
}

// Reads one column straight from the table without building an attachment. The column name becomes
// part of the SQL text, so callers pass fixed names. A failed query, a missing row and a NULL
// value all give none.
std::optional<std::string> ZKPAttachableDA::linkForId(const char* column, const std::string& attachableId) {
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT %@ FROM %@ WHERE id=?", std::string(column), std::string(kTable)),
        {base::Value(attachableId)});
    if (!rs) return std::nullopt;
    std::optional<std::string> link;
    if (rs->next()) link = rs->stringForColumnIndex(0);
    // Closed before returning, so that the query does not stay open after its one row is read.
    rs->close();
    return link;
}

std::optional<std::string> ZKPAttachableDA::getTempDownloadURIById(const std::string& attachableId) {
    return linkForId("tempDownloadUri", attachableId);
}

std::optional<std::string> ZKPAttachableDA::getThumbnailTempDownloadURIById(const std::string& attachableId) {
    return linkForId("thumbnailTempDownloadUri", attachableId);
}

// ---- Contact photos

void ZKPAttachableDA::readContactPhotoAttachablesForOneCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    if (!customer) return;
    // Without a photo this sets null, which clears one set earlier. The group read below only sets
    // photos it finds.
    customer->setContactPhotoAttachable(firstAttachableForEntity(customer, std::string(kAttachableCategoryContactPhoto)));
}

void ZKPAttachableDA::readContactPhotoAttachablesForCustomers(const CustomerList& customers) {
    if (customers.empty()) return;
    // A single customer needs no grouping, so the plain entity read is used.
    if (customers.size() == 1) {
        readContactPhotoAttachablesForOneCustomer(customers.front());
        return;
    }
    std::unordered_map<std::string, std::shared_ptr<ZKPCustomer>> byId;
    for (const auto& customer : customers) {
        // Null customers and those without an id cannot own a result and are left out. For a
        // repeated id the last object in the list receives the photo.
        if (customer && customer->internalId()) byId[*customer->internalId()] = customer;
    }
    // Picks the newest photo of each customer in one query. It relies on SQLite's rule that, with
    // a single MAX and a GROUP BY, the plain columns come from the row holding the maximum: of two
    // photos with times 100 and 200, the columns are those of the row with 200. Removing the MAX
    // column would leave the choice of row open.
    const std::string select = base::format(
        "SELECT MAX(%@.lastUpdateTime) AS helpsChooseMostRecentContactPhoto, linkedEntityId, %@.* FROM %@ JOIN %@ "
        "ON %@.id=attachableId WHERE linkedEntityType=? AND category=? AND linkedEntityId IN (",
        std::string(kTable), std::string(kTable), std::string(kTable), std::string(kLinkTable), std::string(kTable));
    auto manager = ZKPDBManager::sharedInstance();
    for (std::size_t from = 0; from < customers.size(); from += kContactPhotoGroupSize) {
        const std::size_t to = std::min(customers.size(), from + kContactPhotoGroupSize);
        // The type and the category come first in the text, so their values precede the ids of the
        // group.
        std::vector<base::Value> args{base::Value(std::string("Customer")),
                                      base::Value(std::string(kAttachableCategoryContactPhoto))};
        for (std::size_t i = from; i < to; ++i) {
            const auto id = customers[i] ? customers[i]->internalId() : std::nullopt;
            // A customer without an id still adds a NULL, which matches nothing but keeps the
            // number of arguments equal to placeholders(to - from).
            args.push_back(id ? base::Value(*id) : base::Value());
        }
        auto rs = manager->executeSQLQuery(select + placeholders(to - from) + ") GROUP BY linkedEntityId", std::move(args));
        // A failed group is skipped, and the customers of later groups still get their photos.
        if (!rs) continue;
        AttachableList photos;
        while (rs->next()) {
            auto photo = attachableSummaryFromResultSet(*rs);
            const auto owner = rs->stringForColumn("linkedEntityId");
            // The owner comes from the link column of the row, because the attachment object does
            // not hold it at this point.
            if (auto found = owner ? byId.find(*owner) : byId.end(); found != byId.end()) {
                found->second->setContactPhotoAttachable(photo);
            }
            photos.push_back(std::move(photo));
        }
        // The result set is closed before the link query starts on the same database.
        rs->close();
        // Reads the links of the whole group together. The photos are the same objects the
        // customers now hold, so the links reach them too.
        if (associationDA_) associationDA_->readAssociationsForAttachables(photos);
    }
}

namespace {
// Registers the accessor by name during static initialization, before it is first asked for by
// type.
const auto registration = [] {
    base::ClassBuilder<ZKPAttachableDA, ZKPDataAccessor>::lazy("ZKPAttachableDA", [](auto&) {});
    return true;
}();
}  // namespace

/*
 * Stores and reads the links between attachments and the entities they belong to, one row per
 * link. Reads select the four columns, and associationsOf narrows the rows to link objects; the
 * bulk read asks for many attachments at once and hands each link to its owner. A batch write
 * first deletes all links of the records it covers and then writes the new ones, so the order of
 * the two steps matters. Bulk reads and deletes work in groups of kGroupSize ids to bound the
 * placeholders in a statement.
 */
#include "data_provider/data_accessor/ZKPAttachableAssociationDA.h"

#include <algorithm>
#include <unordered_map>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/attachables/ZKPAttachableAssociation.h"

namespace {

// Gives the names as a SELECT list, with a comma before each one but the first.
std::string joinedFields(const ZKPQueryMetaData& metaData) {
    std::string fields;
    for (const auto& name : metaData.fieldNames) fields += (fields.empty() ? "" : ",") + name;
    return fields;
}

// Keeps "no result" apart from an empty list, and drops rows that are not link objects.
std::optional<ZKPAttachableAssociationDA::AssociationList> associationsOf(const ZKPOptionalEntityList& rows) {
    if (!rows) return std::nullopt;
    ZKPAttachableAssociationDA::AssociationList links;
    for (const auto& row : *rows) {
        if (auto link = std::dynamic_pointer_cast<ZKPAttachableAssociation>(row)) links.push_back(std::move(link));
    }
    return links;
}

}  // namespace

void ZKPAttachableAssociationDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPAttachableAssociation::runtimeClass;
    metaData.tableName = "attachable_association_table_v3";
    // updateOneAttachableAssociation binds its four values in this order, so a change here needs
    // the same change there.
    metaData.fieldNames = {"attachableId", "linkedEntityId", "linkedEntityType", "includeOnSend"};
}

// Builds a new object for each row. The table has no key by which a link could be cached.
ZKPEntityPtr ZKPAttachableAssociationDA::entityFromResult(const sql::ResultSet& rs) {
    auto link = std::make_shared<ZKPAttachableAssociation>();
    link->setAttachableId(rs.stringForColumn("attachableId"));
    link->setLinkedEntityId(rs.stringForColumn("linkedEntityId"));
    link->setLinkedEntityType(rs.stringForColumn("linkedEntityType"));
    link->setIncludeOnSend(rs.boolForColumn("includeOnSend"));
    return link;
}

std::optional<ZKPAttachableAssociationDA::AssociationList> ZKPAttachableAssociationDA::associationsForAttachable(
    const ZKPAttachable& attachable) {
    const auto id = attachable.internalId();
    // An attachment without an id binds NULL, and since "= NULL" is not true for any row, nothing
    // matches.
    return associationsOf(getEntitiesWithSQL(
        base::format("SELECT %@ FROM %@ WHERE attachableId=?", joinedFields(queryMetaData_), queryMetaData_.tableName),
        {id ? base::Value(*id) : base::Value()}));
}

// Matches the id and the type together, because the id alone does not say which kind of entity a
// link points to.
std::optional<ZKPAttachableAssociationDA::AssociationList> ZKPAttachableAssociationDA::associationsForEntity(
    const ZKPEntityBase& entity) {
    const auto& id = entity.externalId();
    return associationsOf(getEntitiesWithSQL(
        base::format("SELECT %@ FROM %@ WHERE linkedEntityId=? AND linkedEntityType=?", joinedFields(queryMetaData_),
                     queryMetaData_.tableName),
        {id ? base::Value(*id) : base::Value(), base::Value(entity.v3EntityType())}));
}

void ZKPAttachableAssociationDA::readAssociationsForAttachables(const AttachableList& attachables) {
    std::unordered_map<std::string, std::shared_ptr<ZKPAttachable>> byId;
    std::vector<std::string> ids;
    for (const auto& attachable : attachables) {
        const auto id = attachable ? attachable->internalId() : std::nullopt;
        // Each id is queried once. If two objects share an id, the first one in the list receives
        // the links.
        if (id && byId.emplace(*id, attachable).second) ids.push_back(*id);
    }
    const std::string select =
        base::format("SELECT %@ FROM %@ WHERE attachableId IN (", joinedFields(queryMetaData_), queryMetaData_.tableName);
    // With 250 ids the groups are 0 to 99, 100 to 199 and 200 to 249, the last with 50
    // placeholders.
    for (std::size_t from = 0; from < ids.size(); from += kGroupSize) {
        const std::size_t to = std::min(ids.size(), from + kGroupSize);
        std::vector<base::Value> args(ids.begin() + static_cast<std::ptrdiff_t>(from),
                                      ids.begin() + static_cast<std::ptrdiff_t>(to));
        auto links = associationsOf(getEntitiesWithSQL(select + placeholders(to - from) + ")", std::move(args)));
        // A group without an answer is skipped and the remaining groups are still read.
        if (!links) continue;
        for (auto& link : *links) {
            auto owner = link->attachableId() ? byId.find(*link->attachableId()) : byId.end();
            if (owner == byId.end()) continue;
            // The list is taken out, extended and set back. Links are added to those already held,
            // so attachments should come in without associations.
            auto list = owner->second->associations().value_or(ZKPAttachable::Associations{});
            list.push_back(std::move(link));
            owner->second->setAssociations(std::move(list));
        }
    }
}

bool ZKPAttachableAssociationDA::updateWithEntities(const ZKPV3Batch& entities) {
    std::vector<base::Value> records;
    for (const auto& entity : entities) {
        const auto* fields = entity.asDictionary();
        // Records without a "SyncToken" are left out of both steps, so a partial record keeps its
        // stored links.
        if (fields && fields->find("SyncToken")) records.push_back(entity);
    }
    // The delete has to come first, or it would remove the new rows as well. If it fails nothing
    // is written, which avoids adding new links beside old ones.
    if (!deleteAssociationsForAttachables(records)) return false;
    bool all = true;
    for (const auto& record : records) {
        const auto& fields = *record.asDictionary();
        const auto* refs = fields.find("AttachableRef");
        // A whole record without "AttachableRef" ends up with no links, as its old ones are
        // already gone.
        if (!refs || !refs->asArray()) continue;
        const base::Value id = bindValue(fields, "Id");
        for (const auto& entry : *refs->asArray()) {
            // A failed entry does not stop the rest; it only turns the final answer to false.
            if (!updateOneAttachableAssociation(entry, id)) all = false;
        }
    }
    return all;
}

bool ZKPAttachableAssociationDA::updateOneAttachableAssociation(const base::Value& entry,
                                                                const base::Value& attachableId) {
    const auto* fields = entry.asDictionary();
    if (!fields) return true;
    const auto* ref = fields->find("EntityRef");
    const auto* refFields = ref ? ref->asDictionary() : nullptr;
    // An entry without "EntityRef" is still written, with NULL for the linked id and type.
    return ZKPDBManager::sharedInstance()->executeSQLUpdate(
        getUpdateSQL(), {attachableId, refFields ? bindValue(*refFields, "value") : base::Value(),
                         refFields ? bindValue(*refFields, "type") : base::Value(), bindValue(*fields, "IncludeOnSend")});
}

// An empty list runs no statement and counts as success.
bool ZKPAttachableAssociationDA::deleteAssociationsForAttachables(const std::vector<base::Value>& attachables) {
    const std::string prefix = base::format("DELETE FROM %@ WHERE attachableId IN (", queryMetaData_.tableName);
    auto manager = ZKPDBManager::sharedInstance();
    std::vector<const base::Value*> ids;
    for (std::size_t from = 0; from < attachables.size(); from += kGroupSize) {
        const std::size_t to = std::min(attachables.size(), from + kGroupSize);
        ids.clear();
        for (std::size_t i = from; i < to; ++i) ids.push_back(idOf(attachables[i]));
        const std::string sql = prefix + placeholders(ids.size()) + ")";
        // The flag is true for full groups, which share one SQL text. With 250 records it is true,
        // true and then false for the last 50.
        if (!manager->executeGroupSQLUpdate(sql, ids, to - from == kGroupSize)) return false;
    }
    return true;
}

namespace {
// Registers the accessor by name during static initialization, which lets the attachment accessor
// ask for it by type.
const auto registration = [] {
    base::ClassBuilder<ZKPAttachableAssociationDA, ZKPDataAccessor>::lazy("ZKPAttachableAssociationDA",
                                                                          [](auto&) {});
    return true;
}();
}  // namespace

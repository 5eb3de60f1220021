/*
 * Stores notes in note_table and reads back those attached to an entity, for a customer on request
 * together with those of its jobs. The column list in the metadata feeds the queries built in
 * getNotesForEntity, and entityFromResult reads a row by the same column names. Values are bound
 * in the order of the question marks, so a change to the SQL text has to be matched in the
 * argument list.
 */
#include "data_provider/data_accessor/ZKPNoteDA.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPJob.h"
#include "model/notes/ZKPNote.h"

namespace {

// A missing text or date becomes an empty value instead of being left out, so that the values
// after it keep their places.
base::Value valueOf(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }
base::Value valueOf(const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); }

// One branch of the notes query: the fields of the rows of `refs` and `type`.
std::string branch(const std::string& fields, std::size_t refs, bool excludeBaseNotes) {
    // A single id is compared with =, several go into an IN list; either way the ids are bound
    // before the type. NOT LIKE yields NULL for a row without a type, so excluding base notes
    // drops such rows as well.
    return base::format("SELECT %@ FROM note_table WHERE entityRefId%@ AND entityRefType=?%@ AND %@", fields,
                        refs == 1 ? std::string("=?") : " IN (" + ZKPDataAccessor::placeholders(refs) + ")",
                        std::string(excludeBaseNotes ? " AND type NOT LIKE 'base'" : ""),
                        std::string(kZKPLiveRowCondition));
}

}  // namespace

void ZKPNoteDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPNote::runtimeClass;
    metaData.tableName = "note_table";
    // getNotesForEntity selects just these columns, so a column that entityFromResult reads has to
    // be listed here.
    metaData.fieldNames = {"internalId",  "externalId",    "createTime", "lastUpdateTime", "syncToken",
                           "entityRefId", "entityRefType", "content",    "type"};
}

ZKPEntityPtr ZKPNoteDA::entityFromResult(const sql::ResultSet& rs) {
    auto note = std::make_shared<ZKPNote>();
    note->setInternalId(rs.stringForColumn("internalId"));
    // One id under both names: the later column wins.
    note->setExternalId(rs.stringForColumn("externalId"));
    note->setCreateTime(timeStampForColumn(rs, "createTime"));
    note->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    note->setSyncToken(rs.stringForColumn("syncToken"));
    // Carries only the id and type of the entity the note belongs to; the entity itself is not
    // loaded.
    note->setEntityRef(std::make_shared<ZKPEntity>(rs.stringForColumn("entityRefId"), rs.stringForColumn("entityRefType")));
    note->setContent(rs.stringForColumn("content"));
    note->setType(rs.stringForColumn("type"));
    return note;
}

bool ZKPNoteDA::updateOneEntity(const base::Value& entity) {
    auto note = entity.asObjectOf<ZKPNote>();
    if (!note) return false;
    // A note without an entity reference is written with empty values for the reference's id and
    // type. The nine values follow the order of fieldNames.
    const auto& ref = note->entityRef();
    return ZKPDBManager::sharedInstance()->executeSQLUpdate(
        kUpdateSQL, {valueOf(note->internalId()), valueOf(note->externalId()), valueOf(note->createTime()),
                     valueOf(note->lastUpdateTime()), valueOf(note->syncToken()),
                     valueOf(ref ? ref->id() : std::nullopt), valueOf(ref ? ref->type() : std::nullopt),
                     valueOf(note->content()), valueOf(note->type())});
}

std::optional<ZKPNoteDA::NoteList> ZKPNoteDA::getNotesForEntity(const ZKPEntityBase& entity, bool isOrderedByUpdateTime,
                                                                bool excludeBaseNotes) {
    return getNotesForEntity(entity, isOrderedByUpdateTime, excludeBaseNotes, false);
}

std::optional<ZKPNoteDA::NoteList> ZKPNoteDA::getNotesForEntity(const ZKPEntityBase& entity, bool isOrderedByUpdateTime,
                                                                bool excludeBaseNotes, bool withSubs) {
    std::string fields;
    for (const auto& name : queryMetaData_.fieldNames) fields += (fields.empty() ? "" : ",") + name;
    // Without the flag the query has no ORDER BY, so the order of the notes is not defined.
    const std::string order = isOrderedByUpdateTime ? "ORDER BY lastUpdateTime DESC" : "";
    std::vector<base::Value> jobIds;
    if (withSubs) {
        // Jobs are added only when the entity is a customer object; for another entity withSubs
        // changes nothing.
        const auto* customer = dynamic_cast<const ZKPCustomer*>(&entity);
        auto customers = ZKPCustomerDataAccessor::accessor();
        if (customer && customers) {
            // The list starts with the customer itself.
            const auto ids = customers->getAllJobIdsForCustomerById(customer->externalId());
            // A list of one id holds just the customer; jobIds then stays empty and one of the
            // plain queries below is used.
            if (ids.size() >= 2) {
                for (std::size_t i = 1; i < ids.size(); ++i) {
                    // The customer's own id is skipped because the first branch already covers it.
                    if (ids[i] != customer->externalId()) jobIds.emplace_back(ids[i]);
                }
            }
        }
    }
    std::string sql;
    // These two belong to the first branch and so come first. An entity without an external id
    // gives an empty value, which the comparison matches with no row.
    std::vector<base::Value> args{valueOf(entity.externalId()), base::Value(entity.entityType())};
    if (!jobIds.empty()) {
        // For a customer with jobs j1 and j2 the second branch takes two ids, and the values run:
        // customer id, its type, j1, j2, job type. The order stands outside the union so that it
        // sorts the notes of both branches together.
        sql = base::format("SELECT * FROM (%@ UNION ALL %@) %@", branch(fields, 1, excludeBaseNotes),
                           branch(fields, jobIds.size(), excludeBaseNotes), order);
        for (auto& id : jobIds) args.push_back(std::move(id));
        args.emplace_back(ZKPEntityBase::entityTypeOf<ZKPJob>());
    } else if (excludeBaseNotes) {
        sql = base::format(
            "SELECT %@             FROM %@             WHERE entityRefId=? AND entityRefType=? AND type NOT LIKE 'base' "
            "AND (deleted IS NULL OR deleted!=1)             %@",
            fields, queryMetaData_.tableName, order);
    } else {
        sql = base::format(
            "SELECT %@             FROM %@             WHERE entityRefId=? AND entityRefType=? AND (deleted IS NULL OR "
            "deleted!=1)             %@",
            fields, queryMetaData_.tableName, order);
    }
    auto rows = getEntitiesWithSQL(sql, std::move(args));
    // None is passed on as none, which keeps it apart from the empty list of an entity without
    // notes.
    if (!rows) return std::nullopt;
    NoteList notes;
    for (const auto& row : *rows) {
        if (auto note = std::dynamic_pointer_cast<ZKPNote>(row)) notes.push_back(std::move(note));
    }
    return notes;
}

namespace {
// Initialising this constant performs the registration under the class name.
const auto registration = [] {
    base::ClassBuilder<ZKPNoteDA, ZKPDataAccessor>::lazy("ZKPNoteDA", [](auto&) {});
    return true;
}();
}  // namespace

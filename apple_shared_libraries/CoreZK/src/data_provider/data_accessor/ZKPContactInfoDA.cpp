/*
 * Shared reading and writing of contact-detail rows, which belong to an owner through the pair of
 * entityId and entityType. Subclasses supply the table, the conversion of a row and the writing of
 * one detail; the methods here do the batching and the grouping by owner. Reads go through
 * contactFromResult, for one owner or for groups of owners whose list property is then set by
 * name. Writes replace: updateWithEntities first deletes the owners' rows and then calls
 * updateOneDetail for each detail present, so the delete has to come first.
 */
#include "data_provider/data_accessor/ZKPContactInfoDA.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPContactInfo.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The separator is added only once there is text before it: {"a", "b", "c"} with "," gives
// "a,b,c", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

}  // namespace

// The placeholders stand as entityId, then entityType; contactInfoForEntity binds its two values
// in that order.
std::string ZKPContactInfoDA::contactInfoSQLFor(const ZKPQueryMetaData& metaData) {
    return base::format("SELECT %@ FROM %@ WHERE entityId=? AND entityType=?", joined(metaData.fieldNames, ","),
                        metaData.tableName.value_or(""));
}

// Reached when a subclass does not override it. The null makes the two row loops skip the row, so
// the result is an empty read with a warning per row, not a crash.
std::shared_ptr<ZKPContactInfo> ZKPContactInfoDA::contactFromResult(const sql::ResultSet&) {
    ZKP_LOG_WARNING(base::format("Derived class %@ hasn't implemented the \u2018%@\u2019 method.", className(),
                                 std::string("entityFromResult:")));
    return nullptr;
}

std::optional<ZKPContactInfoDA::ContactList> ZKPContactInfoDA::contactInfoForEntity(const ZKPEntityBase& owner) {
    // Without a statement set by the subclass there is nothing to run, and the answer is the same
    // as for an owner without rows.
    if (contactInfoSQL_.empty()) return std::nullopt;
    const auto& id = owner.internalId();
    // An owner without an id binds null, and in SQL "entityId = NULL" matches no row, so it ends
    // with no details.
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(
        contactInfoSQL_, {id ? base::Value(*id) : base::Value(), base::Value(owner.v3EntityType())});
    if (!resultSet) return std::nullopt;
    ContactList rows;
    while (resultSet->next()) {
        if (auto row = contactFromResult(*resultSet)) rows.push_back(std::move(row));
    }
    resultSet->close();
    if (rows.empty()) return std::nullopt;
    return rows;
}

std::unordered_map<std::string, ZKPContactInfoDA::ContactList> ZKPContactInfoDA::prepareContactInfoMapForEntities(
    const OwnerList& owners) {
    std::unordered_map<std::string, ContactList> map;
    if (owners.empty() || !owners.front()) return map;
    std::vector<base::Value> args;
    args.reserve(owners.size() + 1);
    // The type of the first owner is used for the whole group, so owners of different types must
    // not be mixed in one call.
    args.emplace_back(owners.front()->v3EntityType());
    for (const auto& owner : owners) {
        const auto* id = owner ? &owner->internalId() : nullptr;
        // A null owner or id still takes a place, because the number of values has to equal the
        // number of placeholders: three owners need four values, the type and three ids. A null
        // inside IN matches no row.
        args.push_back(id && *id ? base::Value(**id) : base::Value());
    }
    // The type comes first here, the reverse of the single-owner statement, so the ids can follow
    // it as one run of values.
    const std::string sql =
        base::format("SELECT %@ FROM %@ WHERE entityType=? AND entityId IN (%@) ORDER BY entityId", getDetailFields(),
                     queryMetaData_.tableName.value_or(""), placeholders(owners.size()));
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(sql, std::move(args));
    if (!resultSet) return map;
    while (resultSet->next()) {
        auto ownerId = resultSet->stringForColumn("entityId");
        if (!ownerId) continue;
        if (auto row = contactFromResult(*resultSet)) map[*ownerId].push_back(std::move(row));
    }
    resultSet->close();
    return map;
}

bool ZKPContactInfoDA::readContactInfoForEntities(const OwnerList& owners) {
    const std::string property = contactPropertyName();
    // The step limits how many values one statement binds. With a batch size of 100, for instance,
    // 250 owners would be read as 0 to 99, 100 to 199 and 200 to 249.
    for (std::size_t from = 0; from < owners.size(); from += kIdBatchSize) {
        const std::size_t to = std::min(owners.size(), from + kIdBatchSize);
        const OwnerList group(owners.begin() + static_cast<std::ptrdiff_t>(from),
                              owners.begin() + static_cast<std::ptrdiff_t>(to));
        const auto map = prepareContactInfoMapForEntities(group);
        for (const auto& owner : group) {
            if (!owner || !owner->internalId()) continue;
            auto found = map.find(*owner->internalId());
            if (found == map.end()) continue;
            base::Array list;
            list.reserve(found->second.size());
            for (const auto& row : found->second) list.emplace_back(std::static_pointer_cast<base::Object>(row));
            (void)owner->setValueForKey(base::Value(std::move(list)), property);  // an owner without the list keeps none
        }
    }
    return true;
}

bool ZKPContactInfoDA::deleteContactInfoForEntities(const ZKPV3Batch& entities, std::string_view type) {
    auto manager = ZKPDBManager::sharedInstance();
    const base::Value entityType{std::string(type)};
    // Holds pointers, not copies: the batch and the local entityType have to outlive the statement
    // call below.
    std::vector<const base::Value*> args;
    for (std::size_t from = 0; from < entities.size(); from += kVersionBatchSize) {
        const std::size_t to = std::min(entities.size(), from + kVersionBatchSize);
        args.clear();
        for (std::size_t i = from; i < to; ++i) args.push_back(idOf(entities[i]));
        args.push_back(&entityType);
        const std::string sql = base::format("DELETE FROM %@ WHERE entityId IN (%@) AND entityType=?",
                                             queryMetaData_.tableName.value_or(""), placeholders(to - from));
        // The last argument is true only for a full group, whose statement text is the same from
        // group to group; a shorter last group has its own number of placeholders.
        if (!manager->executeGroupSQLUpdate(sql, args, to - from == kVersionBatchSize)) return false;
    }
    return true;
}

bool ZKPContactInfoDA::updateWithEntities(const ZKPV3Batch& entities, std::string_view type) {
    // Deleting first makes a detail that the server no longer sends disappear; without it, rows of
    // removed details would stay beside the new ones.
    if (!deleteContactInfoForEntities(entities, type)) return false;
    const auto keys = detailKeys();
    const base::Dictionary empty;
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        // A value that is no dictionary is treated as an empty one: it has no details, so nothing
        // is written for it and the loop goes on.
        const base::Dictionary& e = entity ? *entity : empty;
        const base::Value ownerId = bindValue(e, "Id");
        for (const auto& key : keys) {
            const auto* detail = e.find(key.entityKey);
            // A null detail counts as absent. Its earlier row is already gone through the delete
            // above.
            if (!detail || detail->isNull()) continue;
            if (!updateOneDetail(*detail, key.storedType, ownerId, type)) return false;
        }
    }
    return true;
}

bool ZKPContactInfoDA::updateOneDetail(const base::Value&, const std::optional<std::string_view>&, const base::Value&,
                                       std::string_view) {
    ZKP_LOG_WARNING(base::format("Derived class %@ hasn't implemented the \u2018%@\u2019 method.", className(),
                                 std::string("updateWithEntities:ofType:")));
    return false;
}

base::Value ZKPContactInfoDA::detailValue(const base::Value& detail, std::string_view key) {
    const auto* map = detail.asDictionary();
    return map ? bindValue(*map, key) : base::Value();
}

bool ZKPContactInfoDA::writeRow(std::vector<base::Value> values, const base::Value& detail, bool logFailure) {
    // With logFailure off the false result is the only sign of a failed write, and reporting it is
    // left to the caller.
    if (ZKPDBManager::sharedInstance()->executeSQLUpdate(getUpdateSQL(), std::move(values))) return true;
    if (logFailure) ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(detail)));
    return false;
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPContactInfoDA, ZKPDataAccessor>::lazy("ZKPContactInfoDA", [](auto&) {});
    return true;
}();
}  // namespace

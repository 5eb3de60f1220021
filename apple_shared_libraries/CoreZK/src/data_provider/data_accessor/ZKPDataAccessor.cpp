/*
 * Moves accounting entities between the SQLite cache, a per-accessor memory cache and incoming
 * batches of v3 JSON entities. A process-wide registry makes one accessor per class name; init()
 * then asks the derived class for its table, entity class and columns and derives the SQL texts
 * and column positions that later calls rely on. Reads run a SELECT, turn each row into an entity
 * through the entityFromResult hook and load dependents once the result set is closed. Writes
 * enter at updateCacheWithV3Entities, which picks the accessor by type; updateEntities wraps the
 * batch in a transaction and writeBatch decides per entity whether to skip, store or soft-delete
 * it. The newest modification time of a batch comes back as the mark for the next fetch, and the
 * marks themselves live in a table of their own.
 */
#include "data_provider/data_accessor/ZKPDataAccessor.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/UserDefaults.h"
#include "base/ObjectLock.h"
#include "base/Operation.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "data_provider/data_accessor/ZKPMadeAhead.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPEntityBase.h"
#include "runtime/ZKPRtmProperty.h"
#include "sql/Database.h"
#include "sql/ResultSet.h"
#include "utilities/ZKPAtomicImmutableValueContainer.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Registry = std::map<std::string, std::shared_ptr<ZKPDataAccessor>, std::less<>>;

// The container is created on first use and never destroyed, so accessors can still be looked up
// while other static objects are being torn down. It starts with an empty map rather than a null
// one because the swap blocks below dereference the current map without a test.
ZKPAtomicImmutableValueContainer<Registry>& registry() {
    static auto* container = [] {
        auto* made = new ZKPAtomicImmutableValueContainer<Registry>();
        made->nonLockedSetValue(std::make_shared<const Registry>());
        return made;
    }();
    return *container;
}

// One timer serves all accessors and threads, which is why its user takes a cookie per lap instead
// of relying on a single running lap.
ZKPPerformanceTimer& idBatchTimer() {
    static auto* timer = new ZKPPerformanceTimer("internalGetEntitiesWithIds", false);
    return *timer;
}

// Covers the half-open range [from, to): with from = 2 and to = 4 it gives ids[2] and ids[3]. `to`
// must not be below `from`, since the unsigned difference would wrap to a huge reservation.
std::vector<base::Value> idValues(const std::vector<std::string>& ids, std::size_t from, std::size_t to) {
    std::vector<base::Value> values;
    values.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) values.emplace_back(ids[i]);
    return values;
}

// Used for the existence checks only; the statements on this table spell its name out again, so a
// rename has to change both.
constexpr std::string_view kDataUpdateInfoTable = "dataupdateinfo_table_v3";

// A text of the JSON as a comparison reads it: text as it is, an integer as its digits.
std::optional<std::string> textOf(const base::Value* value) {
    if (!value) return std::nullopt;
    if (const auto* text = value->asString()) return *text;
    // An integer 3 and the text "3" thus compare as equal, which matters for ids and sync tokens
    // that arrive as either.
    if (value->isInteger()) return std::to_string(*value->asInteger());
    return std::nullopt;
}

// metaDataTime answers a null value for a time that is absent or unreadable; here that becomes
// nullopt, so callers can fall back to another time.
std::optional<base::Date> dateOf(const base::Value& value) {
    if (value.isNull()) return std::nullopt;
    return value.asDate();
}

}  // namespace

// ---- Registry

std::shared_ptr<ZKPDataAccessor> ZKPDataAccessor::accessorForClassName(std::string_view className) {
    // The published map is immutable, so a hit needs no swap and can be searched while another
    // thread publishes a new map.
    if (auto current = registry().value(); current) {
        if (auto found = current->find(className); found != current->end()) return found->second;
    }
    // The name must be registered and belong to a subclass of ZKPDataAccessor. A name that fails
    // this is not remembered, so a later call looks it up afresh.
    const base::Class* cls = base::Class::named(className);
    if (!cls || !cls->isSubclassOf(*base::Class::of<ZKPDataAccessor>())) return nullptr;
    // Built before the swap, whose block may run several times; a racing thread's instance may win instead.
    auto made = std::dynamic_pointer_cast<ZKPDataAccessor>(cls->makeInstance());
    if (!made) return nullptr;
    // init() has to finish before the swap, because other threads can use the accessor as soon as
    // it is in the map. It is a separate step from construction since it calls hooks that derived
    // classes override, and a base constructor would not reach those overrides.
    made->init();
    registry().swapUsingBlock([&](const std::shared_ptr<const Registry>& current) -> std::shared_ptr<const Registry> {
        // The first instance published under a name stays; a thread that comes second drops its
        // own. Otherwise two accessors of one class would each hold a separate memory cache.
        if (current->contains(className)) return current;
        // Copy, add, publish: the map that readers may be searching is not altered.
        auto next = std::make_shared<Registry>(*current);
        next->emplace(std::string(className), made);
        return next;
    });
    // Read back instead of returning `made`, so that racing threads end up with the same published
    // instance. The end() test is needed because cleanUpAccessors can empty the registry between
    // the swap and this read.
    auto current = registry().value();
    auto found = current->find(className);
    return found == current->end() ? nullptr : found->second;
}

// Keys are matched with exact case, and "financialReport" is the one that starts with a small
// letter. The values are class names resolved at lookup time, so a misspelt one is noticed only
// when its type is first asked for.
const std::unordered_map<std::string, std::string>& ZKPDataAccessor::v3TypeMap() {
    static const std::unordered_map<std::string, std::string> map{
        {"PaymentMethod", "ZKPPaymentMethodDA"},
        {"TaxCode", "ZKPSalesTaxCodeDataAccessor"},
        {"TaxRate", "ZKPSalesTaxDA"},
        {"Term", "ZKPTermsDA"},
        {"Item", "ZKPItemDA"},
        {"Customer", "ZKPCustomerDataAccessor"},
        {"Estimate", "ZKPEstimateDA"},
        {"Invoice", "ZKPInvoiceDA"},
        {"SalesReceipt", "ZKPSalesReceiptDA"},
        {"Payment", "ZKPReceivePaymentDA"},
        {"Preferences", "ZKPPreferencesDA"},
        {"Vendor", "ZKPVendorDA"},
        {"Account", "ZKPAccountDA"},
        {"Attachable", "ZKPAttachableDA"},
        {"AttachableRef", "ZKPAttachableAssociationDA"},
        {"CompanyInfo", "ZKPCompanyInfoDA"},
        {"Bill", "ZKPBillDA"},
        {"BillPayment", "ZKPBillPaymentDA"},
        {"Purchase", "ZKPPurchaseDA"},
        {"financialReport", "ZKPFinancialReportDA"},
        {"TaxAgency", "ZKPTaxAgencyDA"},
        {"Class", "ZKPClassDA"},
        {"Department", "ZKPDepartmentDA"},
        {"UserAlert", "ZKPUserAlertDA"},
        {"RefundReceipt", "ZKPRefundReceiptDA"},
        {"JournalEntry", "ZKPJournalEntryDA"},
        {"Transfer", "ZKPTransferDA"},
        {"Deposit", "ZKPDepositDA"},
    };
    return map;
}

// A missing type, a type outside the map and a class that cannot be made all end the same way: one
// error in the log and a null result, which the caller has to test.
std::shared_ptr<ZKPDataAccessor> ZKPDataAccessor::accessorForV3EntityType(const std::optional<std::string>& type) {
    std::shared_ptr<ZKPDataAccessor> found;
    if (type) {
        const auto& map = v3TypeMap();
        if (auto entry = map.find(*type); entry != map.end()) found = accessorForClassName(entry->second);
    }
    if (!found) ZKP_LOG_ERROR(base::format("Couldn't find accessor for entity type: %@", type));
    return found;
}

// Only the registry's references are dropped. An accessor that someone still holds lives on with
// its memory cache, while the next lookup makes a new one that starts empty, so references should
// not be kept across this call.
void ZKPDataAccessor::cleanUpAccessors() {
    registry().swapUsingBlock([](const std::shared_ptr<const Registry>&) { return std::make_shared<const Registry>(); });
}

// ---- Construction

namespace {

// Whether each field is a column of NUMERIC affinity (SQLite's rules on the declared type): the cache's
// amount columns. All false when the table cannot be read.
std::vector<bool> amountFieldsOf(const std::string& table, const std::vector<std::string>& fields) {
    std::vector<bool> amounts(fields.size(), false);
    if (table.empty()) return amounts;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("PRAGMA table_info(%@)", sql::Database::quotedIdentifier(table)));
    if (!rs) return amounts;
    while (rs->next()) {
        const std::string name = rs->stringForColumn("name").value_or("");
        // SQLite matches type names without regard to case, so "decimal" and "DECIMAL" must be
        // judged alike.
        const std::string type = base::asciiUppercased(rs->stringForColumn("type").value_or(""));
        const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
        // NUMERIC is what remains when none of the other affinities' markers occurs in the type.
        // "DECIMAL(15,2)" contains none and counts; "VARCHAR(20)" contains CHAR and does not.
        // "DATE" or "BOOLEAN" would count as well, so columns declared that way also have their
        // values checked as decimals before a write.
        const bool numeric = !type.empty() && !has("INT") && !has("CHAR") && !has("CLOB") && !has("TEXT") &&
                             !has("BLOB") && !has("REAL") && !has("FLOA") && !has("DOUB");
        if (!numeric) continue;
        // Names are compared with exact case here, although SQLite itself is not strict about it,
        // so the field names must be spelt as in the table's schema.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == name) amounts[i] = true;
    }
    rs->close();
    return amounts;
}

// The exact decimal of a POSIX decimal text; NaN for a text that is none or that has more than 38
// significant digits (which a decimal would round).
base::Decimal exactDecimalFromText(std::string_view text) {
    const base::Decimal value = base::Decimal::fromString(text);
    if (value.isNaN()) return value;
    // `first` and `last` are the digit positions of the first and last nonzero digit, so zeros at
    // either end do not count. In "0.00120" the digits are 0,0,0,1,2,0, giving first = 3 and last
    // = 4, hence 2 significant digits.
    std::size_t first = std::string_view::npos, last = 0, digits = 0;
    // Stops at the exponent, whose digits say nothing about precision: "1.5e10" has 2 significant
    // digits, not 4.
    for (std::size_t i = 0; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        if (text[i] != '0') {
            if (first == std::string_view::npos) first = digits;
            last = digits;
        }
        ++digits;
    }
    // A text of zeros alone never sets `first`, so it passes as the value zero.
    return first != std::string_view::npos && last - first + 1 > base::Decimal::kMaxDigits ? base::Decimal::notANumber()
                                                                                          : value;
}

}  // namespace

// The order matters: the derived class's metadata comes first, the field names are settled from
// it, and the column positions and SQL texts are built from the field names. A change to the
// metadata after this call would not reach what has already been derived.
void ZKPDataAccessor::init() {
    queryMetaData_ = ZKPQueryMetaData();
    fillQueryMetaData(queryMetaData_);
    columnsReadCalculated_ = ZKPCacheColumns::readsCalculated(queryMetaData_.columns);
    // Field names are taken from the first source that has some: those the derived class set
    // itself, then the names of its declared columns, then the columns of the table as the
    // database reports them. The last needs the table to exist by now, or the list stays empty.
    if (queryMetaData_.fieldNames.empty() && !queryMetaData_.columns.empty())
        queryMetaData_.fieldNames = ZKPCacheColumns::names(queryMetaData_.columns);
    if (queryMetaData_.fieldNames.empty() && queryMetaData_.tableName) {
        queryMetaData_.fieldNames = getFieldNamesForTable(*queryMetaData_.tableName);
    }
    // A class whose properties cannot be listed gives an empty list, and setPropertiesOnObject
    // then sets nothing.
    properties_ = ZKPRtmProperty::propertiesOfClass(queryMetaData_.entityClass, queryMetaData_.propertyNames)
                      .value_or(std::vector<std::shared_ptr<ZKPRtmProperty>>{});
    setupResultColumnIndices();
    memCache_ = std::make_shared<ZKPEntitiesMemCache>();
    const std::string table = queryMetaData_.tableName.value_or("");
    std::string fields;
    std::string marks;
    // Builds both lists in step, so there is one mark per field. Fields id and name give "id,name"
    // and "?,?", and a row to be written must therefore list its values in the order of
    // fieldNames.
    for (const auto& name : queryMetaData_.fieldNames) {
        fields += (fields.empty() ? "" : ",") + name;
        marks += marks.empty() ? "?" : ",?";
    }
    // On a key conflict REPLACE removes the old row and inserts a new one, so a column that
    // fieldNames leaves out goes back to its default instead of keeping its value.
    dataUpdateSQL_ = base::format("INSERT OR REPLACE INTO %@ (%@) VALUES (%@)", table, fields, marks);
    entityMarkedAsDeletedSQL_ = base::format("SELECT deleted FROM %@ WHERE id=?", table);
    // A soft delete: the row stays in the table, and the queries that should not see it filter on
    // the deleted column. For an id without a row the statement changes nothing and still
    // succeeds.
    markDeletedSQL_ = base::format("UPDATE %@ SET deleted=1 WHERE id=?", table);
}

// Tells the derived class at which position of the select list each of its columns stands, so that
// rows can be read by index. Declared slots are matched through the column in the same place of
// `columns`, the named slots through the column name followed by "Index".
void ZKPDataAccessor::setupResultColumnIndices() {
    auto slots = columnSlots();
    const auto declaredSlots = declaredColumnSlots();
    const auto& columns = queryMetaData_.columns;
    // The slots follow the declared columns one for one, up to the last column read back.
    if (declaredSlots.size() > columns.size())
        throw base::InternalInconsistency(base::format("%@ declares %@ columns but %@ column slots",
                                                       queryMetaData_.tableName, columns.size(), declaredSlots.size()));
    // The positions hold for this list alone. A statement that selects its columns in another
    // order must not be read through the slots.
    const std::string fields = getDetailFields();
    int position = 0;
    std::size_t start = 0;
    for (;;) {
        // Each comma ends a piece, also one inside parentheses, so the list has to consist of
        // plain columns: a two-argument function call would move the positions after it by one.
        auto comma = fields.find(',', start);
        std::string piece = fields.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Reduces a piece to the bare column name by trimming leading blanks, cutting at the next
        // blank and dropping a table prefix. " c.name AS title" becomes "c.name AS title", then
        // "c.name", then "name"; an alias plays no part in the match.
        auto first = std::find_if(piece.begin(), piece.end(), [](unsigned char c) { return !std::isspace(c); });
        piece.erase(piece.begin(), first);
        auto space = std::find_if(piece.begin(), piece.end(), [](unsigned char c) { return std::isspace(c); });
        piece.erase(space, piece.end());
        if (auto dot = piece.find('.'); dot != std::string::npos) piece.erase(0, dot + 1);
        // A null slot marks a declared column whose position nobody needs; it is passed over but
        // still holds its place, so the following slots stay paired with their columns.
        for (std::size_t i = 0; i < declaredSlots.size() && i < columns.size(); ++i)
            if (declaredSlots[i] && columns[i].name == piece) *declaredSlots[i] = position;
        // The column "name" fills the slot called "nameIndex". A slot that matches no piece keeps
        // the value it had before.
        piece += "Index";
        for (auto& [name, slot] : slots) {
            if (name == piece && slot) *slot = position;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
        ++position;
    }
}

// Only logs. The default hook that calls it goes on with a harmless result, so a forgotten
// override shows up in the log rather than as an exception.
void ZKPDataAccessor::warnNotImplemented(std::string_view operation) const {
    ZKP_LOG_WARNING(base::format("Derived class %@ hasn't implemented the \u2018%@\u2019 method.", className(),
                                 std::string(operation)));
}

// ---- Identity and hooks

std::string ZKPDataAccessor::entityType() const {
    // Without an entity class the answer is an empty text, not an error.
    return queryMetaData_.entityClass ? ZKPEntityBase::entityType(*queryMetaData_.entityClass) : std::string();
}

std::string ZKPDataAccessor::v3EntityType() const {
    return queryMetaData_.entityClass ? ZKPEntityBase::v3EntityType(*queryMetaData_.entityClass) : std::string();
}

void ZKPDataAccessor::fillQueryMetaData(ZKPQueryMetaData&) { warnNotImplemented("fillQueryMetaData:"); }

// readEntities leaves out rows for which this answers null, so with the default a query that finds
// rows yields an empty list.
ZKPEntityPtr ZKPDataAccessor::entityFromResult(const sql::ResultSet&) {
    warnNotImplemented("entityFromResult:");
    return nullptr;
}

// Called by readEntities after the result set has been closed, so an override can run queries of
// its own.
void ZKPDataAccessor::readDependentsForEntity(const ZKPEntityPtr&) {}

// An override must already work while init() runs, because the column positions are computed from
// this text at that point.
std::string ZKPDataAccessor::getDetailFields() const {
    std::string fields;
    for (const auto& name : queryMetaData_.fieldNames) {
        if (!fields.empty()) fields += ", ";
        fields += name;
    }
    return fields;
}

// ---- Reads

ZKPOptionalEntityList ZKPDataAccessor::getEntitiesWithSQL(std::string_view sql, std::vector<base::Value> args) {
    return readEntities(sql, std::move(args), false);
}

ZKPOptionalEntityList ZKPDataAccessor::readEntities(std::string_view sql, std::vector<base::Value> args,
                                                    bool fixedText) {
    // Only background threads ask whether their operation was cancelled, and they ask once, before
    // the query. A read that has started runs to its end.
    if (!base::Thread::isMainThread()) {
        auto operation = ZKPAppContext::sharedInstance()->currentBackgroundDBOperation();
        if (operation && operation->isCancelled()) return std::nullopt;
    }
    auto manager = ZKPDBManager::sharedInstance();
    auto resultSet = fixedText ? manager->executeFixedSQLQuery(sql, std::move(args))
                               : manager->executeSQLQuery(sql, std::move(args));
    if (!resultSet) return std::nullopt;
    // Keeps "no row" apart from "rows, but none became an entity": the first gives nullopt, the
    // second an empty list. Since nullopt also stands for a cancelled or failed read, callers
    // cannot tell those three cases from each other.
    bool anyRow = false;
    ZKPEntityList entities;
    while (resultSet->next()) {
        anyRow = true;
        if (auto entity = entityFromResult(*resultSet)) entities.push_back(std::move(entity));
    }
    resultSet->close();
    // Waits until the result set is closed and the list complete, so the queries for dependents do
    // not run in the middle of an open one.
    for (const auto& entity : entities) readDependentsForEntity(entity);
    if (!anyRow) return std::nullopt;
    return entities;
}

ZKPOptionalEntityList ZKPDataAccessor::getEntitiesWithDescriptor(ZKPQueryDescriptor& descriptor,
                                                                 std::vector<base::Value> args) {
    // Fills gaps in the caller's own descriptor, which keeps the values afterwards. What the
    // caller set itself is left as it is.
    if (!descriptor.fieldNames()) descriptor.setFieldNames(getDetailFields());
    if (!descriptor.tableName()) descriptor.setTableName(queryMetaData_.tableName);
    return getEntitiesWithSQL(descriptor.getSQL(), std::move(args));
}

ZKPEntityResult ZKPDataAccessor::getById(const std::optional<std::string>& entityId, bool details) {
    // A missing id is not an error: the result is a success that holds a null entity, so callers
    // must test the pointer as well as the result.
    if (!entityId || entityId->empty()) return ZKPEntityPtr();
    if (auto cached = memCache_->getEntity(entityId)) {
        // Later reads complete cached objects in place, under the entity's own lock.
        if (!details || base::ObjectLock::synchronized(cached.get(), [&] { return cached->hasDetails(); })) {
            return cached;
        }
    }
    // Reached when nothing is cached, or when details are wanted and the cached entity has only
    // its summary. The condition does not look at the deleted column, so a soft-deleted entity is
    // found by its id.
    ZKPQueryDescriptor descriptor;
    descriptor.setFieldNames(details ? getDetailFields() : getSummaryFields());
    descriptor.setCondition("id=?");
    auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    if (found && !found->empty()) return found->front();
    // A failed or cancelled query ends here too, so the error does not prove that the row is
    // absent.
    return std::unexpected(ZKPError::errorWithCode(kZKPErrorEntityNotFound));
}

ZKPEntityResult ZKPDataAccessor::getSummaryById(const std::optional<std::string>& entityId) {
    return getById(entityId, false);
}

ZKPEntityResult ZKPDataAccessor::getDetailById(const std::optional<std::string>& entityId) {
    return getById(entityId, true);
}

// Works in two modes. With a map, entities are added to it by id and the returned list stays
// empty; without one, the list follows the order of `ids`. Ids are asked in batches to bound the
// number of parameters per statement.
ZKPEntityList ZKPDataAccessor::internalGetEntitiesWithIds(const std::vector<std::string>& ids, bool readDetails,
                                                          std::unordered_map<std::string, ZKPEntityPtr>* map) {
    auto& timer = idBatchTimer();
    auto cookie = timer.startThreadSafeLapWithDescription(std::nullopt);
    if (map) map->reserve(map->size() + ids.size());
    // Without a map each batch's entities go to the places of their ids within that batch (an id given
    // twice is read in each of its batches), through a small map of the batch alone.
    std::vector<ZKPEntityPtr> slots(map ? 0 : ids.size());
    std::unordered_map<std::string_view, const ZKPEntityPtr*> batch;
    if (!map) batch.reserve(std::min(ids.size(), kIdBatchSize));
    const std::string select = "SELECT " + (readDetails ? getDetailFields() : getSummaryFields()) + " FROM " +
                               queryMetaData_.tableName.value_or("") + " WHERE id IN (";
    // A full batch always has the same text, so its statement is prepared once and kept.
    const std::string fullBatch = ids.size() >= kIdBatchSize ? select + placeholders(kIdBatchSize) + ")" : "";
    // If kIdBatchSize were 3, seven ids would make the ranges [0,3), [3,6) and [6,7). The first
    // two share the fixed text, and the last builds a shorter one with a single mark.
    for (std::size_t from = 0; from < ids.size(); from += kIdBatchSize) {
        std::size_t to = std::min(ids.size(), from + kIdBatchSize);
        const bool full = to - from == kIdBatchSize;
        auto entities = full ? readEntities(fullBatch, idValues(ids, from, to), true)
                             : readEntities(select + placeholders(to - from) + ")", idValues(ids, from, to), false);
        // A batch that fails or finds nothing is passed over and the others still run, so the
        // result may be partial without any sign of it.
        if (!entities) continue;
        if (map) {
            for (auto& entity : *entities) {
                if (entity->internalId()) (*map)[*entity->internalId()] = entity;
            }
            continue;
        }
        // The entries of the previous batch refer to an entity list that no longer exists, so they
        // must go before the next lookup.
        batch.clear();
        for (const auto& entity : *entities) {
            if (const auto& id = entity->internalId()) batch.insert_or_assign(std::string_view(*id), &entity);
        }
        for (std::size_t i = from; i < to; ++i) {
            // The pointer is copied, not moved, since an id repeated within the batch needs it
            // again: ids a, b, a give three filled slots, the first and third sharing one entity.
            if (auto entry = batch.find(ids[i]); entry != batch.end()) slots[i] = *entry->second;
        }
    }
    timer.logThreadSafeLap(*cookie, "finished", false, std::nullopt);
    ZKPEntityList ordered;
    if (map) return ordered;
    ordered.reserve(ids.size());
    // Ids without a row left an empty slot, which is dropped here. The list can thus be shorter
    // than `ids`, and an index into one is no index into the other.
    for (auto& slot : slots) {
        if (slot) ordered.push_back(std::move(slot));
    }
    return ordered;
}

ZKPEntityList ZKPDataAccessor::getEntitySummariesWithIds(const std::vector<std::string>& ids) {
    return internalGetEntitiesWithIds(ids, false, nullptr);
}

ZKPEntityList ZKPDataAccessor::getEntityDetailsWithIds(const std::vector<std::string>& ids) {
    return internalGetEntitiesWithIds(ids, true, nullptr);
}

// An id without an entity has no key in the map, and a repeated id has one, which makes this the
// form to use when the caller must know which ids were found.
std::unordered_map<std::string, ZKPEntityPtr> ZKPDataAccessor::getEntitySummaryMapWithIds(
    const std::vector<std::string>& ids) {
    std::unordered_map<std::string, ZKPEntityPtr> map;
    internalGetEntitiesWithIds(ids, false, &map);
    return map;
}

std::vector<base::Value> ZKPDataAccessor::getEntityField(std::string_view field, const std::vector<std::string>& ids,
                                                         const base::Value& defaultValue, const base::Class& inClass,
                                                         const std::string& keyProperty,
                                                         const std::string& valueProperty) {
    // Collects what the database has by id, then builds the answer from `ids`. The result
    // therefore always has one value per requested id, in the same order, with the default in the
    // gaps.
    std::unordered_map<std::string, base::Value> byId;
    if (!field.empty()) {
        auto manager = ZKPDBManager::sharedInstance();
        for (std::size_t from = 0; from < ids.size(); from += kIdBatchSize) {
            std::size_t to = std::min(ids.size(), from + kIdBatchSize);
            // The column name goes into the text because a parameter can stand only for a value.
            // The property names passed along follow the order of the selected columns: id first,
            // then the field.
            std::string sql = "SELECT id, " + std::string(field) + " FROM " + queryMetaData_.tableName.value_or("") +
                              " WHERE id IN (" + placeholders(to - from) + ")";
            auto objects = manager->queryForProperties({keyProperty, valueProperty}, inClass, sql, idValues(ids, from, to));
            if (!objects) continue;
            for (const auto& object : *objects) {
                if (!object) continue;
                auto key = object->valueForKey(keyProperty);
                auto value = object->valueForKey(valueProperty);
                // A stored NULL counts as absent, so the caller receives the default for it, just
                // as for an id without a row.
                if (key.isNull() || value.isNull()) continue;
                if (const auto* text = key.asString()) byId[*text] = value;
            }
        }
    }
    std::vector<base::Value> values;
    values.reserve(ids.size());
    for (const auto& id : ids) {
        auto entry = byId.find(id);
        values.push_back(entry == byId.end() ? defaultValue : entry->second);
    }
    return values;
}

// The NULL test is needed because in SQL NULL != 1 is not true; without it, rows whose deleted
// column was never set would be missing from the count.
std::int32_t ZKPDataAccessor::numEntities() {
    return ZKPDBManager::sharedInstance()->intForSQLQuery(
        base::format("SELECT COUNT(*) FROM %@ WHERE (deleted IS NULL OR deleted!=1)", queryMetaData_.tableName));
}

bool ZKPDataAccessor::isEntityAvailable(const std::optional<std::string>& entityId) {
    if (!entityId) return false;
    // The memory cache answers first and saves the query. In the table any row with the id counts,
    // a soft-deleted one included.
    if (memCache_->getObject(entityId)) return true;
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT id FROM %@ WHERE id=?", queryMetaData_.tableName), {base::Value(*entityId)});
    if (!resultSet) return false;
    bool found = resultSet->next();
    resultSet->close();
    return found;
}

// The list of entities is thrown away, so the call is of use only where entityFromResult puts what
// it builds into the memory cache.
void ZKPDataAccessor::readEntitiesIntoMemCache() {
    (void)getEntitiesWithSQL(base::format("SELECT %@ FROM %@ WHERE (deleted IS NULL OR deleted!=1)", getDetailFields(),
                                          queryMetaData_.tableName),
                             {});
}

// ---- Support

void ZKPDataAccessor::setPropertiesOnObject(base::Object& object, const sql::ResultSet& resultSet) const {
    // Property number i is read from column number i, so the statement must select its columns in
    // the order of the class's property names.
    int column = 0;
    for (const auto& property : properties_) {
        // Advances before the type is looked at, so a property that is skipped still uses up its
        // column and the later ones stay aligned.
        const int index = column++;
        base::Value value;
        switch (property->type()) {
            case ZKPRtmProperty::kBool:
            // Read as a truth value: whatever number a char column holds arrives as true or false.
            case ZKPRtmProperty::kChar: value = base::Value(resultSet.boolForColumnIndex(index)); break;
            case ZKPRtmProperty::kInt:
            case ZKPRtmProperty::kShort:
            case ZKPRtmProperty::kUnsignedInt:
            case ZKPRtmProperty::kUnsignedShort:
                value = base::Value(std::int64_t{resultSet.intForColumnIndex(index)});
                break;
            case ZKPRtmProperty::kLong:
            case ZKPRtmProperty::kUnsignedLong:
                value = base::Value(static_cast<std::int64_t>(resultSet.longForColumnIndex(index)));
                break;
            case ZKPRtmProperty::kLongLong:
            case ZKPRtmProperty::kUnsignedLongLong:
                value = base::Value(static_cast<std::int64_t>(resultSet.longLongIntForColumnIndex(index)));
                break;
            case ZKPRtmProperty::kDouble: value = base::Value(resultSet.doubleForColumnIndex(index)); break;
            case ZKPRtmProperty::kObject: {
                const base::Class* cls = property->klass();
                // An object property of an unknown class, or of one that is none of date, decimal
                // and string, keeps its present value. That differs from a NULL column of a known
                // class, for which a null value is passed to the setter.
                if (!cls) continue;
                if (cls->isKindOf(base::Class::kDate)) {
                    if (auto date = resultSet.dateForColumnIndex(index)) value = base::Value(*date);
                } else if (cls->isKindOf(base::Class::kDecimalNumber)) {
                    if (auto decimal = decimalNumberForColumnIndex(resultSet, index)) value = base::Value(*decimal);
                } else if (cls->isKindOf(base::Class::kString)) {
                    if (auto text = resultSet.stringForColumnIndex(index)) value = base::Value(std::move(*text));
                } else {
                    continue;
                }
                break;
            }
            default: continue;
        }
        (void)object.setValueForKey(value, property->name());  // a value the setter refuses leaves the property
    }
}

// The result is ordered by column number, which init() needs because both the select list and the
// INSERT follow it. An unreadable table gives an empty list.
std::vector<std::string> ZKPDataAccessor::getFieldNamesForTable(std::string_view tableName) {
    std::vector<std::string> names;
    auto resultSet =
        ZKPDBManager::sharedInstance()->executeSQLQuery(base::format("PRAGMA table_info('%@')", std::string(tableName)));
    if (!resultSet) return names;
    while (resultSet->next()) {
        auto cid = resultSet->intForColumn("cid");
        if (cid < 0) continue;
        // Grows the list up to the reported number, so the rows may come in any order: a first row
        // with cid 2 makes three entries, and the others are filled in later.
        if (static_cast<std::size_t>(cid) >= names.size()) names.resize(static_cast<std::size_t>(cid) + 1);
        names[static_cast<std::size_t>(cid)] = resultSet->stringForColumn("name").value_or("");
    }
    resultSet->close();
    return names;
}

// Forgets the cached object before the upload, so that the next read by id takes the entity from
// the database.
void ZKPDataAccessor::aboutToUploadEntity(const ZKPEntityBase& entity) { memCache_->removeEntityById(entity.internalId()); }

void ZKPDataAccessor::removeEntityFromMemCache(const base::Dictionary& v3Entity) {
    const auto* found = v3Entity.find("Id");
    if (!found) return;
    if (const auto* id = found->asString()) memCache_->removeObject(*id);
}

void ZKPDataAccessor::clearMemCache() { memCache_->removeAllEntities(); }

// Null entities and those without an id are left out; if two share an id, the later one stays.
std::unordered_map<std::string, ZKPEntityPtr> ZKPDataAccessor::getEntitiesMapFromArray(const ZKPEntityList& entities) {
    std::unordered_map<std::string, ZKPEntityPtr> map;
    for (const auto& entity : entities) {
        if (entity && entity->internalId()) map[*entity->internalId()] = entity;
    }
    return map;
}

std::expected<sql::ResultSet, base::Error> ZKPDataAccessor::executeQuery(std::string_view sql,
                                                                         std::vector<base::Value> args) {
    return ZKPDBManager::sharedInstance()->executeSQLQuery(sql, std::move(args));
}

std::string ZKPDataAccessor::getPropertyValuesList(const std::vector<std::shared_ptr<base::Object>>& objects,
                                                   std::string_view propertyName) {
    std::string list;
    bool first = true;
    for (const auto& object : objects) {
        // The comma is added before the null test, so a null object still leaves its place: values
        // 1, null object, 3 give "1,,3". Texts are joined as they are, without quotes.
        if (!first) list += ",";
        first = false;
        if (!object) continue;
        auto value = object->valueForKey(propertyName);
        if (const auto* text = value.asString()) {
            list += *text;
        } else if (auto number = value.asInteger()) {
            list += std::to_string(*number);
        }
    }
    return list;
}

// Values and question marks are counted from the same list, so they match even when entities
// without an id were left out. With no ids the marks are empty, and SQLite accepts the resulting
// IN ().
ZKPDataAccessor::IdList ZKPDataAccessor::getCombinedInternalIdValues(const ZKPEntityList& entities) {
    IdList list;
    for (const auto& entity : entities) {
        if (entity && entity->internalId()) list.values.emplace_back(*entity->internalId());
    }
    list.placeholders = placeholders(list.values.size());
    return list;
}

std::vector<base::Dictionary> ZKPDataAccessor::entitiesWithIDsFromEntities(const std::vector<base::Dictionary>& entities) {
    std::vector<base::Dictionary> withIds;
    for (const auto& entity : entities) {
        const auto* id = entity.find("Id");
        if (id && !id->isNull()) withIds.push_back(entity);
    }
    return withIds;
}

// A count of 3 gives "?, ?, ?", a count of 0 an empty text.
std::string ZKPDataAccessor::placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
    return text;
}

// Deletes the rows that belong to the batch's transactions, limited to one transaction type so
// that the same id under another type is untouched. groupSize must be above zero, or the loop
// would not advance.
bool ZKPDataAccessor::deleteRowsOfTransactions(const ZKPV3Batch& entities, const std::string& txnType,
                                               std::string_view table, std::string_view idColumn,
                                               std::string_view typeColumn, std::size_t groupSize) {
    auto manager = ZKPDBManager::sharedInstance();
    const base::Value type(txnType);
    // Holds addresses of values inside `entities` and of `type`, not copies; both must stay in
    // place until the statements have run.
    std::vector<const base::Value*> args;
    for (std::size_t from = 0; from < entities.size(); from += groupSize) {
        const std::size_t to = std::min(entities.size(), from + groupSize);
        args.clear();
        for (std::size_t i = from; i < to; ++i) args.push_back(idOf(entities[i]));
        const std::string sql = base::format("DELETE FROM %@ WHERE %@ IN (%@) AND %@=?", std::string(table),
                                             std::string(idColumn), placeholders(args.size()),
                                             std::string(typeColumn));
        args.push_back(&type);
        // Stops at the first failing group. Groups deleted earlier are undone only if the caller
        // rolls back a surrounding transaction. The last argument tells full groups apart, whose
        // text is the same each time.
        if (!manager->executeGroupSQLUpdate(sql, args, to - from == groupSize)) return false;
    }
    return true;
}

// ---- V3 writes

std::uint64_t ZKPDataAccessor::updateCacheWithV3Entities(const ZKPV3Batch& entities,
                                                         const std::optional<std::string>& type,
                                                         std::optional<base::Date> lastUpdateTimestamp,
                                                         std::optional<base::Date>* modifiedUpdateTimestamp,
                                                         ZKPEntitiesUpdateInfo* updateInfo,
                                                         std::shared_ptr<ZKPError>* error) {
    auto accessor = accessorForV3EntityType(type);
    // For an unknown type none of the output parameters is written, so they keep what the caller
    // put in them. An empty batch passes without this second log line.
    if (!accessor) {
        if (!entities.empty()) {
            ZKP_LOG_ERROR(base::format("Unable to find data accessor for entity: %@",
                                       ZKPUtilities::shapeDescription(entities.front())));
        }
        return 0;
    }
    std::uint64_t count = 0;
    std::shared_ptr<ZKPError> failure;
    auto mark = accessor->updateEntities(entities, lastUpdateTimestamp, &count, updateInfo, &failure);
    // The error is written only on failure, the mark on success and failure alike: after a failed
    // batch the caller's mark is nullopt.
    if (failure && error) *error = failure;
    if (modifiedUpdateTimestamp) *modifiedUpdateTimestamp = mark;
    return count;
}

std::optional<base::Date> ZKPDataAccessor::updateEntities(const ZKPV3Batch& entities,
                                                          std::optional<base::Date> oldUpdateTime,
                                                          std::uint64_t* numEntitiesUpdated,
                                                          ZKPEntitiesUpdateInfo* updateInfo,
                                                          std::shared_ptr<ZKPError>* error) {
    auto manager = ZKPDBManager::sharedInstance();
    std::uint64_t count = 0;
    std::optional<base::Date> mark;
    // A call made while a transaction is open, such as one for contained entities, joins it. Only
    // the call that began the transaction may commit or roll it back; otherwise an inner batch
    // could end the outer one halfway.
    const bool ownsTransaction = !manager->inTransaction();
    bool status = true;
    if (ownsTransaction && !manager->beginTransaction()) {
        (void)endingBulkUpdateForEntities(entities, false);  // the batch has failed whatever it answers
        status = false;
    } else {
        // Keeps the ending hook to one call per batch. If an exception arrives before the hook was
        // reached, the handler calls it; if the hook itself threw, the flag is already set and it
        // is not called again.
        bool endingCalled = false;
        try {
            // On success the ending hook runs inside writeBatch, thus before the commit. An
            // override told `true` must not take the rows as final yet.
            mark = writeBatch(entities, oldUpdateTime, count, updateInfo, endingCalled);
        } catch (const std::exception& exception) {
            ZKP_LOG_ERROR(base::format("Exception encountered when updating entities.  Details: %@",
                                       std::string(exception.what())));
            if (!endingCalled) (void)endingBulkUpdateForEntities(entities, false);
            mark.reset();
        }
        status = mark.has_value();
        if (ownsTransaction) {
            if (status && !manager->commit()) status = false;  // a failed commit is rolled back
            if (!status) {
                (void)manager->rollback();  // nothing of the batch stays; a failed rollback changes nothing here
                // After a rollback nothing was stored, so the count goes back to 0. In a joined
                // transaction it keeps the number reached, since undoing the rows is up to the
                // owner.
                count = 0;
            }
        }
    }
    if (!status) {
        // nullopt is the sign of failure. A successful batch without any readable time yields the
        // epoch instead.
        mark.reset();
        if (error) *error = ZKPError::errorWithCode(kZKPErrorBatchWriteFailed);
    }
    if (numEntitiesUpdated) *numEntitiesUpdated = count;
    return mark;
}

// Runs the batch inside the caller's transaction and returns the newest modification time, or
// nullopt for failure. Each way out by return goes through `ending`, which sets endingCalled
// before it calls the hook, so that an exception from the hook is told apart from an earlier one.
std::optional<base::Date> ZKPDataAccessor::writeBatch(const ZKPV3Batch& entities,
                                                      const std::optional<base::Date>& oldUpdateTime,
                                                      std::uint64_t& count, ZKPEntitiesUpdateInfo* updateInfo,
                                                      bool& endingCalled) {
    auto ending = [&](bool status) {
        endingCalled = true;
        return endingBulkUpdateForEntities(entities, status);
    };
    const base::Date epoch(0);
    // No mark, or a mark at the epoch, means a first fetch: there is nothing worth comparing with,
    // so the lookups of stored versions are left out and written entities are reported as new.
    const bool laterFetch = oldUpdateTime && *oldUpdateTime > epoch;
    if (!startingBulkUpdateForEntities(entities)) {
        (void)ending(false);
        return std::nullopt;
    }
    if (entities.empty()) return ending(true) ? std::optional(epoch) : std::nullopt;
    auto prefs = accessor<ZKPPreferencesDA>();
    // Read once for the whole batch, so all its entities are judged by the same home currency.
    const auto home = prefs ? prefs->homeCurrency() : std::nullopt;
    // What the loop below reads of each entity and the rows it writes, made while the contained entities are
    // written (the loop decides on its own which rows it writes, and makes any row not made here).
    struct Ahead {
        std::optional<base::Date> updated, created;
        std::optional<ZKPRowArguments> row;
    };
    std::optional<ZKPMadeAhead<Ahead>> made;
    if (entities.size() > 1 && makesRowsAhead()) {
        (void)amountFields();  // read here: the makers must not query the cache
        // The maker refers to `entities` and copies `home`; `made` is local to this call, so the
        // batch outlives it. A value that is no dictionary gets no prepared entry.
        made.emplace(entities.size(), [this, &entities, home](std::size_t i) -> std::optional<Ahead> {
            const auto* e = entities[i].asDictionary();
            if (!e) return std::nullopt;
            Ahead ahead;
            ahead.updated = dateOf(metaDataTime(*e, "LastUpdatedTime"));
            // Parsed only when there is no update time, the one case in which the loop falls back
            // to it.
            if (!ahead.updated) ahead.created = dateOf(metaDataTime(*e, "CreateTime"));
            const auto* code = home ? currencyCodeOf(*e) : nullptr;
            // Deletions and entities in a foreign currency are soft-deleted by the loop, so a row
            // made for them would be wasted.
            if (!isDeletionStub(*e) && !(code && *code != *home)) {
                ahead.row = entityRow(*e);
                // Runs without logging. A refused amount leaves the row unmarked, so updateRow
                // checks it again in the loop and reports it there, and an entity that the loop
                // skips causes no message.
                if (ahead.row) (void)exactAmounts(*ahead.row, false);
            }
            return ahead;
        });
    }
    // Contained entities are written before the rows of the batch itself; if they fail, none of
    // the batch's own rows is attempted.
    if (!updateContainedEntities(entities)) {
        (void)ending(false);
        return std::nullopt;
    }
    // (only a later fetch compares with the stored versions)
    const ZKPReferenceMap references = laterFetch ? entitiesAlreadyAvailable(entities) : ZKPReferenceMap();
    // Looked up for the whole batch before the loop starts writing, so the answers describe the
    // table as it was before these rows.
    const std::vector<SoftDeletion> softDeletions =
        laterFetch ? softDeletionsOf(entities, home) : std::vector<SoftDeletion>();
    base::Date latest = epoch;
    const base::Dictionary empty;
    bool multiCurrencyNoted = false;  // the mark is set once a batch
    for (std::size_t i = 0; i < entities.size(); ++i) {
        prefetchAround(entities, i);
        const base::Value& value = entities[i];
        const auto* entity = value.asDictionary();
        // A value that is no dictionary is treated as one without fields: neither a deletion nor
        // in a foreign currency, so it takes the ordinary write path.
        const base::Dictionary& e = entity ? *entity : empty;
        // Done before the decision below, so even an entity that is then skipped is read from the
        // database next time.
        removeEntityFromMemCache(e);
        Ahead* ahead = made ? made->take(i) : nullptr;
        const auto updated = ahead ? ahead->updated : dateOf(metaDataTime(e, "LastUpdatedTime"));
        const bool deleted = isDeletionStub(e);
        const bool homeCurrency = usesHomeCurrency(e, home);
        bool ok = true;
        if (!deleted && homeCurrency) {
            bool someVersionExists = false;
            // An unchanged entity leaves the loop here: it is not counted, not reported in
            // updateInfo, and its time does not move the mark.
            if (laterFetch && doWeHaveTheLatestVersionOfThisEntity(e, updated, references, someVersionExists)) continue;
            ok = ahead && ahead->row ? updateRow(*ahead->row) : updateOneEntity(value);
            if (updateInfo) {
                if (someVersionExists) updateInfo->addUpdatedEntity(e);
                else updateInfo->addNewEntity(e);
            }
        } else {
            // Entities in another currency are handled like deletions, so they do not appear in
            // the cache. The first one of a batch also records the fact in the user defaults,
            // under a key that carries the realm's hash, provided the preferences have
            // multi-currency switched on.
            if (!homeCurrency && !multiCurrencyNoted && prefs && prefs->multiCurrencyEnabled()) {
                multiCurrencyNoted = true;
                base::UserDefaults::standard().setBool(
                    true, base::format("%@-%@", ZKPAppContext::sharedInstance()->realmOfferingHash(),
                                       std::string(kZKPMultiCurrencyDetected)));
            }
            auto id = textOf(e.find("Id"));
            // Leaves out soft deletes that would change nothing, because the row is absent or
            // already marked. They are then not counted or reported as deletions. On a first fetch
            // no check is made and the UPDATE runs anyway.
            if (laterFetch && id) {
                const SoftDeletion known = i < softDeletions.size() ? softDeletions[i] : SoftDeletion::Ask;
                if (known == SoftDeletion::Ask ? isEntityMissingOrMarkedAsDeleted(*id) : known == SoftDeletion::Skip)
                    continue;
            }
            ok = markEntityAsDeleted(value);
            if (updateInfo) updateInfo->addDeletedEntity(e);
        }
        // Counts before the result is tested, so a failing entity is included until updateEntities
        // resets the number after its rollback.
        ++count;
        if (!ok) {
            ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(value)));
            (void)ending(false);
            return std::nullopt;
        }
        // The update time wins, with the creation time as a substitute. Entities with times 10, 30
        // and 20 leave `latest` at 30; one with neither time does not affect it.
        auto moment = updated ? updated : ahead ? ahead->created : dateOf(metaDataTime(e, "CreateTime"));
        if (moment && *moment > latest) latest = *moment;
    }
    // The hook has the last word: if it answers false, the batch counts as failed although all
    // rows were written.
    return ending(true) ? std::optional(latest) : std::nullopt;
}

// An override that answers false stops the batch before anything is written; the ending hook is
// still called, with `false`.
bool ZKPDataAccessor::startingBulkUpdateForEntities(const ZKPV3Batch&) { return true; }

// The place for an accessor to store entities nested in its own. Answering false fails the whole
// batch, so "nothing contained" must answer true, as here.
bool ZKPDataAccessor::updateContainedEntities(const ZKPV3Batch&) { return true; }

bool ZKPDataAccessor::updateOneEntity(const base::Value& entity) {
    // With declared columns the row can be built without help from the derived class. A class that
    // declares none has to override this method, since the fallback answers false and thereby
    // fails the batch.
    if (const auto& columns = queryMetaData_.columns; !columns.empty()) {
        const auto* e = entity.asDictionary();
        if (!e) return true;  // nil or the null object: nothing to write
        ZKPRowArguments row = columnArguments(*e);
        return updateRow(row);
    }
    ZKP_LOG_WARNING(base::format(
        "Derived class %@ hasn't implemented -(BOOL)updateOneEntity:(NSObject *)entity method.", className()));
    return false;
}

// The answer counts only when `status` is true; after a failure it is ignored.
bool ZKPDataAccessor::endingBulkUpdateForEntities(const ZKPV3Batch&, bool) { return true; }

ZKPReferenceMap ZKPDataAccessor::entitiesAlreadyAvailable(const ZKPV3Batch& entities) {
    // The setting chooses how much of the stored versions is read for comparison. The two richer
    // variants fall back to the concise one here, so the choice makes a difference only where an
    // accessor overrides them.
    switch (ZKPAppContext::sharedInstance()->dataChangeNotificationGranularity()) {
        case 3: return entitiesAlreadyAvailableWithAllFields(entities);
        case 2: return entitiesAlreadyAvailableWithKeyFields(entities);
        default: return entitiesAlreadyAvailableConcise(entities);
    }
}

ZKPReferenceMap ZKPDataAccessor::entitiesAlreadyAvailableWithAllFields(const ZKPV3Batch& entities) {
    return entitiesAlreadyAvailableConcise(entities);
}

ZKPReferenceMap ZKPDataAccessor::entitiesAlreadyAvailableWithKeyFields(const ZKPV3Batch& entities) {
    return entitiesAlreadyAvailableConcise(entities);
}

ZKPReferenceMap ZKPDataAccessor::entitiesAlreadyAvailableConcise(const ZKPV3Batch& entities) {
    std::vector<base::Value> ids;
    ids.reserve(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // Touches the entity four places ahead to have it in memory when its turn comes; the bound
        // check keeps the index within the batch. It has no influence on the result.
        if (i + 4 < entities.size()) entities[i + 4].prefetch();
        const auto* entity = entities[i].asDictionary();
        const auto* id = entity ? entity->find("Id") : nullptr;
        if (id && !id->isNull()) ids.push_back(*id);
    }
    ZKPReferenceMap map;
    // Ids whose group cannot be read are simply missing from the map. Their entities then look new
    // and are written, which costs a needless write but loses no update.
    readInIdGroups("SELECT id, syncToken, lastUpdateTime FROM " + queryMetaData_.tableName.value_or("") + " WHERE id IN (",
                   std::move(ids), [&](std::size_t, std::size_t, sql::ResultSet& resultSet) {
                       while (resultSet.next()) {
                           auto id = resultSet.stringForColumnIndex(0);
                           if (!id) continue;
                           auto token = resultSet.stringForColumnIndex(1);
                           auto time = timeStampForColumnIndex(resultSet, 2);
                           // First the sync token, second the update time, each null where the
                           // column has none. doWeHaveTheLatestVersionOfThisEntity depends on this
                           // order.
                           map[*id] = ZKPObjectPair(token ? base::Value(*token) : base::Value(),
                                                    time ? base::Value(*time) : base::Value());
                       }
                   });
    return map;
}

// `prefix` must end with an open "IN (", which is closed here. The callback receives the range of
// the group within `ids` along with the rows, so a caller can tell which ids were asked but not
// found. It leaves the result set open, as it is closed here.
void ZKPDataAccessor::readInIdGroups(const std::string& prefix, std::vector<base::Value> ids,
                                     const std::function<void(std::size_t, std::size_t, sql::ResultSet&)>& read) {
    auto manager = ZKPDBManager::sharedInstance();
    for (std::size_t from = 0; from < ids.size(); from += kVersionBatchSize) {
        const std::size_t to = std::min(ids.size(), from + kVersionBatchSize);
        // Moves the values out, which is allowed since each id belongs to exactly one group and
        // `ids` is this function's own copy.
        std::vector<base::Value> group(std::make_move_iterator(ids.begin() + static_cast<std::ptrdiff_t>(from)),
                                       std::make_move_iterator(ids.begin() + static_cast<std::ptrdiff_t>(to)));
        const std::string sql = prefix + placeholders(group.size()) + ")";
        // (a full group's text is one text: its statement stays cached)
        const bool full = group.size() == kVersionBatchSize;
        auto resultSet = full ? manager->executeFixedSQLQuery(sql, std::move(group)) : manager->executeSQLQuery(sql, std::move(group));
        // The callback is not called for a group that failed, so its ids keep whatever state the
        // caller gave them beforehand.
        if (!resultSet) continue;
        read(from, to, *resultSet);
        resultSet->close();
    }
}

bool ZKPDataAccessor::doWeHaveTheLatestVersionOfThisEntity(const base::Dictionary& entity,
                                                           const std::optional<base::Date>& lastUpdateTime,
                                                           const ZKPReferenceMap& referenceMap,
                                                           bool& someVersionExists) {
    someVersionExists = false;
    auto id = textOf(entity.find("Id"));
    if (!id) return false;
    auto stored = referenceMap.find(*id);
    if (stored == referenceMap.end()) return false;
    // Set as soon as the id is known, whatever its version, because writeBatch uses it to tell an
    // updated entity from a new one.
    someVersionExists = true;
    auto token = textOf(entity.find("SyncToken"));
    const auto* storedToken = stored->second.first().asString();
    auto storedTime = dateOf(stored->second.second());
    // Both token and time must be present and equal. Stored token "3" against an incoming "4"
    // means a write reported as an update; a token or time missing on either side also leads to a
    // write, since equality cannot be shown.
    return token && storedToken && *token == *storedToken && lastUpdateTime && storedTime &&
           *lastUpdateTime == *storedTime;
}

// Only the exact text "Deleted" counts; another case or a value that is not text leaves the entity
// an ordinary one.
bool ZKPDataAccessor::isDeletionStub(const base::Dictionary& entity) {
    const auto* status = entity.find("status");
    const auto* text = status ? status->asString() : nullptr;
    return text && *text == "Deleted";
}

// The pointer leads into `entity` and is valid only as long as that is unchanged. Null means that
// some step of CurrencyRef, value was missing or of another type.
const std::string* ZKPDataAccessor::currencyCodeOf(const base::Dictionary& entity) {
    const auto* ref = entity.find("CurrencyRef");
    const auto* refMap = ref ? ref->asDictionary() : nullptr;
    const auto* codeValue = refMap ? refMap->find("value") : nullptr;
    return codeValue ? codeValue->asString() : nullptr;
}

bool ZKPDataAccessor::doesEntityUseHomeCurrency(const base::Dictionary& entity, ZKPPreferencesDA* prefsAccessor) {
    // An entity without a currency settles the question by itself, so the preferences are not read
    // for it.
    if (!currencyCodeOf(entity)) return true;
    return usesHomeCurrency(entity, prefsAccessor ? prefsAccessor->homeCurrency() : std::nullopt);
}

bool ZKPDataAccessor::usesHomeCurrency(const base::Dictionary& entity, const std::optional<std::string>& home) {
    const auto* code = currencyCodeOf(entity);
    // Whatever is unknown counts as home currency; otherwise an entity would be soft-deleted
    // merely because the preferences have not arrived yet.
    return !code || !home || *code == *home;
}

// Finds out for many entities at once whether their soft delete is needed. Skip means the row is
// missing or already marked, Write means it is live, and Ask leaves the question to a single query
// in the loop.
std::vector<ZKPDataAccessor::SoftDeletion> ZKPDataAccessor::softDeletionsOf(const ZKPV3Batch& entities,
                                                                            const std::optional<std::string>& home) {
    std::vector<SoftDeletion> states(entities.size(), SoftDeletion::Ask);
    // The entities that take the soft delete, by index, where their "Id" text comes first in the batch.
    std::vector<std::pair<std::size_t, std::string_view>> asked;
    // Only the first entity with a given id may use the answer read in advance. An earlier one in
    // the batch can write or delete the row before a later one's turn, so repeats stay at Ask.
    std::unordered_set<std::string_view> seen;
    // A deque does not move its elements when it grows at the end, and `seen` keeps views of these
    // texts. In a vector a reallocation could leave the views pointing at freed memory.
    std::deque<std::string> digits;  // the texts of integer ids, which are seen but asked one by one
    seen.reserve(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto* e = entities[i].asDictionary();
        const auto* idValue = e ? e->find("Id") : nullptr;
        const std::string* id = idValue ? idValue->asString() : nullptr;
        if (!id) {
            if (auto text = textOf(idValue)) seen.insert(digits.emplace_back(std::move(*text)));
            continue;
        }
        // The insertion stands first so that ids of ordinary entities are noted too. If id 5 is
        // first written and later deleted in one batch, the deletion is not taken for a first
        // appearance and asks the table itself.
        if (seen.insert(*id).second && (isDeletionStub(*e) || !usesHomeCurrency(*e, home))) asked.emplace_back(i, *id);
    }
    if (asked.empty()) return states;
    std::vector<base::Value> ids;
    // The keys are views of the id texts in the batch, not of the copies in `ids`, which are moved
    // away group by group.
    std::unordered_map<std::string_view, std::size_t> indexOf;  // (the asked ids are distinct)
    ids.reserve(asked.size());
    for (const auto& [index, id] : asked) {
        ids.emplace_back(std::string(id));
        indexOf.emplace(id, index);
    }
    // `ids` was filled in the order of `asked`, so the range given to the callback indexes `asked`
    // as well.
    readInIdGroups("SELECT id, deleted FROM " + queryMetaData_.tableName.value_or("") + " WHERE id IN (", std::move(ids),
                   [&](std::size_t from, std::size_t to, sql::ResultSet& resultSet) {
                       // Presumes the whole group missing, then corrects the ids that have a row.
                       // With 5 live, 7 marked and 9 absent the states become Write, Skip and
                       // Skip.
                       for (std::size_t k = from; k < to; ++k) states[asked[k].first] = SoftDeletion::Skip;  // no row
                       while (resultSet.next()) {
                           const auto id = resultSet.stringForColumnIndex(0);
                           const auto found = id ? indexOf.find(*id) : indexOf.end();
                           if (found == indexOf.end()) continue;
                           states[found->second] = resultSet.boolForColumnIndex(1) ? SoftDeletion::Skip : SoftDeletion::Write;
                       }
                   });  // (a group that cannot be read stays asked one by one)
    return states;
}

bool ZKPDataAccessor::markEntityAsDeleted(const base::Value& entity) {
    // Stays null for an entity without an id. The condition id=NULL matches no row, so the
    // statement then changes nothing.
    base::Value id;
    if (auto object = entity.asObjectOf<ZKPEntityBase>()) {
        if (object->internalId()) id = base::Value(*object->internalId());
    } else if (const auto* dictionary = entity.asDictionary()) {
        id = bindValue(*dictionary, "Id");
    }
    if (ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(markDeletedSQL_, {id})) return true;
    ZKP_LOG_ERROR(base::format("Unable to set %@ as deleted in table %@", ZKPUtilities::shapeDescription(entity),
                               queryMetaData_.tableName));
    return false;
}

// A missing row and a failed query both answer false here, unlike in
// isEntityMissingOrMarkedAsDeleted, where a missing row answers true.
bool ZKPDataAccessor::isEntityMarkedAsDeleted(const std::string& entityId) {
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(entityMarkedAsDeletedSQL_, {base::Value(entityId)});
    if (!resultSet) return false;
    bool deleted = resultSet->next() && resultSet->boolForColumnIndex(0);
    resultSet->close();
    return deleted;
}

bool ZKPDataAccessor::isEntityMissingOrMarkedAsDeleted(const std::string& entityId) {
    auto resultSet = ZKPDBManager::sharedInstance()->executeSQLQuery(entityMarkedAsDeletedSQL_, {base::Value(entityId)});
    if (!resultSet) return false;  // unknown: the soft delete runs and reports its own failure
    // next() has to be called first: without a row there is no column to read, and the || keeps
    // the read from happening.
    bool answer = !resultSet->next() || resultSet->boolForColumnIndex(0);
    resultSet->close();
    return answer;
}

// Brings a value into the form an amount column may store: null, integers and decimals as they
// are, texts only if they are exact decimals, doubles converted. NaN is the sign for "refuse",
// which exactAmounts tests for.
base::Value ZKPDataAccessor::amountValue(base::Value value) {
    using T = base::Value::Type;
    switch (value.type()) {
        case T::Null:
        case T::Integer:
        case T::Decimal: return value;
        case T::String: return base::Value(exactDecimalFromText(*value.asString()));
        case T::Double: return base::Value(base::Decimal::fromDouble(*value.asDouble()));
        default: return base::Value(base::Decimal::notANumber());
    }
}

const std::vector<bool>& ZKPDataAccessor::amountFields() const {
    // The acquire load pairs with the release store below, so a thread that sees the flag also
    // sees the finished vector and needs no lock. The second test under the lock keeps a thread
    // that waited from reading the table again.
    if (!amountFieldsRead_.load(std::memory_order_acquire)) {
        static std::mutex reading;
        const std::lock_guard lock(reading);
        if (!amountFieldsRead_.load(std::memory_order_relaxed)) {
            // Must be complete before the flag is set, because readers on the fast path take the
            // vector without the lock.
            amountFields_ = amountFieldsOf(queryMetaData_.tableName.value_or(""), queryMetaData_.fieldNames);
            amountFieldsRead_.store(true, std::memory_order_release);
        }
    }
    return amountFields_;
}

namespace {

bool isNotANumber(const base::Value& amount) {
    const auto* d = amount.asDecimal();
    return d && d->isNaN();
}

}  // namespace

// `row` is a row of values by field, as a vector or as arguments.
template <class Row>
void ZKPDataAccessor::logRefusedAmount(const Row& row, std::size_t field) const {
    // Finds the row's id by its field name. If there is no field "id", the search gives an index
    // past the last field, which the size test turns into the text "(no id)". The message names
    // table, id and column but not the refused value.
    const auto& fields = queryMetaData_.fieldNames;
    const auto id = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), "id") - fields.begin());
    const std::string* idText = id < row.size() ? row[id].asString() : nullptr;
    ZKP_LOG_ERROR(base::format("Unable to store %@ %@: its %@ is not a decimal number",
                               queryMetaData_.tableName.value_or(""), idText ? *idText : std::string("(no id)"),
                               fields[field]));
}

bool ZKPDataAccessor::exactAmounts(std::vector<base::Value>& values) const {
    const std::vector<bool>& amountFields = this->amountFields();
    for (std::size_t i = 0; i < values.size() && i < amountFields.size(); ++i) {
        if (!amountFields[i]) continue;
        // The value is moved out, so a refused row is no longer complete and must not be written;
        // the false answer ensures that in updateRow.
        base::Value amount = amountValue(std::move(values[i]));
        if (isNotANumber(amount)) {
            logRefusedAmount(values, i);
            return false;
        }
        values[i] = std::move(amount);
    }
    return true;
}

bool ZKPDataAccessor::exactAmounts(ZKPRowArguments& row, bool report) const {
    using T = base::Value::Type;
    // A row prepared ahead that has already passed is not converted a second time.
    if (row.amountsExact()) return true;
    const std::vector<bool>& amountFields = this->amountFields();
    for (std::size_t i = 0; i < row.size() && i < amountFields.size(); ++i) {
        if (!amountFields[i]) continue;
        const base::Value& value = row[i];
        // amountValue keeps these as they are: they stay bound where they are.
        if (value.type() == T::Null || value.type() == T::Integer || value.type() == T::Decimal) continue;
        // Works on a copy, since the row may only refer to a value inside the entity. replace()
        // then puts the converted amount into the row and leaves the entity as it was.
        base::Value amount = amountValue(value);
        if (isNotANumber(amount)) {
            if (report) logRefusedAmount(row, i);
            return false;
        }
        row.replace(i, std::move(amount));
    }
    // Set only after all amounts have passed. A row that was refused stays unmarked and is checked
    // again when it is to be written.
    row.setAmountsExact();
    return true;
}

bool ZKPDataAccessor::updateRow(std::vector<base::Value> values) {
    // The amounts are checked first, so a refused row never reaches the database. Its false answer
    // fails the whole batch in writeBatch.
    return exactAmounts(values) && ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values));
}

bool ZKPDataAccessor::updateRow(ZKPRowArguments& row) {
    // Binds by address instead of copying, so whatever the row refers to must live until the
    // statement has run.
    return exactAmounts(row) &&
           ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgAddresses(getUpdateSQL(), row.addresses());
}

// A key that is absent becomes a null value and so is stored as SQL NULL, the same as an explicit
// null in the JSON.
base::Value ZKPDataAccessor::bindValue(const base::Dictionary& entity, std::string_view key) {
    const auto* found = entity.find(key);
    return found ? *found : base::Value();
}

// Gives the address of the value inside the entity, or null if the value is no dictionary or has
// no "Id".
const base::Value* ZKPDataAccessor::idOf(const base::Value& entity) {
    const auto* fields = entity.asDictionary();
    return fields ? fields->find("Id") : nullptr;
}

base::Value ZKPDataAccessor::bindRefValue(const base::Dictionary& entity, std::string_view key) {
    const auto* found = refValue(entity, key);
    return found ? *found : base::Value();
}

// Follows the v3 form of a reference: for {"CustomerRef": {"value": "42"}} and the key
// "CustomerRef" it finds "42". A step that is missing, or a reference that is no dictionary, gives
// null.
const base::Value* ZKPDataAccessor::refValue(const base::Dictionary& entity, std::string_view key) {
    const auto* ref = entity.find(key);
    const auto* refMap = ref ? ref->asDictionary() : nullptr;
    return refMap ? refMap->find("value") : nullptr;
}

base::Value ZKPDataAccessor::metaDataTime(const base::Dictionary& entity, std::string_view key) {
    const auto* meta = entity.find("MetaData");
    const auto* metaMap = meta ? meta->asDictionary() : nullptr;
    const auto* found = metaMap ? metaMap->find(key) : nullptr;
    const auto* text = found ? found->asString() : nullptr;
    if (!text) return base::Value();
    const auto date = parseRFC3339DateTime(*text);
    // Only a text that does not parse is logged; a time that is absent is ordinary and passes
    // silently as null.
    if (!date) logInvalidDateInField(base::format("MetaData.%@", std::string(key)));
    return date ? base::Value(*date) : base::Value();
}

base::Value ZKPDataAccessor::columnValue(const ZKPCacheColumn& column, const base::Dictionary& entity,
                                         const base::Dictionary& calculated) {
    using From = ZKPCacheColumn::From;
    // The column's declaration says where its value comes from, and the key is read accordingly: a
    // field name, the name of a reference, or a path. Only a Computed column ignores the key and
    // asks its function, giving null if it has none.
    switch (column.from) {
        case From::Key: return bindValue(entity, column.key);
        case From::Ref: return bindRefValue(entity, column.key);
        case From::MetaTime: return metaDataTime(entity, column.key);
        case From::Path: return ZKPEntityValues::at(entity, column.key);
        case From::Day: return ZKPEntityValues::serviceDate(entity, column.key);
        case From::Moment: return ZKPEntityValues::dateTime(entity, column.key);
        case From::LastFour: return ZKPEntityValues::lastFour(entity, column.key);
        case From::Calculated: return ZKPEntityValues::calculated(calculated, column.key);
        case From::Computed: return column.compute ? column.compute(entity) : base::Value();
    }
    return {};
}

std::vector<base::Value> ZKPDataAccessor::columnRow(const base::Dictionary& entity) const {
    const auto& columns = queryMetaData_.columns;
    // The calculated values are prepared once per entity and shared by its columns, and left out
    // altogether when no declared column reads them.
    const base::Dictionary calculated = columnsReadCalculated_ ? calculatedValues(entity) : base::Dictionary();
    std::vector<base::Value> values;
    values.reserve(columns.size());
    for (const auto& column : columns) values.push_back(columnValue(column, entity, calculated));
    return values;
}

// Gives the same values in the same order as columnRow, but plain fields and references are added
// by address. The entity must therefore outlive the row and stay unchanged; in writeBatch the
// batch itself guarantees that.
ZKPRowArguments ZKPDataAccessor::columnArguments(const base::Dictionary& entity) const {
    using From = ZKPCacheColumn::From;
    const auto& columns = queryMetaData_.columns;
    const base::Dictionary calculated = columnsReadCalculated_ ? calculatedValues(entity) : base::Dictionary();
    ZKPRowArguments row(columns.size());
    for (const auto& column : columns) {
        if (column.from == From::Key)
            row.add(entity.find(column.key));
        else if (column.from == From::Ref)
            row.add(refValue(entity, column.key));
        else
            row.add(columnValue(column, entity, calculated));
    }
    return row;
}

// Reads by column name, not by slot, so any statement that selects these three columns will do,
// whatever their order.
void ZKPDataAccessor::readIdentity(const sql::ResultSet& rs, ZKPEntityBase& entity) {
    entity.setCreateTime(timeStampForColumn(rs, "createTime"));
    entity.setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    entity.setSyncToken(rs.stringForColumn("syncToken"));
}

base::Dictionary ZKPDataAccessor::calculatedValues(const base::Dictionary&) const { return {}; }

// ---- Synchronisation marks

base::Date ZKPDataAccessor::getLastUpdateTimeForData(const std::optional<std::string>& type) {
    // The epoch stands for "never fetched". It is the answer for a missing type, table or row and
    // for a failed query, and updateEntities treats such a mark as a first fetch.
    const base::Date epoch(0);
    if (!type) return epoch;
    auto manager = ZKPDBManager::sharedInstance();
    if (!manager->tableExists(kDataUpdateInfoTable)) return epoch;
    auto resultSet = manager->executeSQLQuery("SELECT lastUpdateTime FROM dataupdateinfo_table_v3 WHERE entityType=?",
                                              {base::Value(*type)});
    if (!resultSet) return epoch;
    std::optional<base::Date> found;
    if (resultSet->next()) found = timeStampForColumnIndex(*resultSet, 0);
    resultSet->close();
    return found.value_or(epoch);
}

bool ZKPDataAccessor::setLastUpdateTimeForData(const std::optional<base::Date>& lastUpdateTime,
                                               const std::optional<std::string>& type,
                                               const std::optional<base::Date>& lastFetchTime) {
    auto manager = ZKPDBManager::sharedInstance();
    // Without the table there is nowhere to keep a mark, and that does not count as a failure.
    if (!manager->tableExists(kDataUpdateInfoTable)) return true;
    auto orNull = [](const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); };
    // Replaces the row of the type as a whole, so passing no lastFetchTime erases the one stored
    // before.
    if (manager->executeSQLUpdateWithArgs(
            "INSERT OR REPLACE INTO dataupdateinfo_table_v3 (entityType, lastUpdateTime, lastFetchTime) VALUES (?, ?, ?)",
            {type ? base::Value(*type) : base::Value(), orNull(lastUpdateTime), orNull(lastFetchTime)})) {
        return true;
    }
    ZKP_LOG_ERROR(base::format("Unable to update DB with last update time for entity type: %@", type));
    return false;
}

bool ZKPDataAccessor::setLastUpdateTime(const std::optional<base::Date>& lastUpdateTime,
                                        const std::optional<base::Date>& lastFetchTime) {
    // The mark is filed under entityType(), not v3EntityType(), and has to be asked for by the
    // same name.
    return setLastUpdateTimeForData(lastUpdateTime, entityType(), lastFetchTime);
}

bool ZKPDataAccessor::hasDataBeenFetched(const std::optional<std::string>& type) {
    return getLastUpdateTimeForData(type) > base::Date(0);
}

bool ZKPDataAccessor::hasAnyEntityBeenFetched() {
    auto manager = ZKPDBManager::sharedInstance();
    if (!manager->tableExists(kDataUpdateInfoTable)) return false;
    auto resultSet = manager->executeSQLQuery("SELECT MAX(lastUpdateTime) FROM dataupdateinfo_table_v3");
    if (!resultSet) return false;
    // MAX over an empty table still returns one row, holding NULL. The presence of a row therefore
    // proves nothing, and the time itself must be tested.
    bool found = resultSet->next() && timeStampForColumnIndex(*resultSet, 0).has_value();
    resultSet->close();
    return found;
}

std::optional<base::Date> ZKPDataAccessor::getLastSyncCompletionTimestamp() {
    // Kept among the local database properties rather than in the table of marks, as it concerns a
    // sync as a whole and not one entity type.
    return ZKPLocalDBProperties::sharedInstance()->getDateProperty(kZKPLastSyncCompletionTimestamp);
}

bool ZKPDataAccessor::setLastSyncCompletionTimestamp(base::Date timestamp) {
    return ZKPLocalDBProperties::sharedInstance()->setDateProperty(kZKPLastSyncCompletionTimestamp, timestamp);
}

// ---- ZKPListEntitiesDA

ZKPOptionalEntityList ZKPListEntitiesDA::getAllEntities() {
    ZKPQueryDescriptor descriptor;
    // Rows whose active column is NULL are left out, while a NULL in deleted counts as not
    // deleted. If no row qualifies the caller gets nullopt, not an empty list.
    descriptor.setCondition("active=1 AND (deleted IS NULL OR deleted!=1)");
    descriptor.setSortDescriptors({{"name", true}});
    return getEntitiesWithDescriptor(descriptor, {});
}

namespace {
// Runs during static initialisation for its effect alone; the constant just gives the call a
// place. The registration under these names is what lets accessorForClassName find a class by text
// and test its ancestry.
const auto registration = [] {
    base::ClassBuilder<ZKPDataAccessor>::lazy("ZKPDataAccessor", [](auto&) {});
    base::ClassBuilder<ZKPListEntitiesDA, ZKPDataAccessor>::lazy("ZKPListEntitiesDA", [](auto&) {});
    return true;
}();
}  // namespace

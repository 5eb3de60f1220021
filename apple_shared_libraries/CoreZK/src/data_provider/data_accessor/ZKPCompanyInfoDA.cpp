/*
 * Reads and writes the company's own record and its contact details, and keeps copies in the
 * shared memory cache. On a read, entityFromResult turns a row into a new object and puts it in
 * the cache under its id; companyInfo() adds a second entry under a fixed key and trusts it only
 * while the database stamp is unchanged. On a write, updateOneEntity stores a whole row or just
 * the logo, and evicts cached entities before the statement runs. The list of columns in
 * fillQueryMetaData and the list of values in updateOneEntity run in the same order and have to be
 * changed together.
 */
#include "data_provider/data_accessor/ZKPCompanyInfoDA.h"

#include <cstdint>
#include <optional>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPEmailAddressDA.h"
#include "data_provider/data_accessor/ZKPPhoneNumberDA.h"
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"
#include "data_provider/data_accessor/ZKPWebAddressDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "db/ZKPDatabase.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The state of the database as one connection sees it: the rows its own statements changed, and the
// version of the file its other connections' commits move on. While both stay, no row has changed.
struct ChangeStamp {
    std::int64_t changes = 0;
    std::int64_t version = 0;
    bool operator==(const ChangeStamp&) const = default;
};

// Both counters are needed: SQLite's total_changes() counts only this connection's own row
// changes, while data_version moves only when another connection commits. A failed query or a
// missing row gives none, which companyInfo() takes as "state unknown": it then neither serves the
// remembered record nor stores a new one.
std::optional<ChangeStamp> changeStampOf(ZKPDatabase& connection) {
    auto rs = connection.executeQuery("SELECT total_changes(), data_version FROM pragma_data_version");
    if (!rs) return std::nullopt;
    std::optional<ChangeStamp> stamp;
    if (rs->next()) stamp = ChangeStamp{rs->longLongIntForColumnIndex(0), rs->longLongIntForColumnIndex(1)};
    rs->close();
    return stamp;
}

// The company record read last, kept in the memory cache with the connection it was read on and that
// connection's stamp from before the read. Never handed out: callers get copies.
class CompanyInfoRecord : public base::Object {
public:
    CompanyInfoRecord(std::shared_ptr<const ZKPCompanyInfo> info, std::weak_ptr<ZKPDatabase> connection,
                      ChangeStamp stamp)
        : info(std::move(info)), connection(std::move(connection)), stamp(stamp) {}
    std::string className() const override { return "ZKPCompanyInfoRecord"; }
    const std::shared_ptr<const ZKPCompanyInfo> info;
    // Held weakly so that a record lying in the cache does not keep a connection alive. Once the
    // connection is gone, lock() gives null and the record can no longer match.
    const std::weak_ptr<ZKPDatabase> connection;
    const ChangeStamp stamp;
};

// A caller's own copy of the record: every column and contact detail, nothing shared with the original.
std::shared_ptr<ZKPCompanyInfo> ownCopy(const ZKPCompanyInfo& record) {
    // The static cast does no check, so copy() has to return a ZKPCompanyInfo. The two setters
    // below run after copy(); a new field that copy() does not carry has to be set here too, or
    // callers served from memory would not get it.
    auto made = std::static_pointer_cast<ZKPCompanyInfo>(record.copy());
    made->setFlavorStratum(record.flavorStratum());
    made->setIsVexoEnabled(record.isVexoEnabled());
    return made;
}

// The owner's rows of one contact-detail accessor as the typed list; none without rows.
template <class Detail, class Accessor>
ZKPContactDetailList<Detail> contactsOf(const ZKPEntityBase& owner) {
    auto accessor = ZKPDataAccessor::accessor<Accessor>();
    auto rows = accessor ? accessor->contactInfoForEntity(owner) : std::nullopt;
    // A missing accessor and an owner without rows both end here as "none", so the caller cannot
    // tell them apart.
    if (!rows) return std::nullopt;
    std::vector<std::shared_ptr<Detail>> list;
    list.reserve(rows->size());
    for (const auto& row : *rows) {
        // Rows of another detail class are dropped. As contactInfoForEntity never returns an empty
        // list, an empty result here means that no row had the type Detail.
        if (auto detail = std::dynamic_pointer_cast<Detail>(row)) list.push_back(std::move(detail));
    }
    return list;
}

template <class Accessor>
bool writeContacts(const ZKPV3Batch& entities, std::string_view type) {
    // A missing accessor counts as a failed write, so a batch is not reported as stored while one
    // kind of its contact rows was skipped.
    auto accessor = ZKPDataAccessor::accessor<Accessor>();
    return accessor && accessor->updateWithEntities(entities, type);
}

// "1" when the last "NameValue" entry named "VexoEnabled" holds exactly "true", "0" for any other value;
// null without such an entry.
base::Value vexoFlag(const base::Dictionary& entity) {
    base::Value flag;
    const auto* entries = entity.find("NameValue");
    if (!entries || !entries->isArray()) return flag;
    for (const auto& entry : *entries->asArray()) {
        const auto* fields = entry.asDictionary();
        const auto* name = fields ? fields->find("Name") : nullptr;
        // Entries that are no dictionary, or whose "Name" is missing or not a string, are passed
        // over like entries with another name.
        if (!name || !name->asString() || *name->asString() != "VexoEnabled") continue;
        const auto* value = fields->find("Value");
        const bool on = value && value->asString() && *value->asString() == "true";
        // The loop goes on after a match, so the last entry decides: "true" followed by "false"
        // gives "0". The comparison is exact, so "True" or a Value that is not a string gives "0"
        // as well.
        flag = base::Value(std::string(on ? "1" : "0"));
    }
    return flag;
}

// A missing key, a value that is not a string and a text that does not parse as a date all give
// null, so a bad date does not stop the rest of the record from being written.
base::Value dayOf(const base::Dictionary& entity, std::string_view key) {
    const auto* found = entity.find(key);
    const auto* text = found ? found->asString() : nullptr;
    auto date = text ? parseV3DataServicesTxnDate(*text, key) : std::nullopt;
    return date ? base::Value(*date) : base::Value();
}

}  // namespace

void ZKPCompanyInfoDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPCompanyInfo::runtimeClass;
    metaData.tableName = "company_information_table_v3";
    // These 21 names stand in the same order as the 21 values built in updateOneEntity. A column
    // added here needs its value at the same position there, or the later values would land in the
    // wrong columns.
    metaData.fieldNames = {"id",
                           "createTime",
                           "lastUpdateTime",
                           "syncToken",
                           "companyName",
                           "legalName",
                           "companyFileName",
                           "zkVersion",
                           "flavorStratum",
                           "isSampleFile",
                           "companyUserId",
                           "companyUserAdminEmail",
                           "companyStartDate",
                           "fiscalYearStartMonth",
                           "taxYearStartMonth",
                           "defaultTimeZone",
                           "hasMultiByteCharSupport",
                           "countryCode",
                           "supportedLanguages",
                           "logoUrl",
                           "isVexoEnabled"};
}

ZKPEntityPtr ZKPCompanyInfoDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    if (!id) return nullptr;
    auto info = std::make_shared<ZKPCompanyInfo>();
    info->setInternalId(id);
    info->setCreateTime(timeStampForColumn(rs, "createTime"));
    info->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    info->setSyncToken(rs.stringForColumn("syncToken"));
    info->setCompanyName(rs.stringForColumn("companyName"));
    info->setLegalName(rs.stringForColumn("legalName"));
    info->setCompanyFileName(rs.stringForColumn("companyFileName"));
    info->setZkVersion(rs.stringForColumn("zkVersion"));
    info->setFlavorStratum(rs.stringForColumn("flavorStratum"));
    info->setIsSampleFile(rs.boolForColumn("isSampleFile"));
    info->setCompanyUserId(rs.stringForColumn("companyUserId"));
    info->setCompanyUserAdminEmail(rs.stringForColumn("companyUserAdminEmail"));
    info->setCompanyStartDate(timeStampForColumn(rs, "companyStartDate"));
    info->setFiscalYearStartMonth(rs.stringForColumn("fiscalYearStartMonth"));
    info->setTaxYearStartMonth(rs.stringForColumn("taxYearStartMonth"));
    info->setDefaultTimeZone(rs.stringForColumn("defaultTimeZone"));
    info->setHasMultiByteCharSupport(rs.boolForColumn("hasMultiByteCharSupport"));
    info->setCountryCode(rs.stringForColumn("countryCode"));
    info->setSupportedLanguages(rs.stringForColumn("supportedLanguages"));
    info->setLogoUrl(rs.stringForColumn("logoUrl"));
    info->setIsVexoEnabled(rs.boolForColumn("isVexoEnabled"));
    // The earlier object of this id leaves the cache before the new one goes in. Code that still
    // holds the earlier object keeps it as it was, because a row is never written into an existing
    // object here.
    memCache().removeEntityById(id);
    memCache().addEntity(info);
    return info;
}

// Takes the stamp, tries the remembered record, and otherwise reads the table and remembers a copy
// of what it found. Null means that the query failed or that the table has no row.
std::shared_ptr<ZKPCompanyInfo> ZKPCompanyInfoDA::companyInfo() {
    static const std::string key = "ZKPCompanyInfoRecordKey";
    auto connection = ZKPDBManager::sharedInstance()->dbConnection();
    // Taken before the read on purpose. If a row changes between the stamp and the read, the
    // stored stamp is already out of date and the next call reads again; a stamp taken afterwards
    // could mark old values as current.
    const auto stamp = connection ? changeStampOf(*connection) : std::nullopt;
    if (auto record = std::dynamic_pointer_cast<CompanyInfoRecord>(memCache().getObject(key))) {
        // The counters belong to one connection, so equal numbers from two connections prove
        // nothing; that is why the connection is compared too. A stamp exists only with a live
        // connection, so an expired weak pointer, which locks to null, cannot match.
        if (stamp && record->stamp == *stamp && record->connection.lock() == connection)
            return ownCopy(*record->info);
        memCache().removeObject(key);
    }
    ZKPQueryDescriptor descriptor;
    auto found = getEntitiesWithDescriptor(descriptor, {});
    if (!found || found->empty()) return nullptr;
    auto info = std::dynamic_pointer_cast<ZKPCompanyInfo>(found->front());
    // The cache gets its own copy, so whatever the caller later sets on the returned object does
    // not show up in the next caller's record. Without a stamp nothing is stored, since its
    // freshness could not be checked later.
    if (info && stamp)
        memCache().addObject(std::make_shared<CompanyInfoRecord>(ownCopy(*info), connection, *stamp), key);
    return info;
}

void ZKPCompanyInfoDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto info = std::dynamic_pointer_cast<ZKPCompanyInfo>(entity);
    if (!info) return;
    // Each setter runs even when no rows were found, so a list that the object already had is
    // replaced by "none".
    info->setPhysicalAddresses(contactsOf<ZKPAddress, ZKPPhysicalAddressDA>(*info));
    info->setEmailAddresses(contactsOf<ZKPEmailAddress, ZKPEmailAddressDA>(*info));
    info->setPhoneNumbers(contactsOf<ZKPPhoneNumber, ZKPPhoneNumberDA>(*info));
    info->setWebAddresses(contactsOf<ZKPWebAddress, ZKPWebAddressDA>(*info));
}

bool ZKPCompanyInfoDA::updateContainedEntities(const ZKPV3Batch& entities) {
    // An empty batch succeeds before any accessor is looked up. Otherwise && stops at the first
    // accessor that fails, when the rows of the ones before it have already been written.
    if (entities.empty()) return true;
    const std::string type = v3EntityType();
    return writeContacts<ZKPPhysicalAddressDA>(entities, type) &&
           writeContacts<ZKPEmailAddressDA>(entities, type) &&
           writeContacts<ZKPPhoneNumberDA>(entities, type) && writeContacts<ZKPWebAddressDA>(entities, type);
}

// The table name goes into the text because SQL cannot bind a table name; the id is bound. A
// failed query and a missing row both give none.
std::optional<std::string> ZKPCompanyInfoDA::logoUrlForId(const base::Value& entityId) {
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT logoUrl FROM %@ WHERE id=?", queryMetaData_.tableName.value_or("")), {entityId});
    if (!rs) return std::nullopt;
    std::optional<std::string> url;
    if (rs->next()) url = rs->stringForColumnIndex(0);
    rs->close();
    return url;
}

bool ZKPCompanyInfoDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    auto manager = ZKPDBManager::sharedInstance();
    bool written = false;
    // The presence of the key decides, not its value: a dictionary with a null "SyncToken" still
    // takes the path that writes the whole row.
    if (e->find("SyncToken")) {
        const base::Value id = bindValue(*e, "Id");
        const base::Value created = metaDataTime(*e, "CreateTime");
        base::Value updated = metaDataTime(*e, "LastUpdatedTime");
        // A record without "LastUpdatedTime" takes its creation time; if that is missing too, the
        // column stays null.
        if (updated.isNull()) updated = created;
        // Evicted before the write, so that a later read by id builds its object from the table
        // and does not return the earlier one.
        if (const auto* text = id.asString()) memCache().removeEntityById(*text);
        base::Value logo;
        // A "logoUrl" key wins even with a null value, which clears the stored logo. Without the
        // key the stored URL is looked up now, before the write, because the statement below sets
        // every listed column and would lose it. For example, with "a.png" stored and no key
        // given, "a.png" is written back.
        if (const auto* given = e->find("logoUrl")) {
            logo = *given;
        } else if (auto stored = logoUrlForId(id)) {
            logo = base::Value(*stored);
        }
        std::vector<base::Value> values{id,
                                        created,
                                        updated,
                                        bindValue(*e, "SyncToken"),
                                        bindValue(*e, "CompanyName"),
                                        bindValue(*e, "LegalName"),
                                        bindValue(*e, "CompanyFileName"),
                                        bindValue(*e, "ZKVersion"),
                                        bindValue(*e, "FlavorStratum"),
                                        bindValue(*e, "SampleFile"),
                                        bindValue(*e, "CompanyUserId"),
                                        bindValue(*e, "CompanyUserAdminEmail"),
                                        dayOf(*e, "CompanyStartDate"),
                                        bindValue(*e, "FiscalYearStartMonth"),
                                        bindValue(*e, "TaxYearStartMonth"),
                                        bindValue(*e, "DefaultTimeZone"),
                                        bindValue(*e, "MultiByteCharsSupported"),
                                        bindValue(*e, "Country"),
                                        bindValue(*e, "SupportedLanguages"),
                                        std::move(logo),
                                        vexoFlag(*e)};
        written = manager->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values));
    } else {
        // A logo-only update: the statement sets every row, so no cached record stays current.
        memCache().removeAllEntities();
        written = manager->executeUncachedSQLUpdate(
            base::format("UPDATE %@ SET logoUrl=?", queryMetaData_.tableName.value_or("")),
            {bindValue(*e, "logoUrl")});
    }
    if (written) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

namespace {
// The constant exists for its initialiser, which registers the class by name during static
// initialisation. The returned true has no other use.
const auto registration = [] {
    base::ClassBuilder<ZKPCompanyInfoDA, ZKPDataAccessor>::lazy("ZKPCompanyInfoDA", [](auto&) {});
    return true;
}();
}  // namespace

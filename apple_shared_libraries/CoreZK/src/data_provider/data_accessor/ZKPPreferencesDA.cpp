/*
 * Keeps the company preferences as one JSON record and serves them both as an object and as two
 * derived values, the home currency and the multi-currency switch. Reading goes from row to
 * entityFromResult, which sets references by id, and readDependentsForEntity then replaces them
 * with stored entities. The object is shared through the memory cache, where a separate record
 * remembers its id; the derived values live in members guarded by mutex_. A write reads the old
 * home currency, empties the entity cache, stores the row and only then updates the derived
 * values.
 */
#include "data_provider/data_accessor/ZKPPreferencesDA.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The id of the cached preferences object, kept in the memory cache under kZKPPreferencesInternalIdKey.
class PreferencesIdRecord : public base::Object {
public:
    explicit PreferencesIdRecord(std::string id) : id(std::move(id)) {}
    std::string className() const override { return "ZKPPreferencesIdRecord"; }
    // Constant, so a change of id means putting a new record in the cache.
    const std::string id;
};

const std::string& idKey() {
    static const std::string key(kZKPPreferencesInternalIdKey);
    return key;
}

// The text at the path: a text as it is, a number as its text; none otherwise.
std::optional<std::string> textAt(const base::Dictionary& document, std::string_view path) {
    auto value = jsonValueForKeyPath(document, path);
    if (!value) return std::nullopt;
    if (const auto* text = value->asString()) return *text;
    if (value->isNumber()) return value->stringValue();
    return std::nullopt;
}

// A missing path counts as false, so callers cannot tell an absent switch from one that is off.
bool boolAt(const base::Dictionary& document, std::string_view path) {
    auto value = jsonValueForKeyPath(document, path);
    return value && value->boolValue();
}

// Each entry of "OtherPrefs.NameValue" that is an object, in order.
template <class Visit>
void forEachNameValue(const base::Dictionary& document, Visit visit) {
    auto entries = jsonValueForKeyPath(document, ZKP_V3_PREFS_OTHER_PREFS);
    if (!entries || !entries->isArray()) return;
    for (const auto& entry : *entries->asArray()) {
        const auto* fields = entry.asDictionary();
        if (!fields) continue;
        const auto* name = fields->find("Name");
        // Entries whose name is missing or not text are skipped without ending the walk.
        if (!name || !name->asString()) continue;
        // The value pointer is null when the entry has no value field, so a visitor must check it
        // before use.
        visit(*name->asString(), fields->find(ZKP_V3_PREFS_OTHER_PREFS_VALUE));
    }
}

// Same conversion as textAt, but for a value already found; null gives none.
std::optional<std::string> textOf(const base::Value* value) {
    if (!value) return std::nullopt;
    if (const auto* text = value->asString()) return *text;
    if (value->isNumber()) return value->stringValue();
    return std::nullopt;
}

// The stored entity of the reference's id; null for no reference, no id or no stored row.
template <class Entity, class Accessor>
std::shared_ptr<Entity> resolved(const std::shared_ptr<Entity>& reference) {
    // A null result covers several cases alike: no reference, no id, no accessor, no stored row,
    // or a stored entity of another class.
    if (!reference || !reference->internalId()) return nullptr;
    auto accessor = ZKPDataAccessor::accessor<Accessor>();
    if (!accessor) return nullptr;
    auto found = accessor->getDetailById(reference->internalId());
    return found ? std::dynamic_pointer_cast<Entity>(*found) : nullptr;
}

}  // namespace

void ZKPPreferencesDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPCompanyPreferences::runtimeClass;
    metaData.tableName = "preferences_table_v3";
    // updateOneEntity binds its five values in this order.
    metaData.fieldNames = {"id", "createTime", "lastUpdateTime", "syncToken", "jsonData"};
}

// ---- Reading the object

ZKPEntityPtr ZKPPreferencesDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    if (!id) return nullptr;
    // A cached object wins over the row, whose other columns are then not looked at. That is why
    // updateOneEntity has to empty the cache when the record changes.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    preferences->setInternalId(id);
    preferences->setCreateTime(timeStampForColumn(rs, "createTime"));
    preferences->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    preferences->setSyncToken(rs.stringForColumn("syncToken"));
    // Must come before the lookups below, which read their ids from this JSON.
    preferences->setJsonData(rs.stringForColumn("jsonData"));

    std::optional<std::string> defaultItemId, assetId, incomeId, expenseId;
    forEachNameValue(preferences->json(), [&](const std::string& name, const base::Value* value) {
        // Two names feed the default item and the later entry wins: "3" under one and then "7"
        // under the other gives "7". A later entry without a usable value resets the id to none.
        if (name == ZKP_V3_PREFS_DEFAULT_ITEM || name == ZKP_V3_PREFS_OTHER_DEFAULT_ITEM)
            defaultItemId = textOf(value);
        else if (name == ZKP_V3_PREFS_UNCATEGORIZED_ASSET_ACCOUNT_ID)
            assetId = textOf(value);
        else if (name == ZKP_V3_PREFS_UNCATEGORIZED_INCOME_ACCOUNT_ID)
            incomeId = textOf(value);
        else if (name == ZKP_V3_PREFS_UNCATEGORIZED_EXPENSE_ACCOUNT_ID)
            expenseId = textOf(value);
    });
    // From here on the references are made from ids alone, so building the object queries no other
    // table; readDependentsForEntity looks the entities up.
    preferences->setDefaultItem(ZKPEntityBase::hollowInstanceWithId<ZKPItem>(defaultItemId));
    preferences->setDefaultSalesTerms(ZKPEntityBase::hollowInstanceWithId<ZKPTerms>(
        preferences->stringValue(ZKP_V3_PREFS_DEFAULT_SALES_TERMS)));
    preferences->setDefaultSalesTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(
        preferences->stringValue(ZKP_V3_PREFS_SALES_TAX_TAX_GROUP_CODE_REF)));
    preferences->setUncategorizedAssetAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(assetId));
    preferences->setUncategorizedIncomeAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(incomeId));
    preferences->setUncategorizedExpenseAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(expenseId));
    // The object is cached before its references have been resolved.
    memCache().addEntity(preferences);
    return preferences;
}

// Replaces the six references by what the tables hold. One whose row cannot be found becomes null
// instead of keeping its bare id, so a later call has no id left to look up for it.
void ZKPPreferencesDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto preferences = std::dynamic_pointer_cast<ZKPCompanyPreferences>(entity);
    if (!preferences) return;
    preferences->setDefaultItem(resolved<ZKPItem, ZKPItemDA>(preferences->defaultItem()));
    preferences->setDefaultSalesTerms(resolved<ZKPTerms, ZKPTermsDA>(preferences->defaultSalesTerms()));
    preferences->setDefaultSalesTaxCode(
        resolved<ZKPSalesTaxCode, ZKPSalesTaxCodeDataAccessor>(preferences->defaultSalesTaxCode()));
    preferences->setUncategorizedAssetAccount(
        resolved<ZKPAccount, ZKPAccountDA>(preferences->uncategorizedAssetAccount()));
    preferences->setUncategorizedExpenseAccount(
        resolved<ZKPAccount, ZKPAccountDA>(preferences->uncategorizedExpenseAccount()));
    preferences->setUncategorizedIncomeAccount(
        resolved<ZKPAccount, ZKPAccountDA>(preferences->uncategorizedIncomeAccount()));
}

std::shared_ptr<ZKPCompanyPreferences> ZKPPreferencesDA::companyPreferences() {
    // Two steps: the record gives the id, the id gives the object. If either has left the cache,
    // the table is read instead.
    if (auto record = std::dynamic_pointer_cast<PreferencesIdRecord>(memCache().getObject(idKey()))) {
        if (auto cached = std::dynamic_pointer_cast<ZKPCompanyPreferences>(memCache().getEntity(record->id)))
            return cached;
    }
    // The descriptor is left at its defaults, and the first entity found is taken as the
    // preferences.
    ZKPQueryDescriptor descriptor;
    auto found = getEntitiesWithDescriptor(descriptor, {});
    if (!found || found->empty()) return nullptr;
    auto preferences = std::dynamic_pointer_cast<ZKPCompanyPreferences>(found->front());
    // Without an id there is nothing to remember, and the next call queries the table again.
    if (preferences && preferences->internalId())
        memCache().addObject(std::make_shared<PreferencesIdRecord>(*preferences->internalId()), idKey());
    return preferences;
}

// Removes just the remembered id. The entity itself is not removed here, so entityFromResult can
// still answer the next read with the cached object.
void ZKPPreferencesDA::resetCompanyPreferenceInCache() { memCache().removeObject(idKey()); }

// ---- Derived values

std::optional<base::Dictionary> ZKPPreferencesDA::storedRecord(bool& anyRow) {
    // Separates an empty table from a row whose text is missing or not a JSON object: both return
    // none, but only the second sets anyRow. The callers keep their held value in the first case
    // and replace it in the second.
    anyRow = false;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery("SELECT jsonData FROM preferences_table_v3");
    if (!rs) return std::nullopt;
    std::optional<std::string> text;
    if (rs->next()) {
        anyRow = true;
        text = rs->stringForColumnIndex(0);
    }
    // The text has been copied out by now, so the result set can be closed before parsing.
    rs->close();
    if (!text) return std::nullopt;
    auto parsed = base::JSON::read(*text);
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    return std::move(*parsed->asDictionary());
}

std::optional<std::string> ZKPPreferencesDA::homeCurrency() {
    {
        // The lock covers just this check and is released before the database is read. The
        // returned copy is made while it is still held.
        std::lock_guard guard(mutex_);
        if (homeCurrency_ && !homeCurrency_->empty()) return homeCurrency_;
    }
    bool anyRow = false;
    auto record = storedRecord(anyRow);
    // Without a row nothing is stored, so the next call looks again.
    if (!anyRow) return std::nullopt;
    auto code = record ? textAt(*record, ZKP_V3_PREFS_HOME_CURRENCY) : std::nullopt;
    std::lock_guard guard(mutex_);
    homeCurrency_ = code;
    return code;
}

void ZKPPreferencesDA::setHomeCurrency(std::optional<std::string> code) {
    std::lock_guard guard(mutex_);
    homeCurrency_ = std::move(code);
}

// Takes no lock itself, because the methods it calls lock mutex_ and a std::mutex cannot be locked
// twice by one thread. An empty table leaves the switch unread, so the next call tries again; a
// row that does not parse sets it to false and marks it read.
bool ZKPPreferencesDA::isMultiCurrencyEnabled() {
    if (!hasMultiCurrencyStatusBeenRead()) {
        bool anyRow = false;
        auto record = storedRecord(anyRow);
        if (anyRow) setMultiCurrencyEnabled(record && boolAt(*record, ZKP_V3_PREFS_MULTI_CURRENCY_ENABLED));
    }
    return multiCurrencyEnabled();
}

bool ZKPPreferencesDA::multiCurrencyEnabled() const {
    std::lock_guard guard(mutex_);
    return multiCurrencyEnabled_;
}

void ZKPPreferencesDA::setMultiCurrencyEnabled(bool enabled) {
    // Flag and value change under one lock, so a reader that sees the flag set finds the matching
    // value.
    std::lock_guard guard(mutex_);
    hasMultiCurrencyStatusBeenRead_ = true;
    multiCurrencyEnabled_ = enabled;
}

bool ZKPPreferencesDA::hasMultiCurrencyStatusBeenRead() const {
    std::lock_guard guard(mutex_);
    return hasMultiCurrencyStatusBeenRead_;
}

// Passing false makes the next isMultiCurrencyEnabled consult the table; until then
// multiCurrencyEnabled still gives the old value.
void ZKPPreferencesDA::setHasMultiCurrencyStatusBeenRead(bool read) {
    std::lock_guard guard(mutex_);
    hasMultiCurrencyStatusBeenRead_ = read;
}

// ---- Writing

bool ZKPPreferencesDA::doWeHaveTheLatestVersionOfThisEntity(const base::Dictionary& entity,
                                                            const std::optional<base::Date>& lastUpdateTime,
                                                            const ZKPReferenceMap& referenceMap,
                                                            bool& someVersionExists) {
    // The general check goes first, and its "no" is final; the comparison below can only turn a
    // "yes" into a "no".
    if (!ZKPDataAccessor::doWeHaveTheLatestVersionOfThisEntity(entity, lastUpdateTime, referenceMap,
                                                               someVersionExists))
        return false;
    // The same version may still differ in what the service left out of its version: the sales-tax switch
    // and the copy-memo entry.
    auto stored = companyPreferences();
    // With no stored object there is nothing to compare, so the entity is treated as not up to
    // date.
    if (!stored) return false;
    if (boolAt(entity, ZKP_V3_PREFS_USING_SALES_TAX) != stored->usingSalesTax()) return false;
    bool same = true;
    const bool copyMemo = stored->shouldCopyDTXTransactionDescriptionToMemo();
    forEachNameValue(entity, [&](const std::string& name, const base::Value* value) {
        // An incoming record without this entry counts as unchanged. An entry that has no value
        // counts as false, so it differs when the stored setting is true.
        if (name == ZKP_V3_PREFS_DTX_COPY_MEMO && (value && value->boolValue()) != copyMemo) same = false;
    });
    return same;
}

bool ZKPPreferencesDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    const auto json = getJSONString(entity);
    // homeCurrency may read the table, so after the write it could return the new code and the
    // change would go unnoticed.
    const auto previousHome = homeCurrency();  // before anything is written
    // Objects built from the old record must go, since entityFromResult prefers a cached one. If
    // the statement below fails, they are simply rebuilt from the row that remains.
    memCache().removeAllEntities();
    // Same order as fieldNames: id, createTime, lastUpdateTime, syncToken, jsonData.
    std::vector<base::Value> values{bindValue(*e, "Id"), metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"), bindValue(*e, "SyncToken"),
                                    json ? base::Value(*json) : base::Value()};
    if (!ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values))) {
        ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
        return false;  // the table kept the old record, and so do the derived values
    }
    const auto newHome = textAt(*e, ZKP_V3_PREFS_HOME_CURRENCY);
    // Going from "USD" to "CAD" stores the new code and raises the flag, and so does a record that
    // no longer names a currency. When no code was known before, as with the first record, nothing
    // is flagged and homeCurrency reads the code from the table when asked.
    if (previousHome && previousHome != newHome) {
        setHomeCurrency(newHome);
        ZKPAppContext::sharedInstance()->setDidHomeCurrencyChange(true);
    }
    // Taken from the entity just written, which spares a table read; a record without the switch
    // turns it off.
    setMultiCurrencyEnabled(boolAt(*e, ZKP_V3_PREFS_MULTI_CURRENCY_ENABLED));
    return true;
}

namespace {
// Runs during static initialization and registers the accessor under its class name, with
// ZKPDataAccessor as its base.
const auto registration = [] {
    base::ClassBuilder<ZKPPreferencesDA, ZKPDataAccessor>::lazy("ZKPPreferencesDA", [](auto&) {});
    return true;
}();
}  // namespace

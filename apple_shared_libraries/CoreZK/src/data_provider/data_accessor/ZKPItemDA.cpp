/*
 * Reads the items of item_table_v3 and turns rows into ZKPItem objects, with queries by id and
 * type and a parent-before-children listing. A row becomes an item through entityFromResult, which
 * asks the memory cache first and fills accounts and tax codes with objects that carry only an id.
 * readDependentsForEntity later swaps those for full objects, using the two accessors that
 * fillQueryMetaData stores, so the metadata has to be filled before dependents can be resolved.
 * The type queries share one pattern: getTypeCondition writes the placeholders and typeValues
 * supplies the values to bind, in the same order.
 */
#include "data_provider/data_accessor/ZKPItemDA.h"

#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The slot is allocated on first use and never destroyed, so it can still be reached while other
// static objects are torn down at exit.
base::SharedSlot<ZKPItemDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPItemDA>();
    return *shared;
}

// The NULL test is needed because in SQL `deleted!=1` is not true for a NULL, so rows that never
// had the flag set would drop out. A NULL in active does exclude the row.
constexpr std::string_view kLiveActive = "active=1 AND (deleted IS NULL OR deleted!=1)";

// "InvStartDate": a date-time as it is, a date alone as that day (12:00 UTC); null otherwise.
base::Value invStartDate(const base::Dictionary& entity) {
    const auto* found = entity.find("InvStartDate");
    const auto* text = found ? found->asString() : nullptr;
    // A missing key and a value that is not a string both end here as null.
    if (!text) return {};
    // Length alone decides: the 10 characters of "2024-03-05" become "2024-03-05T12:00:00Z", and
    // text of another length is parsed unchanged. Noon keeps the calendar day the same in time
    // zones up to almost twelve hours either side of UTC, where midnight would slip to the day
    // before in the west.
    const auto date = text->size() == 10 ? parseRFC3339DateTime(*text + "T12:00:00Z", "InvStartDate")
                                         : parseRFC3339DateTime(*text, "InvStartDate");
    return date ? base::Value(*date) : base::Value();
}

// Whether the first character of the name is a letter or mark (one code point, as composed).
bool beginsWithLetter(const std::string& name) {
    static const auto letters = base::CharacterSet::letterCharacterSet();
    const auto first = letters.rangeOfCharacterFromSet(name);
    // The search finds the first letter anywhere in the name, so its position must be checked too:
    // "3M tape" has its first letter at 1 and counts as not beginning with one. A name without
    // letters gives no range and is false as well.
    return first && first->location == 0;
}

// The constant exists for its initialiser, which registers the class under its name during static
// initialisation, without a call from elsewhere.
const auto registration = [] {
    base::ClassBuilder<ZKPItemDA, ZKPDataAccessor>::lazy("ZKPItemDA", [](auto&) {});
    return true;
}();

}  // namespace

// The slot is looked up on each call, so an accessor installed with setAccessor is returned from
// the next call on, while callers that kept an earlier pointer go on using that one. With an empty
// slot the base class supplies the instance.
std::shared_ptr<ZKPItemDA> ZKPItemDA::accessor() {
    if (auto installed = slot().get()) return installed;
    return ZKPDataAccessor::accessor<ZKPItemDA>();
}

void ZKPItemDA::setAccessor(std::shared_ptr<ZKPItemDA> accessor) { slot().set(std::move(accessor)); }

void ZKPItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once and then assigned to each metadata object. Key and Ref entries name the entity
    // key they come from; invStartDate has none and is computed by the function of that name.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"name", Key, "Name"}, {"type", Key, "Type"}, {"unitPrice", Key, "UnitPrice"},
                            {"priceIncludesTax", Key, "SalesTaxIncluded"}, {"ratePercent", Key, "RatePercent"},
                            {"taxable", Key, "Taxable"}, {"salesTaxCodeId", Ref, "SalesTaxCodeRef"},
                            {"descriptionText", Key, "Description"}, {"active", Key, "Active"},
                            {"subItem", Key, "SubItem"}, {"parentItemRef", Ref, "ParentRef"},
                            {"incomeAccountRef", Ref, "IncomeAccountRef"}, {"deleted", Key, "Deleted"},
                            {"expenseAccountRef", Ref, "ExpenseAccountRef"},
                            {"purchaseCost", Key, "PurchaseCost"}, {"purchaseDesc", Key, "PurchaseDesc"},
                            {"assetAccountRef", Ref, "AssetAccountRef"},
                            {"trackQtyOnHand", Key, "TrackQtyOnHand"}, {"qtyOnHand", Key, "QtyOnHand"},
                            {"invStartDate", Computed, {}, &invStartDate},
                            {"purchaseTaxCodeId", Ref, "PurchaseTaxCodeRef"},
                            {"purchaseTaxIncluded", Key, "PurchaseTaxIncluded"}}});
    metaData.entityClass = &ZKPItem::runtimeClass;
    metaData.tableName = "item_table_v3";
    metaData.columns = columns;
    // Derived from the columns just assigned, so this has to follow that assignment.
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
    accountDA_ = ZKPAccountDA::accessor();
    salesTaxCodeDA_ = ZKPSalesTaxCodeDataAccessor::accessor();
}

std::vector<int*> ZKPItemDA::declaredColumnSlots() {
    // After the four slots for id, times and sync token, the order is that of the columns listed
    // in fillQueryMetaData. A new column needs an entry in both lists, at the same place, and a
    // read in entityFromResult.
    return {&idIndex, &createTimeIndex, &lastUpdateTimeIndex, &syncTokenIndex, &nameIndex, &typeIndex,
            &unitPriceIndex, &priceIncludesTaxIndex, &ratePercentIndex, &taxableIndex, &salesTaxCodeIdIndex,
            &descriptionTextIndex, &activeIndex, &subItemIndex, &parentItemRefIndex, &incomeAccountRefIndex,
            &deletedIndex, &expenseAccountRefIndex, &purchaseCostIndex, &purchaseDescIndex, &assetAccountRefIndex,
            &trackQtyOnHandIndex, &qtyOnHandIndex, &invStartDateIndex, &purchaseTaxCodeIdIndex,
            &purchaseTaxIncludedIndex};
}

ZKPEntityPtr ZKPItemDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    // Without an id the row can be neither cached nor referred to, so it yields no entity.
    if (!id) return nullptr;
    // On a hit the other columns of the row are ignored: the caller gets the cached object even if
    // the row holds newer values.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto item = std::make_shared<ZKPItem>();
    item->setInternalId(id);
    item->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    item->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    item->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    item->setName(rs.stringForColumnIndex(nameIndex));
    // The type first: the price setters follow its sign rule.
    item->setType(rs.stringForColumnIndex(typeIndex));
    item->setUnitPrice(decimalNumberForColumnIndex(rs, unitPriceIndex));
    item->setPriceIncludesTax(rs.boolForColumnIndex(priceIncludesTaxIndex));
    item->setRatePercent(decimalNumberForColumnIndex(rs, ratePercentIndex));
    item->setTaxable(rs.boolForColumnIndex(taxableIndex));
    // Only the id is known from the row; the code's own fields stay unread until
    // readDependentsForEntity runs. The accounts and the purchase tax code below work the same
    // way.
    item->setSalesTaxCode(
        ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(rs.stringForColumnIndex(salesTaxCodeIdIndex)));
    item->setDescriptionText(rs.stringForColumnIndex(descriptionTextIndex));
    item->setIsActive(rs.boolForColumnIndex(activeIndex));
    item->setIsSubItem(rs.boolForColumnIndex(subItemIndex));
    item->setParentItemRef(rs.stringForColumnIndex(parentItemRefIndex));
    item->setIncomeAccount(
        ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(incomeAccountRefIndex)));
    item->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    item->setExpenseAccount(
        ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(expenseAccountRefIndex)));
    item->setPurchaseCost(decimalNumberForColumnIndex(rs, purchaseCostIndex));
    item->setPurchaseDescription(rs.stringForColumnIndex(purchaseDescIndex));
    item->setAssetAccount(
        ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(assetAccountRefIndex)));
    item->setTrackQtyOnHand(rs.boolForColumnIndex(trackQtyOnHandIndex));
    item->setQtyOnHand(decimalNumberForColumnIndex(rs, qtyOnHandIndex));
    item->setInvStartDate(timeStampForColumnIndex(rs, invStartDateIndex));
    item->setPurchaseTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(
        rs.stringForColumnIndex(purchaseTaxCodeIdIndex)));
    item->setPriceIncludesPurchaseTax(rs.boolForColumnIndex(purchaseTaxIncludedIndex));
    // Added once every column is set, so a later lookup does not meet a half-filled item.
    memCache().addEntity(item);
    return item;
}

// Each reference is replaced by the result of a lookup under its own id. A failed lookup sets it
// to null, which also drops the id from the item, so a second run cannot try that reference again.
void ZKPItemDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto item = std::dynamic_pointer_cast<ZKPItem>(entity);
    if (!item) return;
    auto account = [this](const std::shared_ptr<ZKPAccount>& ref) -> std::shared_ptr<ZKPAccount> {
        if (!ref || !accountDA_) return nullptr;
        auto found = accountDA_->getDetailById(ref->internalId());
        return found ? std::dynamic_pointer_cast<ZKPAccount>(*found) : nullptr;
    };
    auto code = [this](const std::shared_ptr<ZKPSalesTaxCode>& ref) -> std::shared_ptr<ZKPSalesTaxCode> {
        if (!ref || !salesTaxCodeDA_) return nullptr;
        auto found = salesTaxCodeDA_->getDetailById(ref->internalId());
        return found ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found) : nullptr;
    };
    item->setIncomeAccount(account(item->incomeAccount()));
    item->setExpenseAccount(account(item->expenseAccount()));
    item->setAssetAccount(account(item->assetAccount()));
    item->setSalesTaxCode(code(item->salesTaxCode()));
    item->setPurchaseTaxCode(code(item->purchaseTaxCode()));
}

bool ZKPItemDA::updateOneEntity(const base::Value& entity) {
    // The base class does the writing; this override only adds a log entry on failure and passes
    // the result on.
    if (ZKPDataAccessor::updateOneEntity(entity)) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

std::shared_ptr<ZKPItem> ZKPItemDA::getItemById(const OptionalString& id) const {
    // The cast is needed because getDetailById is not const: reading a row can add to the memory
    // cache. An entity of another class ends as null, like one not found.
    auto found = const_cast<ZKPItemDA*>(this)->getDetailById(id);
    return found ? std::dynamic_pointer_cast<ZKPItem>(*found) : nullptr;
}

// Reads the single column directly, without building an item or consulting the memory cache. There
// is no active or deleted filter, so the account of a deleted item is found too. No id, a failed
// query, no row and an empty column all give none.
ZKPItemDA::OptionalString ZKPItemDA::incomeAccountIdForItemId(const OptionalString& itemId) const {
    if (!itemId || itemId->empty()) return std::nullopt;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        "SELECT incomeAccountRef FROM item_table_v3 WHERE id=?", {base::Value(*itemId)});
    if (!rs) return std::nullopt;
    OptionalString id;
    if (rs->next()) id = rs->stringForColumnIndex(0);
    rs->close();
    if (id && id->empty()) return std::nullopt;
    return id;
}

// Applied in getItemsWithTypes, and in getAllItemsOfType when the caller passes no order of its
// own.
std::vector<ZKPSortDescriptor> ZKPItemDA::standardSortDescriptors() {
    return {{"type", true}, {"name", true}};
}

std::string ZKPItemDA::getTypeCondition(const std::vector<std::string>& types) {
    // An empty list means every type. The constant "1" is true in SQL and keeps the callers' "...
    // AND ..." text valid, and it has no placeholder, matching the empty list from typeValues.
    if (types.empty()) return "1";
    return "type IN (" + placeholders(types.size()) + ")";
}

namespace {

std::vector<base::Value> typeValues(const std::vector<std::string>& types) {
    std::vector<base::Value> values;
    values.reserve(types.size());
    for (const auto& type : types) values.emplace_back(type);
    return values;
}

// Entities of another class are left out, and a missing result becomes an empty list.
ZKPItemDA::ItemList items(const ZKPOptionalEntityList& found) {
    ZKPItemDA::ItemList out;
    if (!found) return out;
    out.reserve(found->size());
    for (const auto& entity : *found)
        if (auto item = std::dynamic_pointer_cast<ZKPItem>(entity)) out.push_back(std::move(item));
    return out;
}

}  // namespace

// A flat list in standard order: unlike getAllItemsOfType it keeps items without a name and
// sub-items whose parent is not among the results. Nothing found is none, not an empty list.
std::optional<ZKPItemDA::ItemList> ZKPItemDA::getItemsWithTypes(const std::vector<std::string>& types) {
    auto timer = ZKPPerformanceTimer::timer();
    ZKPQueryDescriptor descriptor;
    descriptor.setCondition(
        base::format("%@ AND active=1 AND (deleted IS NULL OR deleted!=1)", getTypeCondition(types)));
    descriptor.setSortDescriptors(standardSortDescriptors());
    auto found = getEntitiesWithDescriptor(descriptor, typeValues(types));
    timer->logLapWithDescription(std::string("Usual way of reading items"));
    if (!found || found->empty()) return std::nullopt;
    return items(found);
}

// Walks depth first, each child directly followed by its own descendants: if A has children B and
// C, and B has D, the result for A is B, D, C. A itself is not included. The map is keyed by
// parent id and must hold no cycle below the item, since the recursion ends only at items without
// an entry.
ZKPItemDA::ItemList ZKPItemDA::getSubItemsForItem(const ZKPItem& item, const ItemMap& map) {
    ItemList out;
    if (!item.internalId()) return out;
    const auto children = map.find(*item.internalId());
    if (children == map.end()) return out;
    for (const auto& child : children->second) {
        out.push_back(child);
        auto below = getSubItemsForItem(*child, map);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// Lists top-level items with their descendants behind them; at each level names beginning with a
// letter come first, and the query's order holds within each group. Sorted by name, the rows 10mm
// (under Bolt), 2x4, Anvil, Bolt, Large (under Bolt) come out as Anvil, Bolt, Large, 10mm, 2x4.
// The letter grouping outranks the sort, so with several types a type's items need not stay
// together.
ZKPItemDA::ItemList ZKPItemDA::getAllItemsOfType(
    const std::vector<std::string>& types,
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    auto timer = ZKPPerformanceTimer::timer();
    const auto rows =
        items(getEntitiesWithSQL(base::format("SELECT %@ FROM item_table_v3 WHERE %@ AND %@ %@",
                                              getDetailFields(), getTypeCondition(types), kLiveActive,
                                              ZKPQueryDescriptor::getOrderByString(
                                                  sortDescriptors.value_or(standardSortDescriptors()))),
                                 typeValues(types)));
    timer->logLapWithDescription(std::string("Querying Items from DB"), true);

    ItemList topLetter, topOther, subLetter, subOther;
    for (const auto& item : rows) {
        const auto& name = item->name();
        if (!name || name->empty()) {
            ZKP_LOG_ERROR(std::string("Encountered an item without a name!"));
            // Skipping a nameless item also removes its descendants from the result, because they
            // are reached only through their parent.
            continue;
        }
        const bool letter = beginsWithLetter(*name);
        auto& bucket = item->isSubItem() ? (letter ? subLetter : subOther) : (letter ? topLetter : topOther);
        bucket.push_back(item);
    }
    timer->logLapWithDescription(std::string("Filtering and bucketing items"), true);

    ItemMap map;
    // Joined before the map is filled, so that every parent's children are already in letter-first
    // order.
    subLetter.insert(subLetter.end(), subOther.begin(), subOther.end());
    for (const auto& item : subLetter)
        if (const auto& parent = item->parentItemRef()) map[*parent].push_back(item);
    timer->logLapWithDescription(std::string("Setting up subItem mappings"), true);

    topLetter.insert(topLetter.end(), topOther.begin(), topOther.end());
    ItemList out;
    out.reserve(rows.size());
    // Only top-level items start a walk. A sub-item whose parent was not read, for instance
    // because it is inactive or of a type not asked for, stays in the map and is not returned.
    for (const auto& item : topLetter) {
        out.push_back(item);
        auto below = getSubItemsForItem(*item, map);
        out.insert(out.end(), below.begin(), below.end());
    }
    timer->logLapWithDescription(base::format("Reading %ld items", static_cast<long>(out.size())));
    return out;
}

// Discounts are counted in a table of their own, without a type condition. For other types this is
// a plain row count that includes nameless items and sub-items without a listed parent, so it can
// exceed the length of getAllItemsOfType. A missing type counts nothing, as `type=NULL` is true
// for no row; a failed query also gives 0.
std::int64_t ZKPItemDA::numItemsOfType(const OptionalString& type) {
    auto manager = ZKPDBManager::sharedInstance();
    auto rs = type == "Discount" ? manager->executeSQLQuery(
                                       "SELECT count(*) FROM discountitem_table_v3 WHERE active=1 AND "
                                       "(deleted IS NULL OR deleted!=1)")
                                 : manager->executeSQLQuery(
                                       "SELECT count(*) FROM item_table_v3 WHERE type=? AND active=1 AND "
                                       "(deleted IS NULL OR deleted!=1)",
                                       {type ? base::Value(*type) : base::Value()});
    if (!rs) return 0;
    std::int64_t count = 0;
    if (rs->next()) count = rs->longLongIntForColumnIndex(0);
    rs->close();
    return count;
}

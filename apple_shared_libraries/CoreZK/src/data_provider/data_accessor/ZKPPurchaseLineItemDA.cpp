/*
 * Reads the line rows of purchases and bills into line objects, keeps them in a memory cache
 * grouped by transaction id, and turns a transaction's JSON-like dictionary into rows to store. A
 * full read goes through cacheLinesByTransaction: one ordered query makes lines with hollow
 * references, and once the result set is closed readDependentsForLineItem swaps those references
 * for looked-up objects. The index it returns, or the cache, then feeds
 * readLineItemsForTransaction, which falls back to the base class's read. In the other direction,
 * lineRowMaker calls the virtual rowValues for each line. The bill accessor reuses these paths and
 * adds one trailing column, so field names, slots and row values must keep the same order.
 */
#include "data_provider/data_accessor/ZKPPurchaseLineItemDA.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPPurchaseTaxCodeDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransaction.h"
#include "utilities/ZKPLogger.h"

namespace {

// Each of these texts serves twice: it is the value of a line's "DetailType" and also the key
// under which the line holds its detail dictionary.
constexpr std::string_view kAccountDetail = "AccountBasedExpenseLineDetail";
constexpr std::string_view kItemDetail = "ItemBasedExpenseLineDetail";

const base::Dictionary& emptyDictionary() {
    // One static instance, so a reference to it stays valid after the function returns; callers
    // bind from it when a detail is absent.
    static const base::Dictionary empty;
    return empty;
}

// The pointer leads into the dictionary's own value, so it must not outlive the dictionary. An
// absent key gives null.
const std::string* textAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = d.find(key);
    return found ? found->asString() : nullptr;
}

// The line as a purchase line; null when it is none. (The lines this accessor makes are of exactly that
// class, which needs no search of the class tree.)
ZKPPurchaseLineItem* purchaseLine(ZKPTransactionLineItemBase* line) {
    // This test has to come first: typeid on a dereferenced null pointer throws.
    if (!line) return nullptr;
    if (typeid(*line) == typeid(ZKPPurchaseLineItem)) return static_cast<ZKPPurchaseLineItem*>(line);
    return dynamic_cast<ZKPPurchaseLineItem*>(line);
}

// The constant exists so that the lambda runs while the program's statics are initialised. Each
// call pairs an accessor class with its base class and registers it under its name.
const auto registration = [] {
    base::ClassBuilder<ZKPPurchaseLineItemDA, ZKPTransactionLineItemDA>::lazy("ZKPPurchaseLineItemDA",
                                                                              [](auto&) {});
    base::ClassBuilder<ZKPBillLineItemDA, ZKPPurchaseLineItemDA>::lazy("ZKPBillLineItemDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPPurchaseLineItemDA> ZKPPurchaseLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPPurchaseLineItemDA>();
}

const base::Class& ZKPPurchaseLineItemDA::lineItemClass() const { return ZKPPurchaseLineItem::runtimeClass; }

void ZKPPurchaseLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // lineItemClass is virtual, so a derived accessor that calls this method gets its own line
    // class here.
    metaData.entityClass = &lineItemClass();
    // This order is the order of the values lineValues returns: the 10th name is taxCodeId and the
    // 10th value comes from "TaxCodeRef". Adding or moving a column means changing both places,
    // and the slots as well.
    metaData.fieldNames = {"transactionId", "lineNumber",  "lineItemType", "itemId",    "accountId",
                           "descriptionText", "billableStatus", "customerId", "amount", "taxCodeId",
                           "quantity",      "unitPrice",   "classId",      "lineId",    "grossRate",
                           "grossAmount",   "isCredit"};
    metaData.tableName = "purchase_lineitemtable_v3";
}

// Each pair ties a field's name plus "Index" to the member that holds its column position. The
// addresses point into this accessor, so the slots must not outlive it.
ZKPDataAccessor::ColumnSlots ZKPPurchaseLineItemDA::columnSlots() {
    return {{"transactionIdIndex", &transactionIdIndex},
            {"lineNumberIndex", &lineNumberIndex},
            {"lineItemTypeIndex", &lineItemTypeIndex},
            {"itemIdIndex", &itemIdIndex},
            {"accountIdIndex", &accountIdIndex},
            {"descriptionTextIndex", &descriptionTextIndex},
            {"billableStatusIndex", &billableStatusIndex},
            {"customerIdIndex", &customerIdIndex},
            {"amountIndex", &amountIndex},
            {"taxCodeIdIndex", &taxCodeIdIndex},
            {"quantityIndex", &quantityIndex},
            {"unitPriceIndex", &unitPriceIndex},
            {"classIdIndex", &classIdIndex},
            {"lineIdIndex", &lineIdIndex},
            {"grossRateIndex", &grossRateIndex},
            {"grossAmountIndex", &grossAmountIndex},
            {"isCreditIndex", &isCreditIndex}};
}

// Asked for anew on each call instead of being held, so a later change of configuration is seen by
// the next read or the next row maker.
std::shared_ptr<const ZKPEnablingInformant> ZKPPurchaseLineItemDA::enablingInformant() const {
    return ZKPEnablingInformant::configured();
}

// Fills in only the accessors that are still unset; one given earlier through a setter is kept.
void ZKPPurchaseLineItemDA::ensureSubAccessors() {
    if (!itemDA_) itemDA_ = ZKPItemDA::accessor();
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    if (!customerDA_) customerDA_ = ZKPCustomerDataAccessor::accessor();
    if (!taxCodeDA_) taxCodeDA_ = ZKPPurchaseTaxCodeDA::accessor();
}

// The returned index is dropped here, so afterwards the lines can be reached only through the
// memory cache.
void ZKPPurchaseLineItemDA::readEntitiesIntoMemCache() { (void)cacheLinesByTransaction(); }

// Without an informant both switches stay false and the gross columns are not read. A read of many
// lines calls this once and passes the result along, so its rows are read under the same switches.
ZKPPurchaseLineItemDA::LineRead ZKPPurchaseLineItemDA::lineRead() const {
    LineRead read;
    if (const auto informant = enablingInformant()) {
        read.grossRate = informant->isGrossRateEnabled();
        read.grossAmount = informant->isGrossAmountEnabled();
    }
    return read;
}

// Works in three passes: rows to lines, lines to full dependents, arrays to the cache and the
// sorted index. The line objects are shared between the working list and the arrays, so dependents
// filled in during the second pass show up in the arrays too.
ZKPPurchaseLineItemDA::LinesByTransaction ZKPPurchaseLineItemDA::cacheLinesByTransaction() {
    // Emptied before the query runs, so a query that gives no result set leaves an empty cache and
    // an empty index.
    memCache().removeAllEntities();
    std::vector<LinePtr> lines;
    std::vector<std::shared_ptr<LineArray>> arrays;
    // Hollow instances and looked-up objects need separate memos. If one memo served both, the
    // dependent pass would find the hollow instance under the id and take it for the full object.
    DependentMemo hollows;
    LineRead read = lineRead();
    read.hollows = &hollows;
    // The grouping below relies on this order: transactionId puts a transaction's rows next to
    // each other, and lineNumber gives the order of the lines within its array.
    auto rs = executeQuery(base::format("SELECT * FROM %@ ORDER BY transactionId, lineNumber", queryMetaData_.tableName));
    if (rs) {
        // Starting capacities only; larger tables simply make the vectors grow.
        lines.reserve(4096);
        arrays.reserve(1024);
        while (rs->next()) {  // (the emptied cache has no line to reuse)
            auto line = newLineFromResult(*rs, read);
            // Null when the line class yields no purchase line; such a row is skipped.
            if (!line) continue;
            // Rows come ordered by transaction: each one's lines are together.
            if (const auto& txnId = line->txnId()) {
                // Calling front() is allowed because a new array receives its first line a few
                // statements later, before the next row is looked at. Rows with ids 5, 5, 8 give
                // two arrays, of two lines and one.
                if (arrays.empty() || arrays.back()->lines.front()->txnId() != txnId) {
                    arrays.push_back(std::make_shared<LineArray>());
                    arrays.back()->lines.reserve(5);
                }
                arrays.back()->lines.push_back(line);
            }
            // A line without a transaction id is kept in this list only. Its dependents are read,
            // but it reaches neither the cache nor the index and is released on return.
            lines.push_back(std::move(line));
        }
        rs->close();
    }
    DependentMemo memo;
    // Runs after the result set is closed, so the lookups of dependents do not overlap with the
    // open query.
    for (const auto& line : lines) readDependentsForLineItem(line, &memo);
    // Dereferencing is sound because an array holds at least one line and only lines with a
    // transaction id are put in one.
    const auto idOf = [](const std::shared_ptr<LineArray>& array) -> const std::string& {
        return *array->lines.front()->txnId();
    };
    LinesByTransaction byTransaction;
    auto& entries = byTransaction.entries_;
    entries.reserve(arrays.size());
    // Looks for a neighbouring pair that is not strictly ascending as strings. Finding none proves
    // the ids both sorted and distinct, which the binary search in find needs. The database's
    // order may differ from string order: if it puts 9 before 10, "9" < "10" is false and the
    // slower path below is taken. With no arrays the test passes and the index is empty.
    const bool ordered = std::adjacent_find(arrays.begin(), arrays.end(), [&](const auto& a, const auto& b) {
                             return !(idOf(a) < idOf(b));
                         }) == arrays.end();
    if (ordered) {  // (each transaction's rows together, in id order: the index as read)
        for (auto& array : arrays) {
            // The cache gets the array first, since the move into the entry leaves this pointer
            // null.
            memCache().addObject(array, idOf(array));
            std::string id = idOf(array);
            entries.emplace_back(std::move(id), std::move(array));
        }
        return byTransaction;
    }
    // Reached when the ids are not in string order. The map joins arrays of the same id, and the
    // sort at the end restores the order that find depends on.
    std::unordered_map<std::string, std::shared_ptr<LineArray>> merged;
    for (auto& array : arrays) {
        const std::string& txnId = idOf(array);
        auto [slot, added] = merged.try_emplace(txnId, array);
        if (!added) {  // (a transaction's rows apart from each other: one array of them all)
            // The lines are added to the same array object that was handed to the cache when the
            // id first appeared, so the joined lines belong to that object as well. They keep the
            // order in which they were read.
            slot->second->lines.insert(slot->second->lines.end(), array->lines.begin(), array->lines.end());
            continue;
        }
        memCache().addObject(array, txnId);
    }
    for (auto& [id, array] : merged) entries.emplace_back(id, std::move(array));
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return byTransaction;
}

// Binary search, valid only while the entries are sorted by id as strings. With ids "10", "2",
// "30" a search for "15" stops at "2", which is not equal, so the answer is null. The returned
// pointer leads into the index and must not outlive it.
const std::shared_ptr<ZKPPurchaseLineItemDA::LineArray>* ZKPPurchaseLineItemDA::LinesByTransaction::find(
    const std::string& transactionId) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), transactionId,
                                     [](const auto& entry, const std::string& id) { return entry.first < id; });
    return at != entries_.end() && at->first == transactionId ? &at->second : nullptr;
}

ZKPTransactionLineItemDA::LinePtr ZKPPurchaseLineItemDA::lineItemFromResult(const sql::ResultSet& rs) {
    // The cast gives null when nothing is cached under the id or when the cached object is not a
    // line array; either way a new line is read.
    if (auto cached = std::dynamic_pointer_cast<LineArray>(memCache().getObject(rs.stringForColumnIndex(transactionIdIndex)))) {
        const auto lineId = rs.stringForColumnIndex(lineIdIndex);
        // A plain search through one transaction's lines. When no line has the row's id, the new
        // line made below is returned without being added to the cached array.
        for (const auto& line : cached->lines)
            if (line->internalId() == lineId) return line;
    }
    return newLineFromResult(rs);
}

ZKPTransactionLineItemDA::LinePtr ZKPPurchaseLineItemDA::newLineFromResult(const sql::ResultSet& rs) {
    LineRead read = lineRead();
    return newLineFromResult(rs, read);
}

ZKPTransactionLineItemDA::LinePtr ZKPPurchaseLineItemDA::newLineFromResult(const sql::ResultSet& rs, LineRead& read) {
    const base::Class& cls = lineItemClass();
    // For the plain purchase class, recognised by the address of its class object, the line is
    // made directly. Another class, such as the bill line's, goes through its runtime class, and
    // the cast turns an instance that is no purchase line into null.
    auto line = &cls == &ZKPPurchaseLineItem::runtimeClass ? std::make_shared<ZKPPurchaseLineItem>()
                                                            : std::dynamic_pointer_cast<ZKPPurchaseLineItem>(cls.makeInstance());
    if (!line) return nullptr;
    // A virtual call, so the bill accessor also reads its markup for the new line.
    readPurchaseLineItem(*line, rs, read);
    return line;
}

namespace {

// The hollow instance of the id: one per id through `shared`, else a new one.
template <class T>
std::shared_ptr<T> hollow(std::unordered_map<std::string, ZKPEntityPtr>* shared, std::optional<std::string> id) {
    // Without a shared map a missing id is simply passed on. With one, the id is dereferenced
    // below, so the caller must have checked that it is present.
    if (!shared) return ZKPEntityBase::hollowInstanceWithId<T>(id);
    auto [found, made] = shared->try_emplace(*id);
    if (made) found->second = ZKPEntityBase::hollowInstanceWithId<T>(id);
    // The static cast is right only because each map of the memo holds a single entity type; using
    // one map for two types would break it.
    return std::static_pointer_cast<T>(found->second);
}

}  // namespace

void ZKPPurchaseLineItemDA::readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& rs) {
    LineRead read = lineRead();
    readPurchaseLineItem(line, rs, read);
}

// Fills the line from the column positions held in this accessor. A null reference column skips
// its setter, so a line that already had such a reference keeps it.
void ZKPPurchaseLineItemDA::readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& rs, LineRead& read) {
    DependentMemo* shared = read.hollows;
    line.setTxnId(rs.stringForColumnIndex(transactionIdIndex));
    // A null column becomes an absent number, so it stays distinct from a stored 0.
    line.setLineNumber(rs.columnIsNull(lineNumberIndex) ? std::nullopt
                                                        : std::optional<std::int64_t>(rs.longLongIntForColumnIndex(lineNumberIndex)));
    const auto type = rs.textForColumnIndex(lineItemTypeIndex);
    line.setPurchaseLineItemType(ZKPPurchaseLineItem::stringToPurchaseLineItemType(type.value_or(std::string_view())));
    // The qualified name calls the base class's setter even where the line class has its own
    // version; the quantity below is set in the same way.
    if (auto id = rs.stringForColumnIndex(itemIdIndex))
        line.ZKPTransactionLineItemBase::setItem(hollow<ZKPItem>(shared ? &shared->items : nullptr, std::move(id)));
    if (auto id = rs.stringForColumnIndex(accountIdIndex))
        line.setPurchaseAccount(hollow<ZKPAccount>(shared ? &shared->accounts : nullptr, std::move(id)));
    line.setDescriptionText(rs.stringForColumnIndex(descriptionTextIndex));
    line.setBillableStatus(rs.intForColumnIndex(billableStatusIndex));
    if (auto id = rs.stringForColumnIndex(customerIdIndex))
        line.setBilledCustomer(hollow<ZKPCustomer>(shared ? &shared->customers : nullptr, std::move(id)));
    line.setRawAmount(decimalNumberForColumnIndex(rs, amountIndex));
    if (auto id = rs.stringForColumnIndex(taxCodeIdIndex))
        line.setRawSalesTaxCode(hollow<ZKPSalesTaxCode>(shared ? &shared->taxCodes : nullptr, std::move(id)));
    line.ZKPTransactionLineItemBase::setQuantity(decimalNumberForColumnIndex(rs, quantityIndex));
    line.setRawUnitPrice(decimalNumberForColumnIndex(rs, unitPriceIndex));
    if (auto id = rs.stringForColumnIndex(classIdIndex))
        line.setCategory(hollow<ZKPClass>(shared ? &shared->classes : nullptr, std::move(id)));
    line.setInternalId(rs.stringForColumnIndex(lineIdIndex));
    // With a switch off, the column is not read and the line's gross value is left untouched.
    if (read.grossRate) line.setRawGrossRate(decimalNumberForColumnIndex(rs, grossRateIndex));
    if (read.grossAmount) line.setRawGrossAmount(decimalNumberForColumnIndex(rs, grossAmountIndex));
}

namespace {

// `read()` once per id of `memo`; every time without a memo or an id.
template <class Read>
ZKPEntityPtr memoized(std::unordered_map<std::string, ZKPEntityPtr>* memo, const std::optional<std::string>& id,
                      Read&& read) {
    // Null results are remembered too: an id that was not found is not looked up again for the
    // next line that holds it.
    if (!memo || !id) return read();
    if (auto found = memo->find(*id); found != memo->end()) return found->second;
    auto value = read();
    memo->emplace(*id, value);
    return value;
}

}  // namespace

void ZKPPurchaseLineItemDA::readDependentsForLineItem(const LinePtr& entry) { readDependentsForLineItem(entry, nullptr); }

// Replaces each hollow reference by the object found under its id. A lookup that finds nothing, or
// has no accessor to ask, sets the reference to null, so the line then no longer holds that id.
void ZKPPurchaseLineItemDA::readDependentsForLineItem(const LinePtr& entry, DependentMemo* memo) {
    auto* line = purchaseLine(entry.get());
    // A null entry or a line of another kind is left as it is.
    if (!line) return;
    ensureSubAccessors();
    auto detail = [](auto& accessor, const auto& held) -> ZKPEntityPtr {
        if (!accessor || !held) return nullptr;
        auto found = accessor->getDetailById(held->internalId());
        return found ? *found : nullptr;
    };
    // The id needed for the lookup comes from the reference being replaced. The lookup is an
    // argument of the setter, so it is finished before the old reference is let go. The other
    // dependents follow the same pattern.
    if (const auto& held = line->item())
        line->ZKPTransactionLineItemBase::setItem(std::dynamic_pointer_cast<ZKPItem>(
            memoized(memo ? &memo->items : nullptr, held->internalId(), [&] { return detail(itemDA_, held); })));
    if (const auto& held = line->purchaseAccount())
        line->setPurchaseAccount(std::dynamic_pointer_cast<ZKPAccount>(
            memoized(memo ? &memo->accounts : nullptr, held->internalId(), [&] { return detail(accountDA_, held); })));
    if (const auto& held = line->billedCustomer())
        line->setBilledCustomer(std::dynamic_pointer_cast<ZKPCustomer>(
            memoized(memo ? &memo->customers : nullptr, held->internalId(), [&]() -> ZKPEntityPtr {
                // This accessor returns the entity itself, unlike the ones behind `detail`, whose
                // results have to be dereferenced.
                return customerDA_ ? customerDA_->getCustomerDetailById(held->internalId()) : nullptr;
            })));
    if (const auto& held = line->salesTaxCode()) {
        line->setRawSalesTaxCode(std::dynamic_pointer_cast<ZKPSalesTaxCode>(
            memoized(memo ? &memo->taxCodes : nullptr, held->internalId(), [&]() -> ZKPEntityPtr {
                if (!taxCodeDA_) return nullptr;
                // Tax codes are filled from their summary, while items and accounts use the detail
                // read.
                auto found = taxCodeDA_->getSummaryById(held->internalId());
                return found ? *found : nullptr;
            })));
    }
    if (const auto& held = line->category()) {
        line->setCategory(std::dynamic_pointer_cast<ZKPClass>(
            memoized(memo ? &memo->classes : nullptr, held->internalId(), [&]() -> ZKPEntityPtr {
                // The class accessor is not kept as a member but fetched at each lookup; with a
                // memo that is once per distinct class id.
                auto classes = ZKPClassDA::accessor();
                return classes ? classes->getClassById(held->internalId()) : nullptr;
            })));
    }
}

bool ZKPPurchaseLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction) {
    // Here nullptr selects the overload taking an index pointer, because a plain pointer
    // conversion is preferred to building a shared pointer.
    return readLineItemsForTransaction(transaction, nullptr);
}

bool ZKPPurchaseLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                                        const LinesByTransaction* lines) {
    if (!transaction) return true;
    // The index is searched only when one was given and the transaction has an id. A miss is not
    // final: the cache and then the base class's read still follow.
    if (const auto& id = transaction->internalId(); lines && id)
        if (const auto* found = lines->find(*id)) return readLineItemsForTransaction(transaction, *found);
    // The empty shared pointer is spelled out to select the next overload; a bare nullptr would
    // call this same method again without end.
    return readLineItemsForTransaction(transaction, std::shared_ptr<LineArray>());
}

bool ZKPPurchaseLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                                        const std::shared_ptr<LineArray>& given) {
    if (!transaction) return true;
    auto cached = given;
    // Sources are tried in order: the array given, the cached array, then the base class's read.
    if (!cached) cached = std::dynamic_pointer_cast<LineArray>(memCache().getObject(transaction->internalId()));
    if (!cached) return ZKPTransactionLineItemDA::readLineItemsForTransaction(transaction);
    const std::int64_t mode = transaction->amountTaxInclusionType();
    for (const auto& line : cached->lines) {
        // The line objects are shared with the cache or the index, not copied here, so the mode
        // and the transaction set in this loop replace those left by an earlier call for the same
        // lines.
        line->setRawAmountTaxInclusionType(mode);
        auto* base = line.get();
        // (exactly the line class: no search of the class tree)
        auto* owned = typeid(*base) == typeid(ZKPPurchaseLineItem) ? static_cast<ZKPPurchaseLineItem*>(base)
                                                                    : dynamic_cast<ZKPTransactionLineItem*>(base);
        // A line that is not a ZKPTransactionLineItem gets the mode but no link back to the
        // transaction.
        if (owned) owned->setTransaction(transaction);
    }
    transaction->setLineItems(cached->lines);
    return true;
}

std::function<ZKPTransactionLineItemDA::LineRows(const base::Dictionary&)> ZKPPurchaseLineItemDA::lineRowMaker() const {
    // The switches are copied in when the maker is created and stay fixed for the rows it makes.
    // It also captures this accessor by plain pointer, so it must not outlive the accessor.
    return [this, gross = gross()](const base::Dictionary& transaction) {
        LineRows rows;
        const auto* found = transaction.find("Line");
        const auto* lines = found ? found->asArray() : nullptr;
        if (!lines) return rows;
        rows.reserve(lines->size());
        std::int64_t number = 0;
        for (const auto& line : *lines) {
            // Counted before the check below, so a skipped entry still uses up its number: an
            // array of object, text, object gives rows numbered 1 and 3.
            ++number;
            const auto* l = line.asDictionary();
            if (!l) continue;
            // Virtual: the bill accessor returns one value more, and the row is sized from the
            // actual count.
            auto values = rowValues(*l, number, transaction, gross);
            ZKPRowArguments row(values.size());
            for (auto& value : values) row.add(std::move(value));
            // The row keeps the address of the line inside the transaction's array, so the
            // dictionary passed in must outlive the rows.
            rows.push_back({&line, std::move(row)});
        }
        return rows;
    };
}

// Both switches are false when no informant is configured.
ZKPPurchaseLineItemDA::Gross ZKPPurchaseLineItemDA::gross() const {
    const auto informant = enablingInformant();
    return {informant && informant->isGrossRateEnabled(), informant && informant->isGrossAmountEnabled()};
}

std::vector<base::Value> ZKPPurchaseLineItemDA::lineValues(const base::Dictionary& line, std::int64_t lineNumber,
                                                           const base::Dictionary& transaction, Gross gross) const {
    const auto* type = textAt(line, "DetailType");
    const base::Dictionary* detail = nullptr;
    const bool accountBased = type && *type == kAccountDetail;
    const bool itemBased = type && *type == kItemDetail;
    // Only the two known types have their detail looked up, under the type's own text as key.
    if (accountBased || itemBased) {
        const auto* value = line.find(*type);
        detail = value ? value->asDictionary() : nullptr;
    }
    // For another type, or when the detail is missing or no dictionary, the detail columns are
    // bound from the empty dictionary. The line still gives a full-length row with its own id,
    // description and amount.
    const base::Dictionary& d = detail ? *detail : emptyDictionary();
    const bool grossRate = gross.rate, grossAmount = gross.amount;
    const auto* billable = textAt(d, "BillableStatus");
    return {bindValue(transaction, "Id"),
            base::Value(lineNumber),
            bindValue(line, "DetailType"),
            itemBased ? bindRefValue(d, "ItemRef") : base::Value(),
            bindRefValue(d, "AccountRef"),
            bindValue(line, "Description"),
            base::Value(static_cast<std::int64_t>(ZKPPurchaseLineItem::billableStatusTypeFromString(billable ? *billable : ""))),
            bindRefValue(d, "CustomerRef"),
            bindValue(line, "Amount"),
            bindRefValue(d, "TaxCodeRef"),
            itemBased ? bindValue(d, "Qty") : base::Value(),
            itemBased ? bindValue(d, "UnitPrice") : base::Value(),
            bindRefValue(d, "ClassRef"),
            bindValue(line, "Id"),
            itemBased && grossRate ? bindValue(d, "GrossRate") : base::Value(),
            (itemBased || accountBased) && grossAmount ? bindValue(d, "TaxInclusiveAmt") : base::Value(),
            bindValue(transaction, "Credit")};
}

// ---- Bill lines

std::shared_ptr<ZKPBillLineItemDA> ZKPBillLineItemDA::accessor() { return ZKPDataAccessor::accessor<ZKPBillLineItemDA>(); }

// Because this is not the plain purchase class, bill lines are made through the runtime class, and
// the exact-type shortcuts elsewhere fall back to dynamic_cast for them.
const base::Class& ZKPBillLineItemDA::lineItemClass() const { return ZKPBillLineItem::runtimeClass; }

void ZKPBillLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The base call comes first, since it sets the purchase table's name and field list, which are
    // then replaced and extended.
    ZKPPurchaseLineItemDA::fillQueryMetaData(metaData);
    metaData.tableName = "bill_lineitemtable_v3";
    // Added last, as the 18th name, to line up with the value rowValues appends.
    metaData.fieldNames.push_back("markup");
}

ZKPDataAccessor::ColumnSlots ZKPBillLineItemDA::columnSlots() {
    auto slots = ZKPPurchaseLineItemDA::columnSlots();
    slots.emplace_back("markupIndex", &markupIndex);
    return slots;
}

void ZKPBillLineItemDA::readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& rs, LineRead& read) {
    ZKPPurchaseLineItemDA::readPurchaseLineItem(line, rs, read);
    // A purchase line that is no bill line is still filled with the shared fields and just gets no
    // markup.
    if (auto* bill = dynamic_cast<ZKPBillLineItem*>(&line)) bill->setMarkup(decimalNumberForColumnIndex(rs, markupIndex));
}

std::vector<base::Value> ZKPBillLineItemDA::rowValues(const base::Dictionary& line, std::int64_t lineNumber,
                                                      const base::Dictionary& transaction, Gross gross) const {
    // The 17 shared values come first and the markup is pushed after them, so their positions stay
    // the same as for purchases.
    auto values = lineValues(line, lineNumber, transaction, gross);
    const auto* type = textAt(line, "DetailType");
    const base::Dictionary* detail = nullptr;
    if (type && (*type == kAccountDetail || *type == kItemDetail)) {
        const auto* value = line.find(*type);
        detail = value ? value->asDictionary() : nullptr;
    }
    // The lambda returns a reference to the markup dictionary or to the static empty one, without
    // copying. A detail whose "MarkupInfo" holds "Percent" 10 gives 10 as the last value. Without
    // that entry the value is bound from the empty dictionary, and without a detail an empty value
    // is pushed, so the row keeps its length.
    values.push_back(detail ? bindValue([&]() -> const base::Dictionary& {
        const auto* markup = detail->find("MarkupInfo");
        const auto* info = markup ? markup->asDictionary() : nullptr;
        return info ? *info : emptyDictionary();
    }(), "Percent")
                            : base::Value());
    return values;
}

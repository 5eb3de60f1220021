/*
 * Reads purchases from purchase_table_v3 and groups them by payee, payment account or expense
 * category. The list queries differ in their SQL but share list(), which turns rows into purchases
 * with id-only references, closes the result set and then loads the dependents, lines and tax
 * details. A ListRead carries what is shared during one such read, so a repeated account or vendor
 * is looked up once. Broad lists fill it up front through cacheSubObjects(). The grouping methods
 * work on finished lists and return either keyed summaries or sectioned arrays, with credits
 * counted as negative.
 */
#include "data_provider/data_accessor/ZKPPurchaseDA.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <typeinfo>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "base/Strings.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPPurchaseLineItemDA.h"
#include "data_provider/data_accessor/ZKPPurchaseTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPEmployee.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The SQL texts below mostly spell the table name out themselves, so changing this constant alone
// does not move the queries.
constexpr std::string_view kTable = "purchase_table_v3";
// The NULL test is needed because "NULL != 1" is not true in SQL; without it, rows whose deleted
// flag was not set would vanish. The parentheses let it be joined with AND, and the table prefix
// keeps it unambiguous in the joins.
constexpr std::string_view kLiveRow = "(purchase_table_v3.deleted IS NULL OR purchase_table_v3.deleted!=1)";
constexpr std::string_view kMissingDependent = "A dependent entity was missing from a purchase.";

// The table's columns, in its order.
const ZKPCacheColumnList& purchaseColumns() {
    using enum ZKPCacheColumn::From;
    // Each entry ties a column to the key or path its value is taken from, except
    // globalTaxCalculation, which a function computes. declaredColumnSlots() lists its index
    // members in this same order, so insert or move entries in both.
    static const ZKPCacheColumnList table{
        {"id", Key, "Id"}, {"createTime", MetaTime, "CreateTime"},
        {"lastUpdateTime", MetaTime, "LastUpdatedTime"}, {"txnDate", Day, "TxnDate"},
        {"syncToken", Key, "SyncToken"}, {"purchaseNumber", Key, "DocNumber"},
        {"accountRef", Ref, "AccountRef"}, {"paymentType", Key, "PaymentType"},
        {"entityType", Path, "EntityRef.type"}, {"entityRef", Path, "EntityRef.value"},
        {"totalAmount", Key, "TotalAmt"}, {"memo", Key, "PrivateNote"}, {"classId", Ref, "ClassRef"},
        {"deleted", Key, "Deleted"}, {"isCredit", Key, "Credit"}, {"printStatus", Key, "PrintStatus"},
        {"globalTaxCalculation", Computed, {}, &ZKPTaxableTransactionDA::globalTaxCalculationValue},
        {"exchangeRate", Key, "ExchangeRate"}, {"currencyCode", Ref, "CurrencyRef"},
        {"departmentId", Ref, "DepartmentRef"}, {"txnSource", Key, "TxnSource"},
        {"paymentMethodId", Ref, "PaymentMethodRef"}};
    return table;
}

const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = ZKPCacheColumns::names(purchaseColumns());
    return names;
}

// The local entity type of employees ("employee").
const std::string& employeeType() {
    static const std::string type = ZKPEntityBase::entityType(ZKPEmployee::runtimeClass);
    return type;
}

// Gives "%employee%" for binding to LIKE. SQLite's LIKE ignores ASCII case by default, so a stored
// "Employee" matches too.
std::string employeePattern() { return ZKPPurchaseDA::typeComparisonParam(employeeType()); }

// " AND txnDate >= 1234.000000": the date's seconds, formatted by the code; empty without a date.
std::string dateClause(std::string_view op, const std::optional<base::Date>& date) {
    // No date gives empty text, so the clause simply drops out of the statement and that end of
    // the range stays open. The comparison operators used by the callers include the boundary date
    // itself.
    if (!date) return "";
    return base::format("AND txnDate %@ %f", std::string(op), date->timeIntervalSince1970());
}

// A credit lowers the total: an amount of 25 counts as -25. A missing amount counts as zero, so
// such a purchase is still listed in its group without changing the sum.
base::Decimal signedAmount(const ZKPPurchase& purchase, const std::optional<base::Decimal>& amount) {
    const base::Decimal value = amount.value_or(base::Decimal());
    return purchase.isCredit() ? -value : value;
}

// The line as a purchase line; null when it is none. (A line of exactly that class needs no search of
// its class tree.)
const ZKPPurchaseLineItem* asPurchaseLine(const ZKPTransactionLineItemBase* line) {
    // Must come before the typeid test, which throws std::bad_typeid when a null pointer is
    // dereferenced in it.
    if (!line) return nullptr;
    if (typeid(*line) == typeid(ZKPPurchaseLineItem)) return static_cast<const ZKPPurchaseLineItem*>(line);
    return dynamic_cast<const ZKPPurchaseLineItem*>(line);
}

// The returned pointers are borrowed from the purchase, so they are valid as long as the purchase
// lives and its line list is not replaced. Lines of other classes are left out.
std::vector<const ZKPPurchaseLineItem*> purchaseLines(const ZKPPurchase& purchase) {
    std::vector<const ZKPPurchaseLineItem*> out;
    out.reserve(purchase.lineItems().size());
    for (const auto& line : purchase.lineItems())
        if (const auto* p = asPurchaseLine(line.get())) out.push_back(p);
    return out;
}

// Identity text of an entity key: class and id; none for an entity without id.
std::optional<std::string> keyText(const std::shared_ptr<ZKPEntityBase>& key) {
    // All null keys share this one text, so purchases without a payee gather in a single group.
    // The leading control character keeps it apart from a "class|id" text.
    if (!key) return std::string("\x01null");
    const auto& id = key->internalId();
    if (!id) return std::nullopt;
    // The class name is part of the key because ids belong to their own type: a customer 7 and a
    // vendor 7 must not share a group.
    return key->className() + "|" + *id;
}

// The section index key: the account's id (or none), else the contact's class and id (or none).
std::string sectionKey(const ZKPPurchasesSection& section) {
    // Account 12 gives "a|12", and contacts carry their class name as well. Unlike keyText(),
    // entities without an id share one key per kind, in line with ZKPPurchasesSection::isEqual().
    if (section.account) {
        const auto& id = section.account->internalId();
        return id ? "a|" + *id : std::string("a|");
    }
    const auto& id = section.contact ? section.contact->internalId() : std::nullopt;
    return id ? "c|" + section.contact->className() + "|" + *id : std::string("c|");
}

// A job is replaced by the customer at the top of its parent chain, so purchases for several jobs
// of a customer count together. Other payees, null included, come back unchanged; a job without
// such a customer gives null.
std::shared_ptr<ZKPContact> topCustomer(const std::shared_ptr<ZKPContact>& payee) {
    if (auto job = std::dynamic_pointer_cast<ZKPJob>(payee)) return job->rootLevelParent();
    return payee;
}

// Sections found through an index of their keys, kept in first-use order.
class SectionIndex {
public:
    // Holds the array by reference, so the array must outlive the index. Sections should be added
    // through this index while it is in use, since it remembers their positions.
    explicit SectionIndex(TAVRMutableGroupedArray& array) : array_(array) {}
    // The stored record equal to `record` after adding `purchase` to its section (unless `once` and
    // already there).
    std::shared_ptr<ZKPPurchasesSection> add(const std::shared_ptr<ZKPPurchasesSection>& record,
                                             const std::shared_ptr<ZKPPurchase>& purchase, bool once) {
        const std::string key = sectionKey(*record);
        auto found = index_.find(key);
        if (found == index_.end()) {
            // The number of sections so far is the position the new one will take; addObject()
            // below creates it there. With two sections present the new one gets index 2.
            const std::uint64_t at = array_.countAllSections();
            found = index_.emplace(key, Entry{record, at, {}}).first;
        }
        Entry& entry = found->second;
        // With `once` unset the condition stops at its first part and `members` stays empty. With
        // it set, insert() reports whether the purchase is new to the section, so a second line of
        // the same purchase does not list it again.
        if (!once || entry.members.insert(purchase.get()).second)
            array_.addObject(base::Value(purchase), base::Value(entry.record), entry.sectionIndex);
        // Callers must add their amounts to this record, not to the one they passed in: for a
        // section that already exists, the passed record served as a key and is then discarded.
        return entry.record;
    }

private:
    struct Entry {
        std::shared_ptr<ZKPPurchasesSection> record;
        std::uint64_t sectionIndex;
        // Pointers are compared for identity and not followed, so the set does not keep purchases
        // alive.
        std::unordered_set<const ZKPPurchase*> members;
    };
    TAVRMutableGroupedArray& array_;
    std::unordered_map<std::string, Entry> index_;
};

// Evaluated during static initialisation, which passes the class, its base and its name to
// ClassBuilder.
const auto registration = [] {
    base::ClassBuilder<ZKPPurchaseDA, ZKPTaxableTransactionDA>::lazy("ZKPPurchaseDA", [](auto&) {});
    return true;
}();

}  // namespace

// ---- Section records and keyed summaries

bool ZKPPurchasesSection::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* section = dynamic_cast<const ZKPPurchasesSection*>(&other);
    if (!section) return false;
    // Two sides that both lack an id count as equal, whether the entity is null or just has no id.
    // If one of them has an id, both entities must exist and isEqual() decides.
    auto same = [](const auto& mine, const auto& theirs) {
        const auto& a = mine ? mine->internalId() : std::nullopt;
        const auto& b = theirs ? theirs->internalId() : std::nullopt;
        if (!a && !b) return true;
        return mine && theirs && theirs->isEqual(*mine);
    };
    // A section with an account is compared by account alone; the contact matters when there is no
    // account.
    if (account) return same(account, section->account);
    return same(contact, section->contact);
}

// Keys with an id, and the null key, are found through the index. An entity without an id has no
// key text, so it is matched by pointer in a scan of the groups.
const ZKPPurchaseGroup* ZKPPurchaseSummary::find(const std::shared_ptr<ZKPEntityBase>& key) const {
    const auto text = keyText(key);
    if (text) {
        const auto found = index_.find(*text);
        return found == index_.end() ? nullptr : &groups_[found->second];
    }
    for (const auto& group : groups_)
        if (group.key == key) return &group;
    return nullptr;
}

ZKPPurchaseGroup& ZKPPurchaseSummary::groupFor(const std::shared_ptr<ZKPEntityBase>& key) {
    const auto text = keyText(key);
    if (text) {
        const auto found = index_.find(*text);
        if (found != index_.end()) return groups_[found->second];
        // Stored before the push_back below, so the current size is exactly the position the new
        // group will have.
        index_.emplace(*text, groups_.size());
    }
    // A key without an id is not indexed and gets a new group at each call. Adding a group can
    // move the vector's storage, so a reference from an earlier call must not be used after this
    // one.
    groups_.push_back(ZKPPurchaseGroup{key, base::Decimal(), {}});
    return groups_.back();
}

// ---- Accessor

std::shared_ptr<ZKPPurchaseDA> ZKPPurchaseDA::accessor() { return ZKPDataAccessor::accessor<ZKPPurchaseDA>(); }

void ZKPPurchaseDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPPurchase::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = purchaseColumns();
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::vector<int*> ZKPPurchaseDA::declaredColumnSlots() {
    // These follow the order of purchaseColumns() one for one, from id to paymentMethodId. A
    // swapped pair would put one column's position into another's index, and purchaseFromResult()
    // would then read the wrong value.
    return {&idIndex, &createTimeIndex, &lastUpdateTimeIndex, &txnDateIndex, &syncTokenIndex, &purchaseNumberIndex,
            &accountRefIndex, &paymentTypeIndex, &entityTypeIndex, &entityRefIndex, &totalAmountIndex, &memoIndex,
            &classIdIndex, &deletedIndex, &isCreditIndex, &printStatusIndex, &globalTaxCalculationIndex,
            &exchangeRateIndex, &currencyCodeIndex, &departmentIdIndex, &txnSourceIndex, &paymentMethodIdIndex};
}

const std::shared_ptr<ZKPCustomerDataAccessor>& ZKPPurchaseDA::customerDA() {
    // Fetched on first use and kept. The other dependents' getters below work the same way.
    if (!customerDA_) customerDA_ = ZKPCustomerDataAccessor::accessor();
    return customerDA_;
}
const std::shared_ptr<ZKPVendorDA>& ZKPPurchaseDA::vendorDA() {
    if (!vendorDA_) vendorDA_ = ZKPVendorDA::accessor();
    return vendorDA_;
}
const std::shared_ptr<ZKPAccountDA>& ZKPPurchaseDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPPurchaseLineItemDA>& ZKPPurchaseDA::purchaseLineItemDA() {
    if (!purchaseLineItemDA_) purchaseLineItemDA_ = ZKPPurchaseLineItemDA::accessor();
    // Checked at each call, not just the first, so the tax code accessor is in place before lines
    // are read through this accessor, unless another one was set already.
    if (!taxCodeDA()) setTaxCodeDA(ZKPPurchaseTaxCodeDA::accessor());
    return purchaseLineItemDA_;
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPPurchaseDA::getLineItemAccessor() { return purchaseLineItemDA(); }

// Dependents read once per id during one list read, and the lines and tax rows read for the whole list.
struct ZKPPurchaseDA::ListRead {
    // Set by cacheSubObjects(). Its presence also switches list() to looking lines up in advance
    // and readPurchaseDependents() to the tax rows read for a whole type.
    std::optional<ZKPPurchaseLineItemDA::LinesByTransaction> lines;
    std::optional<ZKPTransactionTaxDetailDA::SummariesByTransaction> taxes;
    // The entity type that `taxes` was read for; a purchase of another type causes a new read.
    std::string taxType;
    std::unordered_map<std::string, std::shared_ptr<ZKPAccount>> accounts;
    // Customers and vendors have separate maps because the keys are bare ids, which may be equal
    // across the two kinds.
    std::unordered_map<std::string, std::shared_ptr<ZKPContact>> customers, vendors;
    std::unordered_map<std::string, std::shared_ptr<ZKPClass>> classes;
    std::unordered_map<std::string, std::shared_ptr<ZKPDepartment>> departments;
    // The rows' references by type and id, one hollow instance each until the dependents are read.
    std::unordered_map<std::string, ZKPEntityPtr> hollows;
    std::shared_ptr<ZKPTransactionTaxDetailDA> details;
    // Tells an accessor that was asked for and came back null from one not asked for yet, so a
    // null is not requested again for each purchase.
    bool detailsAsked = false;
    // Taken once per list, so its purchases are filled under the same settings.
    std::optional<ZKPTaxFillSettings> fill;
};

namespace {

// `read()` once per id of `memo`; every time without a memo or an id.
template <class Map, class Read>
typename Map::mapped_type memoized(Map* memo, const std::optional<std::string>& id, Read&& read) {
    if (!memo || !id) return read();
    // A stored null counts as found. A dependent that could not be read is therefore looked up
    // once per list, not again for each purchase that refers to it.
    if (auto found = memo->find(*id); found != memo->end()) return found->second;
    auto value = read();
    memo->emplace(*id, value);
    return value;
}

// The hollow instance of the id: one per type and id through `shared`, else a new one.
template <class T>
std::shared_ptr<T> hollow(std::unordered_map<std::string, ZKPEntityPtr>* shared, std::string_view type,
                          const std::optional<std::string>& id) {
    if (!shared || !id) return ZKPEntityBase::hollowInstanceWithId<T>(id);
    // The type prefix keeps account 12 ("a|12") apart from customer 12 ("c|12"). It is also what
    // makes the static cast below valid, so each prefix must stay tied to one class.
    auto [found, made] = shared->try_emplace(std::string(type) + "|" + *id);
    if (made) found->second = ZKPEntityBase::hollowInstanceWithId<T>(id);
    return std::static_pointer_cast<T>(found->second);
}

}  // namespace

ZKPEntityPtr ZKPPurchaseDA::entityFromResult(const sql::ResultSet& rs) { return purchaseFromResult(rs, nullptr); }

ZKPEntityPtr ZKPPurchaseDA::purchaseFromResult(const sql::ResultSet& rs, ListRead* read) {
    auto* hollows = read ? &read->hollows : nullptr;
    auto id = rs.stringForColumnIndex(idIndex);
    // A row without an id gives null, which list() then skips.
    if (!id) return nullptr;
    // A purchase already in memory is returned as it is and the rest of the row is not read, so
    // callers share one object per id.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto p = std::make_shared<ZKPPurchase>();
    p->setInternalId(id);
    p->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    p->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    p->setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    p->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    // The qualified name calls that class's setter directly and skips an override further down;
    // the total amount below is set the same way.
    p->ZKPPurchaseTransaction::setPurchaseNumber(rs.stringForColumnIndex(purchaseNumberIndex));
    // The reference is set when the column holds an id, so a purchase without an account has no
    // account object at all, not an empty one.
    if (auto ref = rs.stringForColumnIndex(accountRefIndex))
        p->setAccountRef(hollow<ZKPAccount>(hollows, "a", ref));
    p->setPurchaseType(ZKPPurchase::stringToPurchaseType(rs.stringForColumnIndex(paymentTypeIndex).value_or("")));
    const auto type = rs.stringForColumnIndex(entityTypeIndex);
    const auto ref = rs.stringForColumnIndex(entityRefIndex);
    // The payee's class comes from exact, case-sensitive text. Another text, or none, leaves the
    // purchase without a payee.
    if (type == "Customer")
        p->setPurchasedFrom(hollow<ZKPCustomer>(hollows, "c", ref));
    else if (type == "Vendor")
        p->setPurchasedFrom(hollow<ZKPVendor>(hollows, "v", ref));
    else if (type == "Employee")
        p->setPurchasedFrom(std::make_shared<ZKPEmployee>());
    p->ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    p->setNote(rs.stringForColumnIndex(memoIndex));
    if (auto cls = rs.stringForColumnIndex(classIdIndex)) p->setCategory(hollow<ZKPClass>(hollows, "k", cls));
    p->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    p->setIsCredit(rs.boolForColumnIndex(isCreditIndex));
    p->setPrintStatus(static_cast<std::int32_t>(printStatusFromString(rs.textForColumnIndex(printStatusIndex))));
    p->setRawAmountTaxInclusionType(rs.longLongIntForColumnIndex(globalTaxCalculationIndex));
    p->setExchangeRate(decimalNumberForColumnIndex(rs, exchangeRateIndex));
    p->setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    if (auto dep = rs.stringForColumnIndex(departmentIdIndex))
        p->setDepartment(hollow<ZKPDepartment>(hollows, "d", dep));
    p->setTxnSource(rs.stringForColumnIndex(txnSourceIndex));
    p->setPaymentMethodId(rs.stringForColumnIndex(paymentMethodIdIndex));
    // The purchase enters the cache while its references are still hollow; list() loads its
    // dependents after all rows are read.
    memCache().addEntity(p);
    return p;
}

void ZKPPurchaseDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    readPurchaseDependents(std::dynamic_pointer_cast<ZKPPurchase>(entity), nullptr);
}

void ZKPPurchaseDA::readPurchaseDependents(const std::shared_ptr<ZKPPurchase>& p, ListRead* read,
                                           const std::shared_ptr<ZKPPurchaseLineItemDA::LineArray>& lines) {
    if (!p) return;
    if (const auto& held = p->accountRef()) {
        // `held` refers to the id-only account. The lookup has finished by the time the setter
        // replaces it, so the id is still there when needed. If the account cannot be read, the
        // reference becomes null.
        p->setAccountRef(memoized(read ? &read->accounts : nullptr, held->internalId(), [&] {
            std::shared_ptr<ZKPAccount> account;
            if (auto found = accountDA()->getSummaryById(held->internalId()); found)
                account = std::dynamic_pointer_cast<ZKPAccount>(*found);
            return account;
        }));
    }
    if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(p->purchasedFrom())) {
        // Customers are read in full detail, while vendors below come from their summary. A payee
        // that is neither, such as an employee, keeps the object it has.
        p->setPurchasedFrom(memoized(read ? &read->customers : nullptr, customer->internalId(),
                                     [&]() -> std::shared_ptr<ZKPContact> {
                                         return customerDA()->getCustomerDetailById(customer->internalId());
                                     }));
    } else if (auto vendor = std::dynamic_pointer_cast<ZKPVendor>(p->purchasedFrom())) {
        p->setPurchasedFrom(memoized(read ? &read->vendors : nullptr, vendor->internalId(), [&] {
            std::shared_ptr<ZKPContact> found;
            if (auto summary = vendorDA()->getSummaryById(vendor->internalId()); summary)
                found = std::dynamic_pointer_cast<ZKPContact>(*summary);
            return found;
        }));
    }
    if (const auto& held = p->category()) {
        // The class and the department are handled like the account: one lookup per id and list,
        // and null if the accessor or the row is missing.
        p->setCategory(memoized(read ? &read->classes : nullptr, held->internalId(), [&]() -> std::shared_ptr<ZKPClass> {
            auto classes = ZKPClassDA::accessor();
            return classes ? classes->getClassById(held->internalId()) : nullptr;
        }));
    }
    if (const auto& held = p->department()) {
        p->setDepartment(memoized(read ? &read->departments : nullptr, held->internalId(),
                                  [&]() -> std::shared_ptr<ZKPDepartment> {
                                      auto departments = ZKPDepartmentDA::accessor();
                                      return departments ? departments->getDepartmentById(held->internalId()) : nullptr;
                                  }));
    }
    // Lines come from the array found by list() if there is one, else from the whole-list map if
    // the read has one; otherwise the line accessor gets no prepared lines.
    const bool haveLines = lines ? purchaseLineItemDA()->readLineItemsForTransaction(p, lines)
                                 : purchaseLineItemDA()->readLineItemsForTransaction(
                                       p, read && read->lines ? &*read->lines : nullptr);
    // Without lines the tax details are not read at all.
    if (!haveLines) return;
    std::shared_ptr<ZKPTransactionTaxDetailDA> details;
    if (read) {
        if (!read->detailsAsked) read->details = ZKPTransactionTaxDetailDA::accessor();
        read->detailsAsked = true;
        details = read->details;
    } else {
        details = ZKPTransactionTaxDetailDA::accessor();
    }
    if (!details) return;
    if (read && read->lines) {
        const std::string type = p->v3EntityType();
        // One read covers all purchases of the type, so a list of 500 purchases of one type asks
        // for the tax summaries once. A change of type replaces the set.
        if (!read->taxes || read->taxType != type) {
            read->taxes = details->readTaxItemSummariesOfType(type);
            read->taxType = type;
        }
        // A purchase without an id or without tax rows is still passed on, with an empty list.
        const auto found = p->internalId() ? read->taxes->find(*p->internalId()) : read->taxes->end();
        if (!read->fill) read->fill = ZKPTaxFillSettings::current();
        (void)details->readTaxDetailsForTransaction(
            p, found != read->taxes->end() ? found->second : ZKPTransactionTaxDetailDA::SummaryList{}, *read->fill);
    } else {
        (void)details->readTaxDetailsForTransaction(p);
    }
}

ZKPEntityResult ZKPPurchaseDA::getDetailById(const std::optional<std::string>& entityId) {
    return getPurchaseDetail(entityId);
}

ZKPEntityResult ZKPPurchaseDA::getPurchaseDetail(const std::optional<std::string>& entityId) {
    // A cached purchase is returned without a query. Otherwise the row is fetched by id, and both
    // a missing id and an empty result end in the not-found error.
    if (auto cached = memCache().getEntity(entityId)) return cached;
    if (entityId) {
        ZKPQueryDescriptor descriptor;
        descriptor.setTableName(std::string(kTable));
        descriptor.setFieldNames(getDetailFields());
        descriptor.setCondition("id=?");
        const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
        if (found && !found->empty()) return found->front();
    }
    ZKP_LOG_WARNING(base::format("[WARN_PREFIX]%@", std::string(kMissingDependent)));
    return std::unexpected(ZKPError::errorWithCode(kZKPErrorEntityNotFound));
}

ZKPPurchaseDA::PurchasePtr ZKPPurchaseDA::getPurchaseById(const std::optional<std::string>& entityId) {
    auto found = getDetailById(entityId);
    return found ? std::dynamic_pointer_cast<ZKPPurchase>(*found) : nullptr;
}

void ZKPPurchaseDA::cacheSubObjects() {
    // The line index goes away with this local object; what remains afterwards is what the
    // accessors hold in their memory caches.
    ListRead read;
    cacheSubObjects(read);
}

void ZKPPurchaseDA::cacheSubObjects(ListRead& read) {
    accountDA()->readEntitiesIntoMemCache();
    customerDA()->readEntitiesIntoMemCache();
    vendorDA()->readEntitiesIntoMemCache();
    // Filling this is what makes list() take its bulk path, so it pays off for queries over most
    // of the table. The narrower queries pass no ListRead and leave it out.
    read.lines = purchaseLineItemDA()->cacheLinesByTransaction();
}

void ZKPPurchaseDA::clearPurchasesCache() { clearMemCache(); }

std::vector<ZKPSortDescriptor> ZKPPurchaseDA::standardSortDescriptors() {
    // Used when a caller gives no sort: the transaction date decides, and the last update time
    // orders purchases of the same date.
    return {{"txnDate", false}, {"lastUpdateTime", false}};
}

// Matches the text at any position. A "%" or "_" inside it would act as a wildcard, as it is not
// escaped.
std::string ZKPPurchaseDA::typeComparisonParam(std::string_view text) { return "%" + std::string(text) + "%"; }

std::string ZKPPurchaseDA::orderBy(const SortDescriptors& sort) const {
    return ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
        sort ? *sort : standardSortDescriptors(), {.table = kTable, .columns = columns(), .noun = "purchase"}));
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::list(const std::string& sql, std::vector<base::Value> args, ListRead* read) {
    PurchaseList out;
    if (!base::Thread::isMainThread()) {
        // Off the main thread, a cancelled background operation stops the read before the query
        // starts. The empty list returned then looks the same as one without rows, and rows
        // already being read are not interrupted.
        auto operation = ZKPAppContext::sharedInstance()->currentBackgroundDBOperation();
        if (operation && operation->isCancelled()) return out;
    }
    auto resultSet = executeQuery(sql, std::move(args));
    if (!resultSet) return out;
    // Callers without a ListRead get a local one, so equal accounts, payees, classes and
    // departments are still looked up once per list. Its `lines` stays empty, which selects the
    // simpler path below.
    ListRead local;
    if (!read) read = &local;
    while (resultSet->next())
        if (auto p = std::dynamic_pointer_cast<ZKPPurchase>(purchaseFromResult(*resultSet, read))) out.push_back(std::move(p));
    // Closed before dependents are loaded, because loading them can run further queries.
    resultSet->close();
    if (!read->lines) {
        for (const auto& p : out) readPurchaseDependents(p, read);
        return out;
    }
    // Every purchase's cached lines looked up first, in one pass apart from the heavier reads.
    std::vector<std::shared_ptr<ZKPPurchaseLineItemDA::LineArray>> lines(out.size());
    // A purchase without cached lines leaves a null slot, and readPurchaseDependents() then falls
    // back to the map. The slots match `out` by position, so neither vector may be reordered in
    // between.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (const auto& id = out[i]->internalId())
            if (const auto* found = read->lines->find(*id)) lines[i] = *found;
    for (std::size_t i = 0; i < out.size(); ++i) readPurchaseDependents(out[i], read, lines[i]);
    return out;
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesSortedBy(const SortDescriptors& sort) {
    ListRead read;
    cacheSubObjects(read);
    // The NULL test keeps purchases without a payee type, since "NULL NOT LIKE ..." is not true in
    // SQL and would drop them.
    return list(base::format("SELECT * FROM purchase_table_v3 WHERE (entityType IS NULL OR entityType NOT LIKE ?) "
                             "AND %@  %@",
                             std::string(kLiveRow), orderBy(sort)),
                {base::Value(employeePattern())}, &read);
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForEntityType(std::string_view type,
                                                                        const SortDescriptors& sort) {
    // Rows without a payee type do not match LIKE and are left out here, while the overload with
    // dates includes them.
    return list(base::format("SELECT * FROM purchase_table_v3 WHERE entityType LIKE ? AND %@  %@",
                             std::string(kLiveRow), orderBy(sort)),
                {base::Value(typeComparisonParam(type))});
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForAccount(const std::shared_ptr<ZKPAccount>& account,
                                                                     const SortDescriptors& sort) {
    // An account that is null or has no id is bound as NULL, and "accountRef = NULL" matches no
    // row, so the result is empty instead of the full list.
    const auto id = account ? account->internalId() : std::nullopt;
    return list(base::format("SELECT * FROM purchase_table_v3 WHERE accountRef = ? AND (entityType IS NULL or "
                             "entityType NOT LIKE ?) AND %@ %@ ",
                             std::string(kLiveRow), orderBy(sort)),
                {id ? base::Value(*id) : base::Value(), base::Value(employeePattern())});
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForContactId(const std::optional<std::string>& contactId,
                                                                       const SortDescriptors& sort) {
    // Compares the payee's id alone and has no employee filter, unlike the account and full lists.
    return list(base::format("SELECT * FROM purchase_table_v3 WHERE entityRef = ? AND %@ %@", std::string(kLiveRow),
                             orderBy(sort)),
                {contactId ? base::Value(*contactId) : base::Value()});
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                                                      const SortDescriptors& sort) {
    // No customer means no restriction, so the full list is returned. A customer without an id is
    // different: it is bound as NULL and gives an empty list.
    if (!customer) return getAllPurchasesSortedBy(sort);
    const auto& id = customer->internalId();
    // The customer is looked for on the lines, not as the payee. The join returns a purchase once
    // per matching line, so three lines for the customer would give it three times; GROUP BY
    // brings that back to one.
    return list(base::format("SELECT purchase_table_v3.* FROM purchase_table_v3 JOIN purchase_lineitemtable_v3 ON "
                             "purchase_lineitemtable_v3.transactionId = purchase_table_v3.id WHERE "
                             "purchase_lineitemtable_v3.customerId = ? AND %@ GROUP BY purchase_table_v3.id %@",
                             std::string(kLiveRow), orderBy(sort)),
                {id ? base::Value(*id) : base::Value()});
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForAccount(const std::shared_ptr<ZKPAccount>& paymentAccount,
                                                                     const std::shared_ptr<ZKPAccount>& purchaseAccount,
                                                                     const SortDescriptors& sort) {
    // Without an expense account the lines need not be joined, so the call goes to the list by
    // payment account or, with neither account given, to the full list.
    if (!purchaseAccount) return paymentAccount ? getAllPurchasesForAccount(paymentAccount, sort)
                                                : getAllPurchasesSortedBy(sort);
    const auto& expenseId = purchaseAccount->internalId();
    // The order of the arguments must follow the placeholders: the line's account stands first in
    // the statement, and the payment account is appended only together with its clause.
    std::vector<base::Value> args{expenseId ? base::Value(*expenseId) : base::Value()};
    std::string paying;
    if (paymentAccount) {
        paying = "AND purchase_table_v3.accountRef=?";
        const auto& id = paymentAccount->internalId();
        args.push_back(id ? base::Value(*id) : base::Value());
    }
    return list(base::format("SELECT purchase_table_v3.* FROM purchase_table_v3 JOIN purchase_lineitemtable_v3 ON "
                             "purchase_lineitemtable_v3.transactionId = purchase_table_v3.id WHERE "
                             "purchase_lineitemtable_v3.accountId = ? AND %@ %@ GROUP BY purchase_table_v3.id %@",
                             std::string(kLiveRow), paying, orderBy(sort)),
                std::move(args));
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesSortedBy(const SortDescriptors& sort,
                                                                   const OptionalDate& startDate,
                                                                   const OptionalDate& endDate) {
    auto timer = ZKPPerformanceTimer::timer();
    ListRead read;
    cacheSubObjects(read);
    // In the format text "%%" stands for a plain percent sign, so the pattern becomes '%employee%'
    // and no argument is bound. With a start date of 1234 and no end date, the range part is just
    // "AND txnDate >= 1234.000000".
    auto out = list(base::format("SELECT * FROM purchase_table_v3 WHERE (entityType IS NULL OR entityType NOT LIKE "
                                 "'%%%@%%') AND %@ %@ %@  %@",
                                 employeeType(), std::string(kLiveRow), dateClause(">=", startDate),
                                 dateClause("<=", endDate), orderBy(sort)),
                    {}, &read);
    timer->logLapWithDescription(std::string("Reading all purchases sorted by descriptors and between dates"));
    return out;
}

ZKPPurchaseDA::PurchaseList ZKPPurchaseDA::getAllPurchasesForEntityType(std::string_view type,
                                                                        const SortDescriptors& sort,
                                                                        const OptionalDate& startDate,
                                                                        const OptionalDate& endDate) {
    // Asking for "Vendor" here also returns purchases without a payee type; grouped by contact,
    // they end up together under no payee. The parentheses keep the OR from loosening the
    // conditions after it.
    return list(base::format("SELECT * FROM purchase_table_v3 WHERE (entityType LIKE ? OR entityType IS NULL) AND "
                             "%@ %@ %@ %@",
                             std::string(kLiveRow), dateClause(">=", startDate), dateClause("<=", endDate),
                             orderBy(sort)),
                {base::Value(typeComparisonParam(type))});
}

std::int64_t ZKPPurchaseDA::purchasesCount() {
    auto rs = executeQuery(base::format("SELECT count(id) AS count FROM purchase_table_v3 WHERE (entityType IS NULL "
                                        "OR entityType NOT LIKE '%%%@%%') AND %@",
                                        employeeType(), std::string(kLiveRow)));
    // Zero is returned for a failed query as well as for an empty table. The filters are those of
    // the full purchase list, so employee and deleted rows are not counted.
    if (!rs) return 0;
    std::int64_t count = 0;
    if (rs->next()) count = rs->longLongIntForColumn("count");
    rs->close();
    return count;
}

std::map<std::string, std::int64_t> ZKPPurchaseDA::purchasesCountByEntityType() {
    // Keys are lower-case types such as "vendor", and rows without a type are counted under
    // "None". Counts are added, not assigned, so if "Vendor" with 3 and "vendor" with 2 arrive as
    // separate rows they give 5.
    std::map<std::string, std::int64_t> out;
    auto rs = executeQuery(base::format("SELECT LOWER(entityType) AS entityType,count(id) AS count FROM "
                                        "purchase_table_v3 WHERE (entityType IS NULL OR entityType NOT LIKE "
                                        "'%%%@%%') AND %@ GROUP BY entityType",
                                        employeeType(), std::string(kLiveRow)));
    if (!rs) return out;
    while (rs->next()) out[rs->stringForColumn("entityType").value_or("None")] += rs->longLongIntForColumn("count");
    rs->close();
    return out;
}

// ---- Probes

void ZKPPurchaseDA::queryUsingSQL(std::string_view sql, std::string_view tableName) {
    // Times how long it takes to fill a table from the statement. The result of the creation is
    // not looked at, so the logged time says nothing about success.
    auto timer = ZKPPerformanceTimer::timer();
    (void)ZKPDBManager::sharedInstance()->createOrReplaceTableWithName(tableName, sql, {});
    timer->logLapWithDescription(base::format("Querying into temp table %@", std::string(tableName)));
}

void ZKPPurchaseDA::testReadingInvoiceSubFieldsIntoTempTable(std::string_view tableName) {
    // The inner join leaves out invoices whose customer is not stored. The status test allows NULL
    // explicitly, as a comparison with 'Pending' alone would drop those rows.
    queryUsingSQL("SELECT invoice_table_v3.id, invoice_table_v3.invoiceNumber, invoice_table_v3.txnDate, "
                  "invoice_table_v3.dueDate, invoice_table_v3.totalAmount, invoice_table_v3.balance, "
                  "invoice_table_v3.currencyCode, invoice_table_v3.customerId FROM invoice_table_v3 JOIN "
                  "customer_table_v3 ON customer_table_v3.id = invoice_table_v3.customerId WHERE "
                  "(invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted!=1) AND "
                  "(invoice_table_v3.status IS NULL OR invoice_table_v3.status!='Pending') "
                  "ORDER BY invoice_table_v3.txnDate DESC",
                  tableName);
}

void ZKPPurchaseDA::testReadingPurchaseSubFieldsIntoTempTable(std::string_view tableName) {
    // The inner query reduces the lines to one row per purchase before the join. count(amount)
    // skips NULL amounts, so three lines with one amount missing count as 2, and SQLite takes
    // accountId from one of the group's lines. Purchases without lines drop out.
    queryUsingSQL("SELECT p.id, p.purchaseNumber, p.txnDate, p.totalAmount, p.entityType, p.entityRef, "
                  "l.accountId, l.numLineItems FROM purchase_table_v3 p JOIN (SELECT transactionId, accountId, "
                  "count(amount) AS numLineItems FROM purchase_lineitemtable_v3 GROUP BY transactionId) l ON "
                  "l.transactionId = p.id WHERE (p.entityType IS NULL OR p.entityType!='Employee') AND "
                  "(p.deleted IS NULL OR p.deleted!=1) ORDER BY p.txnDate DESC, p.totalAmount DESC",
                  tableName);
}

void ZKPPurchaseDA::testReadingCustomerSubFieldsIntoTempTable(std::string_view tableName) {
    queryUsingSQL("SELECT id, name, companyName, firstName, lastName, openBalance, openBalanceWithJobs, parentId "
                  "FROM customer_table_v3",
                  tableName);
}

void ZKPPurchaseDA::testReadingFromTempTable(std::string_view sql) {
    auto timer = ZKPPerformanceTimer::timer();
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(sql);
    if (rs) {
        (void)rs->columnCount();
        // Steps through at most 101 rows and does nothing with them, as the fetch itself is what
        // is timed. The row limit is tested before next(), so no further row is fetched once it is
        // reached.
        for (int row = 0; row < 101 && rs->next(); ++row) {
        }
        rs->close();
    }
    timer->logLapWithDescription(std::string("Reading from temp table"));
}

// ---- Summaries

std::shared_ptr<ZKPAccount> ZKPPurchaseDA::topLevelAccount(std::shared_ptr<ZKPAccount> account) {
    std::size_t steps = 0;
    // Climbs until an account is not a sub-account. If a parent is missing the loop ends with
    // null, and the grouping methods then leave that purchase or line out.
    while (account && account->isSubAccount()) {
        if (++steps > 1000) return nullptr;  // a parent chain that loops
        account = account->parent();
    }
    return account;
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByContactSortedBy(const SortDescriptors& sort,
                                                                          std::string_view type) {
    return getAllPurchasesGroupedByContactWithPurchases(getAllPurchasesForEntityType(type, sort));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByContactSortedBy(const SortDescriptors& sort,
                                                                          std::string_view type,
                                                                          const OptionalDate& startDate,
                                                                          const OptionalDate& endDate) {
    return getAllPurchasesGroupedByContactWithPurchases(getAllPurchasesForEntityType(type, sort, startDate, endDate));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByContactWithPurchases(const PurchaseList& purchases) {
    ZKPPurchaseSummary summary;
    for (const auto& p : purchases) {
        if (!p) continue;
        const auto& payee = p->purchasedFrom();
        std::shared_ptr<ZKPEntityBase> key;
        if (payee) {
            // Jobs are counted under their top customer. A purchase without a payee keeps the null
            // key and gets a group of its own kind, unlike a job whose customer is missing, which
            // is skipped.
            key = topCustomer(payee);
            if (!key) continue;  // a job without its top customer
        }
        // The reference is used up before the next groupFor() call, which may move the groups.
        auto& group = summary.groupFor(key);
        group.purchases.push_back(p);
        group.total += signedAmount(*p, p->totalAmount());
    }
    return summary;
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByCategorySortedBy(const SortDescriptors& sort) {
    return getAllPurchasesGroupedByCategoryWithPurchases(getAllPurchasesSortedBy(sort));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByCategorySortedBy(const SortDescriptors& sort,
                                                                           const OptionalDate& startDate,
                                                                           const OptionalDate& endDate) {
    return getAllPurchasesGroupedByCategoryWithPurchases(getAllPurchasesSortedBy(sort, startDate, endDate));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByCategoryWithPurchases(const PurchaseList& purchases) {
    ZKPPurchaseSummary summary;
    // Each line account's group (none without a top-level account), found once per account; a top-level
    // account without id makes a group of its own each time.
    std::unordered_map<const ZKPAccount*, std::optional<std::size_t>> groupOf;
    // The map's keys are plain pointers. They stay valid because the purchases in the list hold
    // the lines and their accounts for the whole loop.
    for (const auto& p : purchases) {
        if (!p) continue;
        for (const auto& entry : p->lineItems()) {
            const auto* line = asPurchaseLine(entry.get());
            if (!line) continue;
            const auto& account = line->purchaseAccount();
            std::optional<std::size_t> at;
            if (auto known = groupOf.find(account.get()); known != groupOf.end()) {
                at = known->second;
            } else {
                auto top = topLevelAccount(account);
                if (top) {
                    const auto& made = summary.groupFor(top);
                    // The position is kept instead of the reference, since a later group can move
                    // the vector. Two account objects with the same top-level id reach the same
                    // position through groupFor().
                    at = static_cast<std::size_t>(&made - summary.groups().data());
                }
                if (!top || top->internalId()) groupOf.emplace(account.get(), at);
            }
            // Lines without an account, or whose parent chain breaks or loops, add to no total.
            if (!at) continue;
            auto& group = summary.group(*at);
            // Comparing with the last entry is enough because a purchase's lines are handled in
            // one run. Lines of 10, 4 and 5 under accounts A, B and A list the purchase once in A
            // with 15 and once in B with 4.
            if (group.purchases.empty() || group.purchases.back() != p) group.purchases.push_back(p);
            group.total += signedAmount(*p, line->amount());
        }
    }
    return summary;
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByAccountSortedBy(const SortDescriptors& sort) {
    return getAllPurchasesGroupedByAccountWithPurchases(getAllPurchasesSortedBy(sort));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByAccountSortedBy(const SortDescriptors& sort,
                                                                          const OptionalDate& startDate,
                                                                          const OptionalDate& endDate) {
    return getAllPurchasesGroupedByAccountWithPurchases(getAllPurchasesSortedBy(sort, startDate, endDate));
}

ZKPPurchaseSummary ZKPPurchaseDA::getAllPurchasesGroupedByAccountWithPurchases(const PurchaseList& purchases) {
    ZKPPurchaseSummary summary;
    for (const auto& p : purchases) {
        if (!p) continue;
        // Grouped by the account that paid, so the whole purchase amount counts once. A purchase
        // without a payment account is left out.
        auto top = topLevelAccount(p->accountRef());
        if (!top) continue;
        auto& group = summary.groupFor(top);
        group.purchases.push_back(p);
        group.total += signedAmount(*p, p->totalAmount());
    }
    return summary;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::getAllPurchasesByContactSortedBy(
    const SortDescriptors& sort, std::string_view type, const OptionalDate& startDate, const OptionalDate& endDate) {
    return groupPurchasesByContact(getAllPurchasesForEntityType(type, sort, startDate, endDate));
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::groupPurchasesByContact(const PurchaseList& purchases) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    SectionIndex index(*array);
    for (const auto& p : purchases) {
        if (!p) continue;
        auto record = std::make_shared<ZKPPurchasesSection>();
        auto top = topCustomer(p->purchasedFrom());
        // A purchase without a payee, or a job without its top customer, gets an empty contact.
        // These gather in one section, whereas the keyed summary skips such jobs.
        record->contact = top ? top : std::make_shared<ZKPContact>();
        // Each list entry is added once here, so the check for repeated purchases is not needed.
        auto stored = index.add(record, p, false);
        stored->total += signedAmount(*p, p->totalAmount());
    }
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::getAllPurchasesByAccountSortedBy(
    const SortDescriptors& sort, const OptionalDate& startDate, const OptionalDate& endDate) {
    return groupPurchasesByAccount(getAllPurchasesSortedBy(sort, startDate, endDate));
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::groupPurchasesByAccount(const PurchaseList& purchases) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    SectionIndex index(*array);
    for (const auto& p : purchases) {
        if (!p) continue;
        auto top = topLevelAccount(p->accountRef());
        // Skipped before a record is made, so the array gets no section for a missing account.
        if (!top) continue;
        auto record = std::make_shared<ZKPPurchasesSection>();
        record->account = top;
        auto stored = index.add(record, p, false);
        stored->total += signedAmount(*p, p->totalAmount());
    }
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::getAllPurchasesByCategorySortedBy(
    const SortDescriptors& sort, const OptionalDate& startDate, const OptionalDate& endDate) {
    return groupPurchasesByCategory(getAllPurchasesSortedBy(sort, startDate, endDate));
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::groupPurchasesByCategory(const PurchaseList& purchases) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    SectionIndex index(*array);
    for (const auto& p : purchases) {
        if (!p) continue;
        for (const auto& line : purchaseLines(*p)) {
            auto top = topLevelAccount(line->purchaseAccount());
            if (!top) continue;
            auto record = std::make_shared<ZKPPurchasesSection>();
            record->account = top;
            // A purchase can have several lines under one top-level account, so it is listed once
            // per section while each line's amount still counts: lines of 10 and 5 show one
            // purchase and a total of 15.
            auto stored = index.add(record, p, true);
            stored->total += signedAmount(*p, line->amount());
        }
    }
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPPurchaseDA::getCategoriesFromAllPurchasesSortedBy(
    const SortDescriptors& sort, const OptionalDate& startDate, const OptionalDate& endDate) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    // One record per top-level account, found by its section key. SectionIndex is not used because
    // the records are the listed items here, not the section headers.
    std::unordered_map<std::string, std::shared_ptr<ZKPPurchasesSection>> records;
    const base::Value section(std::string(""));
    for (const auto& p : getAllPurchasesSortedBy(sort, startDate, endDate)) {
        if (!p) continue;
        for (const auto& line : purchaseLines(*p)) {
            auto top = topLevelAccount(line->purchaseAccount());
            if (!top) continue;
            auto record = std::make_shared<ZKPPurchasesSection>();
            record->account = top;
            auto [found, made] = records.emplace(sectionKey(*record), record);
            // The record is listed when its account first appears, all of them in section 0, so
            // categories keep the order of first use.
            if (made) array->addObject(base::Value(record), section, 0);
            // Adds to the record held in the map, which is the listed one; the record made for
            // this line is dropped if its account was already known.
            found->second->total += signedAmount(*p, line->amount());
        }
    }
    return array;
}

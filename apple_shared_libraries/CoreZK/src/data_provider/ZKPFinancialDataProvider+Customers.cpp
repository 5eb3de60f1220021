// Customers and jobs of customer_table, their hierarchy and balances, and the contact details.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/CharacterSet.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

using Provider = ZKPFinancialDataProvider;
using CustomerPtr = std::shared_ptr<ZKPCustomer>;
using CustomerList = std::vector<CustomerPtr>;

// Logged by both list reads when they leave out a row whose name is null or empty.
constexpr std::string_view kNamelessCustomer = "Encountered a customer without a name!";

// Positions 0 to 24 of the detail column list; the detail reader reads 3 to 19 by position.
#define ZKP_CUSTOMER_DETAIL_HEAD                                                                         \
    "internalId AS customerInternalId, externalId AS customerExternalId, openBalance AS "                \
    "customerOpenBalance, "                                                                              \
    "creditLimit, name AS customerName, firstName, lastName, companyName AS customerCompanyName, "       \
    "contactName, "                                                                                      \
    "currencyCode, salesTaxCodeId, salesTaxId, termsId, active, fetchedEstimates, fetchedPaidInvoices, " \
    "fetchedSalesReceipts, fetchedReceivePayments, syncToken, lastUpdateTime, note, parentCustomerId, "  \
    "parentCustomerName, topLevelCustomerId, topLevelCustomerName"

// The two extra columns land at positions 25 and 26. New columns belong at the end: one inserted
// among the first twenty would shift the positions that readCustomerDetailFromResultSet uses.
constexpr std::string_view kDetailColumns =
    ZKP_CUSTOMER_DETAIL_HEAD ", billWithParent, deleted AS customerDeleted";
// The lookup by name reads top-level customers only, which have no billWithParent.
constexpr std::string_view kDetailColumnsByName = ZKP_CUSTOMER_DETAIL_HEAD ", deleted AS customerDeleted";
#undef ZKP_CUSTOMER_DETAIL_HEAD

// The NULL test is needed because in SQL a comparison with NULL is not true, so deleted!=1 alone
// would drop every row whose flag was not set.
constexpr std::string_view kNotDeleted = "(deleted IS NULL OR deleted!=1)";

// The order is a contract with addressFromRow, which reads these columns as 0 to 10.
constexpr std::string_view kContactAddressColumns =
    "line1, line2, line3, line4, line5, city, state, zip, country, type, geoCode";

// The names that a caller may sort by, built once on first use. A column missing here is not an
// error in a sort, it just has no effect on the order.
const std::vector<std::string>& customerColumns() {
    static const std::vector<std::string> columns = {"internalId",
                                                     "externalId",
                                                     "createTime",
                                                     "lastUpdateTime",
                                                     "syncToken",
                                                     "openBalance",
                                                     "creditLimit",
                                                     "name",
                                                     "lastName",
                                                     "contactName",
                                                     "firstName",
                                                     "currencyCode",
                                                     "companyName",
                                                     "salesTaxCodeId",
                                                     "salesTaxId",
                                                     "termsId",
                                                     "active",
                                                     "note",
                                                     "parentCustomerId",
                                                     "parentCustomerName",
                                                     "topLevelCustomerId",
                                                     "topLevelCustomerName",
                                                     "billWithParent",
                                                     "deleted"};
    return columns;
}

// The ORDER BY of the descriptors that name a customer column or one of the queries' aliases; any other
// key is left out, so that no caller's text reaches the statement.
std::string customerOrderBy(const std::vector<ZKPSortDescriptor>& sortDescriptors, bool qualified) {
    // The join with invoice_table needs qualified names, because both tables have columns such as
    // internalId and deleted. The passThrough names are aliases made by the SELECT, which belong
    // to neither table.
    return ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
        sortDescriptors,
        {.table = "customer_table",
         .columns = customerColumns(),
         .noun = "customer",
         .qualified = qualified,
         .passThrough = {"customerInternalId", "customerExternalId", "customerName", "customerOpenBalance",
                         "customerCompanyName", "customerDeleted", "totalOverdueBalance"}}));
}

// An absent text becomes an empty Value and not an empty string, so the statement can tell the two
// apart.
base::Value bound(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

// An unknown balance counts as zero, so one missing value does not spoil a sum.
base::Decimal balanceOf(const std::optional<base::Decimal>& balance) {
    return balance.value_or(base::Decimal());
}

// The parent's external id of a job; none for a customer.
std::optional<std::string> parentExternalIdOf(const ZKPCustomer& customer) {
    // A job without a parent reference also gives none. The id is the external one, which is what
    // parentCustomerId holds and what the job lookups compare with.
    const auto* job = zkpAsJob(&customer);
    if (!job || !job->parentCustomer()) return std::nullopt;
    return job->parentCustomer()->externalId();
}

// Whether the first character of the name is a letter or mark of any script.
bool beginsWithLetter(std::string_view name) {
    // Static because the set is the same for every name and the list read asks once per row. The
    // first code point is decoded rather than the first byte taken, so a name that begins with
    // "É", two bytes in UTF-8, counts as a letter.
    static const auto letters = base::CharacterSet::letterCharacterSet();
    return !name.empty() && letters.characterIsMember(base::decodeUtf8(name, 0).value);
}

// Works for any query whose first eleven columns are those of kContactAddressColumns in that
// order. fillCustomerAddresses adds the owner's id as a twelfth, which is not read here.
std::shared_ptr<ZKPAddress> addressFromRow(const sql::ResultSet& rs) {
    auto address = std::make_shared<ZKPAddress>();
    address->setLine1(rs.stringForColumnIndex(0));
    address->setLine2(rs.stringForColumnIndex(1));
    address->setLine3(rs.stringForColumnIndex(2));
    address->setLine4(rs.stringForColumnIndex(3));
    address->setLine5(rs.stringForColumnIndex(4));
    address->setCity(rs.stringForColumnIndex(5));
    address->setState(rs.stringForColumnIndex(6));
    address->setZip(rs.stringForColumnIndex(7));
    address->setCountry(rs.stringForColumnIndex(8));
    address->setType(rs.stringForColumnIndex(9));
    address->setGeoCode(rs.stringForColumnIndex(10));
    return address;
}

// The query selects the number first and the type second, while the constructor takes them the
// other way round.
std::shared_ptr<ZKPPhoneNumber> phoneFromRow(const sql::ResultSet& rs) {
    return std::make_shared<ZKPPhoneNumber>(rs.stringForColumnIndex(1), rs.stringForColumnIndex(0));
}

// As with phones, column 0 is the address and column 1 the type, passed to the constructor in
// reverse.
std::shared_ptr<ZKPEmailAddress> emailFromRow(const sql::ResultSet& rs) {
    return std::make_shared<ZKPEmailAddress>(rs.stringForColumnIndex(1), rs.stringForColumnIndex(0));
}

// Every row of the query through `make`; none when there is no row.
template <class T, class Make>
std::optional<std::vector<std::shared_ptr<T>>> rowsOf(ZKPDBManager* db, std::string_view sql,
                                                      std::vector<base::Value> args, Make make) {
    if (!db) return std::nullopt;
    auto rs = db->executeSQLQuery(sql, std::move(args));
    if (!rs) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    while (rs->next()) out.push_back(make(*rs));
    rs->close();
    // An empty result becomes nullopt, so a list that is handed out has at least one entry. The
    // price is that no database, a failed query and no rows look the same to the caller.
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

// ---- Rows

struct ZKPFinancialDataProvider::CustomerColumns {
    // Looks the columns up by name once per result set, so that a loop over many rows can read by
    // index. The queries must use these customer aliases, as in the join plain names such as
    // internalId exist in both tables.
    explicit CustomerColumns(const sql::ResultSet& rs)
        : internalId(rs.columnIndexForName("customerInternalId")),
          externalId(rs.columnIndexForName("customerExternalId")),
          name(rs.columnIndexForName("customerName")),
          firstName(rs.columnIndexForName("firstName")),
          lastName(rs.columnIndexForName("lastName")),
          companyName(rs.columnIndexForName("customerCompanyName")),
          openBalance(rs.columnIndexForName("customerOpenBalance")),
          note(rs.columnIndexForName("note")),
          deleted(rs.columnIndexForName("customerDeleted")),
          parentId(rs.columnIndexForName("parentCustomerId")),
          parentName(rs.columnIndexForName("parentCustomerName")),
          billWithParent(rs.columnIndexForName("billWithParent")),
          topId(rs.columnIndexForName("topLevelCustomerId")),
          topName(rs.columnIndexForName("topLevelCustomerName")) {}
    int internalId, externalId, name, firstName, lastName, companyName, openBalance, note, deleted;
    int parentId, parentName, billWithParent, topId, topName;
};

// For a single row. A loop should build CustomerColumns once and call the overload, or the names
// are looked up again for each row.
std::shared_ptr<ZKPCustomer> Provider::customerFromResultSet(const sql::ResultSet& rs) const {
    return customerFromResultSet(rs, CustomerColumns(rs));
}

std::shared_ptr<ZKPCustomer> Provider::customerFromResultSet(const sql::ResultSet& rs,
                                                             const CustomerColumns& columns) const {
    auto id = rs.stringForColumnIndex(columns.internalId);
    if (!id) return nullptr;
    // Must be a recursive lock, because readCustomerDetailFromResultSet already holds it when it
    // comes here. Held from the cache lookup to the insertion, it keeps two threads from making
    // two objects for one id.
    const std::lock_guard lock(customersLock_);
    // A cached customer is answered as it stands and the rest of the row is not read. Callers rely
    // on this identity: details, parents and balances set on the object by one read are seen
    // through all the others.
    if (auto cached = std::dynamic_pointer_cast<ZKPCustomer>(customersCache_->getEntity(id))) return cached;
    CustomerPtr customer;
    // The parent's id alone decides the type: a row that has one becomes a ZKPJob, any other a
    // plain ZKPCustomer. The choice lasts as long as the object stays in the cache.
    if (auto parentId = rs.stringForColumnIndex(columns.parentId)) {
        auto job = std::make_shared<ZKPJob>();
        // Only a light reference with id and name. The link to the parent's full object is set
        // later, by getCustomerDetailById or getJobsForCustomer.
        auto parent = std::make_shared<ZKPJobRef>();
        parent->setExternalId(std::move(parentId));
        parent->setName(rs.stringForColumnIndex(columns.parentName));
        job->setParentCustomer(std::move(parent));
        job->setBillWithParent(rs.boolForColumnIndex(columns.billWithParent));
        auto top = std::make_shared<ZKPCustomerRef>();
        top->setExternalId(rs.stringForColumnIndex(columns.topId));
        top->setName(rs.stringForColumnIndex(columns.topName));
        job->setTopLevelCustomer(std::move(top));
        customer = std::move(job);
    } else {
        customer = std::make_shared<ZKPCustomer>();
    }
    customer->setInternalId(std::move(id));
    customer->setExternalId(rs.stringForColumnIndex(columns.externalId));
    customer->setName(rs.stringForColumnIndex(columns.name));
    customer->setFirstName(rs.stringForColumnIndex(columns.firstName));
    customer->setLastName(rs.stringForColumnIndex(columns.lastName));
    customer->setCompanyName(rs.stringForColumnIndex(columns.companyName));
    customer->setOpenBalance(decimalNumberForColumnIndex(rs, columns.openBalance));
    customer->setNote(rs.stringForColumnIndex(columns.note));
    customer->setIsDeleted(rs.boolForColumnIndex(columns.deleted));
    // Added after its fields are set and with the lock still held, so nobody who takes the lock
    // meets a half-filled customer.
    customersCache_->addEntity(customer);
    return customer;
}

// Accepts only rows selected with one of the detail column lists, as it reads by position. The
// basic fields come from customerFromResultSet, which finds or makes the shared object, and the
// details are then added to that same object.
std::shared_ptr<ZKPCustomer> Provider::readCustomerDetailFromResultSet(const sql::ResultSet& rs) const {
    const std::lock_guard lock(customersLock_);
    auto customer = customerFromResultSet(rs);
    // An object that has its details keeps them, which also spares the three contact queries
    // below.
    if (!customer || customer->hasDetails()) return customer;
    customer->setCreditLimit(decimalNumberForColumnIndex(rs, 3));
    customer->setCompanyName(rs.stringForColumnIndex(7));
    customer->setContactName(rs.stringForColumnIndex(8));
    customer->setCurrencyCode(rs.stringForColumnIndex(9));
    // Contact details belong to the internal id, even when the customer was asked for by its
    // external one.
    customer->setEmailAddresses(getContactEmailAddresses(customer->internalId()));
    customer->setPhoneNumbers(getContactPhoneNumbers(customer->internalId()));
    customer->setPhysicalAddresses(getContactAddresses(customer->internalId()));
    // The row holds only ids for the tax code, the tax and the terms; each is turned into its
    // object here.
    customer->setSalesTaxCode(getSalesTaxCode(rs.stringForColumnIndex(10)));
    customer->setSalesTax(getSalesTax(rs.stringForColumnIndex(11)));
    customer->setTerms(getTerms(rs.stringForColumnIndex(12)));
    customer->setIsActive(rs.boolForColumnIndex(13));
    customer->setFetchedEstimates(rs.boolForColumnIndex(14));
    customer->setFetchedPaidInvoices(rs.boolForColumnIndex(15));
    customer->setFetchedSalesReceipts(rs.boolForColumnIndex(16));
    customer->setFetchedReceivePayments(rs.boolForColumnIndex(17));
    customer->setSyncToken(rs.stringForColumnIndex(18));
    customer->setLastUpdateTime(timeStampForColumnIndex(rs, 19));
    return customer;
}

// ---- Customers by id and name

std::shared_ptr<ZKPCustomer> Provider::getCustomerDetailById(const OptionalString& entityId) const {
    // Held across the cache lookup, the query and the linking of the parent. The recursion for the
    // parent takes it again.
    const std::lock_guard lock(customersLock_);
    CustomerPtr customer = std::dynamic_pointer_cast<ZKPCustomer>(customersCache_->getEntity(entityId));
    // The early way out skips the parent link and the balance roll-up as well as the query, so a
    // detailed customer is answered exactly as the cache holds it.
    if (customer && customer->hasDetails()) return customer;
    if (entityId && dbManager_) {
        auto rs = dbManager_->executeSQLQuery(
            base::format("SELECT %@ FROM customer_table WHERE externalId=? OR internalId=?",
                         std::string(kDetailColumns)),
            {base::Value(*entityId), base::Value(*entityId)});
        // If the query gives no row, a summary found in the cache is kept and answered instead of
        // null.
        if (rs && rs->next()) customer = readCustomerDetailFromResultSet(*rs);
        if (rs) rs->close();
    }
    if (customer && zkpIsExactlyJob(customer.get())) {
        // The job reference carries the parent's external id. The cache is tried before the
        // recursion, which otherwise loads the parent in full and through it each further
        // ancestor.
        const auto parentId = parentExternalIdOf(*customer);
        auto parent = std::dynamic_pointer_cast<ZKPCustomer>(customersCache_->getEntity(parentId));
        // A parent chain that returns to the job (cached data with a loop) ends at the cache.
        if (!parent && parentId && *parentId != customer->internalId())
            parent = getCustomerDetailById(parentId);
        customer->setParent(std::move(parent));
    }
    // Runs for a customer taken from the cache without details too. Null is allowed and does
    // nothing.
    setCustomerOpenBalanceWithJobs(customer);
    return customer;
}

ZKPEntityList Provider::getCustomerDetailsWithIds(const std::vector<std::string>& ids) const {
    ZKPEntityList out;
    out.reserve(ids.size());
    for (const auto& id : ids) {
        // Unknown ids leave no gap, so the result can be shorter than the list of ids.
        if (auto customer = getCustomerDetailById(id)) out.push_back(std::move(customer));
    }
    return out;
}

ZKPEntityList Provider::getCustomerSummariesWithIds(const std::vector<std::string>& ids) const {
    return getCustomerDetailsWithIds(ids);
}

std::shared_ptr<ZKPCustomer> Provider::getCustomerDetailFromName(const OptionalString& name) const {
    if (!dbManager_) return nullptr;
    const std::lock_guard lock(customersLock_);
    // The IS NULL condition keeps out jobs, whose names may repeat under different parents. It is
    // also why a column list without billWithParent is enough.
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT %@ FROM customer_table WHERE name=? AND %@ AND parentCustomerId IS NULL",
                     std::string(kDetailColumnsByName), std::string(kNotDeleted)),
        {bound(name)});
    if (!rs) return nullptr;
    CustomerPtr customer;
    if (rs->next()) customer = readCustomerDetailFromResultSet(*rs);
    rs->close();
    // Rolled up after the result set is closed, since the roll-up runs queries of its own.
    setCustomerOpenBalanceWithJobs(customer);
    return customer;
}

std::shared_ptr<ZKPCustomer> Provider::getCustomerDetailFromFullPathName(
    const OptionalString& fullPathName) const {
    if (!fullPathName || fullPathName->empty()) return nullptr;
    const auto names = base::split(*fullPathName, ':');
    // Without a colon there is just one name, and that can only be a top-level customer.
    if (names.size() < 2) return getCustomerDetailFromName(fullPathName);
    if (!dbManager_) return nullptr;
    const std::lock_guard lock(customersLock_);
    // The statement can match only the last part of the path, because each row stores its own
    // name. For "North:Kitchen" it selects every job called Kitchen, and the loop below picks the
    // one whose whole path agrees.
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT %@ FROM customer_table WHERE name=? AND %@ AND parentCustomerId NOT NULL",
                     std::string(kDetailColumns), std::string(kNotDeleted)),
        {base::Value(std::string(names.back()))});
    if (!rs) return nullptr;
    CustomerPtr found;
    while (!found && rs->next()) {
        auto candidate = readCustomerDetailFromResultSet(*rs);
        const auto path = candidate ? candidate->fullPathName() : std::nullopt;
        // Compares the whole path without regard to case. The loop stops at the first match;
        // candidates that were read and rejected stay in the cache.
        if (path && base::equalsCaseInsensitive(*path, *fullPathName)) found = std::move(candidate);
    }
    rs->close();
    setCustomerOpenBalanceWithJobs(found);
    return found;
}

std::shared_ptr<ZKPContact> Provider::findContactById(const OptionalString& entityId,
                                                      const base::Class& contactClass) const {
    // Both class names lead to the same lookup. Whether the answer is a ZKPJob depends on the
    // row's parent and not on the class asked for.
    if (contactClass.name() != "ZKPCustomer" && contactClass.name() != "ZKPJob") return nullptr;
    return getCustomerDetailById(entityId);
}

bool Provider::isCustomerDeleted(const std::string& customerId) const {
    if (!dbManager_) return false;
    auto rs =
        dbManager_->executeSQLQuery("SELECT deleted FROM customer_table WHERE externalId=? OR internalId=?",
                                    {base::Value(customerId), base::Value(customerId)});
    if (!rs) return false;
    // When no row has the id the answer is false, the same as for a customer that is not deleted.
    const bool deleted = rs->next() && rs->boolForColumnIndex(0);
    rs->close();
    return deleted;
}

std::int64_t Provider::getNumberOfCustomers() const {
    if (!dbManager_) return 0;
    // There is no condition on the parent, so jobs are part of the count.
    return dbManager_->intForSQLQuery(
        base::format("SELECT COUNT(*) FROM customer_table WHERE active=1 AND %@", std::string(kNotDeleted)));
}

// ---- The hierarchy

void Provider::setCustomerOpenBalanceWithJobs(const std::shared_ptr<ZKPCustomer>& customer) const {
    if (!customer) return;
    const std::lock_guard lock(customersLock_);
    // The ids on the way down: a job met again (cached data with a loop) adds nothing.
    std::unordered_set<std::string> onPath;
    // Works from the bottom up: the total of a job is complete before it is added to its parent. A
    // customer with 100, whose job has 50 and whose sub-job has 25, gets 175; the job gets 75.
    // Every level costs a query for each of its members.
    const std::function<base::Decimal(const CustomerPtr&)> rollUp = [&](const CustomerPtr& of) {
        base::Decimal total = balanceOf(of->openBalance());
        const auto id = of->externalId();
        if (!id || !onPath.insert(*id).second) return total;
        if (auto jobs = getJobsForCustomerById(id)) {
            for (const auto& job : *jobs) {
                total += rollUp(job);
            }
        }
        // Removed on the way back up, so the set holds just the current branch and not everything
        // visited so far.
        onPath.erase(*id);
        of->setOpenBalanceWithJobs(total);
        return total;
    };
    // Repeats the value set inside rollUp except for a customer without an external id, where
    // rollUp returns before its own set.
    customer->setOpenBalanceWithJobs(rollUp(customer));
}

ZKPFinancialDataProvider::OptionalList<ZKPCustomer> Provider::getJobsForCustomerById(
    const OptionalString& customerId) const {
    // All failures give this empty list and not nullopt, so callers here may treat it as having no
    // jobs.
    CustomerList jobs;
    if (!dbManager_) return jobs;
    // Filters on the parent alone, so deleted and inactive jobs come back as well, unlike in
    // getAllCustomersWithProperties.
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT %@ FROM customer_table WHERE parentCustomerId=?", std::string(kDetailColumns)),
        {bound(customerId)});
    if (!rs) return jobs;
    const CustomerColumns columns(*rs);
    while (rs->next()) {
        if (auto job = customerFromResultSet(*rs, columns)) jobs.push_back(std::move(job));
    }
    rs->close();
    return jobs;
}

namespace {

// The breadth-first walk from `start`: each entry's jobs (those `take` accepts) appended once.
std::vector<std::string> jobIdsBelow(const Provider& provider, const std::optional<std::string>& start,
                                     bool billableOnly) {
    std::vector<std::string> ids;
    if (!start) return ids;
    ids.push_back(*start);
    std::unordered_set<std::string> seen{*start};
    // Indexes and not iterators, because the loop appends to the vector it walks and an append may
    // move the elements. It ends when no job adds a new id.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto jobs = provider.getJobsForCustomerById(ids[i]);
        if (!jobs) continue;
        for (const auto& job : *jobs) {
            const auto* asJob = zkpAsJob(job.get());
            // A job refused here is not appended, so its own jobs are not looked at either. If A
            // is billable and B is not, with B1 billable below B, the result is the start and A.
            // The start itself is not tested.
            if (billableOnly && (!asJob || !asJob->billWithParent())) continue;
            auto id = job->externalId();
            // The set keeps a loop in the cached hierarchy from growing the list forever.
            if (id && seen.insert(*id).second) ids.push_back(std::move(*id));
        }
    }
    return ids;
}

}  // namespace

std::vector<std::string> Provider::getAllJobIdsForCustomerById(const OptionalString& customerId) const {
    return jobIdsBelow(*this, customerId, false);
}

std::vector<std::string> Provider::getAllBillableJobIdsForCustomerById(
    const OptionalString& customerId) const {
    return jobIdsBelow(*this, customerId, true);
}

ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getAllJobsForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    CustomerList out;
    if (!customer) return out;
    // The customer is both the first result and the starting point of the walk.
    out.push_back(customer);
    std::unordered_set<std::string> seen;
    if (customer->internalId()) seen.insert(*customer->internalId());
    // Grows while it is walked, which gives breadth-first order: all direct jobs come before any
    // job of theirs.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto jobs = getJobsForCustomerById(out[i]->externalId());
        if (!jobs) continue;
        for (const auto& job : *jobs) {
            // An object equal to one in the list (same id) is not added again.
            if (job->internalId() && !seen.insert(*job->internalId()).second) continue;
            out.push_back(job);
        }
    }
    return out;
}

ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getParentsForJob(const ZKPCustomer& job) const {
    CustomerList parents;
    const std::lock_guard lock(customersLock_);
    // Follows the object link and not the stored parent id, so a job whose link was not set yields
    // an empty list and a warning even if its row names a parent.
    auto next = job.parent();
    if (!next) {
        ZKP_LOG_WARNING(std::string("getParentsForJob was passed a ZKPJob with a nil parent"));
        return parents;
    }
    // Starts with the job itself, so a chain that leads back to it stops before listing it as its
    // own parent.
    std::unordered_set<const ZKPCustomer*> seen{&job};
    while (next && seen.insert(next.get()).second) {
        parents.push_back(next);
        next = next->parent();
    }
    return parents;
}

// ---- The whole list

std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> Provider::getAllCustomersWithProperties(
    const std::vector<std::string>&, const SortList& sortDescriptors) const {
    auto timer = std::make_shared<ZKPPerformanceTimer>(
        std::string("getAllCustomersWithProperties:sortDescriptors:"), true);
    CustomerList out;
    if (!dbManager_) return out;
    // Held for the whole read, including the parent links and balances that getJobsForCustomer
    // sets on the shared objects.
    const std::lock_guard lock(customersLock_);
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT internalId AS customerInternalId, externalId AS customerExternalId, name AS "
                     "customerName, firstName, "
                     "lastName, openBalance AS customerOpenBalance, companyName AS customerCompanyName, "
                     "note, parentCustomerId, "
                     "parentCustomerName, topLevelCustomerId, topLevelCustomerName, billWithParent, deleted "
                     "AS customerDeleted "
                     "FROM customer_table WHERE active=1 AND %@ %@",
                     std::string(kNotDeleted), customerOrderBy(sortDescriptors, false)));
    timer->logLapWithDescription(std::string("Querying customers from DB"), true);
    if (!rs) return out;

    // Rows are sorted into four groups, and each keeps the order of the query. Names that begin
    // with a letter will come before the others: if the query gives "42 Lane" and then "Adams",
    // the list has Adams first.
    CustomerList letterCustomers, otherCustomers, letterJobs, otherJobs;
    const CustomerColumns columns(*rs);
    while (rs->next()) {
        auto customer = customerFromResultSet(*rs, columns);
        if (!customer) continue;
        const auto& name = customer->name();
        // Left out of the list, though customerFromResultSet has already put it in the cache.
        if (!name || name->empty()) {
            ZKP_LOG_ERROR(std::string(kNamelessCustomer));
            continue;
        }
        const bool letter = beginsWithLetter(*name);
        if (zkpIsExactlyCustomer(customer.get()))
            (letter ? letterCustomers : otherCustomers).push_back(std::move(customer));
        else
            (letter ? letterJobs : otherJobs).push_back(std::move(customer));
    }
    rs->close();
    timer->logLapWithDescription(std::string("Filtering and bucketing customers"), true);

    // From a parent's external id to its direct jobs. With it the tree is built in memory, without
    // the query per customer that getJobsForCustomerById would need.
    std::unordered_map<std::string, CustomerList> mapping;
    mapping.reserve(letterCustomers.size() + otherCustomers.size() + letterJobs.size() + otherJobs.size());
    // Letter jobs go in first, so every parent's jobs follow the same rule as the customers.
    for (const auto* jobs : {&letterJobs, &otherJobs}) {
        for (const auto& job : *jobs) {
            if (auto parentId = parentExternalIdOf(*job)) mapping[*parentId].push_back(job);
        }
    }
    timer->logLapWithDescription(std::string("Setting up job mappings"), true);

    out.reserve(letterCustomers.size() + otherCustomers.size() + letterJobs.size() + otherJobs.size());
    // Jobs enter the result only below a customer. A job whose ancestor was left out by the query,
    // for example as inactive, is therefore not listed.
    for (const auto* customers : {&letterCustomers, &otherCustomers}) {
        for (const auto& customer : *customers) {
            out.push_back(customer);
            auto jobs = getJobsForCustomer(customer, mapping);
            out.insert(out.end(), jobs.begin(), jobs.end());
        }
    }
    timer->logLapWithDescription(base::format("Reading %ld customers", static_cast<long>(out.size())));
    return out;
}

// Gives everything below the customer in depth-first order, each job followed directly by its own
// jobs, and on the way sets parent links and rolled-up balances on the shared objects.
ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getJobsForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer,
    const std::unordered_map<std::string, List<ZKPCustomer>>& mapping) const {
    CustomerList out;
    if (!customer) return out;
    const std::lock_guard lock(customersLock_);
    const auto& id = customer->externalId();
    base::Decimal total = balanceOf(customer->openBalance());
    // The objects on the way down: a job under itself (cached data with a loop) is not walked again.
    thread_local std::unordered_set<const ZKPCustomer*> onPath;
    // Without an external id there is nothing for jobs to refer to, so the customer has no
    // children and its total is its own balance.
    const auto children = id ? mapping.find(*id) : mapping.end();
    if (children != mapping.end() && onPath.insert(customer.get()).second) {
        for (const auto& job : children->second) job->setParent(customer);
        for (const auto& job : children->second) {
            // Adds the job before what lies below it, so that a list display can show each parent
            // above its jobs.
            out.push_back(job);
            auto below = getJobsForCustomer(job, mapping);
            out.insert(out.end(), below.begin(), below.end());
            // The direct jobs' roll-ups (each set by the walk below it).
            total += balanceOf(job->openBalanceWithJobs());
        }
        // Taken out again on the way up, because the set lives as long as the thread and a later
        // call must be able to walk this customer.
        onPath.erase(customer.get());
    }
    // Includes the levels below through the direct jobs. With balances 100, 50 and 25 in a chain
    // the job carries 75 and the customer gets 175; adding the sub-job separately would count its
    // 25 twice.
    customer->setOpenBalanceWithJobs(total);
    return out;
}

ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getAllCustomersAndAddressesSortedBy(
    const SortList& sortDescriptors) const {
    // One lock over both steps, so the cache cannot change between loading the list and filling
    // it.
    const std::lock_guard lock(customersLock_);
    auto list = getAllCustomersWithProperties({}, sortDescriptors).value_or(CustomerList{});
    // Must follow the list read: it sets addresses only on cached customers, and those are the
    // same objects that the list holds.
    fillCustomerAddresses();
    return list;
}

// ---- Customers with open invoices

namespace {

CustomerList customersWithInvoices(const Provider& provider, ZKPDBManager* db, bool overdue,
                                   const std::vector<ZKPSortDescriptor>& sortDescriptors) {
    CustomerList out;
    if (!db) return out;
    // The join repeats a customer for each matching invoice, and GROUP BY reduces that to one row,
    // over which the sum runs. Invoices without a positive balance or with status Pending do not
    // count, while a NULL status does. An invoice with no due date fails both comparisons.
    const std::string sql = base::format(
        "SELECT customer_table.internalId AS customerInternalId, customer_table.externalId AS "
        "customerExternalId, "
        "customer_table.name AS customerName, customer_table.openBalance AS customerOpenBalance, "
        "customer_table.companyName AS customerCompanyName, customer_table.firstName, "
        "customer_table.lastName, "
        "customer_table.parentCustomerId, customer_table.parentCustomerName, "
        "customer_table.topLevelCustomerId, "
        "customer_table.topLevelCustomerName, customer_table.billWithParent, customer_table.deleted AS "
        "customerDeleted"
        "%@ FROM customer_table INNER JOIN invoice_table ON (customer_table.externalId = "
        "invoice_table.customerId OR "
        "customer_table.internalId = invoice_table.customerId) "
        "WHERE (invoice_table.deleted IS NULL OR invoice_table.deleted!=1) "
        "AND ZKP_is_decimal(invoice_table.balance, 'invoice', invoice_table.internalId) AND invoice_table.balance > 0.0 "
        "AND (invoice_table.status IS NULL OR invoice_table.status NOT LIKE 'Pending') "
        "AND customer_table.active=1 AND invoice_table.dueDate "
        "%@ ? "
        "GROUP BY customer_table.internalId %@",
        std::string(overdue ? ", ZKP_financial_sum(invoice_table.balance) AS totalOverdueBalance" : ""),
        std::string(overdue ? "<" : ">="), customerOrderBy(sortDescriptors, true));
    // Due dates are held days: today is compared as a day too.
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    // The bound day is compared with < for overdue and >= for upcoming, so an invoice due today is
    // upcoming and becomes overdue tomorrow.
    auto rs = db->executeSQLQuery(sql, {base::Value(today)});
    if (!rs) return out;
    while (rs->next()) {
        auto customer = provider.customerFromResultSet(*rs);
        if (!customer) continue;
        if (!customer->name() || customer->name()->empty()) {
            ZKP_LOG_ERROR(std::string(kNamelessCustomer));
            continue;
        }
        // Only the overdue statement selects this sum. It is written to the shared object, also
        // when that came from the cache, and the upcoming read leaves an earlier value in place.
        if (overdue) customer->setOverdueBalance(decimalNumberForColumn(*rs, "totalOverdueBalance"));
        out.push_back(std::move(customer));
    }
    rs->close();
    return out;
}

}  // namespace

ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getAllCustomersWithUpcomingInvoices(
    const SortList& sortDescriptors) const {
    // Taken here because the helper is a free function that sets fields on shared customers; the
    // const lock member is not within its reach.
    const std::lock_guard lock(customersLock_);
    return customersWithInvoices(*this, dbManager_.get(), false, sortDescriptors);
}

ZKPFinancialDataProvider::List<ZKPCustomer> Provider::getAllCustomersWithOverdueInvoices(
    const SortList& sortDescriptors) const {
    const std::lock_guard lock(customersLock_);
    return customersWithInvoices(*this, dbManager_.get(), true, sortDescriptors);
}

// ---- Saving

std::optional<ZKPError> Provider::isDuplicateContactName(const ZKPContact& contact) const {
    std::shared_ptr<ZKPCustomer> match;
    const auto* customer = dynamic_cast<const ZKPCustomer*>(&contact);
    if (customer && zkpIsExactlyJob(customer)) {
        // A job's name has to be unique only among the jobs of the same parent: two customers may
        // each have a job called Kitchen.
        const auto siblings = getJobsForCustomerById(parentExternalIdOf(*customer));
        if (!siblings || siblings->empty()) return std::nullopt;
        const auto& name = contact.name();
        for (const auto& sibling : *siblings) {
            // Case is ignored, so "kitchen" collides with "Kitchen". A contact or sibling without
            // a name matches nothing.
            if (name && sibling->name() && base::equalsCaseInsensitive(*sibling->name(), *name)) {
                match = sibling;
                break;
            }
        }
    } else {
        match = sharedInstance()->getCustomerDetailFromName(contact.name());
    }
    if (!match) return std::nullopt;
    // A saved contact finds itself under its own name, and that is not a duplicate. A new contact
    // without an internal id skips this test, so any match counts.
    if (contact.internalId() && contact.internalId() == match->internalId()) return std::nullopt;
    return ZKPError(zkpIsExactlyCustomer(match.get()) ? 502 : 526);
}

// ---- Contact details

ZKPFinancialDataProvider::OptionalList<ZKPAddress> Provider::getContactAddresses(
    const OptionalString& ownerId) const {
    // The owner is the internal id of the contact, as readCustomerDetailFromResultSet passes it.
    // Nullopt stands for a contact without addresses.
    return rowsOf<ZKPAddress>(dbManager_.get(),
                              base::format("SELECT %@ FROM address_table WHERE listElementId=?",
                                           std::string(kContactAddressColumns)),
                              {bound(ownerId)}, addressFromRow);
}

ZKPFinancialDataProvider::OptionalList<ZKPPhoneNumber> Provider::getContactPhoneNumbers(
    const OptionalString& ownerId) const {
    return rowsOf<ZKPPhoneNumber>(dbManager_.get(),
                                  "SELECT number, type FROM phonenumber_table WHERE listElementId=?",
                                  {bound(ownerId)}, phoneFromRow);
}

ZKPFinancialDataProvider::OptionalList<ZKPEmailAddress> Provider::getContactEmailAddresses(
    const OptionalString& ownerId) const {
    return rowsOf<ZKPEmailAddress>(dbManager_.get(),
                                   "SELECT address, type FROM emailaddress_table WHERE listElementId=?",
                                   {bound(ownerId)}, emailFromRow);
}

std::shared_ptr<ZKPAddress> Provider::getCustomAddress(const OptionalString& key) const {
    // Answers null before any query, since no address can be meant. Unlike the contact reads, this
    // one goes by the address's own key and not by its owner.
    if (!key || key->empty()) return nullptr;
    auto found = rowsOf<ZKPAddress>(
        dbManager_.get(),
        base::format("SELECT %@ FROM address_table WHERE pk=?", std::string(kContactAddressColumns)),
        {base::Value(*key)}, addressFromRow);
    // rowsOf hands out no empty list, so front() is valid whenever found holds a value.
    return found ? found->front() : nullptr;
}

namespace {

// The rows of `sql` (ordered by listElementId, its last column) in groups, each group handed to `give` with
// its owner's id.
template <class T, class Make, class Give>
void groupsByOwner(ZKPDBManager* db, std::string_view sql, Make make, Give give) {
    if (!db) return;
    auto rs = db->executeSQLQuery(sql);
    if (!rs) return;
    // Taken from the end, so the same code serves three columns for phones and twelve for
    // addresses.
    const int ownerColumn = rs->columnCount() - 1;
    std::optional<std::string> owner;
    std::vector<std::shared_ptr<T>> group;
    // Needed because the owner may be NULL: without the flag, a first row with a NULL owner could
    // not be told from the state before any row.
    bool started = false;
    while (rs->next()) {
        auto id = rs->stringForColumnIndex(ownerColumn);
        // A change of owner closes the group, which is right only if the rows are sorted by owner.
        // Owners A, A, B lead to one call with two entries and one with a single entry; unsorted,
        // A, B, A would call twice for A, the second time replacing the first.
        if (started && id != owner) {
            give(owner, std::move(group));
            // Gives the moved-from vector a known empty state before it is used again.
            group = {};
        }
        if (group.empty()) group.reserve(2);
        owner = std::move(id);
        started = true;
        group.push_back(make(*rs));
    }
    // The last group has no following row to close it, so it is handed over here. With no rows at
    // all nothing is called.
    if (started) give(owner, std::move(group));
    rs->close();
}

}  // namespace

// One query for all owners in place of one per customer. Owners that are not in the cache are
// passed over, and a customer without address rows keeps whatever list it had.
void Provider::fillCustomerAddresses() const {
    const std::lock_guard lock(customersLock_);
    groupsByOwner<ZKPAddress>(
        dbManager_.get(),
        "SELECT line1, line2, line3, line4, line5, city, state, zip, country, type, geoCode, listElementId "
        "FROM address_table ORDER BY listElementId",
        addressFromRow, [&](const OptionalString& owner, std::vector<std::shared_ptr<ZKPAddress>> group) {
            if (!owner || owner->empty()) return;  // a transaction's own addresses
            // The cast also rejects a cached entity that is no customer.
            if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(customersCache_->getEntity(owner)))
                customer->setPhysicalAddresses(std::move(group));
        });
}

void Provider::fillCustomerPhoneNumbers() const {
    // Held while the groups are handed out, since each one replaces the list of a shared customer.
    const std::lock_guard lock(customersLock_);
    groupsByOwner<ZKPPhoneNumber>(
        dbManager_.get(), "SELECT number, type, listElementId FROM phonenumber_table ORDER BY listElementId",
        phoneFromRow, [&](const OptionalString& owner, std::vector<std::shared_ptr<ZKPPhoneNumber>> group) {
            // Rows without an owner have no customer to go to.
            if (!owner || owner->empty()) return;
            // Replaces the whole list and does not add to it, so calling this again does not
            // double the numbers.
            if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(customersCache_->getEntity(owner)))
                customer->setPhoneNumbers(std::move(group));
        });
}

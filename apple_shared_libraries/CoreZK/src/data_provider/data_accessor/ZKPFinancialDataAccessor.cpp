/*
 * Answers requests for financial records by passing each one to the data accessor of its record
 * type and shaping the outcome into the return types callers expect. The usual path is with, which
 * gets the accessor through da, runs one lambda on it and falls back to an empty value when there
 * is none. fromResult and fromSlot turn the accessors' two ways of reporting errors into one
 * expected value. Requests that name a transaction type as text are routed by the table in
 * getAccessorForTxnType. This code caches no records; what it writes to disk itself is a property
 * list of last used transaction numbers, saved under one lock.
 */
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"

#include <mutex>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/PropertyList.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "data_provider/data_accessor/ZKPBillPaymentDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCompanyInfoDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPDepositDA.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPJournalEntryDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "data_provider/data_accessor/ZKPReceivePaymentDA.h"
#include "data_provider/data_accessor/ZKPSalesReceiptDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPTransferDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransfer.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Facade = ZKPFinancialDataAccessor;

// The name types of getContactDetailById.
constexpr std::string_view ZKP_V3_VENDOR = "Vendor";
// Both names are compared exactly, case included, so "customer" in lower case is refused as
// unsupported rather than looked up.
constexpr std::string_view ZKP_V3_CUSTOMER = "Customer";

// The registry's instance of an accessor class, through its own class operation when it has one.
template <class T>
std::shared_ptr<T> da() {
    // The choice is made at compile time for each accessor class. ZKPEstimateDA, for one, declares
    // its own accessor() without template arguments and so takes the first branch; a class without
    // a callable one is asked for through the template in ZKPDataAccessor.
    if constexpr (requires { T::accessor(); })
        return T::accessor();
    else
        return ZKPDataAccessor::accessor<T>();
}

// f(accessor), or the empty answer of its type when there is no accessor.
template <class T, class F>
auto with(F&& f) -> decltype(f(std::declval<T&>())) {
    // The local shared pointer keeps the accessor alive until the lambda has returned, even if the
    // registry lets go of it meanwhile.
    auto accessor = da<T>();
    // What the empty answer means depends on the lambda's return type: false, 0, an empty vector,
    // no list or a null pointer. For a Read it is a success holding a null pointer, not an error,
    // so callers of Read methods must test the pointer as well as the expected value.
    if (!accessor) return {};
    return f(*accessor);
}

// For accessors that answer with a ZKPEntityResult. A failed result without an error object still
// becomes an error, kZKPErrorEntityNotFound, so a failure here is never mistaken for a success.
// The error object is copied, so the answer doesn't depend on the result's life.
template <class T>
ZKPFinancialDataProtocol::Read<T> fromResult(const ZKPEntityResult& result) {
    if (!result) return std::unexpected(result.error() ? *result.error() : ZKPError(kZKPErrorEntityNotFound));
    // A record of another class than T comes back as a success with a null pointer, because the
    // dynamic cast yields null and no error is made for it.
    return std::dynamic_pointer_cast<T>(*result);
}

// For accessors that return a pointer and report errors through a slot passed by address. A found
// record wins: if the slot is filled as well, its error is dropped. With neither a record nor an
// error, the answer is a success holding null.
template <class T>
ZKPFinancialDataProtocol::Read<T> fromSlot(std::shared_ptr<T> found, const std::shared_ptr<ZKPError>& error) {
    if (!found && error) return std::unexpected(*error);
    return found;
}

// Wraps a plain list for accessors that take an optional one. The result is always engaged, so an
// empty list arrives as "a sort with no descriptors" and not as "no sort given".
ZKPFinancialDataProtocol::Sort optionalSort(const std::vector<ZKPSortDescriptor>& sort) { return sort; }

// A missing configuration or path counts as not global, so the callers below then take their
// non-global branch: getDefaultTaxCode offers the pseudo codes and isSalesTaxSetUp also accepts
// existing tax codes.
bool isGlobalConfiguration() {
    auto config = ZKPAppConfig::sharedInstance();
    auto path = config ? config->configurationPath() : nullptr;
    return path && path->isGlobal();
}

// The setting is asked for at each call and not remembered here. Without a configuration the
// answer is no, and the template getters then find nothing.
bool usesDummyTemplate() {
    auto configuration = ZKPAppConfig::configuration();
    return configuration && configuration->objectForKey("useDummyTemplate").boolValue();
}

// Builds a new object at each call, so two answers are equal by id and name but not by pointer.
// Changing one of them doesn't affect a later caller.
std::shared_ptr<ZKPTemplate> dummyTemplate() {
    if (!usesDummyTemplate()) return nullptr;
    auto made = std::make_shared<ZKPTemplate>();
    made->setInternalId(std::string(Facade::kDummyTemplateId));
    made->setName(std::string(Facade::kDummyTemplateName));
    return made;
}

// Keeps the codes that have at least one usage on the wanted side, in their given order. A code
// with both sales and purchase usages appears in both lists, and one with neither appears in
// neither. For example, of three codes with 2, 0 and 1 sales usages, the sales list holds the
// first and the third.
ZKPOptionalEntityList taxCodesWhere(ZKPOptionalEntityList codes, bool sales) {
    if (!codes) return std::nullopt;
    ZKPEntityList kept;
    for (const auto& entity : *codes) {
        auto code = std::dynamic_pointer_cast<ZKPSalesTaxCode>(entity);
        // An entity that is not a ZKPSalesTaxCode gets no usages and is left out by the next test.
        // Mixing in nullopt makes the conditional produce a temporary optional, whose life the
        // const reference extends to the end of this pass of the loop.
        const auto& usages = code ? (sales ? code->salesTaxUsages() : code->purchaseTaxUsages()) : std::nullopt;
        if (usages && !usages->empty()) kept.push_back(entity);
    }
    // No match is reported as no list, the same answer as when there were no codes at all, so
    // callers can't tell the two apart and never receive an empty list.
    if (kept.empty()) return std::nullopt;
    return kept;
}

// Picks one category's purchases out of a grouped summary, or none when the category has no group.
// The list is returned by value because callers pass a temporary summary, which is gone once their
// statement ends; a pointer or reference into it would dangle.
ZKPFinancialDataProtocol::OptionalList<ZKPPurchase> groupOf(const ZKPPurchaseSummary& summary,
                                                            const std::shared_ptr<ZKPEntityBase>& category) {
    const auto* group = summary.find(category);
    if (!group) return std::nullopt;
    return group->purchases;
}

// One save of the transaction-number file at a time: each rewrites the whole file.
std::mutex& saveLock() {
    // Allocated once and never deleted, so a save that runs while static objects are being
    // destroyed at exit still finds a live mutex. The language makes the first initialisation of a
    // local static thread-safe.
    static auto* lock = new std::mutex();
    return *lock;
}

}  // namespace

// Created on the first call, which is safe from several threads, and shared from then on. The
// static holds one reference, so the object outlives callers that drop theirs before exit.
std::shared_ptr<ZKPFinancialDataAccessor> ZKPFinancialDataAccessor::sharedInstance() {
    static const auto shared = std::make_shared<ZKPFinancialDataAccessor>();
    return shared;
}

// ---- Life and synchronisation marks

void Facade::cleanup() {
    // The order matters: the accessors work on the database, so they are cleaned up while it is
    // still open, and only then is it closed. Without a database manager the second step is
    // skipped.
    ZKPDataAccessor::cleanUpAccessors();
    if (auto db = ZKPDBManager::sharedInstance()) db->closeDB();
}

// The three synchronisation marks are kept by ZKPDataAccessor, not by this object, so they are
// shared with code that calls that class directly.
std::optional<base::Date> Facade::getLastSyncCompletionTimestamp() const {
    return ZKPDataAccessor::getLastSyncCompletionTimestamp();
}

Facade::OptionalDate Facade::getLastUpdateTimeFor(const OptionalString& type) const {
    return ZKPDataAccessor::getLastUpdateTimeForData(type);
}

bool Facade::setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& lastUpdateTime,
                                  const OptionalDate& lastFetchTime) const {
    // The argument order differs from this method's own: the update time comes first, then the
    // type, then the fetch time. The two dates have the same type, so swapping them would still
    // compile and would store each under the other's mark.
    return ZKPDataAccessor::setLastUpdateTimeForData(lastUpdateTime, type, lastFetchTime);
}

// Null when there is no accessor or it has no preferences. getDefaultSalesTaxCode and
// isSalesTaxEnabled rely on this and test the pointer before use.
std::shared_ptr<ZKPCompanyPreferences> Facade::getCompanyPreferences() const {
    return with<ZKPPreferencesDA>([](auto& a) { return a.companyPreferences(); });
}

std::shared_ptr<ZKPCompanyInfo> Facade::getCompanyInfo() const {
    return with<ZKPCompanyInfoDA>([](auto& a) { return a.companyInfo(); });
}

// Reads neither argument and answers true. The output list, if one is given, stays exactly as the
// caller passed it.
bool Facade::updateEntitiesCache(const ZKPEntityList&, ZKPEntityList*) const { return true; }

std::shared_ptr<ZKPContact> Facade::findContactById(const OptionalString& entityId, const base::Class& contactClass) const {
    // Classes are compared by the address of their runtimeClass object, so this matches the exact
    // class and not its subclasses. Customers and jobs share one lookup because both are read
    // through the customer accessor.
    if (&contactClass == &ZKPCustomer::runtimeClass || &contactClass == &ZKPJob::runtimeClass)
        return getCustomerDetailById(entityId);
    // Any class other than customer, job and vendor ends in null, without a log entry or a search.
    if (&contactClass == &ZKPVendor::runtimeClass) return getVendorDetailById(entityId);
    return nullptr;
}

// ---- Lists and sales tax

ZKPOptionalEntityList Facade::getAllTerms() const {
    return with<ZKPTermsDA>([](auto& a) { return a.getAllEntities(); });
}

// Answers no list rather than an empty one, whatever the company holds, so callers must test the
// optional before looping.
ZKPOptionalEntityList Facade::getAllCustomerMessages() const { return std::nullopt; }

// Narrows the accessor's general entities to payment methods. Entities of another class are
// dropped silently, and a missing list becomes an empty vector, so callers can loop without a
// test.
std::vector<std::shared_ptr<ZKPPaymentMethod>> Facade::getAllPaymentMethods() const {
    std::vector<std::shared_ptr<ZKPPaymentMethod>> methods;
    if (auto found = with<ZKPPaymentMethodDA>([](auto& a) { return a.getAllEntities(); }))
        for (const auto& entity : *found)
            if (auto method = std::dynamic_pointer_cast<ZKPPaymentMethod>(entity)) methods.push_back(std::move(method));
    return methods;
}

Facade::List<ZKPClass> Facade::getAllClassesSortedBy(const Sort& sortDescriptors) const {
    return with<ZKPClassDA>([&](auto& a) { return a.getAllClassesSortedBy(sortDescriptors); });
}

Facade::List<ZKPDepartment> Facade::getAllDepartmentsSortedBy(const Sort& sortDescriptors) const {
    return with<ZKPDepartmentDA>([&](auto& a) { return a.getAllDepartmentsSortedBy(sortDescriptors); });
}

// The default is simply the first entry in the accessor's order, so a change to that order changes
// the default. None, an empty list and a first entry of another class all give null.
std::shared_ptr<ZKPSalesTax> Facade::getDefaultSalesTax() const {
    auto found = getAllSalesTaxes();
    if (!found || found->empty()) return nullptr;
    return std::dynamic_pointer_cast<ZKPSalesTax>(found->front());
}

// Unlike the default sales tax, this one comes from the company preferences and not from the
// position in a list.
std::shared_ptr<ZKPSalesTaxCode> Facade::getDefaultSalesTaxCode() const {
    auto preferences = getCompanyPreferences();
    return preferences ? preferences->defaultSalesTaxCode() : nullptr;
}

// A global configuration has no default here, whatever the flag. Elsewhere the flag picks one of
// two pseudo codes, which are looked up by fixed ids and may still be null when they are not
// stored.
std::shared_ptr<ZKPSalesTaxCode> Facade::getDefaultTaxCode(bool taxable) const {
    if (isGlobalConfiguration()) return nullptr;
    return taxable ? getPsuedoTaxableCode() : getPsuedoNonTaxableCode();
}

ZKPOptionalEntityList Facade::getAllSalesTaxes() const {
    return with<ZKPSalesTaxDA>([](auto& a) { return a.getAllEntities(); });
}

// Sales and purchase codes are two filtered views of the same full list, read again at each call.
// The flag chooses which usages count.
ZKPOptionalEntityList Facade::getAllSalesTaxCodes() const { return taxCodesWhere(getAllTaxCodes(), true); }

ZKPOptionalEntityList Facade::getAllPurchaseTaxCodes() const { return taxCodesWhere(getAllTaxCodes(), false); }

ZKPOptionalEntityList Facade::getAllTaxCodes() const {
    return with<ZKPSalesTaxCodeDataAccessor>([](auto& a) { return a.getAllEntities(); });
}

bool Facade::hasTaxCodes() const {
    // This asks ZKPTaxCodeDA, while the lists above come from ZKPSalesTaxCodeDataAccessor. The two
    // answers have different sources, so don't replace one by a test on the other's list.
    return with<ZKPTaxCodeDA>([](auto& a) { return a.hasTaxCodes(); });
}

std::shared_ptr<ZKPSalesTaxCode> Facade::getPsuedoTaxableCode() const {
    return with<ZKPSalesTaxCodeDataAccessor>([](auto& a) -> std::shared_ptr<ZKPSalesTaxCode> {
        auto found = a.getSummaryById(std::string(ZKP_V3_PSUEDO_TAXABLE_CODE_ID));
        // The reason for a failed lookup is discarded: an error, a missing row and an entity of
        // another class all become null.
        return found ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found) : nullptr;
    });
}

std::shared_ptr<ZKPSalesTaxCode> Facade::getPsuedoNonTaxableCode() const {
    return with<ZKPSalesTaxCodeDataAccessor>([](auto& a) -> std::shared_ptr<ZKPSalesTaxCode> {
        auto found = a.getSummaryById(std::string(ZKP_V3_PSUEDO_NON_TAXABLE_CODE_ID));
        return found ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found) : nullptr;
    });
}

// Answers null for any item, so callers must be ready to find no group.
ZKPEntityPtr Facade::getItemGroup(const std::shared_ptr<ZKPItem>&) const { return nullptr; }

// The count is 0 when there is no accessor, the same answer as for a type without items.
std::int64_t Facade::getNumberOfItemsInCategory(const OptionalString& type) const {
    return with<ZKPItemDA>([&](auto& a) { return a.numItemsOfType(type); });
}

Facade::OptionalList<ZKPItem> Facade::getItemsWithTypes(const std::vector<std::string>& types) const {
    return with<ZKPItemDA>([&](auto& a) { return a.getItemsWithTypes(types); });
}

std::shared_ptr<ZKPItem> Facade::getItemById(const OptionalString& itemId) const {
    return with<ZKPItemDA>([&](auto& a) { return a.getItemById(itemId); });
}

std::shared_ptr<ZKPClass> Facade::getClassById(const OptionalString& classId) const {
    return with<ZKPClassDA>([&](auto& a) { return a.getClassById(classId); });
}

std::shared_ptr<ZKPDepartment> Facade::getDepartmentById(const OptionalString& departmentId) const {
    return with<ZKPDepartmentDA>([&](auto& a) { return a.getDepartmentById(departmentId); });
}

// ---- Templates

std::shared_ptr<ZKPTemplate> Facade::getTemplate(const OptionalString& templateId) const {
    // Only the dummy template's id can match, and a missing id never does. A match still gives
    // null when the useDummyTemplate setting is off, because the object is made by dummyTemplate,
    // which checks the setting.
    return templateId == kDummyTemplateId ? getLastUsedTemplateForTransactionType({}) : nullptr;
}

std::shared_ptr<ZKPTemplate> Facade::getTemplateByName(const OptionalString& name) const {
    return name == kDummyTemplateName ? getLastUsedTemplateForTransactionType({}) : nullptr;
}

// At most one template comes back, and it is the same whatever the type, because the getter it
// calls ignores its argument. The answer is a list of one, or none when the setting is off.
Facade::OptionalList<ZKPTemplate> Facade::getAllTemplatesOfType(std::string_view type) const {
    auto found = getLastUsedTemplateForTransactionType(type);
    if (!found) return std::nullopt;
    return List<ZKPTemplate>{std::move(found)};
}

std::shared_ptr<ZKPTemplate> Facade::getLastUsedTemplateForTransactionType(std::string_view) const {
    return dummyTemplate();
}

// Stores nothing, so a saved id has no effect on what getLastUsedTemplateForTransactionType
// answers later.
void Facade::saveLastUsedTemplateId(const OptionalString&, std::string_view) const {}

// ---- Customers, jobs and vendors

std::optional<ZKPError> Facade::isDuplicateContactName(const ZKPContact& contact) const {
    // Holds the contact whose name clashes, from either branch below; the checks after them treat
    // all kinds alike. The answer is none when the name is free and an error when it is taken.
    std::shared_ptr<ZKPContact> other;
    // A job's name has to be unique only among the jobs of its parent, so two customers can each
    // have a job called "Kitchen". The exact class name is tested first, which is what makes the
    // static cast to ZKPJob valid.
    if (contact.className() == "ZKPJob") {
        const auto& parent = static_cast<const ZKPJob&>(contact).parentCustomer();
        auto jobs = getJobsForCustomerById(parent ? parent->internalId() : std::nullopt);
        // No list of jobs means there is nothing to clash with, so the name is accepted.
        if (!jobs) return std::nullopt;
        for (const auto& job : *jobs) {
            // The comparison ignores case, so "kitchen" clashes with "Kitchen". A missing name on
            // either side never matches; the tests come first because both names are dereferenced.
            if (job && job->name() && contact.name() && base::equalsCaseInsensitive(*job->name(), *contact.name())) {
                other = job;
                break;
            }
        }
    } else {
        // Other contacts are matched by name across customers and vendors, because the two share
        // one set of names here. The vendor lookup runs only when no customer was found.
        other = getCustomerDetailFromName(contact.name());
        if (!other) other = getVendorDetailByName(contact.name());
    }
    if (!other) return std::nullopt;
    // A stored contact finds itself under its own name, and that is no clash. Class and id must
    // both agree, since a customer and a vendor may carry the same id. For example, vendor 7
    // checked against vendor 7 passes, while vendor 7 against customer 7 is reported. A new
    // contact has no id yet, so whatever it finds counts as another record.
    if (other->className() == contact.className() && contact.internalId() && contact.internalId() == other->internalId())
        return std::nullopt;
    // The code depends on the contact already holding the name, not on the one being checked: 526
    // when that is a job, 502 when it is a customer or a vendor.
    return ZKPError(other->className() == "ZKPJob" ? 526 : 502);
}

std::shared_ptr<ZKPCustomer> Facade::getCustomerDetailById(const OptionalString& entityId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getCustomerDetailById(entityId); });
}

ZKPEntityList Facade::getCustomerSummariesWithIds(const std::vector<std::string>& ids) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getEntitySummariesWithIds(ids); });
}

ZKPEntityList Facade::getCustomerDetailsWithIds(const std::vector<std::string>& ids) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getEntityDetailsWithIds(ids); });
}

std::shared_ptr<ZKPCustomer> Facade::getCustomerDetailFromName(const OptionalString& name) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getCustomerDetailFromName(name); });
}

std::shared_ptr<ZKPCustomer> Facade::getCustomerDetailFromFullPathName(const OptionalString& fullPathName) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getCustomerDetailFromFullPathName(fullPathName); });
}

std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> Facade::getAllCustomersWithProperties(
    const std::vector<std::string>&, const SortList& sortDescriptors) const {
    // The list of wanted properties is ignored: the accessor's customers come back as it reads
    // them, ordered by the given sort.
    auto found = with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllCustomersSortedBy(sortDescriptors); });
    // Turns an empty vector into none, because this method's callers get an optional list. A
    // missing accessor and a company without customers look the same from outside.
    if (found.empty()) return std::nullopt;
    return found;
}

Facade::List<ZKPCustomer> Facade::getAllCustomersAndAddressesSortedBy(const SortList& sortDescriptors) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllCustomersAndAddressesSortedBy(sortDescriptors); });
}

void Facade::fillCustomerPhoneNumbers() const {}

Facade::List<ZKPCustomer> Facade::getAllCustomersWithUpcomingInvoices(const SortList& sortDescriptors) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllCustomersWithUpcomingInvoices(sortDescriptors); });
}

Facade::List<ZKPCustomer> Facade::getAllCustomersWithOverdueInvoices(const SortList& sortDescriptors) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllCustomersWithOverdueInvoices(sortDescriptors); });
}

// Changes nothing and answers false; the output list is left untouched.
bool Facade::updateCustomers(const List<ZKPCustomer>&, List<ZKPCustomer>*) const { return false; }

// This and the next three setters mark, for one customer, that a kind of transaction list has been
// fetched. Each returns the accessor's own answer, and false as well when there is no accessor, so
// false means the mark can't be relied on.
bool Facade::setCustomerEstimateListFetchedStatus(const std::string& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.setCustomerEstimateListFetchedStatus(customerId); });
}

bool Facade::setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.setCustomerPaidInvoiceListFetchedStatus(customerId); });
}

bool Facade::setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.setCustomerSalesReceiptListFetchedStatus(customerId); });
}

bool Facade::setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) const {
    return with<ZKPCustomerDataAccessor>(
        [&](auto& a) { return a.setCustomerReceivePaymentListFetchedStatus(customerId); });
}

// False is also the answer when there is no accessor, so it doesn't prove that the customer
// exists.
bool Facade::isCustomerDeleted(const std::string& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.isCustomerDeleted(customerId); });
}

std::int64_t Facade::getNumberOfCustomers() const {
    return with<ZKPCustomerDataAccessor>([](auto& a) { return a.getNumberOfCustomers(); });
}

// The optional matters to isDuplicateContactName, which reads none as "no jobs to compare with".
Facade::OptionalList<ZKPCustomer> Facade::getJobsForCustomerById(const OptionalString& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getJobsForCustomerById(customerId); });
}

std::vector<std::string> Facade::getAllJobIdsForCustomerById(const OptionalString& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllJobIdsForCustomerById(customerId); });
}

std::vector<std::string> Facade::getAllBillableJobIdsForCustomerById(const OptionalString& customerId) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllBillableJobIdsForCustomerById(customerId); });
}

Facade::List<ZKPCustomer> Facade::getAllJobsForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getAllJobsForCustomer(customer); });
}

Facade::List<ZKPCustomer> Facade::getParentsForJob(const ZKPCustomer& job) const {
    return with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getParentsForJob(job); });
}

std::vector<std::string> Facade::getParentNamesForJob(const ZKPJob& job) const {
    std::vector<std::string> names;
    // The loop runs directly over the temporary list, which stays alive until the loop ends. A
    // parent without a name becomes an empty string instead of being skipped, so each position
    // still matches the accessor's list.
    for (const auto& name : with<ZKPCustomerDataAccessor>([&](auto& a) { return a.getParentNamesForJob(job); }))
        names.push_back(name.value_or(""));
    return names;
}

// The property names are ignored here too; only the sort reaches the accessor.
Facade::List<ZKPVendor> Facade::getAllVendorsWithProperties(const std::vector<std::string>&,
                                                            const Sort& sortDescriptors) const {
    return with<ZKPVendorDA>([&](auto& a) { return a.getAllVendorsSortedBy(sortDescriptors); });
}

Facade::OptionalList<ZKPVendor> Facade::getTopVendors(std::uint64_t count, const Sort& sortDescriptors) const {
    return with<ZKPVendorDA>([&](auto& a) { return a.getTopVendors(count, sortDescriptors); });
}

std::shared_ptr<ZKPVendor> Facade::getVendorDetailById(const OptionalString& entityId) const {
    return with<ZKPVendorDA>([&](auto& a) { return a.getVendorDetailById(entityId); });
}

std::shared_ptr<ZKPVendor> Facade::getVendorDetailByName(const OptionalString& name) const {
    return with<ZKPVendorDA>([&](auto& a) { return a.getVendorDetailByName(name); });
}

bool Facade::readContactInfoForVendors(const List<ZKPVendor>& vendors) const {
    return with<ZKPVendorDA>([&](auto& a) { return a.readContactInfoForVendors(vendors); });
}

// ---- Purchases

Facade::List<ZKPPurchase> Facade::getAllPurchases(const Sort& sort) const {
    // This overload has no date limits. The overload further down with the same name passes a
    // start and an end date on to the accessor.
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesSortedBy(sort); });
}

ZKPPurchaseSummary Facade::getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type) const {
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesGroupedByContactSortedBy(sort, type); });
}

ZKPPurchaseSummary Facade::getPurchasesGroupedByCategory(const Sort& sort) const {
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesGroupedByCategorySortedBy(sort); });
}

ZKPPurchaseSummary Facade::getPurchasesGroupedByAccount(const Sort& sort) const {
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesGroupedByAccountSortedBy(sort); });
}

Facade::OptionalList<ZKPPurchase> Facade::getAllPurchasesForTopLevelCategory(
    const std::shared_ptr<ZKPEntityBase>& category, const Sort& sort) const {
    // All categories are grouped first and one group is then taken, so asking for several
    // categories one by one repeats the whole grouping. A caller that needs more than one should
    // call getPurchasesGroupedByCategory once and search its summary.
    return groupOf(getPurchasesGroupedByCategory(sort), category);
}

std::map<std::string, std::int64_t> Facade::purchasesCountByEntityType() const {
    return with<ZKPPurchaseDA>([](auto& a) { return a.purchasesCountByEntityType(); });
}

std::int64_t Facade::purchasesCount() const {
    return with<ZKPPurchaseDA>([](auto& a) { return a.purchasesCount(); });
}

Facade::List<ZKPPurchase> Facade::getAllPurchasesForContactId(const OptionalString& contactId, const Sort& sort) const {
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesForContactId(contactId, sort); });
}

Facade::List<ZKPPurchase> Facade::getAllPurchases(const Sort& sort, const OptionalDate& startDate,
                                                  const OptionalDate& endDate) const {
    // The dates go to the accessor unchanged, even when one or both are missing, so their meaning
    // as limits is decided there for this and the grouped overloads below.
    return with<ZKPPurchaseDA>([&](auto& a) { return a.getAllPurchasesSortedBy(sort, startDate, endDate); });
}

ZKPPurchaseSummary Facade::getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type,
                                                                   const OptionalDate& startDate,
                                                                   const OptionalDate& endDate) const {
    return with<ZKPPurchaseDA>(
        [&](auto& a) { return a.getAllPurchasesGroupedByContactSortedBy(sort, type, startDate, endDate); });
}

ZKPPurchaseSummary Facade::getPurchasesGroupedByCategory(const Sort& sort, const OptionalDate& startDate,
                                                         const OptionalDate& endDate) const {
    return with<ZKPPurchaseDA>(
        [&](auto& a) { return a.getAllPurchasesGroupedByCategorySortedBy(sort, startDate, endDate); });
}

ZKPPurchaseSummary Facade::getPurchasesGroupedByAccount(const Sort& sort, const OptionalDate& startDate,
                                                        const OptionalDate& endDate) const {
    return with<ZKPPurchaseDA>(
        [&](auto& a) { return a.getAllPurchasesGroupedByAccountSortedBy(sort, startDate, endDate); });
}

Facade::OptionalList<ZKPPurchase> Facade::getAllPurchasesForTopLevelCategory(
    const std::shared_ptr<ZKPEntityBase>& category, const Sort& sort, const OptionalDate& startDate,
    const OptionalDate& endDate) const {
    // Follows the same path as the overload without dates, except that the groups are built from
    // the given period. A category with no purchase in it may therefore have no group, and the
    // answer is then none.
    return groupOf(getPurchasesGroupedByCategory(sort, startDate, endDate), category);
}

// Answers none whatever is asked, without consulting an accessor.
ZKPOptionalEntityList Facade::getAllEmployeesWithProperties(const std::vector<std::string>&, const Sort&) const {
    return std::nullopt;
}

// ---- Transactions

std::shared_ptr<ZKPDataAccessor> Facade::getAccessorForTxnType(const OptionalString& type) const {
    // Pairs a transaction class with a function that fetches its accessor. A function is stored,
    // and not the accessor itself, so building the table creates no accessor and each request asks
    // for the current one instead of a pointer kept from earlier.
    struct Entry {
        const base::Class* transactionClass;
        std::shared_ptr<ZKPDataAccessor> (*accessor)();
    };
    // Built once, on the first call. The lambdas capture nothing and return the base pointer type
    // explicitly; both are needed for them to convert to the plain function pointer in Entry. A
    // new transaction type becomes reachable by name through a line here.
    static const Entry entries[] = {
        {&ZKPEstimate::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPEstimateDA>()); }},
        {&ZKPInvoice::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPInvoiceDA>()); }},
        {&ZKPSalesReceipt::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPSalesReceiptDA>()); }},
        {&ZKPReceivePayment::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPReceivePaymentDA>()); }},
        {&ZKPPurchase::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPPurchaseDA>()); }},
        {&ZKPBill::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPBillDA>()); }},
        {&ZKPBillPayment::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPBillPaymentDA>()); }},
        {&ZKPJournalEntry::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPJournalEntryDA>()); }},
        {&ZKPDeposit::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPDepositDA>()); }},
        {&ZKPTransfer::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPTransferDA>()); }},
        {&ZKPRefundReceipt::runtimeClass, [] { return std::shared_ptr<ZKPDataAccessor>(da<ZKPRefundReceiptDA>()); }},
    };
    // A missing type skips the search and ends in the log entry below, printed as "(null)".
    if (type) {
        for (const auto& entry : entries) {
            // Either of a class's two names is accepted, so callers may pass the entity type or
            // its v3 form. The match is exact and the first matching line wins, so a name shared
            // by two classes would always lead to the earlier one.
            if (ZKPEntityBase::entityType(*entry.transactionClass) == *type ||
                ZKPEntityBase::v3EntityType(*entry.transactionClass) == *type)
                return entry.accessor();
        }
    }
    // An unknown type is logged and answered with null, which the callers below turn into a
    // success without a record.
    ZKP_LOG_ERROR(base::format("Accessor for transaction type: %@ is not yet supported in ZKP", type.value_or("(null)")));
    return nullptr;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> Facade::getTransactionDetail(const OptionalString& entityId,
                                                                                       std::string_view type) const {
    // No id means nothing to look up: the answer is a success holding null. It is tested before
    // the type, so a call without an id never logs an unsupported type.
    if (!entityId) return std::shared_ptr<ZKPTransaction>();
    auto accessor = getAccessorForTxnType(std::string(type));
    // An unsupported type also gives a null success. An error therefore comes only from the
    // accessor's own read, and callers have to handle three outcomes: a record, null and an error.
    if (!accessor) return std::shared_ptr<ZKPTransaction>();
    return fromResult<ZKPTransaction>(accessor->getDetailById(entityId));
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> Facade::getTransactionDetail(
    const ZKPTransaction& transaction) const {
    // Reads the stored copy of a transaction the caller already holds, using its own id and type.
    // The object passed in is not changed, and one without an id gives null.
    return getTransactionDetail(transaction.internalId(), transaction.entityType());
}

Facade::Read<ZKPTransaction> Facade::getSalesTransactionSummary(const OptionalString& entityId,
                                                                 std::string_view type) const {
    // Unlike the detail read, a missing id is not stopped here but handed to the accessor, whose
    // answer decides between a record and an error.
    auto accessor = getAccessorForTxnType(std::string(type));
    if (!accessor) return std::shared_ptr<ZKPTransaction>();
    return fromResult<ZKPTransaction>(accessor->getSummaryById(entityId));
}

Facade::Read<ZKPTransaction> Facade::getSalesTransactionDetail(const OptionalString& entityId,
                                                                std::string_view type) const {
    // The type is not limited to sales: any type in the table of getAccessorForTxnType is
    // accepted, a bill or a transfer included.
    return getTransactionDetail(entityId, type);
}

// Removes nothing and answers true for any id and type.
bool Facade::deleteCustomAddressesForSalesTransactionId(const OptionalString&, std::string_view) const { return true; }

void Facade::saveLastUsedTransactionNumber(const OptionalString& number, std::string_view type) const {
    if (!number) return;
    // A number is worth keeping only if it contains at least one decimal digit. "INV-1042" passes
    // and is saved whole, prefix included, while "DRAFT" is ignored and the number saved before it
    // stays.
    if (!base::CharacterSet::decimalDigitCharacterSet().rangeOfCharacterFromSet(*number)) return;
    saveValue(*number, type, kTransactionNumbersFile);
}

// Walks the file level by level: root dictionary, then the current company's dictionary, then the
// type's text. A missing file, a missing key or a value of another kind at any level ends in none,
// so a damaged entry reads like one never saved.
Facade::OptionalString Facade::getLastUsedTransactionNumberForTransactionType(std::string_view type) const {
    // The pointers below point into this value, so it must stay alive until the text has been
    // copied into the answer. No lock is taken: the read relies on the saver replacing the file
    // atomically, which shows it either the old content or the new.
    auto root = base::PropertyList::readFile(ZKPUtilities::getDocumentsAbsolutePath(kTransactionNumbersFile));
    const auto* companies = root ? root->asDictionary() : nullptr;
    const auto* company = companies ? companies->find(ZKPAppContext::sharedInstance()->realmOfferingHash()) : nullptr;
    const auto* numbers = company ? company->asDictionary() : nullptr;
    const auto* number = numbers ? numbers->find(type) : nullptr;
    const auto* text = number ? number->asString() : nullptr;
    if (!text) return std::nullopt;
    return *text;
}

void Facade::saveValue(const std::string& value, std::string_view type, std::string_view fileName) const {
    // Held from the read to the write. Without it, two saves could both start from the same old
    // content, and the later write would wipe out the other's number.
    const std::lock_guard lock(saveLock());
    const auto path = ZKPUtilities::getDocumentsAbsolutePath(fileName);
    base::Dictionary companies;
    // Starts from what is on disk, so other companies' numbers survive the rewrite. A file that is
    // missing or whose root is not a dictionary gives an empty start.
    if (auto root = base::PropertyList::readFile(path); root && root->asDictionary()) companies = *root->asDictionary();
    // The same key is used by getLastUsedTransactionNumberForTransactionType; change one without
    // the other and saved numbers are no longer found.
    const auto companyKey = ZKPAppContext::sharedInstance()->realmOfferingHash();
    // The company's dictionary is copied, changed and put back, because its other types must be
    // kept. For example, with "1001" stored for invoices, saving "1002" for estimates leaves both;
    // saving "1003" for invoices then replaces only the "1001".
    base::Dictionary numbers;
    if (const auto* company = companies.find(companyKey); company && company->asDictionary())
        numbers = *company->asDictionary();
    numbers.set(std::string(type), base::Value(value));
    companies.set(companyKey, base::Value(std::move(numbers)));
    // Best effort: a failed write leaves the previous file. The user's own file (0600).
    auto data = base::PropertyList::write(base::Value(std::move(companies)), base::PropertyList::Format::XML);
    // Nothing is written when the dictionary can't be turned into data. The write's result is
    // dropped on purpose, so the caller is not told whether the number was stored.
    if (data) (void)base::Files::writeAtomically(path, *data, 0600);
}

// ---- Invoices

std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> Facade::getInvoiceSummary(const OptionalString& invoiceId) const {
    return with<ZKPInvoiceDA>([&](auto& a) {
        // A fresh slot for each read, so an error found in it afterwards can only come from this
        // call. fromSlot then decides which of the two outcomes is returned.
        std::shared_ptr<ZKPError> error;
        auto found = a.getInvoiceSummary(invoiceId, &error);
        return fromSlot(std::move(found), error);
    });
}

// Asks whether the invoice is available without building it, which spares the caller a full read.
// False also covers a missing accessor.
bool Facade::hasInvoiceDetail(const OptionalString& invoiceId) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.isEntityAvailable(invoiceId); });
}

// Goes through the slot like the summary, so a detail returned together with an error reaches the
// caller as a plain success.
Facade::Read<ZKPInvoice> Facade::getInvoiceDetail(const OptionalString& invoiceId) const {
    return with<ZKPInvoiceDA>([&](auto& a) {
        std::shared_ptr<ZKPError> error;
        auto found = a.getInvoiceDetail(invoiceId, &error);
        return fromSlot(std::move(found), error);
    });
}

std::int64_t Facade::getNumOverdueInvoices() const {
    // The cast gives the lambda this method's own return type, so with yields a 64-bit 0 when
    // there is no accessor.
    return with<ZKPInvoiceDA>([](auto& a) { return std::int64_t(a.getNumOverdueInvoices()); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllOverdueInvoices(const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOverdueInvoices(sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllOpenInvoices(const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOpenInvoices(sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllPaidInvoices(const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllPaidInvoices(sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllOverdueInvoicesForCustomer(const OptionalString& customerId,
                                                                          const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOverdueInvoicesForCustomer(customerId, sort); });
}

// The variants for a customer and its jobs return a plain list, empty when nothing matches, while
// the ones for a customer alone return an optional. Callers switching between them must change
// their test for "nothing found".
Facade::List<ZKPInvoice> Facade::getAllOverdueInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                         const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOverdueInvoicesForCustomerAndJobs(customerId, sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllOpenInvoicesForCustomer(const OptionalString& customerId,
                                                                       const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOpenInvoicesForCustomer(customerId, sort); });
}

Facade::List<ZKPInvoice> Facade::getAllOpenInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                      const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllOpenInvoicesForCustomerAndJobs(customerId, sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllPaidInvoicesForCustomer(const OptionalString& customerId,
                                                                       const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllPaidInvoicesForCustomer(customerId, sort); });
}

Facade::List<ZKPInvoice> Facade::getAllPaidInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                      const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllPaidInvoicesForCustomerAndJobs(customerId, sort); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllInvoicesSince(base::Date date, const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllInvoicesSince(date, sort); });
}

std::shared_ptr<ZKPInvoice> Facade::getOldestInvoiceSummary() const {
    return with<ZKPInvoiceDA>([](auto& a) { return a.getOldestInvoiceSummary(); });
}

std::shared_ptr<ZKPInvoice> Facade::getNewestInvoiceSummary() const {
    return with<ZKPInvoiceDA>([](auto& a) { return a.getNewestInvoiceSummary(); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllUnpaidInvoicesForCustomer(const OptionalString& customerId,
                                                                         const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllUnpaidInvoicesForCustomer(customerId, sort); });
}

std::vector<std::shared_ptr<ZKPInvoice>> Facade::getAllUnpaidInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const std::vector<ZKPSortDescriptor>& sortDescriptors) const {
    // This method takes a plain vector where its neighbours take the optional sort, so the list is
    // wrapped before it reaches the accessor.
    return with<ZKPInvoiceDA>(
        [&](auto& a) { return a.getAllUnpaidInvoicesForCustomerAndJobs(customerId, optionalSort(sortDescriptors)); });
}

Facade::OptionalList<ZKPInvoice> Facade::getAllInvoicesForCustomer(const OptionalString& customerId,
                                                                   const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllInvoicesForCustomer(customerId, sort); });
}

Facade::List<ZKPInvoice> Facade::getAllInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                  const Sort& sort) const {
    return with<ZKPInvoiceDA>([&](auto& a) { return a.getAllInvoicesForCustomerAndJobs(customerId, sort); });
}

// ---- Sales receipts and received payments

Facade::Read<ZKPSalesReceipt> Facade::getSalesReceiptSummary(const OptionalString& entityId) const {
    // Sales receipts report errors through a slot, as invoices do, while received payments and
    // estimates below answer with an entity result. The helper has to match the accessor's style.
    return with<ZKPSalesReceiptDA>([&](auto& a) {
        std::shared_ptr<ZKPError> error;
        auto found = a.getSalesReceiptSummary(entityId, &error);
        return fromSlot(std::move(found), error);
    });
}

Facade::Read<ZKPSalesReceipt> Facade::getSalesReceiptDetail(const OptionalString& entityId) const {
    return with<ZKPSalesReceiptDA>([&](auto& a) {
        std::shared_ptr<ZKPError> error;
        auto found = a.getSalesReceiptDetail(entityId, &error);
        return fromSlot(std::move(found), error);
    });
}

Facade::List<ZKPSalesReceipt> Facade::getAllSalesReceipts(const Sort& sort) const {
    return with<ZKPSalesReceiptDA>([&](auto& a) { return a.getAllSalesReceipts(sort); });
}

Facade::List<ZKPSalesReceipt> Facade::getAllSalesReceiptsForCustomer(const OptionalString& customerId,
                                                                     const Sort& sort) const {
    return with<ZKPSalesReceiptDA>([&](auto& a) { return a.getAllSalesReceiptsForCustomer(customerId, sort); });
}

Facade::List<ZKPSalesReceipt> Facade::getAllSalesReceiptsForCustomerAndJobs(const OptionalString& customerId,
                                                                            const Sort& sort) const {
    return with<ZKPSalesReceiptDA>([&](auto& a) { return a.getAllSalesReceiptsForCustomerAndJobs(customerId, sort); });
}

Facade::Read<ZKPReceivePayment> Facade::getReceivePaymentSummary(const OptionalString& entityId) const {
    // The payment accessor answers with a general entity, so fromResult narrows it to
    // ZKPReceivePayment. A failed read reaches the caller as an error, with the not-found code
    // when the accessor gave no reason.
    return with<ZKPReceivePaymentDA>([&](auto& a) { return fromResult<ZKPReceivePayment>(a.getSummaryById(entityId)); });
}

Facade::Read<ZKPReceivePayment> Facade::getReceivePaymentDetail(const OptionalString& entityId) const {
    return with<ZKPReceivePaymentDA>([&](auto& a) { return fromResult<ZKPReceivePayment>(a.getDetailById(entityId)); });
}

Facade::OptionalList<ZKPReceivePayment> Facade::getAllReceivePayments(const Sort& sort) const {
    return with<ZKPReceivePaymentDA>([&](auto& a) { return a.getAllReceivePayments(sort); });
}

Facade::OptionalList<ZKPReceivePayment> Facade::getAllReceivePaymentsForCustomer(const OptionalString& customerId,
                                                                                 const Sort& sort) const {
    return with<ZKPReceivePaymentDA>([&](auto& a) { return a.getAllReceivePaymentsForCustomer(customerId, sort); });
}

Facade::List<ZKPReceivePayment> Facade::getAllReceivePaymentsForCustomerAndJobs(const OptionalString& customerId,
                                                                                const Sort& sort) const {
    return with<ZKPReceivePaymentDA>(
        [&](auto& a) { return a.getAllReceivePaymentsForCustomerAndJobs(customerId, sort); });
}

// This and the next method follow the link between payments and invoices in both directions, and
// both ask the payment accessor. They take the whole record rather than its id, so the caller must
// have read it first.
Facade::OptionalList<ZKPReceivePayment> Facade::getPaymentsForInvoice(const ZKPInvoice& invoice) const {
    return with<ZKPReceivePaymentDA>([&](auto& a) { return a.getPaymentsForInvoice(invoice); });
}

Facade::OptionalList<ZKPInvoice> Facade::getInvoicesForPayment(const ZKPReceivePayment& payment) const {
    return with<ZKPReceivePaymentDA>([&](auto& a) { return a.getInvoicesForPayment(payment); });
}

// ---- Estimates

Facade::Read<ZKPEstimate> Facade::getEstimateSummary(const OptionalString& entityId) const {
    // The summary query covers only estimates of a cached active customer. An estimate of an
    // inactive customer can therefore fail here and still be read by getEstimateDetail, so a
    // failure here doesn't prove that the estimate is gone.
    return with<ZKPEstimateDA>([&](auto& a) { return fromResult<ZKPEstimate>(a.getSummaryById(entityId)); });
}

Facade::Read<ZKPEstimate> Facade::getEstimateDetail(const OptionalString& entityId) const {
    // The full read finds estimates by id whatever their state, deleted and rejected ones
    // included. Callers that want live estimates must check the record they get.
    return with<ZKPEstimateDA>([&](auto& a) { return fromResult<ZKPEstimate>(a.getDetailById(entityId)); });
}

Facade::OptionalList<ZKPEstimate> Facade::getRecentActiveEstimates(const Sort& sort, std::uint64_t limit) const {
    return with<ZKPEstimateDA>([&](auto& a) { return a.getRecentActiveEstimates(sort, limit); });
}

Facade::OptionalList<ZKPEstimate> Facade::getActiveEstimatesInPastDays(const Sort& sort, std::int64_t days) const {
    // Days are counted back from today's day, so the same call can give another list tomorrow.
    return with<ZKPEstimateDA>([&](auto& a) { return a.getActiveEstimatesInPastDays(sort, days); });
}

Facade::OptionalList<ZKPEstimate> Facade::getAllActiveEstimates(const Sort& sort) const {
    return with<ZKPEstimateDA>([&](auto& a) { return a.getAllActiveEstimates(sort); });
}

Facade::List<ZKPEstimate> Facade::getRecentActiveEstimatesForCustomer(const OptionalString& customerId,
                                                                      const Sort& sort, std::uint64_t limit) const {
    // The jobs' estimates are included here although the name mentions the customer alone, and the
    // limit applies to each id. With a limit of 5 and two jobs, up to 15 estimates can come back.
    return getRecentActiveEstimatesForCustomerAndJobs(customerId, sort, limit);
}

Facade::List<ZKPEstimate> Facade::getRecentActiveEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                             const Sort& sort,
                                                                             std::uint64_t limit) const {
    // The customer's own estimates come first, then those of each job. The sort orders each of
    // these runs, not the joined list, so a caller that needs one overall order has to sort the
    // result again.
    return with<ZKPEstimateDA>(
        [&](auto& a) { return a.getRecentActiveEstimatesForCustomerAndJobs(customerId, sort, limit); });
}

Facade::OptionalList<ZKPEstimate> Facade::getActiveEstimatesInPastDaysForCustomer(const OptionalString& customerId,
                                                                                  std::int64_t days,
                                                                                  const Sort& sort) const {
    // Covers the customer's own estimates without those of its jobs, unlike
    // getRecentActiveEstimatesForCustomer above.
    return with<ZKPEstimateDA>([&](auto& a) { return a.getActiveEstimatesInPastDaysForCustomer(customerId, days, sort); });
}

Facade::List<ZKPEstimate> Facade::getActiveEstimatesInPastDaysForCustomerAndJobs(const OptionalString& customerId,
                                                                                 std::int64_t days,
                                                                                 const Sort& sort) const {
    // Every id is searched over the same number of days, and the results are joined as in the
    // limited variant: customer first, then jobs. An empty list means none of them matched.
    return with<ZKPEstimateDA>(
        [&](auto& a) { return a.getActiveEstimatesInPastDaysForCustomerAndJobs(customerId, days, sort); });
}

Facade::OptionalList<ZKPEstimate> Facade::getAllEstimatesForCustomer(const OptionalString& customerId,
                                                                     const Sort& sort) const {
    return with<ZKPEstimateDA>([&](auto& a) { return a.getAllEstimatesForCustomer(customerId, sort); });
}

Facade::List<ZKPEstimate> Facade::getAllEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                    const Sort& sort) const {
    return with<ZKPEstimateDA>([&](auto& a) { return a.getAllEstimatesForCustomerAndJobs(customerId, sort); });
}

// ---- Bills, bill payments, transfers and deposits

Facade::OptionalList<ZKPBill> Facade::getAllBills() const {
    return with<ZKPBillDA>([](auto& a) { return a.getAllBills(); });
}

std::shared_ptr<ZKPBill> Facade::getBillDetailById(const OptionalString& entityId) const {
    // Details of bills, bill payments, transfers and deposits come back as plain pointers. Null
    // covers both "not found" and "no accessor", and no error code is passed on; a caller that
    // needs the reason can use getTransactionDetail with the type's name.
    return with<ZKPBillDA>([&](auto& a) { return a.getBillDetailById(entityId); });
}

std::shared_ptr<ZKPBillPayment> Facade::getBillPaymentDetailById(const OptionalString& entityId) const {
    return with<ZKPBillPaymentDA>([&](auto& a) { return a.getBillPaymentDetailById(entityId); });
}

Facade::OptionalList<ZKPTransfer> Facade::getAllTransfers() const {
    return with<ZKPTransferDA>([](auto& a) { return a.getAllTransfers(); });
}

std::shared_ptr<ZKPTransfer> Facade::getTransferDetailById(const OptionalString& entityId) const {
    return with<ZKPTransferDA>([&](auto& a) { return a.getTransferDetailById(entityId); });
}

Facade::OptionalList<ZKPDeposit> Facade::getAllDeposits() const {
    return with<ZKPDepositDA>([](auto& a) { return a.getAllDeposits(); });
}

std::shared_ptr<ZKPDeposit> Facade::getDepositById(const OptionalString& entityId) const {
    return with<ZKPDepositDA>([&](auto& a) { return a.getDepositById(entityId); });
}

// ---- Properties

bool Facade::isSalesTaxEnabled() const {
    // Without preferences the sales tax counts as disabled.
    auto preferences = getCompanyPreferences();
    return preferences && preferences->usingSalesTax();
}

bool Facade::isSalesTaxSetUp() const {
    // In a global configuration the preference alone decides. Elsewhere stored tax codes are
    // enough: with the preference off and codes present, the answer is true here but false under a
    // global configuration. The codes are looked up only when the preference is off.
    if (isGlobalConfiguration()) return isSalesTaxEnabled();
    return isSalesTaxEnabled() || hasTaxCodes();
}

// ---- Outside the protocol

std::shared_ptr<ZKPContact> Facade::getContactDetailById(const OptionalString& entityId) const {
    // Vendors are tried first, so if a vendor and a customer share an id, the vendor is returned.
    // Callers that know the kind should use the overload with a name type, which avoids this and
    // the second lookup.
    if (auto vendor = getVendorDetailById(entityId)) return vendor;
    return getCustomerDetailById(entityId);
}

std::shared_ptr<ZKPContact> Facade::getContactDetailById(const OptionalString& entityId,
                                                         const OptionalString& nameTypeFDMName) const {
    // Both values are needed, and they are tested before being dereferenced below. The log prints
    // addresses, so the one shown as null tells which value was missing.
    if (!entityId || !nameTypeFDMName) {
        ZKP_LOG_ERROR(base::format("id (%p) and nameTypeFDMName (%p) must not be nil.", entityId ? &*entityId : nullptr,
                                   nameTypeFDMName ? &*nameTypeFDMName : nullptr));
        return nullptr;
    }
    if (*nameTypeFDMName == ZKP_V3_VENDOR) return getVendorDetailById(entityId);
    if (*nameTypeFDMName == ZKP_V3_CUSTOMER) return getCustomerDetailById(entityId);
    // Any other name type is logged and answered with null; the id is not tried as a vendor or
    // customer instead.
    ZKP_LOG_ERROR(base::format("Unsupported nameTypeFMDName %@", *nameTypeFDMName));
    return nullptr;
}

namespace {
// The lambda runs during static initialisation, before any call needs the class, and registers it
// by name with an empty builder step. The constant exists only so that there is something to
// initialise; its value is not read.
const auto registration = [] {
    base::ClassBuilder<ZKPFinancialDataAccessor, base::Object>::lazy("ZKPFinancialDataAccessor",
                                                                     [](auto&) {});
    return true;
}();
}  // namespace

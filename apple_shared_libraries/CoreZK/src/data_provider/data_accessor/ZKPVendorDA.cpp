#include "data_provider/data_accessor/ZKPVendorDA.h"

#include <limits>

#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/ObjectLock.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPEmailAddressDA.h"
#include "data_provider/data_accessor/ZKPPhoneNumberDA.h"
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPWebAddressDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kVendorType = "Vendor";

// "OpenBalanceDate": a service day, held as its 12:00 UTC; null otherwise.
base::Value openBalanceDate(const base::Dictionary& entity) {
    const auto* found = entity.find("OpenBalanceDate");
    const auto* text = found ? found->asString() : nullptr;
    if (!text) return {};
    const auto date = parseV3DataServicesTxnDate(*text, "OpenBalanceDate");
    return date ? base::Value(*date) : base::Value();
}

// The first UTF-16 unit of the name is a letter (a code point past the basic plane begins with a surrogate).
bool beginsWithLetter(std::string_view name) {
    static const base::CharacterSet letters = base::CharacterSet::letterCharacterSet();
    const char32_t first = base::decodeUtf8(name, 0).value;
    return first <= 0xFFFF && letters.characterIsMember(first);
}

ZKPVendorDA::VendorList vendors(const ZKPOptionalEntityList& found) {
    ZKPVendorDA::VendorList out;
    if (!found) return out;
    out.reserve(found->size());
    for (const auto& entity : *found)
        if (auto vendor = std::dynamic_pointer_cast<ZKPVendor>(entity)) out.push_back(std::move(vendor));
    return out;
}

// The rows of the detail table of the vendor, as that table's list, into the list when it is still unset.
template <class Detail, class Accessor>
void fillWhenUnset(ZKPVendor& vendor, const ZKPContactDetailList<Detail>& (ZKPContact::*get)() const,
                   void (ZKPContact::*set)(ZKPContactDetailList<Detail>)) {
    const bool unset = base::ObjectLock::synchronized(&vendor, [&] { return !(vendor.*get)().has_value(); });
    if (!unset) return;
    auto accessor = ZKPDataAccessor::accessor<Accessor>();
    if (!accessor) return;
    const auto rows = accessor->contactInfoForEntity(vendor);
    if (!rows) return;
    std::vector<std::shared_ptr<Detail>> list;
    list.reserve(rows->size());
    for (const auto& row : *rows)
        if (auto detail = std::dynamic_pointer_cast<Detail>(row)) list.push_back(std::move(detail));
    base::ObjectLock::synchronized(&vendor, [&] {
        if (!(vendor.*get)()) (vendor.*set)(std::move(list));
    });
}

const auto registration = [] {
    base::ClassBuilder<ZKPVendorDA, ZKPNameEntityDA>::lazy("ZKPVendorDA", [](auto&) {});
    return true;
}();

}  // namespace

void ZKPVendorDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"name", Key, "DisplayName"}, {"openBalance", Key, "Balance"},
                            {"openBalanceDate", Computed, {}, &openBalanceDate},
                            {"creditLimit", Key, "CreditLimit"}, {"title", Key, "Title"},
                            {"firstName", Key, "GivenName"}, {"middleName", Key, "MiddleName"},
                            {"lastName", Key, "FamilyName"}, {"suffix", Key, "Suffix"},
                            {"companyName", Key, "CompanyName"}, {"isOrganization", Key, "Organization"},
                            {"is1099Vendor", Key, "Vendor1099"}, {"contactName", Key, "ContactName"},
                            {"altContactName", Key, "AltContactName"},
                            {"printOnCheckName", Key, "PrintOnCheckName"}, {"currencyCode", Ref, "CurrencyRef"},
                            {"acctNum", Key, "AcctNum"}, {"termsId", Ref, "TermRef"},
                            {"parentId", Ref, "ParentRef"}, {"taxId", Key, "TaxIdentifier"},
                            {"active", Key, "Active"}, {"deleted", Key, "Deleted"}}});
    metaData.entityClass = &ZKPVendor::runtimeClass;
    metaData.tableName = "vendor_table_v3";
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

ZKPEntityPtr ZKPVendorDA::entityFromResult(const sql::ResultSet& rs) {
    return cachedOrRead<ZKPVendor>(rs, [&](ZKPVendor& vendor) {
        vendor.setName(rs.stringForColumn("name"));
        vendor.setOpenBalance(decimalNumberForColumn(rs, "openBalance"));
        vendor.setOpenBalanceDate(timeStampForColumn(rs, "openBalanceDate"));
        vendor.setCreditLimit(decimalNumberForColumn(rs, "creditLimit"));
        vendor.setTitle(rs.stringForColumn("title"));
        vendor.setFirstName(rs.stringForColumn("firstName"));
        vendor.setMiddleName(rs.stringForColumn("middleName"));
        vendor.setLastName(rs.stringForColumn("lastName"));
        vendor.setSuffix(rs.stringForColumn("suffix"));
        vendor.setCompanyName(rs.stringForColumn("companyName"));
        vendor.setIsOrganization(rs.boolForColumn("isOrganization"));
        vendor.setVendor1099(rs.boolForColumn("is1099Vendor"));
        vendor.setContactName(rs.stringForColumn("contactName"));
        vendor.setAltContactName(rs.stringForColumn("altContactName"));
        vendor.setPrintOnCheckName(rs.stringForColumn("printOnCheckName"));
        vendor.setCurrencyCode(rs.stringForColumn("currencyCode"));
        vendor.setAcctNum(rs.stringForColumn("acctNum"));
        if (auto termsId = rs.stringForColumn("termsId"))
            vendor.setTerms(ZKPEntityBase::hollowInstanceWithId<ZKPTerms>(termsId));
        vendor.setTaxIdentifier(rs.stringForColumn("taxId"));
        vendor.setIsActive(rs.boolForColumn("active"));
        vendor.setIsDeleted(rs.boolForColumn("deleted"));
    });
}

void ZKPVendorDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto vendor = std::dynamic_pointer_cast<ZKPVendor>(entity);
    if (!vendor) return;
    const auto& held = vendor->terms();
    std::shared_ptr<ZKPTerms> terms;
    if (auto accessor = ZKPDataAccessor::accessor<ZKPTermsDA>(); accessor && held) {
        auto found = accessor->getDetailById(held->internalId());
        if (found) terms = std::dynamic_pointer_cast<ZKPTerms>(*found);
    }
    vendor->setTerms(std::move(terms));
}

bool ZKPVendorDA::updateContainedEntities(const ZKPV3Batch& entities) {
    if (entities.empty()) return true;
    std::shared_ptr<ZKPContactInfoDA> accessors[] = {ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>(),
                                                     ZKPDataAccessor::accessor<ZKPEmailAddressDA>(),
                                                     ZKPDataAccessor::accessor<ZKPPhoneNumberDA>(),
                                                     ZKPDataAccessor::accessor<ZKPWebAddressDA>()};
    for (const auto& accessor : accessors)
        if (!accessor || !accessor->updateWithEntities(entities, kVendorType)) return false;
    return true;
}

bool ZKPVendorDA::updateOneEntity(const base::Value& entity) {
    if (ZKPDataAccessor::updateOneEntity(entity)) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

ZKPEntityResult ZKPVendorDA::getDetailById(const std::optional<std::string>& entityId) {
    auto found = ZKPDataAccessor::getDetailById(entityId);
    if (found) readVendorContactInfo(std::dynamic_pointer_cast<ZKPVendor>(*found));
    return found;
}

std::shared_ptr<ZKPVendor> ZKPVendorDA::getVendorDetailById(const OptionalString& entityId) {
    auto found = getDetailById(entityId);
    return found ? std::dynamic_pointer_cast<ZKPVendor>(*found) : nullptr;
}

bool ZKPVendorDA::isVendorDeleted(const std::string& entityId) { return isEntityMarkedAsDeleted(entityId); }

std::shared_ptr<ZKPVendor> ZKPVendorDA::getVendorDetailByName(const OptionalString& name) {
    if (!name) return nullptr;
    ZKPQueryDescriptor descriptor;
    descriptor.setCondition("name=? AND (deleted IS NULL OR deleted!=1) AND (parentId IS NULL)");
    const auto found = vendors(getEntitiesWithDescriptor(descriptor, {base::Value(*name)}));
    if (found.empty()) return nullptr;
    readVendorContactInfo(found.front());
    return found.front();
}

void ZKPVendorDA::readVendorContactInfo(const std::shared_ptr<ZKPVendor>& vendor) {
    if (!vendor) return;
    fillWhenUnset<ZKPEmailAddress, ZKPEmailAddressDA>(*vendor, &ZKPContact::emailAddresses,
                                                      &ZKPContact::setEmailAddresses);
    fillWhenUnset<ZKPPhoneNumber, ZKPPhoneNumberDA>(*vendor, &ZKPContact::phoneNumbers, &ZKPContact::setPhoneNumbers);
    fillWhenUnset<ZKPAddress, ZKPPhysicalAddressDA>(*vendor, &ZKPContact::physicalAddresses,
                                                    &ZKPContact::setPhysicalAddresses);
    fillWhenUnset<ZKPWebAddress, ZKPWebAddressDA>(*vendor, &ZKPContact::webAddresses, &ZKPContact::setWebAddresses);
}

bool ZKPVendorDA::readContactInfoForVendors(const VendorList& vendors) {
    const ZKPContactInfoDA::OwnerList owners(vendors.begin(), vendors.end());
    std::shared_ptr<ZKPContactInfoDA> accessors[] = {ZKPDataAccessor::accessor<ZKPEmailAddressDA>(),
                                                     ZKPDataAccessor::accessor<ZKPPhoneNumberDA>(),
                                                     ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>(),
                                                     ZKPDataAccessor::accessor<ZKPWebAddressDA>()};
    for (const auto& accessor : accessors)
        if (accessor) (void)accessor->readContactInfoForEntities(owners);  // always YES
    return true;
}

std::vector<ZKPSortDescriptor> ZKPVendorDA::standardSortDescriptors() { return {{"name", true}}; }

ZKPVendorDA::VendorList ZKPVendorDA::getAllVendorsSortedBy(const SortDescriptors& sortDescriptors) {
    auto timer = ZKPPerformanceTimer::timer();
    const auto rows = vendors(getEntitiesWithSQL(
        base::format("SELECT * FROM vendor_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1) %@",
                     ZKPQueryDescriptor::getOrderByString(sortDescriptors.value_or(standardSortDescriptors()))),
        {}));
    timer->logLapWithDescription(std::string("Querying Vendors from DB"), true);

    VendorList result, letters, others;
    result.reserve(200);
    letters.reserve(150);
    others.reserve(50);
    for (const auto& vendor : rows) {
        const auto& name = vendor->name();
        if (!name || name->empty()) continue;
        (beginsWithLetter(*name) ? letters : others).push_back(vendor);
    }
    timer->logLapWithDescription(std::string("Filtering and bucketing vendors"), true);
    result.insert(result.end(), letters.begin(), letters.end());
    result.insert(result.end(), others.begin(), others.end());
    timer->logLapWithDescription(base::format("Reading %ld vendors", static_cast<long>(result.size())));
    return result;
}

std::optional<ZKPVendorDA::VendorList> ZKPVendorDA::getTopVendors(std::uint64_t count,
                                                                  const SortDescriptors& sortDescriptors) {
    auto timer = ZKPPerformanceTimer::timer();
    // The count is bound; LIMIT reads a 64-bit signed value.
    const auto limit = static_cast<std::int64_t>(
        std::min<std::uint64_t>(count, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
    const auto found = getEntitiesWithSQL(
        base::format("SELECT * FROM vendor_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1) AND id IN "
                     "(SELECT entityRef FROM purchase_table_v3 WHERE entityType = 'Vendor' AND (deleted IS NULL OR "
                     "deleted!=1) GROUP BY entityRef ORDER BY count(*) DESC LIMIT ?) %@",
                     ZKPQueryDescriptor::getOrderByString(sortDescriptors.value_or(standardSortDescriptors()))),
        {base::Value(limit)});
    if (!found) {
        timer->logLapWithDescription(base::format("Reading top %ld vendors", 0L));
        return std::nullopt;
    }
    auto out = vendors(found);
    timer->logLapWithDescription(base::format("Reading top %ld vendors", static_cast<long>(out.size())));
    return out;
}

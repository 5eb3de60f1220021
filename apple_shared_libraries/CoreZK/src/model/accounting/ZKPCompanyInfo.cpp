/*
 * Turns a company's record into a V3 body, a validation result, a copy or a description, and
 * registers its properties, entity names and XML mapping during static initialisation. Contact
 * data sits in four lists whose entries are found by tag; the setters edit a found entry in place,
 * and the V3 steps and the validation read through the same lookups. Reading the customer or legal
 * address adds an empty entry when the tag has none, so validation can change the record, while
 * the V3 steps here use the plain lookups and add nothing. The country for validation and tax
 * setup is read from the shared app configuration at each call.
 */
#include "model/accounting/ZKPCompanyInfo.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyInfoValidator.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPStateListEntry.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// Makes a getter and setter pair for one list field at compile time. The member pointer is a
// template argument, so get and set need no captured state and can be passed as plain function
// addresses.
template <class T, ZKPContactDetailList<T> ZKPCompanyInfo::*Member>
struct ListProperty {
    // Reads the field itself, so reading the property never adds a missing customer or legal
    // address.
    static base::Value get(const ZKPCompanyInfo& info) { return zkpDetailListValue(info.*Member); }
    static bool set(ZKPCompanyInfo& info, const base::Value& value) { return zkpDetailListFromValue(value, info.*Member); }
};

// Common head of the attribute strings; each list appends its own ",V_" part, so phoneNumbers ends
// up with T@"Array",&,N,V_phoneNumbers.
constexpr const char* kListAttributes = "T@\"Array\",&,N";

}  // namespace

const base::Class& ZKPCompanyInfo::runtimeClass = base::ClassBuilder<ZKPCompanyInfo, ZKPEntityBase>::lazy(
    "ZKPCompanyInfo", [](base::ClassBuilder<ZKPCompanyInfo, ZKPEntityBase>& c) {
        // The XML mapping further down refers to companyName and legalName by these same strings,
        // so keep the spellings in step.
        c.property("companyName", &ZKPCompanyInfo::companyName_)
            .property("legalName", &ZKPCompanyInfo::legalName_)
            .property("companyFileName", &ZKPCompanyInfo::companyFileName_)
            .property("zkVersion", &ZKPCompanyInfo::zkVersion_)
            .property("flavorStratum", &ZKPCompanyInfo::flavorStratum_)
            .property("isSampleFile", &ZKPCompanyInfo::isSampleFile_)
            .property("companyUserId", &ZKPCompanyInfo::companyUserId_)
            .property("companyUserAdminEmail", &ZKPCompanyInfo::companyUserAdminEmail_)
            .property("companyStartDate", &ZKPCompanyInfo::companyStartDate_)
            .property("fiscalYearStartMonth", &ZKPCompanyInfo::fiscalYearStartMonth_)
            .property("taxYearStartMonth", &ZKPCompanyInfo::taxYearStartMonth_)
            .property("defaultTimeZone", &ZKPCompanyInfo::defaultTimeZone_)
            .property("hasMultiByteCharSupport", &ZKPCompanyInfo::hasMultiByteCharSupport_)
            .property("countryCode", &ZKPCompanyInfo::countryCode_)
            .property("supportedLanguages", &ZKPCompanyInfo::supportedLanguages_)
            .property("logoUrl", &ZKPCompanyInfo::logoUrl_)
            .property("physicalAddresses", std::string(kListAttributes) + ",V_physicalAddresses",
                      &ListProperty<ZKPAddress, &ZKPCompanyInfo::physicalAddresses_>::get,
                      &ListProperty<ZKPAddress, &ZKPCompanyInfo::physicalAddresses_>::set)
            .property("phoneNumbers", std::string(kListAttributes) + ",V_phoneNumbers",
                      &ListProperty<ZKPPhoneNumber, &ZKPCompanyInfo::phoneNumbers_>::get,
                      &ListProperty<ZKPPhoneNumber, &ZKPCompanyInfo::phoneNumbers_>::set)
            .property("emailAddresses", std::string(kListAttributes) + ",V_emailAddresses",
                      &ListProperty<ZKPEmailAddress, &ZKPCompanyInfo::emailAddresses_>::get,
                      &ListProperty<ZKPEmailAddress, &ZKPCompanyInfo::emailAddresses_>::set)
            .property("webAddresses", std::string(kListAttributes) + ",V_webAddresses",
                      &ListProperty<ZKPWebAddress, &ZKPCompanyInfo::webAddresses_>::get,
                      &ListProperty<ZKPWebAddress, &ZKPCompanyInfo::webAddresses_>::set)
            .property("shouldCopyCompanyToCustomer", &ZKPCompanyInfo::shouldCopyCompanyToCustomer_)
            .property("shouldCopyCompanyToLegal", &ZKPCompanyInfo::shouldCopyCompanyToLegal_)
            .property("isVexoEnabled", &ZKPCompanyInfo::isVexoEnabled_);
    });

namespace {

// The constant exists only so that the registration runs during static initialisation; nothing
// reads its value.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPCompanyInfo", {.entityType = "company", .v3EntityType = "CompanyInfo"});

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPCompanyInfo", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addSimpleChildElement("CompanyName", "companyName");
                           node.addSimpleChildElement("LegalName", "legalName");
                       }});

// Absent and empty count as the same here; a single space already counts as text.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Unlike hasText, keeps an empty string as a value; only an absent one becomes nullopt.
std::optional<base::Value> text(const std::optional<std::string>& value) {
    return value ? std::optional<base::Value>(*value) : std::nullopt;
}

// A missing entry becomes nullopt, so the V3 steps can pass lookup results straight in without
// testing them for null.
template <class T>
std::optional<base::Value> detailBody(const std::shared_ptr<T>& detail) {
    return detail ? std::optional<base::Value>(detail->toV3Dictionary()) : std::nullopt;
}

// Counts UTF-16 units, not bytes or visible characters: "é" as one code point counts 1, an emoji
// outside the basic plane counts 2, and absent text counts 0.
std::int64_t lengthOf(const std::optional<std::string>& v) {
    return v ? static_cast<std::int64_t>(base::utf16Length(*v)) : 0;
}

std::optional<std::string> displayText(const std::shared_ptr<ZKPAddress>& address) {
    return address ? std::optional<std::string>(address->formattedDescription()) : std::nullopt;
}

// Gives "(a, b)" for two entries and "()" for an empty list. "(null)" stands for an absent list,
// while a null entry shows inside the brackets, as in "(a, (null))".
template <class T>
std::string listDescription(const ZKPContactDetailList<T>& list) {
    if (!list) return "(null)";
    std::string out = "(";
    for (std::size_t i = 0; i < list->size(); ++i) {
        out += i ? ", " : "";
        out += (*list)[i] ? (*list)[i]->description() : "(null)";
    }
    return out + ")";
}

}  // namespace

// This and the next three lookups return the stored entry itself, not a copy. The setters depend
// on that: they change the entry through the pointer and erase it from the list by pointer.
std::shared_ptr<ZKPAddress> ZKPCompanyInfo::getAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(physicalAddresses_, type);
}
std::shared_ptr<ZKPPhoneNumber> ZKPCompanyInfo::getPhoneWithType(std::string_view type) const {
    return zkpFirstDetailWithType(phoneNumbers_, type);
}
std::shared_ptr<ZKPEmailAddress> ZKPCompanyInfo::getEmailAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(emailAddresses_, type);
}
std::shared_ptr<ZKPWebAddress> ZKPCompanyInfo::getWebSiteAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(webAddresses_, type);
}

// Works on a local list of entries and writes it back at the end. The lookup still reads the
// stored list, but both hold the same objects, so the pointer it finds can be erased from the
// local list.
void ZKPCompanyInfo::setAddressWithType(const std::shared_ptr<ZKPAddress>& address, std::string_view type) {
    auto entries = zkpDetailEntries(physicalAddresses_);
    if (auto existing = getAddressWithType(type)) {
        if (!address || address->isEmpty()) {
            // Compares pointers, not contents, so a second entry with the same tag stays and is
            // what the next lookup finds.
            std::erase(entries, existing);
            if (!ZKPAppContext::sharedInstance()->usingV3DataServices())
                entries.push_back(address ? address : std::make_shared<ZKPAddress>());
        } else {
            // Copies into the stored object, so code that already holds this pointer sees the new
            // fields too.
            existing->copyFromAddress(*address);
        }
    } else if (address) {
        // The caller's own object goes into the list, and type is not written to it; it must
        // already carry that tag for the lookups to find it. An empty address is appended here as
        // well.
        entries.push_back(address);
    }
    // Goes through zkpStoredDetails because removing the last entry must leave the list absent,
    // not empty.
    physicalAddresses_ = zkpStoredDetails(std::move(entries));
}

// With an absent type nothing is looked up or appended, so the entries stay as they are. A blank
// number with a tag that has no entry changes nothing either.
void ZKPCompanyInfo::setPhoneWithType(const OptionalString& number, const OptionalString& type) {
    auto entries = zkpDetailEntries(phoneNumbers_);
    if (auto existing = type ? getPhoneWithType(*type) : nullptr) {
        if (hasText(number)) existing->setNumber(number);
        else std::erase(entries, existing);
    } else if (hasText(number) && hasText(type)) {
        // Needs both texts. An empty tag can still match an entry stored under an empty tag above,
        // but it never creates one.
        entries.push_back(std::make_shared<ZKPPhoneNumber>(type, number));
    }
    phoneNumbers_ = zkpStoredDetails(std::move(entries));
}

// Follows the same branches as setPhoneWithType, on the e-mail list: update in place, erase,
// append, or leave alone.
void ZKPCompanyInfo::setEmailWithType(const OptionalString& email, const OptionalString& type) {
    auto entries = zkpDetailEntries(emailAddresses_);
    if (auto existing = type ? getEmailAddressWithType(*type) : nullptr) {
        if (hasText(email)) existing->setAddress(email);
        else std::erase(entries, existing);
    } else if (hasText(email) && hasText(type)) {
        entries.push_back(std::make_shared<ZKPEmailAddress>(type, email));
    }
    emailAddresses_ = zkpStoredDetails(std::move(entries));
}

// Goes by position, not by tag, to match webSite(). With entries tagged [Other, Business], setting
// "x" makes the first one Business with uri "x" and leaves the second alone, and webSite() then
// returns "x".
void ZKPCompanyInfo::setWebSite(const OptionalString& webSite) {
    auto entries = zkpDetailEntries(webAddresses_);
    if (!entries.empty()) {
        if (hasText(webSite)) {
            // The tag is set along with the uri because addWebSiteAddressesToV3Map looks for the
            // business tag; without it the new uri could be left out of the V3 body.
            entries.front()->setType(std::string(ZKP_CONTACT_TAG_BUSINESS));
            entries.front()->setUri(webSite);
        } else {
            // Removes only the first entry. If there was a second, it moves to the front and
            // becomes the result of webSite().
            entries.erase(entries.begin());
        }
    } else if (hasText(webSite)) {
        entries.push_back(std::make_shared<ZKPWebAddress>(std::string(ZKP_CONTACT_TAG_BUSINESS), webSite));
    }
    webAddresses_ = zkpStoredDetails(std::move(entries));
}

// Const, yet it may replace physicalAddresses_, which is mutable for this purpose. Don't keep
// iterators or element references from physicalAddresses() across a call.
std::shared_ptr<ZKPAddress> ZKPCompanyInfo::addressWithTypeCreatingIfMissing(std::string_view type) const {
    if (auto existing = getAddressWithType(type)) return existing;
    auto made = std::make_shared<ZKPAddress>();
    // The tag must be set before storing: the next call finds the entry by it, and without it each
    // call would append another address.
    made->setType(std::string(type));
    auto entries = zkpDetailEntries(physicalAddresses_);
    entries.push_back(made);
    // Assigned directly, without zkpStoredDetails, since the list holds at least the new entry and
    // can't be empty.
    physicalAddresses_ = std::move(entries);
    return made;
}

// Never null. The result is the stored entry, so changing it changes the company.
std::shared_ptr<ZKPAddress> ZKPCompanyInfo::customerAddress() const {
    return addressWithTypeCreatingIfMissing(ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION);
}

std::shared_ptr<ZKPAddress> ZKPCompanyInfo::legalAddress() const {
    return addressWithTypeCreatingIfMissing(ZKP_ADDRESS_TAG_LEGAL);
}

// An absent result can mean either that there is no business entry or that the entry has no
// number.
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::phone() const {
    auto entry = getPhoneWithType(ZKP_CONTACT_TAG_BUSINESS);
    return entry ? entry->number() : std::nullopt;
}

ZKPCompanyInfo::OptionalString ZKPCompanyInfo::email() const {
    auto entry = getEmailAddressWithType(ZKP_CONTACT_TAG_BUSINESS);
    return entry ? entry->address() : std::nullopt;
}

// Tests the list, its size and the first pointer in turn, since each may be missing.
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::webSite() const {
    return webAddresses_ && !webAddresses_->empty() && webAddresses_->front() ? webAddresses_->front()->uri()
                                                                              : std::nullopt;
}

// These three texts use the plain lookup, so asking for one doesn't store an empty address.
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::companyInfoAddress() const {
    return displayText(getAddressWithType(ZKP_ADDRESS_TAG_COMPANY));
}
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::companyLegalAddress() const {
    return displayText(getAddressWithType(ZKP_ADDRESS_TAG_LEGAL));
}
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::companyCommunicationAddress() const {
    return displayText(getAddressWithType(ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION));
}

// The four steps are virtual, so a subclass can replace one group of keys and keep the rest. The
// base class writes first, and the keys set here come after it.
void ZKPCompanyInfo::toV3Map(base::Dictionary& body) const {
    ZKPEntityBase::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_COMPANY_NAME, text(companyName_)}, {ZKP_V3_LEGAL_NAME, text(legalName_)}});
    addPhysicalAddressesToV3Map(body);
    addPhoneNumbersToV3Map(body);
    addEmailAddressesToV3Map(body);
    addWebSiteAddressesToV3Map(body);
}

// Looks the tags up directly instead of calling customerAddress() and legalAddress(), which would
// store empty addresses while the body is being built.
void ZKPCompanyInfo::addPhysicalAddressesToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(
        body, {{ZKP_V3_COMPANY_INFO_ADDRESS, detailBody(getAddressWithType(ZKP_ADDRESS_TAG_COMPANY))},
               {ZKP_V3_COMPANY_INFO_LEGAL_ADDRESS, detailBody(getAddressWithType(ZKP_ADDRESS_TAG_LEGAL))},
               {ZKP_V3_COMPANY_INFO_CUSTOMER_COMMUNICATION_ADDRESS,
                detailBody(getAddressWithType(ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION))}});
}

// Sends the first entry of each of four tags. Further entries with the same tag, and entries with
// another tag, stay in the list but don't reach the body.
void ZKPCompanyInfo::addPhoneNumbersToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_PRIMARY_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_BUSINESS))},
                                {ZKP_V3_MOBILE_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_MOBILE))},
                                {ZKP_V3_FAX, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_FAX))},
                                {ZKP_V3_ALTERNATE_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_OTHER))}});
}

void ZKPCompanyInfo::addEmailAddressesToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_COMPANY_INFO_EMAIL, detailBody(getEmailAddressWithType(ZKP_CONTACT_TAG_BUSINESS))}});
}

// Chooses by tag where webSite() takes the first entry, so the two can differ if setWebAddresses()
// stored a list that starts with another tag.
void ZKPCompanyInfo::addWebSiteAddressesToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_WEBSITE, detailBody(getWebSiteAddressWithType(ZKP_CONTACT_TAG_BUSINESS))}});
}

// Returns the first failure, in the order names, company address, customer address, legal address,
// e-mail, web site; later problems show only once the earlier ones are gone.
ZKPValidationResult ZKPCompanyInfo::validateCompanyInfo() const {
    const auto limits = zkpConfiguredInstance<ZKPCompanyInfoValidator>("companyInfoValidator");
    // An internal id marks a company that already exists. Only then are the three addresses
    // mandatory; a new company may leave them out.
    const bool existing = internalId().has_value();
    if (!hasText(companyName_)) return zkpValidationFailure(300);
    // The limit itself is allowed: with a limit of 100, a name of 100 units passes and one of 101
    // gives 301.
    if (lengthOf(companyName_) > limits->maxCompanyNameLength()) return zkpValidationFailure(301);
    // An absent legal name has length 0, so it passes unless the limit is negative.
    if (lengthOf(legalName_) > limits->maxLegalNameLength()) return zkpValidationFailure(303);

    const auto company = getAddressWithType(ZKP_ADDRESS_TAG_COMPANY);
    // True only if company is non-null, because companyInfoAddress() looks up the same tag. That
    // is why validateAddress() can be called below without another null test.
    const bool companyShown = hasText(companyInfoAddress());
    if (existing && (!company || !companyShown || company->isEmpty())) return zkpValidationFailure(306);
    if (companyShown)
        if (auto result = company->validateAddress(); !result) return result;
    if (existing && customerAddress()->isEmpty()) return zkpValidationFailure(312);
    // Runs for new companies too, so an empty customer address may be stored here. An empty one is
    // skipped, as only an existing company must have it.
    if (!customerAddress()->isEmpty())
        if (auto result = customerAddress()->validateAddress(); !result) return result;
    if (existing && legalAddress()->isEmpty()) return zkpValidationFailure(314);
    if (!legalAddress()->isEmpty())
        if (auto result = legalAddress()->validateAddress(); !result) return result;
    if (auto result = ZKPEmailAddress::validateEmailWithString(email()); !result) return result;
    return ZKPWebAddress::validateUriWithString(webSite());
}

// Absent both when there is no configuration path and when the path has no country; callers can't
// tell the two apart.
ZKPCompanyInfo::OptionalString ZKPCompanyInfo::companyCountry() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path ? path->country() : std::nullopt;
}

// Does nothing without a configuration path or with one that isn't global. That test is made only
// here; calling applyCompanyCountryToAddressOfType() directly bypasses it.
void ZKPCompanyInfo::applyCompanyCountryToAddressesForTaxSetup() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    if (!path || !path->isGlobal()) return;
    for (std::string_view tag : {ZKP_ADDRESS_TAG_COMPANY, ZKP_ADDRESS_TAG_LEGAL, ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION})
        applyCompanyCountryToAddressOfType(tag);
}

void ZKPCompanyInfo::applyCompanyCountryToAddressOfType(std::string_view type) {
    const auto address = getAddressWithType(type);
    // A country already entered is kept, and a missing address is not created.
    if (address && !hasText(address->country())) address->setCountry(companyCountry());
}

// Where no state is required the answer is true even without a company address. Otherwise the
// address must exist and its state must not be empty.
bool ZKPCompanyInfo::companyAddressIsCompleteForDefaultTaxSetup() const {
    if (!ZKPAddress::isStateFieldRequiredForCountry(companyCountry())) return true;
    const auto company = getAddressWithType(ZKP_ADDRESS_TAG_COMPANY);
    return company && hasText(company->state());
}

bool ZKPCompanyInfo::companyAddressStateIsValidForCompanyCountry() const {
    const OptionalString country = companyCountry();
    if (!ZKPAddress::hasStateListForCountry(country)) return true;
    // Tested before the list lookup so that a missing but required state is reported as invalid.
    if (!companyAddressIsCompleteForDefaultTaxSetup()) return false;
    const auto company = getAddressWithType(ZKP_ADDRESS_TAG_COMPANY);
    // company can still be null here: a country may have a state list without requiring a state,
    // and then the completeness test passes with no address.
    return ZKPAddress::stateListContainsState(
        ZKPStateListEntry(country, company ? company->state() : std::nullopt, std::string()));
}

// Fields are copied by hand, so a new field is left out of copies until it is added here. The cast
// is unchecked and relies on ZKPEntityBase::copy() returning a ZKPCompanyInfo.
std::shared_ptr<base::Object> ZKPCompanyInfo::copy() const {
    auto made = std::static_pointer_cast<ZKPCompanyInfo>(ZKPEntityBase::copy());
    made->companyName_ = companyName_;
    made->legalName_ = legalName_;
    made->companyFileName_ = companyFileName_;
    made->zkVersion_ = zkVersion_;
    made->isSampleFile_ = isSampleFile_;
    made->companyUserId_ = companyUserId_;
    made->companyUserAdminEmail_ = companyUserAdminEmail_;
    made->companyStartDate_ = companyStartDate_;
    made->fiscalYearStartMonth_ = fiscalYearStartMonth_;
    made->taxYearStartMonth_ = taxYearStartMonth_;
    made->defaultTimeZone_ = defaultTimeZone_;
    made->hasMultiByteCharSupport_ = hasMultiByteCharSupport_;
    made->countryCode_ = countryCode_;
    made->supportedLanguages_ = supportedLanguages_;
    made->logoUrl_ = logoUrl_;
    made->setPhone(phone());
    made->setEmail(email());
    made->setWebSite(webSite());
    // Comes after setPhone, setEmail and setWebSite, so a copied list replaces what those stored.
    // When no list comes back, the copy keeps the one it has.
    if (auto list = zkpCopiedDetails(physicalAddresses_)) made->physicalAddresses_ = std::move(list);
    if (auto list = zkpCopiedDetails(phoneNumbers_)) made->phoneNumbers_ = std::move(list);
    if (auto list = zkpCopiedDetails(emailAddresses_)) made->emailAddresses_ = std::move(list);
    if (auto list = zkpCopiedDetails(webAddresses_)) made->webAddresses_ = std::move(list);
    return made;
}

std::string ZKPCompanyInfo::description() const {
    // Each %@ takes the next argument in order, so a new field needs both a placeholder and an
    // argument at the same position. The base description comes last.
    return base::format("#ZKPCompanyInfo: [companyName=%@; legalName=%@; logoUrl=%@; countryCode=%@; "
                        "physicalAddresses=%@; phoneNumbers=%@; emailAddresses=%@; webAddresses=%@]:%@",
                        companyName_, legalName_, logoUrl_, countryCode_, listDescription(physicalAddresses_),
                        listDescription(phoneNumbers_), listDescription(emailAddresses_),
                        listDescription(webAddresses_), ZKPEntityBase::description());
}

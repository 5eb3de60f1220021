/*
 * Holds a contact's tagged detail lists and converts them to and from the runtime property table,
 * the XML mapping, V3 bodies and coder archives. Single-value accessors such as phone() and
 * email() store nothing of their own: they read and write entries of the lists, so a change
 * through either route shows in the other. Setters take the current entries, edit or extend them,
 * and store the result back. What an empty value does in setEmail and setAddressWithType depends
 * on the application-wide V3 switch. In copy() and initWithCoder() the single values are applied
 * before the lists, so the lists have the final word.
 */
#include "model/accounting/ZKPContact.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// The member pointer is a template argument, so get and set are plain static functions whose
// addresses the class builder can take, one pair per list.
template <class T, ZKPContact::List<T> ZKPContact::*Member>
struct ListProperty {
    static base::Value get(const ZKPContact& contact) { return zkpDetailListValue(contact.*Member); }
    static bool set(ZKPContact& contact, const base::Value& value) { return zkpDetailListFromValue(value, contact.*Member); }
};

// Null when the list is absent or empty, so callers need a single null check before reading the
// entry.
template <class T>
std::shared_ptr<T> firstEntry(const ZKPContact::List<T>& list) {
    return list && !list->empty() ? list->front() : nullptr;
}

// A failed conversion resets the list, so a partly filled result never reaches the contact.
template <class T>
ZKPContact::List<T> decodeList(base::Coder& coder, std::string_view key) {
    ZKPContact::List<T> list;
    if (!zkpDetailListFromValue(coder.decodeObjectOfClass(base::Class::kArray, key), list)) list.reset();
    return list;
}

// An absent list prints as "(null)" and an empty one as "()", which keeps the two states apart in
// logs. Two entries a and b print as "(a, b)"; a null entry prints as "(null)" in its place.
template <class T>
std::string listDescription(const ZKPContact::List<T>& list) {
    if (!list) return "(null)";
    std::string text = "(";
    for (std::size_t i = 0; i < list->size(); ++i) {
        text += i ? ", " : "";
        text += (*list)[i] ? (*list)[i]->description() : "(null)";
    }
    return text + ")";
}

// False for absent and for empty text alike; the setters use it to decide whether a value is worth
// a new entry.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Absence stays nullopt here, whereas textValue() turns it into a null Value. The V3 helpers take
// the optional form, the coder takes the Value form. An empty string counts as present in both.
std::optional<base::Value> text(const std::optional<std::string>& value) {
    return value ? std::optional<base::Value>(*value) : std::nullopt;
}

// A missing entry becomes nullopt, so the V3 steps can pass the result of a tagged lookup straight
// in without testing it.
template <class T>
std::optional<base::Value> detailBody(const std::shared_ptr<T>& detail) {
    return detail ? std::optional<base::Value>(detail->toV3Dictionary()) : std::nullopt;
}

base::Value decimalValue(const std::optional<base::Decimal>& value) { return value ? base::Value(*value) : base::Value(); }
base::Value textValue(const std::optional<std::string>& value) { return value ? base::Value(*value) : base::Value(); }

// A value that is not a string reads as absent; an archived empty string stays present and empty.
std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

// As decodeText: anything but a decimal reads as absent and not as zero, so an unknown balance
// remains distinct from a balance of 0.
std::optional<base::Decimal> decodeDecimal(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kDecimalNumber, key);
    return v.asDecimal() ? std::optional<base::Decimal>(*v.asDecimal()) : std::nullopt;
}

// Asked anew on each call and not cached, so a change of mode affects the next setter call.
bool usingV3() { return ZKPAppContext::sharedInstance()->usingV3DataServices(); }

// The common start of the list properties' attribute strings; each registration appends ",V" and
// the name of its own field.
constexpr const char* kListAttributes = "T@\"Array\",&,N";

}  // namespace

// The four lists are registered through ListProperty because they need conversion to and from a
// Value; the other members are given directly as member pointers. The property names are also what
// the XML mapping below refers to.
const base::Class& ZKPContact::runtimeClass = base::ClassBuilder<ZKPContact, ZKPListEntity>::lazy(
    "ZKPContact", [](base::ClassBuilder<ZKPContact, ZKPListEntity>& c) {
        c.property("title", &ZKPContact::title_)
            .property("firstName", &ZKPContact::firstName_)
            .property("middleName", &ZKPContact::middleName_)
            .property("lastName", &ZKPContact::lastName_)
            .property("suffix", &ZKPContact::suffix_)
            .property("companyName", &ZKPContact::companyName_)
            .property("isOrganization", &ZKPContact::isOrganization_)
            .property("contactName", &ZKPContact::contactName_)
            .property("printOnCheckName", &ZKPContact::printOnCheckName_)
            .property("currencyCode", &ZKPContact::currencyCode_)
            .property("openBalance", &ZKPContact::openBalance_)
            .property("openBalanceWithJobs", &ZKPContact::openBalanceWithJobs_)
            .property("overdueBalance", &ZKPContact::overdueBalance_)
            .property("distanceFromCurrentLocation", &ZKPContact::distanceFromCurrentLocation_)
            .property("physicalAddresses", std::string(kListAttributes) + ",V_physicalAddresses",
                      &ListProperty<ZKPAddress, &ZKPContact::physicalAddresses_>::get,
                      &ListProperty<ZKPAddress, &ZKPContact::physicalAddresses_>::set)
            .property("phoneNumbers", std::string(kListAttributes) + ",V_phoneNumbers",
                      &ListProperty<ZKPPhoneNumber, &ZKPContact::phoneNumbers_>::get,
                      &ListProperty<ZKPPhoneNumber, &ZKPContact::phoneNumbers_>::set)
            .property("emailAddresses", std::string(kListAttributes) + ",V_emailAddresses",
                      &ListProperty<ZKPEmailAddress, &ZKPContact::emailAddresses_>::get,
                      &ListProperty<ZKPEmailAddress, &ZKPContact::emailAddresses_>::set)
            .property("webAddresses", std::string(kListAttributes) + ",V_webAddresses",
                      &ListProperty<ZKPWebAddress, &ZKPContact::webAddresses_>::get,
                      &ListProperty<ZKPWebAddress, &ZKPContact::webAddresses_>::set)
            .property("shouldCopyBillingToShipping", &ZKPContact::shouldCopyBillingToShipping_)
            .property("contactPhotoAttachable", &ZKPContact::contactPhotoAttachable_);
    });

namespace {

// The constant exists for its initializer, which registers the mapping during static
// initialization; nothing reads its value, hence maybe_unused.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPContact", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        for (const char* name : {"openBalance", "currencyCode", "firstName", "lastName", "companyName", "contactName"})
            node.addAttribute(name);
        // The second argument is a property name from runtimeClass and must change with it. The
        // first may differ from it: "addresses" goes with physicalAddresses, and "emails" with
        // emailAddresses.
        node.addArrayWithName("addresses", "physicalAddresses", {&ZKPAddress::runtimeClass});
        node.addArrayWithName("phoneNumbers", "phoneNumbers", {&ZKPPhoneNumber::runtimeClass});
        node.addArrayWithName("emails", "emailAddresses", {&ZKPEmailAddress::runtimeClass});
    }});

}  // namespace

std::shared_ptr<ZKPPhoneNumber> ZKPContact::getPhoneWithType(std::string_view type) const {
    return zkpFirstDetailWithType(phoneNumbers_, type);
}
std::shared_ptr<ZKPEmailAddress> ZKPContact::getEmailAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(emailAddresses_, type);
}
std::shared_ptr<ZKPWebAddress> ZKPContact::getWebSiteAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(webAddresses_, type);
}
std::shared_ptr<ZKPAddress> ZKPContact::getAddressWithType(std::string_view type) const {
    return zkpFirstDetailWithType(physicalAddresses_, type);
}

// With no type there is no lookup and nothing is appended. Given one Business entry, an empty
// number blanks that entry but keeps it in the list; given no Business entry, the same call adds
// nothing.
void ZKPContact::setPhoneWithType(const OptionalString& number, const OptionalString& type) {
    auto entries = zkpDetailEntries(phoneNumbers_);
    if (auto existing = type ? zkpFirstDetailWithType(phoneNumbers_, *type) : nullptr) {
        // The entry is shared with entries, so changing it in place is enough. Anyone else holding
        // this entry sees the new number too.
        existing->setNumber(number);
    } else if (hasText(number) && hasText(type)) {
        entries.push_back(std::make_shared<ZKPPhoneNumber>(type, number));
    }
    // Stored through zkpStoredDetails so that a list without entries ends up absent, not empty.
    phoneNumbers_ = zkpStoredDetails(std::move(entries));
}

// Works on the first entry whatever its tag, to match email(). With entries [Home a, Business b],
// setting c gives [Business c, Business b]; setting empty text instead gives [Business b] in V3
// mode and leaves Home with a blank address in v2 mode.
void ZKPContact::setEmail(const OptionalString& email) {
    auto entries = zkpDetailEntries(emailAddresses_);
    if (!entries.empty()) {
        if (hasText(email)) {
            // Re-tagged because the V3 body looks the address up by the Business tag; under its
            // old tag the entry would not be found there.
            entries.front()->setType(std::string(ZKP_CONTACT_TAG_BUSINESS));
            entries.front()->setAddress(email);
        } else if (usingV3()) {
            // The next entry, if there is one, moves to the front and becomes what email()
            // returns.
            entries.erase(entries.begin());
        } else {
            entries.front()->setAddress(email);
        }
    } else if (hasText(email)) {
        entries.push_back(std::make_shared<ZKPEmailAddress>(std::string(ZKP_CONTACT_TAG_BUSINESS), email));
    }
    emailAddresses_ = zkpStoredDetails(std::move(entries));
}

// Mirrors setEmail for non-empty text, but never consults the V3 switch: empty text drops the
// first entry and later ones move up.
void ZKPContact::setWebSite(const OptionalString& webSite) {
    auto entries = zkpDetailEntries(webAddresses_);
    if (!entries.empty()) {
        if (hasText(webSite)) {
            entries.front()->setType(std::string(ZKP_CONTACT_TAG_BUSINESS));
            entries.front()->setUri(webSite);
        } else {
            entries.erase(entries.begin());
        }
    } else if (hasText(webSite)) {
        entries.push_back(std::make_shared<ZKPWebAddress>(std::string(ZKP_CONTACT_TAG_BUSINESS), webSite));
    }
    webAddresses_ = zkpStoredDetails(std::move(entries));
}

// With [Billing A, Shipping B], an empty Billing address leaves [Shipping B] in V3 mode and
// [Shipping B, empty] in v2 mode. The replacement goes to the end, so the first address, which
// address() shows, becomes B in both cases.
void ZKPContact::setAddressWithType(const std::shared_ptr<ZKPAddress>& address, std::string_view type) {
    auto entries = zkpDetailEntries(physicalAddresses_);
    if (auto existing = zkpFirstDetailWithType(physicalAddresses_, type)) {
        if (!address || address->isEmpty()) {
            // Compares pointers, not contents, so a second address with the same tag survives and
            // becomes the one that lookups find.
            std::erase(entries, existing);
            if (!usingV3()) entries.push_back(address ? address : std::make_shared<ZKPAddress>());
        } else {
            // Copies fields into the existing object, so its place in the list and references held
            // elsewhere stay valid, and the caller's address is not shared.
            existing->copyFromAddress(*address);
        }
    } else if (address) {
        // Here the caller's own object joins the list, even if it is empty; later changes to it
        // show in this contact. The type argument is not applied to it.
        entries.push_back(address);
    }
    physicalAddresses_ = zkpStoredDetails(std::move(entries));
}

// A const method that can still write: physicalAddresses_ is mutable for this purpose. Callers
// must treat a read through it as a possible change to the list. The returned object is the one in
// the list, so edits to it land in the contact, and a second call with the same tag returns it
// again.
std::shared_ptr<ZKPAddress> ZKPContact::addressWithTypeCreatingIfMissing(std::string_view type) const {
    if (auto existing = getAddressWithType(type)) return existing;
    auto made = std::make_shared<ZKPAddress>();
    made->setType(std::string(type));
    auto entries = zkpDetailEntries(physicalAddresses_);
    entries.push_back(made);
    // Needs no zkpStoredDetails step, since the list has at least the entry just added.
    physicalAddresses_ = std::move(entries);
    return made;
}

// Nullopt means there is no Business entry or that it has no number. After setPhone with empty
// text, this returns an empty string if an entry already existed and nullopt if none did.
ZKPContact::OptionalString ZKPContact::phone() const {
    auto entry = getPhoneWithType(ZKP_CONTACT_TAG_BUSINESS);
    return entry ? entry->number() : std::nullopt;
}
ZKPContact::OptionalString ZKPContact::mobilePhone() const {
    auto entry = getPhoneWithType(ZKP_CONTACT_TAG_MOBILE);
    return entry ? entry->number() : std::nullopt;
}
ZKPContact::OptionalString ZKPContact::fax() const {
    auto entry = getPhoneWithType(ZKP_CONTACT_TAG_FAX);
    return entry ? entry->number() : std::nullopt;
}
ZKPContact::OptionalString ZKPContact::altPhone() const {
    auto entry = getPhoneWithType(ZKP_CONTACT_TAG_HOME);
    return entry ? entry->number() : std::nullopt;
}
// Can differ from the V3 body, which looks for the Business tag: with [Home a, Business b] this
// returns a while the body takes b. After setEmail with non-empty text both give the same address.
ZKPContact::OptionalString ZKPContact::email() const {
    auto entry = firstEntry(emailAddresses_);
    return entry ? entry->address() : std::nullopt;
}
ZKPContact::OptionalString ZKPContact::webSite() const {
    auto entry = firstEntry(webAddresses_);
    return entry ? entry->uri() : std::nullopt;
}
ZKPContact::OptionalString ZKPContact::address() const {
    auto entry = firstEntry(physicalAddresses_);
    return entry ? OptionalString(entry->formattedDescription()) : std::nullopt;
}

// The inherited members go in first. The detail steps are virtual, so a subclass can replace one
// of them without repeating the names. The organization flag is passed even when false, while
// absent texts are passed as nullopt.
void ZKPContact::toV3Map(base::Dictionary& body) const {
    ZKPListEntity::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_TITLE, text(title_)},
                                {ZKP_V3_GIVEN_NAME, text(firstName_)},
                                {ZKP_V3_MIDDLE_NAME, text(middleName_)},
                                {ZKP_V3_FAMILY_NAME, text(lastName_)},
                                {ZKP_V3_SUFFIX, text(suffix_)},
                                {ZKP_V3_IS_ORGANIZATION, base::Value(isOrganization_)},
                                {ZKP_V3_COMPANY_NAME, text(companyName_)},
                                {ZKP_V3_CONTACT_NAME, text(contactName_)},
                                {ZKP_V3_PRINT_ON_CHECK_NAME, text(printOnCheckName_)}});
    addPhysicalAddressesToV3Map(body);
    addPhoneNumbersToV3Map(body);
    addEmailAddressesToV3Map(body);
    addWebSiteAddressesToV3Map(body);
}

// Reads through the plain lookup and not the creating one, so building a body does not add
// addresses to the contact.
void ZKPContact::addPhysicalAddressesToV3Map(base::Dictionary& body) const {
    setJSONValue(body, detailBody(getAddressWithType(ZKP_ADDRESS_TAG_BILLING)), ZKP_V3_BILLING_ADDRESS);
    setJSONValue(body, detailBody(getAddressWithType(ZKP_ADDRESS_TAG_SHIPPING)), ZKP_V3_SHIPPING_ADDRESS);
}

// Each key depends on its own tag. A contact with only Business and Home numbers supplies a body
// for the primary phone and nullopt for the other three keys.
void ZKPContact::addPhoneNumbersToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_PRIMARY_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_BUSINESS))},
                                {ZKP_V3_MOBILE_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_MOBILE))},
                                {ZKP_V3_FAX, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_FAX))},
                                {ZKP_V3_ALTERNATE_PHONE, detailBody(getPhoneWithType(ZKP_CONTACT_TAG_OTHER))}});
}

void ZKPContact::addEmailAddressesToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body,
                         {{ZKP_V3_PRIMARY_EMAIL_ADDRESS, detailBody(getEmailAddressWithType(ZKP_CONTACT_TAG_BUSINESS))}});
}

void ZKPContact::addWebSiteAddressesToV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_WEBSITE, detailBody(getWebSiteAddressWithType(ZKP_CONTACT_TAG_BUSINESS))}});
}

// The static cast is unchecked, so ZKPListEntity::copy() must return an object that really is a
// ZKPContact. A new member has to be added here by hand to be carried over.
std::shared_ptr<base::Object> ZKPContact::copy() const {
    auto made = std::static_pointer_cast<ZKPContact>(ZKPListEntity::copy());
    made->title_ = title_;
    made->firstName_ = firstName_;
    made->middleName_ = middleName_;
    made->lastName_ = lastName_;
    made->suffix_ = suffix_;
    made->isOrganization_ = isOrganization_;
    made->companyName_ = companyName_;
    made->contactName_ = contactName_;
    made->printOnCheckName_ = printOnCheckName_;
    made->currencyCode_ = currencyCode_;
    made->openBalance_ = openBalance_;
    // These setters build fresh entries in the new object and must precede the list copies. Run
    // afterwards, setEmail would re-tag the first copied e-mail as Business.
    made->setPhone(phone());
    made->setMobilePhone(mobilePhone());
    made->setAltPhone(altPhone());
    made->setFax(fax());
    made->setEmail(email());
    made->setWebSite(webSite());
    // Each list is replaced only when there is a copied one to take. For phones [Business 1,
    // Business 2], setPhone above made a single entry with 1, and the copied list then replaces it
    // with both.
    if (auto list = zkpCopiedDetails(physicalAddresses_)) made->physicalAddresses_ = std::move(list);
    if (auto list = zkpCopiedDetails(phoneNumbers_)) made->phoneNumbers_ = std::move(list);
    if (auto list = zkpCopiedDetails(emailAddresses_)) made->emailAddresses_ = std::move(list);
    if (auto list = zkpCopiedDetails(webAddresses_)) made->webAddresses_ = std::move(list);
    return made;
}

// The keys must stay identical to those in initWithCoder, which reads them back by name.
void ZKPContact::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(textValue(firstName_), "firstName");
    coder.encodeObject(textValue(middleName_), "middleName");
    coder.encodeObject(textValue(lastName_), "lastName");
    coder.encodeObject(textValue(companyName_), "companyName");
    coder.encodeObject(textValue(contactName_), "contactName");
    coder.encodeObject(textValue(currencyCode_), "currencyCode");
    coder.encodeObject(decimalValue(openBalance_), "openBalance");
    coder.encodeObject(decimalValue(openBalanceWithJobs_), "openBalanceWithJobs");
    coder.encodeDouble(distanceFromCurrentLocation_, "distanceFromCurrentLocation");
    // These single values are derived from the lists, which are written in full below under their
    // own keys.
    coder.encodeObject(textValue(phone()), "phone");
    coder.encodeObject(textValue(mobilePhone()), "mobilePhone");
    coder.encodeObject(textValue(altPhone()), "altPhone");
    coder.encodeObject(textValue(fax()), "fax");
    coder.encodeObject(textValue(email()), "email");
    coder.encodeObject(textValue(webSite()), "webSite");
    coder.encodeObject(zkpDetailListValue(physicalAddresses_), "physicalAddresses");
    coder.encodeObject(zkpDetailListValue(phoneNumbers_), "phoneNumbers");
    coder.encodeObject(zkpDetailListValue(emailAddresses_), "emailAddresses");
    coder.encodeObject(zkpDetailListValue(webAddresses_), "webAddresses");
    coder.encodeObject(decimalValue(overdueBalance_), "overdueBalance");
    coder.encodeBool(shouldCopyBillingToShipping_, "shouldCopyBillingToShipping");
}

// Stops at once if the inherited part fails. Later errors are checked only at the end, so after a
// false result the object may be partly filled and should be discarded.
bool ZKPContact::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    firstName_ = decodeText(coder, "firstName");
    middleName_ = decodeText(coder, "middleName");
    lastName_ = decodeText(coder, "lastName");
    companyName_ = decodeText(coder, "companyName");
    contactName_ = decodeText(coder, "contactName");
    currencyCode_ = decodeText(coder, "currencyCode");
    openBalance_ = decodeDecimal(coder, "openBalance");
    openBalanceWithJobs_ = decodeDecimal(coder, "openBalanceWithJobs");
    distanceFromCurrentLocation_ = coder.decodeDoubleForKey("distanceFromCurrentLocation");
    // Has to run before the lists are decoded; afterwards, setEmail and setWebSite would re-tag
    // the first decoded entry as Business.
    setPhone(decodeText(coder, "phone"));
    setMobilePhone(decodeText(coder, "mobilePhone"));
    setAltPhone(decodeText(coder, "altPhone"));
    setFax(decodeText(coder, "fax"));
    setEmail(decodeText(coder, "email"));
    setWebSite(decodeText(coder, "webSite"));
    // Assigned without a condition, unlike in copy(): a list that cannot be converted becomes
    // absent, even if a setter above had just added an entry.
    physicalAddresses_ = decodeList<ZKPAddress>(coder, "physicalAddresses");
    phoneNumbers_ = decodeList<ZKPPhoneNumber>(coder, "phoneNumbers");
    emailAddresses_ = decodeList<ZKPEmailAddress>(coder, "emailAddresses");
    webAddresses_ = decodeList<ZKPWebAddress>(coder, "webAddresses");
    overdueBalance_ = decodeDecimal(coder, "overdueBalance");
    shouldCopyBillingToShipping_ = coder.decodeBoolForKey("shouldCopyBillingToShipping");
    return !coder.error();
}

// Arguments match the placeholders by position, so a new field needs both in the same place. The
// qualified call at the end picks the ZKPListEntity version, not an override.
std::string ZKPContact::description() const {
    return base::format("#ZKPContact: [firstName=%@; middleName=%@; lastName=%@; companyName=%@; contactName=%@; "
                        "openBalance=%@; overdueBalance=%@; currencyCode=%@; phoneNumbers=%@; emailAddresses=%@; "
                        "physicalAddresses=%@; webSiteAddresses=%@]:%@",
                        firstName_, middleName_, lastName_, companyName_, contactName_, decimalValue(openBalance_),
                        decimalValue(overdueBalance_), currencyCode_, listDescription(phoneNumbers_),
                        listDescription(emailAddresses_), listDescription(physicalAddresses_),
                        listDescription(webAddresses_), ZKPListEntity::debugDescription());
}

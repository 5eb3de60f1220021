/*
 * Builds a vendor's V3 body, checks it against the configured rules, and copies, archives and
 * describes it. Writing the body, copying, archiving and unarchiving each run the ZKPContact step
 * first and then add the vendor's own fields. The billing address is no field of the vendor: it is
 * kept by the contact under its tag, and primaryAddress adds it when missing, so even const
 * methods here can change the contact's addresses. A new field has to be added to the class
 * registration, the copy, both archive methods and, where it is sent, the body.
 */
#include "model/accounting/ZKPVendor.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKWVendorValidator.h"

const base::Class& ZKPVendor::runtimeClass = base::ClassBuilder<ZKPVendor, ZKPContact>::lazy(
    "ZKPVendor", [](base::ClassBuilder<ZKPVendor, ZKPContact>& c) {
        // The property names match the archive keys used further down. "primaryAddress" is
        // registered through its getter and setter because no member variable holds it.
        c.property("taxIdentifier", &ZKPVendor::taxIdentifier_)
            .property("vendorType", &ZKPVendor::vendorType_)
            .property("terms", &ZKPVendor::terms_)
            .property("openBalanceDate", &ZKPVendor::openBalanceDate_)
            .property("creditLimit", &ZKPVendor::creditLimit_)
            .property("acctNum", &ZKPVendor::acctNum_)
            .property("vendor1099", &ZKPVendor::vendor1099_)
            .property("altContactName", &ZKPVendor::altContactName_)
            .property("primaryAddress", &ZKPVendor::primaryAddress, &ZKPVendor::setPrimaryAddress)
            .dynamic();
    });

namespace {

// Absent text stays nullopt instead of turning into an empty Value; text that is present but empty
// still yields a Value.
std::optional<base::Value> text(const std::optional<std::string>& v) {
    return v ? std::optional<base::Value>(*v) : std::nullopt;
}

// The archive counterpart of text: absent text becomes an empty Value, so the key is still passed
// to the coder.
base::Value textValue(const std::optional<std::string>& v) { return v ? base::Value(*v) : base::Value(); }

// Anything that does not come back as a string is read as absent, not as empty text.
std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

// Counts UTF-16 units, not bytes: an emoji of four UTF-8 bytes counts as 2. Absent text has length
// 0 and so passes a maximum check.
std::int64_t lengthOf(const std::optional<std::string>& v) {
    return v ? static_cast<std::int64_t>(base::utf16Length(*v)) : 0;
}

// The view does not own its text, so the optional must outlive it. Absent and empty text look the
// same to the rule that receives it.
std::string_view viewOf(const std::optional<std::string>& v) { return v ? std::string_view(*v) : std::string_view(); }

}  // namespace

void ZKPVendor::setPrimaryAddress(const std::shared_ptr<ZKPAddress>& address) {
    // The tag is set on the caller's own object, which is shared and not copied here. A null
    // address skips the tagging but is still passed on.
    if (address) address->setType(std::string(ZKP_ADDRESS_TAG_BILLING));
    setAddressWithType(address, ZKP_ADDRESS_TAG_BILLING);
}

void ZKPVendor::toV3Map(base::Dictionary& body) const {
    ZKPContact::toV3Map(body);
    // The two flags always have a value, whereas absent optionals are handed over as nullopt. Of
    // the terms only the internal id goes into the body.
    setJSONKeyValuePairs(
        body, {{ZKP_V3_DISPLAY_NAME, text(name())},
               {ZKP_V3_VENDOR_CREDIT_LIMIT, creditLimit_ ? std::optional<base::Value>(*creditLimit_) : std::nullopt},
               {ZKP_V3_COMPANY_NAME, text(companyName())},
               {ZKP_V3_IS_ORGANIZATION, base::Value(isOrganization())},
               {ZKP_V3_IS_VENDOR_1099, base::Value(vendor1099_)},
               {ZKP_V3_CONTACT_NAME, text(contactName())},
               {ZKP_V3_ALT_CONTACT_NAME, text(altContactName_)},
               {ZKP_V3_ACCOUNT_NUMBER, text(acctNum_)},
               {ZKP_V3_VENDOR_TERM_REF, terms_ ? text(terms_->internalId()) : std::nullopt},
               {ZKP_V3_TAX_ID, text(taxIdentifier_)}});
    // A virtual call, so a derived class that overrides the address step gets its own version
    // here, after the pairs above are set.
    addPhysicalAddressesToV3Map(body);
}

void ZKPVendor::addPhysicalAddressesToV3Map(base::Dictionary& body) const {
    // The result is dereferenced without a null check because primaryAddress stores an address
    // before returning. A vendor without one therefore sends a billing member made from an empty
    // address.
    setJSONValue(body, base::Value(primaryAddress()->toV3Dictionary()), ZKP_V3_BILLING_ADDRESS);
}

ZKPValidationResult ZKPVendor::validateVendor() const {
    const auto rules = zkpConfiguredInstance<ZKWVendorValidator>("vendorValidator");
    // Comes before the length checks, so a missing name is reported as 4001 whatever else is
    // wrong.
    if (!name() || name()->empty()) return zkpValidationFailure(4001);
    // The comparison is strict: text exactly as long as the limit passes. The order of these
    // checks decides which code is returned when several fields are too long.
    if (lengthOf(firstName()) > rules->maxVendorFirstNameLength()) return zkpValidationFailure(4014);
    if (lengthOf(lastName()) > rules->maxVendorLastNameLength()) return zkpValidationFailure(4015);
    if (lengthOf(name()) > rules->maxVendorNameLength()) return zkpValidationFailure(4002);
    if (lengthOf(title()) > rules->maxVendorTitleLength()) return zkpValidationFailure(4002);
    if (lengthOf(middleName()) > rules->maxVendorMiddleNameLength()) return zkpValidationFailure(4002);
    if (lengthOf(suffix()) > rules->maxVendorSuffixLength()) return zkpValidationFailure(4002);
    if (lengthOf(companyName()) > rules->maxVendorCompanyNameLength()) return zkpValidationFailure(4003);
    if (auto result = rules->validateVendorName(viewOf(name())); !result) return result;
    // Absent tax ids and account numbers arrive as empty views, so the configured rules decide
    // whether they may be left out.
    if (auto result = rules->validateVendorTaxId(viewOf(taxIdentifier_)); !result) return result;
    if (auto result = rules->validateVendorAccountNum(viewOf(acctNum_)); !result) return result;
    if (auto result = ZKPWebAddress::validateUriWithString(webSite()); !result) return result;
    // Looks the address up without adding one; a vendor with no billing address skips this step.
    if (const auto billing = getAddressWithType(ZKP_ADDRESS_TAG_BILLING))
        if (auto result = billing->validateAddress(); !result) return result;
    // The list holds copies of the three numbers, checked in this order.
    for (const OptionalString& number : {phone(), altPhone(), fax()})
        if (auto result = ZKPPhoneNumber::validatePhoneNumberWithString(number); !result) return result;
    return ZKPEmailAddress::validateEmailWithString(email());
}

std::shared_ptr<base::Object> ZKPVendor::copy() const {
    // The cast is unchecked, so it relies on ZKPContact::copy returning a ZKPVendor.
    auto made = std::static_pointer_cast<ZKPVendor>(ZKPContact::copy());
    made->taxIdentifier_ = taxIdentifier_;
    // The vendor type is copied, so renaming the copy's type leaves this vendor's alone; the
    // type's parent stays shared, as ZKPVendorType::copy does not duplicate it.
    made->vendorType_ = vendorType_ ? std::static_pointer_cast<ZKPVendorType>(vendorType_->copy()) : nullptr;
    made->terms_ = terms_ ? std::static_pointer_cast<ZKPTerms>(terms_->copy()) : nullptr;
    made->openBalanceDate_ = openBalanceDate_;
    made->creditLimit_ = creditLimit_;
    made->acctNum_ = acctNum_;
    made->vendor1099_ = vendor1099_;
    made->altContactName_ = altContactName_;
    return made;
}

void ZKPVendor::encodeWithCoder(base::Coder& coder) const {
    ZKPContact::encodeWithCoder(coder);
    // The keys must stay equal to those in initWithCoder, or the field is lost on reading.
    coder.encodeObject(textValue(taxIdentifier_), "taxIdentifier");
    coder.encodeObject(vendorType_ ? base::Value(vendorType_) : base::Value(), "vendorType");
    coder.encodeObject(terms_ ? base::Value(terms_) : base::Value(), "terms");
    coder.encodeObject(openBalanceDate_ ? base::Value(*openBalanceDate_) : base::Value(), "openBalanceDate");
    coder.encodeObject(creditLimit_ ? base::Value(*creditLimit_) : base::Value(), "creditLimit");
    coder.encodeObject(textValue(acctNum_), "acctNum");
    coder.encodeBool(vendor1099_, "vendor1099");
    coder.encodeObject(textValue(altContactName_), "altContactName");
    coder.encodeObject(base::Value(primaryAddress()), "primaryAddress");
}

bool ZKPVendor::initWithCoder(base::Coder& coder) {
    // A failure in the contact's part stops before any vendor field is touched.
    if (!ZKPContact::initWithCoder(coder)) return false;
    taxIdentifier_ = decodeText(coder, "taxIdentifier");
    vendorType_ = coder.decodeObjectOfClass<ZKPVendorType>("vendorType");
    terms_ = coder.decodeObjectOfClass<ZKPTerms>("terms");
    openBalanceDate_ = coder.decodeObjectOfClass(base::Class::kDate, "openBalanceDate").asDate();
    const base::Value limit = coder.decodeObjectOfClass(base::Class::kDecimalNumber, "creditLimit");
    creditLimit_ = limit.asDecimal() ? std::optional<base::Decimal>(*limit.asDecimal()) : std::nullopt;
    acctNum_ = decodeText(coder, "acctNum");
    vendor1099_ = coder.decodeBoolForKey("vendor1099");
    altContactName_ = decodeText(coder, "altContactName");
    // Errors are looked at once, after all reads, so a false result can leave the fields partly
    // filled.
    return !coder.error();
}

std::string ZKPVendor::debugDescription() const {
    // Arguments are matched to placeholders by position, so a new field needs both at the same
    // place.
    return base::format("#ZKPVendor: [taxIdentifier=%@; terms=%@; openBalanceDate=%@; creditLimit=%@; acctNum=%@; "
                        "vendor1099=%@; VendorType=%@; altContactName=%@; primaryAddress=%@]:%@",
                        taxIdentifier_, terms_ ? terms_->debugDescription() : std::string("(null)"),
                        openBalanceDate_ ? base::Value(*openBalanceDate_) : base::Value(),
                        creditLimit_ ? base::Value(*creditLimit_) : base::Value(), acctNum_, vendor1099_ ? "YES" : "NO",
                        vendorType_ ? vendorType_->description() : std::string("(null)"), altContactName_,
                        primaryAddress()->description(), ZKPContact::description());
}

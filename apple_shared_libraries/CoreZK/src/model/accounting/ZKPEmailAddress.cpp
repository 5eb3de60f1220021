/*
 * Stores one e-mail address on top of the tagged contact info and checks address texts through the
 * configured validator. The static checks run from cheap to costly: the number of addresses, then
 * the length, then the format. Mapping, copying and coding each let the base class do its part
 * first and then add the address.
 */
#include "model/accounting/ZKPEmailAddress.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEmailAddressValidator.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEmailAddress::runtimeClass = base::ClassBuilder<ZKPEmailAddress, ZKPContactInfo>::lazy(
    "ZKPEmailAddress", [](base::ClassBuilder<ZKPEmailAddress, ZKPContactInfo>& c) {
        c.property("address", &ZKPEmailAddress::address_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPEmailAddress", {.getXMLElementName = [](const base::Class&) { return std::string("email"); },
                                           .fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                                               node.addAttribute("address");
                                           }});

}  // namespace

// An absent text is checked as an empty one, so its length is 0 and only the format check can
// refuse it.
ZKPValidationResult ZKPEmailAddress::validateEmailWithString(const OptionalString& text) {
    const auto validator = zkpConfiguredInstance<ZKPEmailAddressValidator>("emailAddressValidator");
    const std::string_view value = text ? std::string_view(*text) : std::string_view();
    // The limit covers the whole text, so several comma-separated addresses share it. A character
    // outside the basic plane counts as 2 units.
    if (static_cast<std::int64_t>(base::utf16Length(value)) > validator->maxEmailLength()) return zkpValidationFailure(41);
    return validator->validateEmailFormat(value);
}

ZKPValidationResult ZKPEmailAddress::validateEmailWithStringAllowMultipleAddresses(const OptionalString& text,
                                                                                   bool allowMultipleAddresses) {
    // With one address allowed, "a,b" and "a," both split into 2 parts and fail here, before
    // length or format is looked at.
    if (!allowMultipleAddresses && text && base::split(*text, ',').size() >= 2) return zkpValidationFailure(47);
    return validateEmailWithString(text);
}

void ZKPEmailAddress::toV3Map(base::Dictionary& body) const {
    ZKPContactInfo::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_ADDRESS, member(address_)}});
}

std::shared_ptr<base::Object> ZKPEmailAddress::copy() const {
    // The cast is unchecked: it relies on the base copy creating an object of the receiver's own
    // class.
    auto made = std::static_pointer_cast<ZKPEmailAddress>(ZKPContactInfo::copy());
    made->address_ = address_;
    return made;
}

void ZKPEmailAddress::encodeWithCoder(base::Coder& coder) const {
    ZKPContactInfo::encodeWithCoder(coder);
    coder.encodeObject(optionalValue(address_), "address");
}

bool ZKPEmailAddress::initWithCoder(base::Coder& coder) {
    if (!ZKPContactInfo::initWithCoder(coder)) return false;
    address_ = decodeText(coder, "address");
    return !coder.error();
}

std::string ZKPEmailAddress::description() const {
    return base::format("<#ZKPEmailAddress address=%@; type=%@>", address_, type());
}

/*
 * Adds a number to the tagged contact info and carries it through the runtime class, XML mapping,
 * V3 body, copy and archive. The overrides let the base class handle its part first, then add the
 * number; the length check asks the configured validator for its limit.
 */
#include "model/accounting/ZKPPhoneNumber.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPPhoneNumberValidator.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPhoneNumber::runtimeClass = base::ClassBuilder<ZKPPhoneNumber, ZKPContactInfo>::lazy(
    "ZKPPhoneNumber", [](base::ClassBuilder<ZKPPhoneNumber, ZKPContactInfo>& c) {
        c.property("number", &ZKPPhoneNumber::number_);
    });

namespace {

// Nothing reads this constant; it exists so that its initialiser registers the mapping.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPPhoneNumber", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("number"); }});

}  // namespace

ZKPValidationResult ZKPPhoneNumber::validatePhoneNumberWithString(const OptionalString& text) {
    const auto validator = zkpConfiguredInstance<ZKPPhoneNumberValidator>("phoneNumberValidator");
    const std::size_t length = text ? base::utf16Length(*text) : 0;
    // The length is cast to the limit's signed type for the comparison. A length equal to the
    // limit passes, and absent text counts as 0.
    if (static_cast<std::int64_t>(length) > validator->maxPhoneNumberLength()) return zkpValidationFailure(505);
    return {};
}

void ZKPPhoneNumber::toV3Map(base::Dictionary& body) const {
    ZKPContactInfo::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_FREE_FORM_NUMBER, member(number_)}});
}

std::shared_ptr<base::Object> ZKPPhoneNumber::copy() const {
    // The unchecked cast relies on the base copy creating an object of the receiver's class.
    auto made = std::static_pointer_cast<ZKPPhoneNumber>(ZKPContactInfo::copy());
    made->number_ = number_;
    return made;
}

void ZKPPhoneNumber::encodeWithCoder(base::Coder& coder) const {
    ZKPContactInfo::encodeWithCoder(coder);
    coder.encodeObject(optionalValue(number_), "number");
}

bool ZKPPhoneNumber::initWithCoder(base::Coder& coder) {
    if (!ZKPContactInfo::initWithCoder(coder)) return false;
    number_ = decodeText(coder, "number");
    return !coder.error();
}

std::string ZKPPhoneNumber::description() const {
    return base::format("<#ZKPPhoneNumber number=%@; type=%@>", number_, type());
}

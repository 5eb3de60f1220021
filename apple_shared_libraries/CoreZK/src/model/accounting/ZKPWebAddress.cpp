/*
 * Checks a web address leniently, trying several forms of the typed text, and writes, copies and
 * archives it. The static check works on any text, so a vendor's web site is tested without
 * building an object. It only answers whether some form is acceptable; the text itself is left as
 * typed.
 */
#include "model/accounting/ZKPWebAddress.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "json/ZKPJSONWrapper.h"
#include "net/URL.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPWebAddress::runtimeClass = base::ClassBuilder<ZKPWebAddress, ZKPContactInfo>::lazy(
    "ZKPWebAddress",
    [](base::ClassBuilder<ZKPWebAddress, ZKPContactInfo>& c) { c.property("uri", &ZKPWebAddress::uri_); });

namespace {

// The uri is not mapped.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPWebAddress", {.getXMLElementName = [](const base::Class&) { return std::string("webSite"); }});

// The characters that may stand in a URL as they are: the reserved and unreserved ones, and "%" so that
// escapes already present stay.
constexpr std::string_view kLegalURLCharacters = "!#$&'()*+,/:;=?@[]~%";

// Decodes whole code points, so white space outside ASCII is found too.
bool hasWhiteSpaceOrNewline(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto point = base::decodeUtf8(text, i);
        if (base::isWhiteSpaceOrNewline(point.value)) return true;
        // Moves on by at least one byte, so a decoded size of 0 cannot loop forever.
        i += point.size ? point.size : 1;
    }
    return false;
}

}  // namespace

ZKPValidationResult ZKPWebAddress::validateUriWithString(const OptionalString& text) {
    if (!text || text->empty()) return {};
    // Length comes first: an overlong text that also holds a space gives 531, not 530.
    if (static_cast<std::int64_t>(base::utf16Length(*text)) > maxWebAddressLength()) return zkpValidationFailure(531);
    if (hasWhiteSpaceOrNewline(*text)) return zkpValidationFailure(530);
    const std::string escaped = net::URL::percentEncode(*text, kLegalURLCharacters);
    for (const std::string& attempt : {*text, escaped, "http://" + *text, "http://" + escaped})
        if (isURIStringValid(attempt)) return {};
    return zkpValidationFailure(530);
}

bool ZKPWebAddress::isURIStringValid(std::string_view text) {
    const auto url = net::URL::parse(text);
    if (!url || url->scheme().empty()) return false;
    const auto host = url->host();
    // Parsing may yield no host, so that is tested before the host is read.
    return host && base::utf16Length(*host) >= 2 && host->find('.') != std::string::npos;
}

void ZKPWebAddress::toV3Map(base::Dictionary& body) const {
    ZKPContactInfo::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_URI, member(uri_)}});
}

std::shared_ptr<base::Object> ZKPWebAddress::copy() const {
    // Unchecked cast: the base copy has to return a ZKPWebAddress.
    auto made = std::static_pointer_cast<ZKPWebAddress>(ZKPContactInfo::copy());
    made->uri_ = uri_;
    return made;
}

void ZKPWebAddress::encodeWithCoder(base::Coder& coder) const {
    ZKPContactInfo::encodeWithCoder(coder);
    coder.encodeObject(optionalValue(uri_), "uri");
}

bool ZKPWebAddress::initWithCoder(base::Coder& coder) {
    if (!ZKPContactInfo::initWithCoder(coder)) return false;
    uri_ = decodeText(coder, "uri");
    return !coder.error();
}

std::string ZKPWebAddress::description() const {
    return base::format("<#ZKPWebAddress %@; uri=%@>", ZKPContactInfo::description(), uri_);
}

/*
 * Holds a postal address with an optional location and moves it between its forms: V3 dictionary,
 * transaction DTO, archive, XML attributes and display text. The location is kept as an object,
 * and geoCode and setGeoCode translate it to and from a single text, which the archive and the XML
 * mapping use. validateAddress checks the tag, then the lengths and postal characters, then for
 * some tags the completeness, which rests on the country lists served by the static methods. A new
 * field has to be added by hand to the copy, comparison, coding and output methods that should
 * carry it.
 */
#include "model/accounting/ZKPAddress.h"

#include <array>
#include <charconv>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsTxnAddress.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAddressValidator.h"
#include "model/accounting/ZKPV3Constants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// geoCode is registered through its getter and setter because no field stands behind it: its text
// is derived from geoLocation_ at each read.
const base::Class& ZKPAddress::runtimeClass = base::ClassBuilder<ZKPAddress, ZKPContactInfo>::lazy(
    "ZKPAddress", [](base::ClassBuilder<ZKPAddress, ZKPContactInfo>& c) {
        c.property("city", &ZKPAddress::city_)
            .property("country", &ZKPAddress::country_)
            .property("line1", &ZKPAddress::line1_)
            .property("line2", &ZKPAddress::line2_)
            .property("line3", &ZKPAddress::line3_)
            .property("line4", &ZKPAddress::line4_)
            .property("line5", &ZKPAddress::line5_)
            .property("state", &ZKPAddress::state_)
            .property("zip", &ZKPAddress::zip_)
            .property("geoLocation", &ZKPAddress::geoLocation_)
            .property("geoCode", &ZKPAddress::geoCode, &ZKPAddress::setGeoCode)
            .dynamic()
            .property("internalId", &ZKPAddress::internalId_);
    });

namespace {

// The registration runs during static initialization, as a side effect of setting this constant;
// nothing reads the value. The attribute "id" is tied to the property "internalId", the others
// carry their property's own name. The location travels as the geoCode text.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPAddress", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("id", "internalId");
                           for (const char* name :
                                {"city", "country", "line1", "line2", "line3", "line4", "line5", "state", "zip", "geoCode"})
                               node.addAttribute(name);
                       }});

// The tags an address may carry to pass validateAddress; the comparison there is exact and
// case-sensitive.
constexpr std::array<std::string_view, 6> kTags = {
    ZKP_ADDRESS_TAG_BILLING, ZKP_ADDRESS_TAG_SHIPPING,  ZKP_ADDRESS_TAG_PRIMARY,
    ZKP_ADDRESS_TAG_COMPANY, ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION, ZKP_ADDRESS_TAG_LEGAL};

constexpr std::array<std::string_view, 1> kSingapore = {"SG"};
// Serves both the city and the state requirement, so a change here affects both.
constexpr std::array<std::string_view, 4> kFourCountries = {"US", "GB", "CA", "AU"};
constexpr std::array<std::string_view, 5> kZipCountries = {"US", "GB", "CA", "AU", "SG"};

// Ignores case. An absent country is in no list, which makes the "uses" questions below true and
// the "required" ones false for it.
bool inList(const std::optional<std::string>& country, std::span<const std::string_view> list) {
    if (!country) return false;
    for (std::string_view code : list)
        if (base::equalsCaseInsensitive(*country, code)) return true;
    return false;
}

// White space counts as text here but not in isBlank: " " has text and is blank at once. The
// display and emptiness methods use this test, the required-field checks the other.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }
bool isBlank(const std::optional<std::string>& text) { return !text || base::trimWhiteSpaceAndNewlines(*text).empty(); }

// Lengths are in UTF-16 units, so a character outside the basic plane counts as two. A text of
// exactly the limit passes, and so does an absent one.
bool longerThan(const std::optional<std::string>& text, std::int64_t limit) {
    return text && static_cast<std::int64_t>(base::utf16Length(*text)) > limit;
}

// The number at the start of the text after leading white space, or 0.
double leadingDouble(std::string_view text) {
    text = base::trimWhiteSpaceAndNewlines(text);
    // std::from_chars accepts a leading minus but no plus, so "+12.5" would otherwise give 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // Parsing stops at the first character that does not fit, so "12.5N" gives 12.5. Text without
    // a number, or a number out of range, gives 0.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
    return value;
}

// The characters a postal code may hold, made once.
const base::CharacterSet& postalCodeCharacters() {
    // The set is never freed, so the reference stays usable until the process ends.
    static const auto* set = new base::CharacterSet(base::CharacterSet::characterSetWithCharactersInString(
        " ()-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return *set;
}

// Coordinates leave as text with six decimals: 37.5 becomes "37.500000". An invalid location gives
// "INVALID" for latitude and longitude alike.
std::optional<base::Value> coordinate(const ZKPGeoLocation& location, double value) {
    return location.isValid() ? base::Value(base::format("%lf", value)) : base::Value("INVALID");
}

}  // namespace

// For 37.5 and -122.25 the text is "LAT=37.500000,LNG=-122.250000", the form that setGeoCode
// splits again. Digits past the sixth decimal are lost on the way.
ZKPAddress::OptionalString ZKPAddress::geoCode() const {
    if (!geoLocation_) return std::nullopt;
    if (!geoLocation_->isValid()) return "INVALID";
    return base::format("LAT=%f,LNG=%f", geoLocation_->latitude(), geoLocation_->longitude());
}

void ZKPAddress::setGeoCode(const OptionalString& geoCode) {
    if (!geoCode) {
        geoLocation_.reset();
        return;
    }
    // The location object is kept and only flagged, so an invalid location stays distinct from no
    // location at all.
    if (*geoCode == "INVALID") {
        if (!geoLocation_) geoLocation_ = std::make_shared<ZKPGeoLocation>();
        geoLocation_->setIsValid(false);
        return;
    }
    // Cuts at every "=" and ",": "LAT=37.5,LNG=-122.25" gives LAT, 37.5, LNG and -122.25. The loop
    // runs one step past the last character in order to close the final part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= geoCode->size(); ++i) {
        if (i == geoCode->size() || (*geoCode)[i] == '=' || (*geoCode)[i] == ',') {
            parts.emplace_back(std::string_view(*geoCode).substr(start, i - start));
            start = i + 1;
        }
    }
    // Any other number of parts drops the location held so far. The labels themselves are not
    // compared; only the positions count, with latitude second and longitude fourth.
    if (parts.size() != 4) {
        geoLocation_.reset();
        return;
    }
    if (!geoLocation_) geoLocation_ = std::make_shared<ZKPGeoLocation>();
    geoLocation_->setLatitude(leadingDouble(parts[1]));
    geoLocation_->setLongitude(leadingDouble(parts[3]));
}

void ZKPAddress::copyFromAddress(const ZKPAddress& other) {
    internalId_ = other.internalId_;
    city_ = other.city_;
    country_ = other.country_;
    line1_ = other.line1_;
    line2_ = other.line2_;
    line3_ = other.line3_;
    line4_ = other.line4_;
    line5_ = other.line5_;
    state_ = other.state_;
    zip_ = other.zip_;
    // Both addresses then hold the same location object; it is not cloned, unlike the texts.
    geoLocation_ = other.geoLocation_;
}

// Looks only at the nine text fields. An address with nothing but an id, a tag or a location still
// counts as empty, while a single space in a field does not.
bool ZKPAddress::isEmpty() const {
    for (const OptionalString* field : {&line1_, &line2_, &line3_, &line4_, &line5_, &city_, &state_, &zip_, &country_})
        if (hasText(*field)) return false;
    return true;
}

// Puts the street lines first, one per row, and the city, state, postal code and country on a last
// row. Line1 "1 Main St", city "Reno", state "NV" and zip "89501" give "1 Main St", a line break
// and "Reno, NV 89501".
std::string ZKPAddress::formattedDescription() const {
    std::string street;
    if (hasText(line1_)) street += *line1_;
    for (const OptionalString* line : {&line2_, &line3_, &line4_, &line5_})
        if (hasText(*line)) street += "\n" + **line;
    std::string locality;
    if (hasText(city_)) locality += *city_ + ", ";
    if (hasText(state_)) locality += *state_ + " ";
    if (hasText(zip_)) locality += *zip_ + " ";
    if (hasText(country_)) locality += *country_;
    if (!locality.empty()) {
        const std::string_view trimmed = base::trimWhiteSpace(locality);
        // The last row is left out when the street lines already contain exactly that text, so an
        // address typed in full into its lines does not show its city twice.
        if (trimmed.empty() || street.find(trimmed) == std::string::npos) {
            street += "\n";
            street += trimmed;
        }
    }
    // Removes the line break left in front when line1 is missing and a later line or the city row
    // comes first.
    return std::string(base::trimWhiteSpaceAndNewlines(street));
}

// Compares exactly, including case, and an absent field differs from an empty one. Id, tag and
// location are not compared, so two records of the same place can be equal.
bool ZKPAddress::isSameAddress(const ZKPAddress& other) const {
    if (this == &other) return true;
    const OptionalString ZKPAddress::*fields[] = {&ZKPAddress::line1_, &ZKPAddress::line2_, &ZKPAddress::line3_,
                                                  &ZKPAddress::line4_, &ZKPAddress::line5_, &ZKPAddress::city_,
                                                  &ZKPAddress::state_, &ZKPAddress::country_, &ZKPAddress::zip_};
    for (auto field : fields)
        if (this->*field != other.*field) return false;
    return true;
}

void ZKPAddress::toV3Map(base::Dictionary& body) const {
    ZKPContactInfo::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_ID, member(internalId_)},
                                {ZKP_V3_CITY, member(city_)},
                                {ZKP_V3_COUNTRY, member(country_)},
                                {ZKP_V3_LINE1, member(line1_)},
                                {ZKP_V3_LINE2, member(line2_)},
                                {ZKP_V3_LINE3, member(line3_)},
                                {ZKP_V3_COUNTRY_SUBDIVISION_CODE, member(state_)},
                                {ZKP_V3_POSTAL_CODE, member(zip_)}});
    // Without a location neither coordinate key is set by this method.
    if (geoLocation_) {
        setJSONKeyValuePairs(body, {{ZKP_V3_LATITUDE, coordinate(*geoLocation_, geoLocation_->latitude())},
                                    {ZKP_V3_LONGITUDE, coordinate(*geoLocation_, geoLocation_->longitude())}});
    }
}

// An address with an id is sent as a reference: the base class members and the id, without the
// address fields. A blank id falls back to the full body, since there is nothing to refer to.
base::Dictionary ZKPAddress::toV3MapIdOnlyIfExists() const {
    if (isBlank(internalId_)) return toV3Dictionary();
    base::Dictionary body;
    ZKPContactInfo::toV3Map(body);
    setJSONValue(body, base::Value(*internalId_), ZKP_V3_ID);
    return body;
}

void ZKPAddress::toNvsV2Dto(base::Object& dto) const {
    // The pointer form of the cast gives null for any other kind of DTO, which is then left
    // untouched.
    auto* address = dynamic_cast<ZKPNvsTxnAddress*>(&dto);
    if (!address) return;
    address->setLine1(line1_);
    address->setLine2(line2_);
    address->setLine3(line3_);
    address->setLine4(line4_);
    address->setLine5(line5_);
    address->setCity(city_);
    address->setCountry(country_);
    address->setCountrySubDivisionCode(state_);
    address->setPostalCode(zip_);
}

// The first failing check decides the code, so the order of the checks is part of the result: a
// wrong tag hides every later failure. The limits come from the configured validator, not from
// constants here.
ZKPValidationResult ZKPAddress::validateAddress() const {
    const OptionalString& tag = type();
    bool knownTag = false;
    for (std::string_view known : kTags) knownTag = knownTag || (tag && *tag == known);
    if (!knownTag) return zkpValidationFailure(508);
    const auto limits = zkpConfiguredInstance<ZKPAddressValidator>("addressValidator");
    if (longerThan(line1_, limits->maxLine1Length())) return zkpValidationFailure(509);
    if (longerThan(line2_, limits->maxLine2Length())) return zkpValidationFailure(510);
    if (longerThan(line3_, limits->maxLine3Length())) return zkpValidationFailure(520);
    if (longerThan(city_, limits->maxCityLength())) return zkpValidationFailure(511);
    if (longerThan(state_, limits->maxStateLength())) return zkpValidationFailure(512);
    if (longerThan(zip_, limits->maxZipLength())) return zkpValidationFailure(513);
    // "K1A 0B6" passes, while "12345_6" fails with 515. Only ASCII letters and digits, spaces,
    // round brackets and hyphens are allowed; an empty code is not checked.
    if (hasText(zip_) && postalCodeCharacters().rangeOfCharacterNotInSet(*zip_)) return zkpValidationFailure(515);
    if (longerThan(country_, limits->maxCountryLength())) return zkpValidationFailure(514);

    // Only company, customer communication and legal addresses must be complete, each with a code
    // of its own. For the other tags the value stays 0 and validation ends there. The tag cannot
    // be null at this point, because a null one has already returned 508.
    std::int64_t incompleteCode = 0;
    if (*tag == ZKP_ADDRESS_TAG_COMPANY) incompleteCode = 308;
    else if (*tag == ZKP_ADDRESS_TAG_CUSTOMER_COMMUNICATION) incompleteCode = 313;
    else if (*tag == ZKP_ADDRESS_TAG_LEGAL) incompleteCode = 315;
    if (!incompleteCode) return {};
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    // The required fields follow the country of the configuration, not the country of this
    // address. With "US" line1, city, state and zip are needed, with "SG" only line1 and zip, and
    // without a country only line1.
    const OptionalString companyCountry = path ? path->country() : std::nullopt;
    const bool complete = !isBlank(line1_) && (!isCityFieldRequiredForCountry(companyCountry) || !isBlank(city_)) &&
                          (!isStateFieldRequiredForCountry(companyCountry) || !isBlank(state_)) &&
                          (!isZipFieldRequiredForCountry(companyCountry) || !isBlank(zip_));
    if (!complete) return zkpValidationFailure(incompleteCode);
    return {};
}

bool ZKPAddress::usesCityFieldForCountry(const OptionalString& country) { return !inList(country, countriesWithoutCities()); }
// A field is required only where it is also used, so a country on both lists comes out as not
// required. The state and zip pairs below work in the same way.
bool ZKPAddress::isCityFieldRequiredForCountry(const OptionalString& country) {
    return usesCityFieldForCountry(country) && inList(country, countriesRequiringCity());
}
bool ZKPAddress::usesStateFieldForCountry(const OptionalString& country) { return !inList(country, countriesWithoutStates()); }
bool ZKPAddress::isStateFieldRequiredForCountry(const OptionalString& country) {
    return usesStateFieldForCountry(country) && inList(country, countriesRequiringState());
}
bool ZKPAddress::usesZipFieldForCountry(const OptionalString& country) { return !inList(country, countriesWithoutZips()); }
bool ZKPAddress::isZipFieldRequiredForCountry(const OptionalString& country) {
    return usesZipFieldForCountry(country) && inList(country, countriesRequiringZip());
}
std::span<const std::string_view> ZKPAddress::countriesWithoutCities() { return kSingapore; }
std::span<const std::string_view> ZKPAddress::countriesRequiringCity() { return kFourCountries; }
std::span<const std::string_view> ZKPAddress::countriesWithoutStates() { return kSingapore; }
std::span<const std::string_view> ZKPAddress::countriesRequiringState() { return kFourCountries; }
// An empty list, so usesZipFieldForCountry is true for every country.
std::span<const std::string_view> ZKPAddress::countriesWithoutZips() { return {}; }
std::span<const std::string_view> ZKPAddress::countriesRequiringZip() { return kZipCountries; }

std::shared_ptr<base::Object> ZKPAddress::copy() const {
    // The cast is not checked at run time, so the base copy has to return a ZKPAddress or a
    // subclass of it; the base members come from there and the address fields from
    // copyFromAddress.
    auto made = std::static_pointer_cast<ZKPAddress>(ZKPContactInfo::copy());
    made->copyFromAddress(*this);
    return made;
}

void ZKPAddress::encodeWithCoder(base::Coder& coder) const {
    ZKPContactInfo::encodeWithCoder(coder);
    coder.encodeObject(optionalValue(city_), "city");
    coder.encodeObject(optionalValue(country_), "country");
    coder.encodeObject(optionalValue(line1_), "line1");
    coder.encodeObject(optionalValue(line2_), "line2");
    coder.encodeObject(optionalValue(line3_), "line3");
    coder.encodeObject(optionalValue(line4_), "line4");
    coder.encodeObject(optionalValue(line5_), "line5");
    coder.encodeObject(optionalValue(state_), "state");
    coder.encodeObject(optionalValue(zip_), "zip");
    coder.encodeObject(geoLocation_ ? base::Value(geoLocation_) : base::Value(), "geoLocation");
    // Written beside the location object; initWithCoder reads both keys.
    coder.encodeObject(optionalValue(geoCode()), "geoCode");
    coder.encodeObject(optionalValue(internalId_), "internalId");
}

bool ZKPAddress::initWithCoder(base::Coder& coder) {
    if (!ZKPContactInfo::initWithCoder(coder)) return false;
    city_ = decodeText(coder, "city");
    country_ = decodeText(coder, "country");
    line1_ = decodeText(coder, "line1");
    line2_ = decodeText(coder, "line2");
    line3_ = decodeText(coder, "line3");
    line4_ = decodeText(coder, "line4");
    line5_ = decodeText(coder, "line5");
    state_ = decodeText(coder, "state");
    zip_ = decodeText(coder, "zip");
    geoLocation_ = coder.decodeObjectOfClass<ZKPGeoLocation>("geoLocation");
    // Has to come after the object is read, because it works on that object: a text with
    // coordinates overwrites them, "INVALID" flags it, and an absent text drops it. In the other
    // order the decoded object would replace the result.
    setGeoCode(decodeText(coder, "geoCode"));
    internalId_ = decodeText(coder, "internalId");
    // One test at the end covers all reads above; on false the fields may already have been partly
    // filled.
    return !coder.error();
}

std::string ZKPAddress::description() const {
    return base::format("<#ZKPAddress type=%@; internalId=%@; line1=%@; line2=%@; line3=%@; line4=%@; line5=%@; "
                        "city=%@; state=%@; zip=%@; country=%@; geoCode=%@>",
                        type(), internalId_, line1_, line2_, line3_, line4_, line5_, city_, state_, zip_, country_,
                        geoCode());
}

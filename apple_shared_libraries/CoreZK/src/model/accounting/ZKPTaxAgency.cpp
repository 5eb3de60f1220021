/*
 * Keeps built-in tables of tax authorities and provinces, and handles the copying, archiving and
 * checking of a single agency. The static lookups upper-case the country, scan a table and turn
 * the matching row's key and fallback text into a localized string. An agency either starts with
 * its default settings in emptyTaxAgency or has them overwritten, and perhaps its name too, in
 * setupAndLocalizeAgenciesForCountryState. Archiving and copying let the vendor part go first and
 * then treat this class's own fields one by one, so a new field has to be added to each of them by
 * hand.
 */
#include "model/accounting/ZKPTaxAgency.h"

#include <array>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPSalesTaxCodeValidator.h"
#include "model/accounting/ZKPTaxAgencyProvince.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// The second template argument ties the class to ZKPVendor as its parent, so only the fields
// declared here are listed.
const base::Class& ZKPTaxAgency::runtimeClass = base::ClassBuilder<ZKPTaxAgency, ZKPVendor>::lazy(
    "ZKPTaxAgency", [](base::ClassBuilder<ZKPTaxAgency, ZKPVendor>& c) {
        // Each property name is bound to the field itself by member pointer, not to the getter and
        // setter.
        c.property("agencyCode", &ZKPTaxAgency::agencyCode_)
            .property("abbreviatedAgencyName", &ZKPTaxAgency::abbreviatedAgencyName_)
            .property("salesTaxCode", &ZKPTaxAgency::salesTaxCode_)
            .property("salesTaxCountry", &ZKPTaxAgency::salesTaxCountry_)
            .property("taxRegistrationNumber", &ZKPTaxAgency::taxRegistrationNumber_)
            .property("additionalTaxRegistrationNumber", &ZKPTaxAgency::additionalTaxRegistrationNumber_)
            .property("reportingPeriod", &ZKPTaxAgency::reportingPeriod_)
            .property("filingFrequency", &ZKPTaxAgency::filingFrequency_)
            .property("reportingMethod", &ZKPTaxAgency::reportingMethod_)
            .property("taxTrackedOnPurchases", &ZKPTaxAgency::taxTrackedOnPurchases_)
            .property("taxTrackedOnPurchasesAccount", &ZKPTaxAgency::taxTrackedOnPurchasesAccount_)
            .property("taxTrackedOnSales", &ZKPTaxAgency::taxTrackedOnSales_)
            .property("taxTrackedOnSalesAccount", &ZKPTaxAgency::taxTrackedOnSalesAccount_)
            .property("taxOnTax", &ZKPTaxAgency::taxOnTax_)
            .property("isPurchaseTaxReclaimable", &ZKPTaxAgency::isPurchaseTaxReclaimable_);
    });

namespace {

// The value is never read; the initialiser exists for its side effect, the registration, which
// runs during static initialisation.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPTaxAgency", {.entityType = "tax_agency"});

// Also run only for its side effect. Plain texts and flags become attributes of the XML node,
// while the fields that point to other entities become child elements.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPTaxAgency", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           for (const char* name : {"salesTaxCountry", "taxRegistrationNumber", "reportingPeriod",
                                                    "taxTrackedOnPurchases", "taxTrackedOnSales", "taxOnTax"})
                               node.addAttribute(name);
                           for (const char* name : {"salesTaxCode", "taxTrackedOnPurchasesAccount", "taxTrackedOnSalesAccount"})
                               node.addChildElement(name);
                       }});

// Looks the key up in the "UTM" table. The built-in text is passed along as the default and used
// once more if the lookup yields nothing, so the callers always get a string.
std::string utmText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::string("UTM"))
        .value_or(std::string(value));
}

// Same fallback as utmText but without naming a table; provincesForCountry uses it for the
// province names, while the agency texts come from "UTM".
std::string defaultText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

// An absent code stays absent, and an absent optional equals no string, so the callers can compare
// the result with "CA" without a separate null check.
std::optional<std::string> upper(const std::optional<std::string>& code) {
    return code ? std::optional<std::string>(base::asciiUppercased(*code)) : std::nullopt;
}

// A localization key and the text to fall back on. Both are views of string literals, which
// outlive every use.
struct Text {
    std::string_view key;
    std::string_view value;
};

struct NationalAgency {
    std::string_view country;
    Text name;
};
// The array size is fixed by hand: a sixth row without raising it fails to compile, but a size
// larger than the number of rows compiles and leaves blank entries at the end.
constexpr std::array<NationalAgency, 5> kNationalAgencies = {{
    {"GB", {"TAX.CODE.GLOBAL.NEW.AGENCY.GB", "HM Revenue & Customs (VAT)"}},
    {"CA", {"TAX.CODE.GLOBAL.NEW.AGENCY.CA", "Canada Revenue Agency"}},
    {"IN", {"TAX.CODE.GLOBAL.NEW.AGENCY.IN", "VAT"}},
    {"AU", {"TAX.CODE.GLOBAL.NEW.AGENCY.AU", "Australian Tax Office"}},
    {"MY", {"TAX.CODE.GLOBAL.NEW.AGENCY.MY", "Royal Malaysian Customs"}},
}};

// A row without an agency, such as Alberta, still yields a province; its agency simply has no name
// or short name.
struct Province {
    Text name;
    std::optional<Text> agency;
    std::optional<Text> shortName;
    bool requiresExtraInfo;
};
constexpr Text kPST = {"TAX.TYPE.PST", "PST"};
// The row order is the order in which provincesForCountry returns the list. In these rows the
// agency, the short name and the extra-info flag go together: either all three are set or none is.
const std::array<Province, 10> kProvinces = {{
    {{"PROVINCE.CA.ALBERTA", "Alberta"}, std::nullopt, std::nullopt, false},
    {{"PROVINCE.CA.BRITISH.COLUMBIA", "British Columbia"},
     Text{"PROVINCE.CA.BRITISH.COLUMBIA.TAX.AGENCY", "Minister of Finance"}, kPST, true},
    {{"PROVINCE.CA.MANITOBA", "Manitoba"}, Text{"PROVINCE.CA.MANITOBA.TAX.AGENCY", "Manitoba Finance"}, kPST, true},
    {{"PROVINCE.CA.NEW.BRUNSWICK", "New Brunswick"}, std::nullopt, std::nullopt, false},
    {{"PROVINCE.CA.NEWFOUNDLAND.LABRADOR", "Newfoundland and Labrador"}, std::nullopt, std::nullopt, false},
    {{"PROVINCE.CA.NOVA.SCOTIA", "Nova Scotia"}, std::nullopt, std::nullopt, false},
    {{"PROVINCE.CA.ONTARIO", "Ontario"}, std::nullopt, std::nullopt, false},
    {{"PROVINCE.CA.PRINCE.EDWARD.ISLAND", "Prince Edward Island"},
     Text{"PROVINCE.CA.PRINCE.EDWARD.ISLAND.TAX.AGENCY", "Finance and Municipal Affairs"}, kPST, true},
    {{"PROVINCE.CA.QUEBEC", "Québec"}, Text{"PROVINCE.CA.QUEBEC.TAX.AGENCY", "Revenu Québec"},
     Text{"TAX.TYPE.QST", "QST"}, true},
    {{"PROVINCE.CA.SASKATCHEWAN", "Saskatchewan"}, Text{"PROVINCE.CA.SASKATCHEWAN.TAX.AGENCY", "Saskatchewan Finance"},
     kPST, true},
}};

// The names of the service's agencies by country and code; a row with a state applies only to it.
struct ServiceAgency {
    std::string_view country;
    std::string_view code;
    std::optional<std::string_view> state;
    Text name;
};
// The first matching row wins, so a row limited to a state has to stand before the general row
// with the same country and code. With the two RG_GST_HST rows swapped, the Quebec one would never
// be reached.
const std::array<ServiceAgency, 14> kServiceAgencies = {{
    {"AU", "ATO", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.AU", "Australian Tax Office"}},
    {"CA", "RG_GST_HST", "QC", {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.QC", "Revenu Québec"}},
    {"CA", "RG_GST_HST", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA", "Canada Revenue Agency"}},
    {"CA", "PST_MB", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.MB", "Manitoba Finance"}},
    {"CA", "PST_BC", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.BC", "Minister of Finance"}},
    {"CA", "PST_SK", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.SK", "Saskatchewan Finance"}},
    {"CA", "QST_QC", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.QC", "Revenu Québec"}},
    {"CA", "PST_PE", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.CA.PE", "Finance and Municipal Affairs"}},
    {"GB", "HMRC", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.GB", "HM Revenue & Customs (VAT)"}},
    {"IN", "VAT", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.IN", "VAT"}},
    {"IN", "ST", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.IN.SERVICE.TAX", "Service Tax"}},
    {"MY", "RMC_SALES", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.MY.SALES.TAX", "Royal Malaysian Customs - Sales Tax"}},
    {"MY", "RMC_SERVICE", std::nullopt,
     {"TAX.CODE.GLOBAL.NEW.AGENCY.MY.SERVICE.TAX", "Royal Malaysian Customs - Service Tax"}},
    {"SG", "IRAS", std::nullopt, {"TAX.CODE.GLOBAL.NEW.AGENCY.SG", "Inland Revenue Authority of Singapore"}},
}};

// An absent text is archived as an empty value, which decodeText reads back as absent, so absent
// and empty strings stay distinct.
base::Value textValue(const std::optional<std::string>& v) { return v ? base::Value(*v) : base::Value(); }

// Anything that isn't a string, including a missing value, comes back as absent instead of failing
// here; initWithCoder asks the coder for errors at its end.
std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

}  // namespace

// A default-constructed agency has 0 in both settings, which is none of the named codes, so new
// agencies should be made here when they need valid settings.
std::shared_ptr<ZKPTaxAgency> ZKPTaxAgency::emptyTaxAgency() {
    auto agency = std::make_shared<ZKPTaxAgency>();
    agency->setFilingFrequency(kFilingFrequencyDefault);
    agency->setReportingMethod(kReportingMethodAccrual);
    return agency;
}

// An absent id matches none of the comparisons and gets the default. The mapping isn't fully
// reversible: "7" becomes 1000, which filingFrequencyToFrequencyId turns into "1".
std::int64_t ZKPTaxAgency::frequencyIdToFilingFrequency(const OptionalString& frequencyId) {
    if (frequencyId == "2") return 1001;
    if (frequencyId == "3") return 1002;
    if (frequencyId == "4") return 1003;
    return 1000;
}

std::string ZKPTaxAgency::filingFrequencyToFrequencyId(std::int64_t filingFrequency) {
    switch (filingFrequency) {
        case 1001: return "2";
        case 1002: return "3";
        case 1003: return "4";
        // Covers 1000 as well as unknown codes, among them the 0 of an agency whose frequency was
        // never set.
        default: return "1";
    }
}

ZKPEntityBase::OptionalString ZKPTaxAgency::agencyNameForCountry(const OptionalString& country) {
    const auto code = upper(country);
    // "gb" is compared as "GB" and gives the HM Revenue & Customs text; "FR" or an absent country
    // runs through the table without a match.
    for (const NationalAgency& row : kNationalAgencies)
        if (code == row.country) return utmText(row.name.key, row.name.value);
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<ZKPTaxAgencyProvince>>> ZKPTaxAgency::provincesForCountry(
    const OptionalString& country) {
    // An absent country also differs from "CA" and leaves here, so callers can tell "no province
    // list" from an empty one.
    if (upper(country) != "CA") return std::nullopt;
    std::vector<std::shared_ptr<ZKPTaxAgencyProvince>> provinces;
    for (const Province& row : kProvinces) {
        const OptionalString agency = row.agency ? OptionalString(utmText(row.agency->key, row.agency->value)) : std::nullopt;
        const OptionalString shortName =
            row.shortName ? OptionalString(utmText(row.shortName->key, row.shortName->value)) : std::nullopt;
        // Every call builds new province objects, each with its own agency, so changing a returned
        // one doesn't affect later calls. The row's optional texts are localized only when
        // present.
        provinces.push_back(ZKPTaxAgencyProvince::taxAgencyProvinceWithName(defaultText(row.name.key, row.name.value),
                                                                            agency, shortName, row.requiresExtraInfo));
    }
    return provinces;
}

bool ZKPTaxAgency::additionalTaxAgencyRegistrationNumberExistsForCountryState(const OptionalString& country,
                                                                              const OptionalString& state) {
    return upper(country) == "CA" && upper(state) == "QC";
}

ZKPEntityBase::OptionalString ZKPTaxAgency::additionalTaxAgencyRegistrationNumberPlaceholderTextForCountryState(
    const OptionalString& country, const OptionalString& state) {
    // Shares the condition with the check above, so the placeholder exists exactly when the second
    // number is asked for.
    if (!additionalTaxAgencyRegistrationNumberExistsForCountryState(country, state)) return std::nullopt;
    return utmText("TAX.CODE.GLOBAL.NEW.RATE.AGENCY.NUMBER.ADNL.CA.QC", "QST account number");
}

// Works in place on the caller's objects. Existing frequency, method and period are overwritten,
// so it must run before any user's choices are applied, not after.
void ZKPTaxAgency::setupAndLocalizeAgenciesForCountryState(const std::vector<std::shared_ptr<ZKPTaxAgency>>& agencies,
                                                           const OptionalString& country, const OptionalString& state) {
    const auto code = upper(country);
    for (const auto& agency : agencies) {
        if (!agency) continue;
        agency->setFilingFrequency(kFilingFrequencyDefault);
        agency->setReportingMethod(kReportingMethodAccrual);
        agency->setReportingPeriod("1");
        // The defaults above are already written at this point, so an agency without a code, or a
        // call without a country, misses only the renaming.
        if (!code || !agency->agencyCode()) continue;
        for (const ServiceAgency& row : kServiceAgencies) {
            // The agency code is compared exactly, case included. If no row fits, the agency keeps
            // the name it came with.
            if (*code != row.country || *agency->agencyCode() != row.code) continue;
            // For "CA" and RG_GST_HST, state "QC" takes the first row, Revenu Québec. State "ON",
            // or no state, skips it and reaches the general row, Canada Revenue Agency.
            if (row.state && state != *row.state) continue;
            agency->setName(utmText(row.name.key, row.name.value));
            // Without this stop the general row would match next and replace the Quebec name.
            break;
        }
    }
}

std::shared_ptr<base::Object> ZKPTaxAgency::copy() const {
    // The cast is unchecked: it relies on the vendor's copy creating an object of this runtime
    // class and not a plain ZKPVendor.
    auto made = std::static_pointer_cast<ZKPTaxAgency>(ZKPVendor::copy());
    made->salesTaxCode_ = salesTaxCode_;
    made->salesTaxCountry_ = salesTaxCountry_;
    made->taxRegistrationNumber_ = taxRegistrationNumber_;
    made->additionalTaxRegistrationNumber_ = additionalTaxRegistrationNumber_;
    made->reportingPeriod_ = reportingPeriod_;
    made->taxTrackedOnPurchases_ = taxTrackedOnPurchases_;
    made->taxTrackedOnSales_ = taxTrackedOnSales_;
    // Only the pointers are copied here, so a change made to an account through one agency is seen
    // through the other.
    made->taxTrackedOnPurchasesAccount_ = taxTrackedOnPurchasesAccount_;
    made->taxTrackedOnSalesAccount_ = taxTrackedOnSalesAccount_;
    made->taxOnTax_ = taxOnTax_;
    made->filingFrequency_ = filingFrequency_;
    made->reportingMethod_ = reportingMethod_;
    return made;
}

void ZKPTaxAgency::encodeWithCoder(base::Coder& coder) const {
    ZKPVendor::encodeWithCoder(coder);
    // A null pointer is written as an empty value instead of a value wrapping a null object; the
    // accounts below follow the same pattern.
    coder.encodeObject(salesTaxCode_ ? base::Value(salesTaxCode_) : base::Value(), "salesTaxCode");
    coder.encodeObject(textValue(salesTaxCountry_), "salesTaxCountry");
    coder.encodeObject(textValue(taxRegistrationNumber_), "taxRegistrationNumber");
    coder.encodeObject(textValue(additionalTaxRegistrationNumber_), "additionalTaxRegistrationNumber");
    coder.encodeObject(textValue(reportingPeriod_), "reportingPeriod");
    coder.encodeBool(taxTrackedOnPurchases_, "taxTrackedOnPurchases");
    coder.encodeObject(taxTrackedOnPurchasesAccount_ ? base::Value(taxTrackedOnPurchasesAccount_) : base::Value(),
                       "taxTrackedOnPurchasesAccount");
    coder.encodeBool(taxTrackedOnSales_, "taxTrackedOnSales");
    coder.encodeObject(taxTrackedOnSalesAccount_ ? base::Value(taxTrackedOnSalesAccount_) : base::Value(),
                       "taxTrackedOnSalesAccount");
    coder.encodeBool(taxOnTax_, "taxOnTax");
}

// The keys and value kinds have to match encodeWithCoder; changing one side alone loses the field
// in existing archives.
bool ZKPTaxAgency::initWithCoder(base::Coder& coder) {
    // If the vendor part fails, this class's fields are left untouched.
    if (!ZKPVendor::initWithCoder(coder)) return false;
    salesTaxCode_ = coder.decodeObjectOfClass<ZKPListEntityRef>("salesTaxCode");
    salesTaxCountry_ = decodeText(coder, "salesTaxCountry");
    taxRegistrationNumber_ = decodeText(coder, "taxRegistrationNumber");
    additionalTaxRegistrationNumber_ = decodeText(coder, "additionalTaxRegistrationNumber");
    reportingPeriod_ = decodeText(coder, "reportingPeriod");
    taxTrackedOnPurchases_ = coder.decodeBoolForKey("taxTrackedOnPurchases");
    taxTrackedOnPurchasesAccount_ = coder.decodeObjectOfClass<ZKPListEntity>("taxTrackedOnPurchasesAccount");
    taxTrackedOnSales_ = coder.decodeBoolForKey("taxTrackedOnSales");
    taxTrackedOnSalesAccount_ = coder.decodeObjectOfClass<ZKPListEntity>("taxTrackedOnSalesAccount");
    taxOnTax_ = coder.decodeBoolForKey("taxOnTax");
    // Errors are checked once, after all fields are assigned, so on false the object may be partly
    // filled and shouldn't be used.
    return !coder.error();
}

std::string ZKPTaxAgency::debugDescription() const {
    const auto accountName = [](const std::shared_ptr<ZKPListEntity>& account) {
        return account ? account->name() : std::nullopt;
    };
    // The arguments are matched to the placeholders by position, so both lists must change
    // together. The filing frequency is printed as its id, 1002 as "3", while the reporting method
    // appears as its raw number.
    return base::format(
        "#ZKPTaxAgency: [agencyCode=%@; abbreviatedAgencyName=%@; companyName=%@; salesTaxCode=%@; "
        "salesTaxCountry=%@;taxRegistrationNumber=%@; additionalTaxRegistrationNumber=%@; reportingPeriod=%@; "
        "filingFrequency=%@; reportingMethod=%ld; taxTrackedOnPurchases=%@; taxTrackedOnSales=%@;"
        "taxTrackedOnPurchasesAccount=%@; taxTrackedOnSalesAccount=%@]:%@",
        agencyCode_, abbreviatedAgencyName_, companyName(), salesTaxCode_ ? salesTaxCode_->name() : std::nullopt,
        salesTaxCountry_, taxRegistrationNumber_, additionalTaxRegistrationNumber_, reportingPeriod_,
        filingFrequencyToFrequencyId(filingFrequency_), reportingMethod_, taxTrackedOnPurchases_ ? "YES" : "NO",
        taxTrackedOnSales_ ? "YES" : "NO", accountName(taxTrackedOnPurchasesAccount_),
        accountName(taxTrackedOnSalesAccount_), ZKPVendor::debugDescription());
}

// Length is tested first, so a number of 31 units that also contains a double quote reports 6525
// and not the character error.
ZKPValidationResult ZKPTaxAgency::validateTaxAgencyRegistrationNumber(const OptionalString& number) {
    if (ZKPSalesTaxCodeValidator::length(number) >
        static_cast<std::size_t>(ZKPSalesTaxCodeValidator::maxTaxCodeRegistrationNumberLength()))
        return zkpValidationFailure(6525);
    return ZKPSalesTaxCodeValidator::validateTaxCodeRegistrationNumber(number);
}

ZKPValidationResult ZKPTaxAgency::validateTaxAgencyRegistrationNumber() const {
    return validateTaxAgencyRegistrationNumber(taxRegistrationNumber_);
}

ZKPValidationResult ZKPTaxAgency::validateAdditionalTaxAgencyRegistrationNumber() const {
    return validateTaxAgencyRegistrationNumber(additionalTaxRegistrationNumber_);
}

/*
 * Builds provinces that each own a tax agency, and supplies the hint text for Canada. Both
 * factories go through taxAgencyProvinceWithName, which takes the agency from emptyTaxAgency so
 * that it starts with the default filing settings.
 */
#include "model/accounting/ZKPTaxAgencyProvince.h"

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"

const base::Class& ZKPTaxAgencyProvince::runtimeClass =
    base::ClassBuilder<ZKPTaxAgencyProvince, ZKPListEntity>::lazy(
        "ZKPTaxAgencyProvince", [](base::ClassBuilder<ZKPTaxAgencyProvince, ZKPListEntity>& c) {
            c.property("taxAgency", &ZKPTaxAgencyProvince::taxAgency_)
                .property("requiresExtraInfo", &ZKPTaxAgencyProvince::requiresExtraInfo_);
        });

std::shared_ptr<ZKPTaxAgencyProvince> ZKPTaxAgencyProvince::taxAgencyProvinceWithName(
    const OptionalString& name, const OptionalString& taxAgencyName, const OptionalString& abbreviatedTaxAgencyName,
    bool requiresExtraInfo) {
    auto province = std::make_shared<ZKPTaxAgencyProvince>();
    province->setName(name);
    // The agency is created even when taxAgencyName is absent, so a missing tax authority shows as
    // an agency without a name, not as a null pointer.
    auto agency = ZKPTaxAgency::emptyTaxAgency();
    agency->setName(taxAgencyName);
    agency->setAbbreviatedAgencyName(abbreviatedTaxAgencyName);
    province->setTaxAgency(std::move(agency));
    province->setRequiresExtraInfo(requiresExtraInfo);
    return province;
}

std::shared_ptr<ZKPTaxAgencyProvince> ZKPTaxAgencyProvince::emptyTaxAgencyProvince() {
    return taxAgencyProvinceWithName(std::nullopt, std::nullopt, std::nullopt, false);
}

ZKPEntityBase::OptionalString ZKPTaxAgencyProvince::hintStringForCountry(const OptionalString& country) {
    // The absence test must come first, since the country is dereferenced right after it. "ca"
    // passes as "CA".
    if (!country || base::asciiUppercased(*country) != "CA") return std::nullopt;
    const std::string value =
        "For provinces and territories that don't charge provincial sales tax, use the GST rate that is already in "
        "your tax rate list.";
    // The English text serves both as the lookup's default and as the fallback when nothing comes
    // back.
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string("TAX.CODE.GLOBAL.NEW.PROVINCE.HINT.CA"), value, std::string("UTM"))
        .value_or(value);
}

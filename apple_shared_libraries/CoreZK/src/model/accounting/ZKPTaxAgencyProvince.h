#pragma once

#include <memory>

#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPTaxAgency.h"

// A province or territory (its name is the shown name) with its provincial agency, an empty agency when it
// has none.
class ZKPTaxAgencyProvince : public ZKPListEntity {
public:
    ZKPTaxAgencyProvince() = default;

    const std::shared_ptr<ZKPTaxAgency>& taxAgency() const { return taxAgency_; }
    void setTaxAgency(std::shared_ptr<ZKPTaxAgency> agency) { taxAgency_ = std::move(agency); }
    bool requiresExtraInfo() const { return requiresExtraInfo_; }
    void setRequiresExtraInfo(bool v) { requiresExtraInfo_ = v; }

    // A province whose agency is a new empty agency with the name and short name.
    static std::shared_ptr<ZKPTaxAgencyProvince> taxAgencyProvinceWithName(const OptionalString& name,
                                                                           const OptionalString& taxAgencyName,
                                                                           const OptionalString& abbreviatedTaxAgencyName,
                                                                           bool requiresExtraInfo);
    static std::shared_ptr<ZKPTaxAgencyProvince> emptyTaxAgencyProvince();
    // For "CA" the hint of the "UTM" table; absent otherwise.
    static OptionalString hintStringForCountry(const OptionalString& country);

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPTaxAgency> taxAgency_;
    bool requiresExtraInfo_ = false;
};

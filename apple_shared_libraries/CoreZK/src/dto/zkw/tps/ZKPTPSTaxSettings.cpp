#include "dto/zkw/tps/ZKPTPSTaxSettings.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPTaxAgency.h"

const base::Class& ZKPTPSTaxSettings::runtimeClass = base::ClassBuilder<ZKPTPSTaxSettings>::lazy(
    "ZKPTPSTaxSettings", [](base::ClassBuilder<ZKPTPSTaxSettings>& c) {
        c.property("companyCountry", &ZKPTPSTaxSettings::companyCountry_)
            .property("companyState", &ZKPTPSTaxSettings::companyState_);
    });

std::string ZKPTPSTaxSettings::debugDescription() const {
    std::string agencies = "(";
    for (std::size_t i = 0; i < applicableTaxAgencies_.size(); ++i) {
        if (i) agencies += ", ";
        agencies += applicableTaxAgencies_[i] ? applicableTaxAgencies_[i]->debugDescription() : "(null)";
    }
    agencies += ")";
    return base::format("#ZKPTPSTaxSettings: [applicableTaxAgencies=%@; companyCountry=%@; companyState=%@]:%@",
                        agencies, companyCountry_.value_or("(null)"), companyState_.value_or("(null)"),
                        base::Object::description());
}

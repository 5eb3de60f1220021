/*
 * Registers the vendor row that adds a company name, and puts that name in front of the inherited
 * description.
 */
#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPVendorWithCompanyNameObject::runtimeClass =
    base::ClassBuilder<ZKPVendorWithCompanyNameObject, ZKPSimpleVendorReportObject>::lazy(
        "ZKPVendorWithCompanyNameObject",
        [](base::ClassBuilder<ZKPVendorWithCompanyNameObject, ZKPSimpleVendorReportObject>& c) {
            c.property("companyName", &ZKPVendorWithCompanyNameObject::companyName,
                       &ZKPVendorWithCompanyNameObject::setCompanyName)
                .protocol("ZKPPayeeThinObject");
        });

// Narrows the inherited isEqual: for a row of this class, a plain vendor row with the same contact
// id does not count as equal.
bool ZKPVendorWithCompanyNameObject::isOfMyKind(const base::Object& other) const {
    return dynamic_cast<const ZKPVendorWithCompanyNameObject*>(&other) != nullptr;
}

std::string ZKPVendorWithCompanyNameObject::description() const {
    return base::format("companyName: %@ %@", companyName_.value_or("(null)"), ZKPSimpleVendorReportObject::description());
}

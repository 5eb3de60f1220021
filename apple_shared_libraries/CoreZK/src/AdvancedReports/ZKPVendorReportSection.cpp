/*
 * Registers the vendor section class, with its title index as a named property and the payee
 * section protocol.
 */
#include "AdvancedReports/ZKPVendorReportSection.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPVendorReportSection, ZKPAdvancedReportSection>::lazy(
    "ZKPVendorReportSection", [](base::ClassBuilder<ZKPVendorReportSection, ZKPAdvancedReportSection>& c) {
        c.property("sectionTitleIndex", &ZKPVendorReportSection::sectionTitleIndex,
                   &ZKPVendorReportSection::setSectionTitleIndex)
            .protocol("ZKPPayeeSection");
    });
}

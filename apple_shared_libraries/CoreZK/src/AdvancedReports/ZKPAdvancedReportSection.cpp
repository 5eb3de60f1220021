/*
 * Describes the section class to the class builder: its name and one strong property, sectionName,
 * which goes through the accessors.
 */
#include "AdvancedReports/ZKPAdvancedReportSection.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPAdvancedReportSection>::lazy(
    "ZKPAdvancedReportSection", [](base::ClassBuilder<ZKPAdvancedReportSection>& c) {
        c.property("sectionName", &ZKPAdvancedReportSection::sectionName,
                   &ZKPAdvancedReportSection::setSectionName)
            .strong();
    });
}  // namespace

#include "AdvancedReports/ZKPAdvancedReportSection.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPAdvancedReportSection>("ZKPAdvancedReportSection")
                                .property("sectionName", &ZKPAdvancedReportSection::sectionName,
                                          &ZKPAdvancedReportSection::setSectionName)
                                .strong();
}  // namespace

/*
 * Registers the section class with its ordering index and the ZKPPayeeSection protocol, and builds
 * sections whose name comes from the app's localized strings.
 */
#include "AdvancedReports/ZKPCustomerReportSection.h"

#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPCustomerReportSection, ZKPAdvancedReportSection>::lazy(
    "ZKPCustomerReportSection",
    [](base::ClassBuilder<ZKPCustomerReportSection, ZKPAdvancedReportSection>& c) {
        c.property("sectionTitleIndex", &ZKPCustomerReportSection::sectionTitleIndex,
                   &ZKPCustomerReportSection::setSectionTitleIndex)
            .protocol("ZKPPayeeSection");
    });
}

std::shared_ptr<ZKPCustomerReportSection> ZKPCustomerReportSection::titled(std::string_view key,
                                                                           std::string_view defaultTitle) {
    auto section = std::make_shared<ZKPCustomerReportSection>();
    // The default title goes in twice: as the lookup's own default and, through value_or, for a
    // lookup that answers nothing, so the name is set either way.
    section->setSectionName(ZKPAppConfig::sharedInstance()
                                ->localizedStringForKey(std::string(key), std::string(defaultTitle), std::nullopt)
                                .value_or(std::string(defaultTitle)));
    return section;
}

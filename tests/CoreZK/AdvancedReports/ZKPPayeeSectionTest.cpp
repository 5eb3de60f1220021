/*
 * Checks that the customer and vendor sections, held by their common report section type, also
 * answer as payee sections, through a C++ cast as well as through the runtime class lookup.
 */
#include "AdvancedReports/ZKPPayeeSection.h"

#include <gtest/gtest.h>

#include <memory>

#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "AdvancedReports/ZKPVendorReportSection.h"
#include "base/Class.h"

TEST(ZKPPayeeSectionTest, CustomerAndVendorSectionsKeepTheirTitleIndexAsPayeeSections) {
    const std::shared_ptr<ZKPAdvancedReportSection> sections[] = {std::make_shared<ZKPCustomerReportSection>(),
                                                                  std::make_shared<ZKPVendorReportSection>()};
    for (const auto& section : sections) {
        auto* payee = dynamic_cast<ZKPPayeeSection*>(section.get());
        ASSERT_NE(payee, nullptr) << section->className();
        EXPECT_EQ(payee->sectionTitleIndex(), 0) << "never set by the reports";
        // A value other than the initial 0, so the reads below show a stored value.
        payee->setSectionTitleIndex(3);
        EXPECT_EQ(payee->sectionTitleIndex(), 3);
        const base::Class* cls = base::Class::named(section->className());
        ASSERT_NE(cls, nullptr) << section->className();
        EXPECT_TRUE(cls->conformsTo("ZKPPayeeSection"));
        // Reading by key name gives what the setter stored, as a 64-bit integer.
        EXPECT_EQ(section->valueForKey("sectionTitleIndex"), base::Value(std::int64_t{3}));
    }
}

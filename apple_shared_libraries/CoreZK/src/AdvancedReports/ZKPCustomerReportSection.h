#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPAdvancedReportSection.h"
#include "AdvancedReports/ZKPPayeeSection.h"

// A section of a customer list; the report never sets its ordering index.
class ZKPCustomerReportSection : public ZKPAdvancedReportSection, public ZKPPayeeSection {
public:
    std::string className() const override { return "ZKPCustomerReportSection"; }

    std::int64_t sectionTitleIndex() const override { return sectionTitleIndex_; }
    void setSectionTitleIndex(std::int64_t index) override { sectionTitleIndex_ = index; }

    // A section named by the localized text of the key (the default when the key is missing).
    static std::shared_ptr<ZKPCustomerReportSection> titled(std::string_view key, std::string_view defaultTitle);

private:
    std::int64_t sectionTitleIndex_ = 0;
};

#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPAdvancedReportSection.h"
#include "AdvancedReports/ZKPPayeeSection.h"

// The one section of a vendor list; sections order by their title index.
class ZKPVendorReportSection : public ZKPAdvancedReportSection, public ZKPPayeeSection {
public:
    std::string className() const override { return "ZKPVendorReportSection"; }

    std::int64_t sectionTitleIndex() const override { return sectionTitleIndex_; }
    void setSectionTitleIndex(std::int64_t index) override { sectionTitleIndex_ = index; }

private:
    std::int64_t sectionTitleIndex_ = 0;
};

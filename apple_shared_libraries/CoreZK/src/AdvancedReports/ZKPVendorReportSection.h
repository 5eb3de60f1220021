#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPAdvancedReportSection.h"

// The one section of a vendor list; sections order by their title index.
class ZKPVendorReportSection : public ZKPAdvancedReportSection {
public:
    std::string className() const override { return "ZKPVendorReportSection"; }

    std::int64_t sectionTitleIndex() const { return sectionTitleIndex_; }
    void setSectionTitleIndex(std::int64_t index) { sectionTitleIndex_ = index; }

private:
    std::int64_t sectionTitleIndex_ = 0;
};

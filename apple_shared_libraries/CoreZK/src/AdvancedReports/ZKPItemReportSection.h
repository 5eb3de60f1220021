/*
 * Gives the section of a searched item list a title index, which is 0 until it is set and may be
 * changed afterwards.
 */
#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPAdvancedReportSection.h"

// The section of a searched item list.
class ZKPItemReportSection : public ZKPAdvancedReportSection {
public:
    std::string className() const override { return "ZKPItemReportSection"; }

    std::int64_t sectionTitleIndex() const { return sectionTitleIndex_; }
    void setSectionTitleIndex(std::int64_t index) { sectionTitleIndex_ = index; }

private:
    std::int64_t sectionTitleIndex_ = 0;
};

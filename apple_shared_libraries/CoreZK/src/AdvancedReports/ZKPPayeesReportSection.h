#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPAdvancedReportSection.h"

// A section of the all-payees list: 0 top vendors, 1 vendors, 2 customers.
class ZKPPayeesReportSection : public ZKPAdvancedReportSection {
public:
    std::string className() const override { return "ZKPPayeesReportSection"; }

    std::int64_t sectionType() const { return sectionType_; }
    void setSectionType(std::int64_t type) { sectionType_ = type; }

private:
    std::int64_t sectionType_ = 0;
};

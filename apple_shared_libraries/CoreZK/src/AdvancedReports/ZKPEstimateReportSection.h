#pragma once

#include <string>

#include "base/Object.h"

// A section of the estimates lists: its title only.
class ZKPEstimateReportSection : public base::Object {
public:
    std::string className() const override { return "ZKPEstimateReportSection"; }

    const std::string& sectionName() const { return sectionName_; }
    void setSectionName(std::string name) { sectionName_ = std::move(name); }

private:
    std::string sectionName_;
};

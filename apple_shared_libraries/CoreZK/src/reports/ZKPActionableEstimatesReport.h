#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/ZKPReport.h"

class ZKPEstimate;

// The pending estimates, oldest first, each with its customer.
class ZKPActionableEstimatesReport : public ZKPReport {
public:
    using ZKPReport::ZKPReport;

    std::string className() const override { return "ZKPActionableEstimatesReport"; }
    static const base::Class& runtimeClass;

    void pendingEstimates();
    const std::vector<std::shared_ptr<ZKPEstimate>>& listOfActionableEstimates() const {
        return listOfActionableEstimates_;
    }

private:
    std::vector<std::shared_ptr<ZKPEstimate>> listOfActionableEstimates_;
};

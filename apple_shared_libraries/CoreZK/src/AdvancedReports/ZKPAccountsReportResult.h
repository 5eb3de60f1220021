#pragma once

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// The value of the account list keys: a grouped array of account entities (ZKPAccount) whose section
// objects are the localized account-type names.
class ZKPAccountsReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPAccountsReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPAccountsReportResult>();
    }
};

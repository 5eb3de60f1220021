#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Date.h"
#include "reports/ZKPReport.h"

class ZKPInvoice;

// The unpaid invoices due before a day, earliest due first, each with its customer.
class ZKPActionableInvoicesReport : public ZKPReport {
public:
    using ZKPReport::ZKPReport;

    std::string className() const override { return "ZKPActionableInvoicesReport"; }
    static const base::Class& runtimeClass;

    // `day` is a held day (12:00 UTC); invoices due on it are left out.
    void generateBeforeDueDate(base::Date day);
    const std::vector<std::shared_ptr<ZKPInvoice>>& listOfActionableInvoices() const {
        return listOfActionableInvoices_;
    }

private:
    std::vector<std::shared_ptr<ZKPInvoice>> listOfActionableInvoices_;
};

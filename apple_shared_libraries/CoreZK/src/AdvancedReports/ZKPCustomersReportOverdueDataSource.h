#pragma once

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

// The overdue list: customers with an open invoice due before today, earliest due date first.
class ZKPCustomersReportOverdueDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportOverdueDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_overdue"; }

protected:
    const base::Class& rowClass() const override;
    std::string_view sectionTitleKey() const override { return "INVOICE.LIST.ALL.SECTION.OVERDUE.HEADER.UPPERCASE"; }
    std::string_view sectionTitleDefault() const override { return "OVERDUE"; }
    std::string_view fetchLapText() const override { return "End of fetching customer data"; }
};

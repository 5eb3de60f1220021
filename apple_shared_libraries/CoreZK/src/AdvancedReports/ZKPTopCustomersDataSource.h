/*
 * Specialises the customers data source through overrides alone, with no state of its own: it
 * supplies the list's table base name, row class, section title and the text for the fetch timing.
 */
#pragma once

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

// The top list: customers by their sales of the last 90 days, largest first.
class ZKPTopCustomersDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPTopCustomersDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_top"; }

protected:
    const base::Class& rowClass() const override;
    std::string_view sectionTitleKey() const override { return "CUSTOMERS.REPORT.ALL.SECTION.TOPSALES.90DAYS.HEADER.UPPERCASE"; }
    std::string_view sectionTitleDefault() const override { return "LAST 90 DAYS"; }
    std::string_view fetchLapText() const override { return "End of fetching top customer data"; }
};

/*
 * Narrows the common customer data source to the recent list through its table name, row class and
 * section title; counting and fetching stay with the base.
 */
#pragma once

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

// The recent list: customers touched within the last 30 days, latest change first.
class ZKPCustomersReportRecentDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportRecentDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_recent"; }

protected:
    const base::Class& rowClass() const override;
    std::string_view sectionTitleKey() const override { return "CUSTOMERS.REPORT.ALL.SECTION.RECENT.30DAYS.HEADER.UPPERCASE"; }
    // The 30 days are only text here: this class applies no date limit itself.
    std::string_view sectionTitleDefault() const override { return "LAST 30 DAYS"; }
    std::string_view fetchLapText() const override { return "End of fetching customer data"; }
};

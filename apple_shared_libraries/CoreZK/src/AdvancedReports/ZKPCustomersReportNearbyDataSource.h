/*
 * Narrows the common customer data source to the nearby list through its table name, row class and
 * section title; counting and fetching stay with the base.
 */
#pragma once

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

// The nearby list: customers whose billing address lies near the origin, nearest first.
class ZKPCustomersReportNearbyDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportNearbyDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_nearby"; }

protected:
    const base::Class& rowClass() const override;
    std::string_view sectionTitleKey() const override { return "CUSTOMERS.REPORT.ALL.SECTION.NEARBY.25MILES.HEADER.UPPERCASE"; }
    // The 25 miles are only text here: this class applies no distance limit itself.
    std::string_view sectionTitleDefault() const override { return "WITHIN 25 MILES"; }
    std::string_view fetchLapText() const override { return "End of fetching customer data"; }
};

/*
 * Binds the list data source template to sales receipt rows; counting, fetching and locating rows
 * come from the template.
 */
#pragma once

#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesDocumentListDataSource.h"
#include "AdvancedReports/ZKPSalesReceiptReportObject.h"

// The rows of the sales receipts list.
class ZKPSalesReceiptsReportResultDataSource : public ZKPSalesDocumentListDataSource<ZKPSalesReceiptReportObject> {
public:
    std::string className() const override { return "ZKPSalesReceiptsReportResultDataSource"; }

protected:
    // The same text as kAllSalesReceiptIdsTable, written out separately.
    std::string_view listTableBaseName() const override { return "salesreceiptsreport_allsalesreceipts"; }
};

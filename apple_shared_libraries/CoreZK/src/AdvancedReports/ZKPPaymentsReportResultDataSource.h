/*
 * Ties the generic sales-document list to payment rows and names the table that ZKPPaymentsReport
 * fills with ids.
 */
#pragma once

#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesDocumentListDataSource.h"
#include "AdvancedReports/ZKPPaymentReportObject.h"

// The rows of the received payments list.
class ZKPPaymentsReportResultDataSource : public ZKPSalesDocumentListDataSource<ZKPPaymentReportObject> {
public:
    std::string className() const override { return "ZKPPaymentsReportResultDataSource"; }

protected:
    // Same text as kAllPaymentIdsTable in ZKPPaymentsReport.h.
    std::string_view listTableBaseName() const override { return "paymentsreport_allpayments"; }
};

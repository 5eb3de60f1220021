#pragma once

#include "AdvancedReports/ZKPCustomerReportObject.h"

// The row of the flat and alphabetical lists: read by identifiers without a search, from the
// searched-customers table with one.
class ZKPCustomerReportAlphabeticalObject : public ZKPCustomerReportObject {
public:
    std::string className() const override { return "ZKPCustomerReportAlphabeticalObject"; }
    // The row columns of the customers in the identifier list, today filled in.
    std::optional<std::string> queryStringForRowFromGroupedArray() const override;

    static const base::Class& runtimeClass;
};

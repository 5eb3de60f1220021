/*
 * Describes a row of the summary by month to the class registry, names its columns and turns its
 * month number back into a year and month for the log text.
 */
#include "AdvancedReports/ZKPInvoiceSummaryByMonthReportObject.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

using Row = ZKPInvoiceSummaryByMonthReportObject;

const base::Class& ZKPInvoiceSummaryByMonthReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>("ZKPInvoiceSummaryByMonthReportObject")
        .property("monthNumber", &Row::monthNumber, &Row::setMonthNumber)
        .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
        .property("totalOpenBalance", &Row::totalOpenBalance, &Row::setTotalOpenBalance);

// The summary table also has an invoiceCount column, which the rows do not read.
std::vector<std::string> ZKPInvoiceSummaryByMonthReportObject::fieldNames() const {
    return {"monthNumber", "totalAmount", "totalOpenBalance"};
}

// Dividing negative numbers truncates toward zero, so 11 is taken off first to round down to the
// earlier year.
std::string ZKPInvoiceSummaryByMonthReportObject::description() const {
    // The first day of the month, held as a day: 1 January 1970 at noon UTC moved by whole UTC months.
    const std::int64_t year = 1970 + (monthNumber_ >= 0 ? monthNumber_ / 12 : (monthNumber_ - 11) / 12);
    // Month number 650 gives year 2024 and month 3; -1 gives year 1969 and month 12.
    const std::int64_t month = monthNumber_ - (year - 1970) * 12 + 1;
    return base::format("<%@: month: %04lld-%02lld, totalAmount: %@, totalOpenBalance: %@>", className(),
                        static_cast<long long>(year), static_cast<long long>(month),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"),
                        totalOpenBalance_ ? totalOpenBalance_->toString() : std::string("(null)"));
}

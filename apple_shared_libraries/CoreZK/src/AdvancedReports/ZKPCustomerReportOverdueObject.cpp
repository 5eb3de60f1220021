/*
 * Registers the overdue row class and its overdueBalance property, and names the list-table column
 * that fills it, which the overdue list's query creates under the same name.
 */
#include "AdvancedReports/ZKPCustomerReportOverdueObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportOverdueObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportOverdueObject, ZKPCustomerReportObject>::lazy(
        "ZKPCustomerReportOverdueObject",
        [](base::ClassBuilder<ZKPCustomerReportOverdueObject, ZKPCustomerReportObject>& c) {
            c.property("overdueBalance", &ZKPCustomerReportOverdueObject::overdueBalance,
                       &ZKPCustomerReportOverdueObject::setOverdueBalance);
        });

std::string ZKPCustomerReportOverdueObject::extraColumn(std::string_view table) const { return std::string(table) + ".overdueBalance"; }

// A negative balance counts too: the test is inequality with a default Decimal, not greater than
// zero.
bool ZKPCustomerReportOverdueObject::hasOverdueBalance() const {
    return overdueBalance_ && *overdueBalance_ != base::Decimal();
}

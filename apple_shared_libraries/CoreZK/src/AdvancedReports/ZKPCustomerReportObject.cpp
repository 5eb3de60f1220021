/*
 * Extends the customer hierarchy node with balances, contact details and overdue days, and builds
 * the SQL that reads a page of such rows from a table of contact ids. The values are matched to
 * fieldNames by position, and a subclass may append one extra field to both sides. Identity rests
 * on contactId alone, so two rows with different balances can still be equal.
 */
#include "AdvancedReports/ZKPCustomerReportObject.h"

#include <functional>

#include "base/Clock.h"
#include "base/ClassBuilder.h"
#include "base/Date.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

const base::Class& ZKPCustomerReportObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportObject, ZKPCustomerHierarchyObject>::lazy(
        "ZKPCustomerReportObject",
        [](base::ClassBuilder<ZKPCustomerReportObject, ZKPCustomerHierarchyObject>& c) {
            c.property("companyName", &ZKPCustomerReportObject::companyName,
                       &ZKPCustomerReportObject::setCompanyName)
                .property("openBalance", &ZKPCustomerReportObject::openBalance,
                          &ZKPCustomerReportObject::setOpenBalance)
                .property("openBalanceWithJobs", &ZKPCustomerReportObject::openBalanceWithJobs,
                          &ZKPCustomerReportObject::setOpenBalanceWithJobs)
                .property("businessPhone", &ZKPCustomerReportObject::businessPhone,
                          &ZKPCustomerReportObject::setBusinessPhone)
                .property("mobilePhone", &ZKPCustomerReportObject::mobilePhone,
                          &ZKPCustomerReportObject::setMobilePhone)
                .property("hasEmailAddress", &ZKPCustomerReportObject::hasEmailAddress,
                          &ZKPCustomerReportObject::setHasEmailAddress)
                .property("daysOverdue", &ZKPCustomerReportObject::daysOverdue,
                          &ZKPCustomerReportObject::setDaysOverdue)
                .property("hasInvoice", &ZKPCustomerReportObject::hasInvoice,
                          &ZKPCustomerReportObject::setHasInvoice)
                .protocol("ZKPPayeeThinObject");
        });

// Copies only what the hierarchy node holds; the balances, phones and overdue fields of this row
// keep their values.
void ZKPCustomerReportObject::copyValuesFromHierarchyObject(const ZKPCustomerHierarchyObject& object) {
    setContactId(object.contactId());
    setName(object.name());
    setParentId(object.parentId());
    setRootParentId(object.rootParentId());
    setDepth(object.depth());
}

bool ZKPCustomerReportObject::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* row = dynamic_cast<const ZKPCustomerReportObject*>(&other);
    if (!row) return false;
    // The other must be of this row's class or a subclass of it.
    const base::Class* mine = objectClass();
    const base::Class* theirs = other.objectClass();
    if (!mine || !theirs || !theirs->isSubclassOf(*mine)) return false;
    // Two rows without an id are not equal, since an empty id identifies no customer; a row still
    // equals itself through the first test.
    return !contactId().empty() && contactId() == row->contactId();
}

// Uses only the id, the one field isEqual compares, so equal rows hash alike even when one is of a
// subclass.
std::size_t ZKPCustomerReportObject::hash() const { return std::hash<std::string>{}(contactId()); }

std::vector<std::string> ZKPCustomerReportObject::fieldNames() const {
    // Same order as the columns of queryStringForRowFromTable: depth takes customer_table_v3.level
    // and hasInvoice the unnamed flag. The phones and hasEmailAddress are not read by that query.
    std::vector<std::string> names{"contactId", "name", "parentId", "companyName", "openBalance",
                                   "openBalanceWithJobs", "depth", "daysOverdue", "hasInvoice"};
    if (auto extra = extraFieldName()) names.push_back(std::move(*extra));
    return names;
}

// An empty answer means no extra column. A subclass must override this together with
// extraFieldName, or names and columns no longer line up.
std::string ZKPCustomerReportObject::extraColumn(std::string_view) const { return {}; }

// Noon UTC of the day, as whole seconds, so that queries built at different hours of one day count
// the same overdue days. The number is written into the SQL text, so a query text kept past the
// day goes on using the old date.
std::string ZKPCustomerReportObject::todayText(base::Date now) {
    return base::format("%lld", static_cast<long long>(sameDayNoonUTC(now).timeIntervalSince1970()));
}

std::string ZKPCustomerReportObject::todayText() { return todayText(base::Clock::now()); }

// ?1 is the page size and ?2 the number of rows to skip: 50 and 100 read rowids 101 to 150. This
// pages evenly only while the table's rowids run without gaps.
std::string ZKPCustomerReportObject::queryStringForRowFromTable(std::string_view table) const {
    const std::string t(table);
    const std::string extra = extraColumn(table);
    // MIN takes the earliest due date among open invoices: one due 864000 seconds before today's
    // noon gives 864000 / 86400 = 10 days, and one due later gives a negative number. Without an
    // open invoice the result is null and the count test false. The left joins keep a contact id
    // whose customer is gone, with null customer columns. Grouping folds many invoices into one
    // row, and ordering by rowid keeps the table's order.
    return "SELECT " + t + ".contactId AS contactId, customer_table_v3.name, customer_table_v3.parentId, "
           "customer_table_v3.companyName, customer_table_v3.openBalance, customer_table_v3.openBalanceWithJobs, "
           "customer_table_v3.level, (" + todayText() + " - MIN(invoice_table_v3.dueDate)) / 86400 AS daysOverdue, "
           "COUNT(invoice_table_v3.dueDate) > 0" + (extra.empty() ? "" : ", " + extra) + " FROM " + t +
           " LEFT JOIN customer_table_v3 ON customer_table_v3.id = " + t + ".contactId"
           " LEFT JOIN invoice_table_v3 ON invoice_table_v3.customerId = " + t + ".contactId"
           " AND invoice_table_v3.balance > 0 AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1)"
           " WHERE " + t + ".rowid > (?2) AND " + t + ".rowid <= (?2 + ?1) GROUP BY " + t + ".contactId ORDER BY " +
           t + ".rowid";
}

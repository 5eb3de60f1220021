/*
 * Checks that the report lists unpaid invoices due before a given day, earliest first, with the
 * invoice and customer fields filled in. The same rows are rebuilt under several system time
 * zones, because "before today" depends on the local calendar day, and the suite runs for both
 * sets of tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "reports/ZKPActionableInvoicesReport.h"

namespace {

using Strings = std::vector<std::string>;

class ZKPActionableInvoicesReportTest : public reporttest::ClassicReportTest {};

TEST_P(ZKPActionableInvoicesReportTest, TheUnpaidInvoicesDueBeforeTheDayEarliestFirstWithTheirCustomers) {
    customer({"a", "Acme"});
    // There is no WHERE clause because the table holds just the one customer.
    run(v3() ? "UPDATE customer_table_v3 SET firstName='Ann', lastName='Able', companyName='Acme Ltd', "
               "openBalance='12.34', creditLimit='500'"
             : "UPDATE customer_table SET firstName='Ann', lastName='Able', companyName='Acme Ltd', "
               "openBalance='12.34', creditLimit='500'",
        {});
    // Besides UTC, these are the two ends of the range: Kiritimati is 14 hours ahead, and
    // Etc/GMT+12, despite its sign, 12 hours behind.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        // Clears the invoices of the previous zone so that the same ids can be inserted again.
        run(v3() ? "DELETE FROM invoice_table_v3" : "DELETE FROM invoice_table", {});
        // Due on the day itself is not yet before it, so this invoice stays out.
        invoice({"today", "a", day(-9), day(0), "10", "10"});
        invoice({"yesterday", "a", day(-9), day(-1), "20.50", "5.25"});
        // The deleted flag is NULL here, which must count as not deleted.
        invoice({"older", "a", day(-9), day(-4), "10", "10", std::nullopt});
        invoice({"paid", "a", day(-9), day(-4), "10", "0"});
        invoice({"deleted", "a", day(-9), day(-4), "10", "10", 1});
        // No customer row has this id, and the invoice is left out for that reason alone.
        invoice({"orphan", "nobody", day(-9), day(-4), "10", "10"});

        ZKPActionableInvoicesReport report(false);
        report.generateBeforeDueDate(today());
        ASSERT_EQ(idsOf(report.listOfActionableInvoices()), (Strings{"older", "yesterday"})) << zone;
        // The last entry is "yesterday", whose total and balance differ, so a mix-up of the two
        // would show.
        const auto& invoice = *report.listOfActionableInvoices().back();
        EXPECT_EQ(invoice.invoiceNumber(), "Nyesterday");
        EXPECT_EQ(invoice.internalId(), "yesterday");
        EXPECT_EQ(invoice.txnDate(), day(-9));
        EXPECT_EQ(invoice.dueDate(), day(-1));
        EXPECT_EQ(invoice.totalAmount(), dec("20.50"));
        EXPECT_EQ(invoice.balance(), dec("5.25"));
        EXPECT_FALSE(invoice.isDeleted());
        EXPECT_EQ(invoice.lastUpdateTime(), base::Date(reporttest::kNow - 86400 * 40));
        const auto& customer = *invoice.customer();
        EXPECT_EQ(customer.externalId(), "a");
        EXPECT_EQ(customer.name(), "Acme");
        EXPECT_EQ(customer.firstName(), "Ann");
        EXPECT_EQ(customer.lastName(), "Able");
        EXPECT_EQ(customer.companyName(), "Acme Ltd");
        EXPECT_EQ(customer.openBalance(), dec("12.34"));
        EXPECT_EQ(customer.creditLimit(), dec("500"));
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPActionableInvoicesReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace

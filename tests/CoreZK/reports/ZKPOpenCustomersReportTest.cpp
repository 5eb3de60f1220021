#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPOpenCustomersReport.h"
#include "reports/ZKPOverdueCustomersReport.h"

namespace {

using Strings = std::vector<std::string>;
using Days = ZKPOpenCustomersReport::Days;

class ZKPOpenCustomersReportTest : public reporttest::ClassicReportTest {};

// Open and overdue customers split the unpaid invoices at today's day, in every zone.
TEST_P(ZKPOpenCustomersReportTest, DueTodayIsOpenWithZeroDaysAndDueYesterdayOverdueByOne) {
    customer({"today", "Today"});
    customer({"later", "Later"});
    customer({"yesterday", "Yesterday"});
    customer({"old", "Old"});
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        run(v3() ? "DELETE FROM invoice_table_v3" : "DELETE FROM invoice_table", {});
        invoice({"1", "today", day(-9), day(0), "5", "5"});
        invoice({"2", "later", day(-9), day(6), "5", "5"});
        invoice({"3", "later", day(-9), day(2), "5", "5"});
        invoice({"4", "yesterday", day(-9), day(-1), "5", "5"});
        invoice({"5", "old", day(-20), day(-12), "5", "5"});
        invoice({"6", "old", day(-20), day(4), "5", "0"});     // paid: neither
        invoice({"7", "old", day(-20), day(5), "5", "5", 1});  // deleted

        ZKPOpenCustomersReport open(false);
        open.generate();
        EXPECT_EQ(idsOf(open.allOpenCustomers()), (Strings{"today", "later"})) << zone;
        EXPECT_EQ(open.daysDueInDict(), (Days{{"today", 0}, {"later", 2}})) << zone;

        ZKPOverdueCustomersReport overdue(false);
        overdue.generate();
        EXPECT_EQ(idsOf(overdue.allOverdueCustomers()), (Strings{"old", "yesterday"})) << zone;
        EXPECT_EQ(overdue.daysOverdueDict(), (Days{{"yesterday", 1}, {"old", 12}})) << zone;
        EXPECT_EQ(overdue.numberOfDaysOverdue(open.allOpenCustomers().front()), 0);
        EXPECT_TRUE(overdue.hasCustomer(overdue.allOverdueCustomers().back()));
        EXPECT_FALSE(open.hasCustomer(overdue.allOverdueCustomers().back()));
        EXPECT_EQ(open.numberOfDaysDueIn(nullptr), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPOpenCustomersReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace

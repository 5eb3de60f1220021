#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPPaidCustomersReport.h"

namespace {

using Strings = std::vector<std::string>;

class ZKPPaidCustomersReportTest : public reporttest::ClassicReportTest {};

// The V3 invoices whatever the flag says; the customer objects come from the provider of the mode.
TEST_P(ZKPPaidCustomersReportTest, CustomersWithPaidInvoicesMostRecentlyPaidFirst) {
    for (bool tables : {true, false}) {
        customer({"a", "A"}, tables);
        customer({"b", "B"}, tables);
    }
    const double t = reporttest::kNow - 1000;
    invoice({"1", "a", day(-9), day(1), "5", "0", 0, nullptr, t - 50}, true);
    invoice({"2", "a", day(-9), day(1), "5", "0", 0, nullptr, t - 500}, true);
    invoice({"3", "b", day(-9), day(1), "5", "0", 0, nullptr, t}, true);
    invoice({"4", "a", day(-9), day(1), "5", "2", 0, nullptr, t + 10}, true);   // unpaid
    invoice({"5", "missing", day(-9), day(1), "5", "0", 0, nullptr, t}, true);  // no such customer
    ZKPPaidCustomersReport report(false);
    report.generate();
    EXPECT_EQ(idsOf(report.allPaidCustomers()), (Strings{"b", "a"}));
    EXPECT_EQ(report.paidDateDict().size(), 2u);
    EXPECT_EQ(report.paidDate(report.allPaidCustomers().back()), base::Date(t - 50));
    EXPECT_EQ(report.paidDate(nullptr), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPPaidCustomersReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace

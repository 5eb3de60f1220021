/*
 * Tests the row count per entity type, which reads the V3 tables for both values of the suite's
 * parameter.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "reports/ZKPTrackingEntityCountReport.h"

namespace {

class ZKPTrackingEntityCountReportTest : public reporttest::ClassicReportTest {};

// The V3 tables whatever the flag says.
TEST_P(ZKPTrackingEntityCountReportTest, CountsTheRowsNotDeletedOfEachNamedType) {
    customer({"c", "C"}, true);
    customer({"d", "D", nullptr, 1, reporttest::kNow, 1}, true);
    invoice({"1", "c", day(-1), day(1), "1", "1", 0}, true);
    // A row is left out only when its deleted value is 1. Values 0, NULL and 2 count, which gives
    // 3 invoices.
    invoice({"2", "c", day(-1), day(1), "1", "1", std::nullopt}, true);
    invoice({"3", "c", day(-1), day(1), "1", "1", 1}, true);
    invoice({"4", "c", day(-1), day(1), "1", "1", 2}, true);
    // This row is in the older table, so the customer count stays at 1.
    customer({"older", "Older"}, false);
    run("INSERT INTO purchase_table_v3 (id, deleted) VALUES ('p1', 0), ('p2', 1)", {});
    struct Case {
        const char* type;
        // A known type without rows gives 0, while a name that does not match exactly, such as
        // invoice in lower case, gives no value.
        std::optional<std::int32_t> count;
    } cases[] = {{"Invoice", 3},    {"Customer", 1},           {"Estimate", 0},
                 {"Expense", 1},    {"invoice", std::nullopt}, {"Bill", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ZKPTrackingEntityCountReport::getTotalNumberofEntities(c.type), c.count) << c.type;
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPTrackingEntityCountReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace

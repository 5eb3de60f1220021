/*
 * Exercises the accessor that stores accounting reports and reads them back as a tree, against the
 * test database of the shared fixture. A test builds an answer as JSON text, wraps it with the
 * request that asked for it, and hands both to updateOneEntity; the checks then go through
 * fetchFinancialReportDataFromDB or straight to the table. The kind number in the request, not the
 * name inside the answer, decides which row is written, so the two can be varied independently.
 */
#include "data_provider/data_accessor/ZKPFinancialReportDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPFinancialReport.h"
#include "model/accounting/ZKPFinancialReportRequest.h"

namespace {

using accessortest::json;

// An answer of the report named `name`, with `columns` entries in its column list.
std::string answer(const std::string& name, int columns) {
    // Titles run T0, T1 and so on, so a test can tell which columns survived. The comma goes
    // before each entry except the first, which leaves valid JSON for a count of zero as well.
    std::string list;
    for (int i = 0; i < columns; ++i) {
        list += std::string(i ? "," : "") + R"({"ColTitle":"T)" + std::to_string(i) +
                R"(","ColType":"Money","MetaData":[{"Name":"StartDate","Value":"2024-01-01"},{"Name":"EndDate","Value":"2024-01-31"}]})";
    }
    // Two top-level sections are built: "Income" with a group, one account row and a summary, and
    // a second one with a summary but no group.
    return R"({"Header":{"ReportName":")" + name +
           R"(","ReportBasis":"Accrual","StartPeriod":"2024-01-01","EndPeriod":"2024-03-31","Time":"2024-04-01T08:00:00Z"},)"
           R"("Columns":{"Column":[)" + list + R"(]},"Rows":{"Row":[)"
           R"({"type":"Section","group":"Income","Header":{"ColData":[{"value":"Income"}]},"Rows":{"Row":[)"
           R"({"type":"Data","ColData":[{"id":"4","value":"Sales"},{"value":"100.00"}]}]},)"
           R"("Summary":{"ColData":[{"value":"Total Income"},{"value":"100.00"}]}},)"
           R"({"type":"Section","Summary":{"ColData":[{"value":"No group"}]}}]}})";
}

class FinancialReportDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<ZKPFinancialReportDA>();
        ASSERT_TRUE(da);
    }
    // Packs the answer and its request the way updateOneEntity expects them: two entries side by
    // side in one dictionary, the request nested in a context of its own. The kind is passed
    // through unchecked, so a test can send one that is out of range.
    base::Value stored(std::int64_t kind, const std::string& text) {
        auto request = std::make_shared<ZKPFinancialReportRequest>();
        request->setReportName(kind);
        base::Dictionary context;
        context.set(std::string(V3RequestContext_FinancialReportRequest), base::Value(request));
        base::Dictionary d;
        d.set(std::string(ZKP_V3_RESPONSE_JSON), json(text));
        d.set(std::string(ZKP_V3_REQUEST_CONTEXT), base::Value(std::move(context)));
        return base::Value(std::move(d));
    }
    std::shared_ptr<ZKPFinancialReportDA> da;
};

}  // namespace

// The kind is the row key: the second write for kind 1 carries another report name and still
// overwrites the first row, while kind 2 gets its own.
TEST_F(FinancialReportDATest, ASecondAnswerOfOneKindReplacesTheFirst) {
    ASSERT_TRUE(da->updateOneEntity(stored(1, answer("ProfitAndLoss", 2))));
    ASSERT_TRUE(da->updateOneEntity(stored(1, answer("ProfitAndLossAgain", 2))));
    ASSERT_TRUE(da->updateOneEntity(stored(2, answer("BalanceSheet", 2))));
    EXPECT_EQ(rows("SELECT reportId, reportName, accountingMethod FROM financial_report_table_v3 ORDER BY reportId"),
              (std::vector<std::string>{"1|ProfitAndLossAgain|Accrual", "2|BalanceSheet|Accrual"}));
    auto report = da->fetchFinancialReportDataFromDB(1);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reportId(), 1);
    EXPECT_EQ(report->name(), "ProfitAndLossAgain");
    EXPECT_EQ(report->startDateInclusive(), base::Date(1704110400));  // 2024-01-01 12:00 UTC
    // 2024-04-01 08:00 UTC, the header's Time; unlike the start day, a moment keeps its hour
    // instead of being set to noon.
    EXPECT_EQ(report->creationTime(), base::Date(1711958400));
}

// The first column holds the row labels and is dropped from the list. Three columns T0 to T2
// therefore give two entries starting at T1, and a single column leaves no list at all rather than
// an empty one.
TEST_F(FinancialReportDATest, TheTreeHasTheValueColumnsAndTheGroupedTopLevelRows) {
    struct Case {
        int columns;
        bool columnListSet;
        std::size_t count;
    } cases[] = {{1, false, 0}, {3, true, 2}};
    for (const auto& c : cases) {
        // Both cases write kind 3, so the second pass also shows that a stored report is replaced
        // along with its columns.
        ASSERT_TRUE(da->updateOneEntity(stored(3, answer("AccountList", c.columns))));
        auto report = da->fetchFinancialReportDataFromDB(3);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->columnList().has_value(), c.columnListSet) << c.columns;
        if (report->columnList()) {
            EXPECT_EQ(report->columnList()->size(), c.count);
            EXPECT_EQ(report->columnList()->front()->title(), "T1");
            EXPECT_EQ(report->columnList()->front()->endDate(), base::Date(1706702400));
        }
        // The top-level row without "group" is absent.
        ASSERT_EQ(report->hierarchyReportList().size(), 1u);
        const auto& [group, row] = report->hierarchyReportList().front();
        EXPECT_EQ(group, "Income");
        EXPECT_EQ(row->summaryAccountLabel(), "Total Income");
        ASSERT_EQ(row->subRowList().size(), 1u);
        EXPECT_EQ(row->subRowList().front()->accountId(), "4");
    }
}

// The bounds are tried from just outside, 0 and 8. A refused write returns false and logs the
// report's name, and a fetch of such a kind gives nothing.
TEST_F(FinancialReportDATest, KindsOutsideOneToSevenAreNeitherStoredNorFetched) {
    for (std::int64_t kind : {0, 8}) {
        zktest::LogCapture log;
        EXPECT_FALSE(da->updateOneEntity(stored(kind, answer("Odd", 2))));
        EXPECT_NE(log.text().find("Unable to update DB due to report name or row Id not found: Odd"), std::string::npos)
            << log.text();
        EXPECT_FALSE(da->fetchFinancialReportDataFromDB(kind));
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM financial_report_table_v3").at(0), "0");
    // The row key is bound.
    auto& statements = trace();
    EXPECT_FALSE(da->fetchFinancialReportDataFromDB(5));
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_NE(statements[0].find("WHERE reportId=?"), std::string::npos) << statements[0];
    // Without a request context nothing is stored either.
    EXPECT_FALSE(da->updateOneEntity(json(R"({"ZKP_V3_RESPONSE_JSON":{"Header":{"ReportName":"X"}}})")));
    // An empty value counts as nothing to do and reports success, unlike an answer that lacks its
    // request.
    EXPECT_TRUE(da->updateOneEntity(base::Value()));
}

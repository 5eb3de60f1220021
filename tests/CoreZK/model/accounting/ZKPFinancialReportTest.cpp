/*
 * Feeds report JSON, assembled from small text builders, into a financial report and checks what
 * comes out. Filling stores the header facts, the columns without the label column, and the
 * top-level rows keyed by their group. From those rows the report builds a flat display list with
 * one section per group, in which nested sections become entries with a level and a total mark.
 * That list is kept after the first request, so later changes to the rows show up only once it has
 * been cleared. Other tests cover repeated groups, filling a stored report and text that is no
 * report.
 */
#include "model/accounting/ZKPFinancialReport.h"

#include <gtest/gtest.h>

#include <string>

#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

// Pastes the arguments into the JSON unescaped, so they must not contain quotes or backslashes. An
// empty id leaves the member out altogether instead of writing an empty one.
std::string cell(const std::string& value, const std::string& id = "") {
    return id.empty() ? R"({"value":")" + value + R"("})" : R"({"id":")" + id + R"(","value":")" + value + R"("})";
}

// The first cell carries the account name together with its id, and the second the amount. The
// report reads them back as accountName, accountId and the first entry of the data columns.
std::string dataRow(const std::string& id, const std::string& name, const std::string& amount) {
    return R"({"type":"Data","ColData":[)" + cell(name, id) + "," + cell(amount) + "]}";
}

// An empty group omits the member, which is how nested sections are made. The header has an empty
// second cell, so a section's own data columns come out as one empty string, while its total is in
// the summary.
std::string section(const std::string& group, const std::string& title, const std::string& rows,
                    const std::string& total) {
    std::string groupMember = group.empty() ? "" : R"("group":")" + group + R"(",)";
    return "{" + groupMember + R"("type":"Section","Header":{"ColData":[)" + cell(title) + "," + cell("") +
           R"(]},"Rows":{"Row":[)" + rows + R"(]},"Summary":{"ColData":[)" + cell("Total " + title) + "," +
           cell(total) + "]}}";
}

std::string column(const std::string& title, const std::string& start, const std::string& end) {
    return R"({"ColTitle":")" + title + R"(","ColType":"Money","MetaData":[{"Name":"StartDate","Value":")" + start +
           R"("},{"Name":"EndDate","Value":")" + end + R"("}]})";
}

// The time has an offset of seven hours behind UTC, so 10:15 here has to come back as 17:15 UTC.
std::string report(const std::string& columns, const std::string& rows) {
    return R"({"Header":{"Time":"2026-04-02T10:15:00-07:00","ReportName":"ProfitAndLoss","ReportBasis":"Accrual",)"
           R"("StartPeriod":"2026-01-01","EndPeriod":"2026-03-31"},"Columns":{"Column":[)" +
           columns + R"(]},"Rows":{"Row":[)" + rows + "]}}";
}

// The report leaves this column out of its column list, so column indexes count from the first
// column after it.
const std::string kLabelColumn = R"({"ColTitle":"","ColType":"Account"})";

// Income: two data rows, then a nested section with one data row.
const std::string kIncome =
    section("Income", "Income",
            dataRow("1", "Sales", "100.00") + "," + dataRow("2", "Services", "50.00") + "," +
                section("", "Other", dataRow("3", "Fees", "5.00"), "5.00"),
            "155.00");

// Uses EXPECT because the ASSERT macros return without a value and can't be used in a function
// that returns one. After a failed fill the test goes on with whatever the report holds.
std::shared_ptr<ZKPFinancialReport> filled(const std::string& json) {
    auto made = std::make_shared<ZKPFinancialReport>();
    EXPECT_TRUE(made->fillFromJSONData(json).has_value());
    return made;
}

// Writes each entry as name, colon and level, with a T after total rows and a dash where there is
// no name. "Other:1T" is thus the total row of the section Other at level 1. A total row shows the
// account name of its section, not the summary label.
std::string entries(TAVRMutableGroupedArray& list, std::uint64_t section) {
    std::string text;
    for (const base::Value& v : list.objectsInSectionAtIndex(section)) {
        auto entry = v.asObjectOf<ZKPFinancialReportGroupedRow>();
        text += (text.empty() ? "" : " ") + entry->data()->accountName().value_or("-") + ":" +
                std::to_string(entry->level()) + (entry->isTotalRow() ? "T" : "");
    }
    return text;
}

TEST(ZKPFinancialReportTest, TheJSONFillsTheHeaderColumnsAndRows) {
    // Three columns go in and two come out, since the label column is dropped. The last row has no
    // group and so gets no place in the hierarchy list, which ends up with Income alone.
    auto made = filled(report(kLabelColumn + "," + column("Jan", "2026-01-01", "2026-01-31") + "," +
                                  column("Total", "2026-01-01", "2026-03-31"),
                              kIncome + "," + dataRow("", "Ignored without a group", "1")));
    EXPECT_EQ(made->name(), "ProfitAndLoss");
    EXPECT_EQ(made->accountingMethod(), "Accrual");
    EXPECT_EQ(v3DataServicesDayString(*made->startDateInclusive()), "2026-01-01");
    EXPECT_EQ(v3DataServicesDayString(*made->endDateInclusive()), "2026-03-31");
    EXPECT_EQ(made->creationTime(), parseRFC3339DateTime("2026-04-02T17:15:00Z"));
    EXPECT_TRUE(made->jsonData()->starts_with(R"({"Header")"));

    ASSERT_TRUE(made->columnList().has_value());
    ASSERT_EQ(made->columnList()->size(), 2u);
    const auto& jan = *(*made->columnList())[0];
    EXPECT_EQ(jan.title(), "Jan");
    EXPECT_EQ(jan.type(), "Money");
    EXPECT_EQ(v3DataServicesDayString(*jan.startDate()), "2026-01-01");
    EXPECT_EQ(v3DataServicesDayString(*jan.endDate()), "2026-01-31");

    ASSERT_EQ(made->hierarchyReportList().size(), 1u);
    EXPECT_EQ(made->hierarchyReportList()[0].first, "Income");
    const auto& income = *made->hierarchyReportList()[0].second;
    EXPECT_EQ(income.type(), "Section");
    EXPECT_EQ(income.accountName(), "Income");
    EXPECT_EQ(income.dataColummnList(), std::vector<std::string>{""});
    EXPECT_EQ(income.summaryAccountLabel(), "Total Income");
    EXPECT_EQ(income.summaryColumnList(), std::vector<std::string>{"155.00"});
    ASSERT_EQ(income.subRowList().size(), 3u);
    const auto& sales = *income.subRowList()[0];
    EXPECT_EQ(sales.type(), "Data");
    EXPECT_EQ(sales.accountId(), "1");
    EXPECT_EQ(sales.accountName(), "Sales");
    EXPECT_EQ(sales.dataColummnList(), std::vector<std::string>{"100.00"});
    EXPECT_EQ(sales.summaryAccountLabel(), std::nullopt);
    // The nested section has no group either, yet it is kept: the group matters for top-level
    // rows, not for those below them.
    EXPECT_EQ(income.subRowList()[2]->subRowList().size(), 1u);

    // An empty cell list leaves the data columns and the name unset, which differs from the header
    // case above, where one empty cell gives a list with one empty string.
    auto empty = filled(R"({"Rows":{"Row":[{"group":"G","type":"Data","ColData":[]}]}})");
    EXPECT_EQ(empty->hierarchyReportList()[0].second->dataColummnList(), std::nullopt);
    EXPECT_EQ(empty->hierarchyReportList()[0].second->accountName(), std::nullopt);
}

TEST(ZKPFinancialReportTest, TotalColumnIndexIsTheLastColumnOrNotFound) {
    // The largest signed 64-bit number stands for "not found". Zero could not, because it is the
    // valid index of a report with a single column after the label.
    EXPECT_EQ(ZKPFinancialReport().totalColumnIndex(), 9223372036854775807u);
    EXPECT_EQ(filled(report("", ""))->totalColumnIndex(), 9223372036854775807u);
    // With nothing but the label column the list stays unset instead of becoming empty, so callers
    // must test it before they dereference it.
    auto labelOnly = filled(report(kLabelColumn, ""));
    EXPECT_FALSE(labelOnly->columnList().has_value());
    EXPECT_EQ(labelOnly->totalColumnIndex(), 9223372036854775807u);
    std::string four = kLabelColumn;
    for (const char* title : {"Jan", "Feb", "Mar", "Total"}) four += "," + column(title, "2026-01-01", "2026-01-31");
    // Five columns are in the JSON; without the label the remaining four have the indexes 0 to 3,
    // and Total is the last.
    EXPECT_EQ(filled(report(four, ""))->totalColumnIndex(), 3u);
}

TEST(ZKPFinancialReportTest, TheDisplayListHasOneSectionPerGroupInTheOrderOfTheJSON) {
    auto made = filled(report(kLabelColumn, section("Expenses", "Expenses", dataRow("7", "Rent", "40.00"), "40.00") +
                                                "," + kIncome + "," + dataRow("", "Net", "115.00") + "," +
                                                R"({"group":"NetIncome","type":"Data","ColData":[)" + cell("Net") +
                                                "]}"));
    auto list = made->groupedReportListForDisplay();
    // A top-level data row gives nothing, so its group has no section.
    ASSERT_EQ(list->countAllSections(), 2u);
    EXPECT_EQ(list->sectionAtIndex(0), base::Value("Expenses"));
    EXPECT_EQ(list->sectionAtIndex(1), base::Value("Income"));
    // A top-level section adds no heading entry, because its group already names the list section.
    // Its rows start at level 1 and its own total closes the section at level 0.
    EXPECT_EQ(entries(*list, 0), "Rent:1 Expenses:0T");
    // The two data rows, the nested heading, its data row, its total, the top-level total.
    EXPECT_EQ(entries(*list, 1), "Sales:1 Services:1 Other:1 Fees:2 Other:1T Income:0T");
}

TEST(ZKPFinancialReportTest, ALaterRowOfAGroupTakesTheEarlierOnesPlace) {
    // Rows are keyed by group. The third row replaces the value stored for Income but keeps that
    // key's first position, so three rows give two entries, with Income still before COGS.
    auto made = filled(report(kLabelColumn, section("Income", "First", "", "0") + "," +
                                                section("COGS", "Cost", "", "0") + "," +
                                                section("Income", "Second", "", "0")));
    ASSERT_EQ(made->hierarchyReportList().size(), 2u);
    EXPECT_EQ(made->hierarchyReportList()[0].first, "Income");
    EXPECT_EQ(made->hierarchyReportList()[0].second->accountName(), "Second");
    EXPECT_EQ(made->hierarchyReportList()[1].first, "COGS");
}

TEST(ZKPFinancialReportTest, TheDisplayListIsKeptUntilItIsSetToNone) {
    auto made = filled(report(kLabelColumn, kIncome));
    auto first = made->groupedReportListForDisplay();
    EXPECT_EQ(made->groupedReportListForDisplay(), first);
    auto income = made->hierarchyReportList()[0].second;
    // Emptying the rows does not touch the list that was already built, so the count stays at 6.
    // Setting the list to null makes the next call build it from the current rows, which leaves
    // just the total. Code that changes rows has to clear the list in the same way.
    income->setSubRowList({});
    EXPECT_EQ(made->groupedReportListForDisplay()->countAllObjects(), 6u);
    made->setGroupedReportListForDisplay(nullptr);
    EXPECT_EQ(entries(*made->groupedReportListForDisplay(), 0), "Income:0T");
    EXPECT_EQ(entries(*made->buildGroupedReoportListForDetailReport(), 0), "Income:0T");
}

TEST(ZKPFinancialReportTest, ColumnsAndRowsFillAStoredReportKeepingItsHeaderFacts) {
    ZKPFinancialReport stored;
    stored.setReportId(2);
    stored.setName("Stored name");
    // This JSON has a name and a time in its header as well. The stored name survives and the
    // creation time stays unset, which shows that this path reads columns and rows without the
    // header.
    const auto json = parseJSONString(report(kLabelColumn + "," + column("Total", "2026-01-01", "2026-03-31"), kIncome));
    ASSERT_TRUE(json && json->asDictionary());
    stored.fillColumnsAndRowsFromJSON(*json->asDictionary());
    EXPECT_EQ(stored.name(), "Stored name");
    EXPECT_EQ(stored.creationTime(), std::nullopt);
    EXPECT_EQ(stored.totalColumnIndex(), 0u);
    EXPECT_EQ(entries(*stored.groupedReportListForDisplay(), 0), "Sales:1 Services:1 Other:1 Fees:2 Other:1T Income:0T");
}

TEST(ZKPFinancialReportTest, TextThatIsNoReportObjectIsAnError) {
    ZKPFinancialReport made;
    EXPECT_FALSE(made.fillFromJSONData("not json").has_value());
    // This is valid JSON, but its top level is an array and not an object. After both failures the
    // report still has no stored JSON text.
    EXPECT_FALSE(made.fillFromJSONData("[1,2]").has_value());
    EXPECT_EQ(made.jsonData(), std::nullopt);
}

}  // namespace

/*
 * Builds financial report requests from a report kind, a date macro and, for the custom macro, a
 * start and end day, and compares the resulting URL with the expected text. The URL combines the
 * server address and realm set by the fixture with a report name, a date part and a column
 * grouping. Grouping depends on the kind, the macro, the length of a custom period and a flag that
 * turns it off. The tests check the full URL first and then the methods behind its parts,
 * including inputs that give no text at all.
 */
#include "model/accounting/ZKPFinancialReportRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "Stalwick/app/AppContextTestSupport.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

using Request = ZKPFinancialReportRequest;

// The company 4620 of the online edition on "https://svc.example/".
class ZKPFinancialReportRequestTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the server URL and realm are added on top of it. Both
        // end up in the URLs: the address, the "zkw" path part and the company id 4620 are the
        // pieces of kReports.
        AppContextTest::SetUp();
        ZKPAppConfig::sharedInstance()->setServerUrl("https://svc.example/");
        context()->setCurrentRealm(apptest::makeRealm("4620", "Online", "zkw"));
    }
};

constexpr const char* kReports = "https://svc.example/zkp/zkw/v3/company/4620/reports/";

// Dereferences the parsed result directly, so the text must be a day that the parser accepts.
base::Date day(std::string_view text) { return *parseV3DataServicesTxnDate(text); }

// Leaves both dates unset. A test that passes the custom macro has to set start and end itself,
// otherwise the request has no period to write.
Request request(std::int64_t kind, std::int64_t macro, bool ignoreGrouping = false) {
    Request r;
    r.setReportName(kind);
    r.setDateMacro(macro);
    r.setIgnoreGroupingPeriod(ignoreGrouping);
    return r;
}

TEST_F(ZKPFinancialReportRequestTest, TheURLNamesTheReportAndItsParameters) {
    // Kind 3 ignores the macro and writes an account filter. For kind 1, macros 0 and 1 group by
    // Week but macro 8 by Month. The flag removes the grouping parameter, as for kind 2 with macro
    // 7. Macro 12 has no text, so the date part is empty, while the grouping parameter still
    // brings its own ampersand.
    const struct {
        std::int64_t kind;
        std::int64_t macro;
        bool ignoreGrouping;
        const char* query;
    } cases[] = {
        {3, 0, false, "AccountList?account_type=Bank,CreditCard"},
        {1, 0, false, "ProfitAndLoss?date_macro=thismonthtodate&summarize_column_by=Week"},
        {1, 1, false, "ProfitAndLoss?date_macro=lastmonth&summarize_column_by=Week"},
        {1, 8, false, "ProfitAndLoss?date_macro=Today&summarize_column_by=Month"},
        {2, 7, true, "BalanceSheet?date_macro=lastyear"},
        {2, 4, false, "BalanceSheet?date_macro=thisfiscalyeartodate&summarize_column_by=Month"},
        {5, 3, false, "ProfitAndLoss?date_macro=lastquarter&summarize_column_by=Days"},
        {4, 6, false, "ProfitAndLoss?date_macro=thisyeartodate&summarize_column_by=Days"},
        {6, 0, false, "ProfitAndLoss?date_macro=thismonthtodate&summarize_column_by=Month"},
        {7, 1, true, "ProfitAndLoss?date_macro=lastmonth"},
        {1, 12, false, "ProfitAndLoss?&summarize_column_by=Month"},
    };
    for (const auto& c : cases) {
        Request r = request(c.kind, c.macro, c.ignoreGrouping);
        EXPECT_EQ(r.generateReportRequestUrl(), std::string(kReports) + c.query) << c.kind << " " << c.macro;
    }
    // Kinds 4 and 5 by days and 6 and 7 by month, whatever the macro.
    for (std::int64_t macro = 0; macro <= 10; ++macro) {
        // Six years as a custom period would group by Year for kind 1, as the length table further
        // down shows. Getting Days for every macro value therefore proves that kind 5 decides
        // before macro and length are looked at.
        Request daily = request(5, macro);
        daily.setStartDate(day("2020-01-01"));
        daily.setEndDate(day("2026-01-01"));
        EXPECT_EQ(daily.summarizeColumnByParamForReport(5), "&summarize_column_by=Days") << macro;
        EXPECT_EQ(daily.groupingPeriod(), Request::kGroupingDays);
        EXPECT_EQ(request(6, macro).groupingPeriodByDateMacro(6), Request::kGroupingMonth) << macro;
    }
}

TEST_F(ZKPFinancialReportRequestTest, TheExplicitPeriodIsWrittenAsCalendarDays) {
    // This zone is 14 hours ahead of UTC, and Etc/GMT+12 below is 12 hours behind it, because the
    // sign in such names is reversed. A day formatted in the system zone could slip to a
    // neighbouring date in one of them; the same text in both shows that it doesn't.
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Pacific/Kiritimati"));
    Request r = request(1, Request::kDateMacroCustom);
    r.setStartDate(day("2026-03-01"));
    r.setEndDate(day("2026-03-10"));
    EXPECT_EQ(r.generateReportRequestUrl(),
              std::string(kReports) + "ProfitAndLoss?start_date=2026-03-01&end_date=2026-03-10&summarize_column_by=Days");
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Etc/GMT+12"));
    EXPECT_EQ(r.dateParamForReport(2), "start_date=2026-03-01&end_date=2026-03-10");
    // Removes the zone override, which would otherwise stay in force for tests that run later in
    // the same process.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);

    // A custom period needs both ends. With the end missing the date part is empty and, as there
    // is no length to measure, the grouping becomes Month.
    r.setEndDate(std::nullopt);
    EXPECT_EQ(r.dateParamForReport(1), "");
    EXPECT_EQ(r.generateReportRequestUrl(), std::string(kReports) + "ProfitAndLoss?&summarize_column_by=Month");
    EXPECT_EQ(r.dateParamForReport(3), "");
}

TEST_F(ZKPFinancialReportRequestTest, CustomPeriodsGroupByTheirLength) {
    // The pairs sit around the limits: 13 days still give Days and 21 give Week, one month and ten
    // days is still Week, and three months is Month. Exactly 24 months stays at Month, while 25
    // months moves to Year. An end before the start gives Days.
    const struct {
        const char* start;
        const char* end;
        const char* grouping;
    } cases[] = {
        {"2026-03-01", "2026-03-11", "Days"},  {"2026-03-01", "2026-03-14", "Days"},
        {"2026-03-01", "2026-03-22", "Week"},  {"2026-02-01", "2026-03-01", "Week"},
        {"2026-01-31", "2026-02-28", "Week"},  {"2026-03-01", "2026-04-11", "Week"},
        {"2026-03-01", "2026-06-01", "Month"}, {"2026-03-01", "2027-03-01", "Month"},
        {"2024-03-01", "2026-03-01", "Month"}, {"2024-03-01", "2026-04-01", "Year"},
        {"2020-01-01", "2026-01-01", "Year"},  {"2026-03-10", "2026-03-01", "Days"},
    };
    for (const auto& c : cases) {
        Request r = request(1, Request::kDateMacroCustom);
        r.setStartDate(day(c.start));
        r.setEndDate(day(c.end));
        EXPECT_EQ(r.summarizeColumnByParamForReport(1), std::string("&summarize_column_by=") + c.grouping)
            << c.start << " " << c.end;
    }
}

TEST_F(ZKPFinancialReportRequestTest, AChangeOfSummerTimeTakesNothingOffTheCustomPeriod) {
    // Clocks change in all three zones between early October and 1 November 2026, back in Berlin
    // and New York and forward in Sydney. The first pair is exactly 25 months. If the lost or
    // gained hour cut that to 24 full months, the grouping would drop from Year to Month.
    const struct {
        const char* start;
        const char* end;
        std::int64_t grouping;
    } cases[] = {{"2024-10-01", "2026-11-01", Request::kGroupingYear}, {"2026-10-01", "2026-11-01", Request::kGroupingWeek}};
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        for (const auto& c : cases) {
            Request r = request(1, Request::kDateMacroCustom);
            // The zone goes in through the request's own calendar, so the system zone stays as it
            // is.
            r.setCalendar(base::Calendar(*base::TimeZone::withIdentifier(zone), base::Locale("en_US")));
            r.setStartDate(day(c.start));
            r.setEndDate(day(c.end));
            EXPECT_EQ(r.groupingPeriodByDateMacro(1), c.grouping) << zone << " " << c.start;
        }
    }
}

TEST_F(ZKPFinancialReportRequestTest, TextsOfTheEnumerations) {
    EXPECT_EQ(Request::stringFromReportName(4), "ProfitAndLoss");
    EXPECT_EQ(Request::stringFromReportName(3), "AccountList");
    EXPECT_EQ(Request::stringFromReportName(8), std::nullopt);
    EXPECT_EQ(Request::stringFromReportName(0), std::nullopt);
    EXPECT_EQ(Request::stringFromDateMacro(9), "Custom");
    EXPECT_EQ(Request::stringFromDateMacro(10), std::nullopt);
    EXPECT_EQ(Request::stringFromDateMacro(-1), std::nullopt);
    EXPECT_EQ(Request::stringFromGroupingPeriod(3), "Quarter");
    EXPECT_EQ(Request::stringFromGroupingPeriod(4), "Year");
    EXPECT_EQ(Request::stringFromGroupingPeriod(5), std::nullopt);
    EXPECT_EQ(request(1, 0).additionalFilterParamsForReport(1), "");
    // The flag takes precedence over the kind: kind 5 otherwise groups by Days, but here the
    // result is none and the query parameter is empty.
    EXPECT_EQ(request(1, 0, true).groupingPeriodByDateMacro(5), Request::kGroupingNone);
    EXPECT_EQ(request(1, 0, true).summarizeColumnByParamForReport(1), "");
}

TEST_F(ZKPFinancialReportRequestTest, NoURLWithoutACompanyOrAReportName) {
    EXPECT_EQ(request(8, 0).generateReportRequestUrl(), std::nullopt);
    // The company id must remain a single path segment. Its slashes, question mark and equals sign
    // are percent-encoded while the dots stay; a raw question mark would start the query too
    // early.
    context()->setCurrentRealm(apptest::makeRealm("46/../20?x=", "Online", "zkw"));
    EXPECT_EQ(request(3, 0).generateReportRequestUrl(),
              "https://svc.example/zkp/zkw/v3/company/46%2F..%2F20%3Fx%3D/reports/AccountList?account_type=Bank,"
              "CreditCard");
    context()->setCurrentRealm(nullptr);
    EXPECT_EQ(request(1, 0).generateReportRequestUrl(), std::nullopt);
}

}  // namespace

/*
 * Builds the URL that asks the service for a report of the current company.
 * generateReportRequestUrl resolves the report name and the realm, then joins the query from the
 * filter, period and column grouping helpers. The grouping is chosen from the report kind, the
 * date macro or the length of a custom period, and is stored in groupingPeriod_ as the URL is
 * made, so generating a URL changes the request.
 */
#include "model/accounting/ZKPFinancialReportRequest.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPV3ReportConstants.h"
#include "oauth/OAuthRealmInfo.h"

const base::Class& ZKPFinancialReportRequest::runtimeClass =
    base::ClassBuilder<ZKPFinancialReportRequest>::lazy(
        "ZKPFinancialReportRequest", [](base::ClassBuilder<ZKPFinancialReportRequest>& c) {
            // The calendar is not among the registered properties; calendar() makes it on demand.
            c.property("reportName", &ZKPFinancialReportRequest::reportName_)
                .property("dateMacro", &ZKPFinancialReportRequest::dateMacro_)
                .property("startDate", &ZKPFinancialReportRequest::startDate_)
                .property("endDate", &ZKPFinancialReportRequest::endDate_)
                .property("accountingMethod", &ZKPFinancialReportRequest::accountingMethod_)
                .property("groupingPeriod", &ZKPFinancialReportRequest::groupingPeriod_)
                .property("ignoreGroupingPeriod", &ZKPFinancialReportRequest::ignoreGroupingPeriod_);
        });

namespace {

constexpr std::string_view kAccountListFilter = "account_type=Bank,CreditCard";

// Kind 3 and numbers outside 1 to 7 take no period.
bool takesPeriod(std::int64_t kind) { return kind == 1 || kind == 2 || (kind >= 4 && kind <= 7); }

// Whole years, months, weeks and days from one moment to another, each unit taken as far as it goes
// before the next.
struct CalendarDifference {
    std::int64_t years = 0;
    std::int64_t months = 0;
    std::int64_t weeks = 0;
    std::int64_t days = 0;
};

// The most whole months that can be added to `from` without passing `to` (0 when `to` is not later).
std::int64_t wholeMonths(const base::Calendar& calendar, base::Date from, base::Date to, std::int64_t step) {
    // Each try adds to `from` itself, not to the previous result, so an adjustment for a short
    // month cannot carry over. From 15 January to 10 April with step 1, 15 February and 15 March
    // fit and 15 April does not, giving 2. A step of 12 counts years.
    std::int64_t count = 0;
    while (calendar.dateByAddingMonths(from, (count + 1) * step) <= to) ++count;
    return count;
}

CalendarDifference difference(const base::Calendar& calendar, base::Date from, base::Date to) {
    CalendarDifference d;
    // A reversed or empty period gives all zeros, so the day count below is not negative.
    if (!(to > from)) return d;
    d.years = wholeMonths(calendar, from, to, 12);
    const base::Date afterYears = calendar.dateByAddingMonths(from, d.years * 12);
    d.months = wholeMonths(calendar, afterYears, to, 1);
    // Only the days left after the whole years and months are split into weeks. From 15 January
    // 2023 to 20 March 2024 this gives 1 year, 2 months, 0 weeks and 5 days.
    const std::int64_t days = calendar.daysBetween(calendar.dateByAddingMonths(afterYears, d.months), to);
    d.weeks = days / 7;
    d.days = days % 7;
    return d;
}

}  // namespace

const base::Calendar& ZKPFinancialReportRequest::calendar() const {
    // Taken once and kept, so a later change of the current calendar does not reach this request
    // through here.
    if (!calendar_) calendar_.emplace(base::Calendar::currentCalendar());
    return *calendar_;
}

ZKPFinancialReportRequest::OptionalString ZKPFinancialReportRequest::stringFromReportName(std::int64_t kind) {
    switch (kind) {
        case kReportProfitAndLoss:
        // Kinds 4 to 7 ask for the same report as profit and loss; they differ in the column
        // grouping that groupingPeriodByDateMacro picks.
        case 4:
        case 5:
        case 6:
        case 7: return std::string(ZKP_V3_REPORT_NAME_PROFIT_AND_LOSS);
        case kReportBalanceSheet: return std::string(ZKP_V3_REPORT_NAME_BALANCE_SHEET);
        case kReportAccountList: return std::string(ZKP_V3_REPORT_NAME_ACCOUNT_LIST_DETAIL);
        default: return std::nullopt;
    }
}

ZKPFinancialReportRequest::OptionalString ZKPFinancialReportRequest::stringFromDateMacro(std::int64_t macro) {
    // The macro's number is the position in this table, so the order has to match the macro
    // constants.
    static constexpr std::string_view kTexts[] = {
        ZKP_V3_REPORT_DATE_MACRO_THIS_MONTH_TO_DATE,       ZKP_V3_REPORT_DATE_MACRO_LAST_MONTH,
        ZKP_V3_REPORT_DATE_MACRO_THIS_QUARTER_TO_DATE,     ZKP_V3_REPORT_DATE_MACRO_LAST_QUARTER,
        ZKP_V3_REPORT_DATE_MACRO_THIS_FISCAL_YEAR_TO_DATE, ZKP_V3_REPORT_DATE_MACRO_LAST_FISCAL_YEAR,
        ZKP_V3_REPORT_DATE_MACRO_THIS_YEAR_TO_DATE,        ZKP_V3_REPORT_DATE_MACRO_LAST_YEAR,
        ZKP_V3_REPORT_DATE_MACRO_TODAY,                    ZKP_V3_REPORT_DATE_MACRO_CUSTOM,
    };
    if (macro < 0 || macro >= static_cast<std::int64_t>(std::size(kTexts))) return std::nullopt;
    return std::string(kTexts[macro]);
}

ZKPFinancialReportRequest::OptionalString ZKPFinancialReportRequest::stringFromGroupingPeriod(std::int64_t period) {
    static constexpr std::string_view kTexts[] = {
        ZKP_V3_REPORT_GROUPING_PERIOD_DAYS,    ZKP_V3_REPORT_GROUPING_PERIOD_WEEK, ZKP_V3_REPORT_GROUPING_PERIOD_MONTH,
        ZKP_V3_REPORT_GROUPING_PERIOD_QUARTER, ZKP_V3_REPORT_GROUPING_PERIOD_YEAR,
    };
    // Outside 0 to 4 there is no text, and summarizeColumnByParamForReport then leaves its
    // parameter out.
    if (period < 0 || period >= static_cast<std::int64_t>(std::size(kTexts))) return std::nullopt;
    return std::string(kTexts[period]);
}

std::int64_t ZKPFinancialReportRequest::groupingPeriodByDateMacro(std::int64_t kind) const {
    // The order of the checks is the precedence: the ignore flag, then the report kind, then the
    // macro, and the dates only for a complete custom period.
    if (ignoreGroupingPeriod_) return kGroupingNone;
    if (kind == 4 || kind == 5) return kGroupingDays;
    if (kind == 6 || kind == 7) return kGroupingMonth;
    if (dateMacro_ == kDateMacroThisMonthToDate || dateMacro_ == kDateMacroLastMonth) return kGroupingWeek;
    if (dateMacro_ != kDateMacroCustom || !startDate_ || !endDate_) return kGroupingMonth;
    // The period's ends are held days: they are counted in the request's calendar on their UTC days, so
    // that a change of daylight saving time between them takes no hour off a whole month.
    base::Calendar days = calendar();
    // `days` is a copy, so the kept calendar retains its own time zone.
    days.setTimeZone(sharedUTCTimeZone());
    const CalendarDifference d = difference(days, *startDate_, *endDate_);
    // Exactly two years, even with some days more, still groups by month; two years and one month
    // groups by year.
    if (d.years > 2 || (d.years == 2 && d.months >= 1)) return kGroupingYear;
    if (d.years >= 1 || d.months > 1) return kGroupingMonth;
    // One month and 20 days groups by week, while two months already group by month.
    if (d.months == 1) return kGroupingWeek;
    // Two full weeks are needed: 1 to 15 January is 14 days and groups by week, 1 to 14 January is
    // 13 and groups by day.
    if (d.weeks > 1) return kGroupingWeek;
    return kGroupingDays;
}

std::string ZKPFinancialReportRequest::dateParamForReport(std::int64_t kind) const {
    if (!takesPeriod(kind)) return {};
    if (dateMacro_ == kDateMacroCustom) {
        // A custom period needs both ends; with one missing, no date parameter is sent.
        if (!startDate_ || !endDate_) return {};
        const std::string start = v3DataServicesDayString(*startDate_);
        const std::string end = v3DataServicesDayString(*endDate_);
        return base::format("start_date=%@&end_date=%@", start, end);
    }
    const OptionalString macro = stringFromDateMacro(dateMacro_);
    return macro ? base::format("date_macro=%@", *macro) : std::string();
}

std::string ZKPFinancialReportRequest::additionalFilterParamsForReport(std::int64_t kind) const {
    return kind == kReportAccountList ? std::string(kAccountListFilter) : std::string();
}

std::string ZKPFinancialReportRequest::summarizeColumnByParamForReport(std::int64_t kind) {
    // Returns before the assignment, so groupingPeriod_ keeps its earlier value.
    if (ignoreGroupingPeriod_) return {};
    groupingPeriod_ = groupingPeriodByDateMacro(kind);
    const OptionalString grouping = stringFromGroupingPeriod(groupingPeriod_);
    // Carries its own leading "&" because it follows the date parameter, which has none.
    return grouping ? base::format("&summarize_column_by=%@", *grouping) : std::string();
}

ZKPFinancialReportRequest::OptionalString ZKPFinancialReportRequest::generateReportRequestUrl() {
    const OptionalString name = stringFromReportName(reportName_);
    const auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    // An unknown report kind or a missing or empty realm id gives no URL, and groupingPeriod_ is
    // left untouched.
    if (!name || !realm || !realm->id() || realm->id()->empty()) return std::nullopt;
    // The realm id comes from the companies list: it is one path segment, whatever it holds.
    const std::string company = base::percentEncode(*realm->id(), base::AllowedCharacters::unreserved());
    const std::string base = ZKPAppConfig::sharedInstance()->kexPassThroughURL();
    const std::string filter = additionalFilterParamsForReport(reportName_);
    // The account list takes neither period nor grouping, so its query is the filter alone.
    if (reportName_ == kReportAccountList)
        return base::format("%@/v3/company/%@/reports/%@?%@", base, company, *name, filter);
    const std::string dates = dateParamForReport(reportName_);
    const std::string columns = summarizeColumnByParamForReport(reportName_);
    // The filter is empty for the kinds that get here, so the date parameter directly follows the
    // "?".
    return base::format("%@/v3/company/%@/reports/%@?%@%@%@", base, company, *name, filter, dates, columns);
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Calendar.h"
#include "base/Date.h"
#include "base/Object.h"

// One of the service's financial reports to fetch through the V3 reports resource, and its request URL.
// The explicit period is two held days (12:00 UTC), written with the day writer.
class ZKPFinancialReportRequest : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    // Report kinds: 4 to 7 are the profit and loss with a fixed column grouping (4 and 5 by days, 6 and 7
    // by month).
    static constexpr std::int64_t kReportProfitAndLoss = 1;
    static constexpr std::int64_t kReportBalanceSheet = 2;
    static constexpr std::int64_t kReportAccountList = 3;

    // Date macros; kDateMacroCustom is the explicit period.
    static constexpr std::int64_t kDateMacroThisMonthToDate = 0;
    static constexpr std::int64_t kDateMacroLastMonth = 1;
    static constexpr std::int64_t kDateMacroThisQuarterToDate = 2;
    static constexpr std::int64_t kDateMacroLastQuarter = 3;
    static constexpr std::int64_t kDateMacroThisFiscalYearToDate = 4;
    static constexpr std::int64_t kDateMacroLastFiscalYear = 5;
    static constexpr std::int64_t kDateMacroThisYearToDate = 6;
    static constexpr std::int64_t kDateMacroLastYear = 7;
    static constexpr std::int64_t kDateMacroToday = 8;
    static constexpr std::int64_t kDateMacroCustom = 9;

    // Column groupings; kGroupingNone has no text.
    static constexpr std::int64_t kGroupingDays = 0;
    static constexpr std::int64_t kGroupingWeek = 1;
    static constexpr std::int64_t kGroupingMonth = 2;
    static constexpr std::int64_t kGroupingQuarter = 3;
    static constexpr std::int64_t kGroupingYear = 4;
    static constexpr std::int64_t kGroupingNone = 5;

    ZKPFinancialReportRequest() = default;

    std::int64_t reportName() const { return reportName_; }
    void setReportName(std::int64_t kind) { reportName_ = kind; }
    std::int64_t dateMacro() const { return dateMacro_; }
    void setDateMacro(std::int64_t macro) { dateMacro_ = macro; }
    const std::optional<base::Date>& startDate() const { return startDate_; }
    void setStartDate(std::optional<base::Date> day) { startDate_ = day; }
    const std::optional<base::Date>& endDate() const { return endDate_; }
    void setEndDate(std::optional<base::Date> day) { endDate_ = day; }
    std::int64_t accountingMethod() const { return accountingMethod_; }
    void setAccountingMethod(std::int64_t method) { accountingMethod_ = method; }
    // The grouping the last URL used.
    std::int64_t groupingPeriod() const { return groupingPeriod_; }
    void setGroupingPeriod(std::int64_t period) { groupingPeriod_ = period; }
    bool ignoreGroupingPeriod() const { return ignoreGroupingPeriod_; }
    void setIgnoreGroupingPeriod(bool ignore) { ignoreGroupingPeriod_ = ignore; }
    // The user's current calendar until one is set.
    const base::Calendar& calendar() const;
    void setCalendar(std::optional<base::Calendar> calendar) { calendar_ = std::move(calendar); }

    // "<pass-through>/v3/company/<realm id>/reports/<name>?<parameters>": for the account list its filter
    // alone, for the others the date parameter and the column parameter. None without a current company or
    // for a kind that has no report name.
    OptionalString generateReportRequestUrl();

    static OptionalString stringFromReportName(std::int64_t kind);
    static OptionalString stringFromDateMacro(std::int64_t macro);
    static OptionalString stringFromGroupingPeriod(std::int64_t period);

    // The grouping for the kind: none when ignored, fixed for kinds 4 to 7, else by the date macro (for the
    // explicit period by its length in years, months and weeks).
    std::int64_t groupingPeriodByDateMacro(std::int64_t kind) const;
    // "date_macro=<text>" or "start_date=<day>&end_date=<day>", for the kinds that take a period; else "".
    std::string dateParamForReport(std::int64_t kind) const;
    // "account_type=Bank,CreditCard" for the account list; else "".
    std::string additionalFilterParamsForReport(std::int64_t kind) const;
    // "&summarize_column_by=<text>" unless the grouping is ignored; stores the grouping chosen.
    std::string summarizeColumnByParamForReport(std::int64_t kind);

    static const base::Class& runtimeClass;

private:
    std::int64_t reportName_ = 0;
    std::int64_t dateMacro_ = 0;
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
    std::int64_t accountingMethod_ = 0;
    std::int64_t groupingPeriod_ = 0;
    bool ignoreGroupingPeriod_ = false;
    mutable std::optional<base::Calendar> calendar_;
};

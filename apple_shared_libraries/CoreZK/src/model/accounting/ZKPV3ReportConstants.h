/*
 * Gathers the fixed words used to ask for a report and to read the one that comes back. The first
 * groups name the report, its period, its column grouping and its accounting method; the later
 * ones name the row groups, the account list's fields and the members of the report's JSON. All
 * are compile-time views compared by exact spelling, and the spelling varies from group to group,
 * so a text cannot be inferred from its neighbours or from its identifier.
 */
#pragma once

#include <string_view>

// Names and members of the V3 reports resource.

// Report names.
inline constexpr std::string_view ZKP_V3_REPORT_NAME_PROFIT_AND_LOSS = "ProfitAndLoss";
inline constexpr std::string_view ZKP_V3_REPORT_NAME_BALANCE_SHEET = "BalanceSheet";
// The text has no counterpart to the DETAIL in the identifier.
inline constexpr std::string_view ZKP_V3_REPORT_NAME_ACCOUNT_LIST_DETAIL = "AccountList";

// Named periods.
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_THIS_MONTH_TO_DATE = "thismonthtodate";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_LAST_MONTH = "lastmonth";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_THIS_QUARTER_TO_DATE = "thisquartertodate";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_LAST_QUARTER = "lastquarter";
// Fiscal and calendar years differ when the books do not start in January: with a fiscal year from
// July, on 10 March this period begins the previous 1 July, while "thisyeartodate" begins on 1
// January.
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_THIS_FISCAL_YEAR_TO_DATE = "thisfiscalyeartodate";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_LAST_FISCAL_YEAR = "lastfiscalyear";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_THIS_YEAR_TO_DATE = "thisyeartodate";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_LAST_YEAR = "lastyear";
// Capitalised, as is "Custom", unlike the lower-case periods above.
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_TODAY = "Today";
inline constexpr std::string_view ZKP_V3_REPORT_DATE_MACRO_CUSTOM = "Custom";

// Column groupings.
inline constexpr std::string_view ZKP_V3_REPORT_GROUPING_PERIOD_DAYS = "Days";
// Singular, like the groupings after it, whereas "Days" is plural.
inline constexpr std::string_view ZKP_V3_REPORT_GROUPING_PERIOD_WEEK = "Week";
inline constexpr std::string_view ZKP_V3_REPORT_GROUPING_PERIOD_MONTH = "Month";
inline constexpr std::string_view ZKP_V3_REPORT_GROUPING_PERIOD_QUARTER = "Quarter";
inline constexpr std::string_view ZKP_V3_REPORT_GROUPING_PERIOD_YEAR = "Year";

// Accounting methods.
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNTING_METHOD_CASH = "Cash";
// Accrual counts income when it is earned, cash when it is paid: an invoice of 100 issued in March
// and paid in April falls in March here and in April under "Cash".
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNTING_METHOD_ACCRUAL = "Accrual";

// Group names of the top-level rows.
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_INCOME = "Income";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_COGS = "COGS";
// A derived total, as are the net groups below. In standard accounting, income 1000 less cost of
// goods 400 gives gross profit 600; less expenses 250 gives net operating income 350; other income
// 50 less other expenses 20 gives net other income 30; net income is 350 + 30 = 380.
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_GROSS_PROFIT = "GrossProfit";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_EXPENSES = "Expenses";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_NET_OPERATING_INCOME = "NetOperatingIncome";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_OTHER_INCOME = "OtherIncome";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_OTHER_EXPENSES = "OtherExpenses";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_NET_OTHER_INCOME = "NetOtherIncome";
inline constexpr std::string_view ZKP_V3_REPORT_PROFIT_AND_LOSS_GROUP_NET_INCOME = "NetIncome";
inline constexpr std::string_view ZKP_V3_REPORT_BALANCE_SHEET_GROUP_ASSETS = "TotalAssets";
// Matches total assets in a balanced sheet: assets of 500 against liabilities of 300 plus equity
// of 200.
inline constexpr std::string_view ZKP_V3_REPORT_BALANCE_SHEET_GROUP_LIBILITIES_AND_EQUITY = "TotalLiabilitiesAndEquity";

// Field names of the account list.
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNT_LIST_FIELD_NAME_ACCOUNT_NAME = "account_name";
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNT_LIST_FIELD_NAME_BALANCE = "account_bal";
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNT_LIST_FIELD_NAME_ACCOUNT_TYPE = "account_type";
// The service's word for the subtype is "detail_acc_type", which shares neither the prefix nor the
// wording of "account_type".
inline constexpr std::string_view ZKP_V3_REPORT_ACCOUNT_LIST_FIELD_NAME_ACCOUNT_SUBTYPE = "detail_acc_type";

// Members of a report's JSON.
inline constexpr std::string_view ZKP_V3_REPORT_HEADER_NAME = "Header.ReportName";
// The dotted texts in this group are paths, with the outer member before the dot.
inline constexpr std::string_view ZKP_V3_REPORT_HEADER_BASIS = "Header.ReportBasis";
inline constexpr std::string_view ZKP_V3_REPORT_HEADER_START_PERIOD = "Header.StartPeriod";
inline constexpr std::string_view ZKP_V3_REPORT_HEADER_END_PERIOD = "Header.EndPeriod";
inline constexpr std::string_view ZKP_V3_REPORT_HEADER_TIME = "Header.Time";
inline constexpr std::string_view ZKP_V3_REPORT_COLUMNS = "Columns.Column";
inline constexpr std::string_view ZKP_V3_REPORT_COLUMN_TITLE = "ColTitle";
inline constexpr std::string_view ZKP_V3_REPORT_COLUMN_TYPE = "ColType";
inline constexpr std::string_view ZKP_V3_REPORT_COLUMN_METADATA = "MetaData";
inline constexpr std::string_view ZKP_V3_REPORT_METADATA_NAME = "Name";
inline constexpr std::string_view ZKP_V3_REPORT_METADATA_VALUE = "Value";
// Column metadata says "StartDate" and "EndDate", while the report header says "StartPeriod" and
// "EndPeriod"; the pairs are not interchangeable.
inline constexpr std::string_view ZKP_V3_REPORT_METADATA_START_DATE = "StartDate";
inline constexpr std::string_view ZKP_V3_REPORT_METADATA_END_DATE = "EndDate";
inline constexpr std::string_view ZKP_V3_REPORT_ROWS = "Rows.Row";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_GROUP = "group";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_TYPE = "type";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_TYPE_SECTION = "Section";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_TYPE_DATA = "Data";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_HEADER_CELLS = "Header.ColData";
inline constexpr std::string_view ZKP_V3_REPORT_ROW_SUMMARY_CELLS = "Summary.ColData";
// Cells sit in three places: directly in a row, or under its "Header" or "Summary" member, as the
// two paths above show.
inline constexpr std::string_view ZKP_V3_REPORT_ROW_CELLS = "ColData";
inline constexpr std::string_view ZKP_V3_REPORT_CELL_ID = "id";
// Differs only in case from the metadata member "Value", just as "id" differs from the entities'
// "Id", so swapping them makes an exact lookup miss.
inline constexpr std::string_view ZKP_V3_REPORT_CELL_VALUE = "value";

/*
 * Turns the text of a V3 report into header facts, value columns and a row tree per group, and
 * flattens that tree into a sectioned list for display. fillFromJSONData checks the text, keeps
 * it, then runs the header step and the column and row step, which can also be called on their own
 * with a parsed dictionary. The display list is not built while filling: its first read walks
 * hierarchyReportList_ and keeps the result until a new fill or the setter replaces it.
 */
#include "model/accounting/ZKPFinancialReport.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/NotFound.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPV3ReportConstants.h"

const base::Class& ZKPFinancialReport::runtimeClass =
    base::ClassBuilder<ZKPFinancialReport, ZKPEntityBase>::lazy(
        "ZKPFinancialReport", [](base::ClassBuilder<ZKPFinancialReport, ZKPEntityBase>& c) {
            // totalColumnIndex is bound to a method because it is derived from the column list and
            // has no field of its own.
            c.property("reportId", &ZKPFinancialReport::reportId_)
                .property("name", &ZKPFinancialReport::name_)
                .property("accountingMethod", &ZKPFinancialReport::accountingMethod_)
                .property("startDateInclusive", &ZKPFinancialReport::startDateInclusive_)
                .property("endDateInclusive", &ZKPFinancialReport::endDateInclusive_)
                .property("creationTime", &ZKPFinancialReport::creationTime_)
                .property("jsonData", &ZKPFinancialReport::jsonData_)
                .property("totalColumnIndex", &ZKPFinancialReport::totalColumnIndex)
                .property("groupedReportListForDisplay", &ZKPFinancialReport::groupedReportListForDisplay_);
        });

namespace {

// A value that is present but not text, such as a number, is treated like an absent one.
std::optional<std::string> textAt(const base::Dictionary& dictionary, std::string_view keyPath) {
    const auto value = jsonValueForKeyPath(dictionary, keyPath);
    return value && value->isString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

std::optional<base::Date> dayAt(const base::Dictionary& dictionary, std::string_view keyPath) {
    const auto text = textAt(dictionary, keyPath);
    return text ? parseV3DataServicesTxnDate(*text, keyPath) : std::nullopt;
}

}  // namespace

std::uint64_t ZKPFinancialReport::totalColumnIndex() const {
    if (!columnList_ || columnList_->empty()) return base::kNotFound;
    // Counts value columns only: a report with four JSON columns keeps three, so the total is at
    // index 2.
    return columnList_->size() - 1;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPFinancialReport::groupedReportListForDisplay() {
    // setHierarchyReportList leaves a list already kept here as it is, so a caller that swaps the
    // rows after a read also sets this list to none.
    if (!groupedReportListForDisplay_) groupedReportListForDisplay_ = buildGroupedReoportListForDetailReport();
    return groupedReportListForDisplay_;
}

std::shared_ptr<TAVRMutableGroupedArray> ZKPFinancialReport::buildGroupedReoportListForDetailReport() const {
    auto list = std::make_shared<TAVRMutableGroupedArray>();
    for (const auto& [group, row] : hierarchyReportList_) {
        base::Array flatList;
        processRow(row, 0, flatList);
        list->addObjectsFromArray(flatList, base::Value(group));
    }
    return list;
}

void ZKPFinancialReport::processRow(const std::shared_ptr<ZKPFinancialReportRow>& row, std::int64_t level,
                                    base::Array& flatList) {
    if (!row) return;
    // A top-level row gets no plain entry. A section at level 0 with two data rows gives both rows
    // at level 1, then its total at level 0.
    if (level > 0) flatList.emplace_back(std::make_shared<ZKPFinancialReportGroupedRow>(row, false, level));
    for (const auto& child : row->subRowList()) processRow(child, level + 1, flatList);
    // The total entry shares the row object of the section's plain entry; only the flag tells them
    // apart. It comes after the recursion so that it closes its children.
    if (row->type() == ZKP_V3_REPORT_ROW_TYPE_SECTION)
        flatList.emplace_back(std::make_shared<ZKPFinancialReportGroupedRow>(row, true, level));
}

void ZKPFinancialReport::fillHeaderFromJSON(const base::Dictionary& report) {
    // Each fact is assigned even when its key is absent, so nothing of an earlier report survives
    // a refill.
    name_ = textAt(report, ZKP_V3_REPORT_HEADER_NAME);
    accountingMethod_ = textAt(report, ZKP_V3_REPORT_HEADER_BASIS);
    startDateInclusive_ = dayAt(report, ZKP_V3_REPORT_HEADER_START_PERIOD);
    endDateInclusive_ = dayAt(report, ZKP_V3_REPORT_HEADER_END_PERIOD);
    const auto time = textAt(report, ZKP_V3_REPORT_HEADER_TIME);
    creationTime_ = time ? parseRFC3339DateTime(*time, ZKP_V3_REPORT_HEADER_TIME) : std::nullopt;
}

void ZKPFinancialReport::fillColumnsAndRowsFromJSON(const base::Dictionary& report) {
    // The first column is the label column.
    columnList_.reset();
    const auto columns = jsonValueForKeyPath(report, ZKP_V3_REPORT_COLUMNS);
    // With the label column alone, the list stays none instead of becoming empty.
    if (const base::Array* list = columns ? columns->asArray() : nullptr; list && list->size() >= 2) {
        Columns made;
        for (std::size_t i = 1; i < list->size(); ++i) {
            const base::Dictionary* column = (*list)[i].asDictionary();
            // An element that is not an object still yields a blank column, which keeps JSON
            // column i at index i - 1.
            made.push_back(ZKPFinancialReportColumn::columnWithJSON(column ? *column : base::Dictionary()));
        }
        columnList_ = std::move(made);
    }

    // Only the top-level rows that carry a group are kept.
    hierarchyReportList_.clear();
    const auto rows = jsonValueForKeyPath(report, ZKP_V3_REPORT_ROWS);
    if (const base::Array* list = rows ? rows->asArray() : nullptr) {
        for (const base::Value& element : *list) {
            const base::Dictionary* json = element.asDictionary();
            if (!json) continue;
            auto row = ZKPFinancialReportRow::rowWithJSON(*json);
            if (!row->groupName()) continue;
            std::string group = *row->groupName();
            // Groups A, B, A end as A with the last row, then B: the replaced row keeps the first
            // one's position.
            auto same = std::ranges::find(hierarchyReportList_, group, &HierarchyReportList::value_type::first);
            if (same != hierarchyReportList_.end())
                same->second = std::move(row);
            else
                hierarchyReportList_.emplace_back(std::move(group), std::move(row));
        }
    }
    // The kept list was built from the old rows, so it is dropped along with them.
    groupedReportListForDisplay_.reset();
}

std::expected<void, base::Error> ZKPFinancialReport::fillFromJSONData(std::string_view json) {
    auto parsed = parseJSONStringWithError(json);
    if (!parsed) return std::unexpected(parsed.error());
    // Points into `parsed`, which has to stay alive until both fill steps are done.
    const base::Dictionary* report = parsed->asDictionary();
    if (!report)
        return std::unexpected(base::Error(ZKPError::zkpErrorDomain(), 0,
                                           {{std::string(base::kLocalizedDescriptionKey), "The report is not a JSON object."}}));
    // The first change to the object; both error returns come before it.
    jsonData_ = std::string(json);
    fillHeaderFromJSON(*report);
    fillColumnsAndRowsFromJSON(*report);
    return {};
}

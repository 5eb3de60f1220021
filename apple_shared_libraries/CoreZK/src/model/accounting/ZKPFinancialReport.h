#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/Error.h"
#include "base/Value.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPFinancialReportColumn.h"
#include "model/accounting/ZKPFinancialReportGroupedRow.h"
#include "model/accounting/ZKPFinancialReportRow.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

// A stored financial report of the service: its header facts, its V3 JSON, its value columns and its
// top-level rows by group name, and a sectioned display list of the rows (one section per group, in the
// order of the groups in the JSON). The cache accessor makes a report with its stored header facts and JSON
// and fills the columns and the row tree with fillColumnsAndRowsFromJSON.
class ZKPFinancialReport : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;
    // Group name and row, in the order of the JSON; a later row of a group takes the earlier one's place.
    using HierarchyReportList = std::vector<std::pair<std::string, std::shared_ptr<ZKPFinancialReportRow>>>;
    using Columns = std::vector<std::shared_ptr<ZKPFinancialReportColumn>>;

    ZKPFinancialReport() = default;

    // The report kind it was fetched for (1 to 7).
    std::int64_t reportId() const { return reportId_; }
    void setReportId(std::int64_t kind) { reportId_ = kind; }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString name) { name_ = std::move(name); }
    // The report basis, the service's "Cash" or "Accrual".
    const OptionalString& accountingMethod() const { return accountingMethod_; }
    void setAccountingMethod(OptionalString method) { accountingMethod_ = std::move(method); }
    const std::optional<base::Date>& startDateInclusive() const { return startDateInclusive_; }
    void setStartDateInclusive(std::optional<base::Date> day) { startDateInclusive_ = day; }
    const std::optional<base::Date>& endDateInclusive() const { return endDateInclusive_; }
    void setEndDateInclusive(std::optional<base::Date> day) { endDateInclusive_ = day; }
    const std::optional<base::Date>& creationTime() const { return creationTime_; }
    void setCreationTime(std::optional<base::Date> time) { creationTime_ = time; }
    const OptionalString& jsonData() const { return jsonData_; }
    void setJsonData(OptionalString json) { jsonData_ = std::move(json); }
    const HierarchyReportList& hierarchyReportList() const { return hierarchyReportList_; }
    void setHierarchyReportList(HierarchyReportList rows) { hierarchyReportList_ = std::move(rows); }
    // None when the JSON has no value column.
    const std::optional<Columns>& columnList() const { return columnList_; }
    void setColumnList(std::optional<Columns> columns) { columnList_ = std::move(columns); }

    // The index of the last column; base::kNotFound without columns.
    std::uint64_t totalColumnIndex() const;

    // Built on first read and kept; setting none makes the next read build it again.
    std::shared_ptr<TAVRMutableGroupedArray> groupedReportListForDisplay();
    void setGroupedReportListForDisplay(std::shared_ptr<TAVRMutableGroupedArray> list) {
        groupedReportListForDisplay_ = std::move(list);
    }
    // A new display list: for each group, its row's entries processed at level 0.
    std::shared_ptr<TAVRMutableGroupedArray> buildGroupedReoportListForDetailReport() const;
    // Appends the row's entries at `level`: above level 0 the row itself, then its children one level
    // deeper, then, for a section, its total at `level`.
    static void processRow(const std::shared_ptr<ZKPFinancialReportRow>& row, std::int64_t level,
                           base::Array& flatList);

    // The header facts of the V3 report JSON: name, basis, period and creation time.
    void fillHeaderFromJSON(const base::Dictionary& report);
    // The value columns (the label column left out) and the top-level rows that carry a group, with
    // their row trees, of the V3 report JSON; the display list is built again on its next read.
    void fillColumnsAndRowsFromJSON(const base::Dictionary& report);
    // A fetched report: the JSON text becomes jsonData and fills the header facts, the columns and the
    // rows; an error, and nothing changed, for text that is not a JSON object.
    [[nodiscard]] std::expected<void, base::Error> fillFromJSONData(std::string_view json);

    static const base::Class& runtimeClass;

private:
    std::int64_t reportId_ = 0;
    OptionalString name_;
    OptionalString accountingMethod_;
    std::optional<base::Date> startDateInclusive_;
    std::optional<base::Date> endDateInclusive_;
    std::optional<base::Date> creationTime_;
    OptionalString jsonData_;
    HierarchyReportList hierarchyReportList_;
    std::optional<Columns> columnList_;
    std::shared_ptr<TAVRMutableGroupedArray> groupedReportListForDisplay_;
};

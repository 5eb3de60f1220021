#pragma once

#include <cstdint>
#include <memory>

#include "base/Object.h"
#include "model/accounting/ZKPFinancialReportRow.h"

// One entry of a financial report's display list: the row shown, whether it is a section's total, and
// its depth (0 for a top-level row).
class ZKPFinancialReportGroupedRow : public base::Object {
public:
    ZKPFinancialReportGroupedRow() = default;
    ZKPFinancialReportGroupedRow(std::shared_ptr<ZKPFinancialReportRow> data, bool isTotalRow, std::int64_t level)
        : data_(std::move(data)), isTotalRow_(isTotalRow), level_(level) {}

    const std::shared_ptr<ZKPFinancialReportRow>& data() const { return data_; }
    void setData(std::shared_ptr<ZKPFinancialReportRow> data) { data_ = std::move(data); }
    bool isTotalRow() const { return isTotalRow_; }
    void setIsTotalRow(bool total) { isTotalRow_ = total; }
    std::int64_t level() const { return level_; }
    void setLevel(std::int64_t level) { level_ = level; }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPFinancialReportRow> data_;
    bool isTotalRow_ = false;
    std::int64_t level_ = 0;
};

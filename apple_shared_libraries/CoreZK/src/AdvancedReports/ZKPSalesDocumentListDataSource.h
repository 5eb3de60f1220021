#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

// The rows of a sales document list of one kind: one untitled section of the list table's rows, when there
// are any, each read as a Row (a ZKPSalesDocumentReportObject).
template <class Row>
class ZKPSalesDocumentListDataSource : public ZKPSalesTransactionReportDataSource {
public:
    std::int64_t rowCount() const { return rowCount_; }
    void setRowCount(std::int64_t count) { rowCount_ = count; }
    std::string listTableName() { return tableNameForBaseName(listTableBaseName()); }

    std::uint64_t countAllSections() override { return rowCount_ > 0 ? 1 : 0; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(rowCount_, 0));
    }
    // A plain object: the list has no section title or sum.
    base::Value fetchSectionAtIndex(std::uint64_t) override { return base::Value(std::make_shared<base::Object>()); }
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override {
        return queryForObjectOfClass(Row::runtimeClass, indexPath, listTableName(), {0, countObjectsInSectionAtIndex(0)},
                                     &cache);
    }
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override {
        const auto* row = dynamic_cast<const Row*>(object.objectPointer());
        if (!row) return std::nullopt;
        const auto rowid = firstRowidOfTxnId(listTableName(), row->txnId());
        if (!rowid) return std::nullopt;
        return base::IndexPath{0, static_cast<std::uint64_t>(*rowid - 1)};
    }

protected:
    // The list table's base name.
    virtual std::string_view listTableBaseName() const = 0;

private:
    std::int64_t rowCount_ = 0;
};

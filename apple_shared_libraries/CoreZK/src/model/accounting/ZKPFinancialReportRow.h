#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

// One row of a stored financial report: a "Section" with its heading cells, summary cells and child rows,
// or a "Data" row with its cells. The first cell names the account; the others are the column values.
class ZKPFinancialReportRow : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using Texts = std::optional<std::vector<std::string>>;
    using Rows = std::vector<std::shared_ptr<ZKPFinancialReportRow>>;

    ZKPFinancialReportRow() = default;

    const OptionalString& groupName() const { return groupName_; }
    void setGroupName(OptionalString name) { groupName_ = std::move(name); }
    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }
    const OptionalString& accountId() const { return accountId_; }
    void setAccountId(OptionalString id) { accountId_ = std::move(id); }
    const OptionalString& accountName() const { return accountName_; }
    void setAccountName(OptionalString name) { accountName_ = std::move(name); }
    const Texts& dataColummnList() const { return dataColummnList_; }
    void setDataColummnList(Texts values) { dataColummnList_ = std::move(values); }
    const OptionalString& summaryAccountLabel() const { return summaryAccountLabel_; }
    void setSummaryAccountLabel(OptionalString label) { summaryAccountLabel_ = std::move(label); }
    const Texts& summaryColumnList() const { return summaryColumnList_; }
    void setSummaryColumnList(Texts values) { summaryColumnList_ = std::move(values); }
    const Rows& subRowList() const { return subRowList_; }
    void setSubRowList(Rows rows) { subRowList_ = std::move(rows); }

    // A row of the report JSON ("type", cells, summary and, for a section, its rows, recursively).
    static std::shared_ptr<ZKPFinancialReportRow> rowWithJSON(const base::Dictionary& row);

    static const base::Class& runtimeClass;

private:
    OptionalString groupName_;
    OptionalString type_;
    OptionalString accountId_;
    OptionalString accountName_;
    Texts dataColummnList_;
    OptionalString summaryAccountLabel_;
    Texts summaryColumnList_;
    Rows subRowList_;
};

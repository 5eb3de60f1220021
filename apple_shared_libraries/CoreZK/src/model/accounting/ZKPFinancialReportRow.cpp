/*
 * Turns the JSON of one report row into a tree of row objects. rowWithJSON reads the row type
 * first, because the type decides where the cells are looked up; it then takes the account from
 * the first cell and the column texts from the rest, and calls itself for the children of a
 * section. The helpers turn absent or wrongly typed JSON into empty results, so a malformed row
 * gives a sparser object instead of an error.
 */
#include "model/accounting/ZKPFinancialReportRow.h"

#include "base/ClassBuilder.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPV3ReportConstants.h"

const base::Class& ZKPFinancialReportRow::runtimeClass = base::ClassBuilder<ZKPFinancialReportRow>::lazy(
    "ZKPFinancialReportRow", [](base::ClassBuilder<ZKPFinancialReportRow>& c) {
        c.property("groupName", &ZKPFinancialReportRow::groupName_)
            .property("type", &ZKPFinancialReportRow::type_)
            .property("accountId", &ZKPFinancialReportRow::accountId_)
            .property("accountName", &ZKPFinancialReportRow::accountName_)
            .property("summaryAccountLabel", &ZKPFinancialReportRow::summaryAccountLabel_)
            .property("subRowList", &ZKPFinancialReportRow::subRowList_);
    });

namespace {

// A value of another JSON type, such as a number, counts as absent and is not converted to text.
std::optional<std::string> textAt(const base::Dictionary& dictionary, std::string_view keyPath) {
    const auto value = jsonValueForKeyPath(dictionary, keyPath);
    return value && value->isString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

// The result points into holder, so the caller must keep holder alive and unchanged while it reads
// the list.
const base::Array* listAt(const base::Dictionary& dictionary, std::string_view keyPath, base::Value& holder) {
    auto value = jsonValueForKeyPath(dictionary, keyPath);
    if (!value) return nullptr;
    holder = std::move(*value);
    return holder.asArray();
}

// Gives cellAt something lasting to refer to when an entry is not a dictionary.
const base::Dictionary kNoCell;

const base::Dictionary& cellAt(const base::Array& cells, std::size_t index) {
    const base::Dictionary* cell = cells[index].asDictionary();
    return cell ? *cell : kNoCell;
}

// The "value" texts of every cell after the first; a cell without a text keeps its place as "".
std::vector<std::string> laterValues(const base::Array& cells) {
    std::vector<std::string> values;
    // Four cells give three values; a single cell gives an empty list.
    for (std::size_t i = 1; i < cells.size(); ++i)
        values.push_back(textAt(cellAt(cells, i), ZKP_V3_REPORT_CELL_VALUE).value_or(""));
    return values;
}

}  // namespace

std::shared_ptr<ZKPFinancialReportRow> ZKPFinancialReportRow::rowWithJSON(const base::Dictionary& json) {
    auto row = std::make_shared<ZKPFinancialReportRow>();
    row->type_ = textAt(json, ZKP_V3_REPORT_ROW_TYPE);
    row->groupName_ = textAt(json, ZKP_V3_REPORT_ROW_GROUP);
    // A row without a type compares unequal here and is read as a data row.
    const bool section = row->type_ == ZKP_V3_REPORT_ROW_TYPE_SECTION;

    base::Value holder;
    const base::Array* cells =
        listAt(json, section ? ZKP_V3_REPORT_ROW_HEADER_CELLS : ZKP_V3_REPORT_ROW_CELLS, holder);
    // Without cells the column list stays unset, which differs from the empty but set list that a
    // single cell gives.
    if (cells && !cells->empty()) {
        row->accountId_ = textAt(cellAt(*cells, 0), ZKP_V3_REPORT_CELL_ID);
        row->accountName_ = textAt(cellAt(*cells, 0), ZKP_V3_REPORT_CELL_VALUE);
        row->dataColummnList_ = laterValues(*cells);
    }
    if (!section) return row;

    base::Value summaryHolder;
    if (const base::Array* summary = listAt(json, ZKP_V3_REPORT_ROW_SUMMARY_CELLS, summaryHolder);
        summary && !summary->empty()) {
        row->summaryAccountLabel_ = textAt(cellAt(*summary, 0), ZKP_V3_REPORT_CELL_VALUE);
        row->summaryColumnList_ = laterValues(*summary);
    }
    base::Value rowsHolder;
    if (const base::Array* children = listAt(json, ZKP_V3_REPORT_ROWS, rowsHolder)) {
        // Entries that are not dictionaries are skipped; the others keep their JSON order.
        for (const base::Value& child : *children)
            if (const base::Dictionary* childRow = child.asDictionary()) row->subRowList_.push_back(rowWithJSON(*childRow));
    }
    return row;
}

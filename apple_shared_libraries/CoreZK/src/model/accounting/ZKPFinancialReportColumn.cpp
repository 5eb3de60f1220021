/*
 * Builds one report column from its JSON object. Title and type are read directly, while the
 * period's two days are searched for among the name and value pairs of the metadata array.
 * Whatever is absent or of another type leaves its field unset, so a column is returned in every
 * case.
 */
#include "model/accounting/ZKPFinancialReportColumn.h"

#include "base/ClassBuilder.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPV3ReportConstants.h"

const base::Class& ZKPFinancialReportColumn::runtimeClass =
    base::ClassBuilder<ZKPFinancialReportColumn>::lazy(
        "ZKPFinancialReportColumn", [](base::ClassBuilder<ZKPFinancialReportColumn>& c) {
            c.property("title", &ZKPFinancialReportColumn::title_)
                .property("type", &ZKPFinancialReportColumn::type_)
                .property("startDate", &ZKPFinancialReportColumn::startDate_)
                .property("endDate", &ZKPFinancialReportColumn::endDate_);
        });

namespace {

// The result points into the dictionary and is valid only as long as that is; null stands for a
// missing key or a value that is not text.
const std::string* textOf(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value* value = dictionary.find(key);
    return value ? value->asString() : nullptr;
}

}  // namespace

std::shared_ptr<ZKPFinancialReportColumn> ZKPFinancialReportColumn::columnWithJSON(const base::Dictionary& json) {
    auto column = std::make_shared<ZKPFinancialReportColumn>();
    if (const auto* title = textOf(json, ZKP_V3_REPORT_COLUMN_TITLE)) column->title_ = *title;
    if (const auto* type = textOf(json, ZKP_V3_REPORT_COLUMN_TYPE)) column->type_ = *type;
    const base::Value* metadata = json.find(ZKP_V3_REPORT_COLUMN_METADATA);
    if (!metadata || !metadata->asArray()) return column;
    for (const base::Value& entry : *metadata->asArray()) {
        const base::Dictionary* fields = entry.asDictionary();
        if (!fields) continue;
        const std::string* name = textOf(*fields, ZKP_V3_REPORT_METADATA_NAME);
        const std::string* value = textOf(*fields, ZKP_V3_REPORT_METADATA_VALUE);
        // An entry counts only with both texts present; one with other names is passed over, and a
        // repeated name overwrites the earlier day.
        if (!name || !value) continue;
        if (*name == ZKP_V3_REPORT_METADATA_START_DATE)
            column->startDate_ = parseV3DataServicesTxnDate(*value, *name);
        else if (*name == ZKP_V3_REPORT_METADATA_END_DATE)
            column->endDate_ = parseV3DataServicesTxnDate(*value, *name);
    }
    return column;
}

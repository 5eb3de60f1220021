/*
 * Saves accounting reports to a database table and rebuilds them as objects. On a save, the
 * request that travels with the answer supplies the row key, and the header fields and the whole
 * answer as JSON are bound beside it. On a read, the same key function finds the row,
 * entityFromResult fills the flat fields, and the stored JSON is parsed again into columns and
 * rows. The field list from fillQueryMetaData ties both directions together.
 */
#include "data_provider/data_accessor/ZKPFinancialReportDA.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPFinancialReport.h"
#include "model/accounting/ZKPFinancialReportRequest.h"
#include "model/accounting/ZKPV3ReportConstants.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

// A value of another type counts as absent: a number in the header gives nullopt and is not turned
// into text.
std::optional<std::string> textAt(const base::Dictionary& answer, std::string_view keyPath) {
    const auto value = jsonValueForKeyPath(answer, keyPath);
    return value && value->isString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

// An absent field becomes an empty value instead of being left out, so the arguments after it keep
// their positions in the statement.
base::Value valueOf(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }
base::Value valueOf(const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); }

// The header field read by `read`; a text that is no date is logged with the field's name.
std::optional<base::Date> headerDate(const base::Dictionary& answer, std::string_view keyPath,
                                     std::optional<base::Date> (*read)(const std::optional<std::string>&)) {
    const auto text = textAt(answer, keyPath);
    const auto date = read(text);
    // No text also gives no date, so the text is tested too: a missing field stays silent. In both
    // cases the save goes on with an empty date.
    if (text && !date) logInvalidDateInField(keyPath);
    return date;
}

}  // namespace

void ZKPFinancialReportDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPFinancialReport::runtimeClass;
    metaData.tableName = "financial_report_table_v3";
    // The order is a contract: updateOneEntity binds its seven arguments in this order, and
    // fetchFinancialReportDataFromDB indexes the list from 0 to 6. Change all three together.
    metaData.fieldNames = {"reportId", "reportName", "accountingMethod", "startDate", "endDate", "creationTime", "jsonData"};
}

ZKPEntityPtr ZKPFinancialReportDA::entityFromResult(const sql::ResultSet& rs) {
    auto report = std::make_shared<ZKPFinancialReport>();
    report->setReportId(rs.longLongIntForColumn("reportId"));
    report->setName(rs.stringForColumn("reportName"));
    report->setAccountingMethod(rs.stringForColumn("accountingMethod"));
    report->setStartDateInclusive(timeStampForColumn(rs, "startDate"));
    report->setEndDateInclusive(timeStampForColumn(rs, "endDate"));
    report->setCreationTime(timeStampForColumn(rs, "creationTime"));
    // The JSON stays raw text here. Columns and rows exist only after
    // parseJSONFinancialReportDataToHierarchy has run on the report.
    report->setJsonData(rs.stringForColumn("jsonData"));
    return report;
}

// Turns a report kind from 1 to 7 into its key text: 3 gives "3", while 0 and 8 give none. Saving
// and reading both go through here, so their keys agree.
std::optional<std::string> ZKPFinancialReportDA::reportIdByZKPFinancialReportName(std::int64_t reportKind) {
    if (reportKind < 1 || reportKind > 7) return std::nullopt;
    return std::to_string(reportKind);
}

// Takes an optional so that it fits the reader parameter of headerDate, as parseReportCreationDate
// does.
std::optional<base::Date> ZKPFinancialReportDA::getDate(const std::optional<std::string>& text) {
    return text ? parseV3DataServicesTxnDate(*text) : std::nullopt;
}

std::optional<base::Date> ZKPFinancialReportDA::parseReportCreationDate(const std::optional<std::string>& text) {
    return text ? parseRFC3339DateTime(*text) : std::nullopt;
}

// A failed conversion does not stop the save: updateOneEntity then binds an empty jsonData, and a
// later read returns the report without its hierarchy.
std::optional<std::string> ZKPFinancialReportDA::getFinancialReportInJSON(const base::Value& dictionary) {
    auto text = base::JSON::write(dictionary);
    if (text) return *text;
    ZKP_LOG_ERROR(base::format("Unable to convert NSDictionary to JSON String: %@",
                               ZKPUtilities::shapeDescription(dictionary)));
    return std::nullopt;
}

bool ZKPFinancialReportDA::updateOneEntity(const base::Value& entity) {
    const auto* d = entity.asDictionary();
    // Having nothing to store counts as success, with no write and no log line.
    if (!d) return true;  // nil or the null object
    const base::Value answer = bindValue(*d, ZKP_V3_RESPONSE_JSON);
    // A named local, so the reference below stays valid to the end of the method. Without a
    // response dictionary the header lookups simply find nothing.
    const base::Dictionary noAnswer;
    const base::Dictionary& a = answer.asDictionary() ? *answer.asDictionary() : noAnswer;
    std::optional<std::string> rowKey;
    // The key comes from the request, because the answer's header holds only a name as text. A
    // missing context, a missing request or an object of another class leaves rowKey empty, and
    // the save is refused below.
    const auto* context = d->find(ZKP_V3_REQUEST_CONTEXT);
    if (const auto* contextFields = context ? context->asDictionary() : nullptr) {
        const auto* held = contextFields->find(V3RequestContext_FinancialReportRequest);
        if (auto request = held ? held->asObjectOf<ZKPFinancialReportRequest>() : nullptr) {
            rowKey = reportIdByZKPFinancialReportName(request->reportName());
        }
    }
    if (!rowKey) {
        ZKP_LOG_ERROR(base::format("Unable to update DB due to report name or row Id not found: %@",
                                   textAt(a, ZKP_V3_REPORT_HEADER_NAME)));
        return false;
    }
    const bool written = ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
        getUpdateSQL(), {base::Value(*rowKey), valueOf(textAt(a, ZKP_V3_REPORT_HEADER_NAME)),
                         valueOf(textAt(a, ZKP_V3_REPORT_HEADER_BASIS)),
                         valueOf(headerDate(a, ZKP_V3_REPORT_HEADER_START_PERIOD, getDate)),
                         valueOf(headerDate(a, ZKP_V3_REPORT_HEADER_END_PERIOD, getDate)),
                         valueOf(headerDate(a, ZKP_V3_REPORT_HEADER_TIME, parseReportCreationDate)),
                         valueOf(getFinancialReportInJSON(answer))});
    if (written) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(answer)));
    return false;
}

std::shared_ptr<ZKPFinancialReport> ZKPFinancialReportDA::fetchFinancialReportDataFromDB(std::int64_t reportKind) {
    // A kind outside 1 to 7 ends here, before any query is made.
    const auto rowKey = reportIdByZKPFinancialReportName(reportKind);
    if (!rowKey) return nullptr;
    // Column and table names cannot be bound as parameters, so they are formatted in from the
    // fixed metadata.
    const auto& f = queryMetaData_.fieldNames;
    // The row key is bound, not written into the statement.
    auto rows = getEntitiesWithSQL(base::format("SELECT %@, %@, %@, %@, %@, %@, %@ FROM %@ WHERE reportId=?", f[0], f[1],
                                                f[2], f[3], f[4], f[5], f[6], queryMetaData_.tableName),
                                   {base::Value(*rowKey)});
    // A failed query and a report never saved both give null, so the caller cannot tell them
    // apart.
    if (!rows || rows->empty()) return nullptr;
    auto report = std::dynamic_pointer_cast<ZKPFinancialReport>(rows->front());
    if (report) parseJSONFinancialReportDataToHierarchy(*report);
    return report;
}

void ZKPFinancialReportDA::parseJSONFinancialReportDataToHierarchy(ZKPFinancialReport& report) {
    const auto& json = report.jsonData();
    // Missing, empty or unreadable JSON leaves the report with its flat fields only; the caller
    // still receives it and gets no error.
    if (!json || json->empty()) return;
    auto parsed = base::JSON::read(*json);
    const auto* answer = parsed ? parsed->asDictionary() : nullptr;
    if (!answer) return;
    report.fillColumnsAndRowsFromJSON(*answer);
}

namespace {
// The constant exists so that the lambda runs during static initialization and registers the class
// under its name, with ZKPDataAccessor as its base.
const auto registration = [] {
    base::ClassBuilder<ZKPFinancialReportDA, ZKPDataAccessor>::lazy("ZKPFinancialReportDA", [](auto&) {});
    return true;
}();
}  // namespace

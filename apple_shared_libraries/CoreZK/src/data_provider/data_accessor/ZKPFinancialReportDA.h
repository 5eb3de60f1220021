#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPFinancialReport;

// The keys of a report answer handed to the cache: the answer's JSON and the request context, which holds
// the ZKPFinancialReportRequest.
inline constexpr std::string_view ZKP_V3_RESPONSE_JSON = "ZKP_V3_RESPONSE_JSON";
inline constexpr std::string_view ZKP_V3_REQUEST_CONTEXT = "ZKP_V3_REQUEST_CONTEXT";
inline constexpr std::string_view V3RequestContext_FinancialReportRequest = "V3RequestContext_FinancialReportRequest";

// The latest answer of each financial report kind ("financialReport"), table financial_report_table_v3, one
// row per kind 1 to 7; a new answer of a kind replaces the row. Every value of a statement is bound.
class ZKPFinancialReportDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPFinancialReportDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // The stored fields; the JSON is not parsed.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    bool updateContainedEntities(const ZKPV3Batch&) override { return true; }
    // One answer with its request context; NO (logged) without a context or a kind of a row key.
    bool updateOneEntity(const base::Value& entity) override;

    // The stored report of the kind with its columns and rows; null without a row key or a row.
    std::shared_ptr<ZKPFinancialReport> fetchFinancialReportDataFromDB(std::int64_t reportKind);
    // Columns and rows from the report's JSON; unchanged when the text is empty or no JSON object.
    static void parseJSONFinancialReportDataToHierarchy(ZKPFinancialReport& report);

    // Compact JSON text; none (logged) when the value cannot be written.
    static std::optional<std::string> getFinancialReportInJSON(const base::Value& dictionary);
    // A "yyyy-MM-dd" day (12:00 UTC); none when it does not parse.
    static std::optional<base::Date> getDate(const std::optional<std::string>& text);
    static std::optional<base::Date> parseReportCreationDate(const std::optional<std::string>& text);
    // "1" to "7" for the kinds 1 to 7; none otherwise.
    static std::optional<std::string> reportIdByZKPFinancialReportName(std::int64_t reportKind);
};

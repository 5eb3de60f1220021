#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "data_transfer/ZKPServiceProxy.h"
#include "data_transfer/ZKPTaxProductServiceConstants.h"

class ZKPSalesTax;
class ZKPSalesTaxCode;
class ZKPSalesTaxUsage;
class ZKPTaxAgency;
class ZKPTaxReturnLine;
class ZKPTPSTaxSettings;

// The client of the tax product service (a company's tax settings, agencies, rates, return lines, the
// rate history of its tax codes and the writes of tax codes) behind the API pass-through gateway. Each call
// is one instance that the request map keeps alive until its block has run, once, on the main queue with
// "data", "error" (8, or 9500 to 9505) or "cancelled". Replies are an envelope {"success", "message"} whose
// message is the JSON text of the result object. Days go out and come in as their UTC dates.
class ZKPTaxProductService : public ZKPServiceProxy {
public:
    using Block = ZKPServiceProxy::ClientBlock;
    using Agencies = std::vector<std::shared_ptr<ZKPTaxAgency>>;
    using Usages = std::vector<std::shared_ptr<ZKPSalesTaxUsage>>;

    static constexpr std::int64_t kGenericFailure = 8;
    static constexpr std::int64_t kReplyNotJSON = 9500;
    static constexpr std::int64_t kRateOutsideRange = 9501;
    static constexpr std::int64_t kRateNameTaken = 9502;
    static constexpr std::int64_t kAgencyNameTaken = 9503;
    static constexpr std::int64_t kCombinedComponentNotUnique = 9504;
    static constexpr std::int64_t kComponentNameTaken = 9505;

    // ---- Settings, agencies, rates and return lines
    // "data": a ZKPTPSTaxSettings.
    static void getTaxSettingsUsingBlock(Block block);
    // "data": the text "success".
    static void saveTaxSettingsWithTaxAgencies(const Agencies& agencies, Block block);
    // "data": a list of new ZKPTaxAgency.
    static void getTaxAgenciesUsingBlock(Block block);
    // "data": the cached ZKPSalesTax objects that the service lists, updated in place, in the cache's order.
    static void getTaxRatesUsingBlock(Block block);
    // "data": a list of new ZKPTaxReturnLine.
    static void getTaxReturnLinesForAgency(std::int64_t agencyId, Block block);

    // ---- Rate history of a tax code
    // "data": the cached ZKPSalesTaxCode of the id with the service's history merged in (not saved).
    static void getRateHistoryForTaxCode(const std::string& taxCodeId, Block block);
    // With includeDependents, first reads the agencies and attaches them to the code's rates; the block
    // may be empty then.
    static void getRateHistoryForTaxCode(const std::string& taxCodeId, bool includeDependents, Block block);

    // ---- Tax code writes, global path. Each body is one JSON string literal; "data" is the saved code's
    // id as the service sent it (number or text), for the edit the code's id. The existing-agency save
    // renames the code's first sales and purchase rates after the code, whatever the outcome.
    static void saveTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    static void saveTaxCodeForNewTaxAgency(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    static void saveNewTaxCodeGroup(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    // With the flag, the combined usages get their orders first.
    static void saveNewTaxCodeGroup(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block,
                                    bool assignTaxOnTaxOrder);
    // Drops the code from the tax-code accessor's memory cache first.
    static void editGlobalTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);

    static std::string prepareTaxCodePayloadForExistingAgency(const ZKPSalesTaxCode& code);
    static std::string prepareTaxCodePayloadForNewAgency(const ZKPSalesTaxCode& code);
    static std::string preparePayloadForNewTaxCodeGroup(const ZKPSalesTaxCode& code);
    static std::string preparePayloadForTaxCodeEdit(const ZKPSalesTaxCode& code);
    // appliesTo: 0 sales, 1 purchases.
    static base::Dictionary taxRateMapFromUsageForTaxCode(const ZKPSalesTaxUsage& usage,
                                                          const ZKPSalesTaxCode& code,
                                                          std::int64_t appliesTo);
    static base::Dictionary taxRateMapFromUsageForNewTaxCode(const ZKPSalesTaxUsage& usage,
                                                             const ZKPSalesTaxCode& code,
                                                             std::int64_t appliesTo);
    static base::Dictionary jsonObjForNewTaxAgency(const ZKPSalesTaxCode& code);
    // Renames the usage's rate after the code, then its existing-rate entry.
    static base::Dictionary taxRateJSONForTaxUsage(const ZKPSalesTaxUsage& usage, const ZKPSalesTaxCode& code,
                                                   bool isSalesTaxRate);
    // The saved code's id of a "success" result ("" when it names none); none for any other reply.
    std::optional<base::Value> processSavedTaxCodeResponse(const base::Value& reply) const;

    // ---- Tax code writes, US path. Amounts in the US format whatever the company prefers.
    // YES while the company cache holds no active tax code: the first code also switches sales tax on.
    static bool mustTurnOnTaxForUS();
    // The switch-on header, the separator and the JSON text in brackets, or the JSON text as it is.
    static std::string wrapUSTaxCodePayload(const std::string& json);
    static std::string taxCodeURLForUS();
    static std::string preparePayloadForUSSingleTaxCode(const ZKPSalesTaxCode& code);
    static std::string preparePayloadForUSCombinedTaxCode(const ZKPSalesTaxCode& code);
    static void createUSSingleTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    static void createUSCombinedTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    // "data": the code's id. A code without a rate for today, or whose id or name holds the separator, is
    // answered 8 without a request.
    static void editUSTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);
    // "data": the text "success".
    static void deactivateUSTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block);

    // ---- Endpoints: "<pass-through>/productservice/v1/globaltax/<realm>" and ".../v1/tax/<realm>"
    static std::string globalTaxProductServiceURL();
    static std::string taxProductServiceURL();

    // ---- Envelope and errors
    // The result object: the "message" text read as JSON when "success" is non-zero; none otherwise.
    static std::optional<base::Value> parseMessageResponse(const base::Value& reply);
    static bool isErrorResponse(const base::Value& reply);
    // 8, or 9501 to 9505 by the phrase the envelope's message text holds.
    static std::shared_ptr<ZKPError> clientErrorFromTPSResponse(const base::Value& reply);

    // ---- JSON text
    static std::string jsonStringForObj(const base::Value& object) { return ZKPServiceProxy::jsonStringForObj(object); }
    // The text as one JSON string literal: backslashes and double quotes escaped, in double quotes.
    static std::string escapedJSONString(std::string_view text);
    std::string stringPayloadForAgencyId(std::int64_t agencyId) const;

    // ---- Values sent and read. Formatters are shared: use them through these functions.
    // The UTC day of the date in the company's display date format ("yyyy-MM-dd" without one).
    static std::string outboundTPSDateString(base::Date day);
    // The value in the company's display number format (the US format without one).
    static std::string outboundTPSNumberString(const base::Decimal& value);
    // The value in the US format: no grouping, "." and one to seven fraction digits.
    static std::string usNumberString(const base::Decimal& value);
    // 12:00 UTC of a "yyyy-MM-dd" day; 1970-01-01 (12:00 UTC) when missing or not in that form.
    base::Date parseInputTPSDate(const std::optional<std::string>& text) const;

    // ---- Readers of the decoded reply
    std::shared_ptr<ZKPTPSTaxSettings> processTaxSettingsResponse(const base::Value& reply) const;
    Agencies processTaxAgenciesResponse(const base::Value& reply) const;
    std::vector<std::shared_ptr<ZKPSalesTax>> processTaxRatesResponse(const base::Value& reply) const;
    static base::Dictionary makeIdToTaxRateMap(const base::Array& records);
    std::vector<std::shared_ptr<ZKPTaxReturnLine>> processTaxReturnLinesResponse(const base::Value& reply) const;
    void readAgency(ZKPTaxAgency& agency, const base::Dictionary& json) const;
    void readTaxRate(ZKPSalesTax& rate, const base::Dictionary& json) const;
    void readTaxReturnLine(ZKPTaxReturnLine& line, const base::Dictionary& json) const;
    static base::Array preparePayloadForTaxSettings(const Agencies& agencies);
    // The merge of the rate history into the cached code; none when the cache has no code of the id.
    std::shared_ptr<ZKPSalesTaxCode> processTaxCodeRateHistoryResponse(const base::Value& reply,
                                                                       const std::string& taxCodeId) const;
    // Names and user-defined flags of the entries copied onto the usages' rates of the same id.
    static void updateTaxUsages(const Usages& usages, const base::Array* entries);

    // Decodes a reply for the operation's reply handler (9500 when it is not JSON), hands a cancellation
    // on as it is and answers 8 for any other failure.
    void handleServiceResponse(const base::Dictionary& response) override;
    void handleTPSResponse(const base::Dictionary& response) { handleServiceResponse(response); }

    std::string className() const override { return "ZKPTaxProductService"; }

private:
    using Reader = std::function<void(ZKPTaxProductService& self, const base::Value& reply)>;
    // Answers the block with error 8 in a later main-queue turn, for a write refused before its request.
    static void failWithoutRequest(Block block);
    static void handleSavedTaxCodeReply(ZKPTaxProductService& self, const base::Value& reply);
    // Starts one request whose reply handler is `reader` (it runs for a reply that is not an error reply).
    // An error reply is first logged with `errorReplyLog` (a "%@" format for the reply) when one is given.
    static void start(Block block, Reader reader, const std::string& url,
                      const std::optional<base::Dictionary>& query, const std::optional<std::string>& payload,
                      const std::optional<base::Dictionary>& headers, std::string_view errorReplyLog = {});
};

/*
 * Sends the US writes of tax codes: the create methods wrap a JSON list of rates, while edit and
 * deactivation send plain text bodies. Whether the company already has tax codes, as told by the
 * data accessor, decides both the shape of a create body and the URL it goes to, so these two must
 * be worked out from the same state. Replies to a create go through the shared
 * handleSavedTaxCodeReply; the other two check the result themselves and answer through the client
 * block. A null code, or an edit that cannot be expressed in its body, fails without a request.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

// The writes of tax codes on the US path: a single-rate or combined code (the first one of a company also
// switches sales tax on), the edit of a code's name and total rate, and its deactivation.

namespace {

using OptionalValue = std::optional<base::Value>;
using Usages = ZKPTaxProductService::Usages;

// The result points into the given object and is valid only as long as that object is; null input
// gives null.
const base::Value* member(const base::Value* object, std::string_view key) {
    const base::Dictionary* map = object ? object->asDictionary() : nullptr;
    return map ? map->find(key) : nullptr;
}

// An unparsed message, a missing result field and a field without text all count as failure.
bool isSuccess(const std::optional<base::Value>& result) {
    const base::Value* value = result ? member(&*result, ZKP_TAXPS_V1_RESULT) : nullptr;
    const auto* text = value ? value->asString() : nullptr;
    return text && *text == ZKP_TAXPS_V1_SUCCESS;
}

OptionalValue text(const std::optional<std::string>& value) {
    return value ? OptionalValue(base::Value(*value)) : std::nullopt;
}

// An id text as a JSON number; -1 when it is missing or does not read as a decimal number.
base::Value idNumber(const std::optional<std::string>& id) {
    // NaN stands for both a missing and an unreadable id, so one check covers them. "12" becomes
    // the number 12; "abc" and no id become -1, so the key is present in each entry.
    base::Decimal number = id ? base::Decimal::fromString(*id) : base::Decimal::notANumber();
    return number.isNaN() ? base::Value(-1) : base::Value(std::move(number));
}

OptionalValue usNumber(const std::optional<base::Decimal>& value) {
    return value ? OptionalValue(base::Value(ZKPTaxProductService::usNumberString(*value))) : std::nullopt;
}

// Shared by single and combined codes. Without an agency the entry has the agency id -1 and no
// agency name; the other optional values leave their keys out when missing.
base::Dictionary rateEntry(const std::shared_ptr<ZKPTaxAgency>& agency, OptionalValue rateId,
                           OptionalValue rateName, OptionalValue rateValue) {
    base::Dictionary entry;
    setJSONKeyValuePairs(
        entry, {
                   {ZKP_TAXPS_V1_TAX_AGENCY_ID, idNumber(agency ? agency->internalId() : std::nullopt)},
                   {ZKP_TAXPS_V1_AGENCY_NAME, text(agency ? agency->name() : std::nullopt)},
                   {ZKP_TAXPS_V1_TAX_RATE_ID, std::move(rateId)},
                   {ZKP_TAXPS_V1_TAX_RATE_NAME, std::move(rateName)},
                   {ZKP_TAXPS_V1_TAX_RATE_VALUE, std::move(rateValue)},
               });
    return entry;
}

// The common end of both create bodies. Wrapping comes last, since it puts text around the
// finished JSON.
std::string codeBody(const ZKPSalesTaxCode& code, base::Array rates) {
    base::Dictionary body;
    setJSONKeyValuePairs(body, {
                                   {ZKP_TAXPS_V1_TAX_CODE_NAME, text(code.name())},
                                   {ZKP_TAXPS_V1_SALES_TAX_RATES, base::Value(std::move(rates))},
                               });
    return ZKPTaxProductService::wrapUSTaxCodePayload(
        ZKPTaxProductService::jsonStringForObj(base::Value(std::move(body))));
}

const base::Dictionary& headers(std::string_view contentType) {
    // Both dictionaries are built once and shared by later requests. A content type other than
    // "text/plain" gets the JSON headers.
    static const base::Dictionary json{{"Content-Type", base::Value("application/json")}};
    static const base::Dictionary plain{{"Content-Type", base::Value("text/plain")}};
    return contentType == "text/plain" ? plain : json;
}

void answer(const ZKPTaxProductService::Block& block, ZKPServiceResult result) {
    if (block) block(std::move(result));
}

void aboutToUpload(const ZKPSalesTaxCode& code) {
    if (const auto accessor = ZKPSalesTaxCodeDataAccessor::accessor()) accessor->aboutToUploadEntity(code);
}

}  // namespace

bool ZKPTaxProductService::mustTurnOnTaxForUS() {
    // No accessor and no list of codes are treated like an empty list: sales tax is then to be
    // switched on. The answer is worked out anew on each call and changes as soon as the accessor
    // returns a code.
    const auto accessor = ZKPSalesTaxCodeDataAccessor::accessor();
    const auto codes = accessor ? accessor->getAllEntities() : std::nullopt;
    return !codes || codes->empty();
}

std::string ZKPTaxProductService::wrapUSTaxCodePayload(const std::string& json) {
    // Once the company has codes, the JSON goes out unchanged. For the first code, an object with
    // the two "taxable" flags comes first, then the separator, then the code's JSON in brackets,
    // so that {"a":1} becomes the one-element list [{"a":1}].
    if (!mustTurnOnTaxForUS()) return json;
    return base::format("{\"%@\":true,\"%@\":true}%@[%@]", ZKP_TAXPS_V1_MARK_NEW_PANDS_TAXABLE,
                        ZKP_TAXPS_V1_MARK_NEW_CUSTOMERS_TAXABLE, ZKP_TAXPS_V1_VALUE_STRING_SEPARATOR, json);
}

std::string ZKPTaxProductService::taxCodeURLForUS() {
    // Must agree with wrapUSTaxCodePayload: "/taxsetup" goes with the wrapped body, "/taxcode"
    // with the bare one. Both ask mustTurnOnTaxForUS, so body and URL belong in the same step,
    // with no change of the stored codes in between.
    return taxProductServiceURL() + (mustTurnOnTaxForUS() ? "/taxsetup" : "/taxcode");
}

std::string ZKPTaxProductService::preparePayloadForUSSingleTaxCode(const ZKPSalesTaxCode& code) {
    base::Array rates;
    // The usages only decide how many entries are sent. Name, rate and agency come from the code
    // itself, and the rate id is -1; a code without usages sends an empty list.
    const std::size_t count = code.salesTaxUsages() ? code.salesTaxUsages()->size() : 0;
    for (std::size_t i = 0; i < count; ++i)
        rates.push_back(base::Value(
            rateEntry(code.taxAgency(), base::Value(-1), text(code.name()), usNumber(code.salesTaxRate()))));
    return codeBody(code, std::move(rates));
}

std::string ZKPTaxProductService::preparePayloadForUSCombinedTaxCode(const ZKPSalesTaxCode& code) {
    base::Array rates;
    // Each entry takes agency, id, name and value from its own rate. A null usage or rate is not
    // skipped: it gives an entry with both ids -1 and no name or value.
    for (const auto& usage : code.combinedTaxUsages().value_or(Usages())) {
        const auto rate = usage ? usage->salesTax() : nullptr;
        rates.push_back(base::Value(rateEntry(
            rate ? rate->taxAgency() : nullptr, idNumber(rate ? rate->internalId() : std::nullopt),
            text(rate ? rate->name() : std::nullopt), usNumber(rate ? rate->taxRate() : std::nullopt))));
    }
    return codeBody(code, std::move(rates));
}

void ZKPTaxProductService::createUSSingleTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    // Built before start, in the same call that picks the URL, so both see the same stored codes.
    const std::string body = preparePayloadForUSSingleTaxCode(*code);
    start(std::move(block), handleSavedTaxCodeReply, taxCodeURLForUS(), std::nullopt, body,
          headers("application/json"));
}

void ZKPTaxProductService::createUSCombinedTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code,
                                                   Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    const std::string body = preparePayloadForUSCombinedTaxCode(*code);
    start(std::move(block), handleSavedTaxCodeReply, taxCodeURLForUS(), std::nullopt, body,
          headers("application/json"), "Received error when creating US combined tax code:\n%@");
}

void ZKPTaxProductService::editUSTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    aboutToUpload(*code);
    // The rate is looked up for noon UTC of the current day. The total can be missing, in which
    // case the edit is refused below.
    const auto rate = code->totalSalesTaxRateForDate(sameDayNoonUTC(base::Clock::now()));
    const std::string id = code->internalId().value_or("");
    const std::string name = code->name().value_or("");
    // The body is three fields joined by the separator: a field holding it would shift the others.
    const auto holdsSeparator = [](const std::string& field) {
        return field.find(ZKP_TAXPS_V1_VALUE_STRING_SEPARATOR) != std::string::npos;
    };
    // Checked before anything is sent. The block has not been moved yet at this point, so it can
    // still be given to failWithoutRequest.
    if (!rate || holdsSeparator(id) || holdsSeparator(name)) {
        ZKP_LOG_ERROR(
            "Tax Product Service Error: Unable to edit US tax code: the code has no rate for today or a "
            "field holds the separator");
        return failWithoutRequest(std::move(block));
    }
    // Id "12" and name "City" give 12, separator, City, separator and the rate as text; the order
    // of the fields is fixed.
    const std::string body = base::format("%@%@%@%@%@", id, ZKP_TAXPS_V1_VALUE_STRING_SEPARATOR, name,
                                          ZKP_TAXPS_V1_VALUE_STRING_SEPARATOR, usNumberString(*rate));
    // Holding the shared pointer keeps the code alive until the reply, when its id is handed back
    // as the data.
    start(
        std::move(block),
        [code](ZKPTaxProductService& self, const base::Value& reply) {
            const auto result = parseMessageResponse(reply);
            if (isSuccess(result)) {
                answer(self.clientBlock(),
                       ZKPServiceResult::withData(code->internalId() ? base::Value(*code->internalId())
                                                                     : base::Value()));
                return;
            }
            ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to edit US tax code:\n%@",
                                       ZKPUtilities::shapeDescription(result.value_or(base::Value()))));
            answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
        },
        taxProductServiceURL() + "/edittaxcode", std::nullopt, body, headers("text/plain"));
}

void ZKPTaxProductService::deactivateUSTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    aboutToUpload(*code);
    // Used twice: as it is in the query dictionary and percent-encoded in the body, where "5&6"
    // becomes "5%266".
    const std::string id = code->internalId().value_or("");
    // The id is a form value of the body: encoded, so that it cannot add fields of its own.
    const std::string body =
        base::format("taxCodeId=%@", base::percentEncode(id, base::AllowedCharacters::unreserved()));
    // Captures nothing, because the answer on success is the success text and not the code's id as
    // after an edit.
    start(
        std::move(block),
        [](ZKPTaxProductService& self, const base::Value& reply) {
            const auto result = parseMessageResponse(reply);
            if (isSuccess(result)) {
                answer(self.clientBlock(),
                       ZKPServiceResult::withData(base::Value(std::string(ZKP_TAXPS_V1_SUCCESS))));
                return;
            }
            ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to deactivate US tax code:\n%@",
                                       ZKPUtilities::shapeDescription(result.value_or(base::Value()))));
            answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
        },
        taxProductServiceURL() + "/deactivatetaxcode",
        base::Dictionary{{std::string(ZKP_TAXPS_V1_TAX_CODE_ID), base::Value(id)}}, body,
        headers("text/plain"));
}

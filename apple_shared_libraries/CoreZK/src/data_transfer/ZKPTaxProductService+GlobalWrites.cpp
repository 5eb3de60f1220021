/*
 * Builds the request body for each write from a ZKPSalesTaxCode and hands it to start together
 * with a URL, JSON headers and a reply handler. A null code takes another way: failWithoutRequest
 * answers with an error and nothing is sent. The helpers at the top turn optional model values
 * into optional JSON values, so that a missing value leaves its key out of the body. The three
 * save requests share handleSavedTaxCodeReply, while the edit brings a handler of its own because
 * it accepts other replies and answers with the id the code already has. Some steps change the
 * model before it is read (rate names, tax-on-tax order), so their order matters.
 */
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "model/accounting/ZKPTaxReturnLine.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

// The writes of tax codes on the global path: a code filed with an existing agency, a code with a new
// agency, a new code group and the change of a code's rates from a day.

namespace {

using OptionalValue = std::optional<base::Value>;
using Usages = ZKPTaxProductService::Usages;

// A null object, a value that is no dictionary and a missing key all give null, so lookups can be
// chained without checks in between. The pointer leads into the given object: keep that object
// alive while the result is used, and copy the value before returning it.
const base::Value* member(const base::Value* object, std::string_view key) {
    const base::Dictionary* map = object ? object->asDictionary() : nullptr;
    return map ? map->find(key) : nullptr;
}

// A missing value and one that holds no text never match, so a reply without the expected field
// counts as a failure.
bool isText(const base::Value* value, std::string_view expected) {
    const auto* text = value ? value->asString() : nullptr;
    return text && *text == expected;
}

OptionalValue text(const std::optional<std::string>& value) {
    return value ? OptionalValue(base::Value(*value)) : std::nullopt;
}

// Formats the number as text in the service's outbound form. A missing rate stays missing instead
// of being sent as zero.
OptionalValue outboundNumber(const std::optional<base::Decimal>& value) {
    return value ? OptionalValue(base::Value(ZKPTaxProductService::outboundTPSNumberString(*value)))
                 : std::nullopt;
}

std::string withoutLineFeeds(const std::string& value) { return stringByReplacingNewlineCharacters(value); }

// The id of a return line as sent: the empty text for no line, a line without an id or the id "-1".
std::string returnLineId(const std::shared_ptr<ZKPTaxReturnLine>& line) {
    // The empty text is still a value, so the key stays in the entry, unlike the optional fields
    // that are left out. A line with id "7" gives "7"; a line with id "-1" gives "".
    const auto id = line ? line->internalId() : std::nullopt;
    return id && *id != "-1" ? *id : std::string();
}

// Only the first usage of a list is ever sent by the callers. The result is null for a missing
// list, an empty list and a null first element alike, and the callers then add no rate element.
std::shared_ptr<ZKPSalesTaxUsage> firstUsage(const std::optional<Usages>& usages) {
    return usages && !usages->empty() ? usages->front() : nullptr;
}

// An id text as a JSON number; none when it is missing or does not read as a decimal number.
OptionalValue idNumber(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    // A text that cannot be read comes back as NaN rather than as a failure, hence the check
    // before it becomes a value: "12" is sent as the number 12, "abc" gives none.
    base::Decimal number = base::Decimal::fromString(*id);
    return number.isNaN() ? std::nullopt : OptionalValue(base::Value(std::move(number)));
}

// The last step of all four body builders: the body is serialised first and the resulting JSON
// text is then escaped as a string. Escaping must come second, since it works on the finished
// text.
std::string literalOf(const base::Value& body) {
    return ZKPTaxProductService::escapedJSONString(ZKPTaxProductService::jsonStringForObj(body));
}

const base::Dictionary& jsonHeaders() {
    // Built once, on the first call; later requests share the same dictionary, so the returned
    // reference stays valid.
    static const base::Dictionary headers{{"Content-Type", base::Value("application/json")}};
    return headers;
}

// Calling an empty std::function would throw, so a caller that passes no block simply gets no
// answer.
void answer(const ZKPTaxProductService::Block& block, ZKPServiceResult result) {
    if (block) block(std::move(result));
}

}  // namespace

// ---- Entries

base::Dictionary ZKPTaxProductService::taxRateMapFromUsageForTaxCode(const ZKPSalesTaxUsage& usage,
                                                                     const ZKPSalesTaxCode&,
                                                                     std::int64_t appliesTo) {
    // The rate may be null. The entry then has no rate value and no name, empty return line ids
    // and the account type "2", which is what every account type other than liability gives. The
    // applicability is sent one higher than the model's number and as text: 0 for sales becomes
    // "1", 1 for purchases becomes "2".
    const auto& rate = usage.salesTax();
    base::Dictionary entry;
    setJSONKeyValuePairs(
        entry,
        {
            {ZKP_TAXPS_V1_TAX_RATE_APPLICABLE_ON, base::Value(std::to_string(appliesTo + 1))},
            {ZKP_TAXPS_V1_TAX_RATE_VALUE, outboundNumber(rate ? rate->taxRate() : std::nullopt)},
            {ZKP_TAXPS_V1_TAX_RATE_ACCOUNT_TYPE_ID,
             base::Value(rate && rate->accountType() == ZKPSalesTaxCode::kAccountTypeLiability ? "1" : "2")},
            {ZKP_TAXPS_V1_TAX_RETURN_LINE_ID,
             base::Value(returnLineId(rate ? rate->taxReturnLine() : nullptr))},
            {ZKP_TAXPS_V1_NET_TXN_AMT_RETURN_LINE_ID,
             base::Value(returnLineId(rate ? rate->netReturnLine() : nullptr))},
            {ZKP_TAXPS_V1_TAX_RATE_NAME, text(rate ? rate->name() : std::nullopt)},
        });
    return entry;
}

// Describes a rate to be filed with an agency that is created in the same request. Agency id and
// rate id are sent as -1 whatever the model holds, and the agency's name comes from the code. The
// rate's name is derived from the code's taxRateName for sales (0) or purchases (1), and the
// model's own rate is not renamed, unlike in taxRateJSONForTaxUsage.
base::Dictionary ZKPTaxProductService::taxRateMapFromUsageForNewTaxCode(const ZKPSalesTaxUsage& usage,
                                                                        const ZKPSalesTaxCode& code,
                                                                        std::int64_t appliesTo) {
    const auto& rate = usage.salesTax();
    const std::string name = appliesTo != 0
                                 ? ZKPSalesTaxCode::inheritedPurchaseTaxNameFromName(code.taxRateName())
                                 : ZKPSalesTaxCode::inheritedSalesTaxNameFromName(code.taxRateName());
    base::Dictionary entry;
    setJSONKeyValuePairs(
        entry,
        {
            {ZKP_TAXPS_V1_TAX_AGENCY_ID, base::Value(-1)},
            {ZKP_TAXPS_V1_AGENCY_NAME, text(code.taxAgency() ? code.taxAgency()->name() : std::nullopt)},
            {ZKP_TAXPS_V1_TAX_RATE_APPLICABLE_ON, base::Value(std::to_string(appliesTo + 1))},
            {ZKP_TAXPS_V1_TAX_RATE_ID, base::Value(-1)},
            {ZKP_TAXPS_V1_TAX_RATE_NAME, base::Value(name)},
            {ZKP_TAXPS_V1_TAX_RATE_VALUE, outboundNumber(rate ? rate->taxRate() : std::nullopt)},
        });
    return entry;
}

// Fills the agency part of the body from both the code and its agency. The option of the code
// gives two flags: 0 means sales only, 1 means purchases only, and another value such as 2 sets
// both. A code without an agency still yields an object, with reclaim false, basis type "2" and
// the agency's texts left out. The agency's name serves as its code as well.
base::Dictionary ZKPTaxProductService::jsonObjForNewTaxAgency(const ZKPSalesTaxCode& code) {
    const auto& agency = code.taxAgency();
    base::Dictionary object;
    setJSONKeyValuePairs(
        object,
        {
            {ZKP_TAXPS_V1_FILING_FREQUENCY,
             agency ? OptionalValue(
                          base::Value(ZKPTaxAgency::filingFrequencyToFrequencyId(agency->filingFrequency())))
                    : std::nullopt},
            {ZKP_TAXPS_V1_IS_RECLAIM_TAX_ON_PURCHASE,
             base::Value(agency && agency->isPurchaseTaxReclaimable())},
            {ZKP_TAXPS_V1_IS_TAX_ON_PURCHASE, base::Value(code.appliesToOption() != 0)},
            {ZKP_TAXPS_V1_IS_TAX_ON_SALES, base::Value(code.appliesToOption() != 1)},
            {ZKP_TAXPS_V1_REPORT_BASIS_TYPE,
             base::Value(agency && agency->reportingMethod() == ZKPTaxAgency::kReportingMethodAccrual ? "1"
                                                                                                      : "2")},
            {ZKP_TAXPS_V1_AGENCY_CODE, text(agency ? agency->name() : std::nullopt)},
            {ZKP_TAXPS_V1_TAX_AGENCY_DESCRIPTION,
             code.taxRateDescription()
                 ? OptionalValue(base::Value(withoutLineFeeds(*code.taxRateDescription())))
                 : std::nullopt},
            {ZKP_TAXPS_V1_TAX_AGENCY_ID, base::Value(-1)},
            {ZKP_TAXPS_V1_AGENCY_NAME, text(agency ? agency->name() : std::nullopt)},
            {ZKP_TAXPS_V1_TAX_NAME, text(code.name())},
            {ZKP_TAXPS_V1_TAX_REGISTRATION_NUMBER,
             text(agency ? agency->taxRegistrationNumber() : std::nullopt)},
        });
    return object;
}

base::Dictionary ZKPTaxProductService::taxRateJSONForTaxUsage(const ZKPSalesTaxUsage& usage,
                                                              const ZKPSalesTaxCode& code,
                                                              bool isSalesTaxRate) {
    // The rename changes the rate object held by the usage, although the usage is passed as const,
    // and it lasts after the request. It has to come before the map is built, because
    // taxRateMapFromUsageForTaxCode reads the name from that same object.
    if (const auto& rate = usage.salesTax())
        rate->setName(isSalesTaxRate ? ZKPSalesTaxCode::inheritedSalesTaxNameFromName(code.name())
                                     : ZKPSalesTaxCode::inheritedPurchaseTaxNameFromName(code.name()));
    return taxRateMapFromUsageForTaxCode(usage, code, isSalesTaxRate ? 0 : 1);
}

// ---- Bodies

std::string ZKPTaxProductService::prepareTaxCodePayloadForExistingAgency(const ZKPSalesTaxCode& code) {
    // The body is an array whose elements differ in kind: first the agency and the code's name,
    // then the sales rate, then the purchase rate. A code with only a purchase usage gives two
    // elements, so the applicability inside a rate, not its position, tells sales from purchases.
    base::Array elements;
    base::Dictionary first;
    // An agency without an id that reads as a decimal number sends no "agencyId"; the service refuses it.
    setJSONKeyValuePairs(first,
                         {
                             {ZKP_TAXPS_V1_AGENCY_ID,
                              idNumber(code.taxAgency() ? code.taxAgency()->internalId() : std::nullopt)},
                             {ZKP_TAXPS_V1_TAX_CODE_NAME, text(code.name())},
                             {ZKP_TAXPS_V1_TAX_RATE_DESCRIPTION,
                              code.taxRateDescription()
                                  ? OptionalValue(base::Value(withoutLineFeeds(*code.taxRateDescription())))
                                  : text(code.name())},
                         });
    elements.push_back(base::Value(std::move(first)));
    // The entry copies the rate's name when it is built, so the purchase step below cannot alter
    // the sales entry even if both usages hold the same rate object.
    if (const auto sales = firstUsage(code.salesTaxUsages()))
        elements.push_back(base::Value(taxRateJSONForTaxUsage(*sales, code, true)));
    if (const auto purchase = firstUsage(code.purchaseTaxUsages()))
        elements.push_back(base::Value(taxRateJSONForTaxUsage(*purchase, code, false)));
    return literalOf(base::Value(std::move(elements)));
}

// Here the body is one object, with the agency nested in it and the rates in a list, instead of
// the mixed array used for an existing agency. The list is sent even when the code has no usages,
// and is then empty. The code's name is taken from taxRateName, the same source as the names of
// the rates.
std::string ZKPTaxProductService::prepareTaxCodePayloadForNewAgency(const ZKPSalesTaxCode& code) {
    base::Array rates;
    if (const auto sales = firstUsage(code.salesTaxUsages()))
        rates.push_back(base::Value(taxRateMapFromUsageForNewTaxCode(*sales, code, 0)));
    if (const auto purchase = firstUsage(code.purchaseTaxUsages()))
        rates.push_back(base::Value(taxRateMapFromUsageForNewTaxCode(*purchase, code, 1)));
    base::Dictionary body;
    setJSONKeyValuePairs(body,
                         {
                             {ZKP_TAXPS_V1_TAX_AGENCY, base::Value(jsonObjForNewTaxAgency(code))},
                             {ZKP_TAXPS_V1_TAX_CODE_DESCRIPTION,
                              code.taxRateDescription()
                                  ? OptionalValue(base::Value(withoutLineFeeds(*code.taxRateDescription())))
                                  : std::nullopt},
                             {ZKP_TAXPS_V1_TAX_CODE_NAME, text(code.taxRateName())},
                             {ZKP_TAXPS_V1_TAX_RATES, base::Value(std::move(rates))},
                         });
    return literalOf(base::Value(std::move(body)));
}

std::string ZKPTaxProductService::preparePayloadForNewTaxCodeGroup(const ZKPSalesTaxCode& code) {
    base::Array elements;
    // An empty description counts as missing here, and the code's name is sent in its place.
    const auto& description = code.descriptionText();
    base::Dictionary first;
    setJSONKeyValuePairs(first, {
                                    {ZKP_TAXPS_V1_TAX_CODE_DESCRIPTION,
                                     description && !description->empty()
                                         ? OptionalValue(base::Value(withoutLineFeeds(*description)))
                                         : text(code.name())},
                                    {ZKP_TAXPS_V1_TAX_CODE_NAME, text(code.name())},
                                });
    elements.push_back(base::Value(std::move(first)));
    // A code without combined usages gives a body with just the first element. Null usages are
    // skipped; a usage without a rate is still sent, but without a rate id.
    for (const auto& usage : code.combinedTaxUsages().value_or(Usages())) {
        if (!usage) continue;
        const auto& rate = usage->salesTax();
        base::Dictionary element;
        // Refers to an existing rate by its id and adds how it is applied in this group. The
        // tax-on-tax order is read as it stands, so it must have been assigned beforehand. An
        // applicability of 1 is sent as "2".
        setJSONKeyValuePairs(element,
                             {
                                 {ZKP_TAXPS_V1_TAX_ON_TAX_ORDER, base::Value(usage->taxOnTaxOrder())},
                                 {ZKP_TAXPS_V1_TAX_RATE_APPLICABLE_ON,
                                  base::Value(std::to_string(usage->applicability() + 1))},
                                 {ZKP_TAXPS_V1_TAX_RATE_ID, text(rate ? rate->internalId() : std::nullopt)},
                                 {ZKP_TAXPS_V1_TAX_RATE_ORDER, base::Value(usage->taxOrder())},
                             });
        elements.push_back(base::Value(std::move(element)));
    }
    return literalOf(base::Value(std::move(elements)));
}

std::string ZKPTaxProductService::preparePayloadForTaxCodeEdit(const ZKPSalesTaxCode& code) {
    // Missing values are handled in two ways: a missing day, id or name leaves its key out, while
    // both rate values and the description are sent every time, from a default Decimal or as the
    // empty text.
    const auto& day = code.currentEffectiveDate();
    base::Dictionary body;
    setJSONKeyValuePairs(
        body, {
                  {ZKP_TAXPS_V1_FROM_DATE,
                   day ? OptionalValue(base::Value(outboundTPSDateString(*day))) : std::nullopt},
                  {ZKP_TAXPS_V1_PURCHASE_RATE_VALUE,
                   base::Value(outboundTPSNumberString(code.purchaseTaxRate().value_or(base::Decimal())))},
                  {ZKP_TAXPS_V1_SALES_RATE_VALUE,
                   base::Value(outboundTPSNumberString(code.salesTaxRate().value_or(base::Decimal())))},
                  {ZKP_TAXPS_V1_TAX_CODE_ID, text(code.internalId())},
                  {ZKP_TAXPS_V1_TAX_RATE_DESCRIPTION,
                   base::Value(withoutLineFeeds(code.descriptionText().value_or("")))},
                  {ZKP_TAXPS_V1_TAX_RATE_NAME, text(code.name())},
              });
    return literalOf(base::Value(std::move(body)));
}

// ---- Replies

std::optional<base::Value> ZKPTaxProductService::processSavedTaxCodeResponse(const base::Value& reply) const {
    // Gives the id of the saved code, or none when the reply does not report success. An
    // unreadable message ends in the same branch, since the lookup in a null result finds nothing.
    const auto result = parseMessageResponse(reply);
    const base::Value* resultValue = result ? &*result : nullptr;
    if (!isText(member(resultValue, ZKP_TAXPS_V1_RESULT), ZKP_TAXPS_V1_SUCCESS)) {
        ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to save tax code:\n%@",
                                   ZKPUtilities::shapeDescription(reply)));
        return std::nullopt;
    }
    // The id is taken from the nested saved code when there is one, and otherwise from the result
    // itself. A nested object without an id does not fall back to the outer one.
    const base::Value* saved = member(resultValue, ZKP_TAXPS_V1_SAVED_TAX_CODE);
    const base::Value* id =
        saved ? member(saved, ZKP_TAXPS_V1_TAX_CODE_ID) : member(resultValue, ZKP_TAXPS_V1_TAX_CODE_ID);
    // Success without an id still has to differ from failure, so it gives an empty text instead of
    // none. The value is copied, because the pointer leads into the local result.
    return id && !id->isNull() ? *id : base::Value(std::string());
}

// Shared by the three save requests. The client error is built from the whole reply, not from the
// parsed result, which may be missing in this branch.
void ZKPTaxProductService::handleSavedTaxCodeReply(ZKPTaxProductService& self, const base::Value& reply) {
    if (auto id = self.processSavedTaxCodeResponse(reply)) {
        answer(self.clientBlock(), ZKPServiceResult::withData(std::move(*id)));
        return;
    }
    answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
}

// Answers in a later main-queue turn, never inside the call, so a caller sees the same order of
// events as with a real request. The block is moved into the queued closure and needs nothing else
// to stay alive.
void ZKPTaxProductService::failWithoutRequest(Block block) {
    base::DispatchQueue::main()->async([block = std::move(block)] {
        answer(block, ZKPServiceResult::withError(ZKPError::errorWithCode(kGenericFailure)));
    });
}

// ---- Requests

void ZKPTaxProductService::saveTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    // The body is finished text before the request starts, so later changes to the code do not
    // reach it. The handler reads the id from the reply and therefore does not hold on to the
    // code.
    start(std::move(block), handleSavedTaxCodeReply, globalTaxProductServiceURL() + "/taxrate", std::nullopt,
          prepareTaxCodePayloadForExistingAgency(*code), jsonHeaders());
}

void ZKPTaxProductService::saveTaxCodeForNewTaxAgency(const std::shared_ptr<ZKPSalesTaxCode>& code,
                                                      Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    start(std::move(block), handleSavedTaxCodeReply, globalTaxProductServiceURL() + "/customtax",
          std::nullopt, prepareTaxCodePayloadForNewAgency(*code), jsonHeaders());
}

void ZKPTaxProductService::saveNewTaxCodeGroup(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    // The usual entry for a new group: the code's tax-on-tax orders are assigned anew before
    // sending. Use the overload with false to send the orders already set.
    saveNewTaxCodeGroup(code, std::move(block), true);
}

void ZKPTaxProductService::saveNewTaxCodeGroup(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block,
                                               bool assignTaxOnTaxOrder) {
    if (!code) return failWithoutRequest(std::move(block));
    // Changes the caller's code and must run before the body is built, which copies each usage's
    // order into its element.
    if (assignTaxOnTaxOrder) code->assignTaxOnTaxOrder();
    start(std::move(block), handleSavedTaxCodeReply, globalTaxProductServiceURL() + "/taxcode", std::nullopt,
          preparePayloadForNewTaxCodeGroup(*code), jsonHeaders());
}

void ZKPTaxProductService::editGlobalTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code, Block block) {
    if (!code) return failWithoutRequest(std::move(block));
    // The accessor is told before the body is built and before the request starts; without an
    // accessor this step is left out.
    if (const auto accessor = ZKPSalesTaxCodeDataAccessor::accessor()) accessor->aboutToUploadEntity(*code);
    // The handler captures the shared pointer, which keeps the code alive until the reply arrives.
    // Its id is read at that time.
    start(
        std::move(block),
        [code](ZKPTaxProductService& self, const base::Value& reply) {
            const auto result = parseMessageResponse(reply);
            const base::Value* status = result ? member(&*result, ZKP_TAXPS_V1_STATUS) : nullptr;
            // An edit that changed nothing is reported as "unchanged" and counts as done, just
            // like a success.
            if (isText(status, ZKP_TAXPS_V1_SUCCESS) || isText(status, ZKP_TAXPS_V1_UNCHANGED)) {
                // The data is the id of the code that was passed in, as the reply's id is not
                // used; a code without an id gives a null value.
                answer(self.clientBlock(),
                       ZKPServiceResult::withData(code->internalId() ? base::Value(*code->internalId())
                                                                     : base::Value()));
                return;
            }
            ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to edit global tax code:\n%@",
                                       ZKPUtilities::shapeDescription(result.value_or(base::Value()))));
            answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
        },
        globalTaxProductServiceURL() + "/taxcoderatehistory", std::nullopt,
        preparePayloadForTaxCodeEdit(*code), jsonHeaders());
}

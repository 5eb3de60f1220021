/*
 * Runs the tax product service requests for settings, agencies, rates, return lines and a tax
 * code's rate history, and turns each reply into model objects. A static call passes start() a
 * reader, which is stored on a fresh instance before the transfer begins. The reply then goes
 * through handleServiceResponse(), which decodes the bytes, to the local block, which sorts out
 * error replies, and on to the reader, which answers the client block. Rates and tax codes are
 * merged into objects that the local cache already holds, so a reader can change shared state,
 * while agencies and return lines are built new. Date and number formatters are shared by the
 * whole process behind one mutex.
 */
#include "data_transfer/ZKPTaxProductService.h"

#include <map>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/HTMLUtil.h"
#include "base/JSON.h"
#include "base/Locale.h"
#include "base/NumberFormatter.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProtocol.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "dto/zkw/tps/ZKPTPSTaxSettings.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "model/accounting/ZKPTaxReturnLine.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

using OptionalString = std::optional<std::string>;

// 43200 seconds, added to a UTC midnight. Noon UTC falls on the same calendar day in zones from
// UTC-12 up to just under UTC+12, so a day shown in local time rarely shifts.
constexpr double kNoon = 12 * 3600.0;

// A reply or result object in a log line: its keys and sizes, never its tax data.
std::string shapeForLog(const base::Value& value) { return ZKPUtilities::shapeDescription(value); }

// A null object, a value that is not a dictionary and a missing key all give null, so lookups can
// be nested without a check at each level. The pointer refers into the object and lasts only as
// long as it does.
const base::Value* member(const base::Value* object, std::string_view key) {
    const base::Dictionary* map = object ? object->asDictionary() : nullptr;
    return map ? map->find(key) : nullptr;
}

const base::Value* member(const base::Dictionary& object, std::string_view key) { return object.find(key); }

// Reads a value nested two levels down; null when either level is missing or the first is not a
// dictionary.
const base::Value* path(const base::Dictionary& object, std::string_view first, std::string_view second) {
    return member(member(object, first), second);
}

// The value's own text for a string, its digits for a number; none for anything else.
OptionalString textForm(const base::Value* value) {
    // Ids can arrive as a number or as text. Both come out as text, so the number 12 and the text
    // "12" compare equal to a cached id of "12".
    if (!value) return std::nullopt;
    if (const auto* text = value->asString()) return *text;
    if (value->isNumber()) return value->stringValue();
    return std::nullopt;
}

// Stricter than textForm(): a number gives none here, so use it for fields that are only
// meaningful as text.
OptionalString string(const base::Value* value) {
    const auto* text = value ? value->asString() : nullptr;
    return text ? OptionalString(*text) : std::nullopt;
}

// For names and descriptions that arrive with HTML entities; the unescaped text is what the models
// store. A missing value stays none and does not become an empty string.
OptionalString unescaped(const base::Value* value) {
    auto text = string(value);
    return text ? OptionalString(base::HTMLUtil::unescapeString(*text)) : std::nullopt;
}

// An exact, case-sensitive match; a missing or non-text value never matches, even against an empty
// expected text.
bool isText(const base::Value* value, std::string_view expected) {
    const auto* text = value ? value->asString() : nullptr;
    return text && *text == expected;
}

// The array is borrowed from the result, so callers keep the parsed result in a local variable for
// as long as they walk the list.
const base::Array* listOf(const std::optional<base::Value>& result, std::string_view key) {
    const base::Value* list = result ? member(&*result, key) : nullptr;
    return list ? list->asArray() : nullptr;
}

// Wraps the shared pointer itself, so the receiver of "data" gets the same object and can cast it
// back with asObject().
base::Value objectValue(const std::shared_ptr<base::Object>& object) { return base::Value(object); }

// Gives a list answer in the generic form that a service result carries.
// getRateHistoryForTaxCode() unpacks such a list again with a dynamic cast for each element.
template <class T>
base::Value objectList(const std::vector<std::shared_ptr<T>>& objects) {
    base::Array list;
    list.reserve(objects.size());
    for (const auto& object : objects) list.push_back(objectValue(object));
    return base::Value(std::move(list));
}

// Sent with requests that have a body; the reads without a payload pass no headers.
const base::Dictionary& jsonHeaders() {
    static const base::Dictionary headers{{"Content-Type", base::Value("application/json")}};
    return headers;
}

// The class-wide formatters, made once; ICU formatters are used under the lock.
struct Formatters {
    std::mutex mutex;
    // The transparent comparator std::less<> lets find() take a string_view or a literal without
    // building a std::string first.
    std::map<std::string, std::unique_ptr<base::DateFormatter>, std::less<>> dates;
    std::map<std::string, std::unique_ptr<base::NumberFormatter>, std::less<>> numbers;
    // These two point into the maps above, which own the formatters. The maps are filled in the
    // constructor and not changed later, which keeps the pointers valid.
    base::DateFormatter* defaultDate = nullptr;
    base::NumberFormatter* usNumber = nullptr;

    Formatters() {
        // The keys are the format names that a company's preferences return, and the patterns are
        // what ICU needs. A name absent from this table falls back to the default date format.
        const std::pair<std::string_view, const char*> patterns[] = {
            {ZKP_V3_YYYY_MM_DD_SLASH, "yyyy/MM/dd"}, {ZKP_V3_MM_DD_YYYY_SLASH, "MM/dd/yyyy"},
            {ZKP_V3_DD_MM_YYYY_SLASH, "dd/MM/yyyy"}, {ZKP_V3_YYYY_MM_DD_DASH, "yyyy-MM-dd"},
            {ZKP_V3_MM_DD_YYYY_DASH, "MM-dd-yyyy"},  {ZKP_V3_DD_MM_YYYY_DASH, "dd-MM-yyyy"},
            {ZKP_V3_YYYY_MM_DD_DOT, "yyyy.MM.dd"},   {ZKP_V3_MM_DD_YYYY_DOT, "MM.dd.yyyy"},
            {ZKP_V3_DD_MM_YYYY_DOT, "dd.MM.yyyy"},
        };
        // The system's locale; the UTC zone, since the values are days held at 12:00 UTC.
        for (const auto& [name, pattern] : patterns)
            dates.emplace(std::string(name), std::make_unique<base::DateFormatter>(
                                                 pattern, base::Locale::currentLocale(), base::TimeZone::utc()));
        // Dereferenced without a check because the table above holds this name; removing that row
        // would break the constructor. Incoming dates are parsed with this formatter too, so its
        // pattern must stay the one the service sends.
        defaultDate = dates.find(ZKP_V3_YYYY_MM_DD_DASH)->second.get();
        const std::pair<const char*, const char*> locales[] = {
            {"US Number Format", "en_US"}, {"French Number Format", "fr_FR"}, {"German Number Format", "de_DE"}};
        for (const auto& [name, locale] : locales) {
            auto formatter = std::make_unique<base::NumberFormatter>(base::NumberFormatter::Style::Decimal,
                                                                     base::Locale(locale));
            // Caps the fraction at seven digits for the three locales; the US formatter is then
            // narrowed further by its explicit patterns.
            formatter->setMaximumFractionDigits(7);
            numbers.emplace(name, std::move(formatter));
        }
        usNumber = numbers.find("US Number Format")->second.get();
        // One fraction digit is required and six more are optional, with no grouping: 7 gives
        // "7.0", 1234.5 gives "1234.5" and -3 gives "-3.0".
        usNumber->setPositiveFormat("#####0.0######");
        usNumber->setNegativeFormat("-#####0.0######");
    }
};

Formatters& formatters() {
    // Initialisation of a local static is thread-safe. As the object is never deleted, no
    // destructor runs at exit while another thread might still be formatting.
    static Formatters* shared = new Formatters();  // lives for the process
    return *shared;
}

// Null when there is no provider, so callers must be ready to fall back to their defaults.
std::shared_ptr<ZKPCompanyPreferences> companyPreferences() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getCompanyPreferences() : nullptr;
}

// Without a configuration path the company counts as not global, which makes the rate history
// merge reorder the sales usages.
bool isGlobalCompany() {
    const auto configuration = ZKPAppConfig::sharedInstance()->configurationPath();
    return configuration && configuration->isGlobal();
}

void answer(const ZKPTaxProductService::Block& block, ZKPServiceResult result) {
    // An empty block is allowed: the result is then dropped, so callers need no check of their
    // own.
    if (block) block(std::move(result));
}

}  // namespace

// ---- Requests

void ZKPTaxProductService::start(Block block, Reader reader, const std::string& url,
                                 const std::optional<base::Dictionary>& query,
                                 const std::optional<std::string>& payload,
                                 const std::optional<base::Dictionary>& headers,
                                 std::string_view errorReplyLog) {
    // Each request gets its own instance, so the client block and reader of simultaneous calls
    // cannot mix.
    auto service = std::make_shared<ZKPTaxProductService>();
    service->setClientBlock(std::move(block));
    // The handler reaches its instance weakly: the instance's own block never keeps it alive.
    std::weak_ptr<ZKPTaxProductService> weak = service;
    // The log format is captured as a string_view and read only when the reply arrives, so it must
    // outlive the request; a string literal does.
    service->setLocalBlock([weak, reader = std::move(reader), errorReplyLog](const base::Value& reply) {
        const auto self = weak.lock();
        if (!self) return;
        // Error replies end here, so a reader sees only the others. That still includes envelopes
        // without a readable result object, which is why the readers accept an absent result.
        if (isErrorResponse(reply)) {
            if (!errorReplyLog.empty()) ZKP_LOG_ERROR(base::format(errorReplyLog, shapeForLog(reply)));
            answer(self->clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
            return;
        }
        reader(*self, reply);
    });
    // Comes last because the reply is delivered through the two blocks set above.
    service->doDataTransferFromURL(url, query, payload, headers);
}

void ZKPTaxProductService::handleServiceResponse(const base::Dictionary& response) {
    // The three outcomes are tested in order: reply bytes, then cancellation, then everything else
    // as the generic failure 8.
    if (const base::Value* data = response.find("data")) {
        const base::Data* bytes = data->asData();
        std::expected<base::Value, base::Error> decoded =
            bytes ? base::JSON::read(std::string_view(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()))
                  : std::unexpected(base::Error("ZKPTaxProductService", kReplyNotJSON));
        // A bare number, string or null at the top level gets the same error as unreadable text,
        // since an envelope must be a container.
        if (decoded && !decoded->isDictionary() && !decoded->isArray())
            decoded = std::unexpected(base::Error("ZKPTaxProductService", kReplyNotJSON));
        // The decoder's own description goes to the log only; the client gets code 9500.
        if (!decoded) {
            ZKP_LOG_ERROR(base::format("Error parsing managed tax data info: %@", decoded.error().description()));
            answer(clientBlock(), ZKPServiceResult::withError(ZKPError::errorWithCode(kReplyNotJSON)));
            return;
        }
        // Only the decoding is done here. Whether the reply reports an error is decided in the
        // block that start() installed, which then also answers the client.
        if (localBlock()) localBlock()(*decoded);
        return;
    }
    // The presence of the key is enough; its value is not looked at. The client gets a result with
    // the cancelled flag and no error.
    if (response.contains("cancelled")) {
        ZKPServiceResult result;
        result.cancelled = true;
        answer(clientBlock(), std::move(result));
        return;
    }
    answer(clientBlock(), ZKPServiceResult::withError(ZKPError::errorWithCode(kGenericFailure)));
}

// Callers append their own path, which begins with a slash: with realm 123 the settings request
// ends in "/globaltax/123/taxsettings".
std::string ZKPTaxProductService::globalTaxProductServiceURL() {
    return base::format("%@/productservice/v1/globaltax/%@", ZKPAppConfig::sharedInstance()->kexPassThroughURL(),
                        ZKPAppContext::sharedInstance()->currentRealmId().value_or(""));
}

std::string ZKPTaxProductService::taxProductServiceURL() {
    return base::format("%@/productservice/v1/tax/%@", ZKPAppConfig::sharedInstance()->kexPassThroughURL(),
                        ZKPAppContext::sharedInstance()->currentRealmId().value_or(""));
}

// ---- Envelope and errors

std::optional<base::Value> ZKPTaxProductService::parseMessageResponse(const base::Value& reply) {
    const base::Value* success = member(&reply, ZKP_TAXPS_V1_SUCCESS);
    const base::Value* message = member(&reply, ZKP_TAXPS_V1_MESSAGE);
    // The payload is JSON inside JSON. The first decoding yields the envelope, whose message is
    // text, and this second one yields the result object that the readers work on.
    if (!success || success->integerValue() == 0 || !message) return std::nullopt;
    const auto* text = message->asString();
    return text ? parseJSONString(*text) : std::nullopt;
}

// A reply is an error only when its message decodes and the result field inside equals the error
// text. The "success" field alone does not decide it, because a zero there already makes the
// parsed result none.
bool ZKPTaxProductService::isErrorResponse(const base::Value& reply) {
    const auto result = parseMessageResponse(reply);
    return result && isText(member(&*result, ZKP_TAXPS_V1_RESULT), ZKP_TAXPS_V1_ERROR);
}

std::shared_ptr<ZKPError> ZKPTaxProductService::clientErrorFromTPSResponse(const base::Value& reply) {
    // Searches the raw message text, not the decoded result, so a phrase is found at any depth of
    // the embedded JSON.
    const std::string message = string(member(&reply, ZKP_TAXPS_V1_MESSAGE)).value_or("");
    // The match is case-sensitive and the first hit in the chain below wins. A message holding
    // both "tax rate" and "outside the number range" gives 9501 even if a later phrase occurs as
    // well; with no known phrase the code stays 8.
    const auto has = [&](std::string_view phrase) { return message.find(phrase) != std::string::npos; };
    std::int64_t code = kGenericFailure;
    if (message.empty())
        code = kGenericFailure;
    else if (has("tax rate") && has("outside the number range"))
        code = kRateOutsideRange;
    else if (has("Another tax rate is already using this name"))
        code = kRateNameTaken;
    else if (has("Another tax agency is already using this name"))
        code = kAgencyNameTaken;
    else if (has("Each component in a combined tax rate must be unique"))
        code = kCombinedComponentNotUnique;
    else if (has("Another tax component is already using this name"))
        code = kComponentNameTaken;
    return ZKPError::errorWithCode(code);
}

// ---- JSON text and values

std::string ZKPTaxProductService::escapedJSONString(std::string_view text) {
    std::string out;
    // Room for the text and its two quotes; each escaped character makes the string one longer.
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        // One pass over the input, so a backslash added here is not escaped again. Other
        // characters, control characters included, are copied unchanged, so this suits text that
        // is already serialized JSON and holds none of them raw. For example, {"id":5} becomes
        // "{\"id\":5}".
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string ZKPTaxProductService::stringPayloadForAgencyId(std::int64_t agencyId) const {
    // The object is serialized first and then quoted as a string literal, so the request body is a
    // JSON string that contains JSON.
    return escapedJSONString(jsonStringForObj(base::Value(base::Dictionary{{std::string(ZKP_TAXPS_V1_AGENCY_ID), base::Value(agencyId)}})));
}

std::string ZKPTaxProductService::outboundTPSDateString(base::Date day) {
    // The preferences are fetched before the lock is taken, so the mutex covers only the lookup
    // and the formatting and is not held during a call into the data provider.
    const auto preferences = companyPreferences();
    const auto name = preferences ? preferences->displayDateFormatName() : std::nullopt;
    Formatters& shared = formatters();
    std::lock_guard lock(shared.mutex);
    // No preferences, no format name and an unknown name all end at the same iterator, end(),
    // which selects the default below.
    const auto found = name ? shared.dates.find(*name) : shared.dates.end();
    return (found != shared.dates.end() ? found->second.get() : shared.defaultDate)->stringFromDate(day);
}

// Follows the company's choice of US, French or German format, so the decimal separator can be a
// comma. Use usNumberString() where the text must not depend on that choice.
std::string ZKPTaxProductService::outboundTPSNumberString(const base::Decimal& value) {
    const auto preferences = companyPreferences();
    const auto name = preferences ? preferences->displayNumberFormatName() : std::nullopt;
    Formatters& shared = formatters();
    std::lock_guard lock(shared.mutex);
    const auto found = name ? shared.numbers.find(*name) : shared.numbers.end();
    return (found != shared.numbers.end() ? found->second.get() : shared.usNumber)->stringFromDecimal(value);
}

std::string ZKPTaxProductService::usNumberString(const base::Decimal& value) {
    Formatters& shared = formatters();
    std::lock_guard lock(shared.mutex);
    return shared.usNumber->stringFromDecimal(value);
}

base::Date ZKPTaxProductService::parseInputTPSDate(const std::optional<std::string>& text) const {
    std::optional<base::Date> midnight;
    if (text) {
        Formatters& shared = formatters();
        std::lock_guard lock(shared.mutex);
        // Always read with the default pattern, whatever display format the company has; the
        // display format applies only to outgoing dates.
        midnight = shared.defaultDate->dateFromString(*text);
    }
    // "2024-03-15" parses to 1710460800, and adding 43200 gives 1710504000, noon of that day. An
    // unreadable text starts from 0 and gives 43200, so the result alone does not tell a failure
    // from that first day.
    return base::Date(midnight.value_or(base::Date(0)).timeIntervalSince1970() + kNoon);
}

// ---- Settings, agencies, rates and return lines

void ZKPTaxProductService::getTaxSettingsUsingBlock(Block block) {
    start(std::move(block), [](ZKPTaxProductService& self, const base::Value& reply) {
              const auto settings = self.processTaxSettingsResponse(reply);
              answer(self.clientBlock(), ZKPServiceResult::withData(objectValue(settings)));
          },
          globalTaxProductServiceURL() + "/taxsettings", std::nullopt, std::nullopt, std::nullopt);
}

std::shared_ptr<ZKPTPSTaxSettings> ZKPTaxProductService::processTaxSettingsResponse(const base::Value& reply) const {
    // The result is kept in a local because the agency list below points into it. Without a result
    // the settings are still returned, with an empty list and with country and state not set.
    const auto result = parseMessageResponse(reply);
    ZKPTPSTaxSettings::Agencies agencies;
    if (const auto* list = listOf(result, ZKP_TAXPS_V1_APPLICABLE_TAX_AGENCIES)) {
        for (const auto& element : *list) {
            const auto* record = element.asDictionary();
            // An element that is not an object is passed over, so one odd entry does not lose the
            // rest of the list.
            if (!record) continue;
            auto agency = std::make_shared<ZKPTaxAgency>();
            agency->setAgencyCode(string(record->find(ZKP_TAXPS_V1_AGENCY_CODE)));
            agency->setAbbreviatedAgencyName(string(record->find(ZKP_TAXPS_V1_TAX_NAME)));
            agency->setName(string(record->find(ZKP_TAXPS_V1_AGENCY_NAME)));
            agencies.push_back(std::move(agency));
        }
    }
    auto settings = std::make_shared<ZKPTPSTaxSettings>();
    settings->setApplicableTaxAgencies(std::move(agencies));
    if (result) {
        settings->setCompanyCountry(string(member(&*result, ZKP_TAXPS_V1_ZKW_COMPANY_COUNTRY)));
        settings->setCompanyState(string(member(&*result, ZKP_TAXPS_V1_ZKW_COMPANY_STATE)));
    }
    return settings;
}

base::Array ZKPTaxProductService::preparePayloadForTaxSettings(const Agencies& agencies) {
    base::Array elements;
    for (const auto& agency : agencies) {
        // Null entries are left out, so the payload can be shorter than the list passed in.
        if (!agency) continue;
        base::Dictionary element;
        if (agency->agencyCode()) element.set(std::string(ZKP_TAXPS_V1_AGENCY_CODE), base::Value(*agency->agencyCode()));
        // Sent even when the agency has no registration number, as an empty text. The agency code,
        // the period start and the additional number are left out instead when they are absent.
        element.set(std::string(ZKP_TAXPS_V1_TAX_ID_NUMBER), base::Value(agency->taxRegistrationNumber().value_or("")));
        if (agency->reportingPeriod())
            element.set(std::string(ZKP_TAXPS_V1_PERIOD_START_DATE), base::Value(*agency->reportingPeriod()));
        // The basis goes out as text: "1" for accrual and "2" for any other reporting method.
        element.set(std::string(ZKP_TAXPS_V1_TAX_BASIS_TYPE),
                    base::Value(agency->reportingMethod() == ZKPTaxAgency::kReportingMethodAccrual ? "1" : "2"));
        element.set(std::string(ZKP_TAXPS_V1_FREQUENCY),
                    base::Value(ZKPTaxAgency::filingFrequencyToFrequencyId(agency->filingFrequency())));
        if (agency->additionalTaxRegistrationNumber())
            element.set(std::string(ZKP_TAXPS_V1_ADNL_TAX_ID_NUMBER),
                        base::Value(*agency->additionalTaxRegistrationNumber()));
        elements.push_back(base::Value(std::move(element)));
    }
    return elements;
}

void ZKPTaxProductService::saveTaxSettingsWithTaxAgencies(const Agencies& agencies, Block block) {
    // The body is built before the request starts, so later changes to the agencies do not affect
    // what is sent.
    const std::string body = escapedJSONString(jsonStringForObj(base::Value(preparePayloadForTaxSettings(agencies))));
    start(std::move(block), [](ZKPTaxProductService& self, const base::Value& reply) {
              const auto result = parseMessageResponse(reply);
              // Success has to be stated by the result itself. A reply without a readable result,
              // or with another result text, is logged and answered as an error although start()
              // let it through.
              if (result && isText(member(&*result, ZKP_TAXPS_V1_RESULT), ZKP_TAXPS_V1_SUCCESS)) {
                  answer(self.clientBlock(), ZKPServiceResult::withData(base::Value(std::string(ZKP_TAXPS_V1_SUCCESS))));
                  return;
              }
              ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to save tax settings:\n%@",
                                         shapeForLog(result.value_or(base::Value()))));
              answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
          },
          globalTaxProductServiceURL() + "/savetaxsettings", std::nullopt, body, jsonHeaders());
}

void ZKPTaxProductService::readAgency(ZKPTaxAgency& agency, const base::Dictionary& json) const {
    agency.setInternalId(textForm(json.find(ZKP_TAXPS_V1_TAX_AGENCY_ID)));
    agency.setName(unescaped(json.find(ZKP_TAXPS_V1_AGENCY_NAME)));
    agency.setAbbreviatedAgencyName(unescaped(json.find(ZKP_TAXPS_V1_TAX_NAME)));
    agency.setSyncToken(textForm(json.find(ZKP_TAXPS_V1_EDIT_SEQUENCE)));
    const auto basis = string(path(json, ZKP_TAXPS_V1_BASIS_TYPE, ZKP_TAXPS_V1_M_NAME));
    // A missing basis counts as accrual, and case is ignored. Any other text maps to the other
    // reporting method.
    const bool accrual = !basis || base::asciiEqualsIgnoringCase(*basis, ZKP_TAXPS_V1_ACCRUAL);
    agency.setReportingMethod(accrual ? ZKPTaxAgency::kReportingMethodAccrual : ZKPTaxAgency::kReportingMethodOther);
    agency.setFilingFrequency(
        ZKPTaxAgency::frequencyIdToFilingFrequency(textForm(path(json, ZKP_TAXPS_V1_FREQUENCY, ZKP_TAXPS_V1_M_ID))));
    // A missing flag reads as false.
    const auto flag = [&](std::string_view key) {
        const base::Value* value = json.find(key);
        return value && value->boolValue();
    };
    agency.setTaxTrackedOnSales(flag(ZKP_TAXPS_V1_TAX_ON_SALE));
    agency.setTaxTrackedOnPurchases(flag(ZKP_TAXPS_V1_TAX_ON_PURCHASE));
    // Set for each agency read, without a field of the reply behind it.
    agency.setIsActive(true);
    agency.setIsPurchaseTaxReclaimable(flag(ZKP_TAXPS_V1_TAX_ON_PURCHASE_RECLAIMABLE));
}

ZKPTaxProductService::Agencies ZKPTaxProductService::processTaxAgenciesResponse(const base::Value& reply) const {
    Agencies agencies;
    const auto result = parseMessageResponse(reply);
    if (const auto* list = listOf(result, ZKP_TAXPS_V1_TAX_AGENCIES)) {
        for (const auto& element : *list) {
            const auto* record = element.asDictionary();
            if (!record) continue;
            auto agency = std::make_shared<ZKPTaxAgency>();
            readAgency(*agency, *record);
            agencies.push_back(std::move(agency));
        }
    }
    // An empty list is only logged; the client still gets it as data, not as an error.
    if (agencies.empty())
        ZKP_LOG_WARNING(base::format("Tax Product Service Warning: No tax agencies found:\n%@", shapeForLog(reply)));
    return agencies;
}

void ZKPTaxProductService::getTaxAgenciesUsingBlock(Block block) {
    start(std::move(block), [](ZKPTaxProductService& self, const base::Value& reply) {
              answer(self.clientBlock(), ZKPServiceResult::withData(objectList(self.processTaxAgenciesResponse(reply))));
          },
          globalTaxProductServiceURL() + "/salestaxcenter/dashboard", std::nullopt, std::nullopt, std::nullopt);
}

base::Dictionary ZKPTaxProductService::makeIdToTaxRateMap(const base::Array& records) {
    base::Dictionary map;
    for (const auto& record : records) {
        const auto* object = record.asDictionary();
        // Keyed by the text form of the id, because cached rates hold their ids as text: a record
        // with the number 12 is filed under "12". Records without a usable id are left out.
        const auto id = object ? textForm(object->find(ZKP_TAXPS_V1_TAX_RATE_ID)) : std::nullopt;
        if (id) map.set(*id, record);
    }
    return map;
}

void ZKPTaxProductService::readTaxRate(ZKPSalesTax& rate, const base::Dictionary& json) const {
    // The rate is a cached object, so name and code are replaced only when the reply has the key;
    // otherwise the cached values stay.
    if (json.contains(ZKP_TAXPS_V1_TAX_RATE_NAME)) rate.setName(unescaped(json.find(ZKP_TAXPS_V1_TAX_RATE_NAME)));
    if (json.contains(ZKP_TAXPS_V1_TAX_RATE_CODE)) rate.setTaxRateCode(unescaped(json.find(ZKP_TAXPS_V1_TAX_RATE_CODE)));
    const auto accountType = string(path(json, ZKP_TAXPS_V1_TAX_REPORTING_ACCOUNT_TYPE, ZKP_TAXPS_V1_M_MNEMONIC));
    // A missing account type is treated as a liability and gives 600; any text other than the
    // liability one gives 601.
    rate.setAccountType(!accountType || base::asciiEqualsIgnoringCase(*accountType, ZKP_TAXPS_V1_LIABILITY) ? 600 : 601);
    // The new return line carries only its id. When the reply names no line, the one already on
    // the rate is kept.
    if (const auto id = textForm(path(json, ZKP_TAXPS_V1_TAX_RETURN_LINE, ZKP_TAXPS_V1_TAX_RETURN_LINE_ID))) {
        auto line = std::make_shared<ZKPTaxReturnLine>();
        line->setInternalId(*id);
        rate.setTaxReturnLine(std::move(line));
    }
    if (const auto id = textForm(path(json, ZKP_TAXPS_V1_NET_TXN_AMT_RETURN_LINE, ZKP_TAXPS_V1_NET_TXN_AMT_RETURN_LINE_ID))) {
        auto line = std::make_shared<ZKPTaxReturnLine>();
        line->setInternalId(*id);
        rate.setNetReturnLine(std::move(line));
    }
    const base::Value* applicableOn = path(json, ZKP_TAXPS_V1_TAX_RATE_APPLICABLE_ON, ZKP_TAXPS_V1_M_MNEMONIC);
    // Codes used here: 1 for time of sale, 2 for time of purchase, and 0 for a missing or
    // different value, which is also logged.
    if (isText(applicableOn, ZKP_TAXPS_V1_TIME_OF_SALE)) {
        rate.setApplicability(1);
    } else if (isText(applicableOn, ZKP_TAXPS_V1_TIME_OF_PURCHASE)) {
        rate.setApplicability(2);
    } else {
        rate.setApplicability(0);
        ZKP_LOG_ERROR("Bad tax rate applicability encountered.");
    }
}

std::vector<std::shared_ptr<ZKPSalesTax>> ZKPTaxProductService::processTaxRatesResponse(const base::Value& reply) const {
    std::vector<std::shared_ptr<ZKPSalesTax>> rates;
    const auto result = parseMessageResponse(reply);
    const auto* records = listOf(result, ZKP_TAXPS_V1_TAX_RATES_LIST);
    // Indexing the records by id gives one lookup per cached rate in the loop below, in place of a
    // scan of the whole list.
    const base::Dictionary byId = records ? makeIdToTaxRateMap(*records) : base::Dictionary();
    const auto provider = std::dynamic_pointer_cast<ZKPFinancialDataProtocol>(ZKPFinancialDataProvider::sharedInstance());
    const auto cached = provider ? provider->getAllSalesTaxes() : std::nullopt;
    // The loop is driven by the cache, not by the reply: a rate that only the service knows is not
    // returned, and a cached rate that the service does not list is skipped and left unchanged.
    for (const auto& entity : cached.value_or(ZKPEntityList())) {
        auto rate = std::dynamic_pointer_cast<ZKPSalesTax>(entity);
        if (!rate || !rate->internalId()) continue;
        const base::Value* record = byId.find(*rate->internalId());
        if (!record) continue;
        // asDictionary() needs no null check because makeIdToTaxRateMap() stores only records that
        // are dictionaries. The cached object itself is updated, so other holders of it see the
        // new values.
        readTaxRate(*rate, *record->asDictionary());
        rates.push_back(std::move(rate));
    }
    if (rates.empty())
        ZKP_LOG_WARNING(base::format("Tax Product Service Warning: No tax rates found:\n%@", shapeForLog(reply)));
    return rates;
}

void ZKPTaxProductService::getTaxRatesUsingBlock(Block block) {
    start(std::move(block), [](ZKPTaxProductService& self, const base::Value& reply) {
              answer(self.clientBlock(), ZKPServiceResult::withData(objectList(self.processTaxRatesResponse(reply))));
          },
          globalTaxProductServiceURL() + "/managetax/data", std::nullopt, std::nullopt, std::nullopt);
}

void ZKPTaxProductService::readTaxReturnLine(ZKPTaxReturnLine& line, const base::Dictionary& json) const {
    line.setName(unescaped(json.find(ZKP_TAXPS_V1_LINE_NAME)));
    line.setInternalId(textForm(json.find(ZKP_TAXPS_V1_TAX_RETURN_LINE_ID)));
    line.setDescriptionText(unescaped(json.find(ZKP_TAXPS_V1_LINE_DESCRIPTION)));
    const base::Value* type = path(json, ZKP_TAXPS_V1_TAX_RETURN_LINE_TYPE, ZKP_TAXPS_V1_M_ID);
    // 0 stands for a type that is missing from the reply.
    line.setType(type ? type->integerValue() : 0);
}

std::vector<std::shared_ptr<ZKPTaxReturnLine>> ZKPTaxProductService::processTaxReturnLinesResponse(
    const base::Value& reply) const {
    std::vector<std::shared_ptr<ZKPTaxReturnLine>> lines;
    const auto result = parseMessageResponse(reply);
    if (const auto* list = listOf(result, ZKP_TAXPS_V1_TAX_RETURN_LINES)) {
        for (const auto& element : *list) {
            const auto* record = element.asDictionary();
            if (!record) continue;
            auto line = std::make_shared<ZKPTaxReturnLine>();
            readTaxReturnLine(*line, *record);
            lines.push_back(std::move(line));
        }
    }
    if (lines.empty())
        ZKP_LOG_WARNING(base::format("Tax Product Service Warning: No tax return lines found:\n%@", shapeForLog(reply)));
    return lines;
}

void ZKPTaxProductService::getTaxReturnLinesForAgency(std::int64_t agencyId, Block block) {
    // The payload builder is a non-static member while this function is static, so a temporary
    // instance is made just to call it; it sends nothing.
    const std::string body = ZKPTaxProductService().stringPayloadForAgencyId(agencyId);
    start(std::move(block), [](ZKPTaxProductService& self, const base::Value& reply) {
              answer(self.clientBlock(), ZKPServiceResult::withData(objectList(self.processTaxReturnLinesResponse(reply))));
          },
          globalTaxProductServiceURL() + "/taxreturnlines", std::nullopt, body, jsonHeaders());
}

// ---- Rate history of a tax code

void ZKPTaxProductService::updateTaxUsages(const Usages& usages, const base::Array* entries) {
    if (!entries) return;
    for (const auto& usage : usages) {
        const auto& rate = usage ? usage->salesTax() : nullptr;
        // A rate without an id cannot be matched and is passed over. This also means the
        // comparison below cannot succeed by both ids being absent.
        if (!rate || !rate->internalId()) continue;
        for (const auto& entry : *entries) {
            const base::Value* taxRate = member(&entry, ZKP_TAXPS_V1_TAX_RATE);
            if (!taxRate || textForm(member(taxRate, ZKP_TAXPS_V1_TAX_RATE_ID)) != rate->internalId()) continue;
            // The scan goes on after a match until a user-defined entry is found, so with several
            // entries for one rate the last one visited sets the name.
            if (const base::Value* name = member(taxRate, ZKP_TAXPS_V1_TAX_RATE_NAME)) rate->setName(unescaped(name));
            if (isText(member(member(taxRate, ZKP_TAXPS_V1_CONFIG_TYPE), ZKP_TAXPS_V1_M_MNEMONIC),
                       ZKP_TAXPS_V1_USER_DEFINED)) {
                // The flag is only ever raised here. A rate that no entry marks keeps the value it
                // had.
                rate->setIsUserDefined(true);
                break;
            }
        }
    }
}

std::shared_ptr<ZKPSalesTaxCode> ZKPTaxProductService::processTaxCodeRateHistoryResponse(
    const base::Value& reply, const std::string& taxCodeId) const {
    const auto result = parseMessageResponse(reply);
    const auto accessor = ZKPSalesTaxCodeDataAccessor::accessor();
    const auto found = accessor ? accessor->getDetailById(taxCodeId) : ZKPEntityResult(nullptr);
    // A failed lookup and an entity of another type both end as null, which the caller reports as
    // an error.
    auto code = found ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found) : nullptr;
    if (!code) return nullptr;
    const base::Value* resultValue = result ? &*result : nullptr;
    // Kept as text as well as parsed, because the rate history further down is keyed by this exact
    // text.
    const auto dateText = string(member(resultValue, ZKP_TAXPS_V1_CURRENT_EFFECTIVE_DATE));
    code->setCurrentEffectiveDate(parseInputTPSDate(dateText));
    const base::Value* current = member(resultValue, ZKP_TAXPS_V1_CURRENT_TAX_CODE);
    code->setName(unescaped(member(current, ZKP_TAXPS_V1_TAX_CODE)));
    const base::Value* sales = member(current, ZKP_TAXPS_V1_TIME_OF_SALE_RATES);
    const base::Array* saleEntries = sales ? sales->asArray() : nullptr;
    const base::Value* purchases = member(current, ZKP_TAXPS_V1_TIME_OF_PURCHASE_RATES);
    const base::Array* purchaseEntries = purchases ? purchases->asArray() : nullptr;

    // For companies that are not global, the sales usages are put in the order in which the
    // service lists the rates.
    if (!isGlobalCompany()) {
        Usages ordered;
        Usages remaining = code->salesTaxUsages().value_or(Usages());
        for (const auto& entry : saleEntries ? *saleEntries : base::Array()) {
            const auto id = textForm(member(member(&entry, ZKP_TAXPS_V1_TAX_RATE), ZKP_TAXPS_V1_TAX_RATE_ID));
            if (!id) continue;
            for (auto it = remaining.begin(); it != remaining.end(); ++it) {
                if (*it && (*it)->salesTax() && (*it)->salesTax()->internalId() == id) {
                    ordered.push_back(*it);
                    // erase() invalidates the iterator, so the loop must be left at once. Removing
                    // the usage also keeps it from being placed twice when the service repeats a
                    // rate id.
                    remaining.erase(it);
                    break;
                }
            }
        }
        // Usages that the service did not mention keep their relative order at the end: cached A,
        // B, C with the service listing C, A becomes C, A, B. None is lost.
        ordered.insert(ordered.end(), remaining.begin(), remaining.end());
        code->setSalesTaxUsages(std::move(ordered));
    }
    // The list passed on is a copy, but its usages are shared pointers, so the changes reach the
    // rates held by the code.
    updateTaxUsages(code->salesTaxUsages().value_or(Usages()), saleEntries);
    updateTaxUsages(code->purchaseTaxUsages().value_or(Usages()), purchaseEntries);

    const std::size_t saleCount = saleEntries ? saleEntries->size() : 0;
    const std::size_t purchaseCount = purchaseEntries ? purchaseEntries->size() : 0;
    // Here 2 means both, 1 purchases and 0 sales, and with no entries at all the old value stays.
    // This numbering differs from the one readTaxRate() uses for a rate, where 1 is sale and 2 is
    // purchase.
    if (purchaseCount && saleCount)
        code->setAppliesToOption(2);
    else if (purchaseCount)
        code->setAppliesToOption(1);
    else if (saleCount)
        code->setAppliesToOption(0);

    if (dateText) {
        // Only the history filed under the current effective date is examined; entries under other
        // dates do not affect the flag.
        const base::Value* history = member(member(resultValue, ZKP_TAXPS_V1_TAX_RATE_HISTORY), *dateText);
        for (const auto& entry : history && history->asArray() ? *history->asArray() : base::Array()) {
            if (isText(member(member(&entry, ZKP_TAXPS_V1_CONFIG_TYPE), ZKP_TAXPS_V1_M_MNEMONIC),
                       ZKP_TAXPS_V1_USER_DEFINED)) {
                code->setIsUserDefined(true);
                break;
            }
        }
    }
    return code;
}

void ZKPTaxProductService::getRateHistoryForTaxCode(const std::string& taxCodeId, Block block) {
    // The id is captured by value because the reply arrives after this call has returned, when the
    // caller's string may be gone.
    start(std::move(block), [taxCodeId](ZKPTaxProductService& self, const base::Value& reply) {
              // Null means that no cached code was found for the id, so there is nothing to merge
              // into.
              if (auto code = self.processTaxCodeRateHistoryResponse(reply, taxCodeId)) {
                  answer(self.clientBlock(), ZKPServiceResult::withData(objectValue(code)));
                  return;
              }
              ZKP_LOG_ERROR(base::format("Tax Product Service Error: Unable to get rate history for tax code: %@\n%@",
                                         taxCodeId, shapeForLog(reply)));
              answer(self.clientBlock(), ZKPServiceResult::withError(clientErrorFromTPSResponse(reply)));
          },
          globalTaxProductServiceURL() + "/taxcoderatehistory",
          base::Dictionary{{std::string(ZKP_TAXPS_V1_TAX_CODE_ID), base::Value(taxCodeId)}}, std::nullopt,
          std::nullopt);
}

void ZKPTaxProductService::getRateHistoryForTaxCode(const std::string& taxCodeId, bool includeDependents, Block block) {
    if (!includeDependents) {
        getRateHistoryForTaxCode(taxCodeId, std::move(block));
        return;
    }
    // The two requests run one after the other, because the agencies must be at hand when the
    // code's rates are linked. The lambda is mutable so that the block can be moved on into the
    // second request.
    getTaxAgenciesUsingBlock([taxCodeId, block = std::move(block)](ZKPServiceResult agencyResult) mutable {
        // An agency error goes to the client as it is, and the rate history is not requested.
        if (agencyResult.error) {
            answer(block, std::move(agencyResult));
            return;
        }
        Agencies agencies;
        // Unpacks the generic list made by objectList(); elements that are not agencies are
        // dropped by the cast.
        if (const auto* list = agencyResult.data.asArray())
            for (const auto& element : *list)
                if (auto agency = std::dynamic_pointer_cast<ZKPTaxAgency>(element.asObject())) agencies.push_back(agency);
        getRateHistoryForTaxCode(taxCodeId, [agencies = std::move(agencies),
                                             block = std::move(block)](ZKPServiceResult codeResult) {
            const auto code = std::dynamic_pointer_cast<ZKPSalesTaxCode>(codeResult.data.asObject());
            // The linking is skipped for an error or when no code came back; the result is still
            // handed on below, so the client hears of either outcome.
            if (!codeResult.error && code) {
                // Sales and purchase usages are joined in a local list for one pass. The code's
                // own lists are not changed, only the rates they share.
                Usages usages = code->salesTaxUsages().value_or(Usages());
                const Usages purchases = code->purchaseTaxUsages().value_or(Usages());
                usages.insert(usages.end(), purchases.begin(), purchases.end());
                for (const auto& usage : usages) {
                    const auto& rate = usage ? usage->salesTax() : nullptr;
                    if (!rate) continue;
                    const auto agencyId = rate->taxAgency() ? rate->taxAgency()->internalId() : std::nullopt;
                    // The whole id, compared as text: a cached id never acts as a pattern.
                    std::shared_ptr<ZKPTaxAgency> match;
                    // The test on agencyId comes first because two absent ids would compare equal,
                    // and a rate without an agency would then be given an agency without an id.
                    for (const auto& agency : agencies)
                        if (agencyId && agency->internalId() == agencyId) {
                            match = agency;
                            break;
                        }
                    // Replaces the rate's agency with the freshly read one, which carries the
                    // service's details. Without a match the rate keeps its agency, a line is
                    // logged and the remaining usages are still handled.
                    if (match)
                        rate->setTaxAgency(match);
                    else
                        ZKP_LOG_ERROR("Didn't find a tax agency for a tax code detail lookup!");
                }
            }
            answer(block, std::move(codeResult));
        });
    });
}

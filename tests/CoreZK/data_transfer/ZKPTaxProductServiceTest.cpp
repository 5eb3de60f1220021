/*
 * Checks the reads and the settings save of ZKPTaxProductService, from request to model object.
 * The test service is given a reply, a static call takes a callback, and waitForResults runs the
 * loop until the answer is in. Replies wrap their result as JSON text in a message entry, and that
 * text also decides the error code. Rates and tax codes are merged into objects the accessors
 * already cache, so tests fill the cache first. Other tests call the record readers and formatters
 * directly, including dates at noon UTC and company number formats.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/data_transfer/TaxProductServiceTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "dto/zkw/tps/ZKPTPSTaxSettings.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxAgency.h"
#include "model/accounting/ZKPTaxReturnLine.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TaxProductService.h"
#include "support/TestService.h"

namespace {

using accessortest::json;
using accountingtest::TransactionModelHarness;
using zktest::LogCapture;
using zktest::TaxProductService;

using taxtest::TaxProductServiceTest;

// The answers may come in either order, so they are told apart by type: settings arrive as an
// object and agencies as an array. One of each also rules out a reply delivered to the wrong
// callback.
TEST_F(TaxProductServiceTest, TwoRequestsAtOnceAreEachAnsweredOnce) {
    tax->setResult("globaltax/taxsettings", R"({"result":"success","zkwCompanyCountry":"GB"})");
    tax->setResult("globaltax/salestaxcenter/dashboard", R"({"result":"success","taxAgencies":[{"taxAgencyId":4}]})");
    ZKPTaxProductService::getTaxSettingsUsingBlock(collect());
    ZKPTaxProductService::getTaxAgenciesUsingBlock(collect());
    EXPECT_EQ(ZKPServiceProxy::registeredRequestCount(), 2u);  // the map alone keeps them alive
    waitForResults(2);
    ASSERT_EQ(results.size(), 2u);
    int settings = 0, agencies = 0;
    for (const auto& result : results) {
        ASSERT_FALSE(result.error);
        if (std::dynamic_pointer_cast<ZKPTPSTaxSettings>(result.data.asObject())) ++settings;
        if (result.data.isArray()) ++agencies;
    }
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(agencies, 1);
    // Both entries must be gone once both answers are in; one left behind would keep its proxy
    // alive.
    EXPECT_EQ(ZKPServiceProxy::registeredRequestCount(), 0u);
}

// Four ways to fail, each with a code. An error without a known phrase and an HTTP failure give 8,
// a known phrase gives its own code, and a body that is not JSON gives 9500.
TEST_F(TaxProductServiceTest, OutcomesAndErrorCodes) {
    struct Case {
        const char* name;
        zktest::TestService::Reply reply;
        std::int64_t code;
    };
    const Case cases[] = {
        {"no phrase", TaxProductService::json(TaxProductService::envelope(R"({"result":"error","m":"Bad"})")), 8},
        {"agency name", TaxProductService::json(TaxProductService::envelope(
                            R"({"result":"error","m":"Another tax agency is already using this name"})")), 9503},
        {"not JSON", TaxProductService::json("<html>"), 9500},
        {"HTTP failure", TaxProductService::json("{}", 500), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback appends to the shared list, so the list is emptied before each request to
        // keep index 0 on the current case.
        results.clear();
        tax->setReply("globaltax/taxsettings", c.reply);
        ZKPTaxProductService::getTaxSettingsUsingBlock(collect());
        waitForResults();
        ASSERT_EQ(results.size(), 1u);
        ASSERT_TRUE(results[0].error);
        EXPECT_EQ(results[0].error->code(), c.code);
        // Unlike a bare ZKPServiceProxy failure, the error here comes without status data, even
        // after HTTP 500.
        EXPECT_FALSE(results[0].responseData);
    }
}

// Codes come from fixed phrases, compared with regard to case: the last entry differs only in its
// small "a" and falls back to 8. The start of a phrase is not enough either, as "the tax rate is
// wrong" shows.
TEST_F(TaxProductServiceTest, ThePhrasesOfTheMessageText) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 8},
        {"the tax rate is outside the number range", 9501},
        {"the tax rate is wrong", 8},
        {"Another tax rate is already using this name", 9502},
        {"Another tax agency is already using this name", 9503},
        {"Each component in a combined tax rate must be unique", 9504},
        {"Another tax component is already using this name", 9505},
        {"another tax agency is already using this name", 8},
    };
    for (const auto& [message, code] : cases) {
        const base::Value reply(base::Dictionary{{"success", base::Value(1)}, {"message", base::Value(message)}});
        EXPECT_EQ(ZKPTaxProductService::clientErrorFromTPSResponse(reply)->code(), code) << message;
    }
    // A reply with no message at all still gives an error object with code 8, not null.
    EXPECT_EQ(ZKPTaxProductService::clientErrorFromTPSResponse(base::Value(base::Dictionary{}))->code(), 8);
}

// Escaping makes a JSON string out of JSON text, so one read must give back exactly the text that
// went in. Quotes and backslashes inside the name are the hard part, because they are then escaped
// twice.
TEST_F(TaxProductServiceTest, EscapedJSONStringReadsBackToTheSameText) {
    const std::string text = ZKPTaxProductService::jsonStringForObj(
        base::Value(base::Dictionary{{"name", base::Value("a \"quoted\" \\ back\\slash")}, {"n", base::Value(1)}}));
    const std::string literal = ZKPTaxProductService::escapedJSONString(text);
    const auto read = base::JSON::read(literal, {.allowFragments = true});
    ASSERT_TRUE(read && read->asString()) << literal;
    EXPECT_EQ(*read->asString(), text);
    // The inner quotes carry one backslash and the whole is quoted once more, which is the form a
    // request body takes.
    EXPECT_EQ(ZKPTaxProductService().stringPayloadForAgencyId(7), R"("{\"agencyId\":7}")");
}

// A day is held at 12:00 UTC and must not shift with the system time zone. Text that is missing or
// in another form gives the first day of 1970 at noon, not an empty value.
TEST_F(TaxProductServiceTest, InputDatesAreDaysAtNoonUTC) {
    const ZKPTaxProductService client;
    const base::Date epochDay(12 * 3600.0);
    for (const auto& zone : TransactionModelHarness::dayModelZones()) {
        // Both directions run under each zone; a formatter that used the local zone could write 30
        // December or 1 January for the far ones.
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        SCOPED_TRACE(std::string(zone));
        EXPECT_EQ(client.parseInputTPSDate(std::nullopt), epochDay);
        EXPECT_EQ(client.parseInputTPSDate(std::string("31/12/2024")), epochDay);
        const base::Date day = client.parseInputTPSDate(std::string("2024-12-31"));
        EXPECT_EQ(day, base::Date(1735646400.0));  // 2024-12-31 12:00 UTC
        EXPECT_EQ(ZKPTaxProductService::outboundTPSDateString(day), "2024-12-31");
    }
    // The override is global to the process, so it is cleared before other tests run.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

// With no preference set, both functions give the same text. At least one decimal is written, so
// 12 becomes "12.0"; there is no thousands separator, and seven decimals survive unrounded.
TEST_F(TaxProductServiceTest, NumbersGoOutInTheUSFormatWithoutAPreference) {
    const std::pair<const char*, const char*> cases[] = {{"7.5", "7.5"}, {"12", "12.0"}, {"1234.1234567", "1234.1234567"},
                                                         {"-8.25", "-8.25"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ZKPTaxProductService::usNumberString(base::Decimal::fromString(in)), out) << in;
        EXPECT_EQ(ZKPTaxProductService::outboundTPSNumberString(base::Decimal::fromString(in)), out) << in;
    }
}

// Settings take just the code and the names of each agency. The reply also holds an id and a basis
// type for the first one, and the test makes sure both are ignored.
TEST_F(TaxProductServiceTest, SettingsCarryTheApplicableAgenciesWithCodeAndNamesOnly) {
    tax->setResult("globaltax/taxsettings", R"({"result":"success","zkwCompanyCountry":"CA","zkwCompanyState":"QC",
        "applicableTaxAgencies":[{"taxAgencyCode":"GST","taxName":"GST","taxAgencyName":"Revenue &amp; Co",
          "taxAgencyId":9,"basisType":{"mName":"Cash"}},
          {"taxAgencyCode":"QST","taxName":"QST","taxAgencyName":"Quebec"}]})");
    ZKPTaxProductService::getTaxSettingsUsingBlock(collect());
    waitForResults();
    const auto settings = std::dynamic_pointer_cast<ZKPTPSTaxSettings>(results.at(0).data.asObject());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->companyCountry(), std::optional<std::string>("CA"));
    EXPECT_EQ(settings->companyState(), std::optional<std::string>("QC"));
    ASSERT_EQ(settings->applicableTaxAgencies().size(), 2u);
    // The reference is to an agency owned by the settings object, which must stay alive while it
    // is used.
    const auto& first = *settings->applicableTaxAgencies()[0];
    EXPECT_EQ(first.agencyCode(), std::optional<std::string>("GST"));
    EXPECT_EQ(first.abbreviatedAgencyName(), std::optional<std::string>("GST"));
    EXPECT_EQ(first.name(), std::optional<std::string>("Revenue &amp; Co"));  // as it comes
    // The record says 9, yet the id stays unset and the reporting method stays 0, not the 2001
    // that a full agency record with "Cash" would give.
    EXPECT_EQ(first.internalId(), std::nullopt);
    EXPECT_EQ(first.reportingMethod(), 0);
    EXPECT_EQ(settings->applicableTaxAgencies()[1]->agencyCode(), std::optional<std::string>("QST"));
    const auto request = service.lastRequest(tax->pathOf("globaltax/taxsettings"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
}

// Full agency records go through readAgency, which translates the service's ids: frequency 3
// becomes 1002, and 2 becomes 1001 whether sent as a number or as text. An empty record gives 2000
// and 1000.
TEST_F(TaxProductServiceTest, AgencyRecords) {
    struct Case {
        const char* record;
        std::int64_t reportingMethod;
        std::int64_t filingFrequency;
    };
    const Case cases[] = {
        {R"({"basisType":{"mName":"Cash"},"frequency":{"mId":3}})", 2001, 1002},
        {R"({"basisType":{"mName":"ACCRUAL"},"frequency":{"mId":"2"}})", 2000, 1001},
        {R"({})", 2000, 1000},
    };
    const ZKPTaxProductService client;
    for (const Case& c : cases) {
        ZKPTaxAgency agency;
        client.readAgency(agency, *json(c.record).asDictionary());
        EXPECT_EQ(agency.reportingMethod(), c.reportingMethod) << c.record;
        EXPECT_EQ(agency.filingFrequency(), c.filingFrequency) << c.record;
    }
    ZKPTaxAgency agency;
    // Numeric ids become text, and character entities in names are decoded. Flags are accepted as
    // true, as 0 and as the text "true".
    client.readAgency(agency, *json(R"({"taxAgencyId":42,"taxAgencyName":"A &amp; B","taxName":"&lt;T&gt;",
        "editSequence":3,"taxOnSale":true,"taxOnPurchase":0,"taxOnPurchaseReclaimable":"true"})").asDictionary());
    EXPECT_EQ(agency.internalId(), std::optional<std::string>("42"));
    EXPECT_EQ(agency.name(), std::optional<std::string>("A & B"));
    EXPECT_EQ(agency.abbreviatedAgencyName(), std::optional<std::string>("<T>"));
    EXPECT_EQ(agency.syncToken(), std::optional<std::string>("3"));
    EXPECT_TRUE(agency.taxTrackedOnSales());
    EXPECT_FALSE(agency.taxTrackedOnPurchases());
    EXPECT_TRUE(agency.isPurchaseTaxReclaimable());
    // The record says nothing about being active, and the agency still counts as active.
    EXPECT_TRUE(agency.isActive());
}

// No agencies is a valid answer, so the client gets an empty array and no error. The log gets a
// warning about it.
TEST_F(TaxProductServiceTest, AnEmptyAgencyListIsAnsweredAfterItsWarning) {
    LogCapture log;
    tax->setResult("globaltax/salestaxcenter/dashboard", R"({"result":"success","taxAgencies":[],"secret":"S3cret"})");
    ZKPTaxProductService::getTaxAgenciesUsingBlock(collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    ASSERT_TRUE(results[0].data.isArray());
    EXPECT_TRUE(results[0].data.asArray()->empty());
    const std::string text = log.text();
    EXPECT_NE(text.find("Tax Product Service Warning: No tax agencies found:"), std::string::npos) << text;
    EXPECT_EQ(text.find("S3cret"), std::string::npos) << text;  // keys and sizes only
}

// The answer holds the rates that are both listed and cached. D is listed but not cached, A and B
// are cached but not listed, so just C comes back.
TEST_F(TaxProductServiceTest, RatesAnswerTheCachedRatesTheServiceLists) {
    cacheRates({"A", "B", "C"});
    tax->setResult("globaltax/managetax/data", R"({"result":"success","alltaxrateslist":[
        {"taxRateId":"C","taxRateName":"Sea &amp; Sky","taxRateApplicableOn":{"mMnemonic":"TIME_OF_SALE"}},
        {"taxRateId":"D","taxRateName":"Dee"}]})");
    ZKPTaxProductService::getTaxRatesUsingBlock(collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    const auto* list = results[0].data.asArray();
    ASSERT_TRUE(list);
    // Checked before indexing, and it also proves that no new rate was made for D.
    ASSERT_EQ(list->size(), 1u);
    const auto rate = std::dynamic_pointer_cast<ZKPSalesTax>(list->at(0).asObject());
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->internalId(), std::optional<std::string>("C"));
    EXPECT_EQ(rate->name(), std::optional<std::string>("Sea & Sky"));
    // TIME_OF_SALE gives applicability 1. The record names no account type, and the rate has 600.
    EXPECT_EQ(rate->applicability(), 1);
    EXPECT_EQ(rate->accountType(), 600);
    EXPECT_EQ(rate->taxRate(), base::Decimal::fromString("5"));  // the cached rate, changed in place
}

// A record may be partial. A missing name leaves the old one in place, and a missing applicability
// gives 0 together with a log line.
TEST_F(TaxProductServiceTest, RateRecords) {
    const ZKPTaxProductService client;
    ZKPSalesTax rate;
    rate.setName(std::string("Kept"));
    LogCapture log;
    client.readTaxRate(rate, *json(R"({"taxReturnLine":{"taxReturnLineId":17},
        "taxReportingAccountType":{"mMnemonic":"asset"}})").asDictionary());
    EXPECT_EQ(rate.name(), std::optional<std::string>("Kept"));
    ASSERT_TRUE(rate.taxReturnLine());
    EXPECT_EQ(rate.taxReturnLine()->internalId(), std::optional<std::string>("17"));
    // The record names only the tax return line, so the net line must stay empty and not share it.
    EXPECT_FALSE(rate.netReturnLine());
    // The mnemonic "asset" gives 601, the type that the writes send as "2".
    EXPECT_EQ(rate.accountType(), 601);
    EXPECT_EQ(rate.applicability(), 0);
    EXPECT_NE(log.text().find("Bad tax rate applicability encountered."), std::string::npos);
}

// One element is sent per agency, in the order given. The two agencies differ in which numbers
// they hold, to show what is sent empty and what is left out.
TEST_F(TaxProductServiceTest, SettingsSaveSendsOneElementPerAgency) {
    auto plain = ZKPTaxAgency::emptyTaxAgency();
    plain->setAgencyCode(std::string("GST"));
    plain->setReportingMethod(ZKPTaxAgency::kReportingMethodOther);
    plain->setFilingFrequency(1002);
    auto quebec = ZKPTaxAgency::emptyTaxAgency();
    quebec->setAgencyCode(std::string("QST"));
    quebec->setTaxRegistrationNumber(std::string("R \"1\""));
    quebec->setAdditionalTaxRegistrationNumber(std::string("Q2"));
    ZKPTaxProductService::saveTaxSettingsWithTaxAgencies({plain, quebec}, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(*results[0].data.asString(), "success");
    const base::Value body = innerBody("globaltax/savetaxsettings");
    ASSERT_TRUE(body.asArray());
    ASSERT_EQ(body.asArray()->size(), 2u);
    const auto& first = *body.asArray()->at(0).asDictionary();
    // A missing registration number is sent as empty text, while the additional number has no key
    // at all when the agency has none.
    EXPECT_EQ(*first.find("taxIdNumber")->asString(), "");
    EXPECT_FALSE(first.contains("adnlTaxIdNumber"));
    EXPECT_EQ(*first.find("taxBasisType")->asString(), "2");
    // 1002 goes out as "3", the reverse of what readAgency does with a frequency id of 3.
    EXPECT_EQ(*first.find("frequency")->asString(), "3");
    const auto& second = *body.asArray()->at(1).asDictionary();
    // The quotes within the number must come back whole after both rounds of escaping.
    EXPECT_EQ(*second.find("taxIdNumber")->asString(), "R \"1\"");
    EXPECT_EQ(*second.find("adnlTaxIdNumber")->asString(), "Q2");
    EXPECT_EQ(*second.find("taxBasisType")->asString(), "1");
    const auto request = service.lastRequest(tax->pathOf("globaltax/savetaxsettings"));
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), std::optional<std::string>("application/json"));

    // The second save has its own check at index 0, so the first answer has to go.
    results.clear();
    LogCapture log;
    // Any result other than success makes the save fail with code 8. The log names the failed
    // operation but not the registration number in the reply.
    tax->setResult("globaltax/savetaxsettings", R"({"result":"nope","taxIdNumber":"S3cret"})");
    ZKPTaxProductService::saveTaxSettingsWithTaxAgencies({plain}, collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_EQ(results[0].error->code(), 8);
    const std::string text = log.text();
    EXPECT_NE(text.find("Tax Product Service Error: Unable to save tax settings:"), std::string::npos);
    EXPECT_EQ(text.find("S3cret"), std::string::npos) << text;
}

// The agency id goes into the request body as a number, while line ids in the reply turn from
// numbers into text. The line type is the number inside taxReturnLineType.
TEST_F(TaxProductServiceTest, ReturnLinesOfAnAgency) {
    tax->setResult("globaltax/taxreturnlines", R"({"result":"success","taxReturnLines":[
        {"lineName":"Box &lt;1&gt;","taxReturnLineId":5,"lineDescription":"Sales","taxReturnLineType":{"mId":7}}]})");
    ZKPTaxProductService::getTaxReturnLinesForAgency(31, collect());
    waitForResults();
    const auto* list = results.at(0).data.asArray();
    ASSERT_TRUE(list && list->size() == 1);
    const auto line = std::dynamic_pointer_cast<ZKPTaxReturnLine>(list->at(0).asObject());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name(), std::optional<std::string>("Box <1>"));
    EXPECT_EQ(line->internalId(), std::optional<std::string>("5"));
    EXPECT_EQ(line->type(), 7);
    const base::Value body = innerBody("globaltax/taxreturnlines");
    ASSERT_TRUE(body.asDictionary());
    EXPECT_EQ(body.asDictionary()->find("agencyId")->integerValue(), 31);
}

// The reply lists C before A and does not mention B, which makes both the order and the leftover
// visible. Only C carries a name and a user-defined type. The history entry of the current date
// holds two types, system first.
constexpr const char* kHistoryCA = R"({"result":"success","currentEffectiveDate":"2024-04-01",
    "currentTaxCode":{"taxCode":"Group &amp; Co","timeOfSaleRates":[
        {"taxRate":{"taxRateId":"C","taxRateName":"Cee","configType":{"mMnemonic":"USER_DEFINED"}}},
        {"taxRate":{"taxRateId":"A"}}]},
    "taxRateHistory":{"2024-04-01":[{"configType":{"mMnemonic":"SYSTEM"}},{"configType":{"mMnemonic":"USER_DEFINED"}}]}})";

// The history is merged into the cached code, and only the US profile takes over the order of the
// reply. There C and A come first and the unmentioned B follows; in the global profile the cached
// A, B, C stays.
TEST_F(TaxProductServiceTest, RateHistoryMergesIntoTheCachedCodeAndReordersForUS) {
    for (const auto profile : {TransactionModelHarness::Profile::US, TransactionModelHarness::Profile::Global}) {
        const bool us = profile == TransactionModelHarness::Profile::US;
        SCOPED_TRACE(us ? "US" : "global");
        useProfile(profile);
        // The merge changes cached objects, so the code is cached anew after each change of
        // profile. Otherwise the second pass would start from the order and names of the first.
        cacheCode();
        results.clear();
        tax->setResult("globaltax/taxcoderatehistory", kHistoryCA);
        ZKPTaxProductService::getRateHistoryForTaxCode("10", collect());
        waitForResults();
        ASSERT_FALSE(results.at(0).error);
        const auto code = codeOf(results[0]);
        ASSERT_TRUE(code);
        EXPECT_EQ(rateIds(code->salesTaxUsages()),
                  us ? std::vector<std::string>({"C", "A", "B"}) : std::vector<std::string>({"A", "B", "C"}));
        EXPECT_EQ(code->name(), std::optional<std::string>("Group & Co"));
        EXPECT_EQ(code->currentEffectiveDate(), base::Date(1711972800.0));  // 2024-04-01 12:00 UTC
        // One user-defined entry on the current date is enough, although a system entry stands
        // before it.
        EXPECT_TRUE(code->isUserDefined());
        for (const auto& usage : *code->salesTaxUsages()) {
            const auto& rate = *usage->salesTax();
            // The flag of a rate comes from its own record, so A and B do not inherit it from the
            // code.
            EXPECT_EQ(rate.isUserDefined(), rate.internalId() == std::optional<std::string>("C"));
            // A is listed without a name and B is not listed, so both keep the cached "rate A" and
            // "rate B".
            EXPECT_EQ(rate.name(), std::optional<std::string>(rate.internalId() == std::optional<std::string>("C")
                                                                  ? "Cee"
                                                                  : "rate " + *rate.internalId()));
        }
        // The reply has sale rates and no purchase rates, which gives option 0.
        EXPECT_EQ(code->appliesToOption(), 0);
    }
    const auto request = service.lastRequest(tax->pathOf("globaltax/taxcoderatehistory"));
    ASSERT_TRUE(request);
    // Reading the history is a GET with the code id in the query; the edit posts to the same path.
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->queryValue("taxCodeId"), std::optional<std::string>("10"));
}

// Two values derived from the reply: the option follows which kinds of rates are listed, and the
// user-defined flag looks only at the history entry of the current effective date.
TEST_F(TaxProductServiceTest, AppliesToOptionAndUserDefinedDate) {
    cacheCode();
    struct Case {
        const char* name;
        const char* current;
        const char* history;
        // The -2 is a marker of this table and is never expected from the code itself.
        std::int32_t option;  // -2: unchanged
        bool userDefined;
    };
    // In the second case the rate records are empty objects but still count, so the option is 2.
    // Its user-defined entry is dated 2023-01-01 and not 2024-04-01, so the flag stays false.
    const Case cases[] = {
        {"purchases only", R"({"timeOfPurchaseRates":[{"taxRate":{"taxRateId":"A"}}]})",
         R"({"2024-04-01":[{"configType":{"mMnemonic":"USER_DEFINED"}}]})", 1, true},
        {"both kinds", R"({"timeOfSaleRates":[{}],"timeOfPurchaseRates":[{}]})",
         R"({"2023-01-01":[{"configType":{"mMnemonic":"USER_DEFINED"}}]})", 2, false},
        {"none", R"({})", R"({})", -2, false},
    };
    const ZKPTaxProductService client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The code is built anew for each case, so an option or flag set by the case before cannot
        // carry over.
        ZKPSalesTaxCodeDataAccessor::accessor()->clearMemCache();
        const std::string result = std::string(R"({"currentEffectiveDate":"2024-04-01","currentTaxCode":)") + c.current +
                                   R"(,"taxRateHistory":)" + c.history + "}";
        const base::Value reply(base::Dictionary{{"success", base::Value(true)}, {"message", base::Value(result)}});
        const auto before = std::dynamic_pointer_cast<ZKPSalesTaxCode>(*ZKPSalesTaxCodeDataAccessor::accessor()->getDetailById(std::string("10")));
        // Read before the call, because the call may change this same cached object.
        const std::int32_t previous = before->appliesToOption();
        const auto code = client.processTaxCodeRateHistoryResponse(reply, "10");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->appliesToOption(), c.option == -2 ? previous : c.option);
        EXPECT_EQ(code->isUserDefined(), c.userDefined);
    }
    // A result without an effective date gives the first day of 1970 at noon, and the cached code
    // is still returned.
    const base::Value none(base::Dictionary{{"success", base::Value(1)}, {"message", base::Value("{}")}});
    const auto missing = client.processTaxCodeRateHistoryResponse(none, "10");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->currentEffectiveDate(), base::Date(12 * 3600.0));
    // A code that is not in the cache gives null; none is made from the reply.
    EXPECT_FALSE(client.processTaxCodeRateHistoryResponse(none, "99"));
}

// The service reports success here, but nothing was cached, so there is no code to merge into. The
// message has no known phrase, hence error 8, and the log names the id that was asked for.
TEST_F(TaxProductServiceTest, AMissingCodeAnswersAnErrorFromTheMessage) {
    LogCapture log;
    tax->setResult("globaltax/taxcoderatehistory", R"({"result":"success"})");
    ZKPTaxProductService::getRateHistoryForTaxCode("99", collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_EQ(results[0].error->code(), 8);
    EXPECT_NE(log.text().find("Tax Product Service Error: Unable to get rate history for tax code: 99"), std::string::npos);
}

// With the extra flag, the agencies are fetched first and the history second, and then each rate
// gets the full agency that matches its agency id.
TEST_F(TaxProductServiceTest, ChainedFormAttachesAgencies) {
    cacheCode();
    // Agency C is left out of the list on purpose, to see what happens to a rate whose agency is
    // not found.
    tax->setResult("globaltax/salestaxcenter/dashboard", R"({"result":"success","taxAgencies":[
        {"taxAgencyId":"ag-A","taxAgencyName":"Agency A"},{"taxAgencyId":"ag-B","taxAgencyName":"Agency B"}]})");
    tax->setResult("globaltax/taxcoderatehistory", kHistoryCA);
    LogCapture log;
    ZKPTaxProductService::getRateHistoryForTaxCode("10", true, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    const auto code = codeOf(results[0]);
    ASSERT_TRUE(code);
    for (const auto& usage : *code->salesTaxUsages()) {
        const auto& rate = *usage->salesTax();
        ASSERT_TRUE(rate.taxAgency());
        if (rate.internalId() == std::optional<std::string>("C")) {
            // The rate keeps the agency it had, with its id but without the fetched name, and the
            // gap is logged. The request as a whole still succeeds.
            EXPECT_EQ(rate.taxAgency()->internalId(), std::optional<std::string>("ag-C"));  // kept
            EXPECT_NE(rate.taxAgency()->name(), std::optional<std::string>("Agency C"));
        } else {
            EXPECT_EQ(rate.taxAgency()->name(), std::optional<std::string>("Agency " + *rate.internalId()));
        }
    }
    EXPECT_NE(log.text().find("Didn't find a tax agency for a tax code detail lookup!"), std::string::npos);

    const std::size_t before = service.requests().size();
    // An empty callback must not stop the chain: both requests still go out, in the same order.
    ZKPTaxProductService::getRateHistoryForTaxCode("10", true, ZKPTaxProductService::Block());
    // No result will arrive without a callback, so the test waits for the requests instead.
    waitForRequests(before + 2);
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].path, tax->pathOf("globaltax/salestaxcenter/dashboard"));
    EXPECT_EQ(requests[before + 1].path, tax->pathOf("globaltax/taxcoderatehistory"));
    // The one result is from the first call; the second added none.
    EXPECT_EQ(results.size(), 1u);
}

// When the agency request fails, its error is the final answer and the history is never requested.
// Continuing would give a code without its agencies.
TEST_F(TaxProductServiceTest, ChainedFormHandsOnTheAgencyFailure) {
    tax->setReply("globaltax/salestaxcenter/dashboard", TaxProductService::json("{}", 503));
    ZKPTaxProductService::getRateHistoryForTaxCode("10", true, collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_EQ(results[0].error->code(), 8);
    EXPECT_FALSE(service.lastRequest(tax->pathOf("globaltax/taxcoderatehistory")));
}

// The two families differ in one path segment, "globaltax" against "tax". Both start from the
// pass-through address and end with 123.
TEST_F(TaxProductServiceTest, URLFamilies) {
    const std::string base = ZKPAppConfig::sharedInstance()->kexPassThroughURL();
    EXPECT_EQ(ZKPTaxProductService::globalTaxProductServiceURL(), base + "/productservice/v1/globaltax/123");
    EXPECT_EQ(ZKPTaxProductService::taxProductServiceURL(), base + "/productservice/v1/tax/123");
}

}  // namespace

namespace {

// Dates and numbers in request bodies follow the company's display formats, picked by name. An
// unset or unknown name falls back to year-month-day for dates and to a decimal point for numbers.
TEST(TaxProductServiceFormatsTest, OutboundValuesFollowTheCompanyPreferences) {
    auto installed = accountingtest::FakeFinancialDataProvider::install();
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    installed->preferences = preferences;
    const base::Date day(1735646400.0);  // 2024-12-31 12:00 UTC
    struct Case {
        std::optional<std::string> dateFormat, numberFormat;
        const char* date;
        const char* number;
    };
    // The date is the same day each time: 31.12.2024 with dots and 12/31/2024 with slashes. Both
    // the German and the French format write 7.5 as "7,5".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "2024-12-31", "7.5"},
        {"Date Month Year separated by a dot", "German Number Format", "31.12.2024", "7,5"},
        {"Month Date Year separated by a slash", "French Number Format", "12/31/2024", "7,5"},
        {"unknown", "unknown", "2024-12-31", "7.5"},
    };
    for (const Case& c : cases) {
        // The same preferences object is changed between cases, so the output can follow only if
        // the format names are read again on each call and not kept from the first one.
        preferences->setDisplayDateFormatName(c.dateFormat);
        preferences->setDisplayNumberFormatName(c.numberFormat);
        EXPECT_EQ(ZKPTaxProductService::outboundTPSDateString(day), c.date) << c.dateFormat.value_or("-");
        EXPECT_EQ(ZKPTaxProductService::outboundTPSNumberString(base::Decimal::fromString("7.5")), c.number)
            << c.numberFormat.value_or("-");
    }
}

}  // namespace

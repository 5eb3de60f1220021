/*
 * Checks how US sales tax codes are created, edited and deactivated through ZKPTaxProductService:
 * which resource a call reaches, what its header and body hold, and how the reply becomes a result
 * or an error. A typical test builds a code with the helpers, registers a canned reply on the fake
 * tax service, makes the call with collect(), waits, then reads the outcome from results and the
 * request from the service. The reply has to be registered before the call, and the request read
 * after the wait. The payload and refusal tests register no reply, since they format text directly
 * or expect no request to be sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/data_transfer/TaxProductServiceTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxAgency.h"

namespace {

using zktest::LogCapture;
using OptionalString = std::optional<std::string>;

// The switch-on body is two parts joined by the separator: this JSON object, then the bracketed
// code. The comparison is on exact text, so a change of key order or spacing in the sent object
// would fail the test.
constexpr std::string_view kSwitchOn =
    R"({"markNewPandSTaxble":true,"markNewCustomersTaxable":true}##Value-String-Separator##)";

class USTaxCodeWritesTest : public taxtest::TaxProductServiceTest {
protected:
    // Takes the same resource name that was given to setResult and turns it into the service's
    // path. It gives the latest request to that path, so a test that calls twice must fetch again
    // after the second call.
    std::optional<zktest::TestService::Request> request(const std::string& resource) {
        return service.lastRequest(tax->pathOf(resource));
    }
};

std::shared_ptr<ZKPTaxAgency> agency(const OptionalString& id, const char* name) {
    auto made = ZKPTaxAgency::emptyTaxAgency();
    made->setInternalId(id);
    made->setName(std::string(name));
    return made;
}

// A single code "City" of agency 12 with one sales usage of 8.25.
std::shared_ptr<ZKPSalesTaxCode> cityCode() {
    // The code and its agency have ids, 7 and 12, but the rate gets none. That is why the creation
    // test expects taxRateId -1 and the code's own name, "City", as taxRateName.
    auto code = ZKPSalesTaxCode::emptyTaxCode();
    code->setInternalId(std::string("7"));
    code->setName(std::string("City"));
    code->setTaxAgency(agency(std::string("12"), "County"));
    code->setSalesTaxUsages(ZKPSalesTaxCode::UsageList{
        ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(base::Decimal::fromString("8.25"), 600)});
    return code;
}

// Builds a usage around a full rate object, so the rate has its own id, name and agency, unlike
// the bare number used in cityCode. Passing std::nullopt and a null agency gives a rate with
// neither id nor agency.
std::shared_ptr<ZKPSalesTaxUsage> combinedUsage(const OptionalString& rateId, const char* name,
                                                const char* value, std::shared_ptr<ZKPTaxAgency> of) {
    auto rate = std::make_shared<ZKPSalesTax>();
    rate->setInternalId(rateId);
    rate->setName(std::string(name));
    rate->setTaxRate(base::Decimal::fromString(value));
    rate->setTaxAgency(std::move(of));
    return ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(std::move(rate), 0);
}

// Two rates of their own agencies, and a third without ids.
std::shared_ptr<ZKPSalesTaxCode> combinedCode() {
    auto code = ZKPSalesTaxCode::emptyTaxCode();
    code->setName(std::string("Metro"));
    // The list holds 6.25 first and 1.5 second, and the order test depends on that order. The
    // usage without ids is appended by that test itself.
    code->setCombinedTaxUsages(ZKPSalesTaxCode::UsageList{
        combinedUsage(std::string("21"), "State", "6.25", agency(std::string("3"), "State agency")),
        combinedUsage(std::string("22"), "Transit", "1.5", agency(std::string("4"), "Transit agency")),
    });
    return code;
}

// Gives null both when the value is not a dictionary and when the key is absent. Callers that
// dereference the result directly need the key to be present.
const base::Value* at(const base::Value& object, std::string_view key) {
    return object.asDictionary() ? object.asDictionary()->find(key) : nullptr;
}

// A value that is present but not text also reads as "<missing>", so an amount sent as a JSON
// number would not pass for "8.25". The marker also serves as an expected value where no agency
// name should be sent.
std::string textAt(const base::Value& object, std::string_view key) {
    const base::Value* value = at(object, key);
    return value && value->asString() ? *value->asString() : std::string("<missing>");
}

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one. After bad JSON the caller goes on with a default Value.
base::Value parsed(std::string_view text) {
    const auto value = base::JSON::read(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : base::Value();
}

TEST_F(USTaxCodeWritesTest, TheFirstCodeSwitchesTaxOnAndLaterOnesGoToTheCodeResource) {
    // No cached code: "/taxsetup", the switch-on header and the code in brackets.
    tax->setResult("tax/taxsetup", R"({"result":"success","savedTaxCode":{"taxCodeId":31}})");
    // Nothing has been cached yet in this test, and that alone selects the setup resource for the
    // call below.
    EXPECT_TRUE(ZKPTaxProductService::mustTurnOnTaxForUS());
    ZKPTaxProductService::createUSSingleTaxCode(cityCode(), collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(results[0].data.integerValue(), 31);
    const auto setup = request("tax/taxsetup");
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->method, "POST");
    EXPECT_EQ(setup->header("Content-Type"), OptionalString("application/json"));
    ASSERT_TRUE(setup->body.starts_with(kSwitchOn)) << setup->body;
    // The whole body is not valid JSON because of the separator, so the prefix is cut off before
    // parsing. The assertion above guarantees that the body is at least that long.
    const std::string inner = setup->body.substr(kSwitchOn.size());
    ASSERT_TRUE(inner.starts_with("[") && inner.ends_with("]")) << inner;
    const base::Value wrapped = parsed(inner);
    ASSERT_TRUE(wrapped.asArray() && wrapped.asArray()->size() == 1);
    EXPECT_EQ(textAt(wrapped.asArray()->at(0), "taxCodeName"), "City");

    // With a cached code: "/taxcode" and the bare JSON text.
    cacheCode();
    EXPECT_FALSE(ZKPTaxProductService::mustTurnOnTaxForUS());
    // The checks read results[0], so the first outcome, 31, has to be removed before the second
    // call.
    results.clear();
    tax->setResult("tax/taxcode", R"({"result":"success","taxCodeId":"32"})");
    ZKPTaxProductService::createUSSingleTaxCode(cityCode(), collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    // This reply carries the id as text at the top level, while the setup reply had a number
    // inside savedTaxCode. Both shapes are accepted, and the id keeps its type: 31 is read as an
    // integer, "32" as a string.
    EXPECT_EQ(*results[0].data.asString(), "32");
    const auto created = request("tax/taxcode");
    ASSERT_TRUE(created);
    const base::Value body = parsed(created->body);
    EXPECT_EQ(textAt(body, "taxCodeName"), "City");
    const base::Value* rates = at(body, "salesTaxRates");
    ASSERT_TRUE(rates && rates->asArray() && rates->asArray()->size() == 1);
    const base::Value& entry = rates->asArray()->at(0);
    EXPECT_EQ(at(entry, "taxAgencyId")->integerValue(), 12);
    EXPECT_EQ(textAt(entry, "taxAgencyName"), "County");
    EXPECT_EQ(at(entry, "taxRateId")->integerValue(), -1);
    EXPECT_EQ(textAt(entry, "taxRateName"), "City");
    EXPECT_EQ(textAt(entry, "taxRateValue"), "8.25");
}

TEST_F(USTaxCodeWritesTest, CombinedCodeSendsOneEntryPerCombinedUsageInOrder) {
    cacheCode();
    tax->setResult("tax/taxcode", R"({"result":"success","savedTaxCode":{"taxCodeId":40}})");
    auto code = combinedCode();
    // Works on a copy of the list and sets it back, which adds a third usage with neither rate id
    // nor agency.
    auto usages = *code->combinedTaxUsages();
    usages.push_back(combinedUsage(std::nullopt, "Loose", "0.5", nullptr));
    code->setCombinedTaxUsages(usages);
    ZKPTaxProductService::createUSCombinedTaxCode(code, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(results[0].data.integerValue(), 40);
    const auto created = request("tax/taxcode");
    ASSERT_TRUE(created);
    const base::Value body = parsed(created->body);
    EXPECT_EQ(textAt(body, "taxCodeName"), "Metro");
    const base::Value* rates = at(body, "salesTaxRates");
    ASSERT_TRUE(rates && rates->asArray() && rates->asArray()->size() == 3);
    const struct {
        std::int64_t agencyId;
        const char* agencyName;
        std::int64_t rateId;
        const char* rateName;
        const char* value;
    } expected[] = {{3, "State agency", 21, "State", "6.25"},
                    {4, "Transit agency", 22, "Transit", "1.5"},
                    {-1, "<missing>", -1, "Loose", "0.5"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const base::Value& entry = rates->asArray()->at(i);
        // Adds the index to failure messages, since the same checks run for three entries.
        SCOPED_TRACE(i);
        EXPECT_EQ(at(entry, "taxAgencyId")->integerValue(), expected[i].agencyId);
        EXPECT_EQ(textAt(entry, "taxAgencyName"), expected[i].agencyName);
        EXPECT_EQ(at(entry, "taxRateId")->integerValue(), expected[i].rateId);
        EXPECT_EQ(textAt(entry, "taxRateName"), expected[i].rateName);
        EXPECT_EQ(textAt(entry, "taxRateValue"), expected[i].value);
    }
}

TEST_F(USTaxCodeWritesTest, CreationErrors) {
    cacheCode();
    {
        LogCapture log;
        // A reply with result "error" and a message about a name already in use becomes code 9502.
        // The plain "failed" reply in the next block carries no message and becomes the general
        // code 8, with a different log line.
        tax->setResult("tax/taxcode",
                       R"({"result":"error","m":"Another tax rate is already using this name"})");
        ZKPTaxProductService::createUSCombinedTaxCode(combinedCode(), collect());
        waitForResults();
        ASSERT_TRUE(results.at(0).error);
        EXPECT_EQ(results[0].error->code(), 9502);
        EXPECT_NE(log.text().find("Received error when creating US combined tax code:"), std::string::npos);
    }
    {
        results.clear();
        LogCapture log;
        tax->setResult("tax/taxcode", R"({"result":"failed"})");
        ZKPTaxProductService::createUSSingleTaxCode(cityCode(), collect());
        waitForResults();
        ASSERT_TRUE(results.at(0).error);
        EXPECT_EQ(results[0].error->code(), 8);
        EXPECT_NE(log.text().find("Tax Product Service Error: Unable to save tax code:"), std::string::npos);
    }
}

TEST_F(USTaxCodeWritesTest, AmountsGoOutInTheUSFormatWhateverTheCompanyPrefers) {
    cacheCode();
    auto installed = accountingtest::FakeFinancialDataProvider::install();
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    // German format writes a decimal comma. The last check, where 8.25 becomes "8,25", proves that
    // the preference is in force, so the points in both payloads show that they do not follow it.
    preferences->setDisplayNumberFormatName(std::string("German Number Format"));
    installed->preferences = preferences;
    const base::Value single = parsed(ZKPTaxProductService::preparePayloadForUSSingleTaxCode(*cityCode()));
    EXPECT_EQ(textAt(at(single, "salesTaxRates")->asArray()->at(0), "taxRateValue"), "8.25");
    const base::Value combined =
        parsed(ZKPTaxProductService::preparePayloadForUSCombinedTaxCode(*combinedCode()));
    EXPECT_EQ(textAt(at(combined, "salesTaxRates")->asArray()->at(0), "taxRateValue"), "6.25");
    EXPECT_EQ(ZKPTaxProductService::outboundTPSNumberString(base::Decimal::fromString("8.25")), "8,25");
}

TEST_F(USTaxCodeWritesTest, EditSendsIdNameAndTotalRateAsText) {
    // The success reply holds no id, so the "7" handed to the callback comes from the code that
    // was edited.
    tax->setResult("tax/edittaxcode", R"({"result":"success"})");
    ZKPTaxProductService::editUSTaxCode(cityCode(), collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(*results[0].data.asString(), "7");
    const auto edit = request("tax/edittaxcode");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->method, "POST");
    EXPECT_EQ(edit->header("Content-Type"), OptionalString("text/plain"));
    // The fields are split by the separator alone, in the order id, name, rate. With a single
    // usage the total rate is simply 8.25.
    EXPECT_EQ(edit->body, "7##Value-String-Separator##City##Value-String-Separator##8.25");

    results.clear();
    LogCapture log;
    tax->setResult("tax/edittaxcode", R"({"result":"failed"})");
    ZKPTaxProductService::editUSTaxCode(cityCode(), collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_EQ(results[0].error->code(), 8);
    EXPECT_NE(log.text().find("Tax Product Service Error: Unable to edit US tax code:"), std::string::npos);
}

TEST_F(USTaxCodeWritesTest, AnEditThatCannotBeWrittenAsTextIsRefusedWithoutARequest) {
    auto separated = cityCode();
    // With this name the body would split into four fields, 7, City, 0 and 8.25, instead of three,
    // and 0 would stand where the rate belongs.
    separated->setName(std::string("City##Value-String-Separator##0"));
    auto pseudo = cityCode();
    // The second case differs from cityCode in two ways at once: its usage has no rate and its id
    // is the pseudo custom code's.
    pseudo->setSalesTaxUsages(
        ZKPSalesTaxCode::UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::nullopt, 600)});
    pseudo->setInternalId(std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID));
    for (const auto& code : {separated, pseudo}) {
        results.clear();
        // The count is taken anew for each code. Comparing it after the wait shows that the
        // refusal reached the callback without anything being sent.
        const std::size_t before = service.requests().size();
        ZKPTaxProductService::editUSTaxCode(code, collect());
        waitForResults();
        ASSERT_TRUE(results.at(0).error);
        EXPECT_EQ(results[0].error->code(), 8);
        EXPECT_EQ(service.requests().size(), before);
    }
}

TEST_F(USTaxCodeWritesTest, DeactivationSendsTheIdInQueryAndBody) {
    tax->setResult("tax/deactivatetaxcode", R"({"result":"success"})");
    ZKPTaxProductService::deactivateUSTaxCode(cityCode(), collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    // Here the callback receives the reply's result text, not the code's id as after an edit.
    EXPECT_EQ(*results[0].data.asString(), "success");
    const auto sent = request("tax/deactivatetaxcode");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->queryValue("taxCodeId"), OptionalString("7"));
    EXPECT_EQ(sent->body, "taxCodeId=7");
    EXPECT_EQ(sent->header("Content-Type"), OptionalString("text/plain"));

    // An id is one form value of the body, whatever it holds.
    results.clear();
    auto odd = cityCode();
    // Unescaped, this id would turn the body into two form values, taxCodeId=7 and active=false.
    odd->setInternalId(std::string("7&active=false"));
    LogCapture log;
    tax->setResult("tax/deactivatetaxcode", R"({"result":"failed"})");
    ZKPTaxProductService::deactivateUSTaxCode(odd, collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_NE(log.text().find("Tax Product Service Error: Unable to deactivate US tax code:"),
              std::string::npos);
    const auto oddSent = request("tax/deactivatetaxcode");
    ASSERT_TRUE(oddSent);
    // The body is compared in its raw form, so & appears as %26 and = as %3D. The query check
    // below expects the original id back from queryValue.
    EXPECT_EQ(oddSent->body, "taxCodeId=7%26active%3Dfalse");
    EXPECT_EQ(oddSent->queryValue("taxCodeId"), OptionalString("7&active=false"));
}

}  // namespace

/*
 * Checks the tax code writes of ZKPTaxProductService: saving a code for an existing or a new
 * agency, saving a group, and editing rates. Builders make small model objects, a save or a
 * payload method turns them into a body, and the tests read that body back field by field. The
 * body is a JSON string whose text is JSON again, so it is parsed twice. Replies are set on the
 * test service before the call, and results are read after waitForResults. The remaining tests
 * cover how replies become an id or an error, and what reaches the log.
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
#include "model/accounting/ZKPTaxReturnLine.h"

namespace {

using zktest::LogCapture;
using zktest::TaxProductService;
using OptionalString = std::optional<std::string>;

class GlobalTaxCodeWritesTest : public taxtest::TaxProductServiceTest {};

// A line can exist without an id, which is a different case from a rate that has no line at all.
// Both must give an empty id in the body.
std::shared_ptr<ZKPTaxReturnLine> returnLine(const OptionalString& id) {
    auto line = std::make_shared<ZKPTaxReturnLine>();
    line->setInternalId(id);
    return line;
}

// The name starts as "rate " plus the id, so a test can tell whether a save has renamed the rate.
// The value is given as text and becomes a Decimal without passing through a double.
std::shared_ptr<ZKPSalesTax> rate(const char* id, const char* value, std::int64_t accountType = 600) {
    auto made = std::make_shared<ZKPSalesTax>();
    made->setInternalId(std::string(id));
    made->setName(std::string("rate ") + id);
    made->setTaxRate(base::Decimal::fromString(value));
    made->setAccountType(accountType);
    return made;
}

// The rate may be null; the group test uses that to check a usage without one.
std::shared_ptr<ZKPSalesTaxUsage> usage(std::shared_ptr<ZKPSalesTax> of, std::int64_t applicability = 0) {
    return ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(std::move(of), applicability);
}

// The id is optional text. Payloads need it as a number, so a test can pass "5" or something that
// does not convert.
std::shared_ptr<ZKPTaxAgency> agency(const OptionalString& id, const char* name) {
    auto made = ZKPTaxAgency::emptyTaxAgency();
    made->setInternalId(id);
    made->setName(std::string(name));
    return made;
}

// A code "VAT" of agency 5 whose sales rate S (20.5, liability, return line "-1", net line "8") and
// purchase rate P (5.25, account type 601, return line "3") are given.
std::shared_ptr<ZKPSalesTaxCode> vatCode(bool withSales = true) {
    auto code = ZKPSalesTaxCode::emptyTaxCode();
    code->setName(std::string("VAT"));
    code->setTaxAgency(agency(std::string("5"), "Revenue"));
    auto sales = rate("S", "20.5");
    sales->setTaxReturnLine(returnLine(std::string("-1")));
    sales->setNetReturnLine(returnLine(std::string("8")));
    auto purchase = rate("P", "5.25", 601);
    purchase->setTaxReturnLine(returnLine(std::string("3")));
    // Without sales the list stays unset, and the body then has no sales element at all.
    if (withSales) code->setSalesTaxUsages(ZKPSalesTaxCode::UsageList{usage(sales)});
    code->setPurchaseTaxUsages(ZKPSalesTaxCode::UsageList{usage(purchase)});
    return code;
}

// The JSON value a global body's string literal holds.
base::Value decoded(const std::string& literal) {
    // The outer value is a bare string and not an object or array, so the reader must be told to
    // accept fragments. The second read below takes the text inside it.
    const auto text = base::JSON::read(literal, {.allowFragments = true});
    EXPECT_TRUE(text && text->asString()) << literal;
    // EXPECT records a failure and goes on, and ASSERT cannot be used in a function that returns a
    // value. This check therefore has to stop the dereference below.
    if (!text || !text->asString()) return {};
    const auto value = base::JSON::read(*text->asString());
    EXPECT_TRUE(value) << *text->asString();
    return value ? *value : base::Value();
}

// A missing key and a value that is not a string both give "<missing>". An entry sent as "" thus
// stays distinct from one left out, and a number fails a check that expects text.
std::string textAt(const base::Value& object, std::string_view key) {
    const base::Value* value = object.asDictionary() ? object.asDictionary()->find(key) : nullptr;
    return value && value->asString() ? *value->asString() : std::string("<missing>");
}

// The result points into the object passed in, so that object must outlive it. Null means no
// dictionary or no such key, and callers test it before use.
const base::Value* at(const base::Value& object, std::string_view key) {
    return object.asDictionary() ? object.asDictionary()->find(key) : nullptr;
}

// The body is a flat array: the code itself first, then the sales entry, then the purchase entry.
// The place in the array matters, since the checks below take the elements by index.
TEST_F(GlobalTaxCodeWritesTest, ExistingAgencySaveSendsTheCodeAndOneEntryPerKindAndRenamesTheRates) {
    tax->setResult("globaltax/taxrate", R"({"result":"success","savedTaxCode":{"taxCodeId":42}})");
    const auto code = vatCode();
    ZKPTaxProductService::saveTaxCode(code, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(results[0].data.integerValue(), 42);
    // The service sent 42 as a number, and it stays one; it is not turned into text.
    EXPECT_TRUE(results[0].data.isNumber());

    const auto request = service.lastRequest(tax->pathOf("globaltax/taxrate"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), OptionalString("application/json"));
    const base::Value body = innerBody("globaltax/taxrate");
    ASSERT_TRUE(body.asArray());
    ASSERT_EQ(body.asArray()->size(), 3u);
    const base::Value& first = body.asArray()->at(0);
    ASSERT_TRUE(at(first, "agencyId"));
    // The model holds the id as the text "5", but it goes out as a number.
    EXPECT_TRUE(at(first, "agencyId")->isNumber());
    EXPECT_EQ(at(first, "agencyId")->integerValue(), 5);
    EXPECT_EQ(textAt(first, "taxCodeName"), "VAT");
    EXPECT_EQ(textAt(first, "taxRateDescription"), "VAT");  // no rate description: the name

    const base::Value& sales = body.asArray()->at(1);
    // "1" marks the sales entry and "2" the purchase entry. The account type ids follow the rate's
    // own type: 600 gives "1" and 601 gives "2".
    EXPECT_EQ(textAt(sales, "taxRateApplicableOn"), "1");
    EXPECT_EQ(textAt(sales, "taxRateValue"), "20.5");
    EXPECT_EQ(textAt(sales, "taxRateAccountTypeId"), "1");
    // The line id "-1" is sent as empty text, while "8" in the next entry goes out as it is.
    EXPECT_EQ(textAt(sales, "taxReturnLineId"), "");
    EXPECT_EQ(textAt(sales, "netTxnAmtReturnLineId"), "8");
    EXPECT_EQ(textAt(sales, "taxRateName"), "VAT (Sales)");
    const base::Value& purchase = body.asArray()->at(2);
    EXPECT_EQ(textAt(purchase, "taxRateApplicableOn"), "2");
    EXPECT_EQ(textAt(purchase, "taxRateAccountTypeId"), "2");
    EXPECT_EQ(textAt(purchase, "taxReturnLineId"), "3");
    // The purchase rate has no net line. The key is still present, with empty text.
    EXPECT_EQ(textAt(purchase, "netTxnAmtReturnLineId"), "");
    EXPECT_EQ(textAt(purchase, "taxRateName"), "VAT (Purchase)");

    // The model objects keep their new names.
    EXPECT_EQ(code->salesTaxUsages()->front()->salesTax()->name(), OptionalString("VAT (Sales)"));
    // Before the save this rate was called "rate P". The new name is the code's name plus the
    // kind, and it is written to the shared rate object as well as to the body.
    EXPECT_EQ(code->purchaseTaxUsages()->front()->salesTax()->name(), OptionalString("VAT (Purchase)"));
}

// The head element is always at index 0, so with one kind missing the purchase entry moves from
// index 2 to index 1. Line feeds in a description become spaces.
TEST_F(GlobalTaxCodeWritesTest, ACodeWithPurchaseUsagesOnlySendsTwoElements) {
    auto code = vatCode(false);
    code->setTaxRateDescription(std::string("line one\nline two"));
    const base::Value body = decoded(ZKPTaxProductService::prepareTaxCodePayloadForExistingAgency(*code));
    ASSERT_TRUE(body.asArray());
    ASSERT_EQ(body.asArray()->size(), 2u);
    EXPECT_EQ(textAt(body.asArray()->at(0), "taxRateDescription"), "line one line two");
    EXPECT_EQ(textAt(body.asArray()->at(1), "taxRateApplicableOn"), "2");

    // An agency id that is not a number is left out rather than spoiling the whole body.
    code->setTaxAgency(agency(std::string("ag-5"), "Revenue"));
    const base::Value without = decoded(ZKPTaxProductService::prepareTaxCodePayloadForExistingAgency(*code));
    ASSERT_TRUE(without.asArray());
    // The entry is absent, not null or 0, and the other fields of the same element are still sent.
    EXPECT_FALSE(at(without.asArray()->at(0), "agencyId"));
    EXPECT_EQ(textAt(without.asArray()->at(0), "taxCodeName"), "VAT");
}

// Checks one rate entry without a save around it. Account type and line id vary independently, so
// 601 appears both with a line and without one.
TEST_F(GlobalTaxCodeWritesTest, ExistingRateEntryAccountTypeAndReturnLines) {
    struct Case {
        std::int64_t accountType;
        std::optional<OptionalString> line;  // none: no return line; a line with no id inside
        const char* accountTypeId;
        const char* lineId;
    };
    const Case cases[] = {
        {600, OptionalString("-1"), "1", ""},
        {601, OptionalString("17"), "2", "17"},
        {601, std::nullopt, "2", ""},
        {600, OptionalString(std::nullopt), "1", ""},
    };
    const auto code = vatCode();
    for (const Case& c : cases) {
        // A new rate for each case keeps the line of an earlier case from reaching a later one
        // that has none.
        auto of = rate("R", "7");
        of->setAccountType(c.accountType);
        // Two levels of optional are in play: an empty outer value attaches no line, and an empty
        // inner value attaches a line without an id.
        if (c.line) of->setTaxReturnLine(returnLine(*c.line));
        // The last argument picks the kind, and 1 gives "2", purchases. The usage itself was built
        // with applicability 0, so the entry follows the argument.
        const auto entry =
            base::Value(ZKPTaxProductService::taxRateMapFromUsageForTaxCode(*usage(of), *code, 1));
        SCOPED_TRACE(c.accountType);
        EXPECT_EQ(textAt(entry, "taxRateAccountTypeId"), c.accountTypeId);
        EXPECT_EQ(textAt(entry, "taxReturnLineId"), c.lineId);
        EXPECT_EQ(textAt(entry, "taxRateApplicableOn"), "2");
        EXPECT_EQ(textAt(entry, "taxRateName"), "rate R");  // only the save renames
    }
}

TEST_F(GlobalTaxCodeWritesTest, NewAgencyFlagsFollowTheAppliesToOption) {
    struct Case {
        std::int32_t option;
        bool onSales, onPurchase;
    };
    // Option 0 sets the sales flag, 1 the purchase flag and 2 both. Both keys are present each
    // time, with false written out.
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        auto code = ZKPSalesTaxCode::emptyTaxCodeWithNewAgency();
        code->setAppliesToOption(c.option);
        const base::Value object(ZKPTaxProductService::jsonObjForNewTaxAgency(*code));
        SCOPED_TRACE(c.option);
        // Both entries are tested for presence first, because the checks below dereference them.
        ASSERT_TRUE(at(object, "isTaxOnSales") && at(object, "isTaxOnPurchase"));
        EXPECT_EQ(at(object, "isTaxOnSales")->asBool(), std::optional<bool>(c.onSales));
        EXPECT_EQ(at(object, "isTaxOnPurchase")->asBool(), std::optional<bool>(c.onPurchase));
    }
}

// A new agency travels inside the code's own body, as an object beside a list of rates. Nothing
// here has an id yet, so -1 is sent for the agency and for each rate.
TEST_F(GlobalTaxCodeWritesTest, NewAgencySaveSendsTheAgencyAndNewRates) {
    tax->setResult("globaltax/customtax", R"({"result":"success","taxCodeId":"77"})");
    auto code = ZKPSalesTaxCode::emptyTaxCodeWithNewAgency();
    code->setName(std::string("GST code"));
    code->setTaxRateName(std::string("GST"));
    code->setTaxRateDescription(std::string("Goods\nand services"));
    code->taxAgency()->setName(std::string("Revenue Agency"));
    code->taxAgency()->setTaxRegistrationNumber(std::string("R-1"));
    code->taxAgency()->setReportingMethod(ZKPTaxAgency::kReportingMethodAccrual);
    code->taxAgency()->setFilingFrequency(1002);
    // Option 2 covers both kinds, which gives the two rate entries checked at the end.
    code->setAppliesToOption(2);
    code->setSalesTaxRate(base::Decimal::fromString("5"));
    code->setPurchaseTaxRate(base::Decimal::fromString("7.5"));
    ZKPTaxProductService::saveTaxCodeForNewTaxAgency(code, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    // The id came as text and stays text, unlike the numeric 42 of the save for an existing
    // agency.
    EXPECT_EQ(results[0].data.asString() ? *results[0].data.asString() : "", "77");  // as the service sent it

    const base::Value body = innerBody("globaltax/customtax");
    // The names cross over: the outer taxCodeName takes the rate name "GST", while taxName inside
    // the agency takes the code's name "GST code". Swapping them would still give a well-formed
    // body.
    EXPECT_EQ(textAt(body, "taxCodeName"), "GST");
    EXPECT_EQ(textAt(body, "taxCodeDescription"), "Goods and services");
    ASSERT_TRUE(at(body, "taxAgency"));
    const base::Value& agencyObject = *at(body, "taxAgency");
    // The filing frequency is translated for the service: 1002 in the model is "3" in the body.
    EXPECT_EQ(textAt(agencyObject, "filingFrequency"), "3");
    EXPECT_EQ(textAt(agencyObject, "reportBasisType"), "1");
    // The agency was given no code of its own, and its name fills both the code and the name. Its
    // description is the rate description, with the line feed replaced.
    EXPECT_EQ(textAt(agencyObject, "taxAgencyCode"), "Revenue Agency");
    EXPECT_EQ(textAt(agencyObject, "taxAgencyName"), "Revenue Agency");
    EXPECT_EQ(textAt(agencyObject, "taxAgencyDescription"), "Goods and services");
    EXPECT_EQ(textAt(agencyObject, "taxName"), "GST code");
    EXPECT_EQ(textAt(agencyObject, "taxRegistrationNumber"), "R-1");
    EXPECT_EQ(at(agencyObject, "taxAgencyId")->integerValue(), -1);
    EXPECT_EQ(at(agencyObject, "isReclaimTaxOnPurchase")->asBool(), std::optional<bool>(false));
    const base::Value* rates = at(body, "taxRates");
    // List and size are checked in one step, so the loop below can index both entries.
    ASSERT_TRUE(rates && rates->asArray() && rates->asArray()->size() == 2);
    const struct {
        const char* applicableOn;
        const char* name;
        const char* value;
    } expected[] = {{"1", "GST (Sales)", "5.0"}, {"2", "GST (Purchase)", "7.5"}};
    // Rate names come from the rate name "GST" plus the kind, not from the code's name. The value
    // 5 is written as "5.0", since at least one digit follows the point.
    for (std::size_t i = 0; i < 2; ++i) {
        const base::Value& entry = rates->asArray()->at(i);
        EXPECT_EQ(textAt(entry, "taxRateApplicableOn"), expected[i].applicableOn);
        EXPECT_EQ(textAt(entry, "taxRateName"), expected[i].name);
        EXPECT_EQ(textAt(entry, "taxRateValue"), expected[i].value);
        EXPECT_EQ(textAt(entry, "taxAgencyName"), "Revenue Agency");
        EXPECT_EQ(at(entry, "taxAgencyId")->integerValue(), -1);
        EXPECT_EQ(at(entry, "taxRateId")->integerValue(), -1);
    }
}

TEST_F(GlobalTaxCodeWritesTest, GroupDescriptionFallsBackToTheNameAndLosesLineFeeds) {
    // An unset description and an empty one both fall back to the name. A filled one is kept, with
    // its line feed turned into a space.
    const std::pair<OptionalString, const char*> cases[] = {
        {std::nullopt, "Group"}, {std::string(""), "Group"}, {std::string("North\nSouth"), "North South"}};
    for (const auto& [description, sent] : cases) {
        auto code = ZKPSalesTaxCode::emptyGroupTaxCode();
        code->setName(std::string("Group"));
        code->setDescriptionText(description);
        const base::Value body = decoded(ZKPTaxProductService::preparePayloadForNewTaxCodeGroup(*code));
        ASSERT_TRUE(body.asArray());
        EXPECT_EQ(textAt(body.asArray()->at(0), "taxCodeDescription"), sent);
        EXPECT_EQ(textAt(body.asArray()->at(0), "taxCodeName"), "Group");
    }
}

// The head element comes first, followed by the combined usages in list order, so usage i is
// element i + 1 with taxRateOrder i.
TEST_F(GlobalTaxCodeWritesTest, GroupSaveOrdersTheCombinedUsagesFirst) {
    tax->setResult("globaltax/taxcode", R"({"result":"success","savedTaxCode":{"taxCodeId":"9"}})");
    auto code = ZKPSalesTaxCode::emptyTaxCode();
    code->setName(std::string("Group"));
    // The third usage has no rate. It must neither crash the save nor be dropped: it goes out as
    // order 2 without a taxRateId.
    code->setCombinedTaxUsages(
        ZKPSalesTaxCode::UsageList{usage(rate("A", "5"), 0), usage(rate("B", "7"), 1), usage(nullptr, 0)});
    ZKPTaxProductService::saveNewTaxCodeGroup(code, collect());
    waitForResults();
    ASSERT_FALSE(results.at(0).error);
    EXPECT_EQ(*results[0].data.asString(), "9");
    const base::Value body = innerBody("globaltax/taxcode");
    ASSERT_TRUE(body.asArray());
    ASSERT_EQ(body.asArray()->size(), 4u);
    const struct {
        const char* id;
        const char* applicableOn;
        std::int64_t order, taxOnTax;
    } expected[] = {{"A", "1", 0, -1}, {"B", "2", 1, 1}, {"<missing>", "1", 2, -1}};
    for (std::size_t i = 0; i < 3; ++i) {
        const base::Value& element = body.asArray()->at(i + 1);
        SCOPED_TRACE(i);
        EXPECT_EQ(textAt(element, "taxRateId"), expected[i].id);
        EXPECT_EQ(textAt(element, "taxRateApplicableOn"), expected[i].applicableOn);
        EXPECT_EQ(at(element, "taxRateOrder")->integerValue(), expected[i].order);
        EXPECT_EQ(at(element, "taxOnTaxOrder")->integerValue(), expected[i].taxOnTax);
    }
}

// Three outcomes are kept apart: an id, success without an id, which gives empty text, and a
// failure, which gives no value and a log line.
TEST_F(GlobalTaxCodeWritesTest, SavedTaxCodeReplies) {
    struct Case {
        const char* result;
        std::optional<base::Value> id;
    };
    // With both ids present the nested 42 wins over the outer 1. A result other than success gives
    // nothing even when an id is there, and so does an object with no result.
    const Case cases[] = {
        {R"({"result":"success","savedTaxCode":{"taxCodeId":42},"taxCodeId":1})", base::Value(42)},
        {R"({"result":"success","taxCodeId":"8"})", base::Value("8")},
        {R"({"result":"success"})", base::Value("")},
        {R"({"result":"success","savedTaxCode":{}})", base::Value("")},
        {R"({"result":"failed","taxCodeId":1})", std::nullopt},
        {R"({})", std::nullopt},
    };
    const ZKPTaxProductService client;
    for (const Case& c : cases) {
        // A new capture for each case keeps an error line from one reply out of the check for the
        // next.
        LogCapture log;
        // The service's result is JSON text in the message entry, so it has to be parsed on its
        // own after the reply.
        const base::Value reply(
            base::Dictionary{{"success", base::Value(1)}, {"message", base::Value(c.result)}});
        const auto id = client.processSavedTaxCodeResponse(reply);
        EXPECT_EQ(id, c.id) << c.result;
        // The error line must appear exactly when no id was returned, so this checks both
        // directions at once.
        EXPECT_EQ(log.text().find("Tax Product Service Error: Unable to save tax code:") != std::string::npos,
                  !c.id)
            << c.result;
    }
}

// The transfer itself works here; it is the result inside that says failed. The client gets error
// 8, and the log names the operation without the values of the reply.
TEST_F(GlobalTaxCodeWritesTest, ASaveAnsweredWithoutSuccessIsAnError) {
    LogCapture log;
    tax->setResult("globaltax/taxrate", R"({"result":"failed","taxRegistrationNumber":"S3cret"})");
    ZKPTaxProductService::saveTaxCode(vatCode(), collect());
    waitForResults();
    ASSERT_TRUE(results.at(0).error);
    EXPECT_EQ(results[0].error->code(), 8);
    EXPECT_NE(log.text().find("Tax Product Service Error: Unable to save tax code:"), std::string::npos);
    EXPECT_EQ(log.text().find("S3cret"), std::string::npos);
}

// An edit is judged by `status`, not by the `result` that the saves use. Afterwards the cached
// code must be gone, so that later reads see the new rates.
TEST_F(GlobalTaxCodeWritesTest, EditStatusRuleAndBody) {
    cacheCode();
    const auto accessor = ZKPSalesTaxCodeDataAccessor::accessor();
    // Held until the end of the test on purpose: while this object lives, no new one can have its
    // address, so the comparison of pointers below is meaningful.
    const auto cached =
        std::dynamic_pointer_cast<ZKPSalesTaxCode>(*accessor->getDetailById(std::string("10")));
    ASSERT_TRUE(cached);
    auto code = ZKPSalesTaxCode::emptyTaxCode();
    code->setInternalId(std::string("10"));
    code->setName(std::string("Standard"));
    code->setCurrentEffectiveDate(base::Date(1711972800.0));  // 2024-04-01 12:00 UTC
    code->setSalesTaxRate(base::Decimal::fromString("12.5"));
    code->setDescriptionText(std::string("a\nb"));
    struct Case {
        const char* result;
        bool answered;
    };
    // An unchanged status counts as done, like success. The last case shows that a result of
    // success does not rescue a failed status.
    const Case cases[] = {{R"({"status":"unchanged"})", true},
                          {R"({"status":"success"})", true},
                          {R"({"status":"failed","result":"success"})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Without this the second and third pass would find more than one result.
        results.clear();
        LogCapture log;
        tax->setResult("globaltax/taxcoderatehistory", c.result);
        ZKPTaxProductService::editGlobalTaxCode(code, collect());
        waitForResults();
        ASSERT_EQ(results.size(), 1u);
        if (c.answered) {
            ASSERT_FALSE(results[0].error);
            // The replies hold no id. The answer is the id of the code that was passed in.
            EXPECT_EQ(*results[0].data.asString(), "10");
        } else {
            ASSERT_TRUE(results[0].error);
            EXPECT_EQ(results[0].error->code(), 8);
            EXPECT_NE(log.text().find("Tax Product Service Error: Unable to edit global tax code:"),
                      std::string::npos);
        }
    }
    // The memory cache no longer holds the code: the next read builds it anew.
    const auto reread =
        std::dynamic_pointer_cast<ZKPSalesTaxCode>(*accessor->getDetailById(std::string("10")));
    // Different pointers mean that the accessor made a new object instead of handing out the
    // cached one.
    EXPECT_NE(reread, cached);

    const auto request = service.lastRequest(tax->pathOf("globaltax/taxcoderatehistory"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), OptionalString("application/json"));
    // The same code was sent in each pass, so any of the bodies would do; this reads the latest.
    const base::Value body = innerBody("globaltax/taxcoderatehistory");
    EXPECT_EQ(textAt(body, "fromDate"), "2024-04-01");
    EXPECT_EQ(textAt(body, "salesRateValue"), "12.5");
    // No purchase rate was set on the code. It goes out as "0.0" and is not left out.
    EXPECT_EQ(textAt(body, "purchaseRateValue"), "0.0");
    EXPECT_EQ(textAt(body, "taxCodeId"), "10");
    EXPECT_EQ(textAt(body, "taxRateDescription"), "a b");
    EXPECT_EQ(textAt(body, "taxRateName"), "Standard");
}

// Rate values are written in the company's display format, so the decimal sign in the body depends
// on a preference: 9.975 becomes "9,975" with all three decimals kept.
TEST_F(GlobalTaxCodeWritesTest, NumbersFollowTheCompanyNumberFormat) {
    auto installed = accountingtest::FakeFinancialDataProvider::install();
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    preferences->setDisplayNumberFormatName(std::string("French Number Format"));
    installed->preferences = preferences;
    auto code = vatCode();
    // The rate is reached through the code and replaces the 20.5 from the builder. The payload is
    // built directly, so no request is sent.
    code->salesTaxUsages()->front()->salesTax()->setTaxRate(base::Decimal::fromString("9.975"));
    const base::Value body = decoded(ZKPTaxProductService::prepareTaxCodePayloadForExistingAgency(*code));
    ASSERT_TRUE(body.asArray());
    EXPECT_EQ(textAt(body.asArray()->at(1), "taxRateValue"), "9,975");
}

}  // namespace

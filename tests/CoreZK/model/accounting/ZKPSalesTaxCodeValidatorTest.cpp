/*
 * Pins down the numeric codes that tax code validation returns and the order in which its checks
 * run. Static validators judge single texts, methods on codes and usages judge one field, and
 * compound methods chain such checks and report the first failure. Limits depend on the active
 * profile, so a test creates its harness before it validates anything that depends on the model.
 * Most tests walk a table of inputs and expected codes, with 0 meaning success.
 */
#include "model/accounting/ZKPSalesTaxCodeValidator.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "model/accounting/ZKPSalesTaxCode.h"

using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using UsageList = ZKPSalesTaxCode::UsageList;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Turns a result into a plain number, so that success and failure fit in the same table column.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

// The agency argument has three useful states: a name, an empty string for an agency with a blank
// name, and nullopt for a rate with no agency object at all.
std::shared_ptr<ZKPSalesTaxUsage> usageOf(std::optional<std::string> rateName, std::optional<base::Decimal> value,
                                          std::optional<std::string> agencyName = "Agency") {
    auto rate = std::make_shared<ZKPSalesTax>();
    rate->setName(std::move(rateName));
    rate->setTaxRate(std::move(value));
    if (agencyName) {
        rate->setTaxAgency(std::make_shared<ZKPTaxAgency>());
        rate->taxAgency()->setName(std::move(agencyName));
    }
    return ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(rate, 0);
}

class TaxCodeValidationTest : public ::testing::Test {};

}  // namespace

TEST_F(TaxCodeValidationTest, NameLimitDependsOnTheModel) {
    struct Case {
        Profile profile;
        std::size_t length;
        std::int64_t code;
    };
    // The rows sit on both sides of each limit: 80 passes and 81 fails in the Global model, 100
    // passes and 101 fails in the US model. Length 0 leaves the name unset, which has its own
    // code.
    const Case cases[] = {{Profile::Global, 80, 0}, {Profile::Global, 81, 6521}, {Profile::US, 81, 0},
                          {Profile::US, 100, 0},    {Profile::US, 101, 6521},    {Profile::US, 0, 6504}};
    for (const auto& c : cases) {
        // The harness is created inside the loop, because the profile has to be active while that
        // row is validated.
        TransactionModelHarness harness(c.profile);
        ZKPSalesTaxCode code;
        if (c.length) code.setName(std::string(c.length, 'a'));
        EXPECT_EQ(codeOf(code.validateTaxCodeName()), c.code) << c.length;
    }
    TransactionModelHarness harness(Profile::Global);
    ZKPSalesTaxCode code;
    // 20 + 2 + 58 makes 80 characters, but each accented letter takes two bytes in UTF-8. A check
    // that counted bytes would reject this name.
    code.setName(std::string(20, 'a') + "\xC3\xA9\xC3\xA9" + std::string(58, 'b'));  // 80 units, 82 bytes
    EXPECT_EQ(codeOf(code.validateTaxCodeName()), 0);
}

// The forbidden characters differ by field, and so do the codes. A backslash is refused in a code
// name or registration number but accepted in an agency name; a colon is refused in a code,
// component or rate name but accepted in a description, where a line feed is not.
TEST_F(TaxCodeValidationTest, CharacterChecks) {
    using Check = ZKPValidationResult (*)(const std::optional<std::string>&);
    struct Case {
        Check check;
        const char* text;
        std::int64_t code;
    };
    const Case cases[] = {
        {&ZKPSalesTaxCodeValidator::validateTaxCodeName, "a:b", 6527},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeName, "a\\b", 6527},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeAgencyName, "a\\b", 0},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeAgencyName, "a\"b", 6528},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeComponentName, "a:b", 6529},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeDescription, "a:b", 0},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeDescription, "a\nb", 6530},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeRegistrationNumber, "a\\b", 6531},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeRegistrationNumber, "a:b", 0},
        {&ZKPSalesTaxCodeValidator::validateTaxCodeTaxRateName, "a:b", 6532},
    };
    for (const auto& c : cases) EXPECT_EQ(codeOf(c.check(c.text)), c.code) << c.text;
    // An absent name passes the character check; a missing name is reported elsewhere, with 6504.
    EXPECT_TRUE(ZKPSalesTaxCodeValidator::validateTaxCodeName(std::nullopt));

    TransactionModelHarness harness(Profile::Global);
    ZKPSalesTaxCode code;
    code.setTaxAgency(std::make_shared<ZKPTaxAgency>());
    // The methods on the code must apply the same rules as the static validators: the backslash
    // passes for the agency, and the line feed fails for the description.
    code.taxAgency()->setName("A\\B");
    EXPECT_EQ(codeOf(code.validateTaxAgencyName()), 0);
    code.setDescriptionText("line\nfeed");
    EXPECT_EQ(codeOf(code.validateTaxCodeDescriptionText()), 6530);
    code.setDescriptionText("a:b");
    EXPECT_EQ(codeOf(code.validateTaxCodeDescriptionText()), 0);
}

// Both ends of the range from 0 to 100 are valid, and a step of 0.01 outside fails. The sales and
// purchase sides report different codes for the same value.
TEST_F(TaxCodeValidationTest, RateRanges) {
    TransactionModelHarness harness(Profile::Global);
    struct Case {
        std::optional<const char*> rate;
        std::int64_t sales, purchase;
    };
    const Case cases[] = {{"0", 0, 0}, {"100", 0, 0}, {"100.01", 6506, 6507}, {"-0.01", 6506, 6507},
                          {std::nullopt, 6506, 6507}};
    for (const auto& c : cases) {
        ZKPSalesTaxCode code;
        code.setName("VAT");
        // Option 2 gives the code both lists, so one value can be tested on each side.
        code.setAppliesToOption(2);
        const auto value = c.rate ? std::optional(dec(*c.rate)) : std::nullopt;
        code.setSalesTaxRate(value);
        code.setPurchaseTaxRate(value);
        EXPECT_EQ(codeOf(code.validateSalesTaxRate()), c.sales) << c.rate.value_or("-");
        EXPECT_EQ(codeOf(code.validatePurchaseTaxRate()), c.purchase) << c.rate.value_or("-");
        // The compound check reports the sales code when both rates are bad, so 100.01 gives 6506
        // and not 6507. It lets a missing rate through, although the single checks refuse one.
        EXPECT_EQ(codeOf(code.validateGlobalTaxCodeEdit()), c.rate ? c.sales : 0) << c.rate.value_or("-");
    }
    // Checks for a side that the code does not apply to pass without looking further, whereas the
    // purchase side still needs its return lines.
    ZKPSalesTaxCode purchasesOnly;
    purchasesOnly.setAppliesToOption(1);
    EXPECT_EQ(codeOf(purchasesOnly.validateSalesTaxRate()), 0);
    EXPECT_EQ(codeOf(purchasesOnly.validateSalesReturnLines()), 0);
    EXPECT_EQ(codeOf(purchasesOnly.validatePurchaseReturnLines()), 6513);
    ZKPSalesTaxCode salesOnly;
    salesOnly.setAppliesToOption(0);
    EXPECT_EQ(codeOf(salesOnly.validateSalesTaxRate()), 6506);
    // The second rate, 500, is far outside the range, but it goes unreported because two usages
    // leave the code without a single rate.
    salesOnly.setSalesTaxUsages(UsageList{usageOf("A", dec("5")), usageOf("B", dec("500"))});
    salesOnly.setName("Two");
    EXPECT_EQ(codeOf(salesOnly.validateGlobalTaxCodeEdit()), 0);  // no single rate to check
    // A return line on the first of the two usages is not enough for the check to pass.
    salesOnly.salesTaxUsages()->front()->salesTax()->setTaxReturnLine(std::make_shared<ZKPTaxReturnLine>());
    EXPECT_EQ(codeOf(salesOnly.validateSalesReturnLines()), 6512);
    salesOnly.setAppliesToOption(7);
    EXPECT_EQ(codeOf(salesOnly.validateAppliesToOption()), 6508);
}

TEST_F(TaxCodeValidationTest, CompoundChecksStopAtTheFirstFailure) {
    TransactionModelHarness harness(Profile::Global);
    ZKPSalesTaxCode code;  // no name, no agency
    // The code lacks both agency and name, and the agency is reported first. Once that is set, the
    // missing name comes up.
    EXPECT_EQ(codeOf(code.validateTaxCodeForExistingAgency()), 6505);
    code.setTaxAgency(ZKPTaxAgency::emptyTaxAgency());
    EXPECT_EQ(codeOf(code.validateTaxCodeForExistingAgency()), 6504);
    EXPECT_EQ(codeOf(code.validateTaxCodeForNewAgency()), 6504);
    code.setName("VAT");
    // The agency object exists but has no name yet, which the check for a new agency refuses.
    EXPECT_EQ(codeOf(code.validateTaxCodeForNewAgency()), 6509);
    code.taxAgency()->setName("Revenue");
    code.setAppliesToOption(0);
    code.setSalesTaxRate(dec("20"));
    // The 31 characters are too long, and this is reported ahead of the missing rate name. An
    // empty registration number is accepted, so the next call reaches 6533.
    code.taxAgency()->setTaxRegistrationNumber(std::string(31, '1'));
    EXPECT_EQ(codeOf(code.validateTaxCodeForNewAgency()), 6525);
    code.taxAgency()->setTaxRegistrationNumber("");
    EXPECT_EQ(codeOf(code.validateTaxCodeForNewAgency()), 6533);
    code.setTaxRateName("Standard");
    EXPECT_EQ(codeOf(code.validateTaxCodeForNewAgency()), 0);
    // The same code passes as one with a new agency and fails as one with an existing agency, so
    // the two checks are not interchangeable.
    EXPECT_EQ(codeOf(code.validateTaxCodeForExistingAgency()), 6511);

    auto group = ZKPSalesTaxCode::emptyGroupTaxCode();
    group->setName("Group");
    // The sales list is filled while the combined list is empty, which shows that the group check
    // counts the combined usages.
    group->setCombinedTaxUsages(UsageList{});
    group->setSalesTaxUsages(UsageList{usageOf("A", dec("1"))});
    EXPECT_EQ(codeOf(group->validateGlobalGroupTaxCode()), 6502);
    // Six entries exceed the maximum of five. They all point to one usage, and the later pass with
    // five shows that repeated names are no obstacle in this check.
    group->setCombinedTaxUsages(UsageList(6, usageOf("A", dec("1"))));
    EXPECT_EQ(codeOf(group->validateGlobalGroupTaxCode()), 6503);
    group->setCombinedTaxUsages(UsageList(5, usageOf("A", dec("1"))));
    EXPECT_EQ(codeOf(group->validateGlobalGroupTaxCode()), 0);

    ZKPSalesTaxUsage empty;
    // A usage without a rate fails first; with a rate in place, the unset applicability of -1 is
    // what remains to be reported.
    EXPECT_EQ(codeOf(empty.validateGlobalUsage()), 6500);
    auto usage = usageOf("A", dec("1"));
    usage->setApplicability(-1);
    EXPECT_EQ(codeOf(usage->validateGlobalUsage()), 6501);
}

TEST_F(TaxCodeValidationTest, USCombinedCodeNamesMustDiffer) {
    TransactionModelHarness harness(Profile::US);
    struct Case {
        std::vector<std::optional<std::string>> names;
        std::int64_t code;
    };
    // "State" used twice is refused even with another name in between, while "State" and "state"
    // count as different. Unset and empty names are not compared, so several of them do not clash.
    const Case cases[] = {{{"State", "County", "State"}, 6519},
                          {{"State", "state"}, 0},
                          {{std::nullopt, "", std::nullopt, "State"}, 0}};
    for (const auto& c : cases) {
        ZKPSalesTaxCode code;
        code.setName("Combined");
        UsageList list;
        for (const auto& name : c.names) list.push_back(usageOf(name, dec("1")));
        code.setCombinedTaxUsages(list);
        EXPECT_EQ(codeOf(code.validateUSCombinedTaxCode()), c.code) << c.names.size();
    }
}

TEST_F(TaxCodeValidationTest, USUsageChecks) {
    TransactionModelHarness harness(Profile::US);
    struct Case {
        std::optional<std::string> rateName;
        std::optional<const char*> rate;
        std::optional<std::string> agencyName;
        std::int64_t code;
    };
    // Each failing row breaks one field, so its code can be tied to that field. A missing rate
    // value passes here, and a missing agency gives the same code as a blank agency name. The
    // lengths 101 and 73 are over the limits for the rate name and the agency name.
    const Case cases[] = {
        {"State", std::nullopt, "Agency", 0},   {"", "1", "Agency", 6515},
        {std::string(101, 'r'), "1", "Agency", 6522}, {"a:b", "1", "Agency", 6529},
        {"State", "1", std::nullopt, 6516},     {"State", "1", "", 6516},
        {"State", "1", std::string(73, 'a'), 6523}, {"State", "1", "a\"b", 6528},
        {"State", "100.01", "Agency", 6506},    {"State", "100", "Agency", 0},
    };
    for (const auto& c : cases) {
        const auto usage = usageOf(c.rateName, c.rate ? std::optional(dec(*c.rate)) : std::nullopt, c.agencyName);
        EXPECT_EQ(codeOf(usage->validateUSUsage()), c.code) << c.rateName.value_or("-");
    }
    // A usage with no rate object gives the same code as a rate with an empty name.
    ZKPSalesTaxUsage noRate;
    EXPECT_EQ(codeOf(noRate.validateUSUsage()), 6515);

    ZKPSalesTaxCode single;
    single.setName("Single");
    // For a single tax code the agency is asked for before the rate. Unlike in the usage check
    // above, the rate must be present: without it the result is 6506, and with 8.25 the code
    // passes.
    EXPECT_EQ(codeOf(single.validateUSSingleTaxCode()), 6509);
    single.setTaxAgency(std::make_shared<ZKPTaxAgency>());
    single.taxAgency()->setName("Agency");
    EXPECT_EQ(codeOf(single.validateUSSingleTaxCode()), 6506);
    single.setSalesTaxRate(dec("8.25"));
    EXPECT_EQ(codeOf(single.validateUSSingleTaxCode()), 0);
    EXPECT_EQ(codeOf(single.validatePurchaseTaxRate()), 0);  // no purchase rate in the US model
}

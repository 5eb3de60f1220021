/*
 * Checks ZKPTaxableTransaction: its recalculation rules, edits to date, tax mode and typed tax,
 * validation, copies, request body, archive, and the restoring of stored tax amounts. A harness
 * supplies the profile and configuration keys, and a shared recording tax scheme logs the
 * transactions it is asked to calculate. A typical test prepares the state, turns editing on,
 * acts, and then compares the length of that log with the number of calculations expected.
 * Callbacks hung on the scheme play the part of the tax calculation, so a test decides which
 * amounts it produces and can look at the transaction while it runs. Since the scheme and the
 * informant are shared instances, loops clear the log and set the switches again before each
 * measurement.
 */
#include "model/accounting/ZKPTaxableTransaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Files.h"
#include "base/Unarchiver.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPEffectiveTaxRateInfo.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TestEnablingInformant;
using accountingtest::TestPlatformConfiguration;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using LineList = ZKPTransaction::LineList;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Turns a calendar day into seconds since 1970 plus twelve hours: 2024-01-01 is day 19723, so the
// result is 19723 * 86400 + 43200 = 1704110400. At noon, a zone less than twelve hours from UTC
// still sees the same calendar day, so comparisons with a rate's start date do not depend on the
// machine.
base::Date noonUTC(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + 12 * 3600.0);
}

// The recording scheme and the test informant, named by the profile's configuration.
base::Dictionary testKeys() {
    // Both names must be registered before a transaction looks them up; building the dictionary
    // here ties the registration to the keys that mention it.
    RecordingTaxScheme::registerScheme();
    ZKPPlatformConfiguration::registerSharedInstance("TestEnablingInformant",
                                                     [] { return TestEnablingInformant::sharedInstance(); });
    return base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}, {"enablingInformant", "TestEnablingInformant"}};
}

// The fixed 8 percent matches the default percent of summaryOf. Tests that want the rate to depend
// on the date clear it and add a list of effective rates.
std::shared_ptr<ZKPSalesTax> rate(const char* id) {
    auto made = std::make_shared<ZKPSalesTax>();
    made->setInternalId(std::string(id));
    made->setTaxRate(dec("8"));
    return made;
}

// A code with one usage, which is how a line comes to refer to a rate: the line holds the code,
// the code holds the rate.
std::shared_ptr<ZKPSalesTaxCode> codeOf(const std::shared_ptr<ZKPSalesTax>& r) {
    auto made = std::make_shared<ZKPSalesTaxCode>();
    made->setSalesTaxUsages(ZKPSalesTaxCode::UsageList{ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(r, 0)});
    return made;
}

// The taxable amount is fixed at 100, so at the default 8 percent the consistent tax is 8. Passing
// another amount, such as 8.01, makes a summary that disagrees with its own percent.
std::shared_ptr<ZKPTaxItemSummary> summaryOf(const std::shared_ptr<ZKPSalesTax>& r, const char* amount,
                                             const char* percent = "8") {
    return ZKPTaxItemSummary::summaryWithTaxItem(r, dec("100"), dec(amount), dec(percent));
}

// A net line of 10. The gross fields stay unset unless given, because a missing gross amount and a
// present one lead to different roads when stored amounts are restored. At 8 percent the matching
// gross amount is 10.8.
std::shared_ptr<ZKPTransactionLineItem> lineWith(std::optional<const char*> grossAmount = std::nullopt,
                                                 std::optional<const char*> grossRate = std::nullopt) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setItem(ZKPItem::itemWithType(std::string("Service")));
    line->setRawAmount(dec("10"));
    if (grossAmount) line->setRawGrossAmount(dec(*grossAmount));
    if (grossRate) line->setRawGrossRate(dec(*grossRate));
    return line;
}

// The harness is declared before the transaction and so is built first: the transaction's
// constructor already reads the configuration, for example its calculation mode. Destruction runs
// the other way round, so the configuration outlives the fixture's own hold on the transaction.
class TaxableTest : public ::testing::Test {
protected:
    explicit TaxableTest(Profile profile = Profile::Global) : harness_(profile, testKeys()) {}

    RecordingTaxScheme& scheme() { return *RecordingTaxScheme::sharedInstance(); }
    TestEnablingInformant& informant() { return *TestEnablingInformant::sharedInstance(); }
    // Counts the calculations logged since the log was last cleared, not those of one transaction;
    // the scheme is shared by the transactions of a test.
    std::size_t calculations() { return scheme().transactionCalls.size(); }

    TransactionModelHarness harness_;
    std::shared_ptr<ZKPTaxableTransaction> txn_ = std::make_shared<ZKPTaxableTransaction>();
};

// Same keys and scheme as the base fixture. Only the profile differs, so a different result comes
// from the profile alone.
class TaxableUSTest : public TaxableTest {
protected:
    TaxableUSTest() : TaxableTest(Profile::US) {}
};

}  // namespace

// ---- Creation, scheme and recalculation

TEST(TaxableCreationTest, StartsPayableInTheConfiguredCalculationMode) {
    // A missing key gives mode 0, and the mode is accepted both as a number and as text.
    const struct {
        base::Dictionary keys;
        std::int32_t mode;
    } cases[] = {
        {base::Dictionary{}, 0},
        {base::Dictionary{{"transactionCalculationMode", 1}}, 1},
        {base::Dictionary{{"transactionCalculationMode", "1"}}, 1},
    };
    for (const auto& c : cases) {
        // Has to exist before the transaction, which takes its mode while it is constructed.
        TestPlatformConfiguration configuration(c.keys);
        const ZKPTaxableTransaction txn;
        EXPECT_EQ(txn.status(), std::optional<std::string>("Payable"));
        EXPECT_EQ(txn.calculationMode(), c.mode);
        EXPECT_EQ(txn.printStatus(), 0);
    }
}

TEST_F(TaxableTest, RecalculatesOnlyWhileEditingAndNeverNested) {
    txn_->setSubTotal(dec("5"));
    txn_->setTaxAmount(dec("0.4"));
    EXPECT_TRUE(txn_->recalculate());
    EXPECT_EQ(calculations(), 0u);
    EXPECT_EQ(txn_->subTotal(), dec("5"));
    EXPECT_EQ(txn_->taxAmount(), dec("0.4"));

    // Both start false, so the expectations further down also prove that the callback ran.
    bool nestedAnswer = false;
    bool flagDuring = false;
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        flagDuring = t.isRecalculating();
        nestedAnswer = t.recalculate();
    };
    txn_->setEditing(true);
    EXPECT_TRUE(txn_->recalculate());
    EXPECT_EQ(calculations(), 1u) << "the inner call does not calculate";
    EXPECT_TRUE(nestedAnswer);
    EXPECT_TRUE(flagDuring);
    EXPECT_FALSE(txn_->isRecalculating());
    EXPECT_EQ(scheme().transactionCalls.front(), txn_.get());
}

// True from recalculate means "nothing left to do", not "calculated": with no scheme it is still
// true outside editing and becomes false only once editing makes a calculation necessary.
TEST(TaxableSchemeTest, WithoutASchemeANeededRecalculationFailsAndEveryReadAsksAgain) {
    RecordingTaxScheme::registerScheme();
    TransactionModelHarness harness(Profile::Global, base::Dictionary{{"salesTaxScheme", "NoSuchScheme"}});
    auto txn = std::make_shared<ZKPTaxableTransaction>();
    EXPECT_TRUE(txn->recalculate()) << "nothing needed outside editing";
    txn->setEditing(true);
    EXPECT_FALSE(txn->recalculate());
    EXPECT_EQ(txn->taxScheme(), nullptr);

    const auto recording = RecordingTaxScheme::sharedInstance();
    // A scheme set by hand takes effect although the lookup by name found nothing before; the
    // earlier null is not remembered.
    txn->setTaxScheme(recording);
    EXPECT_EQ(txn->taxScheme(), recording);
    EXPECT_TRUE(txn->recalculate());
    EXPECT_EQ(recording->transactionCalls.size(), 1u);
}

// The scheme is looked up by name at the first read and then held by the transaction. A later
// change of configuration does not switch it, so one transaction is not calculated by two schemes.
TEST_F(TaxableTest, KeepsTheSchemeOnceFound) {
    const auto first = txn_->taxScheme();
    ASSERT_EQ(first, RecordingTaxScheme::sharedInstance());
    TestPlatformConfiguration other(base::Dictionary{{"salesTaxScheme", "NoSuchScheme"}});
    EXPECT_EQ(txn_->taxScheme(), first);
}

// ---- Edits that change the tax

TEST_F(TaxableTest, ADateThatChangesAShownRateClearsOrKeepsCustomAmounts) {
    // Two open-ended rates: 8 from 2023-01-01 and 10 from 2024-01-01. The starting date 2023-06-01
    // gives 8, the percent shown in the summary. Moving to 2024-02-01 gives 10 and changes the
    // tax, while 2023-07-01 still gives 8 and must not cost a calculation.
    auto dated = rate("1");
    dated->setTaxRate(std::nullopt);  // the rate by date
    dated->setEffectiveRatesList(
        {std::make_shared<ZKPEffectiveTaxRateInfo>(dec("10"), noonUTC(2024, 1, 1), std::nullopt),
         std::make_shared<ZKPEffectiveTaxRateInfo>(dec("8"), noonUTC(2023, 1, 1), std::nullopt)});
    // The preserve flag decides only about the custom amounts: with a changed rate the calculation
    // runs either way. In the last row the custom flag survives without being preserved, since an
    // unchanged rate triggers nothing.
    const struct {
        base::Date newDate;
        bool preserve;
        bool customAfter;
        std::size_t calculations;
    } cases[] = {
        {noonUTC(2024, 2, 1), false, false, 1},
        {noonUTC(2024, 2, 1), true, true, 1},
        {noonUTC(2023, 7, 1), false, true, 0},  // the same rate: only stored
    };
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPTaxableTransaction>();
        auto line = lineWith();
        line->setRawSalesTaxCode(codeOf(dated));
        txn->setLineItems({line});
        txn->mutableTaxItemSummaries()["1"] = summaryOf(dated, "8");
        // Set through the raw setter and before editing starts, so that the preparation does not
        // count as a date edit.
        txn->setRawTxnDate(noonUTC(2023, 6, 1));
        txn->setEditing(true);
        txn->setHasCustomTaxAmounts(true);
        // Drops whatever the preparation may have logged, leaving only the date change to be
        // counted.
        scheme().transactionCalls.clear();
        // The row without preserve goes in by key instead of by setter, which shows that a value
        // set under "txnDate" gets the full edit handling and is not merely stored.
        if (c.preserve)
            txn->setTxnDate(c.newDate, true);
        else
            txn->setValueForKey(base::Value(c.newDate), "txnDate");
        EXPECT_EQ(txn->txnDate(), c.newDate);
        EXPECT_EQ(txn->hasCustomTaxAmounts(), c.customAfter) << c.preserve;
        EXPECT_EQ(calculations(), c.calculations);

        // Setting the current date again must leave the custom flag as the first change left it,
        // whether cleared or kept.
        scheme().transactionCalls.clear();
        txn->setTxnDate(txn->txnDate());
        EXPECT_EQ(calculations(), 0u) << "the same date does nothing";
        EXPECT_EQ(txn->hasCustomTaxAmounts(), c.customAfter);
    }
}

// The same kind of edit that recalculates in the global profile: the new date brings a rate of 10
// while the summary shows 8. Under the US profile the date is stored and neither the tax nor the
// custom flag is touched.
TEST_F(TaxableUSTest, ANewDateNeverRecalculates) {
    auto dated = rate("1");
    dated->setTaxRate(std::nullopt);  // the rate by date
    dated->setEffectiveRatesList(
        {std::make_shared<ZKPEffectiveTaxRateInfo>(dec("10"), noonUTC(2024, 1, 1), std::nullopt)});
    auto line = lineWith();
    line->setRawSalesTaxCode(codeOf(dated));
    txn_->setLineItems({line});
    txn_->mutableTaxItemSummaries()["1"] = summaryOf(dated, "8");
    txn_->setRawTxnDate(noonUTC(2023, 6, 1));
    txn_->setEditing(true);
    txn_->setHasCustomTaxAmounts(true);
    txn_->setTxnDate(noonUTC(2024, 2, 1));
    EXPECT_EQ(txn_->txnDate(), noonUTC(2024, 2, 1));
    EXPECT_EQ(calculations(), 0u);
    EXPECT_TRUE(txn_->hasCustomTaxAmounts());
}

// Mode 2 is the one the request body writes as "NotApplicable". Entering it while editing drops
// the custom amounts and calculates once; modes 0 and 1 do neither, nor does mode 2 outside
// editing.
TEST_F(TaxableTest, ModeTwoWhileEditingClearsCustomAmountsAndRecalculates) {
    const struct {
        std::int64_t mode;
        bool editing;
        bool customAfter;
        std::size_t calculations;
    } cases[] = {
        {2, true, false, 1},
        {0, true, true, 0},
        {1, true, true, 0},
        {2, false, true, 0},
    };
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPTaxableTransaction>();
        auto line = lineWith();
        txn->setLineItems({line});
        // Editing has to be in place before the mode is set, because the setter looks at it to
        // decide whether to recalculate.
        txn->setEditing(c.editing);
        txn->setHasCustomTaxAmounts(true);
        scheme().transactionCalls.clear();
        txn->setAmountTaxInclusionType(c.mode);
        EXPECT_EQ(txn->amountTaxInclusionType(), c.mode);
        // The mode is handed down to the lines in all four rows, so this part does not depend on
        // editing.
        EXPECT_EQ(line->amountTaxInclusionType(), c.mode) << "the lines follow";
        EXPECT_EQ(txn->hasCustomTaxAmounts(), c.customAfter) << c.mode << " " << c.editing;
        EXPECT_EQ(calculations(), c.calculations);
    }
}

// Setting the amount by key path while editing does four things: 12.345 is rounded to 12.35, the
// summary and the transaction are marked custom, and one calculation follows. The delta is taken
// before rounding, 10 - 12.345 = -2.345; from the rounded value it would have been -2.35.
TEST_F(TaxableTest, ATypedTaxAmountIsRoundedMarkedCustomAndRecalculated) {
    informant().taxDelta = true;
    const auto summary = summaryOf(rate("7"), "10");
    txn_->mutableTaxItemSummaries()["7"] = summary;
    txn_->setEditing(true);
    // The path is built from the constants and then pinned to its literal text, since other
    // callers may spell it out, as a later test here does.
    const std::string path = std::string(kKeyPathPrefixTaxItemSummaries) + "7" + std::string(kKeyPathSuffixTaxAmount);
    EXPECT_EQ(path, "taxItemSummaries.7.taxAmount");

    EXPECT_TRUE(txn_->setValueForKeyPath(base::Value(dec("12.345")), path));
    EXPECT_EQ(summary->taxAmount(), dec("12.35"));
    EXPECT_EQ(summary->taxDelta(), dec("-2.345")) << "old minus new, unrounded";
    EXPECT_TRUE(summary->isCustomAmount());
    EXPECT_TRUE(txn_->hasCustomTaxAmounts());
    EXPECT_EQ(calculations(), 1u);

    // The flag is taken back by hand so that the next call could be seen setting it again.
    // Entering 12.35, the value already held, must leave both the flag and the count alone.
    txn_->setHasCustomTaxAmounts(false);
    EXPECT_TRUE(txn_->setValueForKeyPath(base::Value(dec("12.35")), path));
    EXPECT_EQ(calculations(), 1u) << "the current value changes nothing";
    EXPECT_FALSE(txn_->hasCustomTaxAmounts());

    // The summaries hold only tax item "7". An update for "8" is ignored, and it must not add an
    // empty summary under the new key.
    txn_->updateTaxAmount(dec("3"), "8");
    EXPECT_EQ(calculations(), 1u) << "an unknown tax item changes nothing";
    EXPECT_EQ(txn_->taxItemSummaries().size(), 1u);
}

// The amount is updated as usual, but with the informant's switch off the delta stays unset
// instead of becoming 10 - 4 = 6. This goes through the overload that takes the tax item itself
// rather than its id.
TEST_F(TaxableTest, WithoutTheTaxDeltaSwitchNoDeltaIsKept) {
    const auto summary = summaryOf(rate("7"), "10");
    txn_->mutableTaxItemSummaries()["7"] = summary;
    txn_->setEditing(true);
    txn_->updateTaxAmountForTaxItem(dec("4"), *summary->taxItem());
    EXPECT_EQ(summary->taxAmount(), dec("4"));
    EXPECT_EQ(summary->taxDelta(), std::nullopt);
}

// Each pair breaks one of the two conditions for the special handling. The path is then followed
// as an ordinary one down to the summary: 12.345 is stored unrounded, nothing is marked custom and
// the scheme is not asked.
TEST(TaxableKeyPathTest, OutsideEditingOrTheGlobalProfileTheKeyPathIsGeneric) {
    for (const auto& [profile, editing] : {std::pair{Profile::Global, false}, std::pair{Profile::US, true}}) {
        TransactionModelHarness harness(profile, testKeys());
        auto txn = std::make_shared<ZKPTaxableTransaction>();
        const auto summary = summaryOf(rate("7"), "10");
        txn->mutableTaxItemSummaries()["7"] = summary;
        txn->setEditing(editing);
        EXPECT_TRUE(txn->setValueForKeyPath(base::Value(dec("12.345")), "taxItemSummaries.7.taxAmount"));
        EXPECT_EQ(summary->taxAmount(), dec("12.345"));
        EXPECT_FALSE(summary->isCustomAmount());
        EXPECT_FALSE(txn->hasCustomTaxAmounts());
        EXPECT_TRUE(RecordingTaxScheme::sharedInstance()->transactionCalls.empty());
    }
}

// ---- Validation

TEST_F(TaxableTest, ValidationFillsTheTemplateFirstThenChecksLinesTemplateAndScheme) {
    // A total, even zero, is needed to get past the base rules; without one validation stops at
    // 1010, as the end of this test shows.
    txn_->setTotalAmount(dec("0"));
    // Lines and template are both missing here, and 1063 wins over 1014, so the lines are checked
    // before the template.
    auto failure = txn_->validate();
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().code(), 1063) << "without lines, even with no template to be found";

    txn_->setLineItems({lineWith()});
    failure = txn_->validate();
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().code(), 1014);

    const auto used = std::make_shared<ZKPTemplate>();
    // The template now comes from the provider's last used ones. Validation is not a pure check:
    // it stores the template it finds in the transaction, and getTemplate returns it afterwards.
    harness_.provider().lastUsedTemplates[""] = used;
    EXPECT_TRUE(txn_->validate());
    EXPECT_EQ(txn_->getTemplate(), used);

    // Lines and template are in order by now, so the missing total is the only reason left for a
    // failure.
    txn_->setTotalAmount(std::nullopt);
    failure = txn_->validate();
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().code(), 1010) << "the base rules come first";
}

// Total, line and template are all supplied, which leaves the scheme as the one thing missing.
TEST(TaxableValidationTest, WithoutASchemeValidationFailsSoStaleTotalsAreNotSent) {
    TransactionModelHarness harness(Profile::Global, base::Dictionary{{"salesTaxScheme", "NoSuchScheme"}});
    auto txn = std::make_shared<ZKPTaxableTransaction>();
    txn->setTotalAmount(dec("10"));
    txn->setLineItems({lineWith()});
    txn->setTemplate(std::make_shared<ZKPTemplate>());
    const auto failure = txn->validate();
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().code(), ZKPTaxableTransaction::kErrorNoTaxScheme);
    EXPECT_EQ(failure.error().code(), 1015);
    // The test needs ZK_SOURCE_DIR in the environment to find the resource file, and stops here if
    // it is unset.
    const char* source = std::getenv("ZK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto table = base::Files::readFile(std::string(source) + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(table.has_value());
    // The search ends at the opening quote of the value, so the wording may change freely while a
    // missing entry for the code still fails.
    EXPECT_NE(table->view().find("\"ZKP.ERROR.1015\" = \""), std::string::npos) << "the code has its text";
}

// ---- Copies and group items

TEST_F(TaxableTest, FlatteningDropsEachGroupsHeaderAndLastLine) {
    // A header is a line whose item has the type "Group"; the lines belonging to it are marked as
    // group members and follow it.
    const auto named = [](const char* id, bool member, bool header = false) {
        auto line = lineWith();
        if (header) line->setItem(ZKPItem::itemWithType(std::string("Group")));
        line->setInternalId(std::string(id));
        line->setIsGroupMember(member);
        return line;
    };
    // Six lines: A and B stand alone, H opens a group of M1, M2 and F. H and the last member F are
    // dropped, leaving A, M1, M2, B. The copies of M1 and M2 lose their ids and their member mark,
    // while A and B keep their ids.
    const auto a = named("A", false), h = named("H", false, true), m1 = named("M1", true), m2 = named("M2", true),
               f = named("F", true), b = named("B", false);
    const auto idsOf = [](const LineList& lines) {
        std::vector<std::optional<std::string>> ids;
        for (const auto& line : lines) ids.push_back(line->internalId());
        return ids;
    };

    const LineList flat = ZKPTaxableTransaction::lineItemsWithoutGroupItems({a, h, m1, m2, f, b});
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(idsOf(flat), (std::vector<std::optional<std::string>>{"A", std::nullopt, std::nullopt, "B"}));
    for (const auto& line : flat) {
        EXPECT_FALSE(line->isGroupMember());
        for (const auto& given : {a, h, m1, m2, f, b}) EXPECT_NE(line, given) << "copies";
    }
    // With the id gone, the amount is checked to show that the copied member keeps its contents.
    EXPECT_EQ(flat[1]->rawAmount(), m1->rawAmount());
    EXPECT_EQ(m1->internalId(), std::optional<std::string>("M1")) << "the given lines stay";
    EXPECT_TRUE(m1->isGroupMember());

    // A group with a single member gives nothing, since that member is also the last one.
    EXPECT_TRUE(ZKPTaxableTransaction::lineItemsWithoutGroupItems({h, m1}).empty());
    // A second header closes the group before it even with no plain line in between. M1 is
    // therefore the last of its group and dropped, F is the last of the second, and only M2
    // remains.
    EXPECT_EQ(idsOf(ZKPTaxableTransaction::lineItemsWithoutGroupItems({h, m1, h, m2, f})),
              (std::vector<std::optional<std::string>>{std::nullopt}));
}

namespace {

// A kind that makes its copy and may refuse editing, as the sales and purchase layers do.
class CopyingTxn : public ZKPTaxableTransaction {
public:
    ZKPValidationResult canEditTransaction() const override {
        return refuse ? zkpValidationFailure(1099) : ZKPValidationResult{};
    }
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(const base::Class&, bool ids,
                                                                              bool pseudoTax) const override {
        askedWith = {ids, pseudoTax};
        auto made = std::make_shared<CopyingTxn>();
        made->setRawTxnDate(base::Date(0));
        return made;
    }
    bool refuse = false;
    // Mutable because copyTransaction is const and still has to note the two flags it was given.
    mutable std::pair<bool, bool> askedWith{false, false};
    static const base::Class& runtimeClass;
};

const base::Class& CopyingTxn::runtimeClass =
    base::ClassBuilder<CopyingTxn, ZKPTaxableTransaction>("ZKPTaxableTransactionTestCopying");

}  // namespace

TEST_F(TaxableTest, ACopyForEditingCarriesThePrintStatusAndTheIdentity) {
    CopyingTxn source;
    source.setInternalId(std::string("41"));
    source.setSyncToken(std::string("3"));
    source.setRawTxnDate(noonUTC(2024, 3, 5));
    source.setPrintStatus(2);
    const auto made = source.copyTransactionForEdit(CopyingTxn::runtimeClass);
    ASSERT_TRUE(made.has_value() && *made);
    const auto& copy = dynamic_cast<const CopyingTxn&>(**made);
    // An edit copy asks for ids and for the pseudo tax, the two flags of copyTransaction.
    EXPECT_EQ(source.askedWith, (std::pair{true, true}));
    EXPECT_EQ(copy.printStatus(), 2);
    EXPECT_EQ(copy.internalId(), std::optional<std::string>("41"));
    EXPECT_EQ(copy.syncToken(), std::optional<std::string>("3"));
    EXPECT_EQ(copy.txnDate(), noonUTC(2024, 3, 5));

    // A refusal from canEditTransaction comes back as the error of the copy, with its code 1099
    // unchanged.
    source.refuse = true;
    const auto refused = source.copyTransactionForEdit(CopyingTxn::runtimeClass);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code(), 1099);
}

// A missing copy is not an error at this layer: the result holds a value, and that value is a null
// pointer. Callers have to check both, as the preceding test does before it dereferences.
TEST_F(TaxableTest, CopyingNeedsLinesAndThisLayerMakesNoCopy) {
    EXPECT_FALSE(txn_->canCopyTransaction());
    txn_->setLineItems({lineWith()});
    EXPECT_TRUE(txn_->canCopyTransaction());
    const auto made = txn_->copyTransactionForEdit(ZKPTaxableTransaction::runtimeClass);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(*made, nullptr);
}

// ---- Sums, body and demo data

TEST_F(TaxableTest, SumsOfLinesAndSummaries) {
    // A line with text only counts as a comment. Together with a line whose amount is unset it
    // adds nothing to the sum, so the four lines total 10 + 10 = 20.
    auto comment = ZKPTransactionLineItem::makeInternal();
    comment->setDescriptionText(std::string("only text"));
    ASSERT_TRUE(comment->isComment());
    auto noAmount = lineWith();
    noAmount->setRawAmount(std::nullopt);
    txn_->setLineItems({lineWith(), lineWith(), comment, noAmount});
    txn_->setSubTotal(dec("20"));
    EXPECT_TRUE(txn_->lineItemsTotalMatchesSubTotal());
    txn_->setSubTotal(dec("120"));
    EXPECT_FALSE(txn_->lineItemsTotalMatchesSubTotal());

    // No summaries give zero, not an unset value.
    EXPECT_EQ(txn_->calculateTotalTaxFromTaxItemSummaries(), dec("0"));
    txn_->mutableTaxItemSummaries()["1"] = summaryOf(rate("1"), "1.505");
    txn_->mutableTaxItemSummaries()["2"] = summaryOf(rate("2"), "2.25");
    // 1.505 + 2.25 is kept at three decimals; the sum is not rounded.
    EXPECT_EQ(txn_->calculateTotalTaxFromTaxItemSummaries(), dec("3.755"));

    // An unset tax amount and a zero one both mean no tax.
    EXPECT_FALSE(txn_->hasTax());
    txn_->setTaxAmount(dec("0"));
    EXPECT_FALSE(txn_->hasTax());
    txn_->setTaxAmount(dec("0.01"));
    EXPECT_TRUE(txn_->hasTax());
    // The subtotal shown to the user follows the mode: in mode 1 it is the gross subtotal 22, in
    // mode 0 the net 120.
    txn_->setAmountTaxInclusionType(1);
    txn_->setGrossSubTotal(dec("22"));
    EXPECT_EQ(txn_->userSubTotal(), dec("22"));
    txn_->setAmountTaxInclusionType(0);
    EXPECT_EQ(txn_->userSubTotal(), dec("120"));
}

// The tax amount of 9 is set on purpose: the tax detail depends on there being summaries, and a
// tax amount alone does not bring it into the body.
TEST_F(TaxableUSTest, TheBodyWithoutSummariesHasNoTaxDetailAndNoGlobalCalculation) {
    txn_->setLineItems({lineWith()});
    txn_->setPrintStatus(1);
    txn_->setTaxAmount(dec("9"));
    base::Dictionary body;
    txn_->toV3Map(body);
    EXPECT_EQ(body.get("sparse"), base::Value(false));
    ASSERT_NE(body.get("Line").asArray(), nullptr);
    EXPECT_EQ(body.get("Line").asArray()->size(), 1u);
    EXPECT_EQ(body.get("PrintStatus"), base::Value("NeedToPrint"));
    EXPECT_FALSE(body.contains("TxnTaxDetail"));
    EXPECT_FALSE(body.contains("GlobalTaxCalculation"));
}

// The tax amount of 99 disagrees with the summaries, 1.5 + 2.25 = 3.75, so the test can tell which
// of them the body uses.
TEST_F(TaxableTest, TheBodyTotalsTheSummariesAndNamesTheGlobalCalculation) {
    txn_->mutableTaxItemSummaries()["1"] = summaryOf(rate("1"), "1.5");
    txn_->mutableTaxItemSummaries()["2"] = summaryOf(rate("2"), "2.25");
    txn_->setTaxAmount(dec("99"));
    // Mode 7 has no name in the body, so its key is left out rather than written with a default.
    const struct {
        std::int64_t mode;
        std::optional<const char*> text;
    } cases[] = {{0, "TaxExcluded"}, {1, "TaxInclusive"}, {2, "NotApplicable"}, {7, std::nullopt}};
    for (const auto& c : cases) {
        txn_->setRawAmountTaxInclusionType(c.mode);
        base::Dictionary body;
        txn_->toV3Map(body);
        const auto* detail = body.get("TxnTaxDetail").asDictionary();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->get("TotalTax"), base::Value(dec("3.75"))) << "the summaries, not the tax amount";
        ASSERT_NE(detail->get("TaxLine").asArray(), nullptr);
        EXPECT_EQ(detail->get("TaxLine").asArray()->size(), 2u);
        // A transaction without lines still sends an empty "Line" array, not a missing key.
        EXPECT_EQ(body.get("Line").asArray()->size(), 0u);
        if (c.text)
            EXPECT_EQ(body.get("GlobalTaxCalculation"), base::Value(*c.text));
        else
            EXPECT_FALSE(body.contains("GlobalTaxCalculation"));
    }
}

// The first call comes before a subtotal is set and must leave the body as it is. With 12.5 set,
// the array is created when "Line" is missing and otherwise extended at its end, so the body with
// one line ends with two.
TEST_F(TaxableTest, DemoDataGetsASubtotalLineAfterTheLines) {
    base::Dictionary withLines{{"Line", base::Value(base::Array{base::Value("first")})}};
    txn_->fudgeServerJSONData(withLines);
    EXPECT_EQ(withLines.get("Line").asArray()->size(), 1u) << "no subtotal, no line";

    txn_->setSubTotal(dec("12.5"));
    base::Dictionary none;
    txn_->fudgeServerJSONData(none);
    txn_->fudgeServerJSONData(withLines);
    for (const base::Dictionary* body : {&none, &withLines}) {
        const auto* lines = body->get("Line").asArray();
        ASSERT_NE(lines, nullptr);
        const auto* last = lines->back().asDictionary();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->get("Amount"), base::Value(dec("12.5")));
        EXPECT_EQ(last->get("DetailType"), base::Value("SubTotalLineDetail"));
    }
    EXPECT_EQ(withLines.get("Line").asArray()->size(), 2u);
}

TEST_F(TaxableTest, ArchivesItsKeysAndDeclaresItsXMLAttributes) {
    // Values differ from one another where they can, so a field archived under another one's key
    // would show up on reading.
    txn_->setIsLoading(true);
    txn_->setSubTotal(dec("10"));
    txn_->setAbsoluteSubTotal(dec("11"));
    txn_->setGrossSubTotal(dec("12"));
    txn_->setTaxAmount(dec("1.25"));
    txn_->setCalculationMode(1);
    txn_->setBackCalculateTaxRate(true);
    txn_->setPrintStatus(2);
    // The archiver works on a base::Value, hence the cast to the common base object; the class
    // asked for when reading brings the type back.
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(txn_)));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPTaxableTransaction>(*data);
    ASSERT_TRUE(archived.has_value() && *archived);
    const auto& read = **archived;
    EXPECT_TRUE(read.isLoading());
    EXPECT_EQ(read.subTotal(), dec("10"));
    EXPECT_EQ(read.absoluteSubTotal(), dec("11"));
    EXPECT_EQ(read.grossSubTotal(), dec("12"));
    EXPECT_EQ(read.taxAmount(), dec("1.25"));
    EXPECT_EQ(read.calculationMode(), 1);
    EXPECT_TRUE(read.backCalculateTaxRate());
    EXPECT_EQ(read.printStatus(), 2);

    const std::string xml = getXMLString(txn_);
    // The status was not set in this test; it is the one the constructor gives.
    for (const char* expected : {"taxAmount=\"1.25\"", "subTotal=\"10\"", "status=\"Payable\""})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << " in " << xml;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // class's own fields first, then the description of its base class.
    EXPECT_EQ(txn_->debugDescription().rfind("#ZKPTaxableTransaction: [subTotal=10; grossSubTotal=12; taxAmount=1.25]:"
                                             "#ZKPBillableTransaction: ",
                                             0),
              0u)
        << txn_->debugDescription();
}

// ---- Restoring stored tax amounts

namespace {

// A transaction as the cache reader leaves it: one rate "7" with its stored summary.
struct Stored {
    std::shared_ptr<ZKPTaxableTransaction> txn = std::make_shared<ZKPTaxableTransaction>();
    std::shared_ptr<ZKPSalesTax> taxRate = rate("7");
    ZKPTransaction::TaxItemSummaryMap original;

    // With 100 taxable at 8 percent, "8" is what a calculation should reproduce and "8.01" is a
    // cent away from it.
    explicit Stored(const char* storedAmount) {
        auto summary = summaryOf(taxRate, storedAmount, "8");
        summary->setDisplayedTaxableNetSubtotal(dec("100"));
        original["7"] = summary;
        txn->mutableTaxItemSummaries()["7"] = std::dynamic_pointer_cast<ZKPTaxItemSummary>(summary->copy());
        txn->setTaxAmount(dec(storedAmount));
    }
};

}  // namespace

// The calculation yields the stored 8 again, so there is nothing to preserve and one pass is
// enough. The copying mark is set beforehand to show that restoring ends it.
TEST_F(TaxableTest, MatchingSummariesStayComputedAfterOneRecalculation) {
    Stored stored("8");
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        t.mutableTaxItemSummaries()["7"]->setTaxAmount(dec("8"));
        t.setTaxAmount(dec("8"));
    };
    stored.txn->setIsCopying(true);
    stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
    EXPECT_EQ(calculations(), 1u);
    EXPECT_FALSE(stored.txn->hasCustomTaxAmounts());
    EXPECT_FALSE(stored.txn->isCopying());
    EXPECT_FALSE(stored.txn->taxItemSummaries().at("7")->isCustomAmount());
    EXPECT_FALSE(stored.txn->isEditing()) << "the caller's editing state is put back";
}

// The first pass computes 8 against a stored 8.01. The stored amount is put back and marked
// custom, and a second pass lets the totals follow it. The method turns editing on for the
// duration, because recalculate does nothing without it.
TEST_F(TaxableTest, AStoredAmountACentAwayBecomesCustomAndIsRecalculatedAgain) {
    Stored stored("8.01");
    bool editingDuring = false;
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        editingDuring = t.isEditing();
        auto& summary = *t.mutableTaxItemSummaries()["7"];
        // Respects custom amounts: the first pass writes 8, the second leaves the restored 8.01
        // and totals it.
        if (!summary.isCustomAmount()) summary.setTaxAmount(dec("8"));
        // Spoils the percent on purpose; finding 8 at the end proves that the stored percent is
        // put back after the last calculation.
        summary.setTaxPercent(dec("9"));
        t.setTaxAmount(summary.taxAmount());
    };
    stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
    const auto& summary = *stored.txn->taxItemSummaries().at("7");
    EXPECT_TRUE(editingDuring);
    EXPECT_EQ(calculations(), 2u);
    EXPECT_TRUE(stored.txn->hasCustomTaxAmounts());
    EXPECT_TRUE(summary.isCustomAmount());
    EXPECT_EQ(summary.taxAmount(), dec("8.01"));
    EXPECT_EQ(stored.txn->taxAmount(), dec("8.01"));
    EXPECT_EQ(summary.taxPercent(), dec("8")) << "the stored percent and subtotal are put back";
    EXPECT_EQ(summary.displayedTaxableNetSubtotal(), dec("100"));
    EXPECT_FALSE(stored.txn->isEditing());
}

// The callback writes 8 in both passes, whatever is marked custom. Had the transaction's tax
// amount not been restored in between, the second entry would read 8 instead of 8.01.
TEST_F(TaxableTest, TheStoredTaxAmountIsPutBackBeforeTheSecondRecalculation) {
    Stored stored("8.01");
    std::vector<OptionalDecimal> seen;
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        seen.push_back(t.taxAmount());
        t.mutableTaxItemSummaries()["7"]->setTaxAmount(dec("8"));
        t.setTaxAmount(dec("8"));
    };
    stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
    EXPECT_EQ(seen, (std::vector<OptionalDecimal>{dec("8.01"), dec("8.01")}));
}

// One line lacks its gross amount, so the stored gross values cannot be kept as a set. Transaction
// and lines are switched from mode 1 to mode 0 for the calculation and back afterwards.
TEST_F(TaxableTest, AnInclusiveTransactionWithALineLackingGrossIsRecalculatedInModeZero) {
    informant().grossAmount = true;
    Stored stored("8");
    const auto withGross = lineWith("10.8"), without = lineWith();
    stored.txn->setLineItems({withGross, without});
    stored.txn->setAmountTaxInclusionType(1);
    // Gross amounts enabled, but a line without one: the gross road is taken and restores in mode 0.
    std::vector<std::int64_t> modesDuring;
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        modesDuring.push_back(t.amountTaxInclusionType());
        for (const auto& line : t.lineItems()) modesDuring.push_back(line->amountTaxInclusionType());
    };
    stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
    // One entry for the transaction and one for each of the two lines; exactly three also means a
    // single calculation.
    EXPECT_EQ(modesDuring, (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(stored.txn->amountTaxInclusionType(), 1);
    for (const auto& line : stored.txn->lineItems()) EXPECT_EQ(line->amountTaxInclusionType(), 1);
}

TEST_F(TaxableTest, TheOnlineEditionKeepsStoredGrossAmountsAndDerivesGrossRates) {
    informant().grossAmount = true;
    Stored stored("8");
    const auto first = lineWith("10.8"), second = lineWith("21.6");
    second->setQuantity(dec("2"));
    // The shipping charge is passed in with the ordinary lines but is then reached through
    // shippingLine.
    stored.txn->setLineItems({first, second, ZKPTransactionLineItem::shippingChargeLineItemWithAmount(dec("5"), 1)});
    ASSERT_NE(stored.txn->shippingLine(), nullptr);
    stored.txn->shippingLine()->setRawGrossAmount(dec("5.4"));
    stored.txn->setAmountTaxInclusionType(1);
    std::vector<std::int64_t> modesDuring;
    // Overwrites the gross amounts with 1, so the stored values found afterwards must have been
    // put back after the calculation.
    scheme().onCalculate = [&](ZKPTaxableTransaction& t) {
        modesDuring.push_back(t.amountTaxInclusionType());
        for (const auto& line : t.lineItems()) line->setRawGrossAmount(dec("1"));
        t.shippingLine()->setRawGrossAmount(dec("1"));
    };
    // Stands in for the scheme's gross rate as gross divided by quantity: 21.6 / 2 = 10.8 for the
    // second line, and 10.8 for the first, whose quantity counts as one. It needs both values to
    // be present.
    scheme().grossRate = [](const OptionalDecimal& gross, const OptionalDecimal& quantity, const OptionalDecimal&,
                            bool) -> OptionalDecimal { return gross->dividing(*quantity); };
    stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
    EXPECT_EQ(modesDuring, (std::vector<std::int64_t>{1})) << "every line has a gross amount: no switch";
    EXPECT_EQ(first->rawGrossAmount(), dec("10.8"));
    EXPECT_EQ(second->rawGrossAmount(), dec("21.6"));
    // 10.8 + 21.6 = 32.4; the shipping charge of 5.4 is restored but not part of this subtotal.
    EXPECT_EQ(stored.txn->grossSubTotal(), dec("32.4"));
    EXPECT_EQ(stored.txn->shippingLine()->rawGrossAmount(), dec("5.4"));
    EXPECT_EQ(first->rawGrossRate(), dec("10.8"));
    EXPECT_EQ(second->rawGrossRate(), dec("10.8"));
}

// A row per way through fillMissingTaxFieldsWithOriginalSummaries, told apart by two counts:
// calculations and requests for a gross rate. Stored gross values matter only with gross amounts
// enabled and mode 1; the last two rows break one of these conditions each and end in a plain
// calculation, whatever else is stored.
TEST_F(TaxableTest, EachRoadOfTheEntryPoint) {
    const struct {
        const char* name;
        bool grossEnabled, rateEnabled, deltaEnabled;
        std::int64_t mode;
        bool storedRate, storedDelta, loading;
        std::size_t calculations;
        int grossRateCalls;
    } cases[] = {
        {"keep gross amounts", true, false, false, 1, false, false, false, 1, 1},
        {"a delta: only gross rates", true, false, true, 1, false, true, false, 0, 1},
        {"gross and rates while loading", true, true, false, 1, true, false, true, 0, 0},
        {"gross and rates not loading", true, true, false, 1, true, false, false, 1, 0},
        {"gross amounts disabled", false, true, true, 1, true, true, true, 1, 0},
        {"tax excluded", true, true, true, 0, true, true, true, 1, 0},
    };
    for (const auto& c : cases) {
        // All three switches are assigned in each round, so nothing is left over from the row
        // before.
        informant().grossAmount = c.grossEnabled;
        informant().grossRate = c.rateEnabled;
        informant().taxDelta = c.deltaEnabled;
        Stored stored("8");
        const auto line = lineWith("10.8", c.storedRate ? std::optional<const char*>("10.8") : std::nullopt);
        stored.txn->setLineItems({line});
        stored.txn->setRawAmountTaxInclusionType(c.mode);
        line->setRawAmountTaxInclusionType(c.mode);
        // The delta goes on the transaction's own summary, not on the original handed to the
        // method.
        if (c.storedDelta) stored.txn->mutableTaxItemSummaries()["7"]->setTaxDelta(dec("0.01"));
        stored.txn->setIsLoading(c.loading);
        scheme().transactionCalls.clear();
        scheme().grossRateCalls = 0;
        stored.txn->fillMissingTaxFieldsWithOriginalSummaries(stored.original);
        EXPECT_EQ(calculations(), c.calculations) << c.name;
        EXPECT_EQ(scheme().grossRateCalls, c.grossRateCalls) << c.name;
        // Holds only for the loading row with stored gross amounts and rates. Nothing is computed
        // there: the line keeps both values, and the gross subtotal is not filled in.
        if (c.calculations == 0 && c.grossRateCalls == 0) {
            EXPECT_EQ(line->rawGrossAmount(), dec("10.8")) << c.name;
            EXPECT_EQ(line->rawGrossRate(), dec("10.8")) << c.name;
            EXPECT_EQ(stored.txn->grossSubTotal(), std::nullopt) << c.name;
        }
    }
}

// The line starts with a gross rate of 10.8. Without a scheme to derive a new one the old rate is
// cleared instead of being left to look current.
TEST(TaxableGrossRatesTest, WithoutASchemeEveryLineEndsWithoutAGrossRate) {
    TransactionModelHarness harness(Profile::Global, base::Dictionary{{"salesTaxScheme", "NoSuchScheme"}});
    ZKPTaxableTransaction txn;
    const auto line = lineWith("10.8", "10.8");
    txn.setLineItems({line});
    txn.calculateGrossRates();
    EXPECT_EQ(line->rawGrossRate(), std::nullopt);
}

/*
 * Exercises the layer beneath a purchase: how lines, total and tax mode keep in step, and how
 * often that reaches the tax scheme. A purchase in editing observes its lines; setAmount(),
 * setGrossAmount() and setSalesTaxCode() notify it and cause a calculation in the global
 * configuration, while raw setters store silently. Tests therefore prepare lines with raw setters
 * and count calculations as a difference around one step. The shared recording scheme can hold
 * purchases, so tests about lifetimes clear its line calls first.
 */
#include "model/accounting/ZKPPurchaseTransaction.h"

#include <gtest/gtest.h>

#include <functional>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Clock.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPPurchase.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using Line = ZKPPurchaseLineItem;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

base::Dictionary testKeys() {
    RecordingTaxScheme::registerScheme();
    return base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}};
}

// An index past the end throws, and a line that is not a purchase line gives null.
std::shared_ptr<Line> lineOf(const std::shared_ptr<ZKPPurchaseTransaction>& txn, std::size_t i) {
    return std::dynamic_pointer_cast<Line>(txn->lineItems().at(i));
}

// Uses the global configuration unless a derived fixture passes another profile. The default
// argument lets the test framework create the fixture without arguments.
class PurchaseLayerTest : public ::testing::Test {
protected:
    explicit PurchaseLayerTest(Profile profile = Profile::Global) : harness_(profile, testKeys()) {
        harness_.provider().lastUsedTemplates["Purchase"] = std::make_shared<ZKPTemplate>();
    }
    // The recording scheme keeps the transactions of line calculations: let them go.
    ~PurchaseLayerTest() override { RecordingTaxScheme::sharedInstance()->lineCalls.clear(); }
    // The scheme is a shared instance and the destructor clears just its line calls, so tests
    // compare two readings instead of counting from zero.
    std::size_t calculations() { return RecordingTaxScheme::sharedInstance()->transactionCalls.size(); }

    // An editing purchase with lines of the given raw amounts.
    std::shared_ptr<ZKPPurchase> purchaseWithLines(std::initializer_list<const char*> amounts) {
        auto txn = ZKPPurchase::purchaseWithEmptyLine();
        // Done before the amounts go in, because switching a purchase in editing from mode 1 to 0
        // copies gross amounts over net ones, and a global purchase starts in mode 1.
        txn->setAmountTaxInclusionType(0);
        bool first = true;
        for (const auto* amount : amounts) {
            // The existing line takes the first amount and each later amount adds a line. After
            // addSplit(false) the first line still has its net amount, such as the 30 of {"30",
            // "15"}.
            auto line = first ? lineOf(txn, 0) : txn->addSplit(false);
            first = false;
            line->setRawAmount(dec(amount));
            line->setRawGrossAmount(dec(amount));
        }
        return txn;
    }

    TransactionModelHarness harness_;
};

// The US profile: a purchase starts in mode 0, and line edits do not reach the tax scheme.
class PurchaseLayerUSTest : public PurchaseLayerTest {
protected:
    PurchaseLayerUSTest() : PurchaseLayerTest(Profile::US) {}
};

}  // namespace

TEST_F(PurchaseLayerTest, AnEmptyPurchaseIsDatedTodaysDayAndInclusiveInAGlobalConfiguration) {
    const auto txn = ZKPPurchase::purchaseWithEmptyLine();
    EXPECT_TRUE(txn->isEditing());
    // The date is the day at noon UTC, not the moment of creation, so two clock readings on one
    // day compare equal.
    EXPECT_EQ(txn->txnDate(), sameDayNoonUTC(base::Clock::now()));
    EXPECT_EQ(txn->amountTaxInclusionType(), 1);
    ASSERT_EQ(txn->lineItems().size(), 1u);
    EXPECT_EQ(lineOf(txn, 0)->purchaseLineItemType(), Line::kTypeAccountBased);
    EXPECT_EQ(lineOf(txn, 0)->transaction(), txn);
    EXPECT_TRUE(lineOf(txn, 0)->isObservedBy(txn.get()));
}

TEST_F(PurchaseLayerUSTest, AnEmptyPurchaseIsExclusiveInTheUSConfiguration) {
    EXPECT_EQ(ZKPPurchase::purchaseWithEmptyLine()->amountTaxInclusionType(), 0);
}

// With one line the total goes into the line. With two the lines stay as they are and the rest is
// reported: 50 - (30 + 15) leaves 5 unsplit, with 45 split.
TEST_F(PurchaseLayerTest, OneLineFollowsTheTotalTwoLinesShowTheDifference) {
    const auto txn = ZKPPurchase::purchaseWithEmptyLine();
    txn->setTotalAmount(dec("50"));
    EXPECT_EQ(lineOf(txn, 0)->grossAmount(), dec("50")) << "the entered amount is the gross one here";
    txn->setTotalAmount(std::nullopt);
    EXPECT_EQ(txn->storedTotalAmount(), dec("0"));

    const auto two = purchaseWithLines({"30", "15"});
    two->setTotalAmount(dec("50"));
    EXPECT_EQ(lineOf(two, 0)->amount(), dec("30"));
    EXPECT_EQ(two->unsplitAmount(), dec("5"));
    EXPECT_EQ(two->amountSplit(), dec("45"));
}

TEST_F(PurchaseLayerTest, AddSplitOnOneLineZeroesTheFirstAmountRawOnMoreLeavesThem) {
    const auto txn = ZKPPurchase::purchaseWithEmptyLine();
    // A new global purchase is inclusive, so the gross amount is the entered one, which adding the
    // second line resets.
    lineOf(txn, 0)->setRawGrossAmount(dec("20"));
    const auto before = calculations();
    const auto added = txn->addSplit();
    EXPECT_EQ(lineOf(txn, 0)->rawGrossAmount(), dec("0"));
    EXPECT_EQ(txn->lineItems().size(), 2u);
    EXPECT_EQ(txn->lineItems().back(), added);
    EXPECT_EQ(calculations(), before + 1) << "only the line operation recalculated";

    lineOf(txn, 0)->setRawGrossAmount(dec("7"));
    txn->addSplit();
    EXPECT_EQ(lineOf(txn, 0)->rawGrossAmount(), dec("7"));
}

// From lines of 30 and 15 with a total of 60, whichever line remains takes 60. From three lines,
// removing the 30 leaves the 15 unchanged.
TEST_F(PurchaseLayerTest, RemovingOneOfTwoLinesGivesTheOtherTheWholeTotal) {
    const struct {
        std::size_t lines;
        std::size_t removed;
        std::optional<std::size_t> receiver;  // the index after the removal
    } cases[] = {{2, 0, 0}, {2, 1, 0}, {3, 0, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        auto txn = c.lines == 2 ? purchaseWithLines({"30", "15"}) : purchaseWithLines({"30", "15", "5"});
        txn->setTotalAmount(dec("60"));
        txn->setHasCustomTaxAmounts(true);
        txn->removeLineItemAtIndex(c.removed, false);
        EXPECT_EQ(txn->lineItems().size(), c.lines - 1);
        EXPECT_TRUE(txn->hasCustomTaxAmounts()) << "custom tax amounts are always kept";
        if (c.receiver) {
            EXPECT_EQ(lineOf(txn, *c.receiver)->rawGrossAmount(), dec("60"));
        } else {
            EXPECT_EQ(lineOf(txn, 0)->rawGrossAmount(), dec("15"));
        }
    }
}

// Amounts are copied just while editing. From mode 1 to 0 the gross 12 replaces the net 10, even
// with one line. From 0 to 1 the net 10 replaces the gross 12 with two lines, while a single line
// keeps both.
TEST_F(PurchaseLayerTest, SwitchingTheModeCopiesRawAmounts) {
    const struct {
        std::int64_t from;
        std::int64_t to;
        bool twoLines;
        bool editing;
        const char* net;
        const char* gross;
    } cases[] = {
        {1, 0, false, true, "12", "12"},  // gross to net
        {0, 1, false, true, "10", "12"},  // one line: nothing copied
        {0, 1, true, true, "10", "10"},   // net to gross
        {1, 0, true, false, "10", "12"},  // not editing: only stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " two " << c.twoLines);
        auto txn = c.twoLines ? purchaseWithLines({"1", "1"}) : purchaseWithLines({"1"});
        // Stored raw, so reaching the starting mode copies no amounts and the later switch is the
        // one under test.
        txn->setRawAmountTaxInclusionType(c.from);
        txn->setEditing(c.editing);
        for (const auto& line : txn->lineItems()) {
            line->setRawAmount(dec("10"));
            line->setRawGrossAmount(dec("12"));
        }
        txn->setAmountTaxInclusionType(c.to);
        EXPECT_EQ(txn->amountTaxInclusionType(), c.to);
        // Lines hold their own copy of the mode, which must follow the purchase even when it is
        // not in editing.
        EXPECT_EQ(lineOf(txn, 0)->rawAmountTaxInclusionType(), c.to);
        EXPECT_EQ(lineOf(txn, 0)->rawAmount(), dec(c.net));
        EXPECT_EQ(lineOf(txn, 0)->rawGrossAmount(), dec(c.gross));
    }

    auto outOfScope = purchaseWithLines({"1", "1"});
    for (const auto& line : outOfScope->lineItems()) line->setRawSalesTaxCode(std::make_shared<ZKPSalesTaxCode>());
    outOfScope->setHasCustomTaxAmounts(true);
    // Switching to mode 2 removes the tax code from each line and clears the custom tax flag,
    // unlike removing a line, which keeps that flag.
    outOfScope->setAmountTaxInclusionType(2);
    for (const auto& line : outOfScope->lineItems()) EXPECT_FALSE(line->rawSalesTaxCode());
    EXPECT_FALSE(outOfScope->hasCustomTaxAmounts());
}

TEST_F(PurchaseLayerTest, ValidationComparesTheSameRoundedSums) {
    const struct {
        const char* name;
        std::initializer_list<const char*> lines;
        const char* total;
        std::optional<const char*> subTotal;
        std::int64_t code;  // 0: valid
        const char* unsplit;
    } cases[] = {
        {"lines of 100.004", {"60.004", "40"}, "100.00", "100.00", 0, "0"},
        {"lines of 100.005", {"60.005", "40"}, "100.00", "100.00", 5504, "-0.01"},
        {"a half cent under the total", {"60.005", "40"}, "100.01", "100.01", 0, "0"},
        {"unbalanced", {"60", "30"}, "100.00", std::nullopt, 5504, "10"},
        {"another subtotal", {"60", "40"}, "100.00", "99.00", 5504, "0"},
        {"negative total", {"-60", "40"}, "-20", std::nullopt, 5514, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto txn = purchaseWithLines(c.lines);
        txn->setTotalAmount(dec(c.total));
        if (c.subTotal) txn->setSubTotal(dec(*c.subTotal));
        EXPECT_EQ(txn->unsplitAmount(), dec(c.unsplit));
        // The qualified name bypasses the override in ZKPPurchase, so just this layer's checks
        // run. The helper sets no paying account, which the full validate() answers with 5502.
        const auto result = txn->ZKPPurchaseTransaction::validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value()) << result.error().code();
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code(), c.code);
        }
    }
}

TEST_F(PurchaseLayerTest, TheInheritedCodesAreRenamed) {
    // Unlike purchaseWithEmptyLine(), plain construction adds no line, and that gives 1002.
    auto empty = std::make_shared<ZKPPurchase>();
    ASSERT_FALSE(empty->validate());
    EXPECT_EQ(empty->validate().error().code(), 1002);

    // Not used again by name: constructing it puts the limit of 3 characters in force, and 12345
    // has 5.
    accountingtest::TestPlatformConfiguration limited(
        base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}, {"maximumTransactionNumberLength", 3}});
    auto numbered = purchaseWithLines({"5"});
    numbered->setTotalAmount(dec("5"));
    numbered->setPurchaseNumber(std::string("12345"));
    ASSERT_FALSE(numbered->validate());
    EXPECT_EQ(numbered->validate().error().code(), 5524);
}

TEST_F(PurchaseLayerTest, EditingObservesTheCurrentLinesAndRecalculates) {
    const auto txn = purchaseWithLines({"10", "5"});
    const auto first = lineOf(txn, 0);
    auto before = calculations();
    first->setAmount(dec("11"));
    EXPECT_EQ(calculations(), before + 1);
    first->setAmount(dec("11"));
    EXPECT_EQ(calculations(), before + 2) << "also for the same value";
    first->setGrossAmount(dec("12"));
    first->setSalesTaxCode(nullptr);
    EXPECT_EQ(calculations(), before + 4);
    first->setRawAmount(dec("3"));
    first->setQuantity(dec("2"));
    EXPECT_EQ(calculations(), before + 4) << "raw stores and other fields are not observed";

    txn->removeLineItemAtIndex(0);
    EXPECT_FALSE(first->isObservedBy(txn.get()));
    // Read again, so that a calculation made by the removal itself is not counted.
    before = calculations();
    first->setAmount(dec("1"));
    EXPECT_EQ(calculations(), before) << "a removed line is no longer observed";

    const auto kept = lineOf(txn, 0);
    // Leaving editing detaches the purchase from its lines, and entering it attaches it again.
    txn->setEditing(false);
    EXPECT_FALSE(kept->isObservedBy(txn.get()));
    txn->setEditing(true);
    EXPECT_TRUE(kept->isObservedBy(txn.get()));

    std::weak_ptr<ZKPPurchaseTransaction> gone;
    {
        auto short_lived = purchaseWithLines({"1"});
        gone = short_lived;
        kept->setChangeObserver(nullptr, nullptr);
        // Runs the observer, so a callback that held the purchase strongly would be noticed after
        // the block.
        lineOf(short_lived, 0)->setAmount(dec("2"));
    }
    // Recorded line calls hold their transactions too; left in place, they would keep the purchase
    // alive whatever the lines do.
    RecordingTaxScheme::sharedInstance()->lineCalls.clear();
    EXPECT_TRUE(gone.expired()) << "the lines hold the transaction weakly";
}

TEST_F(PurchaseLayerUSTest, ALineEditRecalculatesNothing) {
    const auto txn = purchaseWithLines({"10", "5"});
    const auto before = calculations();
    lineOf(txn, 0)->setAmount(dec("11"));
    // Even an explicit call leaves the scheme uncalled in the US configuration, and nothing stays
    // marked for recalculation.
    txn->recalculate();
    EXPECT_FALSE(txn->needsRecalc());
    EXPECT_EQ(calculations(), before);
}

TEST_F(PurchaseLayerTest, TheBodyHasNoAutoNumberAndOnePurchaseLineArray) {
    auto txn = purchaseWithLines({"10", "5"});
    txn->setNote(std::string("memo"));
    base::Dictionary body;
    txn->toV3Map(body);
    EXPECT_FALSE(body.find("AutoDocNumber"));
    EXPECT_FALSE(body.find("DocNumber"));
    EXPECT_EQ(*jsonValueForKeyPath(body, "Credit")->asBool(), false);
    EXPECT_EQ(*jsonValueForKeyPath(body, "PrivateNote")->asString(), "memo");
    const auto* lines = body.find("Line")->asArray();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(*(*lines)[0].asDictionary()->find("DetailType")->asString(), "AccountBasedExpenseLineDetail");

    txn->setPurchaseNumber(std::string("77"));
    // toV3Map() fills the dictionary it is given, so each state gets a new one and no key is left
    // from an earlier state.
    base::Dictionary numbered;
    txn->toV3Map(numbered);
    EXPECT_EQ(*numbered.find("DocNumber")->asString(), "77");

    base::Dictionary stored;
    txn->setPurchaseNumber(std::nullopt);
    txn->toV3Map(stored);
    txn->fudgeServerJSONData(stored);
    EXPECT_FALSE(stored.find("DocNumber")) << "a purchase without a number stays without one";
    // The purchase itself has no number any more, yet the 77 in this data must survive the call.
    base::Dictionary kept = numbered;
    txn->fudgeServerJSONData(kept);
    EXPECT_EQ(*kept.find("DocNumber")->asString(), "77");
}

TEST_F(PurchaseLayerTest, ACopyForEditKeepsIdentitiesAndTheHeader) {
    auto txn = purchaseWithLines({"10", "5"});
    txn->setInternalId(std::string("P1"));
    txn->setPurchaseNumber(std::string("9"));
    txn->setIsCredit(true);
    auto paying = std::make_shared<ZKPAccount>();
    txn->setAccountRef(paying);
    lineOf(txn, 1)->setInternalId(std::string("L2"));
    lineOf(txn, 1)->setLineNumber(2);

    const auto made = txn->copyTransactionForEdit(ZKPPurchase::runtimeClass);
    ASSERT_TRUE(made && *made);
    const auto copy = std::dynamic_pointer_cast<ZKPPurchase>(*made);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->internalId(), std::optional<std::string>("P1"));
    EXPECT_EQ(copy->purchaseNumber(), std::optional<std::string>("9"));
    EXPECT_TRUE(copy->isCredit());
    EXPECT_EQ(copy->accountRef(), paying);
    EXPECT_TRUE(copy->isEditing());
    ASSERT_EQ(copy->lineItems().size(), 2u);
    EXPECT_EQ(lineOf(copy, 1)->internalId(), std::optional<std::string>("L2"));
    EXPECT_EQ(lineOf(copy, 1)->lineNumber(), std::optional<std::int64_t>(2));
    // Back pointer and observer must name the copy; otherwise editing the copied line would notify
    // the purchase it was taken from.
    EXPECT_EQ(lineOf(copy, 1)->transaction(), copy);
    EXPECT_TRUE(lineOf(copy, 1)->isObservedBy(copy.get()));

    // With false, the ids of the purchase and its lines are not carried over.
    const auto fresh = txn->copyPurchaseTransaction(false);
    ASSERT_TRUE(fresh && *fresh);
    EXPECT_FALSE(lineOf(*fresh, 1)->internalId());
    EXPECT_FALSE((*fresh)->internalId());

    // Without lines there is nothing to copy, and the result is the error 5522.
    const auto none = std::make_shared<ZKPPurchase>()->copyPurchaseTransaction(true);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code(), 5522);
}

// A credit of 25 is searched as -25.00. One line without an account gives "No Category", two lines
// give "Split", and a purchase without lines gives empty text.
TEST_F(PurchaseLayerTest, SearchTexts) {
    auto txn = purchaseWithLines({"25"});
    txn->setTotalAmount(dec("25"));
    txn->setIsCredit(true);
    EXPECT_EQ(txn->searchableTotalAmount(), searchableTwoDecimals(dec("-25.00")));
    EXPECT_EQ(txn->searchableCategory(), "No Category");
    txn->addSplit();
    EXPECT_EQ(txn->searchableCategory(), "Split");
    EXPECT_EQ(std::make_shared<ZKPPurchase>()->searchableCategory(), "");
}

namespace {

// A purchase restored with no stored summary to put back, after a state that the editing pass of the
// restoring resets; what it leaves, and how many times the scheme calculated.
struct Restored {
    bool linesEditing;
    bool observedByOther;
    bool observedBySelf;
    bool observing;
    // Set to out of scope beforehand, so another value shows that the purchase's mode was written
    // to the line.
    std::int64_t secondLineMode;
    bool copying;
    std::size_t calculations;
};

// Puts the second line's editing flag and mode out of step with the purchase, turns copying on,
// restores with an empty list and reads the result. The counter is passed in because the fixture's
// calculations() is protected and a free function cannot call it.
Restored restoreWithNothingToPutBack(const std::shared_ptr<ZKPPurchase>& txn, bool editing,
                                     const std::function<std::size_t()>& calculations) {
    txn->setEditing(editing);
    // Just the address matters, as an observer identity that is not the purchase.
    const int other = 0;
    // In editing the purchase observes the line itself, and replacing that observer would spoil
    // the check that it stays.
    if (!editing) lineOf(txn, 0)->setChangeObserver(&other, [] {});
    lineOf(txn, 1)->setEditing(!editing);
    lineOf(txn, 1)->setRawAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxOutOfScope);
    txn->setIsCopying(true);
    const std::size_t before = calculations();
    txn->fillMissingTaxFieldsWithOriginalSummaries({});
    // The values follow the order of the fields in Restored. Several neighbours are bool, so
    // swapping two would still compile and mix up the checks.
    return {lineOf(txn, 1)->isEditing(), lineOf(txn, 0)->isObservedBy(&other), lineOf(txn, 0)->isObservedBy(txn.get()),
            txn->isObservingLines(), lineOf(txn, 1)->rawAmountTaxInclusionType(), txn->isCopying(),
            calculations() - before};
}

}  // namespace

TEST_F(PurchaseLayerUSTest, RestoringWithNothingToPutBackLeavesWhatTheEditingPassLeaves) {
    const auto counted = [this] { return calculations(); };
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "not editing");
        const auto r = restoreWithNothingToPutBack(purchaseWithLines({"4", "6"}), editing, counted);
        EXPECT_EQ(r.linesEditing, editing);
        EXPECT_FALSE(r.observedByOther) << "the pass takes every observer away from a purchase not editing";
        EXPECT_EQ(r.observedBySelf, editing);
        EXPECT_EQ(r.observing, editing);
        EXPECT_EQ(r.secondLineMode, ZKPTransactionLineItemBase::kAmountTaxExclusive) << "the transaction's mode";
        EXPECT_FALSE(r.copying);
        EXPECT_EQ(r.calculations, 0u) << "a purchase calculates only in a global configuration";
    }
    // Without any observer to take away, the same.
    const auto txn = purchaseWithLines({"4", "6"});
    txn->setEditing(false);
    txn->fillMissingTaxFieldsWithOriginalSummaries({});
    EXPECT_FALSE(lineOf(txn, 0)->isObservedBy(txn.get()));
    EXPECT_FALSE(txn->isObservingLines());
    EXPECT_FALSE(lineOf(txn, 0)->isEditing());
}

// The flags end as in the US configuration, but the scheme is called once, also for a purchase not
// in editing.
TEST_F(PurchaseLayerTest, RestoringInAGlobalConfigurationCalculatesOnceAndLeavesTheSameFlags) {
    const auto counted = [this] { return calculations(); };
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "not editing");
        const auto r = restoreWithNothingToPutBack(purchaseWithLines({"4", "6"}), editing, counted);
        EXPECT_EQ(r.linesEditing, editing);
        EXPECT_FALSE(r.observedByOther);
        EXPECT_EQ(r.observedBySelf, editing);
        EXPECT_EQ(r.observing, editing);
        EXPECT_EQ(r.secondLineMode, ZKPTransactionLineItemBase::kAmountTaxExclusive);
        EXPECT_FALSE(r.copying);
        EXPECT_EQ(r.calculations, 1u);
    }
}

TEST_F(PurchaseLayerUSTest, AGonePurchaseLeavesItsLinesWithoutItsObserverAndOthersObserversInPlace) {
    const int other = 0;
    // Held outside the block, so the lines outlive their purchases.
    std::shared_ptr<Line> watched, foreign;
    {
        const auto editing = purchaseWithLines({"1"});
        watched = lineOf(editing, 0);
        const auto idle = purchaseWithLines({"2"});
        idle->setEditing(false);
        foreign = lineOf(idle, 0);
        foreign->setChangeObserver(&other, [] {});
        ASSERT_TRUE(watched->isObservedBy(editing.get()));
    }
    // A recorded line call would keep its purchase alive, and transaction() would then not be
    // empty.
    RecordingTaxScheme::sharedInstance()->lineCalls.clear();
    ASSERT_FALSE(watched->transaction()) << "the purchase is gone";
    // A purchase that goes away takes its own observer off, so no stale address stays registered.
    // It leaves an observer with another address alone.
    EXPECT_FALSE(watched->hasChangeObserver());
    EXPECT_TRUE(foreign->isObservedBy(&other));
}

/*
 * Checks when a sales transaction may be copied or edited, and what a copy keeps, drops or
 * refuses. Most tests fill one source document, ask it for a duplicate or for a copy for editing,
 * and compare identity, dates, tax and totals with the source. Refusals arrive as numbered errors,
 * so the tests pin the code and not just the failure. The data services version is set on a shared
 * configuration object, so the test that switches it has to switch it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Clock.h"
#include "config/ZKPAppConfig.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPSalesTaxScheme.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKWSalesTaxScheme.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using Sales = ZKPSalesTransaction;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// 2014-05-06, held at 12:00 UTC.
constexpr base::Date kSavedDay(1399377600.0);

// Members are built in the order they are declared: harness_ puts the US profile and the tax
// scheme in place before txn_ is constructed. Keep that order, because a sales transaction takes
// defaults from the active profile in its constructor.
class SalesCopyTest : public ::testing::Test {
protected:
    // The copies work out the tax again, so sales tax is switched on at the provider here; the one
    // test that needs it off changes the flag per case.
    SalesCopyTest() : harness_(Profile::US, base::Dictionary{{"salesTaxScheme", "ZKPSalesTaxScheme"}}) {
        harness_.provider().salesTaxEnabled = true;
        txn_->setTemplate(std::make_shared<ZKPTemplate>());
    }
    // A saved document of one taxable line of 100 at 8 %, as a reader fills it.
    void saved() {
        // The figures have to agree with each other, since a copy recalculates and compares: one
        // line of 100 at 8 % gives 8.00 of tax and 108.00 in total. A test that changes one of
        // them provokes a refusal. The ids "12" and "1" let the tests see whether document and
        // line identity survive.
        auto line = SalesLines::regular("100");
        line->setInternalId(std::string("1"));
        txn_->setInternalId(std::string("12"));
        txn_->setRawTxnDate(kSavedDay);
        txn_->setLineItems({line});
        txn_->setSalesTaxCode(SalesLines::code(true));
        txn_->setSalesTax(SalesLines::rate("8"));
        txn_->setTaxAmount(dec("8.00"));
        txn_->setSubTotal(dec("100"));
        txn_->setTotalAmount(dec("108.00"));
    }
    // Gives null both for a refused copy and for a copy of another class, so a single null check
    // in the caller covers the two.
    static std::shared_ptr<Sales> sales(const std::expected<std::shared_ptr<ZKPTransaction>, ZKPError>& made) {
        return made ? std::dynamic_pointer_cast<Sales>(*made) : nullptr;
    }
    // The assertion guards error(), which may not be called on a result that holds a value. Being
    // fatal, it leaves this helper but not the calling test, which goes on with its next
    // statement.
    static void expectCode(const std::expected<std::shared_ptr<ZKPTransaction>, ZKPError>& made, std::int64_t code) {
        ASSERT_FALSE(made.has_value()) << code;
        EXPECT_EQ(made.error().code(), code);
    }
    // Writes to the shared configuration, which outlives the fixture. Whoever sets another version
    // must put "V3" back, or later tests run under the wrong rules.
    static void useDataServices(const char* version) { ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(version); }

    TransactionModelHarness harness_;
    std::shared_ptr<Sales> txn_ = std::make_shared<Sales>();
};

}  // namespace

// ---- May it be copied

TEST_F(SalesCopyTest, CopyingNeedsLinesAndAWritableItemOnEveryNonCommentLine) {
    // A regular line stripped of its item: it still has an amount of 5 but nothing to write it
    // against, which is enough to make the whole document uncopyable.
    auto withoutItem = SalesLines::regular("5");
    withoutItem->setVItem(nullptr);
    const struct {
        const char* name;
        ZKPTransaction::LineList lines;
        bool copyable;
    } cases[] = {
        {"no line", {}, false},
        {"only a comment", {SalesLines::comment()}, true},
        {"service and discount", {SalesLines::regular("10"), SalesLines::fixedDiscount("-2")}, true},
        {"a line without item", {SalesLines::regular("10"), withoutItem}, false},
        {"an item of no writable kind", {SalesLines::line("Fixed Asset", "10", true)}, false},
    };
    // The answer depends on the lines alone: the transaction has no template, date or amounts. One
    // bad line outweighs a good one, as the fourth case shows with a line of 10 beside the one
    // without item.
    for (const auto& c : cases) {
        Sales txn;
        txn.setLineItems(c.lines);
        EXPECT_EQ(txn.canCopyTransaction(), c.copyable) << c.name;
    }
}

// A comment needs no item, so a document made up of one comment passes the check and the comment
// arrives in the copy. An empty line list is refused by the duplicate and by the copy for editing
// with the same code.
TEST_F(SalesCopyTest, ACommentOnlyDocumentIsCopiedAndOneWithoutLinesRefusedWith1032) {
    txn_->setLineItems({SalesLines::comment()});
    const auto made = sales(txn_->copyTransaction(Sales::runtimeClass));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->lineItems().size(), 1u);
    EXPECT_TRUE(made->lineItems()[0]->isComment());

    txn_->setLineItems({});
    expectCode(txn_->copyTransaction(Sales::runtimeClass), Sales::kErrorCannotCopy);
    expectCode(txn_->copyTransactionForEdit(Sales::runtimeClass), Sales::kErrorCannotCopy);
    // copy() returns a plain pointer with no room for an error code, so the same refusal shows up
    // here as null.
    EXPECT_EQ(txn_->copy(), nullptr);
}

// ---- The copies

TEST_F(SalesCopyTest, TheCopyForEditingKeepsTheIdentityAndTheSalesFields) {
    // The fields set after saved() are the ones the duplicate test expects to be reset or leaves
    // aside. Together the two tests draw the line between editing a document and making a new one
    // from it.
    saved();
    txn_->setTrackingNumber(std::string("Z1"));
    txn_->setCheckNumber(std::string("1001"));
    txn_->setShipDate(kSavedDay);
    txn_->setEmailStatus(2);
    txn_->setDeliveryType(std::string("Email"));
    txn_->setPrintStatus(1);
    txn_->setShippingMethodId(std::string("UPS"));
    // copy() hands back the base class, hence the cast. The result is already in editing mode and
    // keeps the ids of the document and of its line, so it still stands for the same saved
    // document.
    const auto made = std::dynamic_pointer_cast<Sales>(txn_->copy());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isEditing());
    EXPECT_EQ(made->internalId(), std::optional<std::string>("12"));
    EXPECT_EQ(made->txnDate(), kSavedDay);
    ASSERT_EQ(made->lineItems().size(), 1u);
    EXPECT_EQ(made->lineItems()[0]->internalId(), std::optional<std::string>("1"));
    EXPECT_EQ(made->trackingNumber(), std::optional<std::string>("Z1"));
    EXPECT_EQ(made->checkNumber(), std::optional<std::string>("1001"));
    EXPECT_EQ(made->shipDate(), kSavedDay);
    EXPECT_EQ(made->emailStatus(), 2);
    EXPECT_EQ(made->deliveryType(), std::optional<std::string>("Email"));
    EXPECT_EQ(made->printStatus(), 1);
    EXPECT_EQ(made->shippingMethodId(), std::optional<std::string>("UPS"));
    // Compares pointers: the copy refers to the same tax code object as the source and has none of
    // its own. Changing that code would show in both.
    EXPECT_EQ(made->salesTaxCode(), txn_->salesTaxCode());
    EXPECT_EQ(made->totalAmount(), dec("108.00"));
}

TEST_F(SalesCopyTest, TheDuplicateIsNewDatedTodayAndDueByItsTerms) {
    saved();
    txn_->setTrackingNumber(std::string("Z1"));
    txn_->setEmailStatus(2);
    txn_->setDueDate(kSavedDay);
    // The day called today depends on the time zone, so the expected date is worked out again
    // after each switch of zone. Computing it once before the loop could be a day off in some of
    // them.
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        const auto today = sameDayNoonUTC(base::Clock::now());
        auto terms = std::make_shared<ZKPTerms>();
        // With 30 days the due date must be counted from the new date. The source was due on the
        // saved day in 2014, so a due date simply carried over would fail here.
        terms->setDueDays(30);
        txn_->setTerms(terms);
        auto made = sales(txn_->copyTransaction(Sales::runtimeClass));
        ASSERT_NE(made, nullptr) << zone;
        // Document and line both lose their ids, which makes the duplicate a new document.
        // Tracking number and email status belong to the sending of the old one and start again at
        // none and 0.
        EXPECT_EQ(made->internalId(), std::nullopt);
        EXPECT_EQ(made->lineItems()[0]->internalId(), std::nullopt);
        EXPECT_EQ(made->trackingNumber(), std::nullopt);
        EXPECT_EQ(made->emailStatus(), 0);
        EXPECT_EQ(made->txnDate(), today) << zone;
        EXPECT_EQ(made->rawDueDate(), terms->dueDateFromDate(today)) << zone;

        txn_->setTerms(nullptr);
        made = sales(txn_->copyTransaction(Sales::runtimeClass));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->rawDueDate(), today) << "without terms, due on its date";
    }
}

// A duplicate drops a typed tax and takes it off the total before comparing with the recalculated
// lines. First 108 less 8 leaves 100, equal to the one line of 100, so the copy is made. With a
// total of 110 the remainder is 102 against 100, and the copy is refused.
TEST_F(SalesCopyTest, ADuplicateOfACustomSalesTaxDocumentLosesItsTaxAndMustMatchTheRest) {
    saved();
    // Its tax was typed: there is no sales tax to work it out again.
    auto pseudo = SalesLines::code(true, "CustomSalesTax");
    txn_->setSalesTaxCode(pseudo);
    txn_->setSalesTax(nullptr);
    auto made = sales(txn_->copyTransaction(Sales::runtimeClass));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->salesTaxCode(), nullptr);
    EXPECT_EQ(made->totalAmount(), dec("100.00")) << "108 less the tax of 8";


    txn_->setTotalAmount(dec("110.00"));  // 110 less 8 is not what the lines give
    expectCode(txn_->copyTransaction(Sales::runtimeClass), Sales::kErrorTotalChanged);
}

TEST_F(SalesCopyTest, ACopyForEditingOfACustomSalesTaxDocumentKeepsItsTax) {
    // The custom tax as the reader gives it: a rate of its own carried by the code's only usage, or none.
    const auto pseudoCode = [](std::optional<const char*> percent) {
        // The custom tax is recognised by the id "CustomSalesTax" on the code. Without a percent
        // the rate stays unset, which is not the same as a rate of zero.
        auto code = SalesLines::code(true, "CustomSalesTax");
        auto tax = std::make_shared<ZKPSalesTax>();
        tax->setInternalId(std::string("CustomSalesTax"));
        if (percent) tax->setTaxRate(dec(*percent));
        code->setSalesTaxUsages(
            ZKPSalesTaxCode::UsageList{ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(tax, 0)});
        return code;
    };
    // Two schemes, each with and without a custom rate. Without a rate nothing could produce 8.00
    // again, so those cases pass only if the stored tax is carried over.
    const struct {
        const char* name;
        std::shared_ptr<const ZKPTaxSchemeProtocol> scheme;
        std::optional<const char*> percent;
    } cases[] = {
        {"line-ordered, with the custom rate", ZKPSalesTaxScheme::sharedInstance(), "8"},
        {"line-ordered, without a rate", ZKPSalesTaxScheme::sharedInstance(), std::nullopt},
        {"online, with the custom rate", ZKWSalesTaxScheme::sharedInstance(), "8"},
        {"online, without a rate", ZKWSalesTaxScheme::sharedInstance(), std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh transaction so that nothing is left from the one before.
        // The fixture gave a template only to the first, so it is set again here.
        txn_ = std::make_shared<Sales>();
        txn_->setTemplate(std::make_shared<ZKPTemplate>());
        saved();
        // The tax was typed: there is no sales tax to work it out again.
        txn_->setSalesTaxCode(pseudoCode(c.percent));
        txn_->setSalesTax(nullptr);
        // Set on the transaction itself, because the harness is configured with one scheme for the
        // whole test while the cases need two.
        txn_->setTaxScheme(c.scheme);
        auto made = sales(txn_->copyTransactionForEdit(Sales::runtimeClass));
        ASSERT_NE(made, nullptr) << c.name;
        ASSERT_TRUE(made->salesTaxCode()) << c.name;
        EXPECT_EQ(made->salesTaxCode()->externalId(), "CustomSalesTax") << c.name;
        EXPECT_EQ(made->taxAmount(), dec("8.00")) << c.name;
        EXPECT_EQ(made->totalAmount(), dec("108.00")) << c.name;
        EXPECT_EQ(made->internalId(), "12") << c.name;
    }
}

TEST_F(SalesCopyTest, ALineThatRecalculatesToAnotherAmountRefusesTheCopyWith1036) {
    // The stored total is wrong as well: 100 plus 20 gives 120, with 9.60 of tax 129.60 and not
    // 135.00. Expecting the line's code therefore also fixes which of the two differences is
    // reported.
    saved();
    // Saved at 25 for two at 10: the price has changed since, and the copy works out 20.
    auto changed = SalesLines::line("Service", "10", true, "2");
    changed->setRawAmount(dec("25"));
    txn_->setLineItems({txn_->lineItems()[0], changed});
    txn_->setTotalAmount(dec("135.00"));
    expectCode(txn_->copyTransaction(Sales::runtimeClass), Sales::kErrorLineAmountChanged);
    expectCode(txn_->copyTransactionForEdit(Sales::runtimeClass), Sales::kErrorLineAmountChanged);
    EXPECT_EQ(changed->amount(), dec("25")) << "the source is left alone";
}

// ---- May it be edited

TEST_F(SalesCopyTest, WithTheV3ServicesEveryDocumentMayBeEdited) {
    // Two tax lines are refused with 1091 under V2, as the next test shows. Here the same record
    // passes, so the checks depend on the version of the services.
    auto record = std::make_shared<ZKPNvsTransaction>();
    record->setTaxLines({std::make_shared<ZKPNvsTxnTaxLineItem>(), std::make_shared<ZKPNvsTxnTaxLineItem>()});
    txn_->setDto(record);
    EXPECT_TRUE(txn_->canEditTransaction().has_value());
}

TEST_F(SalesCopyTest, WithTheV2ServicesEveryCheckRunsAndTheLastCodeStands) {
    // Builds one line of the stored record. Each flag sets a single property that a V2 check looks
    // for, and a null type leaves the item type unset.
    const auto recordLine = [](const char* type, bool uom, bool discountPercent, bool ratePercent) {
        auto line = std::make_shared<ZKPNvsTxnLineItem>();
        if (type) line->setItemType(std::string(type));
        if (uom) line->setUOMId(std::make_shared<ZKPNvsId>(std::string_view("QB!3")));
        if (discountPercent) line->setDiscountRatePercent(dec("5"));
        if (ratePercent) line->setRatePercent(dec("5"));
        return line;
    };
    auto withoutItem = SalesLines::regular("5", false);
    withoutItem->setVItem(nullptr);
    // Later steps overwrite the code of earlier ones: two tax lines give 1091, but a unit of
    // measure on a record line turns that into 1109, and a model line without item replaces 1102
    // with 1141. Within the record lines the first match ends the step, so a discount percent on
    // the first line gives 1123 and the fixed asset after it is not reported.
    const struct {
        const char* name;
        int taxLines;
        std::vector<std::shared_ptr<ZKPNvsTxnLineItem>> recordLines;
        ZKPTransaction::LineList lines;
        bool salesTaxEnabled;
        std::int64_t code;  // 0: may be edited
    } cases[] = {
        {"nothing wrong", 1, {recordLine("Service", false, false, false)}, {SalesLines::regular("5")}, true, 0},
        {"two tax lines", 2, {}, {SalesLines::regular("5")}, true, 1091},
        {"two tax lines, then a unit of measure", 2, {recordLine("Service", true, false, false)}, {}, true, 1109},
        {"a fixed asset", 0, {recordLine("Fixed Asset", false, false, false)}, {}, true, 1102},
        {"the first matching record line ends the step", 0,
         {recordLine(nullptr, false, true, false), recordLine("Fixed Asset", false, false, false)}, {}, true, 1123},
        {"a payment with a rate", 0, {recordLine("Payment", false, false, true)}, {}, true, 1130},
        {"a payment without a rate", 0, {recordLine("Payment", false, false, false)}, {}, true, 0},
        {"a taxable line with sales tax off", 0, {}, {SalesLines::regular("5", true)}, false, 1148},
        {"an amount without item", 0, {}, {withoutItem}, true, 1141},
        {"a model line after a record line", 0, {recordLine("Fixed Asset", false, false, false)}, {withoutItem},
         true, 1141},
    };
    useDataServices("V2");
    for (const auto& c : cases) {
        // Has to be set on each pass, since the case with sales tax off is followed by cases that
        // need it on.
        harness_.provider().salesTaxEnabled = c.salesTaxEnabled;
        auto record = std::make_shared<ZKPNvsTransaction>();
        ZKPNvsTransaction::TaxLineList taxLines;
        for (int i = 0; i < c.taxLines; ++i) taxLines.push_back(std::make_shared<ZKPNvsTxnTaxLineItem>());
        record->setTaxLines(taxLines);
        record->setLineItems(c.recordLines);
        Sales txn;
        txn.setDto(record);
        txn.setLineItems(c.lines);
        const auto answer = txn.canEditTransaction();
        EXPECT_EQ(answer ? 0 : answer.error().code(), c.code) << c.name;
        // The copy for editing reports the same code as the check. Several cases have no model
        // lines, which alone would be refused with 1032, so the question whether the document may
        // be edited must be settled before the question whether it can be copied.
        if (c.code) expectCode(txn.copyTransactionForEdit(Sales::runtimeClass), c.code);
    }
    // Reached even when a code above was wrong, because the fatal assertion in expectCode only
    // leaves that helper.
    useDataServices("V3");
}

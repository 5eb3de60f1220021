/*
 * Drives the shared behaviour of transactions through two tiny concrete kinds and a line stub
 * whose counters reveal which calls the base code makes. The fixture supplies a fixed clock, zone,
 * settings and data provider through its harness, and tests change those settings while a
 * transaction is alive. Most tests fill a transaction with raw setters, which skip side effects,
 * then run one operation and check the lines, the custom-tax flag and the number of
 * recalculations. The rest follow the same data outwards: into copies, V3 bodies, validation
 * answers, archives and XML. Case tables hold inputs beside expected results, and an expected code
 * of 0 means success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Copying.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLink.h"
#include "utilities/ZKPFormatterFactory.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

// Amounts are built from text so that values such as 1.005 stay exact; a double literal would
// already be off before any rounding was tested.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Turns a calendar day into seconds since 1970 at 12:00 UTC, the form in which transaction dates
// are held. For 2 January 1970 that is 1 * 86400 + 43200 = 129600.
base::Date noonUTC(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + 12 * 3600.0);
}

// A line that can be copied, may be a comment and uses its code's sales usages, as the sales line does.
class TestLine : public ZKPTransactionLineItemBase, public base::Copying {
public:
    bool isComment() const override { return comment; }
    // A line without a code, or with a code that has no usages, answers an empty list, so callers
    // can loop over the result without a null check.
    ZKPSalesTaxCode::UsageList taxUsages() const override {
        const auto code = salesTaxCode();
        return code && code->salesTaxUsages() ? *code->salesTaxUsages() : ZKPSalesTaxCode::UsageList{};
    }
    // The count goes up before the base setter runs, so a test can tell whether a transaction
    // passed a line's amount through this setter again or left it alone.
    void setAmount(OptionalDecimal v) override {
        ++amountSets;
        ZKPTransactionLineItemBase::setAmount(std::move(v));
    }
    // The copy constructor carries over the comment mark and the counter too; transaction copies
    // rely on this method to get separate line objects.
    std::shared_ptr<base::Object> copy() const override { return std::make_shared<TestLine>(*this); }

    bool comment = false;
    int amountSets = 0;
    static const base::Class& runtimeClass;
};

// The declared protocol tells the runtime that lines of this class can be copied. The registered
// name is separate from the C++ name.
const base::Class& TestLine::runtimeClass =
    base::ClassBuilder<TestLine, ZKPTransactionLineItemBase>("ZKPTransactionTestLine").protocol("Copying");

// A kind with a number that counts its recalculations.
class TestTxn : public ZKPTransaction {
public:
    OptionalString txnNumber() const override { return number; }
    void setTxnNumber(OptionalString v) override { number = std::move(v); }
    std::string getType() const override { return "Invoice"; }
    // Computes nothing and reports success. Totals and summaries therefore stay as a test set
    // them, and the counter shows exactly how often an operation asked for a recalculation.
    bool recalculate() override {
        ++recalculations;
        return true;
    }
    bool canCopyTransaction() const override { return copyable; }

    OptionalString number;
    int recalculations = 0;
    // Setting this to false makes canCopyTransaction refuse, which is how the failing copies are
    // provoked.
    bool copyable = true;
    static const base::Class& runtimeClass;
};

// The class name registered here and the type "Invoice" serve different ends: a copy reports the
// former as its className, while the latter picks the last-used template.
const base::Class& TestTxn::runtimeClass =
    base::ClassBuilder<TestTxn, ZKPTransaction>("ZKPTransactionTestInvoice");

// A second kind that differs in class and type, needed as the target when a copy is made into a
// class other than the source's.
class OtherTxn : public ZKPTransaction {
public:
    std::string getType() const override { return "Estimate"; }
    static const base::Class& runtimeClass;
};

const base::Class& OtherTxn::runtimeClass =
    base::ClassBuilder<OtherTxn, ZKPTransaction>("ZKPTransactionTestEstimate");

// Uses the raw setter, so amountSets is still 0 when the line reaches a transaction and a later
// count comes from the transaction alone.
std::shared_ptr<TestLine> line(const char* amount) {
    auto made = std::make_shared<TestLine>();
    made->setRawAmount(dec(amount));
    return made;
}

// Passing no percentage leaves the tax rate unset, so a rate with a list of dated percentages has
// only that list to answer from.
std::shared_ptr<ZKPSalesTax> rate(const char* id, std::int64_t displayType,
                                  std::optional<const char*> percent = "8") {
    auto made = std::make_shared<ZKPSalesTax>();
    made->setInternalId(std::string(id));
    made->setTaxRateDisplayType(displayType);
    if (percent) made->setTaxRate(dec(*percent));
    return made;
}

// Usages keep the order of the arguments, and that order decides in which sequence the displayable
// summaries come out.
std::shared_ptr<ZKPSalesTaxCode> code(std::initializer_list<std::shared_ptr<ZKPSalesTax>> rates) {
    auto made = std::make_shared<ZKPSalesTaxCode>();
    ZKPSalesTaxCode::UsageList usages;
    for (const auto& r : rates) usages.push_back(ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(r, 0));
    made->setSalesTaxUsages(std::move(usages));
    return made;
}

// Only the last figure varies between tests: it is the percentage already applied, which the
// date-change check compares with the rate of the new day.
std::shared_ptr<ZKPTaxItemSummary> summaryOf(const std::shared_ptr<ZKPSalesTax>& r,
                                             const char* percent = "8") {
    return ZKPTaxItemSummary::summaryWithTaxItem(r, dec("100"), dec("8"), dec(percent));
}

class ZKPTransactionTest : public ::testing::Test {
protected:
    // Appends to the lines already there, with amounts 10, 20, 30 and so on. Each round copies the
    // list, extends the copy and stores it whole through setLineItems, which does not recalculate,
    // so tests start counting from 0.
    TestTxn& withLines(int count) {
        for (int i = 0; i < count; ++i)
            txn.setLineItems([&] {
                auto lines = txn.lineItems();
                lines.push_back(line(std::to_string(10 * (i + 1)).c_str()));
                return lines;
            }());
        return txn;
    }
    // The version lives in the shared configuration, not in the transaction, so a switch affects a
    // transaction that already exists.
    static void useDataServices(const char* version) {
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(version);
    }

    // Declared before the transaction, so it is constructed first and destroyed last; the
    // transaction never lives without the harness's environment.
    TransactionModelHarness harness;
    TestTxn txn;
};

// ---- Line operations

TEST_F(ZKPTransactionTest, AddingInsertsAndClearsCustomAmountsUnlessPreserved) {
    auto first = line("1");
    txn.addLineItemAtIndex(first, 5);  // no lines: the line alone, whatever the index
    ASSERT_EQ(txn.lineItems().size(), 1u);
    auto second = line("2");
    txn.addLineItemAtIndex(second, 0);
    auto third = line("3");
    // The flag is raised before the preserving add, so that keeping it can be told apart from
    // never having touched it.
    txn.setHasCustomTaxAmounts(true);
    txn.addLineItem(third, true);  // appends, keeps the flag
    EXPECT_EQ(txn.lineItems(), (ZKPTransaction::LineList{second, first, third}));
    EXPECT_TRUE(txn.hasCustomTaxAmounts());
    txn.addLineItem(line("4"));
    EXPECT_FALSE(txn.hasCustomTaxAmounts());
    // All four additions recalculate, the preserving one included; preserving concerns the flag
    // and nothing else.
    EXPECT_EQ(txn.recalculations, 4);
    EXPECT_TRUE(txn.hasDetails());
}

TEST_F(ZKPTransactionTest, RemovingAtTheCountRemovesNothingYetClearsTheFlagAndRecalculates) {
    withLines(3);
    txn.setHasCustomTaxAmounts(true);
    // With three lines the last valid index is 2, so 3 names no line. The list stays as it is, but
    // the flag and the recalculation are handled as for a real removal.
    txn.removeLineItemAtIndex(3);
    EXPECT_EQ(txn.lineItems().size(), 3u);
    EXPECT_FALSE(txn.hasCustomTaxAmounts());
    EXPECT_EQ(txn.recalculations, 1);

    txn.setHasCustomTaxAmounts(true);
    // Holding on to the third line shows which one went: after index 1 is removed, this same
    // object must have moved up to index 1.
    const auto kept = txn.lineItems()[2];
    txn.removeLineItemAtIndex(1, true);
    EXPECT_EQ(txn.lineItems().size(), 2u);
    EXPECT_EQ(txn.lineItems()[1], kept);
    EXPECT_TRUE(txn.hasCustomTaxAmounts());
    EXPECT_EQ(txn.recalculations, 2);
}

// Unlike a removal at the count, a replacement with a bad index or a null line stops before
// anything changes, recalculation included.
TEST_F(ZKPTransactionTest, ReplacingSetsTheFlagToPreserveAndOutOfRangeDoesNothing) {
    withLines(2);
    txn.updateLineItemAtIndex(2, line("9"));
    txn.updateLineItemAtIndex(0, nullptr);
    EXPECT_EQ(txn.recalculations, 0);
    EXPECT_EQ(*txn.lineItems()[0]->amount(), dec("10"));

    auto replacement = line("5");
    // Here the last argument is written into the flag, not merely used to spare it: the flag was
    // false before this call and is true after it.
    txn.updateLineItemAtIndex(1, replacement, true);
    EXPECT_EQ(txn.lineItems()[1], replacement);
    EXPECT_TRUE(txn.hasCustomTaxAmounts());
    EXPECT_EQ(replacement->amountSets, 0);  // exclusive: the amount is not set again
    // In the inclusive mode the new line's own amount is passed through setAmount once more after
    // it goes in. The value stays 6, but the setter's side effects run, which is why the counter
    // reads 1.
    txn.setRawAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    auto inclusive = line("6");
    txn.updateLineItemAtIndex(1, inclusive);
    EXPECT_FALSE(txn.hasCustomTaxAmounts());
    EXPECT_EQ(inclusive->amountSets, 1);
    EXPECT_EQ(*inclusive->amount(), dec("6"));
    EXPECT_EQ(txn.recalculations, 2);
}

// While a recalculation is marked as running, adding, replacing and removing lines must not alter
// the custom-tax flag, whichever value it has.
TEST_F(ZKPTransactionTest, LineOperationsWhileRecalculatingLeaveTheFlagAlone) {
    withLines(2);
    txn.setRecalculating(true);
    for (bool flag : {true, false}) {
        txn.setHasCustomTaxAmounts(flag);
        txn.addLineItem(line("1"));
        // The opposite of the current flag is passed on purpose: if the replacement still wrote
        // its argument, the check below would see it flip.
        txn.updateLineItemAtIndex(0, line("2"), !flag);
        txn.removeLineItemAtIndex(0);
        txn.removeLineItemAtIndex(99);
        EXPECT_EQ(txn.hasCustomTaxAmounts(), flag);
    }
    // Four operations for each of the two flag values make 8; the removal at index 99, which takes
    // nothing out, is counted as well.
    EXPECT_EQ(txn.recalculations, 8);
}

// The setter hands the new mode on to the lines held at that moment, and mode 2 also drops their
// tax codes. It leaves no lasting rule for lines that arrive later.
TEST_F(ZKPTransactionTest, OutOfScopeClearsTheCodesOfPresentLinesOnly) {
    auto taxed = code({rate("1", 0)});
    withLines(2);
    for (const auto& l : txn.lineItems()) l->setRawSalesTaxCode(taxed);
    txn.setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    EXPECT_EQ(txn.lineItems()[0]->salesTaxCode(), taxed);
    EXPECT_EQ(txn.lineItems()[1]->amountTaxInclusionType(), 1);

    txn.setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxOutOfScope);
    for (const auto& l : txn.lineItems()) {
        EXPECT_EQ(l->salesTaxCode(), nullptr);
        EXPECT_EQ(l->amountTaxInclusionType(), 2);
    }
    // A line added after the change keeps its code and its own mode 0, so the order of setting the
    // mode and adding lines matters.
    auto later = line("3");
    later->setRawSalesTaxCode(taxed);
    txn.addLineItem(later);
    EXPECT_EQ(later->salesTaxCode(), taxed);
    EXPECT_EQ(later->amountTaxInclusionType(), 0);
    EXPECT_EQ(txn.recalculations, 1);  // the setter itself does not recalculate
}

// Writing nothing to "lineItems[n]" acts as a removal. The whole key must match, with a plain
// number from 0 to one less than the count; anything else is answered with false and leaves the
// four lines alone.
TEST_F(ZKPTransactionTest, SettingALineKeyToNothingRemovesOnlyForAValidIndex) {
    const struct {
        const char* key;
        bool withValue;
        bool removes;
    } cases[] = {
        {"lineItems[2]", false, true},         {"lineItems[0]", false, true},
        {"lineItems[2]", true, false},         {"lineItems[4]", false, false},
        {"lineItems[abc]", false, false},      {"lineItems[-1]", false, false},
        {"lineItems[1x]", false, false},       {"lineItems[]", false, false},
        {"lineItems[1].amount", false, false}, {"lines[1]", false, false},
    };
    for (const auto& k : cases) {
        TestTxn subject;
        for (const char* a : {"10", "20", "30", "40"})
            subject.setLineItems([&] {
                auto lines = subject.lineItems();
                lines.push_back(line(a));
                return lines;
            }());
        const auto third = subject.lineItems()[2];
        // The return value says whether the key was acted on. A real value, as in the third case,
        // is not accepted as a replacement line.
        const bool answered = subject.setValueForKey(k.withValue ? base::Value(1) : base::Value(), k.key);
        EXPECT_EQ(answered, k.removes) << k.key;
        EXPECT_EQ(subject.lineItems().size(), k.removes ? 3u : 4u) << k.key;
        // Index 2 is where the remembered line sat, so only this case can check by identity that
        // the right one was removed.
        if (k.removes && std::string_view(k.key) == "lineItems[2]") {
            EXPECT_EQ(std::find(subject.lineItems().begin(), subject.lineItems().end(), third),
                      subject.lineItems().end());
            EXPECT_EQ(subject.recalculations, 1);
        }
    }
    withLines(3);
    // The key-path form ends in the same removal: three lines become two.
    EXPECT_TRUE(txn.setValueForKeyPath(base::Value(), "lineItems[1]"));
    EXPECT_EQ(txn.lineItems().size(), 2u);
}

TEST_F(ZKPTransactionTest, CommentLinesAndRegisterViewing) {
    EXPECT_TRUE(txn.canViewInRegister());
    withLines(3);
    // The list holds base pointers, so the mark has to be set through the concrete type. The
    // middle line is chosen to show that the remaining two keep their order.
    std::static_pointer_cast<TestLine>(txn.lineItems()[1])->comment = true;
    const auto plain = txn.nonCommentLineItems();
    EXPECT_EQ(plain, (ZKPTransaction::LineList{txn.lineItems()[0], txn.lineItems()[2]}));
    EXPECT_TRUE(txn.canViewInRegister());
}

// Both ways of switching the edit state pass it down to the lines, so a transaction and its lines
// do not disagree after either call.
TEST_F(ZKPTransactionTest, EditingReachesEveryLine) {
    withLines(2);
    txn.setEditing(true);
    EXPECT_TRUE(txn.isEditing());
    for (const auto& l : txn.lineItems()) EXPECT_TRUE(l->isEditing());
    txn.setEditForTransactionAndLineItems(false);
    for (const auto& l : txn.lineItems()) EXPECT_FALSE(l->isEditing());
}

// ---- Copies

class ZKPTransactionCopyTest : public ZKPTransactionTest {
protected:
    // Fills what copies treat in different ways: identity and date, plain texts, lines, and
    // references. It appends lines, so calling it twice on one transaction would double them.
    void fillSource() {
        txn.setInternalId("77");
        txn.setSyncToken("4");
        txn.setCreateTime(base::Date(1600000000));
        txn.setLastUpdateTime(base::Date(1600001000));
        txn.setRawTxnDate(noonUTC(2020, 3, 9));
        txn.setCurrency("EUR");
        txn.setMsg("Thanks");
        txn.setNote("Private");
        txn.setRawAmountTaxInclusionType(1);
        withLines(2);
        category = std::make_shared<ZKPClass>();
        category->setInternalId("C1");
        category->setName("Retail");
        txn.setCategory(category);
        department = std::make_shared<ZKPDepartment>();
        department->setInternalId("D1");
        txn.setDepartment(department);
        txn.setExchangeRate(dec("1.25"));
        own = std::make_shared<ZKPTemplate>();
        own->setInternalId("T-own");
        txn.setTemplate(own);
        lastUsed = std::make_shared<ZKPTemplate>();
        lastUsed->setInternalId("T-last");
        // Last-used templates are looked up by the type string, so both kinds need an entry. The
        // same object serves both, which lets one comparison recognise the fallback.
        harness.provider().lastUsedTemplates["Invoice"] = lastUsed;
        harness.provider().lastUsedTemplates["Estimate"] = lastUsed;
    }

    std::shared_ptr<ZKPClass> category;
    std::shared_ptr<ZKPDepartment> department;
    std::shared_ptr<ZKPTemplate> own;
    std::shared_ptr<ZKPTemplate> lastUsed;
};

// A plain copy takes over content but neither identity nor date, so it stands as a separate
// transaction and leaves its source untouched.
TEST_F(ZKPTransactionCopyTest, ACopyIsANewTransactionDatedToday) {
    fillSource();
    auto made = txn.copyTransaction(TestTxn::runtimeClass);
    ASSERT_TRUE(made.has_value());
    auto& copy = **made;
    EXPECT_EQ(copy.className(), "ZKPTransactionTestInvoice");
    // The virtual clock's 2023-11-14 22:13:20 UTC is 14:13 on the 14th in the pinned zone.
    EXPECT_EQ(copy.txnDate(), noonUTC(2023, 11, 14));
    EXPECT_EQ(copy.internalId(), std::nullopt);
    EXPECT_EQ(copy.syncToken(), std::nullopt);
    EXPECT_EQ(copy.currency(), "EUR");
    EXPECT_EQ(copy.msg(), "Thanks");
    EXPECT_EQ(copy.note(), "Private");
    EXPECT_EQ(copy.storedTotalAmount(), dec("0"));  // the getter's answer
    EXPECT_EQ(copy.amountTaxInclusionType(), 1);
    ASSERT_EQ(copy.lineItems().size(), 2u);
    // Lines must be duplicated, not shared: otherwise editing an amount on the copy would change
    // the source as well.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy.lineItems()[i], txn.lineItems()[i]);
        EXPECT_EQ(copy.lineItems()[i]->amount(), txn.lineItems()[i]->amount());
    }
    ASSERT_TRUE(copy.category());
    // The class is duplicated like the lines, with its id kept, whereas the department and the
    // template are the very same objects in source and copy. A change made to either of those
    // shows in both.
    EXPECT_NE(copy.category(), category);
    EXPECT_EQ(copy.category()->internalId(), "C1");
    EXPECT_EQ(copy.department(), department);
    EXPECT_EQ(copy.exchangeRate(), dec("1.25"));
    EXPECT_EQ(copy.getTemplate(), own);
    EXPECT_EQ(txn.recalculations, 0);
}

TEST_F(ZKPTransactionCopyTest, ACopyIsDatedByTheLocalDayJustAfterMidnightInTheEasternmostZone) {
    fillSource();
    // The clock starts at 22:13:20 UTC, and adding 11:51:40 brings it to 10:05:00 the next day.
    // The local day must be taken first and then stored as noon UTC; taking the UTC day would give
    // the 15th.
    harness.useZone("Pacific/Kiritimati");
    // 2023-11-15 10:05 UTC is 00:05 on the 16th in UTC+14.
    base::Clock::advance(11 * 3600 + 51 * 60 + 40);
    auto made = txn.copyTransaction(TestTxn::runtimeClass);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ((*made)->txnDate(), noonUTC(2023, 11, 16));
}

// The source's own template is kept only when the copy has the same class; a copy into another
// class starts from the last-used template of its own type.
TEST_F(ZKPTransactionCopyTest, TemplatesOfCopies) {
    fillSource();
    auto other = txn.copyTransaction(OtherTxn::runtimeClass);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ((*other)->getTemplate(), lastUsed);  // another class: the last-used one of its type

    txn.setTemplate(nullptr);
    EXPECT_EQ((*txn.copyTransaction(TestTxn::runtimeClass))->getTemplate(), lastUsed);
    // A backing record changes the fallback for the same class: a source that has a record but no
    // template yields a copy with none, instead of the last-used one. Copies into another class
    // still get the last-used template.
    auto record = std::make_shared<ZKPNvsTransaction>();
    txn.setDto(record);
    EXPECT_EQ((*txn.copyTransaction(TestTxn::runtimeClass))->getTemplate(), nullptr);
    EXPECT_EQ((*txn.copyTransaction(OtherTxn::runtimeClass))->getTemplate(), lastUsed);
}

// In contrast to a plain copy, the editing copy stands for the same stored transaction, so id,
// sync token, times, date and deletion mark must all come along.
TEST_F(ZKPTransactionCopyTest, ACopyForEditCarriesTheSourcesIdentityAndDate) {
    fillSource();
    txn.setIsDeleted(true);
    auto made = txn.copyTransactionForEdit(TestTxn::runtimeClass);
    ASSERT_TRUE(made.has_value());
    const auto& copy = **made;
    EXPECT_EQ(copy.txnDate(), noonUTC(2020, 3, 9));
    EXPECT_EQ(copy.internalId(), "77");
    EXPECT_EQ(copy.syncToken(), "4");
    EXPECT_EQ(copy.createTime(), base::Date(1600000000));
    EXPECT_EQ(copy.lastUpdateTime(), base::Date(1600001000));
    EXPECT_TRUE(copy.isDeleted());
}

// Both ways of copying ask canCopyTransaction and report the refusal as an error value, not as an
// empty or partial copy.
TEST_F(ZKPTransactionCopyTest, ARefusedCopyFailsWith1032) {
    fillSource();
    txn.copyable = false;
    for (auto made :
         {txn.copyTransaction(TestTxn::runtimeClass), txn.copyTransactionForEdit(TestTxn::runtimeClass)}) {
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error().code(), 1032);
    }
}

// ---- Viewing and the services-platform flag

TEST_F(ZKPTransactionTest, V2LinesDecideWhetherTheTransactionCanBeViewed) {
    auto record = std::make_shared<ZKPNvsTransaction>();
    txn.setDto(record);
    // Each part is optional, because the answer depends on which of type, item, discount and
    // amount a record line carries.
    auto v2Line = [](std::optional<const char*> type, bool withItem, bool withDiscount, bool withAmount) {
        auto made = std::make_shared<ZKPNvsTxnLineItem>();
        if (type) made->setItemType(std::string(*type));
        if (withItem) made->setItemId(std::make_shared<ZKPNvsId>(std::optional<std::string_view>("NG!1")));
        if (withDiscount)
            made->setDiscountId(std::make_shared<ZKPNvsId>(std::optional<std::string_view>("NG!2")));
        if (withAmount) made->setAmount(dec("5"));
        return made;
    };
    // An amount needs an item or a discount to belong to, otherwise the answer is 1141; a line
    // with none of these passes. A "Fixed Asset" line gives 1098. The last case has both problems,
    // the amount without an owner first, and answers 1141.
    const struct {
        ZKPNvsTransaction::LineList lines;
        std::int64_t code;
    } cases[] = {
        {{v2Line("Service", true, false, true), v2Line(std::nullopt, false, true, true)}, 0},
        {{v2Line(std::nullopt, false, false, false)}, 0},
        {{v2Line("Service", true, false, true), v2Line("Fixed Asset", true, false, true)}, 1098},
        {{v2Line(std::nullopt, false, false, true), v2Line("Fixed Asset", true, false, true)}, 1141},
    };
    for (const auto& k : cases) {
        record->setLineItems(k.lines);
        useDataServices("V2");
        const auto answer = txn.canViewTransaction();
        EXPECT_EQ(answer ? 0 : answer.error().code(), k.code);
        // The same record is accepted under V3, so the version has to be read at each call and the
        // answer not remembered.
        useDataServices("V3");
        EXPECT_TRUE(txn.canViewTransaction().has_value());
    }
    // Without a backing record there are no V2 lines to object to, and the transaction can be
    // viewed.
    useDataServices("V2");
    txn.setDto(nullptr);
    EXPECT_TRUE(txn.canViewTransaction().has_value());
}

// Only an answer that really came from the company is kept. A false given under V2, or for want of
// company info, leaves the cache empty so that a later call can ask again.
TEST_F(ZKPTransactionTest, TheServicesPlatformFlagIsReadOnceFromTheCompany) {
    auto info = std::make_shared<ZKPCompanyInfo>();
    info->setIsVexoEnabled(true);
    harness.provider().companyInfo = info;

    useDataServices("V2");
    EXPECT_FALSE(txn.isVexoEnabled());
    EXPECT_EQ(txn.cachedIsVexoEnabled(), std::nullopt);

    useDataServices("V3");
    harness.provider().companyInfo = nullptr;
    EXPECT_FALSE(txn.isVexoEnabled());
    EXPECT_EQ(txn.cachedIsVexoEnabled(), std::nullopt);

    harness.provider().companyInfo = info;
    EXPECT_TRUE(txn.isVexoEnabled());
    EXPECT_EQ(txn.cachedIsVexoEnabled(), true);
    // The company now says false, yet the transaction keeps the true it has cached; code that
    // needs the new value has to use a new transaction.
    info->setIsVexoEnabled(false);
    EXPECT_TRUE(txn.isVexoEnabled());  // kept for the object's life
}

// ---- Tax summaries

TEST_F(ZKPTransactionTest, DisplayableSummariesListEachShownRateOnceInOrderOfFirstUse) {
    auto shown = rate("1", 0), hiddenAll = rate("2", 4), hiddenForms = rate("3", 2), readOnly = rate("4", 1),
         printedOnly = rate("5", 3), onComment = rate("6", 0);
    // Summaries are keyed by the rate's internal id, which is how a usage on a line finds its
    // summary.
    auto& summaries = txn.mutableTaxItemSummaries();
    for (const auto& r : {shown, hiddenAll, hiddenForms, readOnly, printedOnly, onComment})
        summaries[*r->internalId()] = summaryOf(r);
    auto first = line("1"), second = line("2"), third = line("3"), comment = line("0"), untaxed = line("4");
    first->setRawSalesTaxCode(code({shown, hiddenAll}));
    second->setRawSalesTaxCode(code({readOnly, shown, hiddenForms, printedOnly}));
    third->setRawSalesTaxCode(code({shown}));
    comment->setRawSalesTaxCode(code({onComment}));
    comment->comment = true;
    txn.setLineItems({first, comment, second, untaxed, third});

    // The first line gives rate 1, with type 4 left out. The comment line is skipped, so rate 6
    // never appears. The second line adds 4 and 5, leaving out type 2 and the repeated rate 1, and
    // the third adds nothing new.
    EXPECT_EQ(txn.displayableTaxItemSummaries(),
              (ZKPTransaction::SummaryList{summaries["1"], summaries["4"], summaries["5"]}));
    EXPECT_TRUE(txn.displayableTaxItemSummariesWithLineItems({comment, untaxed}).empty());
    // The same through key-value coding.
    EXPECT_EQ(txn.valueForKey("displayableTaxItemSummaries").asArray()->size(), 3u);
    EXPECT_EQ(txn.valueForKey("taxItemSummaries").asDictionary()->size(), 6u);
    EXPECT_EQ(txn.valueForKey("type"), base::Value("Invoice"));
}

// A day is compared first, and only for a different day is the rate in force looked up and
// compared with the percentage in the summary.
TEST_F(ZKPTransactionTest, ADateChangeLooksAtTheRatesOnlyForAnotherDay) {
    auto dated = rate("1", 0, std::nullopt);
    // The newer entry comes first: 10 percent from 1 January 2024, and 8 percent from 1 January
    // 2023 until then.
    dated->setEffectiveRatesList(
        {std::make_shared<ZKPEffectiveTaxRateInfo>(dec("10"), noonUTC(2024, 1, 1), std::nullopt),
         std::make_shared<ZKPEffectiveTaxRateInfo>(dec("8"), noonUTC(2023, 1, 1), std::nullopt)});
    auto taxed = line("100");
    taxed->setRawSalesTaxCode(code({dated}));
    txn.setLineItems({taxed});
    txn.setRawTxnDate(noonUTC(2023, 6, 1));
    // The first two dates are 23:00 and 00:00 UTC on 1 June. The latter is still 31 May in the
    // pinned zone, so the days compared are UTC days. On 2 June the rate is 8 against an applied
    // 9, a change; in February 2024 it is 10 against 8.
    const struct {
        const char* percent;
        base::Date newDate;
        bool changes;
    } cases[] = {
        {"9", base::Date(noonUTC(2023, 6, 1).timeIntervalSince1970() + 11 * 3600),
         false},  // same day: no look
        {"9", base::Date(noonUTC(2023, 6, 1).timeIntervalSince1970() - 12 * 3600), false},
        {"9", noonUTC(2023, 6, 2), true},
        {"8", noonUTC(2023, 7, 1), false},
        {"8", noonUTC(2024, 2, 1), true},
    };
    for (const auto& k : cases) {
        // Overwrites the summary under the same key, so each case starts with its own applied
        // percentage.
        txn.mutableTaxItemSummaries()["1"] = summaryOf(dated, k.percent);
        EXPECT_EQ(txn.txnDateWouldCauseRateChange(k.newDate), k.changes)
            << k.percent << " " << k.newDate.timeIntervalSince1970();
    }
}

// ---- Class operations

TEST_F(ZKPTransactionTest, NextTransactionNumbers) {
    // The last run of digits is raised by one and the text around it kept. Leading zeros hold the
    // width, so 0099 becomes 0100, while 9 and 99 grow by a digit. Text without digits gives
    // nothing. Other decimal digits are read but written back as ASCII, and the longest case
    // exceeds any 64-bit integer.
    const struct {
        std::optional<const char*> previous;
        std::optional<const char*> next;
    } cases[] = {
        {"1001", "1002"},
        {"12-34", "12-35"},
        {"ABC", std::nullopt},
        {"INV-0099", "INV-0100"},
        {"A9", "A10"},
        {"99B", "100B"},
        {"0999", "1000"},
        {"X", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"7-A-0", "7-A-1"},
        {"\u0661\u0669x", "20x"},  // Arabic-Indic 19
        {"99999999999999999999999999999999999999999", "100000000000000000000000000000000000000000"},
    };
    for (const auto& k : cases) {
        const auto previous = k.previous ? std::optional<std::string>(*k.previous) : std::nullopt;
        const auto next = k.next ? std::optional<std::string>(*k.next) : std::nullopt;
        EXPECT_EQ(ZKPTransaction::getNextTxnNumberFromTxnNumber(previous), next)
            << k.previous.value_or("(none)");
    }
}

TEST_F(ZKPTransactionTest, RoundingHandlersAndConfiguredLimits) {
    // Amounts round to two places and rates to seven, with halves going away from zero, so -1.005
    // becomes -1.01. Discounts always round down: -1.001 becomes -1.01, but 1.009 becomes 1.
    const struct {
        const base::DecimalHandler& handler;
        const char* in;
        const char* out;
    } cases[] = {
        {ZKPTransaction::amountRoundingHandler(), "1.005", "1.01"},
        {ZKPTransaction::amountRoundingHandler(), "-1.005", "-1.01"},
        {ZKPTransaction::rateRoundingHandler(), "0.123456749", "0.1234567"},
        {ZKPTransaction::rateRoundingHandler(), "0.12345675", "0.1234568"},
        {ZKPTransaction::discountRoundingHandler(), "-1.001", "-1.01"},
        {ZKPTransaction::discountRoundingHandler(), "1.009", "1"},
    };
    for (const auto& k : cases) EXPECT_EQ(dec(k.in).rounding(k.handler), dec(k.out)) << k.in;
    // The address is compared: repeated calls must return one lasting handler, since callers hold
    // it by reference.
    EXPECT_EQ(&ZKPTransaction::amountRoundingHandler(), &ZKPTransaction::amountRoundingHandler());
    // Dividing by zero with this handler yields not-a-number and does not throw, so a caller has
    // to check the result itself.
    EXPECT_TRUE(std::isnan(dec("1").dividing(dec("0"), &ZKPTransaction::amountRoundingHandler()).toDouble()));
    EXPECT_EQ(ZKPTransaction::maximumAmount(), dec("99999999999.99"));
    EXPECT_EQ(ZKPTransaction::maximumTransactionNumberLength().integerValue(), 21);
}

// ---- Texts

TEST_F(ZKPTransactionTest, TextsOfTheHeader) {
    EXPECT_EQ(txn.totalAmount(), dec("0"));
    // The plain two-digit formatter writes no integer digit before the separator.
    EXPECT_EQ(txn.totalAmount_format(), ".00");
    // Formatting rounds the half cent up and adds the group separator: 1234.565 is shown as
    // 1,234.57.
    txn.setTotalAmount(dec("1234.565"));
    EXPECT_EQ(txn.totalAmount_format(), "1,234.57");
    const struct {
        std::optional<const char*> text;
        bool has;
    } cases[] = {{std::nullopt, false}, {"", false}, {" \n\t", false}, {"\n x", true}};
    // Text made up of blanks, tabs and line breaks counts as absent; a single visible character is
    // enough to count as present.
    for (const auto& k : cases) {
        txn.setMsg(k.text ? std::optional<std::string>(*k.text) : std::nullopt);
        txn.setNote(txn.msg());
        EXPECT_EQ(txn.hasMsg(), k.has);
        EXPECT_EQ(txn.hasNote(), k.has);
    }
    EXPECT_EQ(txn.searchableCustomerName(), "");
    EXPECT_EQ(ZKPTransaction::amountTaxInclusionTypeText(2), "OutOfScope");
    // A number outside the known modes gets a fixed word, so descriptions can still be printed for
    // unexpected values.
    EXPECT_EQ(ZKPTransaction::amountTaxInclusionTypeText(7), "UNKNOWN");
    EXPECT_TRUE(txn.description().starts_with("#ZKPTransaction: [txnDate="));
    txn.setRawAmountTaxInclusionType(1);
    EXPECT_NE(txn.debugDescription().find("amountTaxInclusionType=Inclusive"), std::string::npos);
}

// ---- V3 body

TEST_F(ZKPTransactionTest, TheBaseBody) {
    txn.setRawTxnDate(noonUTC(2024, 2, 29));
    txn.setTotalAmount(dec("12.50"));
    txn.setMsg("Hello");
    txn.setNote("Note");
    auto category = std::make_shared<ZKPClass>();
    category->setInternalId("C9");
    txn.setCategory(category);
    auto department = std::make_shared<ZKPDepartment>();
    department->setInternalId("D9");
    txn.setDepartment(department);
    txn.setExchangeRate(dec("1.1"));
    txn.setCurrency("CAD");
    txn.number = "1001";
    // The written date must follow the stored UTC day in whichever zone is set. Noon UTC on 29
    // February is already 1 March at UTC+14, so formatting in local time could shift the day.
    for (auto zone : TransactionModelHarness::dayModelZones()) {
        harness.useZone(zone);
        const auto body = txn.toV3Dictionary();
        const auto keys = body.keys();
        // Keys are compared as a list, so their order in the body is fixed here along with their
        // presence.
        EXPECT_EQ(keys, (std::vector<std::string>{"sparse", "TxnDate", "TotalAmt", "CustomerMemo",
                                                  "PrivateNote", "ClassRef", "DepartmentRef", "ExchangeRate",
                                                  "DocNumber", "CurrencyRef"}))
            << zone;
        EXPECT_EQ(body.get("TxnDate"), base::Value("2024-02-29")) << zone;
        EXPECT_EQ(body.get("TotalAmt"), base::Value(dec("12.50")));
        EXPECT_EQ(jsonValueForKeyPath(body, "CustomerMemo.value"), base::Value("Hello"));
        EXPECT_EQ(jsonValueForKeyPath(body, "ClassRef.value"), base::Value("C9"));
        EXPECT_EQ(jsonValueForKeyPath(body, "DepartmentRef.value"), base::Value("D9"));
        EXPECT_EQ(jsonValueForKeyPath(body, "CurrencyRef.value"), base::Value("CAD"));
        EXPECT_EQ(body.get("DocNumber"), base::Value("1001"));
    }
}

// An empty number is treated like a missing one. Automatic numbering is requested only when there
// is neither a number nor an id, so saving an existing transaction without a number does not ask
// for a new one.
TEST_F(ZKPTransactionTest, NumbersClassesAndCurrencyInTheBody) {
    const struct {
        std::optional<const char*> id;
        std::optional<const char*> number;
        bool docNumber;
        bool autoNumber;
    } cases[] = {
        {std::nullopt, "1001", true, false},
        {std::nullopt, std::nullopt, false, true},
        {std::nullopt, "", false, true},
        {"5", std::nullopt, false, false},
        {"5", "", false, false},
        {"5", "7", true, false},
    };
    for (const auto& k : cases) {
        TestTxn subject;
        if (k.id) subject.setInternalId(std::string(*k.id));
        if (k.number) subject.number = *k.number;
        // A class that has no id cannot be referred to, and ClassRef has to be left out entirely.
        subject.setCategory(std::make_shared<ZKPClass>());  // no id
        const auto body = subject.toV3Dictionary();
        EXPECT_EQ(body.contains("DocNumber"), k.docNumber) << k.id.value_or("-") << k.number.value_or("-");
        EXPECT_EQ(body.contains("AutoDocNumber"), k.autoNumber)
            << k.id.value_or("-") << k.number.value_or("-");
        if (k.autoNumber) {
            EXPECT_EQ(body.get("AutoDocNumber"), base::Value(true));
        }
        EXPECT_FALSE(body.contains("ClassRef"));
        // Missing values are not treated alike: the total is written as 0 and the currency as an
        // empty dictionary, while the date key is absent.
        EXPECT_EQ(body.get("TotalAmt"), base::Value(dec("0")));
        EXPECT_EQ(body.get("CurrencyRef"), base::Value(base::Dictionary()));
        EXPECT_FALSE(body.contains("TxnDate"));
    }
}

// ---- Validation

TEST_F(ZKPTransactionTest, BaseValidationRulesInOrder) {
    auto unnamedClass = std::make_shared<ZKPClass>();
    // The expected code is taken from the class's own validation, because the transaction passes
    // that error on unchanged.
    const auto classCode = unnamedClass->validateClass().error().code();
    // Cases that break two rules fix the order of checks: the maximum total comes before the note
    // length, the note before the message, and a missing or negative total before the class. The
    // lengths 21, 4000 and 1000 still pass; one more fails. A missing total is refused even though
    // the getter answers 0.
    const struct {
        std::size_t numberLength;
        const char* total;  // "" for none
        std::size_t noteLength;
        std::size_t msgLength;
        bool badClass;
        std::int64_t code;
    } cases[] = {
        {21, "99999999999.99", 4000, 1000, false, 0},
        {22, "99999999999.99", 4000, 1000, false, 1160},
        {21, "100000000000", 4001, 1000, false, 1006},
        {0, "5", 4001, 1001, false, 1011},
        {0, "5", 4000, 1001, false, 1085},
        {0, "-0.01", 0, 0, false, 1010},
        {0, "", 0, 0, false, 1010},
        {0, "0", 0, 0, true, classCode},
        {0, "", 0, 0, true, 1010},
    };
    for (const auto& k : cases) {
        TestTxn subject;
        if (k.numberLength) subject.number = std::string(k.numberLength, '7');
        if (*k.total) subject.setTotalAmount(dec(k.total));
        // Counted in UTF-16 units: "é" is one.
        subject.setNote(std::string(k.noteLength ? k.noteLength - 1 : 0, 'n') +
                        (k.noteLength ? "\u00E9" : ""));
        subject.setMsg(std::string(k.msgLength, 'm'));
        if (k.badClass) subject.setCategory(unnamedClass);
        const auto answer = subject.validate();
        EXPECT_EQ(answer ? 0 : answer.error().code(), k.code) << k.numberLength << " " << k.total;
    }
}

// The two missing settings act in opposite ways: without a maximum amount no total is too large,
// but without a length limit even a number of one character is too long.
TEST_F(ZKPTransactionTest, AMissingNumberLengthSettingFailsEveryNumber) {
    auto keys = TransactionModelHarness::usKeys();
    keys.remove("maximumTransactionNumberLength");
    keys.remove("maximumAmount");
    accountingtest::TestPlatformConfiguration noLimits(keys);
    EXPECT_EQ(ZKPTransaction::maximumAmount(), std::nullopt);
    TestTxn subject;
    subject.setTotalAmount(dec("1e20"));
    EXPECT_TRUE(subject.validate().has_value());  // no maximum: every total passes
    subject.number = "1";
    EXPECT_EQ(subject.validate().error().code(), 1160);
}

// ---- Demo mode

TEST_F(ZKPTransactionTest, DemoFillIns) {
    withLines(2);
    // Stands in for what a server would assign: ids for the transaction and its lines. Lines must
    // also point back to the transaction's new id.
    txn.fudgeServerData();
    ASSERT_TRUE(txn.internalId());
    for (const auto& l : txn.lineItems()) {
        ASSERT_TRUE(l->internalId());
        EXPECT_EQ(l->internalId()->size(), 32u);
        EXPECT_NE(l->internalId(), txn.internalId());
        EXPECT_EQ(l->txnId(), txn.internalId());
    }
    EXPECT_NE(txn.lineItems()[0]->internalId(), txn.lineItems()[1]->internalId());

    base::Dictionary body = txn.toV3Dictionary();
    // Put in beforehand to show that the token is overwritten with "0" and not merely filled in
    // when absent.
    body.set("SyncToken", base::Value("3"));
    txn.fudgeServerJSONData(body);
    EXPECT_EQ(body.get("TxnDate"), base::Value(rfc3339DateString(*txn.createTime())));
    // The missing number is derived from the clock: 1700000000 divided by 9999 leaves 17, so the
    // body says "17". The missing date came from the creation time in the same way.
    EXPECT_EQ(body.get("DocNumber"), base::Value(std::to_string(1700000000 % 9999)));
    EXPECT_EQ(body.get("SyncToken"), base::Value("0"));
    EXPECT_TRUE(jsonValueForKeyPath(body, "MetaData.CreateTime").has_value());

    // With a date and a number of its own the transaction keeps both; the fill-ins apply only to
    // gaps.
    txn.setRawTxnDate(noonUTC(2024, 1, 2));
    txn.number = "88";
    body = txn.toV3Dictionary();
    txn.fudgeServerJSONData(body);
    EXPECT_EQ(body.get("TxnDate"), base::Value("2024-01-02"));
    EXPECT_EQ(body.get("DocNumber"), base::Value("88"));
}

// ---- Archiving and the XML declaration

TEST_F(ZKPTransactionTest, AnArchivedTransactionIsReadBackThroughTheSetters) {
    auto r = rate("1", 0);
    auto subject = std::make_shared<TestTxn>();
    subject->setLineItems({line("10"), line("20")});
    for (const auto& l : subject->lineItems()) l->setRawSalesTaxCode(code({r}));
    subject->setInternalId("9");
    subject->setRawTxnDate(noonUTC(2024, 2, 29));
    subject->setCurrency("USD");
    subject->setMsg("m");
    subject->setNote("n");
    subject->setTotalAmount(dec("30.10"));
    auto category = std::make_shared<ZKPClass>();
    category->setInternalId("C1");
    subject->setCategory(category);
    subject->setExchangeRate(dec("1.5"));
    // The raw setter leaves the source lines with their codes in the archive. Reading back uses
    // the full setter, which clears them and passes mode 2 down. Since that setter reaches present
    // lines only, the lines have to be restored before the mode.
    subject->setRawAmountTaxInclusionType(2);  // the lines keep their codes until read back
    subject->mutableTaxItemSummaries()["1"] = summaryOf(r);
    subject->setHasCustomTaxAmounts(true);
    const auto data =
        base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(subject)));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<TestTxn>(*data);
    // Two things can be missing, the result and the object inside it, so both are checked before
    // the reference is taken.
    ASSERT_TRUE(archived.has_value() && *archived);
    const auto& read = **archived;
    EXPECT_EQ(read.internalId(), "9");
    EXPECT_EQ(read.txnDate(), noonUTC(2024, 2, 29));
    EXPECT_EQ(read.currency(), "USD");
    EXPECT_EQ(read.msg(), "m");
    EXPECT_EQ(read.note(), "n");
    EXPECT_EQ(read.storedTotalAmount(), dec("30.10"));
    EXPECT_EQ(read.category()->internalId(), "C1");
    EXPECT_EQ(read.exchangeRate(), dec("1.5"));
    EXPECT_EQ(read.amountTaxInclusionType(), 2);
    ASSERT_EQ(read.lineItems().size(), 2u);
    for (const auto& l : read.lineItems()) {
        EXPECT_EQ(l->salesTaxCode(), nullptr);
        EXPECT_EQ(l->amountTaxInclusionType(), 2);
    }
    ASSERT_EQ(read.taxItemSummaries().count("1"), 1u);
    EXPECT_EQ(read.taxItemSummaries().at("1")->taxItem()->internalId(), "1");
    // The flag must survive reading as well, although operations on lines normally clear it.
    EXPECT_TRUE(read.hasCustomTaxAmounts());
}

TEST_F(ZKPTransactionTest, TheXMLDeclaration) {
    auto subject = std::make_shared<TestTxn>();
    subject->setLineItems({line("10"), line("20")});
    subject->setRawTxnDate(noonUTC(2024, 2, 29));
    subject->setCurrency("USD");
    subject->setTotalAmount(dec("30"));
    subject->setNote("private");
    subject->setMsg("hello");
    auto form = std::make_shared<ZKPTemplate>();
    form->setInternalId("T1");
    subject->setTemplate(form);
    const std::string xml = getXMLString(subject);
    // Looks for fragments only, leaving the order of attributes and elements open. Currency, total
    // and date are attributes, note and message are elements, and the date is checked for presence
    // without its value.
    for (const char* expected :
         {"currency=\"USD\"", "totalAmount=\"30\"", "txnDate=\"", "<template", "<note>private</note>",
          "<msg>hello</msg>", "<lines>", "amount=\"10\"", "amount=\"20\""})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << " in " << xml;
}

}  // namespace

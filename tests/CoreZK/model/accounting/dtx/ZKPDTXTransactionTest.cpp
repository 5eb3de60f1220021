/*
 * Exercises ZKPDTXTransaction, a record with a signed open balance that is accepted as an add, a
 * match or a transfer. The fixture stores accounts first and then preferences that name two of
 * them as default categories, and a fake provider answers the look-up of a vendor. Small helpers
 * build references, line items and service responses from short texts. The tests change records
 * through their public methods and read back what follows from the change: derived amounts, line
 * and match lists, the accept action and the validation code.
 */
#include "model/accounting/dtx/ZKPDTXTransaction.h"

#include <gtest/gtest.h>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "data_transfer/ZKWV4Error.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXTransactionExposer.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"

namespace {

using accessortest::json;
using Txn = ZKPDTXTransaction;
using Line = ZKPDTXTransactionLineItem;
using Ref = ZKPDTXLinkedTransactionRef;

// Amounts are given as text, so a value such as 99.99 does not pass through a binary
// floating-point number on its way into the comparison.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The transaction type is fixed at 1, so references made here differ by id, sequence and open
// balance alone. Two calls with the same id give separate objects, which lets the tests show that
// references are found by value and not by pointer.
std::shared_ptr<Ref> ref(const char* id, const char* openBalance, std::uint64_t sequence = 0) {
    auto made = std::make_shared<Ref>();
    made->setEntityId(std::string(id));
    made->setTransactionType(1);
    made->setSequenceNumber(sequence);
    made->setOpenBalance(dec(openBalance));
    return made;
}

// setCategory runs for the default null too, so line("40") has no category at all. The validation
// tests use this to reach the missing category code, 1185.
std::shared_ptr<Line> line(const char* amount, std::shared_ptr<ZKPAccount> category = nullptr) {
    auto made = Line::emptyLineItem();
    made->setAmount(dec(amount));
    made->setCategory(std::move(category));
    return made;
}

// Folds a result into one number: 0 for valid, the error's code when there is one, and -1 for a
// failure that carries no error object. The -1 keeps such a failure apart from success.
std::int64_t codeOf(const Txn::ValidationResult& result) {
    if (result) return 0;
    return result.error() ? result.error()->code() : -1;
}

// A text that is not a JSON dictionary fails the expectation but still gives a response, built
// from an empty dictionary, so the empty value is not dereferenced. EXPECT is needed here because
// ASSERT can be used only in functions that return void.
std::shared_ptr<ZKPDTXTransactionActionResponse> response(std::string_view text) {
    const auto value = base::JSON::read(text);
    EXPECT_TRUE(value && value->asDictionary()) << text;
    return ZKPDTXTransactionActionResponse::entityFromResponse(value && value->asDictionary() ? *value->asDictionary()
                                                                                              : base::Dictionary());
}

// The members with initialisers are built before SetUp runs, so SetUp can already fill the vendor
// and the customer. The accounts have no initialiser because they are read from what SetUp stores.
class DTXTransactionTest : public accessortest::AccessorTest {
protected:
    // A failed ASSERT ends SetUp, and GoogleTest then skips the test body, so no test runs against
    // half the accounts.
    void SetUp() override {
        AccessorTest::SetUp();
        auto accounts = ZKPAccountDA::accessor();
        ASSERT_TRUE(accounts);
        // The id a1 is the account that record() puts on its records, x1 and x2 serve as
        // categories, and ar brings in the payee rule for receivables. The accounts in and ex are
        // reached through the preferences stored next.
        for (const char* text : {R"({"Id":"a1","Name":"Checking","Active":true,"AccountType":"Bank"})",
                                 R"({"Id":"x1","Name":"Meals","Active":true,"AccountType":"Expense"})",
                                 R"({"Id":"x2","Name":"Travel","Active":true,"AccountType":"Expense"})",
                                 R"({"Id":"ar","Name":"Receivables","Active":true,"AccountType":"Accounts Receivable"})",
                                 R"({"Id":"in","Name":"Uncategorized Income","Active":true,"AccountType":"Income"})",
                                 R"({"Id":"ex","Name":"Uncategorized Expense","Active":true,"AccountType":"Expense"})"})
            ASSERT_TRUE(accounts->updateOneEntity(json(text)));
        // The two name-value pairs hold account ids and must agree with the accounts above. They
        // decide the category of a line added without one: for +100 it comes out as "Uncategorized
        // Income", for -100 as "Uncategorized Expense".
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPPreferencesDA>()->updateOneEntity(json(
            R"({"Id":"1","SyncToken":"4","MetaData":{"CreateTime":"2024-03-01T10:00:00-08:00",
                "LastUpdatedTime":"2024-03-02T10:00:00-08:00"},"CurrencyPrefs":{"HomeCurrency":{"value":"USD"}},
                "OtherPrefs":{"NameValue":[{"Name":"UncategorizedIncomeAccountId","Value":"in"},
                                           {"Name":"UncategorizedExpenseAccountId","Value":"ex"}]}})")));
        // Kept as members because the tests compare categories with EXPECT_EQ on shared pointers,
        // which checks for the same object and not for the same name.
        meals = account("x1");
        travel = account("x2");
        receivable = account("ar");
        vendor->setInternalId(std::string("55"));
        vendor->setName(std::string("Paper Co"));
        customer->setInternalId(std::string("66"));
        customer->setName(std::string("Ada"));
        // The key is the entity type followed by the id. Only the vendor is registered, since the
        // customer is handed to the records directly and is not looked up through the provider.
        provider->contacts[{"Vendor", "55"}] = vendor;
    }
    // Answers null when nothing is found under the id and also when the found object is not a
    // ZKPAccount.
    static std::shared_ptr<ZKPAccount> account(const char* id) {
        auto found = ZKPAccountDA::accessor()->getDetailById(std::string(id));
        return found ? std::dynamic_pointer_cast<ZKPAccount>(*found) : nullptr;
    }
    // A record with both ids and the open balance.
    static std::shared_ptr<Txn> record(const char* openBalance, const char* id = "t1") {
        auto made = std::make_shared<Txn>();
        made->setEntityId(std::string(id));
        made->setZkwAccountId(std::string("a1"));
        // Setting the open balance also fills the single add line with the absolute value, so a
        // new record starts out balanced. The sign chooses the direction: below zero is money out,
        // zero or more is money in.
        made->setOpenBalance(dec(openBalance));
        return made;
    }

    accountingtest::FakeFinancialDataProvider::Installed provider = accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPVendor> vendor = std::make_shared<ZKPVendor>();
    std::shared_ptr<ZKPCustomer> customer = std::make_shared<ZKPCustomer>();
    std::shared_ptr<ZKPAccount> meals, travel, receivable;
};

}  // namespace

// A fresh record is not empty: it already holds one add line and one remainder line, both of zero.
// Other tests count on this when they use index 0 without adding a line first.
TEST_F(DTXTransactionTest, ANewRecord) {
    Txn made;
    for (const auto& value : {made.amount(), made.absAmount(), made.openBalance(), made.absOpenBalance(),
                              made.splitAmount(), made.matchedAmount(), made.remainderAmount()})
        EXPECT_EQ(value, base::Decimal());
    ASSERT_EQ(made.addZkwTxnLineItems().size(), 1u);
    ASSERT_EQ(made.remainderZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(made.addZkwTxnLineItems()[0]->amount(), base::Decimal());
    EXPECT_EQ(made.remainderZkwTxnLineItems()[0]->amount(), base::Decimal());
    EXPECT_EQ(made.acceptAction(), Txn::Add);
    // No best match is -1 and not 0, because 0 is a sequence that a real reference can have; ref()
    // uses it by default.
    EXPECT_EQ(made.bestSuggestedTransactionMatchSequence(), -1);
    // The suggestions and the removed matches start out unset, which differs from the set but
    // empty lists that later tests check with empty().
    EXPECT_FALSE(made.suggestedTransactionMatches());
    EXPECT_FALSE(made.removedMatches());
    EXPECT_EQ(made.txnDescription(), "");
    EXPECT_TRUE(made.isMoneyIn());  // a zero open balance is money in
    EXPECT_FALSE(made.isGroup());
    EXPECT_EQ(made.numTransactionsInGroup(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the description stays free to change.
    EXPECT_EQ(made.description().rfind("#ZKPDTXTransaction: [entityId=", 0), 0u) << made.description();
}

// One setter feeds several values. For -25.10 the absolute balance, the single line and the split
// total all become 25.10, and the unsplit amount is 25.10 - 25.10 = 0.
TEST_F(DTXTransactionTest, TheOpenBalanceSetsItsAbsoluteValueAndTheSingleLine) {
    auto t = record("-25.10");
    EXPECT_EQ(t->absOpenBalance(), dec("25.10"));
    EXPECT_FALSE(t->isMoneyIn());
    EXPECT_EQ(t->addZkwTxnLineItems()[0]->amount(), dec("25.10"));
    EXPECT_EQ(t->splitAmount(), dec("25.10"));
    EXPECT_TRUE(t->unsplitAmount().isZero());
    // setAmount does not carry over to absAmount, which stays at zero, whereas absOpenBalance
    // follows setOpenBalance.
    t->setAmount(dec("-3"));
    EXPECT_EQ(t->absAmount(), base::Decimal());  // a plain setter
}

TEST_F(DTXTransactionTest, ASecondAddLineSplitsAMoneyInRecord) {
    auto t = record("100");
    // setPlainPayee puts the payee on the record itself. setPayee would place it on the line of a
    // money-in record at once, and the move made by the split could not be seen.
    t->setPlainPayee(customer);
    const auto first = t->addZkwTxnLineItems()[0];
    first->setCategory(meals);
    auto added = line("30");
    t->addZkwTxnLineItem(added);
    ASSERT_EQ(t->addZkwTxnLineItems().size(), 2u);
    EXPECT_EQ(t->addZkwTxnLineItems()[0], first);
    EXPECT_EQ(t->addZkwTxnLineItems()[1], added);
    // The first line held the full 100 until the split. Going from one line to two resets it to
    // zero, so the split total below is 0 + 30 and not 130.
    EXPECT_EQ(first->amount(), base::Decimal());
    EXPECT_EQ(first->payee(), customer);  // the record's payee goes to the line
    ASSERT_TRUE(added->category());
    EXPECT_EQ(added->category()->name(), "Uncategorized Income");
    EXPECT_EQ(t->splitAmount(), dec("30"));
    EXPECT_TRUE(t->hasSplitItems());

    // Money out: the expense account; a third line goes at the index.
    auto out = record("-100");
    // This call makes the record a split one, so the next call shows a line being added to two
    // existing lines, at a chosen index instead of at the end.
    out->addZkwTxnLineItem(line("1"));
    auto third = line("2");
    out->addZkwTxnLineItem(third, 0);
    EXPECT_EQ(out->addZkwTxnLineItems()[0], third);
    EXPECT_EQ(third->category()->name(), "Uncategorized Expense");
    // The snapshot holds the line pointers, so the comparison afterwards shows that neither the
    // index past the end nor the null line added, replaced or moved anything.
    const auto before = out->addZkwTxnLineItems();
    out->addZkwTxnLineItem(line("3"), 9);  // past the end
    out->addZkwTxnLineItem(nullptr);
    EXPECT_EQ(out->addZkwTxnLineItems(), before);
}

TEST_F(DTXTransactionTest, RemovingAddLines) {
    auto t = record("-80");
    // The suggestion has to be there before the removal. Removing the only line leaves one line of
    // the whole 80 rather than none, and that line takes the suggested category.
    t->setSuggestedCategory(travel);
    t->removeZkwTxnLineItemAtIndex(0);
    ASSERT_EQ(t->addZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(t->addZkwTxnLineItems()[0]->amount(), dec("80"));
    EXPECT_EQ(t->addZkwTxnLineItems()[0]->category(), travel);

    // Of two lines: the other takes the whole amount; its category stays when it has an id.
    auto split = record("50");
    // The array replaces the starting line, giving 20 + 30 = 50. Once the line of 30 is gone, the
    // line of 20 is raised to 50 so that the record stays balanced, and it keeps meals although
    // travel is suggested.
    split->addZkwTxnLineItemsFromArray({line("20", meals), line("30")});
    split->setSuggestedCategory(travel);
    split->removeZkwTxnLineItemAtIndex(1);
    ASSERT_EQ(split->addZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(split->addZkwTxnLineItems()[0]->amount(), dec("50"));
    EXPECT_EQ(split->addZkwTxnLineItems()[0]->category(), meals);
    const auto kept = split->addZkwTxnLineItems();
    split->removeZkwTxnLineItemAtIndex(5);
    EXPECT_EQ(split->addZkwTxnLineItems(), kept);
    // The getter answers null on both sides of the range. With one line left, index 1 equals the
    // size and is already outside.
    EXPECT_EQ(split->zkwTxnLineItemAtIndex(-1), nullptr);
    EXPECT_EQ(split->zkwTxnLineItemAtIndex(1), nullptr);
}

TEST_F(DTXTransactionTest, RemovingOneOfTwoRemainderLinesGivesTheOtherTheUnmatchedAmount) {
    auto t = record("100");
    t->setSuggestedCategory(travel);
    // A match of 60 against 100 leaves 40 unmatched, the amount that the removals below give to
    // the remaining remainder line.
    t->addMatchedTransactionRef(ref("m1", "60"));
    t->addRemainderZkwTxnLineItem(line("15", meals));
    ASSERT_EQ(t->remainderZkwTxnLineItems().size(), 2u);
    // As with add lines, the second remainder line resets the first to zero.
    EXPECT_EQ(t->remainderZkwTxnLineItems()[0]->amount(), base::Decimal());
    t->removeRemainderZkwTxnLineItemAtIndex(0);
    ASSERT_EQ(t->remainderZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(t->remainderZkwTxnLineItems()[0]->amount(), dec("40"));
    // The remaining line came in as 15 with meals, yet it ends as 40 with the suggested travel.
    // Remainder lines differ here from add lines, where a category with an id stays.
    EXPECT_EQ(t->remainderZkwTxnLineItems()[0]->category(), travel);
    EXPECT_EQ(t->remainderAmount(), dec("40"));
    t->removeRemainderZkwTxnLineItemAtIndex(0);
    ASSERT_EQ(t->remainderZkwTxnLineItems().size(), 1u);
    EXPECT_EQ(t->remainderZkwTxnLineItems()[0]->amount(), dec("40"));
}

// The rows fix the order of the checks. The first row fails on the balance and on both ids but
// reports the balance, and the second lacks both ids but reports the bank id, so an earlier
// failure hides the later ones.
TEST_F(DTXTransactionTest, AddValidationInThePartsOrder) {
    const struct {
        const char* name;
        const char* lineAmount;
        bool bankId;
        bool accountId;
        std::int64_t code;
    } cases[] = {
        {"unbalanced first", "99.99", false, false, 9556},
        {"no bank id", "100.00", false, false, 9557},
        {"no account id", "100.00", true, false, 9551},
        {"valid", "100.00", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_shared<Txn>();
        t->setOpenBalance(dec("-100.00"));
        // The line goes in after the open balance because setOpenBalance writes the single line's
        // amount. In the other order the 99.99 would become 100.00 and the first row would pass
        // the balance check.
        t->updateZkwTxnLineItemAtIndex(0, line(c.lineAmount, meals));
        if (c.bankId) t->setEntityId(std::string("t1"));
        if (c.accountId) t->setZkwAccountId(std::string("a1"));
        EXPECT_EQ(codeOf(t->validate()), c.code);
        // validateAndSetError answers the same outcome and also leaves the error on the record;
        // after a valid run the record has none.
        EXPECT_EQ(t->validateAndSetError(), c.code == 0);
        EXPECT_EQ(t->error() ? t->error()->code() : 0, c.code);
    }
}

TEST_F(DTXTransactionTest, LineChecksByDirection) {
    // Builds a new line on each call, so the two records do not share a line object. A receivable
    // category with a vendor as payee is the combination that the payee rule refuses.
    auto vendorLine = [&] {
        auto made = line("10", receivable);
        made->setPayee(vendor);
        return made;
    };
    // Money in: the line's receivable rule; money out: only the category, then the record's payee.
    auto in = record("10");
    in->addZkwTxnLineItemsFromArray({vendorLine()});
    EXPECT_EQ(codeOf(in->validate()), 10000);
    auto out = record("-10");
    out->addZkwTxnLineItemsFromArray({vendorLine()});
    EXPECT_EQ(codeOf(out->validate()), 10000);  // no customer payee on the record
    // The line still has the vendor as payee, but the record now passes, because for money out the
    // receivable rule looks at the record's payee and not at the line's.
    out->setPlainPayee(customer);
    EXPECT_EQ(codeOf(out->validate()), 0);
    auto hollow = record("-10");
    // The account object is there but has no id, and that counts as no category.
    hollow->addZkwTxnLineItemsFromArray({line("10", std::make_shared<ZKPAccount>())});
    EXPECT_EQ(codeOf(hollow->validate()), 1185);
    // An empty list has no line that could fail, so it is valid.
    EXPECT_TRUE(out->validateLineItems({}));
}

TEST_F(DTXTransactionTest, MatchValidationAndMatchedAmounts) {
    // Matched balances equal to the open balance: the remainder lines (uncategorized) are not looked at.
    auto t = record("40.00");
    t->setAcceptAction(Txn::Match);
    t->addMatchedTransactionRef(ref("m1", "40.00"));
    EXPECT_EQ(t->matchedAmount(), dec("40.00"));
    EXPECT_EQ(codeOf(t->validate()), 0);

    auto out = record("-40.00");
    out->setAcceptAction(Txn::Match);
    // The reference holds a positive 40.00, but the matched amount takes the direction of the
    // record and reads -40.00.
    out->addMatchedTransactionRef(ref("m1", "40.00"));
    EXPECT_EQ(out->matchedAmount(), dec("-40.00"));
    EXPECT_EQ(codeOf(out->validate()), 9558);

    auto partial = record("100");
    partial->setAcceptAction(Txn::Match);
    // 60 of 100 is matched. Without a remainder line for the missing 40 the balance check fails;
    // once a line of 40 closes the gap, the check of that line's category is reached.
    partial->addMatchedTransactionRef(ref("m1", "60"));
    EXPECT_EQ(codeOf(partial->validate()), 9558);
    partial->updateRemainderZkwTxnLineItemAtIndex(0, line("40"));
    EXPECT_EQ(codeOf(partial->validate()), 1185);  // now the remainder lines count
    partial->updateRemainderZkwTxnLineItemAtIndex(0, line("40", meals));
    EXPECT_EQ(codeOf(partial->validate()), 0);
    EXPECT_TRUE(partial->isMatchingWithRemainder());

    // A transfer needs a transfer account. Its add line has no category, and the valid result
    // below shows that the add lines are not checked for this action.
    auto transfer = record("10");
    transfer->setAcceptAction(Txn::Transfer);
    EXPECT_EQ(codeOf(transfer->validate()), 9901);
    transfer->setTransferAccount(account("a1"));
    EXPECT_EQ(codeOf(transfer->validate()), 0);

    zktest::LogCapture log;
    // 7 is no known accept action. The result is then false with no error object, so a caller has
    // to test the result and cannot rely on error() to notice the failure.
    transfer->setAcceptAction(7);
    EXPECT_EQ(codeOf(transfer->validate()), -1);  // fails without an error
    EXPECT_FALSE(transfer->validateAndSetError());
    EXPECT_FALSE(transfer->error());
    EXPECT_NE(log.text().find("Unknown acceptType 7"), std::string::npos) << log.text();
}

TEST_F(DTXTransactionTest, TakingAwayTheOnlySuggestionOfAMatchMakesItAnAdd) {
    auto t = record("40");
    t->setSuggestedTransactionMatches(Txn::Refs{ref("m1", "40", 2)});
    // Assigning the best suggestion also puts it among the matched transactions, as the size of 1
    // below shows without any call that adds a match.
    t->assignBestSuggestedTransactionMatch(ref("m1", "40", 2));
    t->setAcceptAction(Txn::Match);
    ASSERT_EQ(t->matchedTransactions().size(), 1u);
    ASSERT_TRUE(t->bestSuggestedTransactionMatch());

    // The argument is a new object equal to the stored one. With no other suggestion to move to,
    // the match list is emptied, the best match is reset and the action falls back to add; the
    // reference is kept among the removed matches so that it can return.
    t->markSuggestedTransactionMatchesUnavailable({ref("m1", "40", 2)}, false);
    EXPECT_EQ(t->acceptAction(), Txn::Add);
    EXPECT_TRUE(t->suggestedTransactionMatches()->empty());
    EXPECT_TRUE(t->matchedTransactions().empty());
    EXPECT_EQ(t->bestSuggestedTransactionMatchSequence(), -1);
    ASSERT_TRUE(t->removedMatches());
    EXPECT_EQ(t->removedMatches()->size(), 1u);
    EXPECT_TRUE(t->matchedAmount().isZero());

    // The accept failed: the match comes back as a suggestion.
    t->markFailedSuggestedTransactionMatchesAvailable({ref("m1", "40", 2)}, false);
    // The reference moves between the lists: removed matches go from 1 to 0 and suggestions from 0
    // to 1. The emptied list stays set and does not become null.
    EXPECT_TRUE(t->removedMatches()->empty());
    ASSERT_EQ(t->suggestedTransactionMatches()->size(), 1u);

    // Two suggestions: taking the matched one moves the match to the other.
    auto two = record("40");
    two->setSuggestedTransactionMatches(Txn::Refs{ref("m1", "40"), ref("m2", "40")});
    two->assignBestSuggestedTransactionMatch(ref("m1", "40"));
    two->setAcceptAction(Txn::Match);
    two->markSuggestedTransactionMatchesUnavailable({ref("m1", "40")}, false);
    EXPECT_EQ(two->acceptAction(), Txn::Match);
    // Still exactly one match, now m2, which is why the action can remain a match here.
    ASSERT_EQ(two->matchedTransactions().size(), 1u);
    EXPECT_EQ(two->matchedTransactions()[0]->entityId(), "m2");
    EXPECT_EQ(two->bestSuggestedTransactionMatchId(), "m2");
}

TEST_F(DTXTransactionTest, AnAmbiguousBestMatchIsNone) {
    zktest::LogCapture log;
    auto t = record("40");
    // The list is empty while the id and sequence name m1, so the look-up finds zero entries where
    // it needs exactly one. It answers null and logs the problem.
    t->setSuggestedTransactionMatches(Txn::Refs{});
    t->setBestSuggestedTransactionMatchId(std::string("m1"));
    t->setBestSuggestedTransactionMatchSequence(0);
    EXPECT_FALSE(t->bestSuggestedTransactionMatch());
    EXPECT_NE(log.text().find("Found incorrect number of matches for"), std::string::npos) << log.text();
    t->addMatchedTransactionRef(ref("m9", "1"));
    // m1 is not among the suggestions, so the assignment clears the best match id. The unrelated
    // match m9 is left alone.
    t->assignBestSuggestedTransactionMatch(ref("m1", "40"));
    EXPECT_FALSE(t->bestSuggestedTransactionMatchId());
    EXPECT_EQ(t->matchedTransactions().size(), 1u);  // the matches stay
}

// The open balances 1 and 2 differ, yet the records are equal, since only class and id count. The
// comparisons across classes run both ways to show that equality is symmetric, and equal records
// need equal hashes to work in hashed containers.
TEST_F(DTXTransactionTest, EqualityByExactClassAndId) {
    auto a = record("1", "t1");
    auto b = record("2", "t1");
    auto exposer = std::make_shared<ZKPDTXTransactionExposer>();
    exposer->setEntityId(std::string("t1"));
    auto group = ZKPDTXTransactionGroup::initWithTransactions({});
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*record("1", "t2")));
    EXPECT_FALSE(a->isEqual(*exposer));
    EXPECT_FALSE(exposer->isEqual(*a));
    EXPECT_FALSE(a->isEqual(*group));
    EXPECT_FALSE(group->isEqual(*a));
}

TEST_F(DTXTransactionTest, SameAccountOrCategory) {
    auto add = record("-5", "t1");
    add->setCategory(meals);
    auto transfer = record("-5", "t2");
    transfer->setAcceptAction(Txn::Transfer);
    transfer->setTransferAccount(meals);
    // Both sides use the very same account object. The answer is still no, because one has it as
    // category and the other as transfer account.
    EXPECT_FALSE(transfer->hasSameAccountOrCategoryAsTxn(*add));
    EXPECT_FALSE(add->hasSameAccountOrCategoryAsTxn(*transfer));
    auto transfer2 = record("-5", "t3");
    transfer2->setAcceptAction(Txn::Transfer);
    EXPECT_FALSE(transfer->hasSameAccountOrCategoryAsTxn(*transfer2));  // no account is never equal
    transfer2->setTransferAccount(account("x1"));
    EXPECT_TRUE(transfer->hasSameAccountOrCategoryAsTxn(*transfer2));

    auto add2 = record("-9", "t4");
    EXPECT_FALSE(add->hasSameAccountOrCategoryAsTxn(*add2));
    add2->setCategory(account("x1"));
    EXPECT_TRUE(add->hasSameAccountOrCategoryAsTxn(*add2));

    auto splitA = record("-9", "t5");
    // Splits are compared by the categories of their lines, without regard to order or amounts:
    // meals and travel equal travel and meals.
    splitA->addZkwTxnLineItemsFromArray({line("4", meals), line("5", travel)});
    auto splitB = record("-9", "t6");
    splitB->addZkwTxnLineItemsFromArray({line("1", travel), line("8", meals)});
    EXPECT_TRUE(splitA->hasSameAccountOrCategoryAsTxn(*splitB));
    EXPECT_FALSE(splitA->hasSameAccountOrCategoryAsTxn(*add));
    // The other split now has meals twice. Sharing one category is not enough, so the two no
    // longer count as the same.
    splitB->updateZkwTxnLineItemAtIndex(0, line("1", meals));
    EXPECT_FALSE(splitA->hasSameAccountOrCategoryAsTxn(*splitB));
}

// setPayee chooses where the payee goes. A money-in record with one line puts it on that line and
// leaves its own payee unset, while a money-out record keeps it itself.
TEST_F(DTXTransactionTest, PayeeRules) {
    auto in = record("10");
    in->setPayee(vendor);  // split payee, one line: on the line
    EXPECT_EQ(in->addZkwTxnLineItems()[0]->payee(), vendor);
    EXPECT_FALSE(in->payee());
    auto out = record("-10");
    out->setPayee(vendor);
    EXPECT_EQ(out->payee(), vendor);
    // The exposer class allows an account to be set directly, without the accessor. The balance is
    // positive as in the first case, so account type 6 is what makes the payee stay on the record
    // here.
    auto card = std::make_shared<ZKPDTXTransactionExposer>();
    auto cardAccount = std::make_shared<ZKPAccount>();
    cardAccount->setAccountType(6);
    card->setFakeZkwAccount(cardAccount);
    card->setOpenBalance(dec("10"));
    EXPECT_FALSE(card->isPayeeSplit());
    card->setPayee(vendor);
    EXPECT_EQ(card->payee(), vendor);

    auto deposit = record("10");
    deposit->addZkwTxnLineItemsFromArray({line("4"), line("6")});
    // Nothing happens on this first call. The payee reaches the lines only after the category
    // source is a rule and the suggested type is a deposit, which the test sets together.
    deposit->updatePayeeInfoForDepositSplitLinesWithPayee(customer);
    EXPECT_FALSE(deposit->addZkwTxnLineItems()[0]->payee());
    deposit->setCategorySource(Txn::Rule);
    deposit->setSuggestedTransactionType(Txn::kDepositTransactionType);
    deposit->updatePayeeInfoForDepositSplitLinesWithPayee(customer);
    EXPECT_EQ(deposit->addZkwTxnLineItems()[1]->payee(), customer);
}

TEST_F(DTXTransactionTest, SuggestionsComeFromTheCache) {
    auto t = record("10");
    t->updateSuggestedCategoryWithId(std::string("x2"));
    EXPECT_EQ(t->suggestedCategory()->name(), "Travel");
    EXPECT_EQ(t->suggestedCategoryId(), "x2");
    // An unset id is ignored and does not clear the suggestion made before.
    t->updateSuggestedCategoryWithId(std::nullopt);
    EXPECT_TRUE(t->suggestedCategory());
    t->updateSuggestedPayeeWithId(std::string("55"), std::string("Vendor"));
    EXPECT_EQ(t->suggestedPayee(), vendor);
    // Clearing the objects leaves their ids in place, and the refresh uses those ids to look both
    // up again.
    t->setSuggestedCategory(nullptr);
    t->setSuggestedPayee(nullptr);
    t->refreshLinkedEntitiesForDTXTransaction();
    EXPECT_EQ(t->suggestedCategory()->name(), "Travel");
    EXPECT_EQ(t->suggestedPayee(), vendor);
}

TEST_F(DTXTransactionTest, ServiceErrorsAndActionResults) {
    auto t = record("-100");
    // One service error fills two codes: the record's own 9550, and a server code of 13002 taken
    // from the number in the text.
    t->setV4Error(ZKWV4Error::errorWithErrorCode("ZKW-13002"));
    ASSERT_TRUE(t->error());
    EXPECT_EQ(t->error()->code(), 9550);
    EXPECT_EQ(t->error()->serverCode(), 13002);
    t->clearError();
    EXPECT_FALSE(t->error() || t->v4Error());

    // This match is there to be replaced: the response below must leave "new" as the single match.
    t->addMatchedTransactionRef(ref("old", "100"));
    t->updateTransactionBasedOnAcceptResponse(*response(
        R"({"vavTxnId":"t1","addedZkwTxns":[{"zkwTxnId":"new","txnTypeId":1,"openBalance":5}],
            "matchedZkwTxns":[{"zkwTxnId":"m","txnTypeId":1,"openBalance":7}]})"));
    EXPECT_TRUE(t->openBalance().isZero());
    ASSERT_EQ(t->matchedTransactions().size(), 1u);  // added only: no remainder
    EXPECT_EQ(t->matchedTransactions()[0]->entityId(), "new");
    // The amount is +5 and not -5 although the record began at -100. The open balance is zero by
    // now, and zero counts as money in.
    EXPECT_EQ(t->matchedAmount(), dec("5"));

    auto matched = record("100");
    matched->addMatchedTransactionRef(ref("m", "60"));
    // 60 matched plus a remainder line of 40 makes 100. With a remainder, the added and the
    // matched entries of the response both become matches, hence two.
    matched->updateRemainderZkwTxnLineItemAtIndex(0, line("40", meals));
    matched->updateTransactionBasedOnAcceptResponse(*response(
        R"({"addedZkwTxns":[{"zkwTxnId":"new","txnTypeId":1}],"matchedZkwTxns":[{"zkwTxnId":"m","txnTypeId":1}]})"));
    EXPECT_EQ(matched->matchedTransactions().size(), 2u);
    // Even an empty undo response clears the matches and their amount.
    matched->updateTransactionBasedOnUndoResponse(*response("{}"));
    EXPECT_TRUE(matched->matchedTransactions().empty());
    EXPECT_TRUE(matched->matchedAmount().isZero());
}

TEST_F(DTXTransactionTest, ACopyIsAPlainRecordKeepingItsGroup) {
    auto source = std::make_shared<ZKPDTXTransactionExposer>();
    source->setEntityId(std::string("t1"));
    source->setFakeZkwAccount(account("a1"));
    source->setOpenBalance(dec("-12"));
    source->setOrigDescription(std::string("POS 123"));
    source->setSuggestedTransactionMatches(Txn::Refs{ref("m1", "12")});
    source->addToRemovedMatches({ref("m2", "3")});
    source->addMatchedTransactionRef(ref("m1", "12"));
    source->setAcceptAction(Txn::Match);
    source->indicateOriginUnaccepted();
    source->indicateDestinationAccepted();
    auto group = ZKPDTXTransactionGroup::initWithTransactions({source});

    const auto made = std::dynamic_pointer_cast<Txn>(source->copy());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "ZKPDTXTransaction");
    // The copy points to the group of its source, which was set when the group was made from the
    // source alone.
    EXPECT_EQ(made->parentTransactionGroup(), group);
    EXPECT_EQ(made->entityId(), "t1");
    EXPECT_EQ(made->absOpenBalance(), dec("12"));
    ASSERT_TRUE(made->zkwAccount());
    EXPECT_EQ(made->zkwAccount()->name(), "Checking");  // the account the rules saw
    // The account, the match and the line are new objects in the copy, so a change to them does
    // not reach the source.
    EXPECT_NE(made->zkwAccount(), source->zkwAccount());
    EXPECT_EQ(made->origDescription(), "POS 123");
    ASSERT_EQ(made->matchedTransactions().size(), 1u);
    EXPECT_NE(made->matchedTransactions()[0], source->matchedTransactions()[0]);
    EXPECT_NE(made->addZkwTxnLineItems()[0], source->addZkwTxnLineItems()[0]);
    EXPECT_EQ(made->removedMatches()->size(), 1u);
    EXPECT_EQ(made->matchedAmount(), dec("-12"));
    EXPECT_EQ(made->acceptAction(), Txn::Match);
    EXPECT_EQ(made->destinationState(), Txn::Accepted);
    // The copy is compared with a copy of itself, because the source is of the exposer class and
    // equality asks for the exact class.
    EXPECT_TRUE(made->isEqual(*std::dynamic_pointer_cast<Txn>(made->copy())));
    EXPECT_NE(made->description().find("; parentTransactionGroup=YES; acceptAction=1; origin=0; destination=1; "),
              std::string::npos)
        << made->description();
}

TEST_F(DTXTransactionTest, GroupingARecord) {
    auto a = record("-1", "t1");
    auto b = record("-2", "t2");
    // Grouping puts both records into one new group and makes that group the parent of each.
    // Adding null, at the end, gives a group of one.
    const auto group = a->groupByAddingTransaction(b);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->transactions().size(), 2u);
    EXPECT_EQ(a->parentTransactionGroup(), group);
    EXPECT_EQ(b->parentTransactionGroup(), group);
    EXPECT_EQ(record("1", "t3")->groupByAddingTransaction(nullptr)->numTransactionsInGroup(), 1u);
}

TEST_F(DTXTransactionTest, MatchListEditsAndFailedAcceptedMatches) {
    auto t = record("100");
    t->addMatchedTransactionRef(ref("m1", "10"));
    // Index 0 puts m2 before m1. The index past the end and the null are ignored, leaving 20 + 10
    // = 30.
    t->addMatchedTransactionRef(ref("m2", "20"), 0);
    t->addMatchedTransactionRef(ref("m3", "30"), 5);  // past the end
    t->addMatchedTransactionRef(nullptr);
    ASSERT_EQ(t->matchedTransactions().size(), 2u);
    EXPECT_EQ(t->matchedTransactions()[0]->entityId(), "m2");
    EXPECT_EQ(t->matchedAmount(), dec("30"));
    // m4 takes the place of m1, so the sum is 20 + 40 = 60. Index 2 equals the size and changes
    // nothing.
    t->updateMatchedTransactionRefAtIndex(1, ref("m4", "40"));
    t->updateMatchedTransactionRefAtIndex(2, ref("m5", "50"));
    EXPECT_EQ(t->matchedAmount(), dec("60"));
    // A duplicate is accepted here and gives m2, m4, m2. The removal then takes out both, although
    // its balance is 99 and not 20, so the balance plays no part in comparing references.
    t->addMatchedTransactionRef(ref("m2", "20"));
    t->removeMatchedTransactionRef(ref("m2", "99"));  // every equal reference
    ASSERT_EQ(t->matchedTransactions().size(), 1u);
    EXPECT_EQ(t->matchedTransactionRefAtIndex(0)->entityId(), "m4");
    EXPECT_EQ(t->matchedTransactionRefAtIndex(-1), nullptr);
    t->removeMatchedTransactionRefAtIndex(3);
    EXPECT_EQ(t->matchedTransactions().size(), 1u);
    t->removeMatchedTransactionRefAtIndex(0);
    EXPECT_TRUE(t->matchedAmount().isZero());

    // An accept that failed after taking its match: the match goes, the record falls back to add.
    auto taken = record("40");
    taken->setSuggestedTransactionMatches(Txn::Refs{});
    taken->addMatchedTransactionRef(ref("m1", "40"));
    taken->setAcceptAction(Txn::Match);
    // The reference now stands among the matches and the removed matches at once. Passing true
    // below takes it out of both and does not offer it as a suggestion, unlike false in the
    // earlier test.
    taken->addToRemovedMatches({ref("m1", "40")});
    taken->markFailedSuggestedTransactionMatchesAvailable({ref("m1", "40")}, true);
    EXPECT_TRUE(taken->removedMatches()->empty());
    EXPECT_TRUE(taken->matchedTransactions().empty());
    EXPECT_TRUE(taken->suggestedTransactionMatches()->empty());
    EXPECT_EQ(taken->acceptAction(), Txn::Add);
    taken->addToRemovedMatches({ref("m7", "1")});
    // After a successful accept the reference is dropped from the removed matches, so nothing is
    // left to bring back.
    taken->clearSuccessfulTransactionMatches({ref("m7", "1")});
    EXPECT_TRUE(taken->removedMatches()->empty());
}

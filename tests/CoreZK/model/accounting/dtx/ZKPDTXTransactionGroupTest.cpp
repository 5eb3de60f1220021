/*
 * Checks how a group gathers transactions under one key and answers for them as a whole. The key
 * is a sign, taken from the first member, followed by the description, and groups with the same
 * key are equal. Amounts are summed, dates give a range, and validation runs through the members.
 * A group owns its members while a member points back weakly, so the tests hold the group in a
 * variable for as long as they read that link.
 */
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"

#include <gtest/gtest.h>

#include "model/accounting/ZKPAccount.h"

namespace {

using Txn = ZKPDTXTransaction;
using Group = ZKPDTXTransactionGroup;

// A valid add (its single line balanced and categorized) unless `valid` is NO (no bank id).
std::shared_ptr<Txn> member(const char* id, const char* openBalance, const char* description = "Coffee",
                            bool valid = true) {
    auto made = std::make_shared<Txn>();
    // A member without an id is what validation rejects with 9557, as the test of a failing member
    // shows.
    if (valid) made->setEntityId(std::string(id));
    made->setZkwAccountId(std::string("a1"));
    made->setTxnDescription(std::string(description));
    made->setOpenBalance(base::Decimal::fromString(openBalance));
    made->setAmount(base::Decimal::fromString(openBalance));
    auto category = std::make_shared<ZKPAccount>();
    category->setInternalId(std::string("x1"));
    made->setCategory(category);
    return made;
}

}  // namespace

TEST(DTXTransactionGroupTest, AnEmptyGroup) {
    auto group = Group::initWithTransactions({});
    // With no first member to give a sign or a description, the key is a bare plus.
    EXPECT_EQ(group->uniqueIdentifier(), "+");
    EXPECT_EQ(group->amount(), base::Decimal());
    EXPECT_EQ(group->openBalance(), base::Decimal());
    EXPECT_EQ(group->txnDescription(), "");
    EXPECT_FALSE(group->zkwAccountId());
    EXPECT_FALSE(group->earliestDate() || group->latestDate());
    EXPECT_FALSE(group->hasError());
    EXPECT_TRUE(group->validateAndSetError());
    EXPECT_TRUE(group->allTransactionsHaveRules());
    EXPECT_TRUE(group->isGroup());
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(group->numTransactionsInGroup(), 0u);
    EXPECT_EQ(group->transactionAtIndex(0), nullptr);
}

TEST(DTXTransactionGroupTest, KeySumsAndDates) {
    auto first = member("t1", "-5.25");
    // Seconds since 1970: noon UTC of day 20000. The second member falls exactly one day later.
    first->setTxnDate(base::Date(86400.0 * 20000 + 43200));
    auto second = member("t2", "7");
    second->setTxnDate(base::Date(86400.0 * 20001 + 43200));
    auto group = Group::initWithTransactions({first, second});
    EXPECT_EQ(group->uniqueIdentifier(), "-Coffee");  // the first member is money out
    // The same two in reverse order: 7 is money in and now comes first, so the sign flips although
    // the sum is still 1.75.
    EXPECT_EQ(Group::initWithTransactions({member("t2", "7"), member("t1", "-5.25")})->uniqueIdentifier(), "+Coffee");
    EXPECT_EQ(group->amount(), base::Decimal::fromString("1.75"));
    EXPECT_EQ(group->openBalance(), base::Decimal::fromString("1.75"));
    EXPECT_EQ(group->zkwAccountId(), "a1");
    EXPECT_EQ(group->earliestDate(), first->txnDate());
    EXPECT_EQ(group->latestDate(), second->txnDate());
    EXPECT_EQ(group->transactionAtIndex(1), second);
    EXPECT_EQ(group->transactionAtIndex(2), nullptr);
    EXPECT_EQ(first->parentTransactionGroup(), group);

    auto transfer = member("t3", "1");
    transfer->setAcceptAction(Txn::Transfer);
    // Adding hands back the same group, also for null, which leaves the count at 3.
    EXPECT_EQ(group->groupByAddingTransaction(transfer), group);
    EXPECT_EQ(group->groupByAddingTransaction(nullptr), group);
    EXPECT_EQ(group->numTransactionsInGroup(), 3u);
    EXPECT_EQ(group->numTransfersTransactions(), 1u);
    EXPECT_EQ(transfer->parentTransactionGroup(), group);
    // This is a fresh object with another balance, so removal goes neither by pointer nor by
    // amount. The first member leaves and the second moves down to index 0.
    group->removeTransaction(member("t1", "0"));
    ASSERT_EQ(group->numTransactionsInGroup(), 2u);
    EXPECT_EQ(group->transactionAtIndex(0), second);
    EXPECT_EQ(first->parentTransactionGroup(), group);  // the link stays
    EXPECT_EQ(group->description().rfind("#ZKPDTXTransactionGroup: [transactions=(#ZKPDTXTransaction: ", 0), 0u)
        << group->description();
}

TEST(DTXTransactionGroupTest, GroupsOfOneKeyAreEqual) {
    auto a = Group::initWithTransactions({member("t1", "-1"), member("t2", "-2")});
    auto b = Group::initWithTransactions({member("t9", "-3")});
    auto other = Group::initWithTransactions({member("t1", "1")});
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*other));
    // The id of this transaction spells the group's key, yet a transaction and a group are not
    // equal.
    EXPECT_FALSE(a->isEqual(*member("-Coffee", "-1")));
}

TEST(DTXTransactionGroupTest, EveryMemberIsValidatedAfterOneFails) {
    auto first = member("t1", "-1");
    // The failing member sits in the middle, so a loop that stopped there would leave the old
    // error on the third.
    auto second = member("t2", "-2", "Coffee", false);
    auto third = member("t3", "-3");
    third->setClientError(ZKPError::errorWithCode(1));
    auto group = Group::initWithTransactions({first, second, third});
    EXPECT_FALSE(group->validateAndSetError());
    EXPECT_FALSE(first->error());
    ASSERT_TRUE(second->error());
    EXPECT_EQ(second->error()->code(), 9557);
    EXPECT_FALSE(third->error());  // validated too: its old error is gone
    EXPECT_TRUE(group->hasError());
}

TEST(DTXTransactionGroupTest, RulesTest) {
    const struct {
        const char* name;
        bool rule;
        bool recognized;
        bool category;
        bool answer;
    } cases[] = {
        {"rule with category", true, false, true, true},
        {"recognized rule without category", true, true, false, true},
        {"recognized without rule", false, true, true, false},
        {"unrecognized rule without category", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = member("t2", "1");
        if (c.rule) m->setCategorySource(Txn::Rule);
        if (c.recognized) m->setSuggestionConfidence(Txn::ReadyToGo);
        if (!c.category) m->setCategory(nullptr);
        // This member passes by itself, so the group's answer depends on m alone. A member passes
        // when its source is Rule and it also has a category or is recognized.
        auto ruled = member("t1", "1");
        ruled->setCategorySource(Txn::Rule);
        EXPECT_EQ(Group::initWithTransactions({ruled, m})->allTransactionsHaveRules(), c.answer);
    }
}

TEST(DTXTransactionGroupTest, ACopyOfAnExpandedGroupIsExpandedWithItsMembersPointingToIt) {
    auto group = Group::initWithTransactions({member("t1", "-1"), member("t2", "-2")});
    group->setIsExpanded(true);
    group->setHasTransfer(true);
    const auto made = std::dynamic_pointer_cast<Group>(group->copy());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "ZKPDTXTransactionGroup");
    EXPECT_TRUE(made->isExpanded());
    // The transfer flag is not carried over, unlike the expanded one.
    EXPECT_FALSE(made->hasTransfer());
    ASSERT_EQ(made->transactions().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Members are cloned with their ids, and the clones point to the new group while the
        // originals keep pointing to the old one.
        EXPECT_NE(made->transactions()[i], group->transactions()[i]);
        EXPECT_EQ(made->transactions()[i]->entityId(), group->transactions()[i]->entityId());
        EXPECT_EQ(made->transactions()[i]->parentTransactionGroup(), made);
        EXPECT_EQ(group->transactions()[i]->parentTransactionGroup(), group);
    }
    EXPECT_TRUE(made->isEqual(*group));
}

TEST(DTXTransactionGroupTest, BackReferencesAreWeak) {
    auto m = member("t1", "1");
    std::weak_ptr<Group> watched;
    {
        auto group = Group::initWithTransactions({m});
        watched = group;
    }
    // The member outlives the block; a strong link back to the group would form a cycle and keep
    // the group alive here.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(m->parentTransactionGroup(), nullptr);
}

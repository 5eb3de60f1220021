/*
 * Checks the reference that a bank transaction keeps to a linked accounting transaction: parsing,
 * payee lookup, day handling, equality, hash, copying and loading the full record. The tests
 * mostly build a Ref from JSON text with read(). The harness stands behind it with a fake
 * provider, whose contacts and transactionDetails maps answer the lookups, and with a switchable
 * time zone. A test fills those maps before it reads a reference that depends on them. LogCapture
 * is likewise created before the call whose messages are checked.
 */
#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

using accountingtest::TransactionModelHarness;
using Ref = ZKPDTXLinkedTransactionRef;

namespace {

// Expected amounts are built from text because a double would lose digits of a value such as
// 12345678901234567890.1234568.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The reference read from the JSON object's text.
std::shared_ptr<Ref> read(std::string_view json) {
    const auto value = base::JSON::read(json);
    EXPECT_TRUE(value && value->asDictionary()) << json;
    auto ref = std::make_shared<Ref>();
    // A failed parse is only recorded above, so this guard keeps a null dictionary from being
    // dereferenced and leaves the reference empty.
    if (value && value->asDictionary()) ref->entityFromNextGenMap(*value->asDictionary());
    return ref;
}

// The search resumes one character after the last hit, so overlapping hits count: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class LinkedTransactionRefTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the harness is constructed before the test
    // body and destroyed after it.
    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(LinkedTransactionRefTest, AnAmountWithoutOpenBalanceGivesBoth) {
    // There is no openBalance key, so the amount of 250.5 serves for both values. The day is also
    // left out and must stay unset.
    const auto ref = read(R"({"txnTypeId": 9, "zkwTxnId": "145", "amount": 250.5, "txnFdmName": "Bill",
                              "refNum": "R-1", "zkwTxnSeqId": 3, "editSequence": "7"})");
    EXPECT_EQ(ref->transactionType(), 9);
    EXPECT_EQ(ref->entityId(), "145");
    ASSERT_TRUE(ref->totalAmount() && ref->openBalance());
    EXPECT_EQ(ref->totalAmount()->toString(), "250.5");
    EXPECT_EQ(ref->openBalance()->toString(), "250.5");
    EXPECT_EQ(ref->transactionFDMName(), "Bill");
    EXPECT_EQ(ref->refNumber(), "R-1");
    EXPECT_EQ(ref->sequenceNumber(), 3u);
    EXPECT_EQ(ref->syncToken(), "7");
    EXPECT_FALSE(ref->txnDate());
}

TEST_F(LinkedTransactionRefTest, AmountsComeOnlyFromNumbersRoundedToSevenPlaces) {
    // An amount sent as text is ignored, and it does not serve as the open balance either. Numbers
    // are rounded to seven places with halves going up: 1.00000005 becomes 1.0000001, where
    // rounding to even would give 1. The 28-digit case shows that the value never passes through a
    // double.
    const struct {
        const char* json;
        std::optional<const char*> total;
        std::optional<const char*> open;
    } cases[] = {
        {R"({"amount": "250.5"})", std::nullopt, std::nullopt},
        {R"({"amount": "250.5", "openBalance": 10})", std::nullopt, "10"},
        {R"({"amount": 0.123456789, "openBalance": 1.00000005})", "0.1234568", "1.0000001"},
        {R"({"amount": 12345678901234567890.12345678})", "12345678901234567890.1234568",
         "12345678901234567890.1234568"},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto ref = read(c.json);
        ASSERT_EQ(ref->totalAmount().has_value(), c.total.has_value());
        if (c.total) {
            EXPECT_EQ(*ref->totalAmount(), dec(*c.total));
        }
        ASSERT_EQ(ref->openBalance().has_value(), c.open.has_value());
        if (c.open) {
            EXPECT_EQ(*ref->openBalance(), dec(*c.open));
        }
    }
    // Unlike the amounts, the type id may arrive as text.
    EXPECT_EQ(read(R"({"txnTypeId": "27", "zkwTxnSeqId": "12"})")->transactionType(), 27);
}

TEST_F(LinkedTransactionRefTest, ANameIdWithoutItsTypeLogsOneError) {
    zktest::LogCapture log;
    const auto ref = read(R"({"nameId": "55"})");
    EXPECT_EQ(ref->namedEntityId(), "55");
    EXPECT_EQ(ref->namedEntity(), nullptr);
    // Without a type name there is no key to look up, so the provider must not be asked at all,
    // although the id itself is kept.
    EXPECT_TRUE(harness_.provider().contactQueries.empty());
    EXPECT_EQ(occurrences(log.text(), "nameTypeFdmName must not be nil."), 1u);
}

TEST_F(LinkedTransactionRefTest, ThePayeeIsResolvedFromTheCache) {
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setName(std::string("Acme"));
    // The cache key pairs the type name with the id, the same two values the JSON below supplies.
    harness_.provider().contacts[{"Vendor", "55"}] = vendor;
    const auto ref = read(R"({"nameId": "55", "nameTypeFdmName": "Vendor"})");
    // This compares pointers: the reference holds the cached vendor itself, not a copy.
    EXPECT_EQ(ref->namedEntity(), vendor);
    EXPECT_EQ(ref->namedEntityFDMName(), "Vendor");
    EXPECT_NE(ref->description().find("namedEntity=Acme;"), std::string::npos);

    ref->updateNamedEntityWithId(std::nullopt, std::nullopt);  // neither: nothing changes
    EXPECT_EQ(ref->namedEntity(), vendor);
    // An id without a type still replaces the old pair. The former payee and its type are dropped,
    // so the new id 56 never stands beside Acme.
    ref->updateNamedEntityWithId(std::string("56"), std::nullopt);
    EXPECT_EQ(ref->namedEntity(), nullptr);
    EXPECT_EQ(ref->namedEntityId(), "56");
    EXPECT_EQ(ref->namedEntityFDMName(), std::nullopt);
}

TEST_F(LinkedTransactionRefTest, TheDayIsTheTextsDayInEveryZone) {
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        SCOPED_TRACE(zone);
        harness_.useZone(zone);
        // Converting these instants to the local zone would shift the day. 23:30 at +14:00 is
        // 09:30 UTC, still 3 March at -10:00, and 00:10 at -12:00 is 12:10 UTC, already 5 March at
        // +14:00. The day must come from the written date, and it is stored as noon UTC.
        for (const char* text : {"2015-03-04T23:30:00+14:00", "2015-03-04T00:10:00-12:00", "2015-03-04"}) {
            const auto ref = read(std::string(R"({"txnDate": ")") + text + "\"}");
            EXPECT_EQ(ref->txnDate(), parseV3DataServicesTxnDate("2015-03-04")) << text;
            EXPECT_EQ(ref->txnDate()->timeIntervalSince1970(), 1425470400.0)
                << text;  // 4 March 2015, 12:00 UTC
        }
    }
    auto ref = read(R"({"txnDate": "2015-03-04"})");
    ref->entityFromNextGenMap(base::Dictionary{});  // a missing day leaves the day
    EXPECT_TRUE(ref->txnDate());
}

TEST_F(LinkedTransactionRefTest, EqualityAndHashFollowIdTypeAndSequence) {
    // The two differ in amount alone, which takes no part in equality or hash.
    auto a = read(R"({"zkwTxnId": "1", "txnTypeId": 4, "zkwTxnSeqId": 2, "amount": 5})");
    auto b = read(R"({"zkwTxnId": "1", "txnTypeId": 4, "zkwTxnSeqId": 2, "amount": 6})");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    b->setSequenceNumber(3);
    EXPECT_FALSE(a->isEqual(*b));
    // The sequence is restored first, so the type is the single difference in the next check.
    b->setSequenceNumber(2);
    b->setTransactionType(7);
    EXPECT_FALSE(a->isEqual(*b));

    // Without an id, equal fields prove nothing: even an exact copy is unequal, and the reference
    // equals only itself.
    auto noId = read(R"({"txnTypeId": 4})");
    const auto copy = std::dynamic_pointer_cast<Ref>(noId->copy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(noId->isEqual(*copy));
    EXPECT_TRUE(noId->isEqual(*noId));

    // The hash wraps in 64 bits.
    Ref big;
    big.setEntityId(std::string("x"));
    big.setTransactionType(-1);
    big.setSequenceNumber(~std::uint64_t{0});
    const std::uint64_t idHash = std::hash<std::string>()("x");
    // As unsigned 64-bit values, -1 and the largest sequence number are both all ones, so adding
    // either is the same as subtracting 1 modulo 2^64. Unsigned arithmetic wraps by definition, so
    // the expected value is well defined.
    EXPECT_EQ(big.hash(), ((31 + idHash) * 31 + ~std::uint64_t{0}) * 31 + ~std::uint64_t{0});
}

TEST_F(LinkedTransactionRefTest, CopiesCarryEveryFieldAndACopyOfThePayee) {
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setName(std::string("Acme"));
    harness_.provider().contacts[{"Vendor", "55"}] = vendor;
    const auto ref = read(R"({"zkwTxnId": "1", "txnTypeId": 4, "txnFdmName": "Invoice", "nameId": "55",
        "nameTypeFdmName": "Vendor", "txnDate": "2015-03-04", "amount": 5, "openBalance": 2, "refNum": "9",
        "zkwTxnSeqId": 2, "editSequence": "3"})");
    const auto copy = std::dynamic_pointer_cast<Ref>(ref->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->description(), ref->description());
    ASSERT_TRUE(copy->namedEntity());
    // The payee is a new object with the same name, so editing the copy's payee leaves the cached
    // vendor alone.
    EXPECT_NE(copy->namedEntity(), vendor);
    EXPECT_EQ(copy->namedEntity()->name(), "Acme");
}

TEST_F(LinkedTransactionRefTest, TheFullTransactionComesThroughTheTypeMap) {
    auto bill = std::make_shared<ZKPBill>();
    harness_.provider().transactionDetails[{"Bill", "145"}] = bill;
    // The JSON has no txnFdmName. The type id 9 alone must lead to "Bill", which together with the
    // id 145 forms the key of the stored record.
    const auto found = read(R"({"zkwTxnId": "145", "txnTypeId": 9})")->readTransactionFromLocalDBWithError();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, bill);

    zktest::LogCapture log;
    // Type 0 is not an error result: the call succeeds with a null transaction and leaves two log
    // messages. Callers therefore have to check the pointer as well as has_value().
    const auto none = read(R"({"zkwTxnId": "145", "txnTypeId": 0})")->readTransactionFromLocalDBWithError();
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*none, nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("Attempted to access transaction from ref with entityId 145 and transactionType 0!"),
              std::string::npos);
    EXPECT_NE(text.find("No transaction found matching transaction type 0 for entityID 145."),
              std::string::npos);

    // Type 53 takes the third way out, a result that holds an error instead of a pointer.
    const auto unsupported =
        read(R"({"zkwTxnId": "145", "txnTypeId": 53})")->readTransactionFromLocalDBWithError();
    ASSERT_FALSE(unsupported.has_value());
    EXPECT_EQ(unsupported.error().code(), 1178);
}

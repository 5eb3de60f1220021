/*
 * Pins down what ZKPBillableTransaction adds to a transaction: special lines held apart from the
 * list, due dates and day counts, status predicates, search text, and the V3, XML and archive
 * forms. Several results depend on state set earlier: the internal id decides how setLineItems
 * treats its lines, editing mode changes what dueDate answers, and a day count stays put once it
 * has been read. The tests therefore build new transactions wherever a held value would hide the
 * next case. Dates are taken as noon UTC of the current day, which lets the day arithmetic be
 * compared across time zones.
 */
#include "model/accounting/ZKPBillableTransaction.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeListAccessors.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/Unarchiver.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "support/LocaleScope.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using LineList = ZKPTransaction::LineList;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Builds a line for the given item. Without a number the line number is explicitly empty, which
// lets a test tell a number given by setLineItems from one that was there before.
std::shared_ptr<ZKPTransactionLineItem> lineOf(std::shared_ptr<ZKPItem> sold, std::optional<std::int64_t> number = {}) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setItem(std::move(sold));
    line->setLineNumber(number);
    return line;
}

std::shared_ptr<ZKPItem> service() { return ZKPItem::itemWithType(std::string("Service")); }

// Due dates are compared as whole days, so the clock's time of day is replaced by noon UTC.
// Offsets such as -1 or 30 are then added with dateByAddingDaysUTC.
base::Date today() { return sameDayNoonUTC(base::Clock::now()); }

class BillableTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(BillableTest, StartsWithTheCustomersAddressesAndNoDayCount) {
    ZKPBillableTransaction txn;
    EXPECT_TRUE(txn.isCustomerBillingAddress());
    EXPECT_TRUE(txn.isCustomerShippingAddress());
    // The constant marks the count as not yet known, so the next read works it out from the due
    // date. A due date of today gives 0.
    txn.setNumDaysDue(ZKPBillableTransaction::kNumDaysDueNotComputed);
    txn.setDueDate(today());
    EXPECT_EQ(txn.numDaysDue(), 0) << "computed on read";
    EXPECT_EQ(ZKPBillableTransaction::kNumDaysDueNotComputed, 2147483647);
}

TEST_F(BillableTest, ShippingAndDepositLinesLeaveTheListAndNewLinesAreNumbered) {
    const auto a = lineOf(service(), 7), s = lineOf(ZKPItem::shippingItem(), 8), b = lineOf(service(), 9),
               d = lineOf(ZKPItem::depositItem());
    ZKPBillableTransaction unsaved;
    // The transaction has no id, so the ordinary lines are renumbered from 0: a goes from 7 to 0
    // and b from 9 to 1. The shipping and deposit lines move to their own slots and take no place
    // in that count.
    unsaved.setLineItems({a, s, b, d});
    EXPECT_EQ(unsaved.lineItems(), (LineList{a, b}));
    EXPECT_EQ(a->lineNumber(), 0);
    EXPECT_EQ(b->lineNumber(), 1);
    EXPECT_EQ(unsaved.shippingLine(), s);
    EXPECT_EQ(unsaved.depositLine(), d);
    for (const auto& line : {a, s, b, d}) EXPECT_EQ(line->txnId(), std::nullopt);
    // sLineItems puts the parts together again with the ordinary lines first, then shipping, then
    // deposit. The input order a, s, b, d thus comes back as a, b, s, d.
    EXPECT_EQ(unsaved.sLineItems(), (LineList{a, b, s, d}));

    unsaved.setLineItems({b});
    EXPECT_EQ(unsaved.shippingLine(), s) << "a list without shipping line keeps the old one";

    const auto c = lineOf(service(), 4);
    ZKPBillableTransaction saved;
    // The id has to be set before the lines, because setLineItems looks at it to decide on
    // numbering and passes it on. With id 42, line c keeps its number 4 and receives "42" as its
    // transaction id, as does the shipping line in its slot.
    saved.setInternalId(std::string("42"));
    saved.setLineItems({c, lineOf(ZKPItem::shippingItem())});
    EXPECT_EQ(c->lineNumber(), 4);
    EXPECT_EQ(c->txnId(), std::optional<std::string>("42"));
    EXPECT_EQ(saved.shippingLine()->txnId(), std::optional<std::string>("42"));
}

TEST_F(BillableTest, EmptySlotsKeepTheirPlacesAndEveryLineTakesTheTransactionsId) {
    const auto a = lineOf(service(), 5), s = lineOf(ZKPItem::shippingItem()), b = lineOf(service(), 6);
    // A leftover id from elsewhere; the unsaved transaction must wipe it and not merely leave
    // empty ids empty.
    a->setTxnId(std::string("9"));
    ZKPBillableTransaction unsaved;
    // Only the shipping line is taken out. The two null entries stay where they were, so code that
    // walks lineItems() must expect null, while the numbering passes over them: a gets 0 and b
    // gets 1.
    unsaved.setLineItems({nullptr, a, s, nullptr, b});
    EXPECT_EQ(unsaved.lineItems(), (LineList{nullptr, a, nullptr, b}));
    EXPECT_EQ(a->lineNumber(), 0);
    EXPECT_EQ(b->lineNumber(), 1) << "empty slots take no number";
    EXPECT_EQ(a->txnId(), std::nullopt) << "an unsaved transaction's lines carry no id";

    ZKPBillableTransaction saved;
    saved.setInternalId(std::string("42"));
    // Line a still carries the 0 from the unsaved transaction above. The saved one replaces its
    // empty id by "42" but leaves that number alone.
    saved.setLineItems({s, a});
    EXPECT_EQ(saved.lineItems(), (LineList{a}));
    EXPECT_EQ(a->txnId(), std::optional<std::string>("42"));
    EXPECT_EQ(a->lineNumber(), 0) << "a saved transaction keeps the numbers";
}

TEST_F(BillableTest, TheDueDateWhileEditingIsTheHeldDayOrTheTransactionDate) {
    ZKPBillableTransaction txn;
    const base::Date day = today();
    txn.setTxnDate(day);
    // Outside editing a missing due date is reported as missing, even though the transaction date
    // is known. The fallback to that date starts only with setEditing(true), and an explicit due
    // date then takes precedence over it.
    EXPECT_EQ(txn.dueDate(), std::nullopt);
    txn.setEditing(true);
    EXPECT_EQ(txn.dueDate(), day) << "the held day itself, not a local start of day";
    const base::Date due = dateByAddingDaysUTC(day, 30);
    txn.setDueDate(due);
    EXPECT_EQ(txn.dueDate(), due);
}

TEST_F(BillableTest, DaysPastDueCountFromTheHeldDayInEveryZone) {
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        // The count is positive once the due date has passed: due yesterday (-1) gives 1, due
        // tomorrow (1) gives -1.
        for (const auto& [offset, want] : {std::pair{-1, 1}, {0, 0}, {1, -1}}) {
            // A new transaction for each offset, since the first read fixes the count.
            ZKPBillableTransaction txn;
            txn.setDueDate(dateByAddingDaysUTC(today(), offset));
            EXPECT_EQ(txn.numDaysDue(), want) << zone << " " << offset;
            // Ten days overdue would give 10 if it were computed again. The first read has stored
            // its answer, so the old count is still returned.
            txn.setDueDate(dateByAddingDaysUTC(today(), -10));
            EXPECT_EQ(txn.numDaysDue(), want) << "kept after the due date changes";
        }
    }
}

TEST_F(BillableTest, StatusPredicates) {
    struct Case {
        const char* status;
        // Empty means that setBalance is not called at all, which the predicates must tell apart
        // from a balance of zero.
        std::optional<const char*> balance;
        std::int32_t days;
        bool draft, overdue, paid, open;
    };
    // The rows show which rule wins. "Pending" is a draft even with 5 owed and 3 days past due,
    // but the match is case-sensitive, so "pending" counts as overdue. Paid needs a balance of
    // exactly 0. With 0.01 owed, 0 days gives open and 3 days gives overdue. A negative or missing
    // balance satisfies none of the four predicates.
    const Case cases[] = {
        {"Pending", "5", 3, true, false, false, false},
        {"pending", "5", 3, false, true, false, false},
        {"Payable", "0", 3, false, false, true, false},
        {"Payable", "0.01", 0, false, false, false, true},
        {"Payable", "0.01", 3, false, true, false, false},
        {"Payable", "-1", 3, false, false, false, false},
        {"Payable", std::nullopt, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        ZKPBillableTransaction txn;
        txn.setStatus(std::string(c.status));
        if (c.balance) txn.setBalance(dec(*c.balance));
        txn.setNumDaysDue(c.days);
        const auto label = std::string(c.status) + " " + c.balance.value_or("none") + " " + std::to_string(c.days);
        EXPECT_EQ(txn.isDraft(), c.draft) << label;
        EXPECT_EQ(txn.isOverdue(), c.overdue) << label;
        EXPECT_EQ(txn.isPaid(), c.paid) << label;
        EXPECT_EQ(txn.isOpen(), c.open) << label;
        // The search text holds the day count only for overdue transactions and is empty
        // otherwise, so a draft with 3 days set yields nothing.
        EXPECT_EQ(txn.searchableDaysOverdue(), c.overdue ? std::to_string(c.days) : "") << label;
    }
}

TEST_F(BillableTest, TheBalanceIsSearchableByItsAmount) {
    // The grouping and decimal signs depend on the locale, so it is pinned before the text is
    // made.
    testsupport::LocaleScope english("en_US");
    ZKPBillableTransaction txn;
    txn.setBalance(dec("1234.5"));
    // The amount appears twice, grouped and plain, so that a search for either "1,234.50" or
    // "1234.50" matches. Both forms are padded to two decimals.
    EXPECT_EQ(txn.searchableBalanceAmount(), "  1,234.50  1234.50");
}

TEST_F(BillableTest, TheBodyWritesTermsAndTheChosenAddresses) {
    ZKPBillableTransaction txn;
    txn.setTotalAmount(dec("12"));
    auto terms = std::make_shared<ZKPTerms>();
    terms->setInternalId(std::string("3"));
    txn.setTerms(terms);
    auto billing = std::make_shared<ZKPAddress>();
    // An id of nothing but spaces counts as no id. The billing address is therefore written out
    // with its fields, while the shipping address with id 9 is reduced to its reference and loses
    // its city.
    billing->setInternalId(std::string("  "));
    billing->setCity(std::string("Springfield"));
    txn.setBillingAddress(billing);
    auto shipping = std::make_shared<ZKPAddress>();
    shipping->setInternalId(std::string("9"));
    shipping->setCity(std::string("Shelbyville"));
    txn.setShippingAddress(shipping);

    base::Dictionary body;
    txn.toV3Map(body);
    EXPECT_EQ(body.get("TotalAmt"), base::Value(dec("12")));
    EXPECT_EQ(body.get("SalesTermRef").asDictionary()->get("value"), base::Value("3"));
    EXPECT_EQ(body.get("BillAddr").asDictionary()->get("City"), base::Value("Springfield")) << "a blank id: in full";
    EXPECT_EQ(body.get("ShipAddr"), base::Value(shipping->toV3MapIdOnlyIfExists()));
    EXPECT_FALSE(body.get("ShipAddr").asDictionary()->contains("City"));

    // With the flag off, the customer's address no longer stands for the shipping address. No
    // other one has been entered, so the key is left out, although the address with id 9 is still
    // set on the transaction.
    txn.setIsCustomerShippingAddress(false);
    base::Dictionary own;
    txn.toV3Map(own);
    EXPECT_FALSE(own.contains("ShipAddr")) << "no typed address";
}

TEST_F(BillableTest, TheXMLDeclarationAddsTheBillingFieldsAndCarriesTheSpecialLines) {
    auto txn = std::make_shared<ZKPBillableTransaction>();
    txn->setBalance(dec("4.5"));
    txn->setStatus(std::string("Payable"));
    txn->setDiscount(dec("-1"));
    txn->setDiscountRate(dec("10"));
    txn->setDueDate(today());
    auto billing = std::make_shared<ZKPAddress>();
    billing->setCity(std::string("Springfield"));
    txn->setBillingAddress(billing);
    auto ordinary = lineOf(service());
    ordinary->setAmount(dec("11"));
    auto shipping = lineOf(ZKPItem::shippingItem());
    shipping->setAmount(dec("7"));
    // The shipping line leaves the ordinary list here, so finding amount 7 in the XML proves that
    // the special lines are written as well as the ordinary line of 11.
    txn->setLineItems({ordinary, shipping});
    const std::string xml = getXMLString(txn);
    // Looking for fragments keeps the test independent of attribute order. For the due date only
    // the attribute name is checked, because its value changes with the day of the run.
    for (const char* expected : {"balance=\"4.5\"", "status=\"Payable\"", "discount=\"-1\"", "discountRate=\"10\"",
                                 "dueDate=\"", "<billingAddress", "city=\"Springfield\"", "amount=\"11\"",
                                 "amount=\"7\""})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << " in " << xml;
}

TEST_F(BillableTest, AnArchivedTransactionIsReadBackThroughTheSetters) {
    auto txn = std::make_shared<ZKPBillableTransaction>();
    txn->setBalance(dec("4.5"));
    txn->setStatus(std::string("Pending"));
    txn->setDueDate(today());
    // A due date of today would compute to 0, so reading back 3 shows that the stored count itself
    // survives the archive.
    txn->setNumDaysDue(3);
    // Set against the default of true; otherwise a flag lost in the archive would go unnoticed.
    txn->setIsCustomerShippingAddress(false);
    auto shipping = lineOf(ZKPItem::shippingItem());
    // The list holds nothing but a shipping line, which must be back in its own slot after
    // reading.
    txn->setLineItems({shipping});
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(txn)));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPBillableTransaction>(*data);
    // The outer value reports whether decoding worked and the inner pointer may still be null, so
    // both are checked before the double dereference below.
    ASSERT_TRUE(archived.has_value() && *archived);
    const auto& read = **archived;
    EXPECT_EQ(read.balance(), dec("4.5"));
    EXPECT_EQ(read.status(), std::optional<std::string>("Pending"));
    EXPECT_EQ(read.dueDate(), today());
    EXPECT_EQ(read.numDaysDue(), 3);
    EXPECT_TRUE(read.isCustomerBillingAddress());
    EXPECT_FALSE(read.isCustomerShippingAddress());
    ASSERT_TRUE(read.shippingLine());
    EXPECT_TRUE(read.shippingLine()->item()->isShippingCharge());
    // Unset fields print as (null). Only the beginning is compared, which leaves the inherited
    // remainder of the text free to change.
    EXPECT_TRUE(read.debugDescription().starts_with(
        "#ZKPBillableTransaction: [discount=(null); discountRate=(null); balance=4.5; status=Pending; terms=(null); "))
        << read.debugDescription();
}

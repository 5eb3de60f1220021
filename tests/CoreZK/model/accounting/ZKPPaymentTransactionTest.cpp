/*
 * Tests the list of payment lines that a payment transaction keeps, and how the payment is written
 * as a V3 dictionary and copied. The line list and the removed-line list are each optional: a null
 * answer means that no list exists, which differs from an empty one. Lines are shared objects,
 * found by transaction id for lookup and update but by pointer for removal. Much of the testing
 * therefore compares pointers, to show whether a line is the same object or merely an equal one.
 */
#include "model/accounting/ZKPPaymentTransaction.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPReceivePayment.h"

using accountingtest::TransactionModelHarness;
using Lines = ZKPPaymentTransaction::PaymentInfoList;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Each call makes a new object, so two lines with the same id and amount still compare unequal as
// pointers.
std::shared_ptr<ZKPPaymentInfo> line(const char* txnId, const char* amount) {
    auto made = std::make_shared<ZKPPaymentInfo>();
    made->setTxnId(std::string(txnId));
    made->setAmount(dec(amount));
    return made;
}

class PaymentTransactionTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(PaymentTransactionTest, TheLineListIsAbsentUntilTheFirstLine) {
    ZKPPaymentTransaction payment;
    EXPECT_EQ(payment.txnLineItems(), nullptr);
    EXPECT_EQ(payment.removedTxnLineItems(), nullptr);
    // Update, remove and lookup must all cope with the missing list, and none of them may create
    // it as a side effect.
    payment.updateLineItem(*line("1", "5"));
    payment.removeLineItem(line("1", "5"));
    EXPECT_EQ(payment.getLineItemByTxnId(std::string("1")), nullptr);
    EXPECT_EQ(payment.txnLineItems(), nullptr) << "only adding a line makes the list";
    const auto first = line("1", "5");
    payment.addLineItem(first);
    ASSERT_NE(payment.txnLineItems(), nullptr);
    // Vectors of shared pointers compare by address, so this proves that the added object itself
    // is held.
    EXPECT_EQ(*payment.txnLineItems(), Lines{first});
}

TEST_F(PaymentTransactionTest, AssigningStoresACopyAndReadingAnswersTheHeldList) {
    ZKPPaymentTransaction payment;
    Lines given{line("1", "5")};
    payment.setTxnLineItems(given);
    given.push_back(line("2", "6"));
    ASSERT_EQ(payment.txnLineItems()->size(), 1u) << "the caller's list is not held";
    // The getter gives a pointer to the held list, so this push changes the payment. Callers who
    // want a private list have to copy it first.
    payment.txnLineItems()->push_back(line("3", "7"));
    EXPECT_EQ(payment.txnLineItems()->size(), 2u) << "the answered list is the held one";
    payment.setTxnLineItems(std::nullopt);
    EXPECT_EQ(payment.txnLineItems(), nullptr);
    // An empty list is stored as such and does not turn into an absent one; std::nullopt is what
    // clears it, as shown just above.
    payment.setRemovedTxnLineItems(Lines{});
    ASSERT_NE(payment.removedTxnLineItems(), nullptr);
    EXPECT_TRUE(payment.removedTxnLineItems()->empty());
}

TEST_F(PaymentTransactionTest, UpdateChangesOnlyTheFirstLineOfTheTransactionAndRemoveOnlyThatObject) {
    ZKPPaymentTransaction payment;
    const auto first = line("9", "1");
    const auto second = line("9", "2");
    payment.addLineItem(first);
    payment.addLineItem(second);
    // The values are written into the held object, so the local pointer "first" reads 40
    // afterwards. The search stops at the first line with id "9", which leaves "second" at 2.
    payment.updateLineItem(*line("9", "40"));
    EXPECT_EQ(first->amount(), dec("40"));
    EXPECT_EQ(second->amount(), dec("2"));
    // No line has id "8", so nothing changes and no line is added; the size check below still
    // finds two.
    payment.updateLineItem(*line("8", "50"));
    EXPECT_EQ(payment.getLineItemByTxnId(std::string("9")), first);

    payment.removeLineItem(line("9", "40"));  // equal-looking, another object
    EXPECT_EQ(payment.txnLineItems()->size(), 2u);
    // The list is now first, second, first. One removal call takes out both copies of the pointer
    // and leaves only second.
    payment.addLineItem(first);
    payment.removeLineItem(first);
    EXPECT_EQ(*payment.txnLineItems(), Lines{second}) << "every occurrence goes";
    EXPECT_EQ(payment.removedTxnLineItems(), nullptr) << "removal records nothing";
}

// The three classes run through the same steps but differ in their keys: a bill payment writes
// DocNumber and VendorRef where the other two write PaymentRefNum and CustomerRef.
TEST_F(PaymentTransactionTest, AnEmptyNumberIsWrittenAndAMissingContactLeavesItsKeyOut) {
    const struct {
        const char* name;
        std::shared_ptr<ZKPPaymentTransaction> payment;
        const char* numberKey;
        const char* contactKey;
    } cases[] = {
        {"layer", std::make_shared<ZKPPaymentTransaction>(), "PaymentRefNum", "CustomerRef"},
        {"received payment", std::make_shared<ZKPReceivePayment>(), "PaymentRefNum", "CustomerRef"},
        {"bill payment", std::make_shared<ZKPBillPayment>(), "DocNumber", "VendorRef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string counts as a value and is written, while std::nullopt, set further down,
        // leaves PaymentRefNum out of the body.
        c.payment->setPaymentNumber(std::string());
        c.payment->setTotalAmount(dec("10"));
        const auto body = c.payment->toV3Dictionary();
        EXPECT_EQ(jsonValueForKeyPath(body, c.numberKey), base::Value(std::string()));
        EXPECT_FALSE(body.contains(c.contactKey));
        EXPECT_EQ(jsonValueForKeyPath(body, "sparse"), base::Value(false));

        // A customer object serves as the contact in all three cases, even where it is written
        // under VendorRef; the key depends on the payment class and not on the contact's class.
        auto contact = std::make_shared<ZKPCustomer>();
        contact->setInternalId(std::string("c7"));
        c.payment->setContact(contact);
        c.payment->setPaymentNumber(std::nullopt);
        const auto withContact = c.payment->toV3Dictionary();
        EXPECT_EQ(jsonValueForKeyPath(withContact, std::string(c.contactKey) + ".value"), base::Value("c7"));
        // The absent number is checked only for the classes that use PaymentRefNum; nothing is
        // asserted about DocNumber.
        if (std::string(c.numberKey) == "PaymentRefNum") {
            EXPECT_FALSE(withContact.contains("PaymentRefNum"));
        }
    }
}

TEST_F(PaymentTransactionTest, ACopyHasNewLinesOfTheSameValuesSharingTransactionsAndContact) {
    ZKPPaymentTransaction payment;
    payment.setInternalId(std::string("p1"));
    payment.setSyncToken(std::string("4"));
    payment.setPaymentNumber(std::string("77"));
    auto contact = std::make_shared<ZKPCustomer>();
    payment.setContact(contact);
    std::vector<std::shared_ptr<ZKPInvoice>> invoices;
    for (const char* id : {"1", "2", "3"}) {
        auto invoice = std::make_shared<ZKPInvoice>();
        invoices.push_back(invoice);
        auto held = line(id, "5");
        held->setTransaction(invoice);
        held->setPaymentId(std::string("p1"));
        payment.addLineItem(held);
    }
    // Removed lines belong to the original alone: the copy starts with no removed list at all, not
    // even an empty one.
    payment.setRemovedTxnLineItems(Lines{line("4", "1")});

    const auto copied = std::dynamic_pointer_cast<ZKPPaymentTransaction>(payment.copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->internalId(), std::optional<std::string>("p1"));
    EXPECT_EQ(copied->syncToken(), std::optional<std::string>("4"));
    EXPECT_EQ(copied->paymentNumber(), std::optional<std::string>("77"));
    EXPECT_EQ(copied->contact(), contact);
    EXPECT_EQ(copied->removedTxnLineItems(), nullptr);
    ASSERT_EQ(copied->lineCount(), 3u);
    // The copy keeps the order of the lines, so equal indexes can be compared. The line objects
    // are new, so editing one in the copy leaves the original alone, but the invoices behind them
    // are shared.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& original = (*payment.txnLineItems())[i];
        const auto& copy = (*copied->txnLineItems())[i];
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->txnId(), original->txnId());
        EXPECT_EQ(copy->amount(), original->amount());
        EXPECT_EQ(copy->paymentId(), original->paymentId());
        EXPECT_EQ(copy->transaction(), invoices[i]);
    }

    // copy() keeps the internal id, so it stands for the same stored payment; copyPayment() drops
    // it, so its result is a separate payment.
    const auto duplicate = payment.copyPayment();
    ASSERT_TRUE(duplicate.has_value());
    EXPECT_EQ((*duplicate)->internalId(), std::nullopt) << "only the edit copy keeps the identity";
}

TEST_F(PaymentTransactionTest, OnlyAJobGivesASearchableJobName) {
    ZKPPaymentTransaction payment;
    EXPECT_EQ(payment.searchableJobName(), "");
    // The contact's class decides, not whether it has a name: a named customer gives "", as do a
    // missing contact and a job without a name.
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string("Ann"));
    payment.setContact(customer);
    EXPECT_EQ(payment.searchableJobName(), "");
    auto job = std::make_shared<ZKPJob>();
    payment.setContact(job);
    EXPECT_EQ(payment.searchableJobName(), "");
    job->setName(std::string("Kitchen"));
    EXPECT_EQ(payment.searchableJobName(), "Kitchen");
}

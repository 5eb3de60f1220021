/*
 * Checks how a received payment collects a customer's open invoices as lines, spreads its total
 * over them, validates itself, copies itself and writes itself out as JSON and XML. In the harness
 * tests the provider's maps must be filled before the call that reads them, because lines are
 * collected when the payment is created with a customer. Invoices, lines and customers are held by
 * shared pointer, so a test can keep one and watch the payment change it. The cache fixture near
 * the end instead writes JSON through the real accessors, which puts the selection of invoices
 * itself under test. One plain test outside the fixtures compares the error codes with the shipped
 * strings table.
 */
#include "model/accounting/ZKPReceivePayment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"

using accountingtest::TransactionModelHarness;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

// Amounts are passed as text so that a value such as 1000.01 never goes through a binary float on
// its way to the decimal type.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
// The parse result is dereferenced unchecked, so the text must be a valid date.
base::Date day(const char* text) { return *parseV3DataServicesTxnDate(text); }

// Without a due date the invoice carries none at all, which the ordering test needs. No customer
// or invoice total is set, so tests using this helper can rely only on id, balance and due date.
std::shared_ptr<ZKPInvoice> invoice(const char* id, const char* balance, std::optional<const char*> due) {
    auto made = std::make_shared<ZKPInvoice>();
    made->setInternalId(std::string(id));
    made->setBalance(dec(balance));
    made->setDueDate(due ? std::optional<base::Date>(day(*due)) : std::nullopt);
    return made;
}

// Each call makes a new object, so two calls with the same id give equal customers at different
// addresses. The test that changes the customer while editing depends on that difference.
std::shared_ptr<ZKPCustomer> customer(const char* id) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setInternalId(std::string(id));
    made->setName(std::string("Ann"));
    return made;
}

// The payment must have a line list and i must be inside it, as neither is checked. The reference
// cast throws std::bad_cast for a line of another type instead of yielding null. The result refers
// to the payment's own line, so later changes show through it.
ZKPReceivePaymentInfo& lineAt(const ZKPReceivePayment& payment, std::size_t i) {
    return dynamic_cast<ZKPReceivePaymentInfo&>(*(*payment.txnLineItems())[i]);
}

// A payment without a line list gives an empty vector, and a line without an amount stays nullopt,
// so a missing amount is not mistaken for zero.
std::vector<OptionalDecimal> amounts(const ZKPReceivePayment& payment) {
    std::vector<OptionalDecimal> out;
    if (payment.txnLineItems())
        for (const auto& line : *payment.txnLineItems()) out.push_back(line->amount());
    return out;
}

// Unlike amounts, this needs a line list to be present. A line without an invoice id shows as "-".
std::vector<std::string> invoiceIds(const ZKPReceivePayment& payment) {
    std::vector<std::string> out;
    for (const auto& line : *payment.txnLineItems()) out.push_back(line->txnId().value_or("-"));
    return out;
}

// A line read with a saved payment: the payment's id and the saved amount, on the cached invoice.
std::shared_ptr<ZKPReceivePaymentInfo> savedLine(const std::shared_ptr<ZKPInvoice>& inv, const char* amount) {
    auto made = std::make_shared<ZKPReceivePaymentInfo>();
    // The payment id is what marks a line as saved: such a line is remembered when it is removed,
    // and its amount goes back into the invoice balance before the total is spread.
    made->setPaymentId(std::string("p1"));
    made->setTxnId(inv->internalId());
    // The amount is set while the line has no invoice yet, so there is no open amount that could
    // cap it.
    made->setAmount(dec(amount));
    made->setTransaction(inv);
    return made;
}

class ReceivePaymentTest : public ::testing::Test {
protected:
    // Open invoices of 100 (due 1 March), 50 (1 February) and 30 (1 April).
    ReceivePaymentTest() : harness_(TransactionModelHarness::Profile::US, {{"maximumPaymentAmount", "1000"}}) {
        // The invoices are put in out of due order on purpose: lines that come back as i50, i100,
        // i30 show that the payment sorted them.
        harness_.provider().unpaidInvoices["c1"] = {invoice("i100", "100", "2014-03-01"),
                                                    invoice("i50", "50", "2014-02-01"),
                                                    invoice("i30", "30", "2014-04-01")};
    }

    // The customer's lines are already collected when the total is set. A test that needs the
    // total spread over them calls adjustInvoicePaymentsForReceivedPayment itself.
    std::shared_ptr<ZKPReceivePayment> paymentOf(const char* total) {
        auto made = ZKPReceivePayment::transactionWithCustomer(customer("c1"));
        made->setTotalAmount(dec(total));
        return made;
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(ReceivePaymentTest, ClassNames) {
    ZKPReceivePayment payment;
    EXPECT_EQ(payment.entityType(), "payment");
    EXPECT_EQ(payment.v3EntityType(), "Payment");
    EXPECT_EQ(payment.getType(), "payment");
    // The limit equals the maximumPaymentAmount setting that the fixture hands to the harness.
    EXPECT_EQ(ZKPReceivePayment::maximumPaymentAmount(), dec("1000"));
}

TEST_F(ReceivePaymentTest, ANewPaymentHasALineAtZeroPerOpenInvoiceInDueOrderDatedToday) {
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        // The zone has to be set before the payment is made, since the payment takes its date at
        // creation.
        harness_.useZone(zone);
        const auto payment = ZKPReceivePayment::transactionWithCustomer(customer("c1"));
        EXPECT_TRUE(payment->isEditing());
        EXPECT_EQ(payment->rawTxnDate(), sameDayNoonUTC(base::Clock::now())) << zone;
        EXPECT_EQ(payment->storedTotalAmount(), dec("0"));
        EXPECT_EQ(invoiceIds(*payment), (std::vector<std::string>{"i50", "i100", "i30"}));
        EXPECT_EQ(amounts(*payment), (std::vector<OptionalDecimal>{dec("0"), dec("0"), dec("0")}));
        // A line made from an open invoice has no payment id until it is saved, which sets it
        // apart from the lines built by savedLine.
        EXPECT_EQ(lineAt(*payment, 0).paymentId(), std::nullopt);
    }
    EXPECT_EQ(harness_.provider().unpaidInvoiceQueries.back(), std::optional<std::string>("c1"));
    // Without a customer the line list is null, not empty, so callers have to test for it before
    // looping.
    EXPECT_EQ(ZKPReceivePayment::transactionWithCustomer(nullptr)->txnLineItems(), nullptr);
}

TEST_F(ReceivePaymentTest, AnInvoiceWithoutDueDateComesAfterTheDatedOnes) {
    // Dated and undated invoices alternate, and the later date comes first. The expected d1, d2,
    // u1, u2 therefore shows both the sort by date and that undated invoices keep the order they
    // were given in.
    harness_.provider().unpaidInvoices["c1"] = {invoice("u1", "10", std::nullopt), invoice("d2", "10", "2014-05-01"),
                                                invoice("u2", "10", std::nullopt), invoice("d1", "10", "2014-01-01")};
    const auto payment = ZKPReceivePayment::transactionWithCustomer(customer("c1"));
    EXPECT_EQ(invoiceIds(*payment), (std::vector<std::string>{"d1", "d2", "u1", "u2"}));
}

TEST_F(ReceivePaymentTest, CollectingAgainGivesAHeldLineTheNewInvoiceObject) {
    const auto payment = ZKPReceivePayment::transactionWithCustomer(customer("c1"));
    const auto held = (*payment->txnLineItems())[0];
    held->setAmount(dec("20"));
    auto fresh = invoice("i50", "50", "2014-02-01");
    // The provider now lists i50 alone, yet the payment keeps three lines: collecting again does
    // not drop the lines for i100 and i30.
    harness_.provider().unpaidInvoices["c1"] = {fresh};
    payment->addInvoicesForCustomer();
    EXPECT_EQ(payment->lineCount(), 3u);
    // This compares addresses, not contents. The held line was matched to the new invoice by id
    // and now points at the new object, while the 20 entered on it is kept.
    EXPECT_EQ(held->transaction(), fresh);
    EXPECT_EQ(held->amount(), dec("20"));
}

// Lines stand in due order i50, i100, i30. A total of 100 equals the balance of i100, so that line
// takes it all although i50 is due earlier. 120 matches none, so i50 takes 50, i100 the remaining
// 70 and i30 nothing. 200 exceeds the 180 open in all, so 20 is returned as unapplied.
TEST_F(ReceivePaymentTest, TheTotalGoesToAnExactMatchElseToTheOldestDueFirst) {
    const struct {
        const char* total;
        std::vector<const char*> amounts;
        const char* unapplied;
    } cases[] = {
        {"100", {"0", "100", "0"}, "0"},
        {"120", {"50", "70", "0"}, "0"},
        {"200", {"50", "100", "30"}, "20"},
        {"0", {"0", "0", "0"}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Each case gets a new payment but the same invoice objects. The third case can still fill
        // 50, 100 and 30 because spreading over unsaved lines leaves the invoices' own balances
        // alone.
        const auto payment = paymentOf(c.total);
        EXPECT_EQ(payment->adjustInvoicePaymentsForReceivedPayment(), dec(c.unapplied));
        std::vector<OptionalDecimal> expected;
        for (const char* a : c.amounts) expected.push_back(dec(a));
        EXPECT_EQ(amounts(*payment), expected);
        // Asked after spreading, the overpayment agrees with the remainder returned above: for 200
        // that is 200 - 180 = 20.
        EXPECT_EQ(payment->calculateOverpaymentAmount(), dec(c.unapplied));
    }
}

// Both invoices owe exactly 75. Once the first in due order has taken the total nothing is left,
// so the second must stay at zero and not be paid as well.
TEST_F(ReceivePaymentTest, OfTwoExactMatchesOnlyTheFirstTakesTheTotal) {
    harness_.provider().unpaidInvoices["c1"] = {invoice("a", "75", "2014-01-01"), invoice("b", "75", "2014-02-01")};
    const auto payment = paymentOf("75");
    EXPECT_EQ(payment->adjustInvoicePaymentsForReceivedPayment(), dec("0"));
    EXPECT_EQ(amounts(*payment), (std::vector<OptionalDecimal>{dec("75"), dec("0")}));
}

TEST_F(ReceivePaymentTest, ASavedLineGoesBackIntoItsInvoiceOnceAndKeepsItsBalance) {
    // The cached balance 60 already has the saved 40 taken off.
    const auto inv = invoice("i1", "60", "2014-01-01");
    ZKPReceivePayment payment;
    // The line is set by hand because collecting from the provider would give unsaved lines, and
    // only a saved line has an amount to put back.
    payment.setTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{savedLine(inv, "40")});
    payment.setTotalAmount(dec("100"));
    EXPECT_EQ(payment.adjustInvoicePaymentsForReceivedPayment(), dec("0"));
    // The saved 40 is added to the cached 60, giving the 100 the invoice owes when this payment is
    // left out. The shared invoice object itself is changed, so all its holders see the new
    // balance.
    EXPECT_EQ(inv->balance(), dec("100"));
    EXPECT_TRUE(lineAt(payment, 0).invoiceBalanceAdjusted());
    EXPECT_EQ(lineAt(payment, 0).amount(), dec("100"));
    EXPECT_EQ(lineAt(payment, 0).balance(), dec("0")) << "paid in full, nothing is still owed";

    // invoiceBalanceAdjusted on the line guards the second run. Without it the 100 now on the line
    // would be added to the invoice again, and every further adjustment would raise the balance.
    EXPECT_EQ(payment.adjustInvoicePaymentsForReceivedPayment(), dec("0"));
    EXPECT_EQ(inv->balance(), dec("100")) << "not added again";
    EXPECT_EQ(lineAt(payment, 0).balance(), dec("0"));

    // A smaller total is measured against the same restored 100, so the line pays 30 and still
    // owes 100 - 30 = 70.
    payment.setTotalAmount(dec("30"));
    EXPECT_EQ(payment.adjustInvoicePaymentsForReceivedPayment(), dec("0"));
    EXPECT_EQ(lineAt(payment, 0).amount(), dec("30"));
    EXPECT_EQ(lineAt(payment, 0).balance(), dec("70"));
}

TEST_F(ReceivePaymentTest, ALineWhoseInvoiceHasNoBalanceOwesWhatItsInvoiceIsDue) {
    // The reader gives a line of an invoice it could not find a bare invoice with only its id.
    const auto bare = [](const char* id) {
        auto made = std::make_shared<ZKPInvoice>();
        made->setInternalId(std::string(id));
        return made;
    };
    // For i9 the balance is looked up through the provider: 60 cached plus the saved 40 makes 100
    // due. A total of 130 therefore fills the line with 100 and leaves 30. The id "gone" has no
    // summary, so the adjustment returns an error instead of a remainder.
    const struct {
        const char* name;
        const char* invoiceId;
        const char* total;
        std::optional<const char*> unapplied;  // none: refused
        const char* amount;
    } cases[] = {
        {"the total is what it is due", "i9", "100", "0", "100"},
        {"more than it is due", "i9", "130", "30", "100"},
        {"less than it is due", "i9", "70", "0", "70"},
        {"an unknown invoice", "gone", "100", std::nullopt, "40"},
    };
    // The summary is put in anew for every case, because the saved amount is added into an
    // invoice's balance and a raised one would spoil the next case.
    for (const auto& c : cases) {
        // The cached invoice i9 owes 60, the saved 40 of this payment taken off.
        harness_.provider().invoiceSummaries["i9"] = invoice("i9", "60", "2014-01-01");
        ZKPReceivePayment payment;
        payment.setTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{savedLine(bare(c.invoiceId), "40")});
        payment.setTotalAmount(dec(c.total));
        const auto unapplied = payment.adjustInvoicePaymentsForReceivedPayment();
        if (c.unapplied) {
            ASSERT_TRUE(unapplied.has_value()) << c.name;
            EXPECT_EQ(*unapplied, dec(*c.unapplied)) << c.name;
            ASSERT_TRUE(lineAt(payment, 0).transaction()) << c.name;
            EXPECT_EQ(lineAt(payment, 0).transaction()->balance(), dec("100")) << c.name;
        } else {
            ASSERT_FALSE(unapplied.has_value()) << c.name;
            // A refusal leaves the line untouched: the amount checked below is still the saved 40,
            // not zero and not the new total.
            EXPECT_EQ(unapplied.error().code(), ZKPFinancialDataProvider::kErrorNoSuchInvoice) << c.name;
        }
        EXPECT_EQ(lineAt(payment, 0).amount(), dec(c.amount)) << c.name;
    }
}

// An amount above the invoice's open 100 is cut to 100 without an error, so callers must read the
// amount back to learn what was accepted. The line's balance follows each change as open amount
// minus paid: 0 after 150, 70 after 30.
TEST_F(ReceivePaymentTest, ALineKeepsItsAmountWithinTheOpenAmount) {
    ZKPReceivePaymentInfo line(invoice("i1", "100", std::nullopt));
    EXPECT_EQ(line.txnId(), std::optional<std::string>("i1"));
    EXPECT_EQ(line.amount(), dec("0"));
    line.setAmount(dec("150"));
    EXPECT_EQ(line.amount(), dec("100"));
    EXPECT_EQ(line.balance(), dec("0"));
    line.setAmount(dec("30"));
    EXPECT_EQ(line.amount(), dec("30"));
    EXPECT_EQ(line.balance(), dec("70"));

    // With no invoice there is no open amount, so 150 stands as entered and the balance is
    // nullopt, not zero.
    ZKPReceivePaymentInfo bare;
    bare.setAmount(dec("150"));
    EXPECT_EQ(bare.amount(), dec("150")) << "no invoice, no cap";
    EXPECT_EQ(bare.balance(), std::nullopt);

    // The copy takes over the 30 but not the original's remaining 70, so right after copying its
    // balance shows the full 100 of the invoice.
    const auto copied = std::dynamic_pointer_cast<ZKPReceivePaymentInfo>(line.copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->amount(), dec("30"));
    EXPECT_EQ(copied->balance(), dec("100")) << "the copy loads its balance from the invoice";
}

// Three lines cover the cases: a saved line at zero leaves the payment but is kept in
// removedTxnLineItems, an unsaved line at zero disappears without a trace, and a line with an
// amount stays. The comparisons are by pointer, so the very same line objects must turn up in the
// lists.
TEST_F(ReceivePaymentTest, ZeroLinesGoAndSavedOnesAreRemembered) {
    const auto inv = invoice("i1", "60", std::nullopt);
    const auto saved = savedLine(inv, "0");
    ZKPReceivePayment payment;
    payment.setTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{saved});
    auto unsaved = std::make_shared<ZKPReceivePaymentInfo>(invoice("i2", "5", std::nullopt));
    payment.addLineItem(unsaved);
    const auto paid = savedLine(invoice("i3", "5", std::nullopt), "5");
    payment.addLineItem(paid);
    payment.removeZeroPayments();
    EXPECT_EQ(*payment.txnLineItems(), ZKPPaymentTransaction::PaymentInfoList{paid});
    ASSERT_NE(payment.removedTxnLineItems(), nullptr);
    EXPECT_EQ(*payment.removedTxnLineItems(), ZKPPaymentTransaction::PaymentInfoList{saved});
}

TEST_F(ReceivePaymentTest, LinesOfDeletedInvoicesGoUnrecorded) {
    const auto payment = ZKPReceivePayment::transactionWithCustomer(customer("c1"));
    // Only i100 gets a summary. The lines of i50 and i30 find none when their invoices are read
    // again and are dropped as deleted, while the i100 line takes over the newly read object with
    // its balance of 90.
    auto reread = invoice("i100", "90", "2014-03-01");
    harness_.provider().invoiceSummaries["i100"] = reread;
    payment->removeDeletedInvoices();
    ASSERT_EQ(payment->lineCount(), 1u);
    EXPECT_EQ(lineAt(*payment, 0).transaction(), reread);
    // The removed list stays null here, not empty, as these unsaved lines are not recorded.
    EXPECT_EQ(payment->removedTxnLineItems(), nullptr);
}

// Customers are compared by id, not by address: setting the same object, or a second object also
// called c1, keeps both lines. Changing to c2 clears the list to null, moves the saved line to the
// removed ones and lets the unsaved one go.
TEST_F(ReceivePaymentTest, AnotherCustomerWhileEditingMovesTheSavedLines) {
    const auto first = customer("c1");
    ZKPReceivePayment payment;
    payment.setContact(first);
    const auto saved = savedLine(invoice("i1", "5", std::nullopt), "5");
    payment.setTxnLineItems(ZKPPaymentTransaction::PaymentInfoList{saved, std::make_shared<ZKPReceivePaymentInfo>()});
    // Editing is switched on only after the first customer and the lines are in place, so that the
    // calls below are the first ones made to an edited payment.
    payment.setEditing(true);
    payment.setContact(first);
    payment.setContact(customer("c1"));
    EXPECT_EQ(payment.lineCount(), 2u) << "the same customer keeps the lines";
    payment.setContact(customer("c2"));
    EXPECT_EQ(payment.txnLineItems(), nullptr);
    EXPECT_EQ(*payment.removedTxnLineItems(), ZKPPaymentTransaction::PaymentInfoList{saved});
    EXPECT_EQ(payment.contact()->internalId(), std::optional<std::string>("c2"));
}

// Every case starts from a payment that passes, with customer c1 and a total of 10, and setUp then
// spoils one thing. Limits are tried on both sides: 21 characters pass and 22 fail, and a total of
// 1000 equals the maximum and passes while 1000.01 fails.
TEST_F(ReceivePaymentTest, ValidationCodes) {
    const struct {
        const char* name;
        // The customer cases call setContact through the base class name, which bypasses the
        // payment's own version and so puts in a null or id-less contact directly.
        std::function<void(ZKPReceivePayment&)> setUp;
        std::int64_t code;  // 0: valid
    } cases[] = {
        {"valid", [](ZKPReceivePayment&) {}, 0},
        {"no customer", [](ZKPReceivePayment& p) { p.ZKPPaymentTransaction::setContact(nullptr); }, 1066},
        {"customer without id", [](ZKPReceivePayment& p) { p.ZKPPaymentTransaction::setContact(std::make_shared<ZKPCustomer>()); }, 1066},
        {"22 characters", [](ZKPReceivePayment& p) { p.setPaymentNumber(std::string(22, '7')); }, 1074},
        {"21 characters", [](ZKPReceivePayment& p) { p.setPaymentNumber(std::string(21, '7')); }, 0},
        {"no total", [](ZKPReceivePayment& p) { p.setTotalAmount(std::nullopt); }, 1068},
        {"zero with a credit memo",
         [](ZKPReceivePayment& p) {
             // Zero together with a credit memo gives the same code as having no total, 1068, and
             // not the one for a negative amount, 1067.
             p.setTotalAmount(dec("0"));
             p.setCreditMemoAmount(std::string("10"));
         },
         1068},
        {"above the maximum", [](ZKPReceivePayment& p) { p.setTotalAmount(dec("1000.01")); }, 1088},
        {"the maximum", [](ZKPReceivePayment& p) { p.setTotalAmount(dec("1000")); }, 0},
        {"negative", [](ZKPReceivePayment& p) { p.setTotalAmount(dec("-5")); }, 1067},
        {"long note", [](ZKPReceivePayment& p) { p.setNote(std::string(4001, 'n')); }, 1011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZKPReceivePayment payment;
        payment.setContact(customer("c1"));
        payment.setTotalAmount(dec("10"));
        c.setUp(payment);
        const auto result = payment.validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value());
        } else {
            // The assertion ends the test here, because reading the error of a successful result
            // would not be valid.
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code(), c.code);
        }
    }
    ZKPReceivePayment voided;
    voided.setCreditMemoAmount(std::string("10"));
    EXPECT_FALSE(voided.isVoid()) << "a credit memo makes a zero payment no void one";
}

// A credit memo blocks copying for editing with code 1076, and plain copy then returns null, which
// callers must check for. copyPayment still works and carries the memo, the lines and the same
// payment method object over, so that object is shared by both payments.
TEST_F(ReceivePaymentTest, APaymentWithACreditMemoCannotBeCopiedForEditing) {
    auto payment = paymentOf("50");
    payment->setInternalId(std::string("p1"));
    payment->setCreditMemoAmount(std::string("10"));
    auto method = std::make_shared<ZKPPaymentMethod>();
    payment->setPaymentMethod(method);
    const auto edit = payment->copyPaymentForEdit();
    ASSERT_FALSE(edit.has_value());
    EXPECT_EQ(edit.error().code(), 1076);
    EXPECT_EQ(payment->copy(), nullptr);

    const auto duplicate = payment->copyPayment();
    ASSERT_TRUE(duplicate.has_value());
    const auto copied = std::dynamic_pointer_cast<ZKPReceivePayment>(*duplicate);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->creditMemoAmount(), std::optional<std::string>("10"));
    EXPECT_EQ(copied->paymentMethod(), method);
    EXPECT_EQ(copied->lineCount(), 3u);

    // Clearing the memo is the only change before the second try, which shows that nothing else
    // blocked the edit. The editable copy keeps the id p1, so it still stands for the same
    // payment.
    payment->setCreditMemoAmount(std::nullopt);
    const auto editable = payment->copyPaymentForEdit();
    ASSERT_TRUE(editable.has_value());
    EXPECT_EQ((*editable)->internalId(), std::optional<std::string>("p1"));
}

TEST_F(ReceivePaymentTest, TheBodyOfANewPayment) {
    auto payment = paymentOf("120");
    payment->setPaymentNumber(std::string());
    (void)payment->adjustInvoicePaymentsForReceivedPayment();  // 50, 70, 0
    auto method = std::make_shared<ZKPPaymentMethod>();
    method->setInternalId(std::string("m3"));
    payment->setPaymentMethod(method);
    auto deposit = std::make_shared<ZKPDepositToAccount>();
    deposit->setInternalId(std::string("a9"));
    payment->setDepositToAccount(deposit);
    const auto body = payment->toV3Dictionary();
    EXPECT_FALSE(body.contains("AutoDocNumber"));
    EXPECT_EQ(jsonValueForKeyPath(body, "PaymentRefNum"), base::Value(std::string()));
    EXPECT_EQ(jsonValueForKeyPath(body, "CustomerRef.value"), base::Value("c1"));
    EXPECT_EQ(jsonValueForKeyPath(body, "PaymentMethodRef.value"), base::Value("m3"));
    EXPECT_EQ(jsonValueForKeyPath(body, "DepositToAccountRef.value"), base::Value("a9"));
    EXPECT_EQ(jsonValueForKeyPath(body, "TotalAmt"), base::Value(dec("120")));
    // The lookup gives null when the key is absent. The two assertions after it stop the test
    // before the loop indexes into a missing or shorter array.
    const auto* lines = body.find("Line") ? body.find("Line")->asArray() : nullptr;
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 3u);
    const char* ids[] = {"i50", "i100", "i30"};
    // The third line is written with an amount of 0: building the body does not filter lines, that
    // is the job of removeZeroPayments. Order and amounts follow the spread of 120, with 50 for
    // i50 and the remaining 70 for i100.
    const char* paid[] = {"50", "70", "0"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& entry = *(*lines)[i].asDictionary();
        EXPECT_EQ(jsonValueForKeyPath(entry, "Amount"), base::Value(dec(paid[i])));
        // The invoice is not named on the line itself but in the first entry of its LinkedTxn
        // array, by id and type.
        const auto& linked = *(*entry.find("LinkedTxn")->asArray())[0].asDictionary();
        EXPECT_EQ(jsonValueForKeyPath(linked, "TxnId"), base::Value(ids[i]));
        EXPECT_EQ(jsonValueForKeyPath(linked, "TxnType"), base::Value("Invoice"));
    }

    // Without lines the key is left out altogether, so a reader must not expect an empty array.
    ZKPReceivePayment empty;
    EXPECT_FALSE(empty.toV3Dictionary().contains("Line"));
    EXPECT_EQ(empty.getV3PaymentLines(), std::nullopt);
}

TEST_F(ReceivePaymentTest, TheXMLIsAPaymentWithCustomerAndLines) {
    auto payment = paymentOf("50");
    payment->setPaymentNumber(std::string("88"));
    const std::string xml = coreztest::squeezedXML(payment);
    EXPECT_NE(xml.find("<payment"), std::string::npos) << xml;
    EXPECT_NE(xml.find("paymentNumber=\"88\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<customer"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<lines>"), std::string::npos) << xml;
    // The space after the tag name keeps longer names that merely begin with txn out of the count.
    // All three lines are written, although the total has not been spread.
    EXPECT_EQ(coreztest::occurrences(xml, "<txn "), 3u) << xml;
    EXPECT_NE(xml.find("txnId=\"i50\""), std::string::npos) << xml;
}

TEST_F(ReceivePaymentTest, SearchableContactName) {
    ZKPReceivePayment payment;
    // Without a contact the search name is a fixed text, not an empty string, so callers can't use
    // emptiness to detect a missing customer.
    EXPECT_EQ(payment.searchableContactName(), "No customer selected");
    payment.setContact(customer("c1"));
    EXPECT_EQ(payment.searchableContactName(), "Ann");
}

TEST_F(ReceivePaymentTest, TheDemoFillInsNameTheCustomer) {
    auto payment = paymentOf("10");
    payment->fudgeServerData();
    auto body = payment->toV3Dictionary();
    // The reference is taken out first so that the c1 found afterwards can only have been put
    // there by fudgeServerJSONData.
    body.remove("CustomerRef");
    payment->fudgeServerJSONData(body);
    EXPECT_EQ(jsonValueForKeyPath(body, "CustomerRef.value"), base::Value("c1"));
    EXPECT_EQ(jsonValueForKeyPath(body, "SyncToken"), base::Value("0"));
    EXPECT_TRUE(body.contains("DocNumber"));
}

TEST(ReceivePaymentErrorTextsTest, EveryCodeAPaymentReportsHasItsShippedText) {
    const std::int64_t codes[] = {ZKPReceivePayment::kErrorNoCustomer, ZKPReceivePayment::kErrorNegativeAmount,
                                  ZKPReceivePayment::kErrorNoAmount, ZKPReceivePayment::kErrorNumberTooLong,
                                  ZKPReceivePayment::kErrorCreditMemoNotEditable,
                                  ZKPReceivePayment::kErrorAmountTooLarge,
                                  // the transaction rules a payment runs first
                                  1006, 1010, 1011, 1085, 1160};
    const auto table = base::Bundle::main()->stringsTable("en.lproj/Localizable.strings");
    ASSERT_TRUE(table);
    for (const std::int64_t code : codes) {
        // The key is built from the number, so 1006 is looked up as "ZKP.ERROR.1006". A new code
        // listed above needs an entry of that form in the table.
        const std::string key = "ZKP.ERROR." + std::to_string(code);
        const base::Value text = table->get(key);
        // This must hold before the comparison, which dereferences the text, and it also rejects
        // an entry that is present but blank.
        ASSERT_TRUE(text.asString() && !text.asString()->empty()) << key;
        EXPECT_EQ(ZKPError(code).localizedDescription(), *text.asString()) << key;
    }
}

// On the V3 cache, through the shared provider (the financial data accessor) and the real accessors.
class ReceivePaymentOnTheCacheTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The version is set on the shared configuration before anything is written. As that
        // object outlives a single test, TearDown has to clean it up.
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
        // The two jobs of c1 differ in BillWithParent: j1 is billed with its parent, j2 is not, so
        // only the invoices of j1 belong in a payment by c1.
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"j1","DisplayName":"Kitchen","Active":true,"Job":true,"ParentRef":{"value":"c1"},"BillWithParent":true},
            {"Id":"j2","DisplayName":"Porch","Active":true,"Job":true,"ParentRef":{"value":"c1"},"BillWithParent":false}])");
        // Of the four invoices only i1 and i2 should be collected. i3 belongs to j2 and i4 has a
        // balance of 0, and both fall due between 1 and 10 March, so either one taken by mistake
        // would show up between the expected two.
        write(*ZKPInvoiceDA::accessor(), R"([
            {"Id":"i1","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":100,"Balance":100,"DocNumber":"1",
             "TxnDate":"2024-02-01","DueDate":"2024-03-10"},
            {"Id":"i2","SyncToken":"0","CustomerRef":{"value":"j1"},"TotalAmt":40,"Balance":40,"DocNumber":"2",
             "TxnDate":"2024-02-01","DueDate":"2024-03-01"},
            {"Id":"i3","SyncToken":"0","CustomerRef":{"value":"j2"},"TotalAmt":30,"Balance":30,"DocNumber":"3",
             "TxnDate":"2024-02-01","DueDate":"2024-03-05"},
            {"Id":"i4","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":20,"Balance":0,"DocNumber":"4",
             "TxnDate":"2024-02-01","DueDate":"2024-03-02"}])");
    }
    void TearDown() override {
        ZKPAppConfig::cleanup();
        AccessorTest::TearDown();
    }
    // A failed write marks the test as failed but lets it run on, printing the JSON that was
    // refused. Both the return value and the error must report success.
    static void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(accessortest::batch(jsonArray), base::Date(0), nullptr, nullptr, &error))
            << jsonArray;
        EXPECT_FALSE(error);
    }
    // Inside this fixture the name hides the helper of the same name above. It reads the id from
    // the attached invoice instead of the line, accepts a missing list, and shows "-" for a line
    // without an invoice and "?" for an invoice without an external id.
    static std::vector<std::string> invoiceIds(const ZKPReceivePayment& payment) {
        std::vector<std::string> ids;
        if (const auto& lines = payment.txnLineItems())
            for (const auto& line : *lines)
                ids.push_back(line && line->transaction() ? line->transaction()->externalId().value_or("?") : "-");
        return ids;
    }
};

TEST_F(ReceivePaymentOnTheCacheTest, ANewPaymentTakesTheUnpaidInvoicesOfTheCustomerAndItsBilledJobs) {
    const auto customer = ZKPCustomerDataAccessor::accessor()->getCustomerDetailById("c1");
    ASSERT_TRUE(customer);
    const auto payment = ZKPReceivePayment::transactionWithCustomer(customer);
    ASSERT_TRUE(payment);
    // i2 comes first although it is stored second and belongs to the job, because it is due on 1
    // March and i1 on 10 March.
    EXPECT_EQ(invoiceIds(*payment), (std::vector<std::string>{"i2", "i1"})) << "by due day; no paid or other job's invoice";

    // The summary read of each line's invoice: a deleted invoice's line goes.
    write(*ZKPInvoiceDA::accessor(), R"([{"Id":"i2","SyncToken":"1","CustomerRef":{"value":"j1"},"Deleted":true}])");
    // The payment still holds the line it built earlier, so the deletion written to the cache
    // takes effect on it only through this call.
    payment->removeDeletedInvoices();
    EXPECT_EQ(invoiceIds(*payment), std::vector<std::string>{"i1"});
}

/*
 * Checks how the lines of bill payments are stored, read back in order, tested for types other
 * than bills, and deleted in bulk. The tests write lines straight through the line accessor,
 * without storing the payments that own them. A read fills a payment object made in memory, which
 * needs just its id, and attaches the stored bill to each line that has one. What happens to a
 * line whose bill is missing depends on the configured enabling informant, so one test runs with
 * the base one and another installs a different one.
 */
#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPBillPaymentInfo.h"

using accessortest::batch;
using accessortest::json;

namespace {

// Searched for in the captured log, so it has to match the text that the line accessor writes.
constexpr const char* kMissingBills = "Payments with missing bills found";

class BillPaymentLineItemDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPBillPaymentLineItemDA::accessor();
        ASSERT_TRUE(da);
    }
    // The lines of the payments, written as the batch write writes them.
    void write(const std::string& jsonArray) { ASSERT_TRUE(da->updateLineItemsForTransactions(batch(jsonArray))); }
    // An empty due date leaves the DueDate member out altogether. The fragment brings its own
    // leading comma, so the JSON is valid either way.
    void bill(const std::string& id, const std::string& dueDate) {
        const std::string due = dueDate.empty() ? "" : base::format(R"(,"DueDate":"%@")", dueDate);
        ASSERT_TRUE(ZKPBillDA::accessor()->updateOneEntity(json(base::format(R"({"Id":"%@"%@})", id, due))));
    }
    // No payment row is stored for it; the line reads look up their rows by this id.
    static std::shared_ptr<ZKPBillPayment> payment(const std::optional<std::string>& id) {
        auto made = std::make_shared<ZKPBillPayment>();
        made->setInternalId(id);
        return made;
    }
    // "type:id:amount:bill id or -" per line, in the payment's order.
    static std::vector<std::string> lines(const ZKPBillPayment& payment) {
        std::vector<std::string> out;
        // A payment whose lines were never read has no list, which is reported here as no lines.
        if (!payment.txnLineItems()) return out;
        for (const auto& line : *payment.txnLineItems()) {
            const auto& paid = line->transaction();
            out.push_back(line->txnType().value_or("") + ":" + line->txnId().value_or("") + ":" +
                          (line->amount() ? line->amount()->toString() : std::string("?")) + ":" +
                          (paid ? paid->internalId().value_or("?") : std::string("-")));
        }
        return out;
    }
    // The search resumes one character after each match, so overlapping matches count too. The
    // part must not be empty.
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    std::shared_ptr<ZKPBillPaymentLineItemDA> da;
};

// Covers the kinds of line a payment can have here: linked bills, a vendor credit, a line with no
// link, and a line with two links. Which of the bills exist is up to each test.
constexpr const char* kMixedPayment = R"([{"Id":"p1","Line":[
    {"Amount":30,"LinkedTxn":[{"TxnId":"late","TxnType":"Bill"}]},
    {"Amount":5,"LinkedTxn":[{"TxnId":"vc","TxnType":"VendorCredit"}]},
    {"Amount":1,"LinkedTxn":[]},
    {"Amount":7,"LinkedTxn":[{"TxnId":"gone","TxnType":"Bill"}]},
    {"Amount":20,"LinkedTxn":[{"TxnId":"early","TxnType":"Bill"},{"TxnId":"ignored","TxnType":"Bill"}]}]}])";

}  // namespace

TEST_F(BillPaymentLineItemDATest, EachLinkedLineIsOneRowAndUnlinkedOnesAreSkipped) {
    write(kMixedPayment);
    // Five lines give four rows: the line of amount 1 has no link and is skipped, and the line of
    // amount 20 keeps just its first link, so "ignored" is not stored.
    EXPECT_EQ(rows("SELECT transactionId, lineTxnType, lineTxnId, amount FROM bill_payment_lineitemtable_v3"),
              (std::vector<std::string>{"p1|Bill|late|30", "p1|VendorCredit|vc|5", "p1|Bill|gone|7",
                                        "p1|Bill|early|20"}));
    // A rewrite replaces the payment's rows; a deletion stub only removes them.
    write(R"([{"Id":"p1","Line":[{"Amount":9,"LinkedTxn":[{"TxnId":"late","TxnType":"Bill"}]}]},
              {"Id":"p2","Line":[]}])");
    EXPECT_EQ(rows("SELECT transactionId, lineTxnId FROM bill_payment_lineitemtable_v3"),
              (std::vector<std::string>{"p1|late"}));
    write(R"([{"Id":"p1","status":"Deleted"}])");
    EXPECT_TRUE(rows("SELECT * FROM bill_payment_lineitemtable_v3").empty());
    // A row is tied to its payment by id, so an absent id and an empty one are both refused.
    EXPECT_FALSE(da->addLineItemsForTransaction(*json(R"({"Line":[]})").asDictionary()));
    EXPECT_FALSE(da->addLineItemsForTransaction(*json(R"({"Id":"","Line":[]})").asDictionary()));
}

TEST_F(BillPaymentLineItemDATest, LinesSortByTheirBillsDueDatesWithUnpaidOnesLastInQueryOrder) {
    bill("late", "2026-05-01");
    bill("early", "2026-04-01");
    write(kMixedPayment);
    auto p = payment("p1");
    // The capture has to exist before the read, or the messages counted below would be lost.
    zktest::LogCapture log;
    std::shared_ptr<ZKPError> error;
    EXPECT_TRUE(da->readLineItemsForPayment(p, &error));
    // "early" is due in April and "late" in May, so they change places against the stored order.
    // The lines "vc" and "gone" have no bill and hence no due date, and follow in the order they
    // were written.
    EXPECT_EQ(lines(*p), (std::vector<std::string>{"Bill:early:20:early", "Bill:late:30:late",
                                                   "VendorCredit:vc:5:-", "Bill:gone:7:-"}));
    // The base informant enables no linked type: no hollow bill, no error. Each line left without a
    // transaction logs once, the other type's line included.
    EXPECT_FALSE(error);
    EXPECT_EQ(count(log.text(), kMissingBills), 2u) << log.text();
}

TEST_F(BillPaymentLineItemDATest, TheOnlineInformantGivesMissingBillsHollowBillsAndReportsThem) {
    // Must be in place before the first read and stays in scope to the end of the test, so the
    // second read runs under it as well.
    accountingtest::TestPlatformConfiguration configuration{
        base::Dictionary{{"enablingInformant", "ZKWEnablingInformant"}}};
    bill("late", "2026-05-01");
    write(kMixedPayment);
    auto p = payment("p1");
    std::shared_ptr<ZKPError> error;
    EXPECT_TRUE(da->readLineItemsForPayment(p, &error));
    EXPECT_EQ(lines(*p), (std::vector<std::string>{"Bill:late:30:late", "VendorCredit:vc:5:-", "Bill:gone:7:gone",
                                                   "Bill:early:20:early"}));
    // The read returned true and still filled the slot: missing bills are reported, but do not
    // make the read fail.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    const auto& hollow = (*p->txnLineItems())[2]->transaction();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPBill>(hollow));
    EXPECT_FALSE(hollow->dueDate());
    // Without a slot the read still answers YES.
    EXPECT_TRUE(da->readLineItemsForPayment(payment("p1"), nullptr));
}

TEST_F(BillPaymentLineItemDATest, HasNonBillLineItemsCountsRowsOfOtherTypes) {
    write(R"([{"Id":"bills","Line":[{"Amount":1,"LinkedTxn":[{"TxnId":"b1","TxnType":"Bill"}]},
                                    {"Amount":2,"LinkedTxn":[{"TxnId":"b2","TxnType":"Bill"}]}]},
              {"Id":"mixed","Line":[{"Amount":1,"LinkedTxn":[{"TxnId":"b1","TxnType":"Bill"}]},
                                    {"Amount":2,"LinkedTxn":[{"TxnId":"c1","TxnType":"VendorCredit"}]}]}])");
    const struct {
        std::optional<std::string> id;
        // Tells whether the payment has a row of a type other than Bill. No rows, a blank id and
        // no id all count as false.
        bool other;
    } cases[] = {{"bills", false}, {"mixed", true}, {"none", false}, {" ", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("(nil)"));
        EXPECT_EQ(da->hasNonBillLineItems(*payment(c.id)), c.other);
        // canViewTransaction() holds a value exactly where no other type was found, so "mixed" is
        // the one case without it.
        EXPECT_EQ(payment(c.id)->canViewTransaction().has_value(), !c.other);
    }
}

TEST_F(BillPaymentLineItemDATest, DeletingTheLinesOf250PaymentsRunsThreeStatements) {
    std::string text = "[";
    for (int i = 0; i < 250; ++i) text += base::format(R"(%@{"Id":"p%d"})", std::string(i ? "," : ""), i);
    text += "]";
    auto& statements = trace();
    EXPECT_TRUE(da->deleteLineItemsForTransactions(batch(text)));
    std::vector<std::size_t> marks;
    // The trace may hold other statements, so just the deletes are looked at. Each "?" stands for
    // one payment id, and 250 ids split into groups of at most 100 give 100, 100 and 50.
    for (const auto& statement : statements)
        if (statement.starts_with("DELETE")) marks.push_back(count(statement, "?"));
    EXPECT_EQ(marks, (std::vector<std::size_t>{100, 100, 50}));
}

/*
 * Tests the feed of a single transaction, a list of nodes for its changes, its e-mail delivery and
 * the notes attached to it, newest first. Each test writes rows, builds a report from an entity
 * that holds only an id, and turns the generated feed into short labels. The labels give times as
 * seconds relative to a fixed now, so the order and the origin of each node can be read from the
 * expected list. Some tests then look into the first node for the entity loaded from the tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/FeedReportTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "reports/ZKPReportDateFilter.h"
#include "reports/ZKPTransactionFeedReport.h"

namespace {

using feedreporttest::kNow;

// Makes an entity with nothing but its external id, so any other value later found on a feed's
// entity must have been read from the tables.
template <class T>
std::shared_ptr<T> txn(const std::string& id) {
    auto made = std::make_shared<T>();
    made->setExternalId(id);
    return made;
}

class TransactionFeedReportTest : public feedreporttest::FeedReportTest {
protected:
    // "<type>@<seconds from now>" for a transaction node ("mail" for the e-mail node), "Note:<id>" for a
    // note.
    std::vector<std::string> history(ZKPTransactionFeedReport& report) {
        // Generates first, so a test can change the report's filter and call this again to see the
        // new feed.
        report.generate();
        std::vector<std::string> out;
        for (const auto& node : *report.feedForTransaction()) {
            // Nodes that are not transaction nodes are labelled by the fixture's helper, so both
            // kinds keep their place in one list.
            if (const auto* t = dynamic_cast<const ZKPTxnFeedNode*>(node.get())) {
                // The third at sign in the format stands for itself. An invoice node dated 100
                // seconds before now becomes Invoice@-100.
                out.push_back(
                    base::format("%@%@@%ld", t->txnType().value_or("?"),
                                 std::string(t->isEmailStatusNode() ? "/mail" : ""),
                                 static_cast<long>(t->dateModified()->timeIntervalSince1970() - kNow)));
            } else {
                out.push_back(label(*node));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(TransactionFeedReportTest, ASentInvoicesMailNodeIsPlacedByDeliveryTimeAndNoneWithoutAddress) {
    // The three times differ, so each gives a node of its own: updated at -100, delivered at -200
    // and created at -300.
    invoice({.id = "7",
             .customer = "1",
             .updated = kNow - 100,
             .delivered = kNow - 200,
             .email = "a@example.com",
             .created = kNow - 300});
    // This invoice has the same times but no address, so its delivery time alone must not give a
    // mail node.
    invoice(
        {.id = "8", .customer = "1", .updated = kNow - 100, .delivered = kNow - 200, .created = kNow - 300});
    ZKPTransactionFeedReport sent(txn<ZKPInvoice>("7"), false);
    EXPECT_EQ(history(sent), (std::vector<std::string>{"Invoice@-100", "Invoice/mail@-200", "Invoice@-300"}));
    // The first node is the newest one. Its entity carries the number, address and amount of the
    // row, none of which were set on the entity given to the report.
    const auto current = std::dynamic_pointer_cast<ZKPTxnFeedNode>(sent.feedForTransaction()->front());
    auto entity = std::dynamic_pointer_cast<ZKPInvoice>(current->transaction());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->invoiceNumber(), "INV-7");
    EXPECT_EQ(entity->transactionEmailAddress(), "a@example.com");
    EXPECT_EQ(entity->totalAmount(), base::Decimal::fromString("100"));

    ZKPTransactionFeedReport unsent(txn<ZKPInvoice>("8"), false);
    EXPECT_EQ(history(unsent), (std::vector<std::string>{"Invoice@-100", "Invoice@-300"}));
}

TEST_F(TransactionFeedReportTest, ANeverChangedTransactionGivesOneNodeAndANoteOfTheSameSecondComesFirst) {
    invoice({.id = "7", .customer = "1", .updated = kNow - 100});
    note("n1", kNow - 100, "Image", {"Invoice:7"});
    // This note is newer than the invoice and leads the feed, while n1 shares the invoice's second
    // and shows how a tie is settled.
    note("n2", kNow - 50, "Other", {"Invoice:7"});
    // A Signature note stays out of the feed, although at -10 it would be the newest node.
    note("sig", kNow - 10, "Signature", {"Invoice:7"});
    ZKPTransactionFeedReport report(txn<ZKPInvoice>("7"), false);
    EXPECT_EQ(history(report), (std::vector<std::string>{"Note:n2", "Note:n1", "Invoice@-100"}));

    // A date filter that excludes the transaction's day leaves the notes.
    auto filter = std::make_shared<ZKPReportDateFilter>();
    // The range starts tomorrow. Both notes are older than that too and still appear, so the
    // filter acts on the transaction and not on its notes.
    filter->setFromDate(base::Date(day(1)));
    report.setDateFilter(filter);
    EXPECT_EQ(history(report), (std::vector<std::string>{"Note:n2", "Note:n1"}));
}

TEST_F(TransactionFeedReportTest, ADeletedJournalEntryIsKeptADeletedInvoiceIsNot) {
    // The create and update times are equal, so the entry gives one node. The row is marked
    // deleted and must still be found.
    exec(
        "INSERT INTO journal_entry_table_v3 (id, createTime, lastUpdateTime, syncToken, docNumber, txnDate, "
        "deleted) "
        "VALUES ('j1', ?, ?, '0', 'JE-1', ?, 1)",
        {base::Value(kNow - 100), base::Value(kNow - 100), base::Value(day(-1))});
    invoice({.id = "7", .customer = "1", .updated = kNow - 100, .deleted = 1});
    ZKPTransactionFeedReport journal(txn<ZKPJournalEntry>("j1"), false);
    EXPECT_EQ(history(journal), (std::vector<std::string>{"JournalEntry@-100"}));
    auto entry = std::dynamic_pointer_cast<ZKPJournalEntry>(
        std::dynamic_pointer_cast<ZKPTxnFeedNode>(journal.feedForTransaction()->front())->transaction());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->docNumber(), "JE-1");
    ZKPTransactionFeedReport deleted(txn<ZKPInvoice>("7"), false);
    // The invoice row exists, but its deleted mark keeps it out and the feed is empty, not null.
    EXPECT_EQ(history(deleted), (std::vector<std::string>{}));
}

TEST_F(TransactionFeedReportTest, ARefundReceiptGivesAnEmptyFeed) {
    note("n1", kNow - 100, "Image", {"RefundReceipt:r1"});
    ZKPTransactionFeedReport report(txn<ZKPRefundReceipt>("r1"), false);
    // There is no query for this type, and generating then gives an empty feed that leaves out
    // even the note attached to the receipt.
    EXPECT_FALSE(report.sqlForTransaction(*report.transaction()));
    EXPECT_EQ(history(report), (std::vector<std::string>{}));
}

TEST_F(TransactionFeedReportTest, TheOlderTablesMatchTheExternalId) {
    // The version is set on the shared configuration and makes the report query the older invoice
    // table.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    // The internal and external ids differ, so the row is found by 77 only if the query compares
    // the external id.
    exec(
        "INSERT INTO invoice_table (internalId, externalId, createTime, lastUpdateTime, customerId, "
        "invoiceNumber, "
        "txnDate, totalAmount, balance, deleted) VALUES ('i-1', '77', ?, ?, '1', 'OLD-1', ?, '10', '10', 0)",
        {base::Value(kNow - 100), base::Value(kNow - 100), base::Value(day(-1))});
    ZKPTransactionFeedReport report(txn<ZKPInvoice>("77"), false);
    EXPECT_NE(
        report.sqlForTransaction(*report.transaction())->find("FROM invoice_table WHERE externalId = ?"),
        std::string::npos);
    EXPECT_EQ(history(report), (std::vector<std::string>{"Invoice@-100"}));
    auto entity = std::dynamic_pointer_cast<ZKPInvoice>(
        std::dynamic_pointer_cast<ZKPTxnFeedNode>(report.feedForTransaction()->front())->transaction());
    EXPECT_EQ(entity->invoiceNumber(), "OLD-1");
    EXPECT_EQ(entity->externalId(), "77");
    // The shared configuration is not owned by this test, so the version is cleared again for
    // whatever runs next.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::nullopt);
}

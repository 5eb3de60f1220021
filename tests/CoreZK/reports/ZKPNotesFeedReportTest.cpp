#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/FeedReportTestSupport.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPVendor.h"
#include "model/feed/ZKPExpenseNoteFeedNode.h"
#include "reports/ZKPExpenseFeedReport.h"
#include "reports/ZKPNotesFeedReport.h"
#include "reports/ZKPReportDelegate.h"
#include "reports/ZKPUnassignedNotesFeedReport.h"

namespace {

using feedreporttest::kNow;

class Delegate : public ZKPNotesFeedReportDelegate, public ZKPReportDelegate {
public:
    bool isAttachedToTransactionAttachable(const std::shared_ptr<ZKPAttachable>& attachable) override {
        return attachable->internalId() == attachedId;
    }
    void entitiesCacheUpdatedForReport(ZKPReport&) override { ++told; }
    std::string attachedId;
    int told = 0;
};

class NotesFeedReportTest : public feedreporttest::FeedReportTest {
protected:
    static std::vector<std::string> ids(const ZKPNotesFeed::ListPtr& list) {
        if (!list) return {"none"};
        return labels(*list);
    }
    std::shared_ptr<ZKPInvoice> invoice7() {
        auto made = std::make_shared<ZKPInvoice>();
        made->setExternalId(std::string("7"));
        return made;
    }
};

}  // namespace

TEST_F(NotesFeedReportTest, ANoteOfTheCustomerAndTheEditedTransactionStandsUnderTheTransactionOnly) {
    customer("1");
    customer("2", "1");
    note("both", kNow - 100, "Image", {"Customer:1", "Invoice:7"});
    note("own", kNow - 200, "Other", {"Customer:1"});
    note("job", kNow - 300, "Other", {"Customer:2"});
    ZKPNotesFeedReport report;
    report.generateForCustomer(customerObject("1"), nullptr);
    EXPECT_EQ(ids(report.customerNotesFilteredBy("")), (std::vector<std::string>{"Note:both", "Note:own"}));
    EXPECT_EQ(ids(report.transactionNotesFilteredBy("")), (std::vector<std::string>{"none"}));

    report.setTransaction(invoice7());
    report.generate();
    EXPECT_EQ(ids(report.customerNotesFilteredBy("")), (std::vector<std::string>{"Note:own"}));
    EXPECT_EQ(ids(report.transactionNotesFilteredBy("")), (std::vector<std::string>{"Note:both"}));

    // The delegate's answer stands for the stored links.
    auto delegate = std::make_shared<Delegate>();
    delegate->attachedId = "own";
    report.generateForCustomer(customerObject("1"), delegate);
    EXPECT_EQ(ids(report.customerNotesFilteredBy("")), (std::vector<std::string>{"Note:both"}));

    EXPECT_EQ(ids(ZKPNotesFeedReport::notesForCustomer(customerObject("1"))),
              (std::vector<std::string>{"Note:both", "Note:own"}));
    EXPECT_EQ(ids(ZKPNotesFeedReport::notesForTransaction(invoice7())),
              (std::vector<std::string>{"Note:both"}));
}

TEST_F(NotesFeedReportTest, ANoteOfNothingIsSharedByAllAndUnattachedAndSignaturesAreInNoFeed) {
    customer("1");
    note("free", kNow - 100, "Document", {});
    note("linked", kNow - 200, "Image", {"Customer:1", "Invoice:7"});
    note("sig", kNow - 50, "Signature", {});
    note("sig2", kNow - 60, "Signature", {"Customer:1", "Invoice:7"});
    note("photo", kNow - 70, "Contact Photo", {"Customer:1"});
    ZKPNotesFeedReport report;
    report.setCustomer(customerObject("1"));
    report.generate();
    EXPECT_EQ(ids(report.allNotesFilteredBy("")), (std::vector<std::string>{"Note:free", "Note:linked"}));
    EXPECT_EQ(ids(report.unattachedNotesFilteredBy("")), (std::vector<std::string>{"Note:free"}));
    EXPECT_EQ(report.allNotes()->simpleNotes()->front(), report.unattachedNotes()->simpleNotes()->front());
    EXPECT_EQ(ids(report.customerNotesFilteredBy("")), (std::vector<std::string>{"Note:linked"}));
    EXPECT_EQ(ids(ZKPNotesFeedReport::notesForTransaction(invoice7())),
              (std::vector<std::string>{"Note:linked"}));

    ZKPUnassignedNotesFeedReport unassigned;
    unassigned.generate();
    ASSERT_EQ(unassigned.unassignedNotesFeed().size(), 1u);
    EXPECT_EQ(unassigned.unassignedNotesFeed().front()->internalId(), "free");
}

TEST_F(NotesFeedReportTest, AReloadRegeneratesOnlyForWatchedTypes) {
    customer("1");
    ZKPNotesFeedReport report;
    auto delegate = std::make_shared<Delegate>();
    report.setDelegate(delegate);
    report.setCustomer(customerObject("1"));
    report.generate();
    note("n", kNow - 100, "Image", {"Customer:1"});
    struct Case {
        std::vector<std::string> types;
        bool regenerates;
    } cases[] = {
        {{ZKPEntityBase::entityType(ZKPVendor::runtimeClass)}, false},
        {{ZKPEntityBase::entityType(ZKPAttachable::runtimeClass)}, true},
        {{ZKPEntityBase::entityType(ZKPCustomer::runtimeClass)}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        report.setAllNotes(std::make_shared<ZKPNotesFeed>());
        delegate->told = 0;
        auto list = std::make_shared<ZKPUpdatedEntitiesList>();
        for (const auto& type : c.types) list->addEntityType(type);
        report.entitiesCacheUpdated(list);
        EXPECT_EQ(report.allNotes()->simpleNotes()->size(), c.regenerates ? 1u : 0u) << c.types.size();
        EXPECT_EQ(delegate->told, c.regenerates ? 1 : 0);
    }
}

TEST_F(NotesFeedReportTest, TheExpenseReportListsEveryPurchaseAndGeneratesOnItsFirstSearch) {
    customer("1");
    purchase("p1", "Vendor", "v5", kNow - 300, {{"60", "1"}});
    purchase("p2", "Vendor", "v5", kNow - 100, {{"60", ""}});
    ZKPExpenseFeedReport report;
    report.setCustomer(customerObject("1"));
    EXPECT_FALSE(report.notesFeed());
    const auto found = report.customerExpensesFilteredBy("");
    ASSERT_TRUE(found);
    std::vector<std::string> purchases;
    for (const auto& node : *found) {
        auto expense = std::dynamic_pointer_cast<ZKPExpenseNoteFeedNode>(node);
        ASSERT_TRUE(expense && expense->purchase());
        purchases.push_back(expense->purchase()->internalId().value_or("?"));
        EXPECT_EQ(expense->customer(), report.customer());
    }
    EXPECT_EQ(purchases, (std::vector<std::string>{"p2", "p1"}));

    const auto vendors = std::make_shared<ZKPUpdatedEntitiesList>();
    vendors->addEntityType(ZKPEntityBase::entityType(ZKPVendor::runtimeClass));
    const auto kept = report.notesFeed();
    report.entitiesCacheUpdated(vendors);
    EXPECT_EQ(report.notesFeed(), kept);
    const auto purchasesChanged = std::make_shared<ZKPUpdatedEntitiesList>();
    purchasesChanged->addEntityType(ZKPEntityBase::entityType(ZKPPurchase::runtimeClass));
    report.entitiesCacheUpdated(purchasesChanged);
    EXPECT_NE(report.notesFeed(), kept);
}

TEST_F(NotesFeedReportTest, TwoStoredRowsOfOnePurchaseGiveOneExpenseFromTheNewerRow) {
    // A purchase table without its key can hold one purchase twice.
    exec("CREATE TABLE purchase_copy AS SELECT * FROM purchase_table_v3 WHERE 0");
    exec("DROP TABLE purchase_table_v3");
    exec("CREATE TABLE purchase_table_v3 AS SELECT * FROM purchase_copy");
    exec("DROP TABLE purchase_copy");
    customer("1");
    purchase("p1", "Vendor", "v5", kNow - 300, {{"60", "1"}});
    exec("INSERT INTO purchase_table_v3 (id, createTime, lastUpdateTime, txnDate, syncToken, purchaseNumber, "
         "accountRef, paymentType, entityType, entityRef, totalAmount, deleted) "
         "VALUES ('p1', ?, ?, ?, '1', 'P-newer', '90', 'Cash', 'Vendor', 'v5', '25', 0)",
         {base::Value(kNow - 300), base::Value(kNow - 100), base::Value(day(-2))});
    purchase("p2", "Vendor", "v5", kNow - 200, {{"60", ""}});
    ZKPPurchaseDA::accessor()->clearMemCache();
    ASSERT_EQ(rows("SELECT id FROM purchase_table_v3 WHERE id='p1'").size(), 2u);

    ZKPExpenseFeedReport report;
    const auto found = report.customerExpensesFilteredBy("");
    ASSERT_TRUE(found);
    std::vector<std::string> purchases;
    for (const auto& node : *found) {
        auto expense = std::dynamic_pointer_cast<ZKPExpenseNoteFeedNode>(node);
        ASSERT_TRUE(expense && expense->purchase());
        purchases.push_back(expense->purchase()->internalId().value_or("?") + " " +
                            expense->purchase()->txnNumber().value_or("?"));
    }
    EXPECT_EQ(purchases, (std::vector<std::string>{"p1 P-newer", "p2 P-p2"}));
}

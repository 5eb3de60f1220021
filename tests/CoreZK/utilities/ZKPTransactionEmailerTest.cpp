/*
 * Sends a transaction by e-mail through the recorded data manager and checks what the delegate
 * hears afterwards. The emailer issues one request; once that is answered it looks the transaction
 * up again by internal id and type in the financial data provider, and passes on what it finds.
 * Tests fill the fake provider or leave it empty, then complete the request with answerLast or
 * failLast.
 */
#include "utilities/ZKPTransactionEmailer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/accounting/ZKPInvoice.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "CoreZK/support/RecordingDataFetcher.h"

namespace {

class RecordingEmailerDelegate : public ZKPTransactionEmailerDelegate {
public:
    void transactionEmailingSucceeded(const std::shared_ptr<ZKPTransaction>& transaction) override {
        succeeded.push_back(transaction);
    }
    void transactionEmailingFailed(const std::optional<base::Error>& error, bool wasCancelled) override {
        // A missing error is stored as code 0, so a test that expects a real error should use
        // another code, such as 7 below.
        failed.emplace_back(error ? error->code() : 0, wasCancelled);
    }
    std::vector<std::shared_ptr<ZKPTransaction>> succeeded;
    std::vector<std::pair<std::int64_t, bool>> failed;
};

class ZKPTransactionEmailerTest : public datatransfertest::DataManagerTest {
protected:
    // Sends an invoice and leaves the request open for the caller to complete. The id "9" has to
    // be set before sending, as the later lookup uses it. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value.
    std::shared_ptr<ZKPInvoice> sentInvoice() {
        auto invoice = std::make_shared<ZKPInvoice>();
        invoice->setInternalId("9");
        emailer->emailTransaction(invoice, "Subject", "Message", delegate);
        EXPECT_EQ(operations(), std::vector<std::string>{"emailTransaction"});
        return invoice;
    }

    accountingtest::FakeFinancialDataProvider::Installed provider = accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPTransactionEmailer> emailer = std::make_shared<ZKPTransactionEmailer>();
    std::shared_ptr<RecordingEmailerDelegate> delegate = std::make_shared<RecordingEmailerDelegate>();
};

TEST_F(ZKPTransactionEmailerTest, ASentTransactionComesBackReRead) {
    auto reread = std::make_shared<ZKPInvoice>();
    // Keyed by type and then id, the reverse of the recorded detailQueries, where the id comes
    // first.
    provider->transactionDetails[{"invoice", "9"}] = reread;
    auto invoice = sentInvoice();
    EXPECT_EQ(emailer->entityType(), "invoice");
    EXPECT_EQ(emailer->originalTransaction(), invoice);
    EXPECT_EQ(requests.back().entity, invoice);
    // Subject and text travel as one array of two, in this order.
    EXPECT_EQ(requests.back().argument, base::Value(base::Array{base::Value("Subject"), base::Value("Message")}));
    answerLast(nullptr);
    ASSERT_EQ(delegate->succeeded.size(), 1u);
    // The answer itself was null and the sent invoice is another object, so this pointer can only
    // come from the provider's lookup.
    EXPECT_EQ(delegate->succeeded[0], reread);
    EXPECT_TRUE(delegate->failed.empty());
}

TEST_F(ZKPTransactionEmailerTest, ATransactionMissingFromTheCacheStillCallsBackWithNull) {
    // Nothing is stored under the invoice's key, so the lookup comes back empty. The mail has gone
    // out all the same, which is why success is reported with a null transaction that delegates
    // must expect.
    sentInvoice();
    answerLast(nullptr);
    ASSERT_EQ(provider->detailQueries.size(), 1u);
    EXPECT_EQ(provider->detailQueries[0].first, "9");
    EXPECT_EQ(provider->detailQueries[0].second, "invoice");
    ASSERT_EQ(delegate->succeeded.size(), 1u);
    EXPECT_EQ(delegate->succeeded[0], nullptr);
}

TEST_F(ZKPTransactionEmailerTest, AFailureReachesTheDelegate) {
    sentInvoice();
    failLast(base::Error("ZKPErrorDomain", 7));
    ASSERT_EQ(delegate->failed.size(), 1u);
    EXPECT_EQ(delegate->failed[0].first, 7);
    EXPECT_TRUE(delegate->succeeded.empty());
}

}  // namespace

// A full refresh of a believable company with the shipped sync profile: the demo's books on the V3 batch
// resource of the local test service, every page of every entity kind the profile asks for, and the cache
// holding each row and each sum the books hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/data_transfer/V3FetcherOutcomeDelegate.h"
#include "DemoBooks.h"
#include "base/Clock.h"
#include "base/Decimal.h"
#include "base/DispatchQueue.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace {

using zktest::DemoBooks;
using zktest::V3BatchService;

using EndDelegate = v3test::OutcomeDelegate;

// Joins the demo books, the batch service and a real fetcher: the fetcher's batch calls reach the
// local service, whose script answers them from the books, and the rows it stores are then read
// back from the company cache.
class V3DataFetcherDemoCompanyTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        // The batch service is given only the path, so the local service's own address is cut off
        // the front of the client's URL. The server URL must be set before this, since the
        // client's base URL is built on it.
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        batch = std::make_unique<V3BatchService>(url.substr(service.url("").size()));
        // The script reads the member books at each call, so a test may assign other books after
        // SetUp and before its refresh.
        batch->setScript([this](const V3BatchService::Call& call) { return books.answer(call); });
        service.install(*batch);
    }
    void TearDown() override {
        // Work on one queue can hand work to another or to the main loop, so one pass may leave
        // some behind; the queues are emptied in three rounds before the shared clients they may
        // use are taken down.
        for (int i = 0; i < 3; ++i) {
            ZKPV3DataFetcher::consumingQueue()->sync([] {});
            ZKPV3DataFetcher::persistenceQueue()->sync([] {});
            manager->operationQueue()->waitUntilAllOperationsAreFinished();
            zktest::pumpPending(0.05);
        }
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    // A refresh with the shipped profile, to its end.
    std::string refresh() {
        auto fetcher = ZKPV3DataFetcher::dataFetcher();
        fetcher->refreshLocalCache(delegate);
        // The delegate is the fixture's and its outcome is not cleared here, so a second refresh
        // in the same test would find the first one's outcome and not wait.
        EXPECT_TRUE(zktest::pumpUntil([&] { return !delegate->outcome.empty(); }, 120));
        for (int i = 0; i < 3; ++i) {
            ZKPV3DataFetcher::persistenceQueue()->sync([] {});
            manager->operationQueue()->waitUntilAllOperationsAreFinished();
            zktest::pumpPending(0.05);
        }
        return delegate->outcome;
    }
    // The sum of a column of the live rows, with exact decimals.
    base::Decimal sum(const std::string& table, const std::string& column) {
        base::Decimal total;
        // Added here and not by SQL's SUM, which works in floating point once a value is not an
        // integer. A row given as "-" adds nothing, and a deleted column that is NULL counts as
        // not deleted.
        for (const auto& text : rows("SELECT " + column + " FROM " + table + " WHERE IFNULL(deleted, 0) = 0"))
            if (text != "-") total += base::Decimal::fromString(text);
        return total;
    }
    std::size_t count(const std::string& table) {
        return std::stoul(rows("SELECT COUNT(*) FROM " + table + " WHERE IFNULL(deleted, 0) = 0").at(0));
    }

    DemoBooks books;
    std::unique_ptr<V3BatchService> batch;  // outlives the service's handlers
    zktest::TestService service;
    std::shared_ptr<EndDelegate> delegate = std::make_shared<EndDelegate>();
};

struct Kept {
    const char* kind;
    const char* table;
    const char* totalColumn;  // none for a list
};

TEST_F(V3DataFetcherDemoCompanyTest, AFullRefreshKeepsEveryRowAndSumOfTheCompanyOverSeveralPages) {
    // 110 customers: 1,100 invoices, two pages of the profile's 1,000.
    books = DemoBooks::generated(110, "Harbor Lane Landscaping", sameDayNoonUTC(base::Clock::now()));
    ASSERT_EQ(refresh(), "completed");

    const Kept kept[] = {{"Account", "account_table_v3", nullptr},
                         {"TaxRate", "salestax_table_v3", nullptr},
                         {"TaxCode", "salestaxcode_table_v3", nullptr},
                         {"Customer", "customer_table_v3", nullptr},
                         {"Vendor", "vendor_table_v3", nullptr},
                         {"Item", "item_table_v3", nullptr},
                         {"Invoice", "invoice_table_v3", "totalAmount"},
                         {"Estimate", "estimate_table_v3", "totalAmount"},
                         {"SalesReceipt", "salesreceipt_table_v3", "totalAmount"},
                         {"Payment", "received_payment_table_v3", "totalAmount"},
                         {"Bill", "bill_table_v3", "totalAmount"},
                         {"BillPayment", "bill_payment_table_v3", "totalAmount"},
                         {"Purchase", "purchase_table_v3", "totalAmount"},
                         {"JournalEntry", "journal_entry_table_v3", nullptr}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.kind);
        const auto expected = books.totals(k.kind);
        EXPECT_EQ(count(k.table), expected.count);
        // Totals are compared as text, so the decimals must agree exactly; kinds with no total
        // column are checked by row count alone.
        if (k.totalColumn) {
            EXPECT_EQ(sum(k.table, k.totalColumn).toString(), expected.total.toString());
        }
    }
    EXPECT_EQ(sum("invoice_table_v3", "balance").toString(), books.totals("Invoice").balance.toString());
    // Paged as the client pages: the second page of invoices is asked from the update time the first ended at.
    std::vector<std::string> invoiceQueries;
    // Only query items count, and only those on invoices. The 1,100 invoices need two queries, for
    // 1,000 and then 100, so a third would mean a page asked for twice or an extra empty one.
    for (const auto& call : batch->calls())
        for (const auto& item : call.items)
            if (item.query && item.query->find("FROM Invoice") != std::string::npos) invoiceQueries.push_back(*item.query);
    ASSERT_EQ(invoiceQueries.size(), 2u);
    // The epoch as start time would ask for the first page again.
    EXPECT_EQ(invoiceQueries[1].find("'1970-01-01T00:00:00.000Z'"), std::string::npos) << invoiceQueries[1];
}

}  // namespace

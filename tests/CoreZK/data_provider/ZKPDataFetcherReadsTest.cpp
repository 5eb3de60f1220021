/*
 * Starts ZKPDataFetcher reads against a test service and checks the XML they send, along with the
 * calls a recording delegate receives. A test prepares stored update times or model objects,
 * starts a fetch, blocks in waitForEnd and only then reads the bodies, since the outcome is not
 * known before the fetch has ended. Bodies pile up for the length of a test, so tests with several
 * fetches pick theirs by count or take the last. They also put a new delegate in place before each
 * further fetch, so that its snapshot holds the calls of that fetch alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2FetcherTestSupport.h"
#include "base/Clock.h"
#include "data_provider/ZKPDataFetcher.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPRefundReceipt.h"

namespace {

constexpr double kDay = 86400;

class DataFetcherReadsTest : public v2test::V2FetcherTest {
protected:
    void SetUp() override {
        V2FetcherTest::SetUp();
        fetcher = ZKPDataFetcher::dataFetcher();
    }

    std::shared_ptr<ZKPDataFetcher> fetcher;

    // The one body sent to the operations endpoint.
    std::string sentBody() {
        // The size check is EXPECT because gtest's ASSERT macros need a function returning void.
        // With no body the result is an empty string, so callers fail on their own counts instead
        // of calling front() on an empty vector.
        const auto bodies = bodiesTo(opsPath());
        EXPECT_EQ(bodies.size(), 1u);
        return bodies.empty() ? std::string() : bodies.front();
    }
    // Keeps the order of the reads in the body. A read without a type yields "?", so it still
    // takes its place in the list and shows up in a comparison.
    static std::vector<std::string> types(const std::string& body) {
        std::vector<std::string> out;
        for (const auto& tag : elements(body, "zkReadOperation"))
            out.push_back(attribute(tag, "type").value_or("?"));
        return out;
    }
    static std::string text(base::Date date) { return rfc3339ZuluDateStringWithMilliseconds(date); }
    // The id is set as internal here and as external in customer(); the tests expect either kind
    // in the id element of a detail read.
    static std::shared_ptr<ZKPRefundReceipt> withIdRefund(const std::string& id) {
        auto made = std::make_shared<ZKPRefundReceipt>();
        made->setInternalId(id);
        return made;
    }
    static std::shared_ptr<ZKPCustomer> customer(const std::string& id) {
        auto made = std::make_shared<ZKPCustomer>();
        made->setExternalId(id);
        return made;
    }
};

// The order counts, because tests compare this list with the reads of a body as whole vectors.
// Invoice comes last.
const std::vector<std::string> kCacheableTypes = {
    "companyPreferences", "taxcode",        "sales_tax", "term",
    "customer_msg",       "template",       "item",      "item_group_component",
    "discount",           "payment_method", "customer",  "sales_receipt",
    "estimate",           "payment",        "invoice"};

TEST_F(DataFetcherReadsTest, TheFirstRefreshReadsOpenInvoicesInWholeDaysAroundNow) {
    // Must be in place before the refresh, since the expected window is computed from this exact
    // time. The half second shows that the bounds are not rounded to midnight: 403 days back is
    // 1665180800.5 and 372 days ahead is 1732140800.5.
    base::Clock::VirtualScope clock(base::Date(1700000000.5));
    fetcher->refreshLocalCache(delegate);
    waitForEnd();
    const std::string body = sentBody();
    EXPECT_EQ(types(body), kCacheableTypes);
    EXPECT_TRUE(fetcher->isRefresher());
    const auto filters = elements(body, "transactionFilter");
    // An ASSERT, because the lines below index filters[0].
    ASSERT_EQ(filters.size(), 1u) << "only the invoice read has a filter";
    EXPECT_EQ(attribute(filters[0], "status"), "open");
    EXPECT_EQ(attribute(filters[0], "dateFrom"), text(base::Date(1700000000.5 - 403 * kDay)));
    EXPECT_EQ(attribute(filters[0], "dateTo"), text(base::Date(1700000000.5 + 372 * kDay)));
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "received nil", "completed"}));
}

TEST_F(DataFetcherReadsTest, ALaterRefreshSendsEachReadWithItsLastUpdateTimeAndInvoicesWithoutFilter) {
    const base::Date stored(1690000000);
    // Every type needs a stored time before the refresh starts; this is the only setup that
    // differs from the first refresh, and it replaces the open-invoice window with updatedSince.
    for (const auto& type : kCacheableTypes)
        ASSERT_TRUE(provider()->setLastUpdateTimeFor(type, stored, stored));
    fetcher->refreshLocalCache(delegate);
    waitForEnd();
    const std::string body = sentBody();
    const auto reads = elements(body, "zkReadOperation");
    ASSERT_EQ(reads.size(), kCacheableTypes.size());
    for (const auto& read : reads) EXPECT_EQ(attribute(read, "updatedSince"), text(stored)) << read;
    EXPECT_TRUE(elements(body, "transactionFilter").empty());
}

TEST_F(DataFetcherReadsTest, GetAllDataReadsEverythingInFullWithTheAllFilter) {
    const base::Date stored(1690000000);
    // The stored times give the updatedSince check below its meaning: without them a missing
    // attribute would not show that getAllData ignores them.
    for (const auto& type : kCacheableTypes)
        ASSERT_TRUE(provider()->setLastUpdateTimeFor(type, stored, stored));
    fetcher->getAllData(delegate);
    waitForEnd();
    const std::string body = sentBody();
    // blocks keeps the content of each read, which is needed to look for the filter nested inside
    // it. The filter is expected on all types, not just on invoices.
    const auto reads = blocks(body, "zkReadOperation");
    ASSERT_EQ(reads.size(), kCacheableTypes.size());
    for (const auto& read : reads) {
        EXPECT_FALSE(attribute(read, "updatedSince")) << read;
        const auto filter = elements(read, "transactionFilter");
        ASSERT_EQ(filter.size(), 1u) << read;
        EXPECT_EQ(attribute(filter[0], "status"), "all");
        EXPECT_EQ(attribute(filter[0], "dateFrom"), text(base::Date(0)));
        EXPECT_EQ(attribute(filter[0], "dateTo"), text(base::Date::distantFuture()));
    }
}

TEST_F(DataFetcherReadsTest, PerCustomerListsAreFullReadsRestrictedToTheCustomers) {
    // One row per list method. The size is text because it is compared with an XML attribute, and
    // a status of nullopt means that no transactionFilter may be sent.
    struct Case {
        std::string name;
        std::function<void(ZKPDataFetcher&, const base::Value&)> call;
        std::string type;
        std::string size;
        std::optional<std::string> status;
    };
    auto two = base::Value(base::Array{base::Value(std::static_pointer_cast<base::Object>(customer("c1"))),
                                       base::Value(std::static_pointer_cast<base::Object>(customer("c2")))});
    // The lambdas reach delegate through the fixture, not through a copy, so each call uses the
    // delegate that the loop has just put in place.
    const std::vector<Case> cases = {
        {"estimates",
         [&](ZKPDataFetcher& f, const base::Value& c) { f.fetchEstimatesForCustomers(c, delegate); },
         "estimate", "50", std::nullopt},
        {"paid invoices",
         [&](ZKPDataFetcher& f, const base::Value& c) { f.fetchPaidInvoicesForCustomers(c, delegate); },
         "invoice", "300", "paid"},
        {"sales receipts",
         [&](ZKPDataFetcher& f, const base::Value& c) { f.fetchSalesReceiptsForCustomers(c, delegate); },
         "sales_receipt", "300", std::nullopt},
        {"payments",
         [&](ZKPDataFetcher& f, const base::Value& c) { f.fetchReceivePaymentsForCustomers(c, delegate); },
         "payment", "50", std::nullopt},
    };
    // Stored times for the four types make a missing updatedSince proof of a full read.
    for (const auto& type : {"estimate", "invoice", "sales_receipt", "payment"})
        ASSERT_TRUE(provider()->setLastUpdateTimeFor(std::string(type), base::Date(1690000000),
                                                     base::Date(1690000000)));
    // Counts the bodies expected so far: 1 after the estimates, 4 after the payments. A case that
    // sends nothing, or two bodies, fails here before back() can pick the wrong one.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<v2test::RecordingDelegate>();
        auto one = ZKPDataFetcher::dataFetcher();
        c.call(*one, two);
        waitForEnd();
        const auto bodies = bodiesTo(opsPath());
        ASSERT_EQ(bodies.size(), ++sent);
        const auto reads = blocks(bodies.back(), "zkReadOperation");
        ASSERT_EQ(reads.size(), 1u) << "one read for both customers";
        EXPECT_EQ(attribute(reads[0], "type"), c.type);
        EXPECT_FALSE(attribute(reads[0], "updatedSince")) << "a full read";
        // at(0) throws if the element is missing, which gtest reports as a failure of this test.
        EXPECT_EQ(attribute(elements(reads[0], "pagingInfo").at(0), "size"), c.size);
        const auto party = blocks(reads[0], "partyReferenceIdList");
        ASSERT_EQ(party.size(), 1u);
        EXPECT_EQ(blocks(party[0], "id"), (std::vector<std::string>{"<id>c1</id>", "<id>c2</id>"}));
        const auto filter = elements(reads[0], "transactionFilter");
        // Both checks are needed: a filter without a status attribute would also compare equal to
        // nullopt, and only the size check rejects it.
        EXPECT_EQ(filter.empty() ? std::nullopt : attribute(filter[0], "status"), c.status);
        EXPECT_EQ(filter.size(), c.status ? 1u : 0u);
        EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "received nil", "completed"}));
    }
    // Paid invoices of every customer.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    ZKPDataFetcher::dataFetcher()->fetchPaidInvoices(delegate);
    waitForEnd();
    const auto all = blocks(bodiesTo(opsPath()).back(), "zkReadOperation");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(blocks(all[0], "partyReferenceIdList").empty());
    EXPECT_EQ(attribute(elements(all[0], "pagingInfo").at(0), "size"), "300");
}

TEST_F(DataFetcherReadsTest, EntityDetailsGoToTheV2EndpointOrAsADetailRead) {
    auto invoice = std::make_shared<ZKPInvoice>();
    // The prefix matters: the v2 request carries it apart from the number, as idDomain "NV" and id
    // 145, while the detail read further down sends "NV!145" whole.
    invoice->setInternalId(std::string("NV!145"));
    // A sales transaction without dependents: the v2 data-services read of its type.
    fetcher->fetchEntityDetails(invoice, false, delegate);
    waitForEnd();
    const std::string v2Path = "/zkp/nvs/sb/invoice/v2/" + realmId();
    auto v2 = service.lastRequest(v2Path);
    ASSERT_TRUE(v2) << "sent to " << (service.requests().empty() ? "" : service.requests().back().path);
    // The leading ">" ties the match to the start of the element's text, so an unsplit "NV!145"
    // would not pass.
    EXPECT_NE(v2->body.find(">145</Id>"), std::string::npos) << v2->body;
    EXPECT_NE(v2->body.find("idDomain=\"NV\""), std::string::npos) << v2->body;
    EXPECT_TRUE(bodiesTo(opsPath()).empty());

    // A customer: a detail read by its id.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    // The reply repeats the operationId taken from the request and holds a customer result with no
    // entity in it, which leads to the "failed" call expected below.
    setScript([](const zktest::TestService::Request& request) {
        const auto id =
            attribute(elements(request.body, "zkReadOperation").at(0), "operationId").value_or("");
        return xml("<operationResponse><operationResults><zkOperationResult operationId=\"" + id +
                   "\" type=\"customer\"/></operationResults></operationResponse>");
    });
    ZKPDataFetcher::dataFetcher()->fetchEntityDetails(customer("c7"), false, delegate);
    waitForEnd();
    auto bodies = bodiesTo(opsPath());
    ASSERT_EQ(bodies.size(), 1u);
    auto reads = blocks(bodies[0], "zkReadOperation");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(attribute(reads[0], "type"), "customer");
    EXPECT_EQ(blocks(reads[0], "id"), std::vector<std::string>{"<id>c7</id>"});
    EXPECT_TRUE(elements(reads[0], "pagingInfo").empty());
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "failed"}))
        << "a detail read answered without an entity fails without error";

    // A sales transaction without a v2 read of its own takes a detail read.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    // Drops the scripted customer reply so that it does not answer the refund read.
    setScript(nullptr);
    ZKPDataFetcher::dataFetcher()->fetchEntityDetails(withIdRefund("r1"), false, delegate);
    waitForEnd();
    bodies = bodiesTo(opsPath());
    // The customer read was the first body on this endpoint, so the refund read is bodies[1]; the
    // v2 request went to another path and does not count.
    ASSERT_EQ(bodies.size(), 2u);
    reads = blocks(bodies[1], "zkReadOperation");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(blocks(reads[0], "id"), std::vector<std::string>{"<id>r1</id>"});

    // With dependents: the detail read, then the whole cacheable set.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    setScript(nullptr);
    auto withDependents = ZKPDataFetcher::dataFetcher();
    // Same invoice as at the start, with only the flag changed, yet the request now goes to the
    // operations endpoint instead of v2.
    withDependents->fetchEntityDetails(invoice, true, delegate);
    waitForEnd();
    bodies = bodiesTo(opsPath());
    ASSERT_EQ(bodies.size(), 3u);
    // Invoice is expected twice among the 16 reads: first as the detail read with an id, and last
    // as part of the cacheable set.
    std::vector<std::string> expected = {"invoice"};
    expected.insert(expected.end(), kCacheableTypes.begin(), kCacheableTypes.end());
    EXPECT_EQ(types(bodies[2]), expected);
    EXPECT_EQ(blocks(blocks(bodies[2], "zkReadOperation").at(0), "id"),
              std::vector<std::string>{"<id>NV!145</id>"});
    EXPECT_TRUE(withDependents->isRefresher());
}

TEST_F(DataFetcherReadsTest, APaymentsInvoicesAreReadOneDetailReadPerLine) {
    auto payment = std::make_shared<ZKPReceivePayment>();
    ZKPPaymentTransaction::PaymentInfoList lines;
    for (const char* id : {"i1", "i2"}) {
        auto line = std::make_shared<ZKPPaymentInfo>();
        line->setTxnId(std::string(id));
        lines.push_back(line);
    }
    payment->setTxnLineItems(lines);
    // Unlike the per-customer lists, which put both ids in one read, this gives two reads in a
    // single body, in the order of the payment's lines.
    fetcher->fetchInvoicesForPayment(payment, delegate);
    waitForEnd();
    const auto reads = blocks(sentBody(), "zkReadOperation");
    ASSERT_EQ(reads.size(), 2u);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(attribute(reads[i], "type"), "invoice");
        // The index starts at 0 and the ids at 1, so reads[0] must ask for i1 and reads[1] for i2.
        EXPECT_EQ(blocks(reads[i], "id"),
                  std::vector<std::string>{"<id>i" + std::to_string(i + 1) + "</id>"});
        EXPECT_TRUE(elements(reads[i], "dependencies").empty());
    }
    EXPECT_TRUE(fetcher->isRefresher());
}

}  // namespace

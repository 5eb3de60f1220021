/*
 * Tests the estimate accessor against a cache filled from JSON, so a value passes through the
 * parser, the tables and the read before it is compared. SetUp() stores customers c1 and c2 and
 * two jobs of c1; each test then adds estimates with estimate() and compares what the reads
 * answer, often as lists of ids. The detail read finds deleted estimates and those of inactive
 * customers, while the lists and the summary read leave them out. The past-days test also replaces
 * the time zone and the clock, which TearDown() and the clock's scope put back.
 */
#include "data_provider/data_accessor/ZKPEstimateDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"
#include "model/attachables/ZKPAttachable.h"

using accessortest::batch;

namespace {

// The first number is noon UTC on 29 February, as 2024 is a leap year; a day of 86400 seconds
// leads to 1 March.
constexpr double kMarch1Noon = 1709208000.0 + 86400;  // 2024-03-01 12:00 UTC

// The parse result is dereferenced without a check, so the text must be a date the parser accepts,
// such as 2024-02-01.
base::Date day(const char* text) { return *parseV3DataServicesTxnDate(text); }

class EstimateDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPEstimateDA::accessor();
        ASSERT_TRUE(da);
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"c2","DisplayName":"Bob","Active":false},
            {"Id":"j1","DisplayName":"A","Active":true,"Job":true,"ParentRef":{"value":"c1"}},
            {"Id":"j2","DisplayName":"B","Active":true,"Job":true,"ParentRef":{"value":"c1"}}])");
    }
    void TearDown() override {
        // Done here and not at the end of the test, so that the zone is reset even when an
        // assertion leaves the test early.
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        AccessorTest::TearDown();
    }
    void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(batch(jsonArray), base::Date(0), nullptr, nullptr, &error)) << jsonArray;
        EXPECT_FALSE(error);
    }
    void estimate(const std::string& id, const std::string& extra = "", const std::string& customer = "c1") {
        // extra is appended after the standard keys. A test that passes its own TxnDate therefore
        // sends the key twice, and the past-days test counts on the later value being used. The
        // number is E plus the id, so sorting by number sorts by id.
        write(*da, base::format(R"([{"Id":"%@","SyncToken":"0","CustomerRef":{"value":"%@"},"TotalAmt":100,)"
                                R"("TxnDate":"2024-02-01","DocNumber":"E%@",)"
                                R"("MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}%@}])",
                                id, customer, id, extra.empty() ? "" : "," + extra));
    }
    static std::vector<std::string> ids(const ZKPEstimateDA::EstimateList& found) {
        std::vector<std::string> out;
        // An absent list gives an empty vector here, so tests that must tell the two apart check
        // the optional itself.
        if (found)
            for (const auto& e : *found) out.push_back(e->internalId().value_or("?"));
        return out;
    }
    static std::vector<std::string> ids(const std::vector<ZKPEstimateDA::EstimatePtr>& found) { return ids(std::optional(found)); }
    std::shared_ptr<ZKPEstimateDA> da;
};

const ZKPEstimateDA::SortDescriptors byNumber = std::vector<ZKPSortDescriptor>{{"estimateNumber", true}};

TEST_F(EstimateDATest, TheColumnsAndTheStoredRowReadBack) {
    ZKPQueryMetaData meta;
    da->fillQueryMetaData(meta);
    EXPECT_EQ(meta.fieldNames.size(), 39u);
    EXPECT_EQ(meta.tableName, "estimate_table_v3");
    EXPECT_EQ(da->getTxnType(), "Estimate");
    estimate("1", R"("Balance":40,"TxnStatus":"Accepted","ExpirationDate":"2024-03-10","AcceptedBy":"Zed",)"
                  R"("AcceptedDate":"2024-02-05","PrivateNote":"n","CustomerMemo":{"value":"m"},"PrintStatus":"NeedToPrint",)"
                  R"("ShipDate":"2024-02-07","TrackingNum":"T1","BillEmail":{"Address":"a@b.c"})");
    std::shared_ptr<ZKPError> error;
    const auto read = da->getEstimateDetail(std::string("1"), &error);
    ASSERT_TRUE(read);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->estimateNumber(), "E1");
    EXPECT_EQ(read->balance(), base::Decimal::fromInt64(40));
    EXPECT_EQ(read->status(), "Accepted");
    EXPECT_TRUE(read->isActive());
    EXPECT_EQ(read->expirationDate(), day("2024-03-10"));
    EXPECT_EQ(read->acceptedBy(), "Zed");
    EXPECT_EQ(read->acceptedDate(), day("2024-02-05"));
    EXPECT_EQ(read->note(), "n");
    EXPECT_EQ(read->msg(), "m");
    EXPECT_EQ(read->printStatus(), 1);
    EXPECT_EQ(read->shipDate(), day("2024-02-07"));
    EXPECT_EQ(read->trackingNumber(), "T1");
    EXPECT_EQ(read->transactionEmailAddress(), "a@b.c");
    ASSERT_TRUE(read->customer());
    EXPECT_EQ(read->customer()->name(), "Ann");
    EXPECT_FALSE(read->department());
    EXPECT_FALSE(read->category());
    const auto summary = da->getEstimateSummary(std::string("1"), &error);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->acceptedBy(), "Zed");
    EXPECT_EQ(summary->rawTxnDate(), day("2024-02-01"));
}

TEST_F(EstimateDATest, ARejectedEstimateIsListedInactiveAndADeletedOneOnlyByTheFullRead) {
    estimate("open");
    estimate("rejected", R"("TxnStatus":"Rejected")");
    estimate("deleted", R"("Deleted":true)");
    const auto all = da->getAllActiveEstimates(byNumber);
    EXPECT_EQ(ids(all), (std::vector<std::string>{"open", "rejected"}));
    ASSERT_TRUE(all);
    EXPECT_TRUE((*all)[0]->isActive());
    EXPECT_FALSE((*all)[1]->isActive());
    // The two lists differ on the rejected estimate: the one above still has it, marked inactive,
    // and this call, whose last flag is set, leaves it out.
    EXPECT_EQ(ids(da->getEstimates(std::nullopt, {}, byNumber, 0, false, false, true)), (std::vector<std::string>{"open"}));
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->getEstimateSummary(std::string("deleted"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    // Cleared so that a later check cannot see the error of the summary read.
    error.reset();
    const auto found = da->getEstimateDetail(std::string("deleted"), &error);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isDeleted());
}

TEST_F(EstimateDATest, AnInactiveCustomersEstimateIsFoundOnlyByTheFullRead) {
    estimate("x", "", "c2");
    // With nothing to list, these reads answer an absent optional and not an empty list.
    EXPECT_FALSE(da->getAllActiveEstimates(std::nullopt));
    EXPECT_FALSE(da->getAllEstimatesForCustomer("c2", std::nullopt));
    EXPECT_FALSE(da->getRecentActiveEstimates(std::nullopt, 5));
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->getEstimateSummary(std::string("x"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    error.reset();
    EXPECT_TRUE(da->getEstimateDetail(std::string("x"), &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(da->getEstimateDetail(std::string("none"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
}

TEST_F(EstimateDATest, RecentEstimatesOfACustomerWithJobsTakeTheLimitPerId) {
    // Three owners with six estimates each make 18. A limit of 5 for each id gives 15 in blocks:
    // c1 at positions 0 to 4, j1 at 5 to 9 and j2 at 10 to 14.
    for (const char* owner : {"c1", "j1", "j2"})
        for (int i = 0; i < 6; ++i) estimate(base::format("%@-%d", std::string(owner), static_cast<std::int64_t>(i)), "", owner);
    const auto found = da->getRecentActiveEstimatesForCustomerAndJobs("c1", byNumber, 5);
    ASSERT_EQ(found.size(), 15u);
    EXPECT_EQ(found[0]->internalId(), "c1-0");
    EXPECT_EQ(found[4]->internalId(), "c1-4");
    EXPECT_EQ(found[5]->internalId(), "j1-0");
    EXPECT_EQ(found[10]->internalId(), "j2-0");
    EXPECT_EQ(ids(da->getRecentActiveEstimatesForCustomer("j2", byNumber, 2)), (std::vector<std::string>{"j2-0", "j2-1"}));
    EXPECT_EQ(da->getAllEstimatesForCustomerAndJobs("c1", byNumber).size(), 18u);
    EXPECT_TRUE(da->getAllEstimatesForCustomerAndJobs("c2", byNumber).empty());
    // Without a customer the limit applies to the whole list, so the first three by number all
    // belong to c1.
    EXPECT_EQ(ids(da->getRecentActiveEstimates(byNumber, 3)), (std::vector<std::string>{"c1-0", "c1-1", "c1-2"}));
}

TEST_F(EstimateDATest, PastDaysStartAtTodaysDayValueInEveryZone) {
    estimate("today", R"("TxnDate":"2024-03-01")");
    estimate("yesterday", R"("TxnDate":"2024-02-29")");
    estimate("month", R"("TxnDate":"2024-01-31")");
    estimate("older", R"("TxnDate":"2024-01-30")");
    estimate("job", R"("TxnDate":"2024-03-01")", "j1");
    // Each moment is noon on 1 March in its own zone. Kiritimati is 14 hours ahead, so in UTC it
    // is still 22:00 on 29 February; Etc/GMT+12 lies 12 hours behind UTC despite its sign, so UTC
    // has already reached midnight of 2 March. A day taken from UTC would be the wrong one in both
    // outer cases.
    struct Case {
        const char* zone;
        double now;  // 1 March, local noon
    } cases[] = {{"Pacific/Kiritimati", kMarch1Noon - 14 * 3600}, {"UTC", kMarch1Noon}, {"Etc/GMT+12", kMarch1Noon + 12 * 3600}};
    for (const auto& c : cases) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(c.zone));
        base::Clock::VirtualScope clock{base::Date(c.now)};
        EXPECT_EQ(ids(da->getActiveEstimatesInPastDays(byNumber, 0)), (std::vector<std::string>{"job", "today"})) << c.zone;
        EXPECT_EQ(ids(da->getActiveEstimatesInPastDays(byNumber, 1)),
                  (std::vector<std::string>{"job", "today", "yesterday"})) << c.zone;
        // Thirty days before 1 March 2024 is 31 January, as February has 29 days: month is just
        // inside and older, a day earlier, is out. The estimate named job belongs to j1 and so is
        // missing from the list of c1.
        EXPECT_EQ(ids(da->getActiveEstimatesInPastDaysForCustomer("c1", 30, byNumber)),
                  (std::vector<std::string>{"month", "today", "yesterday"})) << c.zone;
        // The sort applies within each id, the customer first and then its jobs, so today precedes
        // job here although job comes first by number.
        EXPECT_EQ(ids(da->getActiveEstimatesInPastDaysForCustomerAndJobs("c1", 0, byNumber)),
                  (std::vector<std::string>{"today", "job"})) << c.zone;
    }
}

TEST_F(EstimateDATest, ASignatureAttachmentIsSetOnTheEstimate) {
    estimate("s");
    estimate("plain");
    write(*ZKPDataAccessor::accessor<ZKPAttachableDA>(),
          R"([{"Id":"a1","SyncToken":"0","FileName":"sig.png","Category":"Signature",
               "MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"},
               "AttachableRef":[{"EntityRef":{"type":"Estimate","value":"s"}}]},
              {"Id":"a2","SyncToken":"0","FileName":"other.png","Category":"Image",
               "MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"},
               "AttachableRef":[{"EntityRef":{"type":"Estimate","value":"plain"}}]}])");
    const auto found = da->getAllActiveEstimates(byNumber);
    ASSERT_EQ(ids(found), (std::vector<std::string>{"plain", "s"}));
    // Only the attachment with the category Signature is taken; the Image on the other estimate
    // does not count as one.
    EXPECT_FALSE((*found)[0]->signatureImageAttachable());
    ASSERT_TRUE((*found)[1]->signatureImageAttachable());
    EXPECT_EQ((*found)[1]->signatureImageAttachable()->internalId(), "a1");
}

}  // namespace

TEST_F(EstimateDATest, ACustomSalesTaxEstimateReadsBackWithItsCustomTax) {
    // The tax fits the line: 8 percent of 10 is 0.8. The test stores no tax named CustomSalesTax,
    // so the rate and the amount checked below have to come from the tax line sent with the
    // estimate.
    estimate("cst", R"("TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":0.8,)"
                    R"("TaxLine":[{"Amount":0.8,"DetailType":"TaxLineDetail","TaxLineDetail":{)"
                    R"("PercentBased":true,"TaxPercent":8,"NetAmountTaxable":10}}]},)"
                    R"("Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":10,)"
                    R"("SalesItemLineDetail":{"ItemRef":{"value":"9"},"Qty":1,"UnitPrice":10}}])");
    std::shared_ptr<ZKPError> error;
    const auto read = da->getEstimateDetail(std::string("cst"), &error);
    ASSERT_TRUE(read);
    EXPECT_FALSE(error);
    ASSERT_TRUE(read->salesTaxCode());
    EXPECT_EQ(read->salesTaxCode()->externalId(), "CustomSalesTax");
    ASSERT_TRUE(read->taxItemSummaries().contains("CustomSalesTax"));
    const auto& summary = read->taxItemSummaries().at("CustomSalesTax");
    EXPECT_EQ(summary->taxAmount(), base::Decimal::fromString("0.8"));
    ASSERT_TRUE(summary->taxItem());
    EXPECT_EQ(summary->taxItem()->taxRate(), base::Decimal::fromString("8"));
}

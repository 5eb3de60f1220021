/*
 * Checks how batch, logo and register replies are recognised, paged and written to the cache.
 * Static functions of the processor are given parsed JSON alone, while the fixture tests run
 * processAndUpdateCacheWithResponse against an open cache. Batch replies are built from
 * V3BatchService strings, and each item carries the id of the operation it answers. Outcomes are
 * read from what the call fills in or touches: the error, the updated-entities list, the delegate,
 * the returned result and the rows left in the tables.
 */
#include "data_provider/ZKPV3ResponseProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Class.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_transfer/ZKPV3QueryOperation.h"
#include "data_transfer/ZKPV3SparseOperation.h"
#include "data_provider/data_accessor/ZKPUnschematizedRegisterDataAccessor.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPVendor.h"
#include "support/V3BatchService.h"

namespace {

using accessortest::json;
using zktest::V3BatchService;

// Times are written as offsets from this base, such as kT0 + 50. Whole numbers of this size are
// exact in a double, so the equality checks on dates are not upset by rounding.
constexpr double kT0 = 1700000000.0;

// Builds a refresh whose stored mark is kept under the key "customer", the same key the last test
// reads back. To query another entity, a caller has to replace both the entity class and the
// timestamp key.
std::shared_ptr<ZKPV3QueryOperation> customerQuery(const std::string& id, int pageSize = 1000) {
    auto op = std::make_shared<ZKPV3QueryOperation>();
    op->setId(id);
    op->setEntityClasses({base::Class::of<ZKPCustomer>()});
    op->setQuery(std::string("SELECT * FROM Customer"));
    op->setPageSize(pageSize);
    op->setIsRefreshOperation(true);
    op->setLastUpdateTimestampKey(std::string("customer"));
    return op;
}

// Ids come from the position in times, so {kT0, kT0 + 1} gives c0 and c1. Numbering restarts at c0
// on each call, so two pages made this way share ids.
std::string page(const std::string& bId, const std::vector<double>& times) {
    std::vector<std::string> entities;
    for (std::size_t i = 0; i < times.size(); ++i)
        entities.push_back(V3BatchService::customer("c" + std::to_string(i), times[i]));
    return V3BatchService::queryItem(bId, "Customer", entities);
}

// The page size and times are the input; the remaining fields are the state expected of the
// operation after the call.
struct PagingCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int pageSize;
    std::vector<double> times;  // of the page's entities
    // True when the operation is expected back in the list of those to send again.
    bool continues;
    int index;
    int pageNumber;
    int nextPageSize;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside PagingCase.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class V3ResponseProcessorPagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(V3ResponseProcessorPagingTest, AFullPageMovesItsOperationToTheNextPage) {
    const PagingCase& c = GetParam();
    auto op = customerQuery("op", c.pageSize);
    // The group shares the operation with op, so the changes the call makes to it can be read
    // through op afterwards.
    const ZKPV3ResponseProcessor::Operations group{op};
    const auto response = json("{\"BatchItemResponse\":[" + page("op", c.times) + "]}");
    const auto next = ZKPV3ResponseProcessor::operationsToBeContinued(&group, *response.asDictionary());
    EXPECT_EQ(next.size(), c.continues ? 1u : 0u);
    EXPECT_EQ(op->index(), c.index);
    EXPECT_EQ(op->pageNumber(), c.pageNumber);
    EXPECT_EQ(op->pageSize(), c.nextPageSize);
    // The guard also keeps back() from being called on the empty times of EmptyPageEnds.
    if (c.continues) {
        EXPECT_EQ(op->entitiesUpdatedSince(), base::Date(c.times.back()));
    }
}

// With a page size of 3, three entities fill the page. If the last time is kT0 + 2, the next query
// starts from that time with index 0 and page 1. If all three share kT0, starting from that time
// again would return the same entities, so the index moves to 3, the page to 2 and the size to
// 1000. Two entities or none are fewer than 3, so the operation ends unchanged.
INSTANTIATE_TEST_SUITE_P(
    Pages, V3ResponseProcessorPagingTest,
    ::testing::Values(PagingCase{"TimesDifferFromTheLastTime", 3, {kT0, kT0, kT0 + 2}, true, 0, 1, 3},
                      PagingCase{"OneSharedTimeSkipsThePage", 3, {kT0, kT0, kT0}, true, 3, 2, 1000},
                      PagingCase{"ShortPageEnds", 3, {kT0, kT0 + 1}, false, 0, 1, 3},
                      PagingCase{"EmptyPageEnds", 3, {}, false, 0, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(V3ResponseProcessorEntitiesTest, EntitiesComeFromQueryChangeAndWriteItems) {
    // Gives an empty list both for an empty batch and for no batch, which is why the missing case
    // is checked without it below. Each entity must have an Id, since the result of find is used
    // directly.
    auto names = [](const base::Value& item) {
        std::vector<std::string> ids;
        if (auto batch = ZKPV3ResponseProcessor::getEntitiesNamed("Customer", *item.asDictionary()))
            for (const auto& e : *batch) ids.push_back(e.asDictionary()->find("Id")->stringValue());
        return ids;
    };
    EXPECT_EQ(names(json(page("q", {kT0, kT0}))), (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(names(json(V3BatchService::cdcItem("d", "Customer", {V3BatchService::customer("x", kT0)}))),
              std::vector<std::string>{"x"});
    EXPECT_EQ(names(json(V3BatchService::writeItem("w", "Customer", V3BatchService::customer("y", kT0)))),
              std::vector<std::string>{"y"});
    EXPECT_FALSE(ZKPV3ResponseProcessor::getEntitiesNamed("Customer", *json(R"({"bId":"n"})").asDictionary()));
    EXPECT_EQ(ZKPV3ResponseProcessor::getCountFromCountQueryResponse(*json(V3BatchService::countItem("c", 42)).asDictionary()), 42);
    // A missing count reads as 0, so the number alone does not tell it from a counted zero.
    EXPECT_EQ(ZKPV3ResponseProcessor::getCountFromCountQueryResponse(*json(R"({"bId":"c"})").asDictionary()), 0);
}

// What a response is taken for: a key or dotted path reaching a value that is not null, through dictionaries
// or, as a key path reads, through the elements of an array.
TEST(V3ResponseProcessorKindsTest, AResponseIsTakenForWhatItsKeysHold) {
    // An empty BatchItemResponse array still makes a batch, because a value is there, while null
    // does not. A Header that is plain text makes no report, because there is no ReportName to
    // reach inside it.
    struct Case {
        const char* json;
        bool batch;
        bool report;
    } cases[] = {
        {R"({"BatchItemResponse":[{"bId":"a"}]})", true, false},
        {R"({"BatchItemResponse":[]})", true, false},
        {R"({"BatchItemResponse":null})", false, false},
        {R"({"time":"x"})", false, false},
        {R"({"Header":{"ReportName":"ProfitAndLoss"}})", false, true},
        {R"({"Header":{"ReportName":null}})", false, false},
        {R"({"Header":{}})", false, false},
        {R"({"Header":"ProfitAndLoss"})", false, false},
        {R"({"Header":[{"ReportName":"ProfitAndLoss"}]})", false, true},
    };
    for (const auto& c : cases) {
        // The rows share the same two checks, so the JSON is added to a failure message to show
        // which row failed.
        SCOPED_TRACE(c.json);
        const auto response = json(c.json);
        EXPECT_EQ(ZKPV3ResponseProcessor::isV3EntitiesResponse(*response.asDictionary()), c.batch);
        EXPECT_EQ(ZKPV3ResponseProcessor::isFinancialReportResponse(*response.asDictionary()), c.report);
    }
}

// Adds nothing to the base; it gives these tests their own suite name along with the open cache,
// manager and rows().
class V3ResponseProcessorTest : public accessortest::AccessorTest {};

// The reply holds both keys, so it shows which one decides. The list and the table are both
// checked, since an attachable could reach one without the other.
TEST_F(V3ResponseProcessorTest, ALogoReplyWithAnAttachableListIsTakenAsALogoReplyOnly) {
    ZKPV3ResponseProcessor processor("[Fetcher 1]");
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    std::shared_ptr<ZKPError> error;
    const auto response = json(R"({"logoUrl":"https://img.example/logo.png","AttachableResponse":[
        {"Attachable":{"Id":"att1","SyncToken":"0","FileName":"a.png"}}]})");
    auto result = processor.processAndUpdateCacheWithResponse(response, nullptr, nullptr, list, std::nullopt, &error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(list->containsEntityType(ZKP_COMPANY_LOGO_ENTITY_TYPE));
    EXPECT_FALSE(list->containsEntityType("attachable"));
    EXPECT_TRUE(result->clientUpdatedEntities().empty());
    EXPECT_TRUE(rows("SELECT id FROM attachable_table_v3").empty());
}

TEST_F(V3ResponseProcessorTest, ARegisterReplyIsKeptByTheRegisterFileCache) {
    ZKPV3ResponseProcessor processor("[Fetcher 1]");
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    std::shared_ptr<ZKPError> error;
    const auto response = json(R"({"RegisterEntries":[{"RegisterDocInfo":{"AccountId":"35"},
        "RegisterLine":[{"Balance":"12.50"},{"Balance":"2.50"}]}]})");
    (void)processor.processAndUpdateCacheWithResponse(response, nullptr, nullptr, list, std::nullopt, &error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(list->containsEntityType("register"));
    auto accessor = ZKPUnschematizedDataAccessor::accessor<ZKPUnschematizedRegisterDataAccessor>();
    ASSERT_TRUE(accessor);
    ZKPAccount account;
    account.setInternalId(std::string("35"));
    // Equals the Balance of the reply's first line, 12.50, not the 2.50 of the second. With that
    // match the lines are expected to count as current.
    account.setCurrentBalanceWithSubAccts(base::Decimal::fromString("12.50"));
    // Starts as true so that the check below passes only if the accessor itself sets it to false.
    bool stale = true;
    const auto lines = accessor->dataForAccount(account, stale);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 2u);
    EXPECT_FALSE(stale);
}

// Keeps what it is handed, across calls, so entities can be examined after the processor returns.
// The count of 1 at the end of the rollback test relies on the failed call having added nothing.
class RecordingProcessorDelegate : public ZKPV3ResponseProcessorDelegate {
public:
    void processorSavedClientUpdatedEntity(ZKPV3ResponseProcessor&, const std::shared_ptr<ZKPEntityBase>& entity) override {
        saved.push_back(entity);
    }
    std::vector<std::shared_ptr<ZKPEntityBase>> saved;
};

// The first item is written, the second fails: the whole response goes, and neither its list entries nor
// the client's entity it saved are handed on.
TEST_F(V3ResponseProcessorTest, AFailedWriteRollsTheResponseBackAndHandsNothingOn) {
    // Makes the vendor item fail while the customer item ahead of it can still be written.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE vendor_table_v3"));
    auto write = std::make_shared<ZKPV3SparseOperation>();
    write->setId("w");
    write->setEntityClasses({base::Class::of<ZKPCustomer>()});
    auto vendors = customerQuery("v");
    vendors->setEntityClasses({base::Class::of<ZKPVendor>()});
    vendors->setLastUpdateTimestampKey(std::string("vendor"));
    const ZKPV3ResponseProcessor::Operations group{write, vendors};
    const auto response = json("{\"BatchItemResponse\":[" +
                               V3BatchService::writeItem("w", "Customer", V3BatchService::customer("c9", kT0)) + "," +
                               V3BatchService::queryItem("v", "Vendor", {R"({"Id":"v1","DisplayName":"V1","SyncToken":"0"})"}) +
                               "]}");
    ZKPV3ResponseProcessor processor;
    RecordingProcessorDelegate delegate;
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    std::shared_ptr<ZKPError> error;
    auto result = processor.processAndUpdateCacheWithResponse(response, &group, &delegate, list, std::nullopt, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(result->clientUpdatedEntities().size(), 1u);  // read inside the transaction, then rolled back
    EXPECT_TRUE(delegate.saved.empty());
    EXPECT_TRUE(list->isEmpty());
    // Customer c9 came before the failing item, so an empty table shows that one transaction
    // covers the whole response.
    EXPECT_TRUE(rows("SELECT id FROM customer_table_v3").empty());

    // The same response, written whole, hands both on after the commit.
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE vendor_table_v3 AS SELECT * FROM customer_table_v3 WHERE 0"));
    // Only the write item is sent this time, so the group holds just its operation.
    const ZKPV3ResponseProcessor::Operations writeOnly{write};
    // Clears the error of the failed run, so the check after the call sees only what this run
    // reports.
    error.reset();
    (void)processor.processAndUpdateCacheWithResponse(
        json("{\"BatchItemResponse\":[" + V3BatchService::writeItem("w", "Customer", V3BatchService::customer("c9", kT0)) + "]}"),
        &writeOnly, &delegate, list, std::nullopt, &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(delegate.saved.size(), 1u);
    EXPECT_EQ(delegate.saved[0]->internalId(), "c9");
    EXPECT_TRUE(list->containsEntityWithId(base::Value("c9"), "customer"));
}

TEST_F(V3ResponseProcessorTest, ARefreshMovesTheStoredMarkOnlyForward) {
    ZKPV3ResponseProcessor processor;
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    // The mark starts at kT0 + 100 and the page's only entity is at kT0 + 50, so taking over the
    // entity's time would move the mark back by 50.
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(kT0 + 100), std::string("customer"), base::Date(kT0)));
    const ZKPV3ResponseProcessor::Operations group{customerQuery("a")};
    std::shared_ptr<ZKPError> error;
    (void)processor.processAndUpdateCacheWithResponse(json("{\"BatchItemResponse\":[" + page("a", {kT0 + 50}) + "]}"),
                                                      &group, nullptr, list, std::nullopt, &error);
    ASSERT_FALSE(error);
    EXPECT_EQ(ZKPDataAccessor::getLastUpdateTimeForData(std::string("customer")), base::Date(kT0 + 100));
    // An entity older than the mark is still handed on; only the mark stays where it was.
    EXPECT_TRUE(list->containsEntityWithId(base::Value("c0"), "customer"));
}

}  // namespace

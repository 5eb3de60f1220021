/*
 * Checks the report of accepted bank-feed transactions against canned service replies, from the
 * request to the grouped list. A test sets the reply, `start` creates the report with an account
 * filter and launches the calculation, and `validResult` pumps the run loop until the key is
 * valid. The answer reaches the calculation through a notification, so the tests also count the
 * notification center's observers to prove that each wait ends with its observer removed. The last
 * tests use the fetch context and the row class without a report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAcceptedDTXTransactionReport.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionReportRow.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionReportSection.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsDataSource.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsFetchContext.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsReportFilter.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionsResult.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "CoreZK/data_provider/data_accessor/BankFeedTestSupport.h"
#include "data_transfer/ZKPServiceProxy.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {

using Report = ZKPAcceptedDTXTransactionReport;
using ResultState = ZKPAdvancedReportResultState;
const std::string kKey(kAcceptedDTXTransactionsListKey);

// Two accepted transactions of a1: 12 matched to two ledger transactions, 13 to none.
constexpr const char* kAccepted =
    R"({"vavTxns":[{"vavTxnId":"12","zkwAccountId":"a1","amount":-42.5,"openBalance":-42.5,"description":"Coffee",)"
    R"("vavTxnDate":"2015-03-02T10:00:00.000Z","matchedZkwTxns":[{"zkwTxnId":"p1","txnTypeId":54},)"
    R"({"zkwTxnId":"p2","txnTypeId":54}]},)"
    R"({"vavTxnId":"13","zkwAccountId":"a1","amount":7,"openBalance":7,"description":"Refund",)"
    R"("vavTxnDate":"2015-03-01T10:00:00.000Z"}]})";

// Holds the report under test and the observer count from just before its calculation, which
// `extraObservers` compares with.
class AcceptedDTXTransactionReportTest : public bankfeedtest::BankFeedTest {
protected:
    void SetUp() override {
        BankFeedTest::SetUp();
        ZKPDTXReviewModel::install(nullptr);  // the states themselves
    }
    void TearDown() override {
        // The report is dropped first and the run loop pumped afterwards, so work still pending
        // from the test runs before the factory and the base fixture are cleaned up.
        report.reset();
        zktest::pumpPending(0.05);
        ZKPAdvancedReportFactory::cleanup();
        BankFeedTest::TearDown();
    }
    // Each call makes a new filter object, so two calls with the same account give distinct
    // filters with equal content. A null account is allowed and means that none is chosen.
    static std::shared_ptr<ZKPAcceptedDTXTransactionsReportFilter> filterFor(
        std::shared_ptr<ZKPDTXAccount> account) {
        auto filter = std::make_shared<ZKPAcceptedDTXTransactionsReportFilter>();
        filter->setForAccount(std::move(account));
        return filter;
    }
    // The order matters: the filter is applied and settled first, and the baseline is taken only
    // then. Observers that the report itself registers up to that point are therefore not counted,
    // just those added by the calculation that `resultForKey` launches with true.
    void start(std::shared_ptr<ZKPDTXAccount> account) {
        report = ZKPAdvancedReport::make<Report>();
        report->updateFilter(filterFor(std::move(account)));
        settle();
        observersBefore = base::NotificationCenter::defaultCenter().observerCount();
        (void)report->resultForKey(kKey, true);
        settle();
    }
    void settle() {
        // One `sync` waits for the blocks already queued; the repeats catch blocks queued by those
        // blocks, up to four in a chain.
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Reads without starting a calculation, so polling it in `pumpUntil` cannot launch a second
    // one.
    ResultState state() {
        settle();
        const auto value = report->resultForKey(kKey, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // A timeout is recorded by EXPECT and does not stop the test, and the cast gives null for a
    // missing or different result. Callers therefore assert the returned pointer before they use
    // it.
    std::shared_ptr<ZKPAcceptedDTXTransactionsResult> validResult() {
        EXPECT_TRUE(zktest::pumpUntil([&] { return state() == ZKPAdvancedReportResultStateValid; }));
        return std::dynamic_pointer_cast<ZKPAcceptedDTXTransactionsResult>(report->resultForKey(kKey, false));
    }
    // The count is unsigned: a drop below the baseline wraps to a huge number, so it fails a check
    // for 0 or 1 just as a leftover observer does.
    std::size_t extraObservers() const {
        return base::NotificationCenter::defaultCenter().observerCount() - observersBefore;
    }

    std::shared_ptr<Report> report;
    // Set by `start`, or by the test itself when it fetches without a report.
    std::size_t observersBefore = 0;
};

}  // namespace

// Transaction 12 has two matches and becomes a section with two rows; 13 has none and still gets
// its own section, which makes two sections in all.
TEST_F(AcceptedDTXTransactionReportTest, EachAcceptedTransactionIsASectionOfItsMatches) {
    bankFeed->setReply("olbtransactions", zktest::BankFeedService::json(kAccepted));
    start(account("a1"));
    const auto result = validResult();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->acceptedTransactions());
    EXPECT_EQ(ids(*result->acceptedTransactions()), (std::vector<std::string>{"12", "13"}));
    const auto& list = result->groupedArray();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->countAllSections(), 2u);
    const auto first = list->sectionAtIndex(0).asObjectOf<ZKPAcceptedDTXTransactionReportSection>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->desc(), "Coffee");
    EXPECT_EQ(first->amount(), base::Decimal::fromString("-42.5"));
    EXPECT_EQ(first->matchStatus(), "accept");
    ASSERT_EQ(list->countObjectsInSectionAtIndex(0), 2u);
    std::vector<std::string> matched;
    for (std::uint64_t row = 0; row < 2; ++row) {
        const auto object = list->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(row, 0))
                                .asObjectOf<ZKPAcceptedDTXTransactionReportRow>();
        ASSERT_TRUE(object);
        // Both rows of the section carry the same accepted transaction, 12, and differ only in the
        // matched one, p1 or p2.
        EXPECT_EQ(object->dtxTransaction()->entityId(), std::optional<std::string>("12"));
        matched.push_back(object->matchedTransaction()->entityId().value_or("?"));
    }
    EXPECT_EQ(matched, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(extraObservers(), 0u) << "the answer removes the observer";
    // The whole calculation costs one request, and the service is asked for accepted transactions
    // only, through the review state in the query.
    const auto request = bankFeedRequests();
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].queryValue("reviewState"), std::optional<std::string>("ACCEPTED"));
}

// The reply is spliced together: the new text opens the array and adds 14, and `substr` cuts the
// 12 characters of the same opening from `kAccepted`, so the array continues with 12 and 13.
TEST_F(AcceptedDTXTransactionReportTest, AnAcceptedTransactionWithoutMatchesIsASectionWithNoRows) {
    // 14 and 13 have no matches: empty sections before and after the one of 12.
    bankFeed->setReply(
        "olbtransactions",
        zktest::BankFeedService::json(
            R"({"vavTxns":[{"vavTxnId":"14","zkwAccountId":"a1","amount":3,"openBalance":3,"description":"Fee",)"
            R"("vavTxnDate":"2015-03-03T10:00:00.000Z"},)" +
            std::string(kAccepted).substr(std::string_view(R"({"vavTxns":[)").size())));
    start(account("a1"));
    const auto result = validResult();
    ASSERT_TRUE(result && result->groupedArray());
    const auto& list = result->groupedArray();
    ASSERT_EQ(list->countAllSections(), 3u);
    std::vector<std::string> descs;
    std::vector<std::uint64_t> counts;
    for (std::uint64_t s = 0; s < 3; ++s) {
        const auto section = list->sectionAtIndex(s).asObjectOf<ZKPAcceptedDTXTransactionReportSection>();
        ASSERT_TRUE(section);
        descs.push_back(section->desc());
        counts.push_back(list->countObjectsInSectionAtIndex(s));
        // Reading an empty section as a whole is allowed and gives no objects, in agreement with
        // its count.
        EXPECT_EQ(list->objectsInSectionAtIndex(s).size(), counts.back());
    }
    EXPECT_EQ(descs, (std::vector<std::string>{"Fee", "Coffee", "Refund"}));
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{0, 2, 0}));
    EXPECT_EQ(list->countAllObjects(), 2u);
    // Asking for a single row is stricter: row 0 of the empty sections 0 and 2 must throw, not
    // return an empty value or a row of the neighbouring section.
    for (const std::uint64_t s : {0u, 2u}) {
        try {
            (void)list->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, s));
            ADD_FAILURE() << "a row in empty section " << s;
        } catch (const base::InternalInconsistency& e) {
            EXPECT_STREQ(e.what(), "Index out of bounds!");
        }
    }
    std::vector<std::string> matched;
    // Iteration has to step over the empty section in front, deliver both rows of section 1 and
    // end cleanly at the empty last one.
    for (const base::Value& v : *list) {
        const auto row = v.asObjectOf<ZKPAcceptedDTXTransactionReportRow>();
        ASSERT_TRUE(row);
        matched.push_back(row->matchedTransaction()->entityId().value_or("?"));
    }
    EXPECT_EQ(matched, (std::vector<std::string>{"p1", "p2"}));
    // The data source answers no look-up: the list searches its rows past the empty section.
    const base::Value first = list->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, 1));
    EXPECT_EQ(list->indexPathOfObject(first), TAVRGroupedArray::indexPathForRow(0, 1));
}

// Without an account the calculation still finishes. The grouped list exists and has zero
// sections, while `acceptedTransactions` stays null because no answer ever came.
TEST_F(AcceptedDTXTransactionReportTest, NoAccountIsAValidEmptyListWithoutARequest) {
    start(nullptr);
    const auto result = validResult();
    ASSERT_TRUE(result && result->groupedArray());
    EXPECT_EQ(result->groupedArray()->countAllSections(), 0u);
    EXPECT_FALSE(result->acceptedTransactions());
    EXPECT_TRUE(bankFeedRequests().empty());
    EXPECT_EQ(extraObservers(), 0u);
}

// An HTTP 500 ends in the valid state, not in a cancel. The result has the same shape as the one
// without an account, so the state alone does not tell an error from an empty list.
TEST_F(AcceptedDTXTransactionReportTest, AServiceErrorIsAValidEmptyList) {
    bankFeed->setReply("olbtransactions", zktest::BankFeedService::json("{}", 500));
    start(account("a1"));
    const auto result = validResult();
    ASSERT_TRUE(result && result->groupedArray());
    EXPECT_EQ(result->groupedArray()->countAllSections(), 0u);
    EXPECT_FALSE(result->acceptedTransactions());
}

// The second filter is a new object that also has no account, and setting it expires the key all
// the same. `ZKPAccountsReport` differs here: its keys stay valid when an equal filter is set.
TEST_F(AcceptedDTXTransactionReportTest, AnEqualFilterExpiresTheResult) {
    start(nullptr);
    ASSERT_TRUE(validResult());
    report->updateFilter(filterFor(nullptr));
    EXPECT_EQ(state(), ZKPAdvancedReportResultStateExpired);
}

TEST_F(AcceptedDTXTransactionReportTest, WithoutAnAnswerTheKeyWaitsUntilACancelEndsTheWait) {
    bankFeed->setReply("olbtransactions", zktest::BankFeedService::json(kAccepted));
    // Taken before the start, so that a return to this number means the report's own request has
    // been handled.
    const std::size_t running = ZKPServiceProxy::registeredRequestCount();
    start(account("a1"));
    ZKPAppContext::sharedInstance()->setLoginStatus(0);  // the answer is dropped: nothing is posted
    // Waiting for the request first matters: before it is registered the count also equals
    // `running`, and the second wait could pass too early.
    ASSERT_TRUE(zktest::pumpUntil([&] { return bankFeedRequests().size() == 1; }));
    ASSERT_TRUE(zktest::pumpUntil([&] { return ZKPServiceProxy::registeredRequestCount() == running; }))
        << "the answer is handled";
    // Another request's answer is not this one's.
    auto other = std::make_shared<ZKPDTXDataManagerNotification>();
    other->setRequestorId(std::string("someone-else"));
    base::NotificationCenter::defaultCenter().post(ZKPN_DTX_RECONCILIATION_STATE_CHANGED, other);
    // Gives the foreign notification time to be delivered, so the checks below show that it was
    // ignored and not merely still pending.
    zktest::pumpPending(0.2);
    EXPECT_EQ(state(), ZKPAdvancedReportResultStateCalculating);
    EXPECT_EQ(extraObservers(), 1u);
    EXPECT_EQ(report->operationsTable().size(), 1u);

    // The cancel must undo all that the wait holds: the state leaves calculating, the observer
    // goes and the operation leaves the table.
    report->cancelCalculationForKey(kKey);
    EXPECT_EQ(state(), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(extraObservers(), 0u) << "the cancel removes the observer";
    EXPECT_TRUE(report->operationsTable().empty());
}

// Calls the fetch step directly, so the observer baseline is taken by hand. The context is the
// meeting point: it carries the requestor id, is marked done when the answer arrives and then
// holds the data source.
TEST_F(AcceptedDTXTransactionReportTest, AFetchContextTakesItsAnswerAndStopsObserving) {
    bankFeed->setReply("olbtransactions", zktest::BankFeedService::json(kAccepted));
    observersBefore = base::NotificationCenter::defaultCenter().observerCount();
    auto context = std::make_shared<ZKPAcceptedDTXTransactionsFetchContext>();
    Report::fetchAcceptedDTXTransactions(account("a1"), context);
    EXPECT_FALSE(context->uniqueRequestorId().empty());
    ASSERT_TRUE(zktest::pumpUntil([&] { return context->operationDone(); }));
    ASSERT_TRUE(context->dataSource() && context->dataSource()->reconciliationState());
    EXPECT_EQ(context->dataSource()->countAllSections(), 2u);
    EXPECT_EQ(extraObservers(), 0u);

    // With a null account the context is done as soon as the call returns, without pumping, and it
    // never stays registered as an observer.
    auto empty = std::make_shared<ZKPAcceptedDTXTransactionsFetchContext>();
    Report::fetchAcceptedDTXTransactions(nullptr, empty);
    EXPECT_TRUE(empty->operationDone());
    EXPECT_FALSE(empty->isObserving());
}

// Two separate transaction objects with the id 12 make rows a and b equal, so the id decides and
// not the pointer. Equal rows must also hash alike, or hashed containers would miss them. Row c
// has a transaction without an id and differs. No matched transaction is set, so it plays no part
// here.
TEST(AcceptedDTXTransactionReportRowTest, RowsAreEqualByTheirAcceptedTransaction) {
    auto transaction = std::make_shared<ZKPDTXTransaction>();
    transaction->setEntityId(std::string("12"));
    auto same = std::make_shared<ZKPDTXTransaction>();
    same->setEntityId(std::string("12"));
    ZKPAcceptedDTXTransactionReportRow a, b, c;
    a.setDtxTransaction(transaction);
    b.setDtxTransaction(same);
    c.setDtxTransaction(std::make_shared<ZKPDTXTransaction>());
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(c));
    EXPECT_NE(a.description().find("ZKPAcceptedDTXTransactionReportRow"), std::string::npos);
}

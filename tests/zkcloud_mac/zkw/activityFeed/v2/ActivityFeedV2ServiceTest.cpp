/*
 * Checks a feed whose elements carry their content either as JSON text or as a ready object, from
 * the HTTP reply down to the typed transactions inside. fetch() scripts the reply and makes one
 * call, and records() turns the answer's model into typed pointers. Faults have different reach: a
 * result other than OK gives an empty feed, unreadable content drops its own element, and a time
 * that is not text fails the whole answer.
 */
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTxnGroupDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

namespace vexotest {
namespace {

constexpr const char* kFeedPath = "/vexoOAuthService/activityfeed/feedsV2";

class ActivityFeedV2ServiceTest : public VexoServiceTest {
protected:
    std::shared_ptr<Recorder> fetch(std::string body) {
        service.reply("GET", kFeedPath, json(std::move(body)));
        return call(std::make_shared<ActivityFeedV2Service>());
    }
    // Throws when the recorder holds no response, so callers assert the response count first.
    static std::vector<std::shared_ptr<ActivityFeedV2Response>> records(const Recorder& recorder) {
        std::vector<std::shared_ptr<ActivityFeedV2Response>> out;
        for (const auto& v : *recorder.responses.at(0)->model().asArray()) out.push_back(v.asObjectOf<ActivityFeedV2Response>());
        return out;
    }
};

TEST_F(ActivityFeedV2ServiceTest, AResultOtherThanOKIsAnEmptyFeed) {
    // A failed result hides the element it brings along, and a missing feed or a missing result
    // counts the same. All three are answers with an empty list and not errors.
    for (const char* body : {R"({"result": "FAILED", "feed": [{"feedId": "1"}]})", R"({"result": "OK"})", R"({})"}) {
        SCOPED_TRACE(body);
        auto recorder = fetch(body);
        ASSERT_EQ(recorder->responses.size(), 1u);
        EXPECT_TRUE(recorder->errors.empty());
        EXPECT_EQ(recorder->responses[0]->model(), base::Value(base::Array()));
    }
}

TEST_F(ActivityFeedV2ServiceTest, ContentSentAsJSONTextIsParsedIntoTheRecord) {
    auto recorder = fetch(R"({"result": "OK", "feed": [
        {"feedId": "f1", "companyId": "c1", "feedType": "OVERDUE_INVOICES", "priority": "HIGH",
         "content": "{\"total\": 1234567.89, \"numTransactions\": 2, \"items\": [{\"txnId\": 12, \"amount\": 1234567.89, \"dueDate\": \"2015-03-04T10:11:12-07:00\"}, {\"dueDate\": 5}]}",
         "createdTime": "2015-03-04T10:11:12-07:00", "metadata": {"m": 1}},
        {"feedId": "f2", "content": "not json"},
        {"feedId": "f3", "content": {"already": "object"}}
    ]})");
    ASSERT_EQ(recorder->responses.size(), 1u);
    const auto list = records(*recorder);
    ASSERT_EQ(list.size(), 2u) << "the element with broken content is left out";
    const auto& first = list[0];
    EXPECT_EQ(first->feedId(), base::Value("f1"));
    EXPECT_EQ(first->feedType(), base::Value("OVERDUE_INVOICES"));
    ASSERT_TRUE(first->content().isDictionary());
    // The parsed object also replaces the text in the raw properties, so both ways of reading the
    // content agree.
    EXPECT_EQ(first->properties().get("content"), first->content());
    EXPECT_EQ(first->createdTime(), std::optional<base::Date>(base::Date(1425489072)));
    EXPECT_FALSE(first->expirationTime());
    // Index 1 is f3, because f2 was dropped and the later element moved up.
    EXPECT_EQ(list[1]->content(), base::Value(base::Dictionary{{"already", base::Value("object")}}));

    ActivityFeedV2OverdueTxnGroupDTO group(*first->content().asDictionary());
    EXPECT_EQ(group.total().toString(), "1234567.89");
    EXPECT_EQ(group.numTransactions(), base::Value(std::int64_t(2)));
    ASSERT_EQ(group.items().size(), 2u);
    const auto& txn = group.items()[0];
    EXPECT_EQ(txn->amount().toString(), "1234567.89");
    EXPECT_EQ(txn->txnId(), 12);
    // Members missing from the JSON read as empty text or zero.
    EXPECT_EQ(txn->name(), "");
    EXPECT_EQ(txn->nameId(), 0);
    EXPECT_EQ(txn->dueDate(), std::optional<base::Date>(base::Date(1425489072)));
    EXPECT_FALSE(txn->lastModified());
    EXPECT_EQ(group.items()[1]->dueDate(), std::optional<base::Date>(base::Clock::now())) << "a numeric due date";
    EXPECT_EQ(group.items()[1]->txnId(), 0);
    // The due date 5 costs neither the transaction nor the group: the current time takes its place
    // and the fault is tracked. The single entry shows that the well-formed transaction raised
    // nothing.
    EXPECT_EQ(tracker->exceptionSites(), std::vector<std::string>{"ActivityFeedV2OverdueTransactionDTO/initWithProperties:"});

    // Records and transactions archive and read back; the amount stays exact.
    auto archive = base::Archiver::archivedData(base::Value(txn));
    ASSERT_TRUE(archive);
    auto back = base::Unarchiver::unarchivedObjectOfClass<ActivityFeedV2OverdueTransactionDTO>(*archive);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->amount().toString(), "1234567.89");
    auto recordArchive = base::Archiver::archivedData(base::Value(first));
    ASSERT_TRUE(recordArchive);
    auto record = base::Unarchiver::unarchivedObjectOfClass<ActivityFeedV2Response>(*recordArchive);
    ASSERT_TRUE(record && *record);
    EXPECT_EQ((*record)->content(), first->content());
    // The reply did contain metadata, so the null value here comes from the archive and not from
    // the input.
    EXPECT_TRUE((*record)->metadata().isNull()) << "not archived";
}

TEST_F(ActivityFeedV2ServiceTest, ANonTextTimeFailsTheWholeAnswer) {
    // Here the number stands in the feed element itself, where no fallback to the current time
    // applies as it does for a transaction's due date.
    auto recorder = fetch(R"({"result": "OK", "feed": [{"feedId": "f1", "createdTime": 12}]})");
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].code(), -1001);
}

}  // namespace
}  // namespace vexotest

/*
 * Files estimates by status, files notes by whether they carry a named file, and searches the
 * estimate lists by text. An added estimate goes into the full list and into at most one status
 * list. A search narrows one list and remembers its text and result in fields that belong to that
 * list.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "base/Error.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPEstimatesFeed.h"
#include "model/feed/ZKPNotesFeed.h"
#include "model/feed/ZKPSalesReceiptsFeed.h"

namespace {

using feedtest::FeedTest;
using feedtest::txnNode;

class ZKPEstimatesFeedTest : public FeedTest {};

// The status must match letter for letter: lower-case pending, the unlisted Converted and a
// missing status reach none of the four status lists, yet the node still counts in the full list
// and the total.
TEST_F(ZKPEstimatesFeedTest, FilesByTheExactStatus) {
    const struct {
        std::optional<std::string> status;
        std::size_t pending, accepted, closed, rejected;
    } cases[] = {
        {"Pending", 1, 0, 0, 0},    {"Accepted", 0, 1, 0, 0}, {"Closed", 0, 0, 1, 0},
        {"Rejected", 0, 0, 0, 1},   {"pending", 0, 0, 0, 0},  {"Converted", 0, 0, 0, 0},
        {std::nullopt, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ZKPEstimatesFeed feed;
        auto node = txnNode("Estimate");
        node->setStatus(c.status);
        feed.addEstimateNode(node);
        const std::string name = c.status.value_or("none");
        EXPECT_EQ(feed.pendingEstimates()->size(), c.pending) << name;
        EXPECT_EQ(feed.acceptedEstimates()->size(), c.accepted) << name;
        EXPECT_EQ(feed.closedEstimates()->size(), c.closed) << name;
        EXPECT_EQ(feed.rejectedEstimates()->size(), c.rejected) << name;
        EXPECT_EQ(feed.allEstimates()->size(), 1u) << name;
        EXPECT_EQ(feed.totalEstimates(), 1u) << name;
    }
}

TEST_F(ZKPEstimatesFeedTest, NotesWithAFileAlsoStandAmongThePhotoNotes) {
    ZKPNotesFeed notes;
    auto plain = std::make_shared<ZKPNoteFeedNode>();
    // This attachable has no file name, so the note stays out of the photo notes: the presence of
    // the object alone is not enough.
    plain->setAttachable(std::make_shared<ZKPAttachable>());
    auto photo = std::make_shared<ZKPNoteFeedNode>();
    auto file = std::make_shared<ZKPAttachable>();
    file->setFileName(std::string("receipt.jpg"));
    photo->setAttachable(file);
    notes.addNoteNode(plain);
    notes.addNoteNode(photo);
    EXPECT_EQ(notes.simpleNotes()->size(), 2u);
    ASSERT_EQ(notes.photoNotes()->size(), 1u);
    EXPECT_EQ(notes.photoNotes()->front(), photo);

    ZKPSalesReceiptsFeed receipts;
    receipts.addSalesReceiptNode(txnNode("SalesReceipt"));
    EXPECT_EQ(receipts.totalSalesReceipts(), 1u);
}

}  // namespace

TEST_F(ZKPEstimatesFeedTest, TheRoutedNarrowingReachesEachListWithItsOwnCacheFields) {
    ZKPEstimatesFeed feed;
    // Each number starts with est-, so the text est matches all five nodes and each result is as
    // long as its list: 2 for Pending, which is added twice, 1 for each other status and 5 for the
    // full list.
    for (const char* status : {"Pending", "Accepted", "Closed", "Rejected", "Pending"}) {
        auto node = txnNode("Estimate");
        node->setStatus(std::string(status));
        node->setTxnNumber(std::string("est-") + status);
        feed.addEstimateNode(node);
    }
    // The three names of a row belong together: the list, the field for its last text and the
    // field for its last result.
    const struct {
        const char* list;
        const char* text;
        const char* results;
        std::size_t found;
    } cases[] = {
        {"acceptedEstimates", "lastFilterStringAccepted", "lastFilteredAcceptedEstimatesResults", 1},
        {"closedEstimates", "lastFilterStringClosed", "lastFilteredClosedEstimatesResults", 1},
        {"pendingEstimates", "lastFilterStringPending", "lastFilteredPendingEstimatesResults", 2},
        {"rejectedEstimates", "lastFilterStringRejected", "lastFilteredRejectedEstimatesResults", 1},
        {"allEstimates", "lastFilterStringAll", "lastFilteredAllEstimatesResults", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto found = feed.estimatesFilteredBy("est", c.list, c.text, c.results);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), c.found);
        // This compares pointers, so the second call must hand back the same list object and not
        // an equal copy.
        EXPECT_EQ(feed.estimatesFilteredBy("est", c.list, c.text, c.results), found) << "the same text: from memory";
    }
    // The direct method and the routed one share a cache, so this result is also the one found in
    // the pending field.
    EXPECT_EQ(feed.pendingEstimatesFilteredBy("est"), feed.lastFilteredPendingEstimatesResults());
    EXPECT_EQ(feed.lastFilterStringPending(), "est");
    EXPECT_EQ(feed.estimatesFilteredBy("", "allEstimates", "lastFilterStringAll", "lastFilteredAllEstimatesResults"),
              feed.allEstimates())
        << "no text: the list itself";
    // The loop had left est here; the empty text has removed it.
    EXPECT_FALSE(feed.lastFilterStringAll());
    // The text field of the closed list does not go with the pending list, and such a mix throws.
    EXPECT_THROW((void)feed.estimatesFilteredBy("est", "pendingEstimates", "lastFilterStringClosed",
                                                "lastFilteredPendingEstimatesResults"),
                 base::InternalInconsistency);
}

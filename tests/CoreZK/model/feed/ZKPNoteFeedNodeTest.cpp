/*
 * Checks a feed node that draws its dates, text, deleted state and newness from the note attached
 * to it, and its customer name from a customer set beside it. The node shares the note, so later
 * changes to the note show through without attaching it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPNoteFeedNode.h"

namespace {

using feedtest::FeedTest;
using feedtest::localMoment;

class ZKPNoteFeedNodeTest : public FeedTest {};

TEST_F(ZKPNoteFeedNodeTest, TheNoteGivesItsDatesTextAndNewness) {
    auto note = std::make_shared<ZKPAttachable>();
    note->setNote(std::string("Called about the roof"));
    note->setCreateTime(localMoment(-1, 9, 0));
    note->setLastUpdateTime(localMoment(-1, 9, 0));
    note->setIsDeleted(true);
    ZKPNoteFeedNode node;
    node.setAttachable(note);
    EXPECT_TRUE(node.isNew());
    EXPECT_TRUE(node.isNewNoteFeed());
    EXPECT_TRUE(node.isDeleted());
    // An id together with an update later than the creation ends the newness.
    note->setInternalId(std::string("77"));
    note->setLastUpdateTime(localMoment(0, 14, 15));
    EXPECT_FALSE(node.isNew());
    EXPECT_FALSE(node.isNewNoteFeed());

    EXPECT_TRUE(node.matchesFilter("ROOF"));
    EXPECT_FALSE(node.matchesFilter("floor"));
    // "zzz" is not in the text, so the date must decide. 8:00 today matches an update at 14:15 by
    // its day, while yesterday 9:00, the creation time, does not match.
    EXPECT_TRUE(node.matchesFilterOrDate("zzz", localMoment(0, 8, 0)));
    EXPECT_TRUE(node.matchesFilterOrDate("zzz", ZKPFeedNode::dateFromFilter("2:15 pm")));
    EXPECT_FALSE(node.matchesFilterOrDate("zzz", localMoment(-1, 9, 0)));

    auto ann = std::make_shared<ZKPCustomer>();
    ann->setName(std::string("Ann"));
    node.setCustomer(ann);
    node.setAttachedToStringCache(std::string("Ann"));
    EXPECT_EQ(node.searchableNote(), "Called about the roof");
    EXPECT_EQ(node.searchableCustomerName(), "Ann");
    EXPECT_EQ(node.searchableJobName(), "");
    // After clearing, the searchable getters give empty strings and no leftover text.
    node.clearUserFields();
    EXPECT_EQ(node.customer(), nullptr);
    EXPECT_EQ(node.attachedToStringCache(), std::nullopt);
    EXPECT_EQ(node.searchableNote(), "");
    EXPECT_EQ(node.searchableCustomerName(), "");
}

}  // namespace

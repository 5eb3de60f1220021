#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/feed/ZKPFeedSearchList.h"

namespace {

using feedtest::FeedTest;
using feedtest::localMoment;
using List = ZKPFeedSearchList<ZKPFeedNode>;

std::shared_ptr<ZKPFeedNode> node(const char* text) {
    auto made = std::make_shared<ZKPFeedNode>();
    made->setFullInfoString(std::string(text));
    return made;
}

std::vector<std::string> texts(const List::ListPtr& nodes) {
    std::vector<std::string> out;
    for (const auto& n : *nodes) out.push_back(n->fullInfoString().value_or(""));
    return out;
}

class ZKPFeedSearchListTest : public FeedTest {
protected:
    void SetUp() override {
        FeedTest::SetUp();
        for (const char* text : {"abcd", "xabc", "abz", "zzz"}) list_.append(node(text));
    }
    List list_;
};

TEST_F(ZKPFeedSearchListTest, NarrowsTheLastResultWhileTheTextGrows) {
    // The steps change a node's text between searches: a scan of the whole list finds it, a narrowing of
    // the last result does not.
    const auto ab = list_.filteredBy("ab");
    EXPECT_EQ(texts(ab), (std::vector<std::string>{"abcd", "xabc", "abz"}));
    (*list_.list())[3]->setFullInfoString(std::string("abcabc"));
    const auto abc = list_.filteredBy("abc");
    EXPECT_EQ(texts(abc), (std::vector<std::string>{"abcd", "xabc"}));
    EXPECT_EQ(list_.lastFilterString(), "abc");
    // The same text again answers the same array.
    EXPECT_EQ(list_.filteredBy("abc"), abc);
    // A shorter text and a text that differs in letter case scan the whole list.
    EXPECT_EQ(texts(list_.filteredBy("ab")), (std::vector<std::string>{"abcd", "xabc", "abz", "abcabc"}));
    EXPECT_EQ(texts(list_.filteredBy("ABC")), (std::vector<std::string>{"abcd", "xabc", "abcabc"}));
}

TEST_F(ZKPFeedSearchListTest, DateLikeTextFiltersTheWholeListAlthoughItExtendsTheLastOne) {
    auto changed = std::make_shared<ZKPTxnFeedNode>();
    changed->setFullInfoString(std::string("payment"));
    changed->setDateModified(localMoment(0, 9, 0));
    list_.append(changed);
    const base::DateComponents today = sharedCurrentCalendar().components(base::Clock::now());
    const std::string day = std::to_string(*today.month) + "/" + std::to_string(*today.day);
    const std::string month = day.substr(0, day.find('/') + 1);
    ASSERT_TRUE(list_.filteredBy(month)->empty());
    EXPECT_EQ(texts(list_.filteredBy(day)), (std::vector<std::string>{"payment"}));
}

TEST_F(ZKPFeedSearchListTest, EmptyTextAnswersTheListAndForgetsTheSearch) {
    (void)list_.filteredBy("ab");  // only the cache it leaves matters
    EXPECT_EQ(list_.filteredBy(""), list_.list());
    EXPECT_EQ(list_.lastFilterString(), std::nullopt);
    EXPECT_EQ(list_.lastFilteredResults(), nullptr);
}

TEST_F(ZKPFeedSearchListTest, HandedOutListsStayAsTheyWere) {
    const auto before = list_.filteredBy("");
    list_.append(node("later"));
    EXPECT_EQ(before->size(), 4u);
    EXPECT_EQ(list_.size(), 5u);
}

}  // namespace

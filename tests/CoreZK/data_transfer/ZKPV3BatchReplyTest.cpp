/*
 * Checks that reading a large batch reply in pieces gives the same value, or the same error text,
 * as one pass of the JSON reader. Replies are built as text and go through split, readSplit and
 * read of ZKPV3BatchReply, and the plain reader's answer to the same text is the yardstick. The
 * tests cover replies that split, replies that are refused or whose pieces fail to read, and a
 * reply large enough to reach the splitting size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/JSON.h"
#include "data_transfer/ZKPV3BatchReply.h"

namespace {

// The whole read's outcome, as text: the written value, or the error.
std::string outcome(const std::expected<base::Value, base::Error>& read) {
    if (!read) return "error " + read.error().description();
    return base::JSON::write(*read).value_or("(unwritable)");
}

// nested(2) gives [[1]]. The depth counts on top of what encloses it: inside a reply's object,
// array and item object, 400 makes 403 levels, which still split, while 510 makes 513, which do
// not.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// A reply of `count` invoice pages of `size` invoices each, padded with other members.
std::string largeReply(int count, int size) {
    std::string json = R"({"time":"2026-12-30T10:00:00.000-08:00", "BatchItemResponse" : [)";
    for (int page = 0; page < count; ++page) {
        if (page) json += ",\n";
        json += R"({"bId":"b)" + std::to_string(page) + R"(","QueryResponse":{"Invoice":[)";
        for (int i = 0; i < size; ++i) {
            if (i) json += ",";
            // Ids run on across pages: with 40 invoices a page, page 2 starts at Id 80, so a lost
            // or swapped page shows. The DocNumber holds an escaped quote and a closing bracket,
            // which must not be taken for the end of the string or of the array.
            json += R"({"Id":")" + std::to_string(page * size + i) +
                    R"(","DocNumber":"10\"01]","TotalAmt":1674.46,"Balance":0.10,"Line":[{"Amount":12.5,)"
                    R"("DetailType":"SalesItemLineDetail","SalesItemLineDetail":{"Qty":4}}]})";
        }
        json += R"(],"startPosition":1,"maxResults":)" + std::to_string(size) + "}}";
    }
    return json + "],\"extra\":{\"a\":[1,2,{\"b\":\"}\"}]}}";
}

TEST(ZKPV3BatchReplyTest, ASplitReadGivesWhatTheWholeReadGives) {
    const std::vector<std::string> replies = {
        R"({"BatchItemResponse":[{"bId":"1"},{"bId":"2"}]})",
        " \n{ \"time\" : \"t\" ,\t\"BatchItemResponse\" :\r\n[ {\"bId\":\"1\"} ,\n{\"bId\":\"2\"} ] , "
        "\"z\":null }\n",
        R"({"a":{"BatchItemResponse":[1,2]},"BatchItemResponse":[{"s":"]}\"[{\\"},[1,[2]],"text",12.50,true,null]})",
        R"({"BatchItemResponse":[{"Fault":{"Error":[{"Message":"caf\u00e9 \ud83d\ude00"}]}},{"n":-0.0e+1}]})",
        R"({"BatchItemResponse":[{"x":1},{"x":2}],"BatchItemResponsf":[]})",
        R"({"BatchItemResponse":[{"deep":)" + nested(400) + R"(},{}]})",
        largeReply(11, 40),
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 120));
        // Asserted first, because read may fall back to the whole read, and an equal outcome alone
        // would not show that a split was made.
        ASSERT_TRUE(ZKPV3BatchReply::split(reply, "BatchItemResponse").has_value());
        const auto split = ZKPV3BatchReply::readSplit(reply);
        ASSERT_TRUE(split.has_value());
        const auto whole = base::JSON::read(reply);
        ASSERT_TRUE(whole.has_value());
        // The two fallbacks differ, so a pair of values that cannot be written fails here instead
        // of comparing equal.
        EXPECT_EQ(base::JSON::write(*split).value_or("?"), base::JSON::write(*whole).value_or("!"));
        EXPECT_EQ(*split, *whole);
        EXPECT_EQ(outcome(ZKPV3BatchReply::read(reply)), outcome(whole));
    }
}

TEST(ZKPV3BatchReplyTest, ARepliesItCannotSplitSafelyAreReadWhole) {
    struct Case {
        std::string reply;
        bool splits;  // the split is made; a piece then fails to read, so the whole read answers
    };
    const std::vector<Case> cases = {
        {R"({"Batch\u0049temResponse":[{"x":1},{"x":2}],"BatchItemResponse":[{},{}]})", false},
        {R"({"BatchItemResponse":[{"x":1},{"x":2}],"BatchItemResponse":[{},{}]})", false},
        {R"({"BatchItemResponse":[{"x":1}]})", false},
        {R"({"BatchItemResponse":[]})", false},
        {R"({"BatchItemResponse":{"x":[1,2]}})", false},
        {R"([{"BatchItemResponse":[{},{}]}])", false},
        {R"({"BatchItemResponse":[{},{},]})", false},
        {R"({"BatchItemResponse":[{} {}]})", false},
        {R"({"BatchItemResponse":[{},{}]} trailing)", false},
        {R"({"BatchItemResponse":[{},{}]}{})", false},
        {R"({"BatchItemResponse":[{},{}],})", false},
        {R"({"BatchItemResponse":[{},{"s":"open]}]})", false},
        {R"({"BatchItemResponse":[{"deep":)" + nested(510) + R"(},{}]})", false},
        {R"({"BatchItemResponse":[{"x":1},{"y":[1}]]})", true},
        {R"({"BatchItemResponse":[{"x":01},{}]})", true},
        {R"({"BatchItemResponse":[{},{}],"rest":[1,]})", true},
        {R"({"BatchItemResponse":[{"a":1,"a":2},{"a":"\x"}]})", true},
        {"{\"BatchItemResponse\":[{\"t\":\"\xff\"},{}]}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 120));
        EXPECT_EQ(ZKPV3BatchReply::split(c.reply, "BatchItemResponse").has_value(), c.splits);
        // The padding of kSplitBytes spaces brings even a short reply up to the size for
        // splitting. Both readers get the same padding, so their error texts can be compared word
        // for word.
        EXPECT_EQ(outcome(ZKPV3BatchReply::read(std::string(ZKPV3BatchReply::kSplitBytes, ' ') + c.reply)),
                  outcome(base::JSON::read(std::string(ZKPV3BatchReply::kSplitBytes, ' ') + c.reply)));
    }
}

TEST(ZKPV3BatchReplyTest, ALargeReplyIsReadInPiecesAndASmallOneWhole) {
    const std::string large = largeReply(12, 1200);
    // 12 pages of 1,200 invoices are 14,400 in all; the size is asserted so that the test cannot
    // slip into the small case if the threshold is raised.
    ASSERT_GE(large.size(), ZKPV3BatchReply::kSplitBytes);
    ASSERT_EQ(ZKPV3BatchReply::split(large, "BatchItemResponse")->items.size(), 12u);
    const auto whole = base::JSON::read(large);
    ASSERT_TRUE(whole.has_value());
    const auto read = ZKPV3BatchReply::read(large);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, *whole);
    ASSERT_EQ((*read)["BatchItemResponse"].count(), 12u);
    EXPECT_EQ((*read)["BatchItemResponse"].at(11)["QueryResponse"]["Invoice"].count(), 1200u);

    const std::string small = largeReply(3, 2);
    EXPECT_EQ(outcome(ZKPV3BatchReply::read(small)), outcome(base::JSON::read(small)));
}

}  // namespace

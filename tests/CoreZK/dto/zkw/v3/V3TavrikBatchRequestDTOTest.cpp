#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3BatchItemRequestDTO.h"
#include "dto/zkw/v3/V3QueryDTO.h"
#include "dto/zkw/v3/V3TavrikBatchRequestDTO.h"

namespace {

TEST(V3TavrikBatchRequestDTOTest, AddBatchItemAppends) {
    V3TavrikBatchRequestDTO request;
    EXPECT_TRUE(request.batchItems.empty());
    auto first = std::make_shared<V3BatchItemRequestDTO>();
    auto second = std::make_shared<V3BatchItemRequestDTO>();
    request.addBatchItem(first);
    request.addBatchItem(second);
    request.addBatchItem(nullptr);
    ASSERT_EQ(request.batchItems.size(), 2u);
    EXPECT_EQ(request.batchItems[0], first);
    EXPECT_EQ(request.batchItems[1], second);
}

TEST(V3TavrikBatchRequestDTOTest, QueryItemsRoundTrip) {
    auto request = std::make_shared<V3TavrikBatchRequestDTO>();
    request->requestId = "r1";
    for (const char* id : {"1", "2"}) {
        auto item = std::make_shared<V3BatchItemRequestDTO>();
        item->bId = id;
        item->query = std::make_shared<V3QueryDTO>();
        item->query->query = std::string("select * from Customer where Id = '") + id + "'";
        request->addBatchItem(item);
    }
    const std::string xml = getXMLString(request);
    EXPECT_EQ(xml,
              "<TavrikBatchRequest  requestId=\"r1\" ><BatchItem  bId=\"1\" ><Query  query=\"select * from "
              "Customer "
              "where Id = &apos;1&apos;\"/></BatchItem><BatchItem  bId=\"2\" ><Query  query=\"select * from "
              "Customer "
              "where Id = &apos;2&apos;\"/></BatchItem></TavrikBatchRequest>");
    auto back = v3test::reread(request);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->batchItems.size(), 2u);
    EXPECT_EQ(back->batchItems[1]->bId, "2");
    ASSERT_TRUE(back->batchItems[1]->query);
    EXPECT_EQ(back->batchItems[1]->query->query, "select * from Customer where Id = '2'");
    // A query item without its text is an empty element, and is left out.
    back->batchItems[0]->query->query.reset();
    EXPECT_FALSE(v3test::contains(getXMLString(back->batchItems[0]), "Query"));
}

}  // namespace

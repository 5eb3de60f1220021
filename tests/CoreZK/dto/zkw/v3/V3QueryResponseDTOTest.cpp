/*
 * Checks that the query response keeps its counts as attributes, writes them even when they are
 * zero, and reads them back without needing any entities.
 */
#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3QueryResponseDTO.h"

namespace {

TEST(V3QueryResponseDTOTest, EmptyResponseWritesItsCounts) {
    EXPECT_EQ(getXMLString(std::make_shared<V3QueryResponseDTO>()),
              "<QueryResp  start=\"0\" size=\"0\" totalCount=\"0\"/>");
    auto back = v3test::read<V3QueryResponseDTO>("<QueryResp start=\"10\" size=\"5\" totalCount=\"42\"/>");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, 10);
    EXPECT_EQ(back->size, 5);
    EXPECT_EQ(back->totalCount, 42);
    EXPECT_TRUE(back->entities.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3BatchItemResponseDTO.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3FaultDTO.h"
#include "dto/zkw/v3/V3QueryResponseDTO.h"
#include "dto/zkw/v3/V3TavrikResponseDTO.h"

namespace {

TEST(V3TavrikResponseDTOTest, EnvelopeReadsTheBaseFieldsAndItsAnswers) {
    auto response = v3test::read<V3TavrikResponseDTO>(
        "<TavrikResponse xmlns=\"http://schema.zelkara.com/tavrik/v3\" requestId=\"r9\" status=\"ok\">"
        "<BatchItemResp bId=\"1\"><Fault type=\"ValidationFault\"><Error "
        "code=\"6240\"><Message>Duplicate</Message>"
        "</Error></Fault></BatchItemResp>"
        "<BatchItemResp bId=\"2\"><QueryResp start=\"1\" size=\"1\" "
        "totalCount=\"1\"><Customer><Id>4</Id></Customer>"
        "</QueryResp></BatchItemResp></TavrikResponse>");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId, "r9");
    EXPECT_EQ(response->status, "ok");
    ASSERT_EQ(response->batchItemResponses.size(), 2u);
    const auto& failed = response->batchItemResponses[0];
    ASSERT_TRUE(failed->fault);
    EXPECT_EQ(failed->fault->type, "ValidationFault");
    ASSERT_EQ(failed->fault->errors.size(), 1u);
    EXPECT_EQ(failed->fault->errors[0]->message, "Duplicate");
    const auto& answered = response->batchItemResponses[1];
    ASSERT_TRUE(answered->queryResponse);
    ASSERT_EQ(answered->queryResponse->entities.size(), 1u);
    auto customer = std::dynamic_pointer_cast<V3CustomerDTO>(answered->queryResponse->entities[0]);
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->id, "4");
    // Written under the base's element name.
    EXPECT_TRUE(getXMLString(response).starts_with(
        "<TavrikResponse  requestId=\"r9\"  status=\"ok\"><BatchItemResp"));
}

}  // namespace

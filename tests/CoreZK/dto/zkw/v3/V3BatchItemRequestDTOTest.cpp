/*
 * Checks that a batch request item can hold customers and invoices mixed in one list and keeps
 * their sequence through writing and reading. It first compares element positions in the XML, then
 * inserts a foreign entity and reads the text back.
 */
#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3BatchItemRequestDTO.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"

namespace {

TEST(V3BatchItemRequestDTOTest, EntityListKeepsCustomersAndInvoicesInOrder) {
    auto item = std::make_shared<V3BatchItemRequestDTO>();
    item->operation = "create";
    auto ann = std::make_shared<V3CustomerDTO>();
    ann->displayName = "Ann";
    auto invoice = std::make_shared<V3InvoiceDTO>();
    invoice->memo = "Thanks";
    auto bo = std::make_shared<V3CustomerDTO>();
    bo->displayName = "Bo";
    item->entities = {ann, invoice, bo};

    std::string xml = getXMLString(item);
    // The trailing space matches a start tag with attributes, which a customer has because sparse
    // is written; the invoice tag is expected to have none.
    const auto first = xml.find("<Customer ");
    const auto second = xml.find("<Invoice>");
    // If no customer was found, first + 1 wraps to 0 and this search fails as well, so the
    // assertion on third covers both. A missing invoice makes second the largest possible value,
    // which fails the comparison with third.
    const auto third = xml.find("<Customer ", first + 1);
    ASSERT_NE(third, std::string::npos) << xml;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    // An entity element of another kind, in the same place, is skipped.
    xml.insert(second, "<Item sparse=\"true\"><Name>Hours</Name></Item>");
    auto back = v3test::read<V3BatchItemRequestDTO>(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->operation, "create");
    ASSERT_EQ(back->entities.size(), 3u);
    auto c1 = std::dynamic_pointer_cast<V3CustomerDTO>(back->entities[0]);
    auto i = std::dynamic_pointer_cast<V3InvoiceDTO>(back->entities[1]);
    auto c2 = std::dynamic_pointer_cast<V3CustomerDTO>(back->entities[2]);
    ASSERT_TRUE(c1 && i && c2);
    EXPECT_EQ(c1->displayName, "Ann");
    EXPECT_EQ(i->memo, "Thanks");
    EXPECT_EQ(c2->displayName, "Bo");
}

}  // namespace

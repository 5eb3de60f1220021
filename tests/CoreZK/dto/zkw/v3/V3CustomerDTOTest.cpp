/*
 * Checks the XML form of a customer: the flags a new one writes, fields from its several levels,
 * and its addresses. Each round trip looks at the text first and then at the object read back, so
 * an error made equally in both directions still shows up in the text.
 */
#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3PhysicalAddressDTO.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3TaxChoiceGroupDTO.h"

namespace {

using v3test::contains;

// The whole string is compared, including the run of spaces before sparse, so a change in how
// attributes are spaced fails here. Active starts out true and the other flags false, and they are
// written even when untouched.
TEST(V3CustomerDTOTest, NewCustomerWritesItsFlags) {
    EXPECT_EQ(
        getXMLString(std::make_shared<V3CustomerDTO>()),
        "<Customer    sparse=\"true\"><Active>true</Active><Organization>false</Organization>"
        "<ShipSameAsBilling>false</ShipSameAsBilling><Job>false</Job><BillWithParent>false</BillWithParent>"
        "<Taxable>false</Taxable></Customer>");
}

TEST(V3CustomerDTOTest, FieldsOfEveryLevelRoundTrip) {
    auto customer = std::make_shared<V3CustomerDTO>();
    customer->id = "5";
    customer->name = "Ann";
    customer->active = false;
    customer->organization = true;
    customer->displayName = "Ann & Co";
    customer->isJob = true;
    // The trailing zero goes when a decimal is written, so 1234.50 appears as 1234.5; the value
    // read back still compares equal.
    customer->openBalance = base::Decimal::fromString("1234.50");
    // 1394020800 seconds is 16134 days and 12 hours after 1970-01-01, which is noon UTC on 5 March
    // 2014.
    customer->openBalanceDate = base::Date(1394020800.0);
    customer->taxChoiceGroup = std::make_shared<V3TaxChoiceGroupDTO>();
    customer->taxChoiceGroup->taxGroupRef = std::make_shared<V3ReferenceTypeDTO>();
    customer->taxChoiceGroup->taxGroupRef->id = "T1";
    const std::string xml = getXMLString(customer);
    EXPECT_TRUE(contains(xml, "<DisplayName>Ann &amp; Co</DisplayName>")) << xml;
    EXPECT_TRUE(contains(xml, "<OpenBalance>1234.5</OpenBalance><OpenBalanceDate>2014-03-05T12:00:00.000Z"))
        << xml;
    EXPECT_TRUE(contains(xml, "<TaxChoiceGroup><TaxGroupRef  >T1</TaxGroupRef></TaxChoiceGroup>")) << xml;

    auto back = v3test::reread(customer);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, "5");
    EXPECT_EQ(back->name, "Ann");
    EXPECT_FALSE(back->active);
    EXPECT_TRUE(back->organization);
    EXPECT_EQ(back->displayName, "Ann & Co");
    EXPECT_TRUE(back->isJob);
    EXPECT_EQ(back->openBalance, base::Decimal::fromString("1234.5"));
    EXPECT_EQ(back->openBalanceDate, base::Date(1394020800.0));
    ASSERT_TRUE(back->taxChoiceGroup && back->taxChoiceGroup->taxGroupRef);
    EXPECT_EQ(back->taxChoiceGroup->taxGroupRef->id, "T1");
    // The part of the group that was left unset must stay null after reading, not come back as an
    // empty reference.
    EXPECT_FALSE(back->taxChoiceGroup->taxRef);
}

// Billing and shipping addresses have element names of their own, while entries in otherAddresses
// are written under the class name, directly inside the customer. Renaming that class would
// therefore change the XML.
TEST(V3CustomerDTOTest, FurtherAddressesAreNamedAfterTheirClass) {
    auto customer = std::make_shared<V3CustomerDTO>();
    customer->billingAddress = std::make_shared<V3PhysicalAddressDTO>();
    customer->billingAddress->city = "Oslo";
    for (const char* city : {"Bergen", "Tromsø"}) {
        auto address = std::make_shared<V3PhysicalAddressDTO>();
        address->city = city;
        customer->otherAddresses.push_back(address);
    }
    auto place = std::make_shared<V3PhysicalAddressDTO>();
    // Coordinates are text, so their trailing zeros survive, unlike those of the open balance.
    place->latitude = "59.9127300";
    place->longitude = "-10.7460900";
    customer->shippingAddress = place;
    const std::string xml = getXMLString(customer);
    EXPECT_TRUE(contains(xml, "<BillingAddress><City>Oslo</City></BillingAddress>")) << xml;
    EXPECT_TRUE(
        contains(xml, "<ShippingAddress><Lat>59.9127300</Lat><Long>-10.7460900</Long></ShippingAddress>"));
    EXPECT_TRUE(contains(xml,
                         "<V3PhysicalAddressDTO><City>Bergen</City></V3PhysicalAddressDTO>"
                         "<V3PhysicalAddressDTO><City>Tromsø</City></V3PhysicalAddressDTO>"));
    auto back = v3test::reread(customer);
    ASSERT_TRUE(back && back->billingAddress);
    EXPECT_EQ(back->billingAddress->city, "Oslo");
    ASSERT_EQ(back->otherAddresses.size(), 2u);
    // The two entries share an element name, so their sequence is what tells them apart.
    EXPECT_EQ(back->otherAddresses[0]->city, "Bergen");
    EXPECT_EQ(back->otherAddresses[1]->city, "Tromsø");
    EXPECT_EQ(back->shippingAddress->latitude, "59.9127300");
}

}  // namespace

#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3EmailAddressDTO.h"
#include "dto/zkw/v3/V3TelephoneNumberDTO.h"
#include "dto/zkw/v3/V3WebSiteAddressDTO.h"

namespace {

TEST(V3TelephoneNumberDTOTest, DefaultIsWrittenByPhonesAndWebSitesOnly) {
    const struct {
        std::shared_ptr<base::Object> detail;
        const char* xml;
    } cases[] = {
        {std::make_shared<V3TelephoneNumberDTO>(),
         "<TelephoneNumber><Default>false</Default></TelephoneNumber>"},
        {std::make_shared<V3WebSiteAddressDTO>(),
         "<WebSiteAddress><Default>false</Default></WebSiteAddress>"},
        {std::make_shared<V3EmailAddressDTO>(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(getXMLString(c.detail), c.xml);
}

TEST(V3TelephoneNumberDTOTest, NumberRoundTrips) {
    auto phone = std::make_shared<V3TelephoneNumberDTO>();
    phone->id = "p1";
    phone->freeFormNumber = "(555) 010-0199";
    phone->isDefault = true;
    EXPECT_EQ(getXMLString(phone),
              "<TelephoneNumber><Id>p1</Id><FreeFormNumber>(555) 010-0199</FreeFormNumber>"
              "<Default>true</Default></TelephoneNumber>");
    auto back = v3test::reread(phone);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, "p1");
    EXPECT_EQ(back->freeFormNumber, "(555) 010-0199");
    EXPECT_TRUE(back->isDefault);
}

}  // namespace

/*
 * Builds a device record and a feature collection in memory and checks their XML, their
 * description text and their starting values.
 */
#include "model/common/ZKPMobileDeviceInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/feature_config/ZKPFeatureCollection.h"
#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(MobileDeviceInfoTest, WritesItsAttributesAndLocation) {
    auto info = std::make_shared<ZKPMobileDeviceInfo>();
    info->setDeviceId("D1");
    info->setIpAddress("127.0.0.1");
    info->setGeoLocation(std::make_shared<ZKPGeoLocation>(1.5, 2.5));
    const std::string xml = coreztest::squeezedXML(info);
    // Position 0 means that the element opens the squeezed text, with no XML declaration or
    // wrapper before it.
    EXPECT_EQ(xml.find("<mobileDeviceInfo"), 0u) << xml;
    EXPECT_NE(xml.find("deviceId=\"D1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("ipAddress=\"127.0.0.1\""), std::string::npos) << xml;
    // The phone number was not set, so its attribute is left out of the XML altogether; the
    // description below still lists it as (null).
    EXPECT_EQ(xml.find("phoneNumber"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<geoLocation><latitude>1.5</latitude>"), std::string::npos) << xml;
    EXPECT_EQ(info->description(),
              "<#ZKPMobileDeviceInfo deviceId=D1; phoneNumber=(null); ipAddress=127.0.0.1; deviceType=(null); "
              "userAgent=(null); geoLocation=<#ZKPGeoLocation latitude=1.5; longitude=2.5>>");
}

TEST(FeatureCollectionTest, StartsEmptyWithAnEmptyAlertText) {
    ZKPFeatureCollection collection;
    EXPECT_TRUE(collection.featureElements().empty());
    ZKPFeatureElement element;
    // The two defaults differ: an unset alert text reads as an empty string, an unset name as no
    // value.
    EXPECT_EQ(element.alertMessage(), "");
    EXPECT_FALSE(element.name());
    collection.featureElements().push_back(std::make_shared<ZKPFeatureElement>());
    EXPECT_EQ(collection.featureElements().size(), 1u);
}

}  // namespace

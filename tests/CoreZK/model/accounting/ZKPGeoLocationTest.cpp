/*
 * Checks a geographic location whose coordinates double as markers: 1000 means invalid, and 10000
 * is the number stored for missing text. Validity is worked out from the coordinates, so
 * invalidating a location overwrites them. Because the markers are ordinary numbers, they have to
 * survive archiving along with real positions, and XML is checked with a real position in both
 * directions.
 */
#include "model/accounting/ZKPGeoLocation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(GeoLocationTest, ValidityFollowsTheInvalidMarker) {
    struct Case {
        double latitude, longitude;
        bool valid;
    };
    // One coordinate of 1000 is enough to make the location invalid, whichever it is. The pair of
    // 10000s counts as valid, so isValid does not tell whether a position was ever given.
    for (const Case& c : {Case{0, 0, true}, Case{1000, 0, false}, Case{1000, 1000, false}, Case{45, 1000, false},
                          Case{-33.5, 151.25, true}, Case{10000, 10000, true}}) {
        ZKPGeoLocation location(c.latitude, c.longitude);
        EXPECT_EQ(location.isValid(), c.valid) << c.latitude << "," << c.longitude;
    }
    EXPECT_TRUE(ZKPGeoLocation().isValid());
    EXPECT_EQ(ZKPGeoLocation().coordinate(), (ZKPGeoLocation::Coordinate{0, 0}));
}

TEST(GeoLocationTest, SetIsValidOnlyEverInvalidates) {
    ZKPGeoLocation location(1000, 5);
    // Passing true changes nothing: the latitude stays at 1000 and the longitude at 5. Passing
    // false sets both coordinates to 1000, so the earlier position is lost and can't be restored.
    location.setIsValid(true);
    EXPECT_FALSE(location.isValid());
    EXPECT_EQ(location.longitude(), 5);

    ZKPGeoLocation good(1, 2);
    good.setIsValid(false);
    EXPECT_EQ(good.coordinate(), (ZKPGeoLocation::Coordinate{1000, 1000}));
    EXPECT_EQ(good.description(), "<#ZKPGeoLocation invalid>");
    EXPECT_EQ(ZKPGeoLocation(45.5, -3).description(), "<#ZKPGeoLocation latitude=45.5; longitude=-3>");
}

TEST(GeoLocationTest, CoordinateTextsBecomeStoredNumbers) {
    struct Case {
        std::optional<std::string> text;
        double value;
        bool whole;
    };
    // Absent and empty text both give 10000, and the word INVALID gives 1000, each as an integer
    // value. Other text gives a floating-point value read from its leading number: "-97.25x"
    // yields -97.25, and "north", which has none, yields 0.
    for (const Case& c : {Case{std::nullopt, 10000, true}, Case{"", 10000, true}, Case{"INVALID", 1000, true},
                          Case{"45.5", 45.5, false}, Case{"-97.25x", -97.25, false}, Case{"north", 0, false}}) {
        const base::Value value = ZKPGeoLocation::geoCoordinateValueFromString(c.text);
        EXPECT_EQ(value.doubleValue(), c.value) << c.text.value_or("(none)");
        EXPECT_EQ(value.isInteger(), c.whole) << c.text.value_or("(none)");
    }
}

TEST(GeoLocationTest, AnArchiveKeepsBothCoordinatesAndTheMarkers) {
    for (const ZKPGeoLocation& location : {ZKPGeoLocation(1000, 1000), ZKPGeoLocation(10000, 10000),
                                           ZKPGeoLocation(30.2672219, -97.7431)}) {
        auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPGeoLocation>(location)));
        ASSERT_TRUE(data);
        auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPGeoLocation>(*data);
        // Reading can fail with an error or deliver a null pointer, and both must be ruled out
        // before the dereferences below.
        ASSERT_TRUE(read.has_value() && *read);
        EXPECT_EQ((*read)->coordinate(), location.coordinate());
        EXPECT_EQ((*read)->isValid(), location.isValid());
    }
}

TEST(GeoLocationTest, XMLHoldsLatitudeAndLongitudeChildren) {
    // Both numbers have an exact binary form, so the text search and the equality check after
    // parsing need no tolerance.
    const std::string xml = coreztest::squeezedXML(std::make_shared<ZKPGeoLocation>(30.5, -97.25));
    EXPECT_NE(xml.find("<latitude>30.5</latitude>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<longitude>-97.25</longitude>"), std::string::npos) << xml;
    auto read = std::dynamic_pointer_cast<ZKPGeoLocation>(
        parseXMLData(ZKPGeoLocation::runtimeClass, std::string_view(xml)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coordinate(), (ZKPGeoLocation::Coordinate{30.5, -97.25}));
}

}  // namespace

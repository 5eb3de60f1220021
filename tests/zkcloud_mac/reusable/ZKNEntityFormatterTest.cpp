#include "reusable/ZKNEntityFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Locale.h"
#include "base/TimeZone.h"
#include "model/protocol/ZKPAddressInterface.h"

namespace {

struct Parts {
    std::optional<std::string> l1, l2, c, s, z;
};

struct Address : ZKPAddressInterface {
    explicit Address(Parts parts) : p(std::move(parts)) {}
    Parts p;
    std::optional<std::string> line1() const override { return p.l1; }
    std::optional<std::string> line2() const override { return p.l2; }
    std::optional<std::string> city() const override { return p.c; }
    std::optional<std::string> state() const override { return p.s; }
    std::optional<std::string> zip() const override { return p.z; }
};

TEST(ZKNEntityFormatterTest, FormatsAnAddressBlock) {
    struct Case {
        Parts parts;
        std::string expected;
    };
    // The line break after the first line stays even when that line is absent, as in "\nTX", yet a
    // block without any parts is empty. The comma follows the city even with no state after it. A
    // first line that already holds city, state and zip is not followed by them again. Spaces and
    // tabs are trimmed at the ends of the block only, so the one before the line break in "100
    // Main St \n78701" survives.
    const std::vector<Case> cases = {
        {{.l1 = "100 Main St", .l2 = "Suite 5", .c = "Austin", .s = "TX", .z = "78701"},
         "100 Main St\nSuite 5\nAustin, TX 78701"},
        {{.l1 = "100 Main St", .c = "Austin", .s = "TX", .z = "78701"}, "100 Main St\nAustin, TX 78701"},
        {{.c = "Austin", .s = "TX", .z = "78701"}, "\nAustin, TX 78701"},
        {{.c = "Austin"}, "\nAustin,"},
        {{.s = "TX"}, "\nTX"},
        {{.l1 = "100 Main St, Austin, TX 78701", .c = "Austin", .s = "TX", .z = "78701"}, "100 Main St, Austin, TX 78701"},
        {{.l2 = "Suite 5"}, "\nSuite 5"},
        {{.l1 = "", .l2 = "", .c = "", .s = "", .z = ""}, ""},
        {{.l1 = "\t100 Main St ", .z = "78701"}, "100 Main St \n78701"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const Address address(c.parts);
        EXPECT_EQ(ZKNEntityFormatter::formatAddress(&address), c.expected) << c.expected;
    }
    EXPECT_EQ(ZKNEntityFormatter::formatAddress(nullptr), "");
}

TEST(ZKNEntityFormatterTest, FormatsADateInTheMediumStyle) {
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    // This moment is noon UTC on that day. The result depends on the zone, which is why it is
    // fixed above.
    EXPECT_EQ(ZKNEntityFormatter::formatDate(base::Date(1420459200)), "Jan 5, 2015");
    EXPECT_EQ(ZKNEntityFormatter::formatDate(std::nullopt), std::nullopt);
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    base::Locale::setCurrentForTesting(std::nullopt);
}

}  // namespace

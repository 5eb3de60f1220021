#include "base/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "base/Files.h"
#include "support/TestHome.h"

using base::Array;
using base::Data;
using base::Date;
using base::Decimal;
using base::Dictionary;
using base::PropertyList;
using base::Value;
using Format = base::PropertyList::Format;

namespace {

Value sample() {
    return Dictionary{
        {"string", "h\xC3\xA9llo <&> \"quoted\""},
        {"empty", ""},
        {"zero", 0},
        {"negative", -42},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"real", 0.1},
        {"huge", 1e300},
        {"yes", true},
        {"no", false},
        {"date", Date::fromTimeIntervalSinceReferenceDate(123456789)},
        {"early", Date::fromTimeIntervalSince1970(0)},
        {"data", Data::fromString(std::string("\x00\x01\xFF", 3))},
        {"list", Array{1, "two", Array{}, Dictionary{}}},
        {"nested", Dictionary{{"b", Dictionary{{"c", Array{3.5, false}}}}}},
    };
}

Data xmlOf(const char* body) {
    return Data::fromString(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") +
                            body + "</plist>");
}

}  // namespace

TEST(PropertyListTest, RoundTripsInBothFormats) {
    for (Format format : {Format::XML, Format::Binary}) {
        auto data = PropertyList::write(sample(), format);
        ASSERT_TRUE(data) << data.error().description();
        bool binary = data->view().starts_with("bplist00");
        EXPECT_EQ(binary, format == Format::Binary);
        auto back = PropertyList::read(*data);
        ASSERT_TRUE(back) << back.error().description();
        const Value expectedAll = sample();
        for (const auto& [key, expected] : *expectedAll.asDictionary())
            EXPECT_EQ((*back)[key], expected) << key << " in " << (binary ? "binary" : "XML");
        // Insertion order survives.
        EXPECT_EQ(back->asDictionary()->keys(), sample().asDictionary()->keys());
    }
}

TEST(PropertyListTest, ReadsXmlValues) {
    auto value = PropertyList::read(xmlOf(
        "<dict><key>big</key><integer>18446744073709551615</integer>"
        "<key>minus</key><integer>-1</integer>"
        "<key>when</key><date>2001-01-01T00:01:00Z</date>"
        "<key>dup</key><string>first</string><key>dup</key><string>last</string>"
        "<key>data</key><data>AAEC</data></dict>"));
    ASSERT_TRUE(value) << value.error().description();
    EXPECT_EQ((*value)["big"], Value(Decimal::fromString("18446744073709551615")));
    EXPECT_EQ((*value)["minus"], Value(-1));
    EXPECT_EQ((*value)["when"], Value(Date::fromTimeIntervalSinceReferenceDate(60)));
    EXPECT_EQ((*value)["dup"], Value("last"));
    EXPECT_EQ((*value)["data"], Value(Data::fromString(std::string("\x00\x01\x02", 3))));
    EXPECT_EQ(value->count(), 5u);
}

TEST(PropertyListTest, WriteMapsDecimalsAndUids) {
    Value in = Dictionary{{"amount", Decimal::fromString("-1250")}, {"ref", Dictionary{{"CF$UID", 7}}}};
    for (Format format : {Format::XML, Format::Binary}) {
        auto back = PropertyList::read(*PropertyList::write(in, format));
        ASSERT_TRUE(back);
        EXPECT_EQ((*back)["amount"], Value("-1250"));
        EXPECT_EQ((*back)["ref"], Value(Dictionary{{"CF$UID", 7}}));
    }
}

TEST(PropertyListTest, WriteRejectsWhatCannotBeStored) {
    struct Case {
        Value value;
        const char* what;
    } cases[] = {
        {Value(), "null"},
        {Array{1, Value()}, "null inside"},
        {Value(std::make_shared<base::Object>()), "object"},
        {Date::distantFuture(), "date out of range"},
        {std::string("a\0b", 3), "NUL in string"},
        {Dictionary{{std::string("k\0", 2), 1}}, "NUL in key"},
    };
    for (const auto& c : cases) {
        for (Format format : {Format::XML, Format::Binary}) {
            auto data = PropertyList::write(c.value, format);
            ASSERT_FALSE(data) << c.what;
            EXPECT_EQ(data.error().domain(), base::kPropertyListErrorDomain);
            EXPECT_EQ(data.error().code(), PropertyList::kWriteInvalidError) << c.what;
        }
    }
}

TEST(PropertyListTest, DamagedInputGivesAnError) {
    const char* garbage[] = {"", "garbage", "<plist>", "bplist00", "bplist00\xFF\xFF\xFF\xFF",
                             "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"};
    for (const char* g : garbage) {
        auto value = PropertyList::read(Data::fromString(g));
        ASSERT_FALSE(value) << g;
        EXPECT_EQ(value.error().code(), PropertyList::kReadCorruptError);
    }
}

// Truncations and bit flips must give a value or an error, never a crash (run under the sanitizers).
TEST(PropertyListTest, FuzzedInputNeverCrashes) {
    std::mt19937 random(20240601);
    for (Format format : {Format::XML}) {
        Data good = *PropertyList::write(sample(), format);
        for (std::size_t length = 0; length < good.length(); ++length) {
            auto value = PropertyList::read(Data(good.bytes(), length));
            if (format == Format::Binary) {
                EXPECT_FALSE(value) << "truncated to " << length;
            }
        }
        for (int round = 0; round < 3000; ++round) {
            Data bad = good;
            int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                bad.mutableBytes()[random() % bad.length()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            (void)PropertyList::read(bad);
        }
    }
}

TEST(PropertyListTest, Files) {
    std::string path = zktest::testHome() + "/prefs.plist";
    ASSERT_FALSE(PropertyList::writeFile(path, sample(), Format::Binary));
    EXPECT_EQ(*PropertyList::readFile(path), sample());
    ASSERT_FALSE(base::Files::writeAtomically(path, Data::fromString("not a plist")));
    auto damaged = PropertyList::readFile(path);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(*damaged.error().userInfo()[base::kFilePathErrorKey].asString(), path);
    EXPECT_EQ(PropertyList::readFile(path + ".missing").error().domain(), base::kPOSIXErrorDomain);
    EXPECT_TRUE(PropertyList::writeFile(path, Value(), Format::XML));
    EXPECT_FALSE(PropertyList::readFile(path));  // the old file is still there
}

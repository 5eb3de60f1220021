/*
 * Runs property list values through the XML and binary formats and feeds the reader damaged,
 * expanding and deeply nested input. Small binary documents are put together byte by byte by
 * binaryOf(), XML bodies are wrapped by xmlOf(), and sample() supplies one mixed tree for the
 * round-trip, fuzz and file tests. Refused input is expected back as an error with a fixed code,
 * in reading as in writing.
 */
#include "base/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "base/Files.h"
#include "support/BinaryPropertyList.h"
#include "support/TestHome.h"

using base::Array;
using base::Data;
using base::Date;
using base::Decimal;
using base::Dictionary;
using base::PropertyList;
using base::Value;
using Format = base::PropertyList::Format;

namespace base {
// Readable failure messages.
inline void PrintTo(const Value& value, std::ostream* os) { *os << value.description(); }
}  // namespace base

namespace {

// Holds values that a format can easily lose: both ends of the signed 64-bit range, text with
// markup characters and a two-byte UTF-8 letter, empty containers, and a date before the 2001
// reference date, whose interval is negative. The data entry passes its length because a C string
// would end at the leading zero byte.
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

// A binary property list of the given objects (one-byte offsets and references), the first at the top.
Data binaryOf(const std::vector<std::string>& objects) {
    // The header takes 8 bytes, so the first object starts at offset 8. With objects of 3 and 2
    // bytes the offsets are 8 and 11, and the table starts at 13.
    std::string out = "bplist00";
    std::string offsets;
    for (const auto& o : objects) {
        // One byte per offset: each object, and the table after them, must start below 256, or the
        // cast drops the high bits.
        offsets += static_cast<char>(out.size());
        out += o;
    }
    std::size_t table = out.size();
    out += offsets;
    // The wide trailer fields are big-endian, so setting the last byte of each is enough for
    // values up to 255. The top object index stays 0, which makes the first object the root.
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = static_cast<char>(table);
    return Data::fromString(out + trailer);
}

}  // namespace

TEST(PropertyListTest, ReadsBinaryObjects) {
    using namespace std::string_literals;
    // Width decides the sign: sixteen bytes of ones are -1, while a single byte of ones is 255.
    // Ones in just the lower eight of sixteen bytes give 2^64 - 1, which exceeds int64_t and is
    // therefore expected as a Decimal.
    struct Case {
        std::vector<std::string> objects;
        Value expected;
    } cases[] = {
        {{"\x14"s + std::string(8, '\0') + std::string(8, '\xFF')}, Decimal::fromString("18446744073709551615")},
        {{"\x14"s + std::string(16, '\xFF')}, -1},
        {{"\x10\xFF"s}, 255},
        {{"\x22\x3F\xC0\x00\x00"s}, 1.5},
        {{"\x33\x3F\xE0\x00\x00\x00\x00\x00\x00"s}, Date::fromTimeIntervalSinceReferenceDate(0.5)},
        {{"\x62\x00\xE9\xD8\x3D"s}, "\xC3\xA9\xEF\xBF\xBD"},  // a lone surrogate becomes U+FFFD
        {{"\x62\xD8\x3D\xDE\x00"s}, "\xF0\x9F\x98\x80"},
        {{"\xD1\x01\x02"s, "\x51k"s, "\x09"s}, Dictionary{{"k", true}}},
        {{"\xA2\x01\x01"s, "\x80\x05"s}, Array{Dictionary{{"CF$UID", 5}}, Dictionary{{"CF$UID", 5}}}},
    };
    for (const auto& c : cases) {
        auto value = PropertyList::read(binaryOf(c.objects));
        ASSERT_TRUE(value) << c.expected.description() << ": " << value.error().description();
        EXPECT_EQ(*value, c.expected);
    }
}

TEST(PropertyListTest, DamagedBinaryStructures) {
    using namespace std::string_literals;
    // The s suffix keeps embedded zero bytes. Text that begins with a hex digit is joined as a
    // separate literal, since directly after a \x escape its letters would be read as part of the
    // escape.
    std::vector<std::vector<std::string>> cases = {
        {"\xA1\x00"s},                       // an array holding itself
        {"\xD1\x01\x01"s, "\x10\x01"s},   // a key that is no string
        {"\xA1\x07"s},                       // a reference past the objects
        {"\x5F\x10\x7F"s + "abc"},          // a length past the end
        {"\x15"s + std::string(32, '\0')},   // an integer width that does not exist
        {"\x0F"s},                            // a fill byte as object
        {"\x53"s + "a\0b"s},                 // a string with a NUL, which no writer can store again
        {"\x61"s + "\0\0"s},                 // the same in UTF-16
    };
    // Shared sub-arrays doubling at each level: 2^40 elements if expanded.
    std::vector<std::string> doubling;
    // Object i is an array that names object i + 1 twice, and object 40 is the single leaf. At 3
    // bytes per array the leaf starts at 8 + 40 * 3 = 128, which still fits a one-byte offset.
    for (int i = 0; i < 40; ++i) doubling.push_back("\xA2"s + static_cast<char>(i + 1) + static_cast<char>(i + 1));
    doubling.push_back("\x09"s);
    cases.push_back(doubling);
    for (const auto& objects : cases) {
        auto value = PropertyList::read(binaryOf(objects));
        ASSERT_FALSE(value) << value->description();
        EXPECT_EQ(value.error().code(), PropertyList::kReadCorruptError);
    }
}

TEST(PropertyListTest, BinaryKeepsFractionalDates) {
    // A quarter of a second is exact in a double, so plain equality shows that no precision was
    // lost.
    Value date = Date::fromTimeIntervalSinceReferenceDate(123456789.25);
    EXPECT_EQ(*PropertyList::read(*PropertyList::write(date, Format::Binary)), date);
}

TEST(PropertyListTest, RoundTripsInBothFormats) {
    for (Format format : {Format::XML, Format::Binary}) {
        auto data = PropertyList::write(sample(), format);
        ASSERT_TRUE(data) << data.error().description();
        bool binary = data->view().starts_with("bplist00");
        EXPECT_EQ(binary, format == Format::Binary);
        auto back = PropertyList::read(*data);
        ASSERT_TRUE(back) << back.error().description();
        const Value expectedAll = sample();
        // Comparing entry by entry lets a failure name its key and format. This loop does not
        // notice the order of the keys, hence the separate check after it.
        for (const auto& [key, expected] : *expectedAll.asDictionary())
            EXPECT_EQ((*back)[key], expected) << key << " in " << (binary ? "binary" : "XML");
        // Insertion order survives.
        EXPECT_EQ(back->asDictionary()->keys(), sample().asDictionary()->keys());
    }
}

TEST(PropertyListTest, ReadsXmlValues) {
    // 2^64 - 1 does not fit a signed 64-bit integer, so it is expected as a Decimal, while -1
    // stays an integer.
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
    // The later value of a repeated key wins and the key counts once: six keys in the text give a
    // count of five.
    EXPECT_EQ((*value)["dup"], Value("last"));
    EXPECT_EQ((*value)["data"], Value(Data::fromString(std::string("\x00\x01\x02", 3))));
    EXPECT_EQ(value->count(), 5u);
}

TEST(PropertyListTest, WriteMapsDecimalsAndUids) {
    // The Decimal type does not survive in either format: 12.50 comes back as the text "12.5",
    // without its trailing zero. The CF$UID dictionary keeps its shape.
    Value in = Dictionary{{"amount", Decimal::fromString("12.50")}, {"ref", Dictionary{{"CF$UID", 7}}}};
    for (Format format : {Format::XML, Format::Binary}) {
        auto back = PropertyList::read(*PropertyList::write(in, format));
        ASSERT_TRUE(back);
        EXPECT_EQ((*back)["amount"], Value("12.5"));
        EXPECT_EQ((*back)["ref"], Value(Dictionary{{"CF$UID", 7}}));
    }
}

TEST(PropertyListTest, WriteRejectsWhatCannotBeStored) {
    // The NUL cases are built with explicit lengths, 3 and 2, because a plain literal would be cut
    // at the zero byte.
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
    // Empty input counts as damage, not as an empty value. The other entries break off at
    // different stages, from an unknown format to a document cut inside a dictionary.
    const char* garbage[] = {"", "garbage", "<plist>", "bplist00", "bplist00\xFF\xFF\xFF\xFF",
                             "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"};
    for (const char* g : garbage) {
        auto value = PropertyList::read(Data::fromString(g));
        ASSERT_FALSE(value) << g;
        EXPECT_EQ(value.error().code(), PropertyList::kReadCorruptError);
    }
}

// The library builds and frees its tree recursively; a very deep XML document must not reach it.
TEST(PropertyListTest, DeepXmlIsAnError) {
    // The nesting limit has to lie below 600 levels. A million levels could exhaust the stack of a
    // reader that recursed first and checked afterwards.
    for (std::size_t depth : {600, 1000000}) {
        std::string body;
        for (std::size_t i = 0; i < depth; ++i) body += i % 2 ? "<dict><key>k</key>" : "<array>";
        // Closes the tags in reverse order, so the document is well-formed and depth is the one
        // reason to refuse it. Testing i-- > 0 lets the body see depth - 1 down to 0 with an
        // unsigned index.
        for (std::size_t i = depth; i-- > 0;) body += i % 2 ? "</dict>" : "</array>";
        auto value = PropertyList::read(xmlOf(body.c_str()));
        ASSERT_FALSE(value) << depth;
        EXPECT_EQ(value.error().code(), PropertyList::kReadCorruptError);
        EXPECT_EQ(value.error().localizedDescription(), "The property list is nested too deeply.");
    }
    // Self-closing tags and a start tag with a trailing space must not upset the level count; this
    // document is three levels deep.
    EXPECT_TRUE(PropertyList::read(xmlOf("<array><array/><dict/><array> <dict ></dict></array></array>")));
}

// Truncations and bit flips must give a value or an error, never a crash (run under the sanitizers).
TEST(PropertyListTest, FuzzedInputNeverCrashes) {
    // The fixed seed gives the same damage on every run, so a crash can be repeated.
    std::mt19937 random(20240601);
    for (Format format : {Format::XML, Format::Binary}) {
        Data good = *PropertyList::write(sample(), format);
        for (std::size_t length = 0; length < good.length(); ++length) {
            auto value = PropertyList::read(Data(good.bytes(), length));
            // The binary trailer sits at the very end, so losing even one byte must be an error. A
            // shortened XML text may still be readable, so its result is left open.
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
    ASSERT_TRUE(PropertyList::writeFile(path, sample(), Format::Binary));
    EXPECT_EQ(*PropertyList::readFile(path), sample());
    // Replaces the good file, so this has to come after the read that compares it with sample().
    ASSERT_TRUE(base::Files::writeAtomically(path, Data::fromString("not a plist")));
    auto damaged = PropertyList::readFile(path);
    ASSERT_FALSE(damaged);
    // A parse failure names the file in its user info, whereas a missing file is reported in the
    // POSIX domain.
    EXPECT_EQ(*damaged.error().userInfo()[base::kFilePathErrorKey].asString(), path);
    EXPECT_EQ(PropertyList::readFile(path + ".missing").error().domain(), base::kPOSIXErrorDomain);
    EXPECT_FALSE(PropertyList::writeFile(path, Value(), Format::XML));
    EXPECT_FALSE(PropertyList::readFile(path));  // the old file is still there
}

namespace {

// An array of `fanOut` references to an array of `fanOut` references to one text of `textLength` bytes:
// fanOut² copies of the text if every reference were expanded.
Data sharedTextArrays(std::size_t fanOut, std::size_t textLength) {
    // Objects are added from the inside out, since an array needs the references of its elements
    // first. The text is added once, however often it is named.
    zktest::BinaryPropertyList plist;
    const auto text = plist.string(std::string(textLength, 'x'));
    const auto inner = plist.array(std::vector<zktest::BinaryPropertyList::Ref>(fanOut, text));
    const auto outer = plist.array(std::vector<zktest::BinaryPropertyList::Ref>(fanOut, inner));
    return plist.build(outer);
}

}  // namespace

// 7.6 KB that would expand to 960 MB, and 32 KB to 16 GB: refused after work and memory proportional to
// the input. A moderately shared list within the bound still reads.
TEST(PropertyListTest, SharedReferencesCannotExpandBeyondTheInput) {
    struct Case {
        std::size_t fanOut, textLength;
    } bombs[] = {{400, 6000}, {1000, 28000}};
    for (const auto& c : bombs) {
        const Data input = sharedTextArrays(c.fanOut, c.textLength);
        std::uint64_t decoded = 0;
        auto value = PropertyList::read(input, &decoded);
        ASSERT_FALSE(value) << input.length();
        EXPECT_EQ(value.error().code(), PropertyList::kReadCorruptError);
        // The bound is 1 MiB plus 256 bytes per input byte: for 7,600 bytes about 3 MB, against
        // 400 * 400 * 6000 = 960 MB when fully expanded.
        EXPECT_LE(decoded, (1u << 20) + 256 * input.length()) << input.length();
    }
    const Data shared = sharedTextArrays(20, 100);
    std::uint64_t decoded = 0;
    auto value = PropertyList::read(shared, &decoded);
    ASSERT_TRUE(value) << value.error().description();
    ASSERT_EQ(value->asArray()->size(), 20u);
    EXPECT_EQ((*(*value->asArray())[19].asArray())[19], Value(std::string(100, 'x')));
    // 20 * 20 copies of 100 bytes make 40,000, so the counter has to measure the expanded text,
    // not the 100 bytes added once.
    EXPECT_GE(decoded, 400u * 100u);
}

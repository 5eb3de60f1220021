/*
 * Pins down how Value, its Array and Dictionary containers and Error behave, mostly through tables
 * of inputs and expected results. The first tests cover the lenient conversions between texts,
 * numbers and booleans, also under a locale with a decimal comma, and set them against the strict
 * accessors. The next ones cover dictionary lookups, equality with matching hashes, and
 * descriptions. The last ones are about ownership: assigning a value from its own parts, freeing
 * on another thread, and decimals that are copied, moved and overwritten.
 */
#include "base/Error.h"
#include "base/JSON.h"
#include "base/Value.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "support/TestHome.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using base::Array;
using base::Dictionary;
using base::Value;

// A text is read as white space, one sign and digits, up to the first character that does not fit:
// "  -17abc" gives -17, "0x10" stops at the x and gives 0, and "- 5" gives 0 because the sign must
// touch the digits. Too large numbers stop at the int64 limits, and doubles are cut toward zero,
// so -3.9 gives -3.
TEST(ValueTest, IntegerValueCoercion) {
    // The input is a Value so that texts, doubles, booleans and null can share one table.
    struct Case {
        Value in;
        std::int64_t out;
    } cases[] = {
        {"42", 42},     {"  -17abc", -17}, {"+8", 8},  {"abc", 0},  {"", 0},
        {" 12 34", 12}, {"3.9", 3},        {3.9, 3},   {-3.9, -3},  {true, 1},
        {Value(), 0},   {"99999999999999999999", INT64_MAX},        {"-99999999999999999999", INT64_MIN},
        {"  +12abc", 12}, {"0x10", 0},     {"1e3", 1},  {"-0", 0},   {"\t\n7", 7},  {"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.integerValue(), c.out) << c.in.description();
}

// After the skipped prefix, y, t (in either case) or a digit from 1 to 9 means true and anything
// else false. So "-0t" is true by its t, while "0.5" meets the point after its zero and is false.
TEST(ValueTest, BoolValueCoercion) {
    struct Case {
        const char* in;
        bool out;
    } cases[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"TRUE", true}, {"y", true},   {"T", true},
        {"1", true},   {"9", true},   {"007", true},  {"0", false},   {"no", false}, {"", false},
        {"  YES", true}, {"-5", true}, {"false", false}, {"NO", false},
        // white space, a sign and zeros come before the deciding character
        {"+y", true},  {"-0t", true}, {"00YES", true}, {" +0009", true}, {"-", false}, {"+000", false},
        {"n", false},  {"+n", false}, {"0.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.in).boolValue(), c.out) << c.in;
    EXPECT_TRUE(Value(2).boolValue());
    EXPECT_FALSE(Value(0.0).boolValue());
}

// The longest decimal number at the start counts: "1E-2x" gives 0.01, "1,5" ends at the comma and
// gives 1, "+-1" gives 0. Overflow goes to infinity with the sign kept, underflow to 0, and a date
// gives its seconds.
TEST(ValueTest, DoubleValueCoercion) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Value in;
        double out;
    } cases[] = {
        {"1.5", 1.5},      {"  +12abc", 12},  {"-.25", -0.25}, {"1e3", 1000},   {"1E-2x", 0.01},
        {"0x10", 0},       {"abc", 0},        {"", 0},         {"+-1", 0},      {"  -7.5 kg", -7.5},
        {"1,5", 1},        {"inf", inf},      {"-Infinity", -inf},              {"1e400", inf},
        {"-1e400", -inf},  {"1e-400", 0},     {true, 1},       {Value(), 0},    {7, 7},
        {Value(base::Date(2.5)), 2.5},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.doubleValue(), c.out) << c.in.description();
    // -0.0 and 0.0 compare equal and NaN equals nothing, itself included, so neither could be
    // checked in the table.
    EXPECT_TRUE(std::signbit(Value("-0").doubleValue()));
    EXPECT_TRUE(std::isnan(Value(" nan").doubleValue()));
}

// The coercions and the texts of numbers read and write "." whatever the thread's locale says.
TEST(ValueTest, NumbersIgnoreTheLocale) {
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
    if (!german) {
        const std::string folder = zktest::testHome() + "/locales";
        // Where the system has no German locale, one is compiled into the test's home folder. If
        // that fails too, the test is skipped.
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(("mkdir -p '" + folder + "' && " + command).c_str()) == 0) {
            // The C library looks in LOCPATH for locales, so it must be set for the second
            // newlocale call and is taken away straight after it.
            setenv("LOCPATH", folder.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
            __lsan_disable();  // the C library keeps the parsed LOCPATH for good
#endif
            german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
#if defined(__SANITIZE_ADDRESS__)
            // Leak checking is off for that one call only, so leaks elsewhere are still reported.
            __lsan_enable();
#endif
            unsetenv("LOCPATH");
        }
    }
    if (!german) GTEST_SKIP() << "no German locale to test with";
    // uselocale switches the calling thread only; other threads keep their locale.
    const locale_t previous = uselocale(german);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Results are gathered in plain variables while the locale is in force and compared after it
    // is put back, so the checks and their output run in the usual locale.
    const std::string printed = probe;
    const double read = Value("2.25").doubleValue();
    const std::string text = Value(0.1).stringValue();
    const std::string date = Value(base::Date(1.25)).description();
    const bool equal = Value(0.1) == Value(base::Decimal::fromString("0.1"));
    // The previous locale has to be back before the German one is freed, since a locale still in
    // use must not be freed.
    uselocale(previous);
    freelocale(german);

    EXPECT_EQ(printed, "1,5");  // the locale is in force
    EXPECT_EQ(read, 2.25);
    EXPECT_EQ(text, "0.1");
    EXPECT_EQ(date, "1.250");
    EXPECT_TRUE(equal);
}

// Unlike the conversions above, these accessors never convert: the text "12" has no integer here,
// though integerValue would read 12 from it.
TEST(ValueTest, TypedAccessorsAnswerAbsentOnMismatch) {
    Value s("12");
    EXPECT_FALSE(s.asInteger());
    EXPECT_EQ(s.asString() ? *s.asString() : "", "12");
    Value b(true);
    EXPECT_FALSE(b.asInteger());  // booleans and numbers stay distinct
    EXPECT_EQ(b.asBool(), true);
    EXPECT_EQ(Value(7).asBool(), std::nullopt);
    // For a container, absent is a null pointer; for a simple value it is an empty optional.
    EXPECT_EQ(Value(7).asArray(), nullptr);
}

TEST(ValueTest, StringValueOfNumbers) {
    EXPECT_EQ(Value(12).stringValue(), "12");
    EXPECT_EQ(Value(12.5).stringValue(), "12.5");
    // The short text that reads back as the same double is wanted, not its longer binary
    // expansion; a whole number such as 3.0 loses its fraction.
    EXPECT_EQ(Value(0.1).stringValue(), "0.1");
    EXPECT_EQ(Value(3.0).stringValue(), "3");
    EXPECT_EQ(Value(true).stringValue(), "1");
}

TEST(ValueTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Dictionary d{{"b", 1}, {"a", 2}, {"c", 3}};
    // Replacing a value keeps the key's place, so "a" stays second.
    d.set("a", 20);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d["a"], Value(20));
    EXPECT_TRUE(d.remove("b"));
    EXPECT_FALSE(d.remove("b"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(d["missing"].isNull());
}

TEST(ValueTest, LargeDictionaryIndexStaysCorrectAcrossRemovals) {
    Dictionary d;
    for (int i = 0; i < 100; ++i) d.set("k" + std::to_string(i), i);
    // Removing the even keys leaves k1, k3 and so on up to k99. Entries after a removed one change
    // their position, so lookups must still be right after 50 such shifts.
    for (int i = 0; i < 100; i += 2) d.remove("k" + std::to_string(i));
    EXPECT_EQ(d.size(), 50u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(d.contains("k" + std::to_string(i)), i % 2 == 1) << i;
    EXPECT_EQ(d.keys().front(), "k1");
    Dictionary copy = d;
    copy.set("k1", "changed");
    EXPECT_EQ(d["k1"], Value(1));  // copies are deep
}

// Every way a dictionary is made or changed keeps its lookups right, the misses included ("I$" and "Id"
// share a key bit; "" is a key too).
TEST(ValueTest, DictionaryLookupsHoldHoweverItIsMadeOrChanged) {
    auto parsed = base::JSON::read(R"({"Id":"7","":1,"Line":[{"Id":"1"}],"MetaData":{"CreateTime":"x"}})");
    ASSERT_TRUE(parsed && parsed->asDictionary());
    const std::vector<std::string> present{"Id", "", "Line", "MetaData"};
    // Near misses: a shared key bit, other case, one character more or less, a trailing space.
    // "CreateTime" exists only inside "MetaData", so finding it would mean that the lookup
    // descends.
    const std::vector<std::string> absent{"I$", "id", "Idd", "I", "SyncToken", "CreateTime", "Line "};
    // Checks hits and misses together, because a wrong lookup filter could show in either; how
    // names the way the dictionary came about.
    auto holds = [&](const Dictionary& d, const std::vector<std::string>& in, const std::vector<std::string>& out,
                     const char* how) {
        for (const auto& k : in) EXPECT_NE(d.find(k), nullptr) << how << ": " << k;
        for (const auto& k : out) EXPECT_EQ(d.find(k), nullptr) << how << ": " << k;
    };
    const Dictionary& read = *parsed->asDictionary();
    holds(read, present, absent, "read");
    Dictionary copy = read;
    holds(copy, present, absent, "copied");
    // Leaves the parsed dictionary moved from, so the reference read must not be used after this
    // line.
    Dictionary moved = std::move(*parsed->asDictionary());  // out of the reader's block
    holds(moved, present, absent, "moved");
    Dictionary built;
    for (const auto& k : present) built.set(k, 1);
    holds(built, present, absent, "set");
    EXPECT_TRUE(built.remove("Id"));
    holds(built, {"", "Line", "MetaData"}, {"Id", "I$"}, "removed");
    built["Id"] = 2;
    holds(built, present, absent, "set again");
    built.clear();
    holds(built, {}, present, "cleared");
    // Now the other key of the pair is present. A lookup that trusted the shared bit alone would
    // report "Id" here.
    built.set("I$", 3);
    holds(built, {"I$"}, {"Id"}, "set after clearing");

    std::string json = "{";
    Dictionary large;
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) {
        keys.push_back("Field" + std::to_string(i));
        large.set(keys.back(), i);
        // From the second field on a comma goes in front, giving {"Field0":0,"Field1":1 and so on;
        // the closing brace is added at the read.
        json += (i ? ",\"" : "\"") + keys.back() + "\":" + std::to_string(i);
    }
    auto largeRead = base::JSON::read(json + "}");
    ASSERT_TRUE(largeRead && largeRead->asDictionary());
    // The misses are one past the last key, a key in other case and the common prefix.
    holds(large, keys, {"Field40", "field1", "Field"}, "large, set");
    holds(*largeRead->asDictionary(), keys, {"Field40", "field1", "Field"}, "large, read");
}

TEST(ValueTest, DeepEqualityAndHash) {
    Value a(Dictionary{{"x", Array{1, "two", Dictionary{{"y", 3.5}}}}, {"z", Value()}});
    // The same content in another key order: neither equality nor the hash may depend on insertion
    // order.
    Value b(Dictionary{{"z", Value()}, {"x", Array{1, "two", Dictionary{{"y", 3.5}}}}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(Value(2), Value(2.0));
    // Equal values must hash alike, so the integer and the double of 2 need the same hash.
    EXPECT_EQ(Value(2).hash(), Value(2.0).hash());
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    Value c = a;
    // Changes only the copy; a keeps its null under "z", which is why the two now differ.
    c.asDictionary()->set("z", 1);
    EXPECT_NE(a, c);
}

TEST(ValueTest, NumbersEqualAcrossTypesHashAlike) {
    using base::Decimal;
    // 9007199254740993 is 2^53 + 1 and would round to the double beside it, so comparing as
    // doubles would wrongly match. The double written 9223372036854775807.0 is really 2^63, one
    // more than INT64_MAX. A double 0.1 equals the decimal 0.1 and not its long binary expansion,
    // and NaN equals NaN here, unlike plain doubles.
    struct Case {
        Value a;
        Value b;
        bool equal;
    } cases[] = {
        {1.5, Decimal::fromString("1.5"), true},
        {0.1, Decimal::fromString("0.10"), true},
        {-2.0, Decimal::fromString("-2"), true},
        {3, Decimal::fromString("3.0"), true},
        {1e20, Decimal::fromString("100000000000000000000"), true},
        {std::int64_t(9007199254740993), 9007199254740992.0, false},  // not through a double
        {INT64_MAX, 9223372036854775807.0, false},
        {0.1, Decimal::fromString("0.1000000000000000055511151231257827"), false},
        // past the decimal's range a double is no NaN and equals no other number
        {1e200, Decimal::fromString("5e200"), false},
        {std::numeric_limits<double>::infinity(), Decimal::fromString("nan"), false},
        {std::numeric_limits<double>::quiet_NaN(), Decimal::fromString("nan"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.description() << " " << c.b.description();
        // Equality has to be symmetric, so both orders are tried. Hashes are compared only for
        // equal pairs, as unequal values may share one.
        EXPECT_EQ(c.b == c.a, c.equal) << c.a.description() << " " << c.b.description();
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash()) << c.a.description();
        }
    }
}

TEST(ValueTest, DescriptionForFormatting) {
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value("text").description(), "text");
    // A text with a space is quoted inside a container, while k and v below stay bare; a text on
    // its own is never quoted here.
    EXPECT_EQ(Value(Array{1, "a b"}).description(), "(\n    1,\n    \"a b\"\n)");
    EXPECT_EQ(Value(Dictionary{{"k", "v"}}).description(), "{\n    k = v;\n}");
}

TEST(ErrorTest, DescriptionAndUnderlyingError) {
    base::Error inner("Inner", -1);
    base::Error e("Outer", 7, {{std::string(base::kLocalizedDescriptionKey), "Went wrong"}});
    e.setUnderlyingError(inner);
    EXPECT_EQ(e.localizedDescription(), "Went wrong");
    ASSERT_TRUE(e.underlyingError());
    EXPECT_EQ(e.underlyingError()->domain(), "Inner");
    // With no description in the user info, a sentence is made from the domain and the code.
    EXPECT_EQ(base::Error("D", 3).localizedDescription(), "The operation couldn\u2019t be completed. (D error 3.)");
}

TEST(ValueTest, AssigningPartsOfAValueToItself) {
    Value v(Dictionary{{"a", Array{"x", Dictionary{{"b", "inner"}}}}});
    // The source lives inside the value being replaced, so freeing the old content before taking
    // the new would read freed memory.
    v = v["a"];  // a copy of a part replaces the whole
    EXPECT_EQ(v, Value(Array{"x", Dictionary{{"b", "inner"}}}));
    v = std::move((*v.asArray())[1]);  // so does a part moved out
    EXPECT_EQ(v, Value(Dictionary{{"b", "inner"}}));
    Value moved = std::move(v);
    EXPECT_TRUE(v.isNull());
    Dictionary d{{"k", Dictionary{{"k", 1}}}};
    // The same hazard for a Dictionary assigned from one nested in itself; the inner {"k": 1} must
    // survive the end of the outer.
    d = std::move(*d.find("k")->asDictionary());
    EXPECT_EQ(d, (Dictionary{{"k", 1}}));
}

TEST(ValueTest, ValuesMadeOnOneThreadAndFreedOnAnother) {
    // The parts of values are pooled per thread; handing trees between threads (and threads ending)
    // loses and corrupts nothing.
    std::vector<Value> made;
    // The vector needs no lock, because each thread is joined before the next one touches it. The
    // freer empties it, so index i matches the number i again in the following round.
    for (int round = 0; round < 4; ++round) {
        std::thread maker([&] {
            for (int i = 0; i < 20000; ++i)
                made.emplace_back(Dictionary{{"name", "customer " + std::to_string(i) + " of many"}, {"n", i}});
        });
        maker.join();
        std::thread freer([&] {
            for (std::size_t i = 0; i < made.size(); ++i)
                ASSERT_EQ(made[i]["n"], Value(static_cast<int>(i)));
            made.clear();
        });
        freer.join();
    }
    // After eight threads have come and gone, values can still be made on this one.
    Value here(Array{"still", "works"});
    EXPECT_EQ(here.at(1), Value("works"));
}

TEST(ValueTest, DecimalsInValuesCopyMoveAndFree) {
    // Narrow decimals sit in the value itself, wide ones (38 digits) own a block: copies and moves
    // keep the digits, and self-assignment or overwriting leaks and frees nothing twice.
    using base::Decimal;
    // The first two texts are narrow decimals and the other two carry many more digits, so both
    // ways of storing them go through the same steps.
    for (const char* text : {"12.34", "-0.5", "12345678901234567890123456789012345678", "-1.000000000000000000001"}) {
        SCOPED_TRACE(text);
        const Decimal d = Decimal::fromString(text);
        Value v(d);
        ASSERT_TRUE(v.asDecimal());
        EXPECT_EQ(*v.asDecimal(), d);
        Value copy = v;
        EXPECT_EQ(*copy.asDecimal(), d);
        Value moved = std::move(copy);
        EXPECT_TRUE(copy.isNull());
        EXPECT_EQ(*moved.asDecimal(), d);
        moved = moved;
        // Puts a wide decimal over the current one, and the next line puts v back over that, so
        // for a narrow v the storage changes kind twice.
        moved = Value(Decimal::fromString("98765432109876543210987654321098765432"));
        moved = v;
        EXPECT_EQ(moved, v);
        // Copying the array must copy the decimals in it as well, including the one nested in a
        // dictionary.
        Array items{v, v, Value(Dictionary{{"d", v}})};
        Array copies = items;
        EXPECT_EQ(copies, items);
        EXPECT_EQ(*copies[2]["d"].asDecimal(), d);
        // Overwriting the source must leave moved intact, which would fail if the two shared one
        // block without owning it jointly.
        v = Value("text");
        EXPECT_EQ(*moved.asDecimal(), d);
    }
}

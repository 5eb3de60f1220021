/*
 * Checks JSON::read and JSON::write against each other and against expected values, texts and
 * errors. Small tables fix the grammar, the kinds of number, the error offsets and the escapes.
 * Larger tests then build texts by rule, next to the value each must give, to reach wide
 * dictionaries, deep nesting, big documents and reads on several threads. Each test makes its own
 * input and options, and those that compare decimals skip themselves when exactDecimals() is
 * false.
 */
#include "base/JSON.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using base::Array;
using base::Data;
using base::Decimal;
using base::Dictionary;
using base::JSON;
using base::Value;

namespace base {
// Readable failure messages.
inline void PrintTo(const Value& value, std::ostream* os) { *os << value.description(); }
}  // namespace base

namespace {

// The exact decimal arithmetic may not be built yet; tests of decimal text wait for it.
bool exactDecimals() { return !Decimal::fromString("1.5").isNaN(); }

// Lets a test read a bare value such as 12 or "x" at the top level; the other options keep their
// defaults.
JSON::Options fragments() {
    JSON::Options o;
    o.allowFragments = true;
    return o;
}

}  // namespace

TEST(JSONTest, ReadsDocuments) {
    auto value = JSON::read(R"( {"name": "Caf\u00e9 \ud83d\ude00 \"q\" \/ \\", "n": -12, "list": [true, false, null, [], {}],
        "nested": {"a": {"b": [1, "two"]}}, "dup": 1, "z": 0, "dup": 2} )");
    ASSERT_TRUE(value) << value.error().description();
    EXPECT_EQ((*value)["name"], Value("Caf\xC3\xA9 \xF0\x9F\x98\x80 \"q\" / \\"));
    EXPECT_EQ((*value)["n"], Value(-12));
    EXPECT_EQ((*value)["list"], Value(Array{true, false, Value(), Array{}, Dictionary{}}));
    EXPECT_EQ((*value)["nested"]["a"]["b"], Value(Array{1, "two"}));
    // The last duplicate wins; keys keep their first position.
    EXPECT_EQ((*value)["dup"], Value(2));
    EXPECT_EQ(value->asDictionary()->keys(), (std::vector<std::string>{"name", "n", "list", "nested", "dup", "z"}));
}

TEST(JSONTest, IntegersThatFitStayIntegers) {
    // The last two texts are the ends of the 64-bit range and must still be integers. "-0" reads
    // as the integer 0, so its sign is not kept.
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {{"0", 0}, {"-0", 0}, {"7", 7}, {"-42", -42}, {"9223372036854775807", INT64_MAX},
                 {"-9223372036854775808", INT64_MIN}};
    for (const auto& c : cases) {
        auto value = JSON::read(std::string("[") + c.text + "]");
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->at(0), Value(c.value)) << c.text;
        EXPECT_TRUE(value->at(0).isInteger()) << c.text;
    }
}

TEST(JSONTest, OtherNumbersKeepTheirExactText) {
    if (!exactDecimals()) GTEST_SKIP() << "exact decimals not built yet";
    // A fraction, an exponent or a value out of the integer range makes a decimal:
    // 9223372036854775808 is one more than INT64_MAX, and -1e3 is a decimal although it is whole.
    // The second column is the normal form, without trailing zeros or exponent, which both
    // toString() and the writer must give.
    struct Case {
        const char* text;
        const char* decimal;
    } cases[] = {
        {"12.50", "12.5"},
        {"0.1000000000000000000001", "0.1000000000000000000001"},
        {"9223372036854775808", "9223372036854775808"},
        {"-1e3", "-1000"},
        {"2.5E-3", "0.0025"},
    };
    for (const auto& c : cases) {
        auto value = JSON::read(std::string("{\"n\": ") + c.text + "}");
        ASSERT_TRUE(value) << c.text << ": " << value.error().description();
        ASSERT_TRUE((*value)["n"].isDecimal()) << c.text;
        EXPECT_EQ((*value)["n"].asDecimal()->toString(), c.decimal);
        EXPECT_EQ(*JSON::write(*value), std::string("{\"n\":") + c.decimal + "}");
    }
}

TEST(JSONTest, NumbersAsDoublesWhenAsked) {
    JSON::Options options;
    options.numbersAsDoubles = true;
    auto value = JSON::read("[12.50, 1e2, 18446744073709551616, 3]", options);
    ASSERT_TRUE(value);
    // The third number is 2 to the power 64, too large for an integer but exact as a double. The
    // option leaves 3 an integer, as the next check confirms.
    EXPECT_EQ(*value, Value(Array{12.5, 100.0, 18446744073709551616.0, 3}));
    EXPECT_TRUE(value->at(3).isInteger());
    // 1e400 is beyond the largest double, and the read has to fail rather than give infinity.
    EXPECT_FALSE(JSON::read("[1e400]", options));
}

TEST(JSONTest, FragmentsOnlyWhenAllowed) {
    // Each text is read twice: it must fail under the default options and give the value once
    // fragments are allowed. The spaces in " 12 " show that white space around a bare value is
    // accepted.
    struct Case {
        const char* text;
        Value value;
    } cases[] = {{"\"x\"", "x"}, {" 12 ", 12}, {"true", true}, {"false", false}, {"null", Value()}};
    for (const auto& c : cases) {
        EXPECT_FALSE(JSON::read(c.text)) << c.text;
        auto value = JSON::read(c.text, fragments());
        ASSERT_TRUE(value) << c.text << ": " << value.error().description();
        EXPECT_EQ(*value, c.value) << c.text;
    }
    // Allowing fragments still means one complete value for each text, so a second value or a
    // literal cut short remains an error.
    EXPECT_FALSE(JSON::read("12 13", fragments()));
    EXPECT_FALSE(JSON::read("\"a\" \"b\"", fragments()));
    EXPECT_FALSE(JSON::read("nul", fragments()));
}

TEST(JSONTest, InvalidInputGivesAnError) {
    // These cover empty text, missing or surplus punctuation, number forms outside the JSON
    // grammar, unknown escapes, misspelt literals and content after the end of the document.
    // Whatever the cause, the domain and code are the same; only the message and offset in
    // userInfo differ.
    const char* cases[] = {
        "",       "   ",         "{",          "[1,]",         "{\"a\" 1}",     "{\"a\":1,}", "[01]",
        "[1.]",   "[-]",         "[1e]",       "[.5]",         "[+1]",          "{} x",       "[] []",
        "[\"\\x\"]", "[\"open]", "{1:2}",      "[tru]",        "[nulls]",       "[NaN]",      "[1 2]",
        "]",      "[\"a\"]]",
    };
    for (const char* text : cases) {
        auto value = JSON::read(text);
        ASSERT_FALSE(value) << "accepted: " << text;
        const auto& error = value.error();
        EXPECT_EQ(error.domain(), base::kJSONErrorDomain);
        EXPECT_EQ(error.code(), JSON::kReadCorruptError);
        EXPECT_TRUE(error.userInfo()[base::kJSONErrorMessageKey].isString()) << text;
    }
}

TEST(JSONTest, ErrorsTellWhere) {
    // Offsets count bytes from zero. In "[1, 2, 0x]" the 0 is at 7 and the x at 8, and the error
    // points to 7, where the bad number starts. For broken UTF-8 the offset is that of the first
    // byte of the bad sequence: 12 is the \xC3 after "bad ".
    struct Case {
        std::string text;
        std::int64_t offset;
    } cases[] = {
        {"[1, 2, 0x]", 7},
        {"[1,2]]", 5},
        {"{\"a\":1 \"b\":2}", 7},
        {"[[1 2],3]", 4},
        {"[\"ok\", \"bad \xC3\x28\"]", 12},     // broken two-byte sequence
        {"[\"\xED\xA0\x80\"]", 2},              // an encoded surrogate
        {"[\"\xF0\x9F\x98\"]", 2},              // truncated four-byte sequence
    };
    for (const auto& c : cases) {
        auto value = JSON::read(c.text);
        ASSERT_FALSE(value) << c.text;
        EXPECT_EQ(value.error().userInfo()[base::kJSONErrorOffsetKey], Value(c.offset)) << c.text << ": "
                                                                                       << value.error().description();
    }
}

TEST(JSONTest, EveryTruncationIsAnError) {
    // The text is one object closed by its last character, so no shorter prefix can be a whole
    // document. The full text is read first, because otherwise the loop could pass on a text that
    // is invalid anyway.
    std::string text = R"({"id": 17, "name": "Acme \"Ltd\"", "tags": ["a", "b"], "address": {"city": "Bergen"}, "ok": true})";
    ASSERT_TRUE(JSON::read(text));
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(JSON::read(text.substr(0, length))) << "accepted: " << text.substr(0, length);
}

// Nesting is bounded, so a long run of brackets from a peer gives an error instead of overflowing the stack.
TEST(JSONTest, DeepNestingIsAnError) {
    // Builds depth openers, a 1 and depth closers: nested(2, "[", "]") gives "[[1]]".
    auto nested = [](std::size_t depth, const char* open, const char* close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += open;
        text += "1";
        for (std::size_t i = 0; i < depth; ++i) text += close;
        return text;
    };
    // 512 levels is the deepest nesting that is accepted, for arrays and objects alike; the loop
    // below starts one level deeper.
    EXPECT_TRUE(JSON::read(nested(512, "[", "]")));
    EXPECT_TRUE(JSON::read(nested(512, "{\"a\":", "}")));
    for (std::size_t depth : {513, 100000}) {
        for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
            auto value = JSON::read(nested(depth, open, close));
            ASSERT_FALSE(value) << depth << open;
            EXPECT_EQ(value.error().userInfo()[base::kJSONErrorMessageKey], Value("The document is nested too deeply."));
            // The error points to the opener that goes one level too deep. With 512 openers before
            // it, that is byte 512 for "[" and byte 2560 for the five characters of {"a":.
            EXPECT_EQ(value.error().userInfo()[base::kJSONErrorOffsetKey],
                      Value(static_cast<std::int64_t>(512 * std::string_view(open).size())));
        }
    }
}

// Damaged bytes give a value or an error, never a crash (run under the sanitizers).
TEST(JSONTest, FlippedBitsNeverCrash) {
    std::string good = R"({"id": 17, "amount": 12.50, "name": "A \u00e9 \"b\"", "list": [1, -2e5, true, null, {"x": []}]})";
    // The fixed seed gives the same damaged texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    JSON::Options options = fragments();
    for (int round = 0; round < 5000; ++round) {
        std::string bad = good;
        // One to three flips a round. The same bit may be hit twice and so be restored, which does
        // no harm, as a valid text is also a permitted input here.
        for (int i = 0, flips = 1 + static_cast<int>(random() % 3); i < flips; ++i)
            bad[random() % bad.size()] ^= static_cast<char>(1u << (random() % 8));
        (void)JSON::read(bad, options);
    }
}

TEST(JSONTest, WriteEscapes) {
    struct Case {
        std::string in;
        const char* out;
    } cases[] = {
        {"\"", R"("\"")"},      {"\\", R"("\\")"},       {"/", R"("\/")"},          {"\n", R"("\n")"},
        {"\r", R"("\r")"},      {"\t", R"("\t")"},       {"\b", R"("\b")"},         {"\f", R"("\f")"},
        {std::string(1, '\0'), R"("\u0000")"},           {"\x01", R"("\u0001")"},   {"\x1f", R"("\u001f")"},
        {"\x7f", "\"\x7f\""},   {"caf\xC3\xA9", "\"caf\xC3\xA9\""},                {"a</b>", R"("a<\/b>")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(*JSON::write(Value(Array{c.in})), std::string("[") + c.out + "]") << c.out;
        // And back.
        EXPECT_EQ(*JSON::read(std::string("[") + c.out + "]"), Value(Array{c.in})) << c.out;
    }
}

TEST(JSONTest, WriteCompactAndPretty) {
    Value value = Dictionary{{"a", 1}, {"b", Array{true, Value(), "x"}}, {"c", Dictionary{}}, {"d", Array{}}};
    EXPECT_EQ(*JSON::write(value), R"({"a":1,"b":[true,null,"x"],"c":{},"d":[]})");
    // Pretty output indents by two spaces and puts a space on both sides of the colon. Empty
    // containers stay on one line as {} and [].
    EXPECT_EQ(*JSON::write(value, true),
              "{\n  \"a\" : 1,\n  \"b\" : [\n    true,\n    null,\n    \"x\"\n  ],\n  \"c\" : {},\n  \"d\" : []\n}");
}

TEST(JSONTest, WriteNumbers) {
    // A double with a whole value loses its fraction: 2.0 is written as "2", which would read back
    // as an integer. The writer takes a bare number at the top level without any option.
    struct Case {
        Value in;
        const char* out;
    } cases[] = {
        {0.1, "0.1"},   {1e300, "1e+300"}, {2.0, "2"},
        {-0.5, "-0.5"}, {1.0 / 3, "0.3333333333333333"},
        {INT64_MIN, "-9223372036854775808"}, {Decimal::fromInt64(-25), "-25"},
    };
    for (const auto& c : cases) EXPECT_EQ(*JSON::write(c.in), c.out);
    // Shortest text reads back to the same double.
    JSON::Options doubles;
    // Both options are needed below: the text is a bare number, and without doubles the reader
    // would give a decimal that is not the Value being compared.
    doubles.numbersAsDoubles = true;
    doubles.allowFragments = true;
    // The last two are the smallest positive double and the largest finite one, where
    // shortest-digit output and its reading are hardest to get right.
    for (double d : {0.1, 1.0 / 3, 123456.789, 5e-324, 1.7976931348623157e308})
        EXPECT_EQ(*JSON::read(*JSON::write(d), doubles), Value(d));
}

TEST(JSONTest, WriteRejectsWhatJsonCannotHold) {
    // The kinds of value that have no JSON form. \xC3 announces a second byte that never comes,
    // and \xFF cannot occur in UTF-8 at all. The last case shows that one bad value deep inside
    // makes the whole write fail, with no partial text.
    struct Case {
        Value value;
        const char* what;
    } cases[] = {
        {Data::fromString("x"), "data"},
        {base::Date(), "date"},
        {Value(std::make_shared<base::Object>()), "object"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "infinity"},
        {Decimal::notANumber(), "NaN decimal"},
        {"bad \xC3", "text that is not UTF-8"},
        {Dictionary{{"\xFF", 1}}, "key that is not UTF-8"},
        {Array{1, Dictionary{{"deep", Data()}}}, "data inside"},
    };
    for (const auto& c : cases) {
        auto text = JSON::write(c.value);
        ASSERT_FALSE(text) << c.what;
        EXPECT_EQ(text.error().domain(), base::kJSONErrorDomain);
        EXPECT_EQ(text.error().code(), JSON::kWriteInvalidError);
    }
}

TEST(JSONTest, RoundTrips) {
    // Written just as the compact writer would give it, without spaces and with "/" escaped, so
    // the output can be compared byte by byte.
    std::string canonical = R"({"id":1,"name":"A \"B\" \/ C","items":[{"q":-3,"on":false},null,[]],"empty":{}})";
    auto value = JSON::read(canonical);
    ASSERT_TRUE(value);
    EXPECT_EQ(*JSON::write(*value), canonical);
    EXPECT_EQ(*JSON::read(*JSON::write(*value, true)), *value);

    // Many records of one shape (each dictionary sized like the one before it).
    Array many;
    for (int i = 0; i < 100000; ++i) many.push_back(Dictionary{{"i", i}, {"s", "text " + std::to_string(i)}});
    Value big = many;
    auto text = JSON::write(big);
    ASSERT_TRUE(text);
    // Makes sure that the text is really over 1 MiB, so that the read below handles a large input.
    ASSERT_GT(text->size(), 1u << 20);
    EXPECT_EQ(*JSON::read(*text), big);
}

TEST(JSONTest, DecimalsReadFromTheirDigitsEqualTheirText) {
    if (!exactDecimals()) GTEST_SKIP() << "exact decimals not built yet";
    // Up to 18 digits without an exponent are built from the digits; the rest from the text.
    for (const char* text : {"12.50", "-0.05", "0.0", "-0.0", "-123456789012.345678", "999999999999999999.0",
                             "1234567890123456789.5", "0.000000000000000001", "1.5e2", "-7E-3"}) {
        auto value = JSON::read(std::string("[") + text + "]");
        ASSERT_TRUE(value) << text;
        const Decimal* read = value->at(0).asDecimal();
        ASSERT_NE(read, nullptr) << text;
        const Decimal expected = Decimal::fromString(text);
        // Mantissa, exponent and sign are compared one by one because the same number can have
        // several forms: 1250 with exponent -2 and 125 with exponent -1 are both 12.5. The two
        // ways of building a decimal must agree on the form too.
        EXPECT_EQ(read->mantissa(), expected.mantissa()) << text;
        EXPECT_EQ(read->exponent(), expected.exponent()) << text;
        EXPECT_EQ(read->isNegative(), expected.isNegative()) << text;
    }
}

TEST(JSONTest, RecordsOfChangingShapeAndDuplicateKeys) {
    // Each dictionary starts with room for as many entries as the one before it at its depth: fewer,
    // more and duplicate keys must all come out right, also past the size where lookups use an index.
    std::string wide = "{";
    // Forty keys, k0 to k39, each with its number; the line below then repeats three of them. k5
    // is replaced twice, by a text and then an array, and the object for k39 has a duplicate key
    // of its own.
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    wide += "\"k7\":\"last\",\"k5\":\"text\",\"k5\":[5],\"k39\":{\"k39\":1,\"k39\":2}}";
    // The records have 3, 1, 6, 44, 0 and 2 members in turn, so the size taken from the record
    // before is sometimes too large and sometimes too small.
    const std::string text = "[{\"a\":1,\"b\":2,\"c\":3},{\"a\":\"x\"},{\"b\":1,\"a\":2,\"b\":3,\"c\":4,\"d\":5,\"e\":6}," + wide +
                             ",{},{\"a\\u0041\":\"esc\\n\",\"aA\":\"plain\"}]";
    auto value = JSON::read(text);
    ASSERT_TRUE(value) << value.error().description();
    EXPECT_EQ(value->at(0), Value(Dictionary{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(value->at(1), Value(Dictionary{{"a", "x"}}));
    // "b" occurs twice in this record: it stays in first place but holds the later value, 3.
    EXPECT_EQ(value->at(2).asDictionary()->keys(), (std::vector<std::string>{"b", "a", "c", "d", "e"}));
    EXPECT_EQ(value->at(2)["b"], Value(3));
    const Dictionary& w = *value->at(3).asDictionary();
    // The four repeated members replace values and add no entry, so 44 members give 40 entries.
    EXPECT_EQ(w.size(), 40u);
    EXPECT_EQ(w.keys()[7], "k7");
    EXPECT_EQ(w["k7"], Value("last"));
    EXPECT_EQ(w["k38"], Value(38));
    EXPECT_EQ(w["k5"], Value(Array{Value(5)}));  // (the text before it freed)
    EXPECT_EQ(w["k39"], Value(Dictionary{{"k39", 2}}));
    EXPECT_EQ(value->at(4), Value(Dictionary{}));
    // An escaped key equal to a plain one is the same key.
    EXPECT_EQ(value->at(5), Value(Dictionary{{"aA", "plain"}}));
}

TEST(JSONTest, ReadDictionariesCanBeTakenApartAndChanged) {
    auto value = JSON::read(R"({"outer":{"a":"one","b":[1,2],"c":{"d":"deep"}}})");
    ASSERT_TRUE(value);
    // Moved out of the read tree, grown, copied, and the tree freed before them.
    Dictionary taken = std::move(*value->asDictionary()->find("outer")->asDictionary());
    Value inner = std::move(*taken.find("c"));
    // Copied after "outer" was moved from, so the copy sees the emptied dictionary, as checked
    // below.
    Value copy = *value;
    *value = Value();
    // Thirty more entries outgrow whatever room the read gave the dictionary, so the entries have
    // to move while the source tree is already gone.
    for (int i = 0; i < 30; ++i) taken.set("n" + std::to_string(i), i);
    EXPECT_TRUE(taken.remove("b"));
    EXPECT_EQ(taken["a"], Value("one"));
    EXPECT_EQ(taken["n29"], Value(29));
    EXPECT_EQ(inner, Value(Dictionary{{"d", "deep"}}));
    EXPECT_TRUE(copy["outer"].count() == 0);  // the moved-out dictionary was left empty

    // A read dictionary assigned over and grown in place.
    auto again = JSON::read(R"([{"x":1}])");
    ASSERT_TRUE(again);
    // This reference points into the tree that was read, so changes made through it show up in
    // again->at(0).
    Dictionary& record = *(*again->asArray())[0].asDictionary();
    for (int i = 0; i < 20; ++i) record.set("y" + std::to_string(i), "v");
    // The x that was read plus the twenty added keys.
    EXPECT_EQ(record.size(), 21u);
    record = Dictionary{{"z", 2}};
    EXPECT_EQ(again->at(0), Value(Dictionary{{"z", 2}}));
}

TEST(JSONTest, ReadsOnlyTheGivenText) {
    // Documents taken from a larger buffer: what follows them (which the reader may see, unread, past
    // their end) changes nothing.
    struct Case {
        std::string_view document;
        Value expected;
    };
    const Case cases[] = {
        {R"({"a":[1,"xy"],"b":"k"})", Value(Dictionary{{"a", Array{1, "xy"}}, {"b", "k"}})},
        {R"(["customer 1234567","z"])", Value(Array{"customer 1234567", "z"})},
        {R"([12])", Value(Array{12})},
    };
    // The tails are what a reader running on too far might take as part of the document: digits, a
    // quote, a backslash, closing brackets and zero bytes. The last needs its length, because a
    // literal with zeros would otherwise count as empty.
    const std::string_view tails[] = {"", "34\"\\", "]}x", std::string_view("\0\0\"", 3)};
    for (const auto& c : cases) {
        for (std::string_view tail : tails) {
            std::string buffer = std::string(c.document) + std::string(tail);
            SCOPED_TRACE(buffer);
            // The view ends with the document although the buffer goes on, so its length alone
            // tells the reader where to stop.
            auto v = JSON::read(std::string_view(buffer.data(), c.document.size()));
            ASSERT_TRUE(v) << v.error().description();
            EXPECT_EQ(*v, c.expected);
        }
        // The view loses its last bracket, yet that bracket still lies in memory just behind it. A
        // reader that used it would accept the text.
        auto cut = JSON::read(c.document.substr(0, c.document.size() - 1));
        EXPECT_FALSE(cut);
    }
    // A bare number has no bracket to end it. Only the view's length keeps the 3 that follows from
    // turning 12 into 123.
    std::string number = "12345";
    auto v = JSON::read(std::string_view(number.data(), 2), fragments());
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value(12));
}

TEST(JSONTest, ReadsTextThatEndsAtAPageEnd) {
    // The page after the text cannot be read: the reader must not look past the text there.
    const long page = ::sysconf(_SC_PAGESIZE);
    void* map = ::mmap(nullptr, static_cast<std::size_t>(page) * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* second = static_cast<char*>(map) + page;
    // With all access removed, a read of even one byte in the second page faults and ends the test
    // at once, rather than going unnoticed.
    ASSERT_EQ(::mprotect(second, static_cast<std::size_t>(page), PROT_NONE), 0);
    for (std::string_view document : {std::string_view(R"({"name":"Customer 1","n":[1,2.50]})"), std::string_view("[1]")}) {
        // Puts the last byte of the document on the last readable byte of the first page.
        char* start = second - document.size();
        std::memcpy(start, document.data(), document.size());
        auto v = JSON::read(std::string_view(start, document.size()));
        ASSERT_TRUE(v) << v.error().description();
        // The reference is a read of an ordinary copy of the text; both trees are compared by what
        // they write.
        EXPECT_EQ(*JSON::write(*v), *JSON::write(*JSON::read(std::string(document))));
    }
    ::munmap(map, static_cast<std::size_t>(page) * 2);
}

TEST(JSONTest, NumbersOfEveryLengthReadAsTheirText) {
    if (!exactDecimals()) GTEST_SKIP() << "exact decimals not built yet";
    // Digits are read eight at a time: every length around the word and the 18-digit bounds, with and
    // without a sign, a fraction and white space before the next bracket.
    const std::string digits = "98765432109876543210123";
    for (std::size_t length = 1; length <= 22; ++length) {
        // The point is the number of digits after the decimal point, and zero means none. Length 3
        // gives 987, 98.7 and 9.87; as point stays below length, there is at least one digit
        // before it.
        for (std::size_t point = 0; point < length; ++point) {
            for (const char* sign : {"", "-"}) {
                for (const char* after : {"", " ", "\n\t"}) {
                    std::string text = sign + digits.substr(0, length);
                    if (point != 0) text.insert(text.size() - point, ".");
                    // The same number is read in an array before a comma or white space, and again
                    // in an object before a brace, so the two ways it can end must agree.
                    auto value = JSON::read("[" + text + after + ",{\"n\":" + text + after + "}]");
                    ASSERT_TRUE(value) << text;
                    const Value& read = value->at(0);
                    EXPECT_EQ(read, value->at(1)["n"]) << text;
                    std::int64_t integer = 0;
                    // std::from_chars decides independently whether the text fits a 64-bit
                    // integer. With these digits 18 fit, while the 19 digits 9876543210987654321
                    // are already past INT64_MAX, so from there on a decimal is expected even
                    // without a point.
                    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), integer);
                    if (point == 0 && ec == std::errc() && end == text.data() + text.size()) {
                        ASSERT_TRUE(read.isInteger()) << text;
                        EXPECT_EQ(*read.asInteger(), integer) << text;
                        continue;
                    }
                    ASSERT_TRUE(read.isDecimal()) << text;
                    const Decimal expected = Decimal::fromString(text);
                    EXPECT_EQ(read.asDecimal()->mantissa(), expected.mantissa()) << text;
                    EXPECT_EQ(read.asDecimal()->exponent(), expected.exponent()) << text;
                    EXPECT_EQ(read.asDecimal()->isNegative(), expected.isNegative()) << text;
                }
            }
        }
    }
    // Forms the digits alone do not make.
    for (const char* text : {"[00]", "[-01]", "[0123456789]", "[1.]", "[-]", "[1.5.5]", "[12345678x]", "[123456789.1x]",
                             "[1234567890123456789012a]", "[- 1]", "[1. 5]", "[trueX]", "[true1]", "[falsey]",
                             "[fals]", "[tru e]", "{\"a\":nul}", "[\"a\":1]"})
        EXPECT_FALSE(JSON::read(text)) << "accepted: " << text;
    // The counterpart of the rejected literals above: a comma, bracket or white space may follow a
    // literal directly, but a letter or digit may not.
    auto literals = JSON::read("[true,false ,true\n, false\t]");
    ASSERT_TRUE(literals);
    EXPECT_EQ(*literals, Value(Array{true, false, true, false}));
}

TEST(JSONTest, WideDictionariesKeepFirstPositionsAndLastValues) {
    // Past the size where lookups use an index, and past each growth of that index.
    for (int width : {17, 33, 65, 300}) {
        std::string text = "{";
        for (int i = 0; i < width; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // Repeats k0, k7, k14 and so on after all keys are in, so each repeat must be found among
        // the existing entries instead of being appended.
        for (int i = 0; i < width; i += 7) text += "\"k" + std::to_string(i) + "\":\"again\",";
        text += "\"k1\":{\"k1\":1,\"k1\":2},\"end\":true}";
        auto value = JSON::read(text);
        ASSERT_TRUE(value) << width;
        const Dictionary& read = *value->asDictionary();
        // Only "end" is a new key among the members added after the first loop, hence width + 1.
        ASSERT_EQ(read.size(), static_cast<std::size_t>(width) + 1) << width;
        for (int i = 0; i < width; ++i) {
            const auto& entry = read.entries()[static_cast<std::size_t>(i)];
            EXPECT_EQ(entry.first, "k" + std::to_string(i));
            // k1 is not a multiple of 7, so its only repeat is the object written after the loops.
            if (i == 1)
                EXPECT_EQ(entry.second, Value(Dictionary{{"k1", 2}}));
            else
                EXPECT_EQ(entry.second, i % 7 == 0 ? Value("again") : Value(i)) << width << " k" << i;
            // Looking up by key must find the same value as going by position, which ties the
            // index to the order of the entries.
            EXPECT_EQ(read.get("k" + std::to_string(i)), entry.second);
        }
        EXPECT_EQ(read.entries().back().first, "end");
        EXPECT_EQ(read.get("end"), Value(true));
    }
}

// A document of 8 MB and more takes the blocks of its tree from the pool in runs, which it hands out in
// address order and gives back in part: its values must come out as those of any other read, when the
// blocks are those of a tree freed in order, of one freed out of order, or left from a read that failed.
TEST(JSONTest, LargeDocumentsReadLikeSmallOnes) {
    const std::string filler(1000, 'f');  // (so that a few records make the size)
    std::string text = "[";
    Array expected;
    // The loop builds the text and the expected value side by side until the text is past 8 MiB; a
    // change to one must be made to the other.
    for (int i = 0; text.size() < (8u << 20) + 1000; ++i) {
        // Records of changing shape (dictionaries of several sizes), text short and long, escaped, and a
        // duplicate key.
        const std::string name = "name " + std::to_string(i);
        const std::string note = i % 3 ? filler + std::to_string(i) : "n";
        text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"name\":\"" + name + "\",\"note\":\"" + note +
                "\",\"in\":{\"k\":" + std::to_string(i % 7) + ",\"esc\":\"a\\nb\"}";
        Dictionary record{{"id", i}, {"name", name}, {"note", note}, {"in", Dictionary{{"k", i % 7}, {"esc", "a\nb"}}}};
        // Adds zero to four more members, so neighbouring records differ in size.
        for (int k = 0; k < i % 5; ++k) {
            text += ",\"x" + std::to_string(k) + "\":[" + std::to_string(k) + ",\"s\"]";
            record.set("x" + std::to_string(k), Array{k, "s"});
        }
        // Every eleventh record repeats "name" with an empty object. The text value is replaced,
        // but the key keeps its second place, which check() verifies through keys()[1].
        if (i % 11 == 0) {
            text += ",\"name\":{}";
            record.set("name", Dictionary{});
        }
        text += "}";
        expected.push_back(std::move(record));
    }
    text += "]";
    const Value all(std::move(expected));
    // The ASSERT macros return from the function they are in, so a failure here leaves only this
    // lambda and the later reads still run. Records are compared one by one so that the message
    // names the one that differs.
    auto check = [&](const std::expected<Value, base::Error>& value, std::string_view label) {
        ASSERT_TRUE(value) << label;
        ASSERT_EQ(value->count(), all.count()) << label;
        for (std::size_t i = 0; i < all.count(); ++i) {
            ASSERT_EQ(value->at(i), all.at(i)) << label << " record " << i;
            if (i % 11 == 0) {
                ASSERT_EQ(value->at(i).asDictionary()->keys()[1], "name") << label;
            }
        }
    };
    check(JSON::read(text), "first");
    {
        // The tree of the first read was a temporary, freed at the end of that statement, so this
        // read can get its blocks again.
        auto value = JSON::read(text);
        check(value, "after a tree freed in order");
        // Every other record freed first: the pool's blocks out of order.
        std::vector<Value> odd;
        // Moves the odd records out so that they outlive the tree. The even ones go when the tree
        // is cleared, and the odd ones only at the end of this block.
        for (std::size_t i = 1; i < value->count(); i += 2) odd.push_back(std::move((*value->asArray())[i]));
        *value = Value();
    }
    std::string broken = text;
    // The text ends in "}]", so this overwrites the brace that closes the last record. The read
    // fails only at the very end, with nearly the whole tree built and to be given back.
    broken[broken.size() - 2] = ',';
    EXPECT_FALSE(JSON::read(broken));
    check(JSON::read(text), "after a tree freed out of order and a failed read");
    EXPECT_EQ(*JSON::read("[{\"a\":\"b\"}]"), Value(Array{Dictionary{{"a", "b"}}}));
}

// Reads on several threads at once share the parsers' workspaces: each read sees only its own text, after
// reads of larger and smaller documents and failed ones.
TEST(JSONTest, ReadsOnManyThreadsAtOnce) {
    // One round in five of a thread has 5000 items and the others 3, with the thread number
    // shifting which, so large and small documents overlap in time.
    auto document = [](int thread, int round) {
        const int items = (thread + round) % 5 == 0 ? 5000 : 3;
        std::string text =
            "{\"thread\":" + std::to_string(thread) + ",\"round\":" + std::to_string(round) + ",\"items\":[";
        for (int i = 0; i < items; ++i) text += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + "}";
        return text + "]}";
    };
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    // One counter for each thread, sized before any thread starts. A thread writes only to its own
    // element, so no lock is needed.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // In rounds 3, 10, 17 and so on a cut-off document goes first. It counts as wrong
                // if accepted, and the good read after it must not be affected by the failure.
                if (round % 7 == 3 && JSON::read("{\"broken\":[1,2")) ++wrong[t];
                const std::string text = document(t, round);
                auto value = JSON::read(text);
                const Dictionary* d = value ? value->asDictionary() : nullptr;
                const std::size_t items = (t + round) % 5 == 0 ? 5000 : 3;
                const Value last(Dictionary{{"n", static_cast<int>(items - 1)}});
                // The order of the tests matters: the pointer is checked before it is used, and
                // the count before the last item is reached with at(items - 1).
                if (!d || d->get("thread") != Value(t) || d->get("round") != Value(round) ||
                    d->get("items").count() != items || d->get("items").at(items - 1) != last)
                    ++wrong[t];
            }
        });
    // All threads have to finish before the counters are read, and before the locals that they
    // captured by reference go away.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}
